// The selector's pane and the paint change pane driven through the Qt layer: the pre-selection
// and select choices, the value popups, the enabling rules of the criteria, the opacity and
// texts that reach the step only on commit, and the paint match rows.
#include "ActivityPaneTestSupport.h"
#include "LayerInkPaneTestSupport.h"

#include "Framework/MatchPanes.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/Properties.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;
using VelSys::FourCC;

// Record keys and values of a stored paint match list, row by row.
struct PaintRow {
  const char* name;
  bool overprint;
  double start;
  double end;
};

// Builds the expected list in row order, one record per row with the same four keys. The name
// becomes a Uni16 string, the flag a bool and the range two doubles, so the result can be compared
// whole with a stored list through PWSDatum equality.
PWSList PaintRows(std::initializer_list<PaintRow> rows)
{
  PWSList list;
  for (const PaintRow& row : rows) {
    PWSRecord record;
    record.SetKey(FourCC("pnam"), PWSDatum(VelSys::Uni16StringFromUTF8(row.name)));
    record.SetKey(FourCC("OvPR"), PWSDatum(row.overprint));
    record.SetKey(FourCC("RSta"), PWSDatum(row.start));
    record.SetKey(FourCC("REnd"), PWSDatum(row.end));
    list.AppendItem(record);
  }
  return list;
}

// Fixture for the "SelO" pane. The helpers search the current `pane` on each call instead of
// caching controls, so they still work after a test closes the pane and opens it again.
class SelectorPane : public LayerInkPaneHost {
protected:
  // A null `stored` opens the pane on a new step with its default values; otherwise the pane shows
  // the given step.
  void OpenSelector(const Xml::Element* stored = nullptr) { Open("SelO", stored, 900, 720); }
  HalixCheckBox* Box(const char* title) { return PaneWithText<HalixCheckBox>(pane, title); }
  Halix::PaneRadioButton* Radio(const char* title) { return PaneWithText<Halix::PaneRadioButton>(pane, title); }
  VelUI::VelUIPaneTabs* Tabs() { return PanesOf<VelUI::VelUIPaneTabs>(pane).at(0); }
  // The popup whose items include `item`; the first when several do.
  HalixPopup* PopupWith(const char* item)
  {
    for (HalixPopup* popup : PanesOf<HalixPopup>(pane)) {
      const auto items = Items(popup);
      if (std::find(items.begin(), items.end(), item) != items.end())
        return popup;
    }
    // ADD_FAILURE does not end the test, so the caller goes on with the null pointer returned
    // below.
    ADD_FAILURE() << "no popup with " << item;
    return nullptr;
  }
  // Found by position: the opacity entry has to stay the first DoubleEditEntry in the pane.
  Halix::DoubleEditEntry* Opacity() { return PanesOf<Halix::DoubleEditEntry>(pane).at(0); }
  // Reads what a field displays, not what the step holds. The field's widget must be a QLineEdit
  // or have one among its descendants, since the result of the search is used directly.
  static std::string Text(const VelUI::VelUIPane* field)
  {
    QWidget* widget = WidgetOf(field);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr)
      edit = widget->findChild<QLineEdit*>();
    return edit->text().toStdString();
  }
};

TEST_F(SelectorPane, NewStepShowsItsDefaultsWithTheDependentCriteriaDisabled)
{
  OpenSelector();
  EXPECT_EQ(TabTitles(Tabs()), (std::vector<std::string>{"Paint style", "Transparency", "Objects"}));
  EXPECT_TRUE(Checked(Radio("Do nothing")));
  EXPECT_TRUE(Checked(Radio("Select")));
  EXPECT_FALSE(Checked(Radio("Deselect")));
  // PopupWith looks for an item the popup offers, not the one it shows. Here "is more than" merely
  // identifies the comparison popup, whose current choice is "equals".
  EXPECT_EQ(Shown(PopupWith("is more than")), "equals");
  EXPECT_FALSE(Enabled(PopupWith("is more than")));
  EXPECT_FALSE(Enabled(Box("Matching")));
  EXPECT_FALSE(Enabled(PanesOf<Halix::MatchColorPane>(pane).at(0)));
  EXPECT_EQ(Shown(PopupWith("PSD")), "JPEG");
  EXPECT_FALSE(Enabled(PopupWith("PSD")));
  // Filling the controls from the step must not count as an edit.
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("SelO-paint");
  ShowTab(Tabs(), 1);
  EXPECT_EQ(Shown(PopupWith("Luminosity")), "All");
  EXPECT_EQ(Text(Opacity()), "0.00");
  EXPECT_FALSE(Enabled(Opacity()));
  Picture("SelO-transparency");
  ShowTab(Tabs(), 2);
  EXPECT_EQ(Shown(PopupWith("Scaled less than")), "All");
  EXPECT_EQ(Shown(PopupWith("All CAD lines")), "All CAD lines");
  EXPECT_EQ(Shown(PopupWith("Art box")), "Trim box");
  EXPECT_FALSE(Enabled(PanesOf<Halix::MatchLayerPane>(pane).at(0)));
  Picture("SelO-objects");
  // By now all three tabs have been shown, so this also checks that visiting them changes nothing
  // in the step.
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(SelectorPane, OpacityShowsTwoDecimalsAndIsStoredInSteps256thOnCommit)
{
  // SOpU holds percent times 256, so 12800 / 256 gives the 50.00 expected below. SOpa set to 1
  // turns the criterion on, which is what enables the entry.
  auto stored = StoredWith("SelO", [](StepKernel::Activity& step) {
    *Integer(step, "SOpU") = 12800;
    *Integer(step, "SOpa") = 1;
  });
  OpenSelector(stored.get());
  ShowTab(Tabs(), 1);
  EXPECT_EQ(Text(Opacity()), "50.00");
  EXPECT_TRUE(Enabled(Opacity()));
  Type(Opacity(), "33.33");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(GeometryTest::StoredValue(*activity, "SOpU"), "12800"); // only the commit writes it
  auto committed = Commit();
  // 33.33 * 256 = 8532.48, stored as the whole number 8532.
  EXPECT_EQ(StoredValue(*committed, "SOpU"), "8532");

  Close();
  OpenSelector(committed.get());
  ShowTab(Tabs(), 1);
  EXPECT_EQ(Text(Opacity()), "33.33"); // 8532 / 256 = 33.328
  Type(Opacity(), "101"); // outside 0 to 100: refused
  // The refused 101 must leave the earlier value in place; taken as typed it would have been 101 *
  // 256 = 25856.
  EXPECT_EQ(StoredValue(*Commit(), "SOpU"), "8532");
}

TEST_F(SelectorPane, MatchingOnWithAnEmptyListInsertsTheProcessColours)
{
  OpenSelector();
  // The check box and a radio button share the title "Select"; the control type alone tells them
  // apart.
  Click(Box("Select"));
  ASSERT_TRUE(Enabled(Box("Matching")));
  // The list needs two conditions: an enabled matching box and a tick in it. Only the first is met
  // here.
  EXPECT_FALSE(Enabled(PanesOf<Halix::MatchColorPane>(pane).at(0)));
  Click(Box("Matching"));
  EXPECT_TRUE(Enabled(PanesOf<Halix::MatchColorPane>(pane).at(0)));
  const PWSList cmyk = PaintRows({{"Cyan", false, 0, 100},
                                  {"Magenta", false, 0, 100},
                                  {"Yellow", false, 0, 100},
                                  {"Black", false, 0, 100}});
  EXPECT_EQ(StoredList(*Commit(), "MatL"), PWSDatum(cmyk));
  Picture("SelO-matching");

  // Off and on again with rows present: the rows stay as they are.
  Click(Box("Matching"));
  // This second click turns matching on with four rows already present. Inserting without checking
  // for an empty list would leave eight.
  Click(Box("Matching"));
  EXPECT_EQ(StoredList(*Commit(), "MatL"), PWSDatum(cmyk));

  // Without flats or gradations the matching box and the list are disabled, whatever it holds.
  Click(Box("Select"));
  EXPECT_FALSE(Enabled(Box("Matching")));
  EXPECT_FALSE(Enabled(PanesOf<Halix::MatchColorPane>(pane).at(0)));
  // The matching box kept its tick while disabled, so turning on gradations alone brings the list
  // back without another click on it.
  Click(Box("Linear"));
  EXPECT_TRUE(Enabled(PanesOf<Halix::MatchColorPane>(pane).at(0)));
}

TEST_F(SelectorPane, MatchingOnKeepsAStoredList)
{
  // One overprinting row with the range 0 to 0 differs from the inserted process colours in every
  // field, so a replaced or extended list would show.
  const PWSList spot = PaintRows({{"Spot", true, 0, 0}});
  // Flat is set so that the matching box is enabled and the click below takes effect.
  auto stored = StoredWith("SelO", [&spot](StepKernel::Activity& step) {
    *Integer(step, "Flat") = 1;
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "MatL")->ReadFromPWSDatum(spot);
  });
  OpenSelector(stored.get());
  Click(Box("Matching"));
  EXPECT_EQ(StoredList(*Commit(), "MatL"), PWSDatum(spot));
}

TEST_F(SelectorPane, TheSizeAndWidthEditsWaitForAComparison)
{
  OpenSelector();
  ShowTab(Tabs(), 2);
  auto* size = PanesOf<TextUnitEdit>(pane).at(0);
  auto* width = PanesOf<UnitDistanceEdit>(pane).at(0);
  HalixPopup* textMode = PopupWith("Scaled less than");
  Click(Box("Text"));
  EXPECT_TRUE(Enabled(textMode));
  // Ticking "Text" enables only the mode popup. Its mode is still "All", which compares with
  // nothing, so the size stays disabled.
  EXPECT_FALSE(Enabled(size));
  Choose(textMode, "Less than");
  EXPECT_TRUE(Enabled(size));
  Click(Box("Strokes"));
  EXPECT_FALSE(Enabled(width));
  // No single item identifies the strokes popup, because "Less than" is in the text popup too. The
  // complete item list is compared instead; the text popup differs by its "Scaled less than".
  HalixPopup* strokesMode = nullptr;
  for (HalixPopup* popup : PanesOf<HalixPopup>(pane))
    if (Items(popup) == std::vector<std::string>{"All", "Less than", "More than"})
      strokesMode = popup;
  ASSERT_NE(strokesMode, nullptr);
  Choose(strokesMode, "More than");
  EXPECT_TRUE(Enabled(width));
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "TexM"), "1");
  // The mode is stored as its position in the popup counted from 0: "All" is 0, "Less than" 1,
  // "More than" 2.
  EXPECT_EQ(StoredValue(*stored, "StrM"), "2");

  // Text off disables both again, whatever comparison is chosen.
  Click(Box("Text"));
  EXPECT_FALSE(Enabled(textMode));
  EXPECT_FALSE(Enabled(size));
}

TEST_F(SelectorPane, ChoicesAndTextsReachTheStep)
{
  OpenSelector();
  Click(Radio("Invert selections"));
  Click(Radio("Deselect"));
  // The comparison popup is disabled until this box is ticked, so the click has to come before the
  // choice.
  Click(Box("Fail if the number of selections"));
  Choose(PopupWith("is more than"), "is less than");
  Type(PanesOf<Halix::IntegerEditEntry>(pane).at(0), "12");
  ShowTab(Tabs(), 1);
  Click(Box("Blend mode"));
  Choose(PopupWith("Luminosity"), "Multiply");
  ShowTab(Tabs(), 2);
  Click(Box("Font name"));
  auto entries = PanesOf<Halix::StringEditEntry>(pane);
  // The entries are told apart by position only, so the count is asserted before any indexing.
  ASSERT_EQ(entries.size(), 3u); // font, screen, object name
  Type(entries[0], "Helvetica");
  Click(Box("Object name"));
  Type(entries[2], "Logo");
  EXPECT_EQ(GeometryTest::StoredValue(*activity, "FonL"), ""); // the texts wait for the commit

  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "PreS"), Code("Invt"));
  EXPECT_EQ(StoredValue(*stored, "selM"), "0");
  EXPECT_EQ(StoredValue(*stored, "Comp"), Code("Less"));
  EXPECT_EQ(StoredValue(*stored, "NumS"), "12");
  EXPECT_EQ(StoredValue(*stored, "SBmK"), "1");
  EXPECT_EQ(StoredValue(*stored, "FonL"), "Helvetica");
  EXPECT_EQ(StoredValue(*stored, "ONam"), "Logo");
  // The screen entry, `entries[1]`, was never typed into. A text written to the wrong property
  // would show up here.
  EXPECT_EQ(StoredValue(*stored, "ScNa"), "");
  EXPECT_EQ(StoredValue(*stored, "LnkN"), "0");

  Close();
  OpenSelector(stored.get());
  // Opening the committed step checks the way back, from stored values to the choices shown.
  EXPECT_TRUE(Checked(Radio("Invert selections")));
  EXPECT_TRUE(Checked(Radio("Deselect")));
  EXPECT_EQ(Shown(PopupWith("is more than")), "is less than");
  ShowTab(Tabs(), 1);
  EXPECT_EQ(Shown(PopupWith("Luminosity")), "Multiply");
}

// Every value other than its default, shown and committed without an edit, stays as stored;
// an opacity that is no whole percent and texts the conversions would not give back included.
TEST_F(SelectorPane, OtherValuesCommittedWithoutEditsAreUnchanged)
{
  auto stored = StoredWith("SelO", [](StepKernel::Activity& step) {
    // The callback sets the two kinds of text itself and returns true for them; false leaves the
    // property to ChangeEveryValue.
    GeometryTest::ChangeEveryValue(step, [](StepKernel::BasicActionPreference& property) {
      // The two escaped bytes are "é" in UTF-8, which makes this a text beyond ASCII.
      if (auto* text = dynamic_cast<StepKernel::StringProperty*>(&property))
        text->SetValue("Times \xC3\xA9");
      else if (auto* wide = dynamic_cast<StepKernel::Uni16StringProperty*>(&property))
        wide->SetValue(VelSys::Uni16StringFromUTF8("Name"));
      else
        return false;
      return true;
    });
    *Integer(step, "SOpU") = -5;
  });
  OpenSelector(stored.get());
  ExpectCommitKeepsTheStoredStep();
}

// Adds nothing to the host, but gives these tests a suite of their own, so a test name used for
// SelectorPane can be used again.
class PaintPane : public LayerInkPaneHost {};

TEST_F(PaintPane, RowsAddedAndEditedAreStoredWithTheirStartValue)
{
  Open("ModP");
  auto* list = PanesOf<Halix::MatchColorPane>(pane).at(0);
  EXPECT_EQ(list->GetListView()->GetNumberOfColumns(), 3); // separation, overprint, value
  EXPECT_FALSE(Checked(PaneWithText<HalixCheckBox>(pane, "Modify the start color of gradations")));
  Picture("ModP-new");
  Click(list->GetAddButton());
  EXPECT_TRUE(activity->IsActivityDirty());
  // The cells are looked up only after the posted events have run, because the row's editors are
  // laid out there.
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the new row's layout
  auto cells = CellsOf<VelUI::VelUIPaneEditEntry>(*list);
  ASSERT_EQ(cells.size(), 2u); // name, value
  Type(cells[0], "Spot");
  Type(cells[1], "40");
  Click(PaneWithText<HalixCheckBox>(pane, "Modify the end color of gradations"));
  auto stored = Commit();
  // Built by hand because these rows carry a single Valu, where PaintRows writes a start and an
  // end.
  PWSRecord row;
  row.SetKey(FourCC("pnam"), PWSDatum(VelSys::Uni16StringFromUTF8("Spot")));
  row.SetKey(FourCC("OvPR"), PWSDatum(false));
  row.SetKey(FourCC("Valu"), PWSDatum(40.0));
  PWSList rows;
  rows.AppendItem(row);
  EXPECT_EQ(StoredList(*stored, "ValL"), PWSDatum(rows));
  // Only the end colour box was clicked, so GraT changes and GraF keeps its 0.
  EXPECT_EQ(StoredValue(*stored, "GraT"), "1");
  EXPECT_EQ(StoredValue(*stored, "GraF"), "0");

  // Overprint puts the value to 0, and keeps it there.
  QCheckBox* overprint = WidgetOf(list->GetListView())->findChild<QCheckBox*>();
  ASSERT_NE(overprint, nullptr);
  // Clicks near the left edge, on the indicator. A QCheckBox ignores clicks beyond its indicator
  // and label, so the centre of a wide cell could miss.
  QTest::mouseClick(overprint, Qt::LeftButton, {}, QPoint(4, overprint->height() / 2));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  // The value cell is fetched again after the events, so nothing depends on the earlier `cells`
  // pointers outliving the change.
  Type(CellsOf<VelUI::VelUIPaneEditEntry>(*list).at(1), "25");
  row.SetKey(FourCC("OvPR"), PWSDatum(true));
  // Neither the earlier 40 nor the 25 just typed may reach the step while overprint is on.
  row.SetKey(FourCC("Valu"), PWSDatum(0.0));
  PWSList overprinted;
  overprinted.AppendItem(row);
  EXPECT_EQ(StoredList(*Commit(), "ValL"), PWSDatum(overprinted));
}

TEST_F(PaintPane, OtherValuesCommittedWithoutEditsAreUnchanged)
{
  // No callback is passed here, so ChangeEveryValue picks each new value itself.
  auto stored = StoredWith("ModP", [](StepKernel::Activity& step) { GeometryTest::ChangeEveryValue(step); });
  Open("ModP", stored.get());
  ExpectCommitKeepsTheStoredStep();
}

} // namespace
