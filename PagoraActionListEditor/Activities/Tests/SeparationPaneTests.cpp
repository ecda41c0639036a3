// The screening and separation change panes driven through the Qt layer: the screening-set
// interlock, the angle rows with their process-colour swatches, the ruling that reaches the
// step only on commit, and the seven columns of separation changes with their exclusive flags.
#include "ActivityPaneTestSupport.h"
#include "LayerInkPaneTestSupport.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/StringEditEntry.h"
#include "StepKernel/ListProperty.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;
using VelSys::FourCC;

// Builds one row of the angle list in the form the step stores: the name as a byte string under
// "Sepn", the angle as a double under "SAng". Tests use it both to seed a step and to spell the
// expected list, and whole datums are compared, so keys and value types must match the stored
// ones.
PWSRecord AngleRow(const char* name, double angle)
{
  PWSRecord record;
  record.SetKey(FourCC("Sepn"), PWSDatum(std::string(name)));
  record.SetKey(FourCC("SAng"), PWSDatum(angle));
  return record;
}

// The accessors search the pane again at each call, so a test can use them after closing and
// reopening. Those with an index depend on the order of the controls in the pane.
class ScreenPane : public LayerInkPaneHost {
protected:
  Halix::DynamicListPane* Angles() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }
  HalixCheckBox* UseSet() { return PaneWithText<HalixCheckBox>(pane, "Use screening set"); }
  HalixRemoteEditPath* SetPath() { return PanesOf<HalixRemoteEditPath>(pane).at(0); }
  VelUI::VelUIPaneLabelledGroup* PostScript() { return PanesOf<VelUI::VelUIPaneLabelledGroup>(pane).at(0); }
  // The ruling first, then the angle cells top to bottom.
  std::vector<Halix::DoubleEditEntry*> Numbers()
  {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the cells' layout
    // The ruling is the pane's first number field and the cells are gathered from the list, so
    // index 0 is the ruling and index n is the nth angle row, counted from 1.
    std::vector<Halix::DoubleEditEntry*> numbers{PanesOf<Halix::DoubleEditEntry>(pane).at(0)};
    for (auto* cell : CellsOf<Halix::DoubleEditEntry>(*Angles()))
      numbers.push_back(cell);
    return numbers;
  }
  static std::string Text(const VelUI::VelUIPane* field)
  {
    // The field's own widget must be the line edit; no child widget is searched.
    return qobject_cast<QLineEdit*>(WidgetOf(field))->text().toStdString();
  }
  // The swatch colours shown, top to bottom, as "r g b" in 0 to 255.
  std::vector<std::string> Swatches()
  {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the cells' layout
    std::vector<std::string> shown;
    // A row without a patch adds nothing, so the result can be shorter than the row list: rows
    // "Cyan" and "Spot" give one colour.
    for (auto* patch : CellsOf<VelUI::VelUIPaneColorPatch>(*Angles())) {
      const VelUI::VelUIRGBColor color = patch->GetRGB();
      // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest step: a
      // component of 0.5 gives 127.5 + 0.5, shown as 128.
      shown.push_back(std::to_string(static_cast<int>(color.red * 255 + 0.5)) + " " +
                      std::to_string(static_cast<int>(color.green * 255 + 0.5)) + " " +
                      std::to_string(static_cast<int>(color.blue * 255 + 0.5)));
    }
    return shown;
  }
};

// Walks the interlock through its states: off in a new step, on after a click, off again, and on
// once more when the committed step is reopened. In each state exactly one of the path field and
// the PostScript group is enabled.
TEST_F(ScreenPane, NewStepUsesPostScriptScreeningUntilASetIsChosen)
{
  Open("MScr");
  HalixPopup* shape = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Items(shape).size(), 15u);
  EXPECT_EQ(Items(shape).at(7), "Circular 2");
  // The popup shows a single space, not an empty string, while no spot shape is set.
  EXPECT_EQ(Shown(shape), " ");
  EXPECT_EQ(Text(Numbers()[0]), "0");
  EXPECT_TRUE(Rows(*Angles()).empty());
  EXPECT_FALSE(Checked(UseSet()));
  EXPECT_FALSE(Enabled(SetPath()));
  EXPECT_TRUE(Enabled(PostScript()));
  Picture("MScr-new");

  Click(UseSet());
  EXPECT_TRUE(Enabled(SetPath()));
  EXPECT_FALSE(Enabled(PostScript()));
  // Taken while the box is ticked. The click that unticks it afterwards is not in this copy, so
  // reopening from it must show the set in use.
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Uset"), "1");
  Click(UseSet());
  EXPECT_FALSE(Enabled(SetPath()));
  EXPECT_TRUE(Enabled(PostScript()));

  Close();
  Open("MScr", stored.get());
  EXPECT_TRUE(Enabled(SetPath()));
  EXPECT_FALSE(Enabled(PostScript()));
}

// Edits one row through a series of names and checks after each that both the name shown and the
// swatch follow the new name.
TEST_F(ScreenPane, ProcessColourNamesGetTheirFullNameAndSwatch)
{
  Open("MScr");
  Click(Angles()->GetAddButton());
  // An added row starts with the name "*" and the angle 45, and has no swatch.
  EXPECT_EQ(Rows(*Angles()), (std::vector<std::string>{"*"}));
  EXPECT_TRUE(Swatches().empty());
  ASSERT_EQ(Numbers().size(), 2u);
  EXPECT_EQ(Text(Numbers()[1]), "45");

  // Matching is not plain case folding: "c", "C" and "cyan" become "Cyan", but "CYAN" stays as
  // typed and gets no swatch. The order matters too, since "Spot" and "CYAN" each follow a name
  // with a swatch and so prove that the old swatch goes away.
  struct Case {
    const char* typed;
    const char* shown;
    std::vector<std::string> swatches;
  } cases[] = {{"c", "Cyan", {"0 255 255"}},   {"Spot", "Spot", {}},   {"cyan", "Cyan", {"0 255 255"}},
               {"CYAN", "CYAN", {}},           {"C", "Cyan", {"0 255 255"}}, {"m", "Magenta", {"255 0 255"}},
               {"B", "Black", {"0 0 0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditRow(*Angles(), 0, c.typed);
    EXPECT_EQ(Rows(*Angles()), (std::vector<std::string>{c.shown}));
    EXPECT_EQ(Swatches(), c.swatches);
  }
  Picture("MScr-black");

  Type(Numbers()[1], "15");
  EXPECT_TRUE(activity->IsActivityDirty());
  PWSList expected;
  // The last case typed "B", yet the full name "Black" is what must be stored with the new angle.
  expected.AppendItem(AngleRow("Black", 15.0));
  EXPECT_EQ(StoredList(*Commit(), "NScA"), PWSDatum(expected));
}

TEST_F(ScreenPane, TheRulingReachesTheStepOnlyOnCommit)
{
  PWSList angles;
  // The lower-case name is deliberate: a name read from a stored step gets its full form and
  // swatch just as a typed one does.
  angles.AppendItem(AngleRow("cyan", 15.0));
  angles.AppendItem(AngleRow("Spot", 33.3333));
  auto stored = StoredWith("MScr", [&angles](StepKernel::Activity& step) {
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "NScA")->ReadFromPWSDatum(angles);
  });
  Open("MScr", stored.get());
  EXPECT_EQ(Rows(*Angles()), (std::vector<std::string>{"Cyan", "Spot"}));
  EXPECT_EQ(Swatches(), (std::vector<std::string>{"0 255 255"}));
  Picture("MScr-angles");

  Type(Numbers()[0], "150");
  EXPECT_TRUE(activity->IsActivityDirty());
  // Reads the live step, which still has its old ruling although it is already marked changed. The
  // next check reads the copy that the commit returns.
  EXPECT_EQ(GeometryTest::StoredValue(*activity, "Freq"), "0");
  EXPECT_EQ(StoredValue(*Commit(), "Freq"), "150");

  // Left without commit, the step keeps its ruling.
  Type(Numbers()[0], "175");
  // The step outlives its pane, so it can still be read after closing. It must hold 150 from the
  // commit, not the 175 typed last.
  Close();
  EXPECT_EQ(GeometryTest::StoredValue(*activity, "Freq"), "150");
}

// The angle cell writes its row without a change message of the row; the step is marked
// changed all the same, or the editor would not store the new angle.
TEST_F(ScreenPane, ATypedAngleMarksTheStepChanged)
{
  PWSList angles;
  angles.AppendItem(AngleRow("Cyan", 15.0));
  angles.AppendItem(AngleRow("Spot", 45.0));
  auto stored = StoredWith("MScr", [&angles](StepKernel::Activity& step) {
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "NScA")->ReadFromPWSDatum(angles);
  });
  Open("MScr", stored.get());
  // The ruling and two rows make three, so index 2 is the "Spot" row.
  ASSERT_EQ(Numbers().size(), 3u);
  EXPECT_EQ(Text(Numbers()[2]), "45");
  // The dirty flag must still be clear here, or the check after typing 30.5 would prove nothing.
  Type(Numbers()[2], "45");
  EXPECT_FALSE(activity->IsActivityDirty()); // the same angle again
  Type(Numbers()[2], "30.5");
  EXPECT_TRUE(activity->IsActivityDirty());
  PWSList expected;
  expected.AppendItem(AngleRow("Cyan", 15.0));
  expected.AppendItem(AngleRow("Spot", 30.5));
  EXPECT_EQ(StoredList(*Commit(), "NScA"), PWSDatum(expected));

  // The cells follow the rows that remain.
  SelectRow(*Angles(), 0);
  Click(Angles()->GetRemoveButton());
  EXPECT_EQ(Rows(*Angles()), (std::vector<std::string>{"Spot"}));
  // With the first row gone, the "Spot" cell has moved from index 2 to index 1. Typing there must
  // write to the remaining row, not to the position it had before.
  ASSERT_EQ(Numbers().size(), 2u);
  Type(Numbers()[1], "20");
  PWSList remaining;
  remaining.AppendItem(AngleRow("Spot", 20.0));
  EXPECT_EQ(StoredList(*Commit(), "NScA"), PWSDatum(remaining));
}

// A round trip with no edit between opening and committing, started from changed values so that a
// value replaced by its default would be noticed.
TEST_F(ScreenPane, OtherValuesCommittedWithoutEditsAreUnchanged)
{
  auto stored = StoredWith("MScr", [](StepKernel::Activity& step) { GeometryTest::ChangeEveryValue(step); });
  Open("MScr", stored.get());
  ExpectCommitKeepsTheStoredStep();
}

// The cases fill this by position, so the fields must stay in the order of the check box columns,
// which is also the order in which RowBoxes returns them.
struct Flags {
  bool rename, create, opaque, technical, varnish;
  bool operator==(const Flags& other) const
  {
    return rename == other.rename && create == other.create && opaque == other.opaque &&
           technical == other.technical && varnish == other.varnish;
  }
};

class SeparationsPane : public LayerInkPaneHost {
protected:
  Halix::DynamicListPane* List() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }
  // The check boxes of the list's first row: rename, create, opaque, technical, varnish.
  std::vector<QCheckBox*> RowBoxes()
  {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the cells' layout
    std::vector<QCheckBox*> boxes;
    // The cells of the whole list are gathered, so the result stands for the first row only while
    // the list has a single row.
    for (auto* cell : CellsOf<VelUI::VelUIPaneCheckBox>(*List()))
      if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(cell)))
        boxes.push_back(box);
    return boxes;
  }
  Flags ShownFlags()
  {
    auto boxes = RowBoxes();
    EXPECT_EQ(boxes.size(), 5u);
    // EXPECT_EQ records the failure but goes on, so this return keeps the indexing below within
    // the vector.
    if (boxes.size() != 5u)
      return {};
    return {boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked(), boxes[3]->isChecked(),
            boxes[4]->isChecked()};
  }
  void Tick(std::size_t column)
  {
    QCheckBox* box = RowBoxes().at(column);
    // Clicks 4 pixels from the left edge at half height, where the check mark sits. A click in the
    // middle of a wide cell could miss the part of the box that reacts.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
};

TEST_F(SeparationsPane, NewStepOffersTheFourSuffixesAndAnEmptyList)
{
  Open("MoSp");
  HalixPopup* suffix = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Items(suffix), (std::vector<std::string>{"CVC", "CV", "C", "HC"}));
  EXPECT_EQ(Shown(suffix), "CVC");
  EXPECT_EQ(List()->GetListView()->GetNumberOfColumns(), 7);
  EXPECT_TRUE(Rows(*List()).empty());
  Picture("MoSp-new");
  Choose(suffix, "HC");
  // The stored choice is a four-character code, with the two-letter suffix filled up by
  // underscores.
  EXPECT_EQ(StoredValue(*Commit(), "CvTo"), Code("HC__"));
}

TEST_F(SeparationsPane, OneKindAndOneOfRenameOrCreateAtATime)
{
  Open("MoSp");
  Click(List()->GetAddButton());
  // Rows lists both text columns of a row, so these two strings are one new row: its name "*" and
  // an empty set-to text.
  EXPECT_EQ(Rows(*List()), (std::vector<std::string>{"*", ""}));
  EXPECT_EQ(ShownFlags(), (Flags{false, false, false, false, false}));
  Picture("MoSp-row");

  // Each case starts from the flags the previous one left, so the order is part of the test.
  // Opaque, technical and varnish exclude one another, as do rename and create, but the two groups
  // are independent: ticking create after rename and opaque gives create and opaque.
  struct Case {
    std::size_t column;
    Flags after;
  } cases[] = {{3, {false, false, false, true, false}}, // technical
               {2, {false, false, true, false, false}}, // opaque clears technical
               {4, {false, false, false, false, true}}, // varnish clears opaque
               {4, {false, false, false, false, false}}, // unticking leaves all off
               {4, {false, false, false, false, true}}, // varnish
               {2, {false, false, true, false, false}}, // opaque clears varnish
               {0, {true, false, true, false, false}}, // rename leaves the kind alone
               {1, {false, true, true, false, false}}, // create clears rename
               {0, {true, false, true, false, false}}}; // rename clears create
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    Tick(c.column);
    EXPECT_EQ(ShownFlags(), c.after);
  }
  EditRow(*List(), 1, "Spot 2"); // the set-to column
  EXPECT_TRUE(activity->IsActivityDirty());

  // The last case left rename and opaque ticked, so "Rena" and "Opaq" are true. The flags that are
  // off must be stored as false, not left out.
  PWSRecord row;
  row.SetKey(FourCC("Form"), PWSDatum(VelSys::Uni16StringFromUTF8("*")));
  row.SetKey(FourCC("Opaq"), PWSDatum(true));
  row.SetKey(FourCC("DieL"), PWSDatum(false));
  row.SetKey(FourCC("Tran"), PWSDatum(false));
  row.SetKey(FourCC("Rena"), PWSDatum(true));
  row.SetKey(FourCC("Scre"), PWSDatum(false));
  row.SetKey(FourCC("MapT"), PWSDatum(VelSys::Uni16StringFromUTF8("Spot 2")));
  PWSList rows;
  rows.AppendItem(row);
  EXPECT_EQ(StoredList(*Commit(), "Slis"), PWSDatum(rows));
}

TEST_F(SeparationsPane, RetypingTheSameNameCountsAsAnEdit)
{
  auto stored = StoredWith("MoSp", [](StepKernel::Activity& step) {
    PWSRecord record;
    // The record has only a name; the missing set-to text is shown as an empty string.
    record.SetKey(FourCC("Form"), PWSDatum(VelSys::Uni16StringFromUTF8("Spot")));
    PWSList rows;
    rows.AppendItem(record);
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "Slis")->ReadFromPWSDatum(rows);
  });
  Open("MoSp", stored.get());
  EXPECT_EQ(Rows(*List()), (std::vector<std::string>{"Spot", ""}));
  EXPECT_FALSE(activity->IsActivityDirty());
  // Unlike the angle cell of the screening pane, a name cell marks the step changed even when the
  // text is the same.
  EditRow(*List(), 0, "Spot");
  EXPECT_TRUE(activity->IsActivityDirty());
}

// The same round trip as for the screening pane, here with the separation list and the suffix.
TEST_F(SeparationsPane, OtherValuesCommittedWithoutEditsAreUnchanged)
{
  auto stored = StoredWith("MoSp", [](StepKernel::Activity& step) { GeometryTest::ChangeEveryValue(step); });
  Open("MoSp", stored.get());
  ExpectCommitKeepsTheStoredStep();
}

} // namespace
