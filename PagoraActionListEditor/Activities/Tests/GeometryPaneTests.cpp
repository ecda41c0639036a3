// The panes of the geometry kinds driven through the Qt layer: their interlocks, the values
// typed into them as the steps store them, and the copies that reach a step only on commit.
#include "ActivityPaneTestSupport.h"

#include "Framework/PositionPanes.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "GeometryActivityTestSupport.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ListProperty.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIMutableListModel.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A stored number, read with its '.' whatever locale the test runs under; NaN when it is none.
double Number(const std::string& text)
{
  // from_chars leaves the variable untouched when it finds no number, so a text such as
  // "<missing>" gives NaN. NaN equals nothing, which makes an EXPECT_EQ on it fail instead of
  // matching a chance zero.
  double value = std::nan("");
  // Reads as far as the number goes and ignores what follows. Leading blanks and a plus sign are
  // not accepted and end in NaN.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

using namespace ActivityPaneTest;
using GeometryTest::Code;
using VelSys::FourCC;

// Base of the pane tests. What the user sees is read from the Qt widget behind a pane; what the
// step holds is read from a freshly stored copy of it. Comparing the two shows whether an edit has
// reached the step or still waits in the pane for Commit().
class GeometryPane : public PaneHost {
protected:
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  static bool Checked(const VelUI::VelUIPane* pane)
  {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(pane));
    // A pane that is not backed by a button reads as not checked, so false alone says little about
    // a pane found by index.
    return button != nullptr && button->isChecked();
  }
  static std::string Shown(const VelUI::VelUIPane* field)
  {
    QWidget* widget = WidgetOf(field);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // Some panes are the line edit themselves, others only contain one; in the second case the
    // first one found inside is taken. The marker text lets the comparison fail with a readable
    // message when there is none.
    if (edit == nullptr)
      edit = widget->findChild<QLineEdit*>();
    return edit != nullptr ? edit->text().toStdString() : "<no field>";
  }
  static std::string Current(const VelUI::VelUIPane* popup)
  {
    // The pane must be backed by a combo box, as the result of the cast is used directly.
    return qobject_cast<QComboBox*>(WidgetOf(popup))->currentText().toStdString();
  }
  // Finds a pane by its position among the panes of type T, for those without a text of their own.
  // Adding or moving a pane of that type in a dialog shifts the indices the tests use.
  template <typename T>
  T* Nth(std::size_t index)
  {
    auto panes = PanesOf<T>(pane);
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. The caller gets
    // null after the recorded failure.
    EXPECT_LT(index, panes.size());
    return index < panes.size() ? panes[index] : nullptr;
  }
  HalixCheckBox* Box(const char* title) { return PaneWithText<HalixCheckBox>(pane, title); }
  void ShowTab(int index)
  {
    Nth<VelUI::VelUIPaneTabs>(0)->SetActiveTab(index);
    // Lets the events posted by the tab change run before the test looks at the panes of the new
    // tab. A failure here returns from ShowTab() only, not from the test.
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Stores the step as it is now, without a commit. A value that the pane still keeps in its own
  // copy therefore shows up here as the old one.
  double StoredNumber(const char* key) { return Number(StoredValue(*FrameworkTest::StoredStep(*activity), key)); }
  std::string Stored(const char* key) { return StoredValue(*FrameworkTest::StoredStep(*activity), key); }
  // Shown and committed without an edit, the step is stored byte for byte as it was.
  void ExpectCommitChangesNothing()
  {
    // Compares the complete stored text, so a change in a parameter that the pane does not show is
    // noticed as well.
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    // Requires a step that was not dirty before, so this belongs directly after Open() and not
    // after an edit.
    EXPECT_FALSE(activity->IsActivityDirty());
  }
};

// ---- Transform

TEST_F(GeometryPane, TransformCenterPaintNeedsPaintsAndSoftMasksCleared)
{
  Open("Trnf");
  Picture("Trnf-transform");
  ShowTab(1);
  Picture("Trnf-options");
  // Taken by index, while the two boxes it depends on are found by their titles. The pointer is
  // used only until Close(); after the second Open() the box is looked up again.
  HalixCheckBox* centerPaint = Nth<HalixCheckBox>(7);
  EXPECT_FALSE(Enabled(centerPaint));
  EXPECT_FALSE(Checked(centerPaint));
  EXPECT_TRUE(Checked(Box("Paints")));
  EXPECT_TRUE(Checked(Box("Soft masks")));

  // Clearing one of the two is not enough: with paints off and soft masks still on, the box stays
  // disabled.
  Click(Box("Paints"));
  EXPECT_FALSE(Enabled(centerPaint));
  Click(Box("Soft masks"));
  EXPECT_TRUE(Enabled(centerPaint));
  EXPECT_TRUE(activity->IsActivityDirty());
  Click(centerPaint);
  // Sets soft masks again while the centre box is checked, to show that disabling does not clear
  // it.
  Click(Box("Soft masks"));
  EXPECT_FALSE(Enabled(centerPaint));
  EXPECT_TRUE(Checked(centerPaint)); // disabled, it keeps its value
  // The disabled box is stored with its value too, so "Tcen" is 1 although soft masks are on
  // again.
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Tpai"), "0");
  EXPECT_EQ(StoredValue(*stored, "Tmas"), "1");
  EXPECT_EQ(StoredValue(*stored, "Tcen"), "1");

  // A stored step with both cleared opens with the box enabled.
  Click(Box("Soft masks"));
  stored = Commit();
  Close();
  Open("Trnf", stored.get());
  ShowTab(1);
  // Nothing has been clicked since the step was opened, so the enabled state must come from the
  // stored values alone.
  EXPECT_TRUE(Enabled(Nth<HalixCheckBox>(7)));
}

TEST_F(GeometryPane, TransformScalesInPerCentAnglesInDegreesAndAtLeastOneRepetition)
{
  Open("Trnf");
  auto doubles = PanesOf<Halix::DoubleEditEntry>(pane); // vertical and horizontal scale, rotation, shear
  ASSERT_EQ(doubles.size(), 4u);
  EXPECT_EQ(Shown(doubles[0]), "100");
  // The field shows per cent and the step stores a factor: 100 is shown for the default 1, and 50
  // is stored as 0.5.
  Type(doubles[0], "50");
  EXPECT_EQ(StoredNumber("Scav"), 0.5);
  EXPECT_TRUE(activity->IsActivityDirty());
  Type(doubles[2], "180");
  EXPECT_NEAR(StoredNumber("Angl"), 3.14159265, 1e-8);
  struct Case {
    const char* typed;
    double stored;
  };
  // The order of the cases matters. 90.001 comes after -90, so the negative value that remains
  // shows that the text was refused; limiting it to the nearest bound would have given the
  // positive value. The expected numbers are half of 3.14159265 and are compared exactly, so a
  // more precise pi in the conversion would fail here.
  for (const Case& c : {Case{"90", 1.570796325}, Case{"-90", -1.570796325}, Case{"90.001", -1.570796325}}) {
    SCOPED_TRACE(c.typed);
    Type(doubles[3], c.typed);
    EXPECT_EQ(StoredNumber("Shea"), c.stored);
  }

  ShowTab(1);
  Halix::IntegerEditEntry* count = Nth<Halix::IntegerEditEntry>(0);
  // A count below one never reaches the step, and the field shows 1 again, so display and stored
  // value agree.
  Type(count, "0");
  EXPECT_EQ(Stored("Coun"), "1");
  EXPECT_EQ(Shown(count), "1");
  Type(count, "3");
  EXPECT_EQ(Stored("Coun"), "3");
}

// The offsets are double distances in internal units: a typed length is stored as it converts,
// not rounded to a whole unit, in the shortest text that reads back bit for bit; a stored
// fraction is read and shown again, and kept when the step is committed unedited.
TEST_F(GeometryPane, TransformOffsetsAreTypedInTheLengthUnit)
{
  Open("Trnf");
  auto offsets = PanesOf<UnitDistanceDoubleEdit>(pane);
  ASSERT_EQ(offsets.size(), 2u);
  // The unit in the text decides the conversion: one inch is exactly 72000 units. The second field
  // is the horizontal offset, as the untouched "Dv  " confirms.
  Type(offsets[1], "1 in");
  EXPECT_EQ(StoredNumber("Dh  "), 72000.0);
  EXPECT_EQ(StoredNumber("Dv  "), 0.0);
  Type(offsets[1], "10 mm");
  // 10 / 25.4 * 72000 gives 28346.4566..., where rounding to a whole unit would have left 28346.
  // The text is compared, not the number, to fix the number of digits written.
  EXPECT_EQ(Stored("Dh  "), "28346.456692913387");
  Type(offsets[0], "-0.01 mm");
  EXPECT_NEAR(StoredNumber("Dv  "), -28.3464566929, 1e-9);

  const std::unique_ptr<Xml::Element> stored = Commit();
  Close();
  Open("Trnf", stored.get());
  offsets = PanesOf<UnitDistanceDoubleEdit>(pane);
  ASSERT_EQ(offsets.size(), 2u);
  // The display has two decimals while the step holds the full fraction. The commit that follows
  // must not write the shown, rounded text back.
  EXPECT_EQ(Shown(offsets[1]), "10.00 mm");
  EXPECT_EQ(Shown(offsets[0]), "-0.01 mm");
  ExpectCommitChangesNothing();
  EXPECT_EQ(Stored("Dh  "), "28346.456692913387");
}

// ---- The border family

TEST_F(GeometryPane, SetBorderTileDirectionAndFromBox)
{
  Open("BorS");
  Picture("BorS-new");
  auto popups = PanesOf<HalixPopup>(pane); // the box, the from box
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(Current(popups[0]), "Media box");
  EXPECT_EQ(Current(popups[1]), "Trim box");
  EXPECT_FALSE(Enabled(popups[1]));
  auto buttons = PanesOf<VelUI::VelUIPaneImageRadioButton>(pane);
  // The nine buttons form a grid read row by row, so index 4 is the middle one and belongs to the
  // default 5 of "Tidi".
  ASSERT_EQ(buttons.size(), 9u);
  EXPECT_TRUE(buttons[4]->IsSelected()); // the centre
  for (auto* distance : PanesOf<UnitDistanceEdit>(pane))
    EXPECT_EQ(Shown(distance), "0.00 mm");

  Click(Box("Start from box"));
  EXPECT_TRUE(Enabled(popups[1]));
  Choose(popups[1], "Art box");
  EXPECT_EQ(Stored("FBox"), "3");
  // Switching the option off disables the popup but keeps its choice, so the user finds "Art box"
  // again when switching it on.
  Click(Box("Start from box"));
  EXPECT_FALSE(Enabled(popups[1]));
  EXPECT_EQ(Current(popups[1]), "Art box");
  EXPECT_EQ(Stored("OtBx"), "0");

  // The clicks above have made the step dirty. The flag is cleared so that the later check proves
  // that choosing a direction sets it.
  activity->SetActivityDirty(false);
  struct Case {
    std::size_t button;
    const char* stored;
  };
  // The stored value is not the button index. These cases and the default fit row * 4 + column:
  // button 8 is row 2, column 2 and gives 10, button 3 is row 1, column 0 and gives 4.
  for (const Case& c : {Case{8, "10"}, Case{3, "4"}, Case{0, "0"}, Case{7, "9"}}) {
    Click(buttons[c.button]);
    EXPECT_EQ(StoredValue(*Commit(), "Tidi"), c.stored);
  }
  EXPECT_TRUE(activity->IsActivityDirty());
  Choose(popups[0], "Trim box");
  EXPECT_EQ(Stored("CuBo"), "4");

  // A stored direction opens with its button selected.
  auto stored = Commit();
  Close();
  Open("BorS", stored.get());
  // Button 7 was the last one clicked in the loop above, stored as 9. The panes are searched again
  // because the earlier pointers belong to the closed pane.
  EXPECT_TRUE(PanesOf<VelUI::VelUIPaneImageRadioButton>(pane)[7]->IsSelected());
  ExpectCommitChangesNothing();
}

TEST_F(GeometryPane, BorderClipAndFitBorderStoreTheirBoxValues)
{
  Open("BorC");
  Picture("BorC-new");
  EXPECT_TRUE(Checked(Nth<RunModePane>(0)->GetAllButton()));
  HalixPopup* box = Nth<HalixPopup>(0);
  EXPECT_EQ(Current(box), "Media box");
  Choose(box, "Art box");
  EXPECT_EQ(Stored("CuBo"), "3");
  Click(Nth<RunModePane>(0)->GetSelectionsButton());
  EXPECT_EQ(Stored("AAll"), "0");
  Close();

  Open("BorF");
  Picture("BorF-new");
  box = Nth<HalixPopup>(0);
  HalixPopup* direction = Nth<HalixPopup>(1);
  EXPECT_EQ(Current(box), "All boxes");
  EXPECT_EQ(Current(direction), "Vertically and horizontally");
  EXPECT_TRUE(Checked(Nth<RunModePane>(0)->GetAllButton()));
  struct Case {
    const char* item;
    const char* stored;
  };
  // "All boxes" is the default, so it comes last: by then another box is chosen, and 99 can only
  // be stored by a real change.
  for (const Case& c : {Case{"Art box", "3"}, Case{"Trim box", "4"}, Case{"All boxes", "99"}}) {
    Choose(box, c.item);
    EXPECT_EQ(Stored("CuBo"), c.stored);
  }
  Choose(direction, "Only horizontally");
  EXPECT_EQ(Stored("BDir"), Code("Hori"));
}

TEST_F(GeometryPane, FitToBorderLimitsThePercentagesToZeroToOneHundredThousand)
{
  Open("BorT");
  Picture("BorT-new");
  auto entries = PanesOf<Halix::IntegerEditEntry>(pane); // rounding, limit
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Shown(entries[0]), "0%");
  EXPECT_EQ(Shown(entries[1]), "100000%");
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Each text outside the range follows the bound next to it, so the expected value is the same
  // whether the field refuses the text or limits it. The last case shows that a typed per cent
  // sign is accepted.
  for (const char* key : {"Rsca", "ScLm"}) {
    Halix::IntegerEditEntry* entry = entries[std::string(key) == "Rsca" ? 0 : 1];
    for (const Case& c : {Case{"0", "0"}, Case{"-1", "0"}, Case{"100000", "100000"}, Case{"100001", "100000"},
                          Case{"0", "0"}, Case{"250%", "250"}}) {
      SCOPED_TRACE(std::string(key) + " " + c.typed);
      Type(entry, c.typed);
      EXPECT_EQ(Stored(key), c.stored);
    }
  }
  // The edits of the two percentages must leave the check boxes at their defaults.
  EXPECT_EQ(Stored("ScPr"), "1");
  EXPECT_EQ(Stored("Bnot"), "0");
  Click(Box("Notes"));
  EXPECT_EQ(Stored("Bnot"), "1");
}

// ---- Fit to paper

class FitToPaperPane : public GeometryPane {
protected:
  // Edits in this list stay in the pane until Commit(). Cells() therefore tells what the pane
  // shows, and StoredRows() what the step holds.
  Halix::DynamicListPane* Papers() { return Nth<Halix::DynamicListPane>(0); }
  // The shown cells, row by row, left to right.
  std::vector<VelUI::VelUIPaneEditEntry*> CellFields()
  {
    // Returns three fields per row, so a cell has the index row * 3 + column: 7 is the width in
    // the third row. The tests fetch the fields anew for an edit, since adding, removing or moving
    // rows changes which field stands where.
    std::vector<VelUI::VelUIPaneEditEntry*> cells;
    for (auto* cell : PanesOf<VelUI::VelUIPaneEditEntry>(Papers()->GetListView()))
      if (cell->IsDeepVisible())
        cells.push_back(cell);
    // Sorted by screen position, y before x, so the result does not depend on the order in which
    // the panes are found. The cells of one row must share the same top edge for this to work.
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) {
      const QPoint pa = WidgetOf(a)->mapToGlobal(QPoint()), pb = WidgetOf(b)->mapToGlobal(QPoint());
      return std::make_tuple(pa.y(), pa.x()) < std::make_tuple(pb.y(), pb.x());
    });
    return cells;
  }
  std::vector<std::string> Cells()
  {
    std::vector<std::string> texts;
    for (auto* cell : CellFields())
      texts.push_back(VelSys::UTF8FromUni16String(cell->GetText()));
    return texts;
  }
  // The step's rows as (name, width, height).
  std::vector<std::tuple<std::string, int, int>> StoredRows()
  {
    std::vector<std::tuple<std::string, int, int>> rows;
    auto* list = GeometryTest::FindProperty<StepKernel::ListProperty>(*activity, "PapL");
    // List items are counted from 1, unlike the vector of rows returned here: item 1 becomes
    // element 0.
    for (int32_t i = 1; i <= list->CountItems(); ++i) {
      const PWSRecord record(*list->GetItem(i));
      rows.emplace_back(record.GetKey(FourCC("pnam"))->GetString(), record.GetKey(FourCC("Wdth"))->GetInteger(),
                        record.GetKey(FourCC("Hght"))->GetInteger());
    }
    return rows;
  }
};

TEST_F(FitToPaperPane, NewStepListsA4AndA3AndCommitsThemUnchanged)
{
  Open("FitP");
  Picture("FitP-new");
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A4", "210.00 mm", "297.00 mm", "A3", "297.00 mm", "420.00 mm"}));
  EXPECT_EQ(Current(Nth<HalixPopup>(0)), "Media box");
  EXPECT_EQ(Current(Nth<HalixPopup>(1)), "Center on page");
  EXPECT_FALSE(Checked(Nth<HalixCheckBox>(0)));
  ExpectCommitChangesNothing();
}

TEST_F(FitToPaperPane, AddGivesAnUnnamedInchSquareThatReachesTheStepOnCommit)
{
  Open("FitP");
  Click(Papers()->GetAddButton());
  const std::vector<std::string> cells = Cells();
  // Three rows of three cells. The new row is the last one, so its cells start at index 6.
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 6, cells.end()),
            (std::vector<std::string>{"", "25.40 mm", "25.40 mm"}));
  EXPECT_TRUE(activity->IsActivityDirty());
  // The step still has its two rows, although it is already dirty and the pane shows three.
  EXPECT_EQ(StoredRows().size(), 2u);
  Picture("FitP-added");
  Commit();
  ASSERT_EQ(StoredRows().size(), 3u);
  EXPECT_EQ(StoredRows()[2], std::make_tuple(std::string(), 72000, 72000));

  // Typed in the length unit, a size is stored as the nearest whole internal unit; a text
  // that is no distance keeps the size.
  Type(CellFields()[7], "100");
  // The text is no distance, so the height stays at 72000 units, one inch.
  Type(CellFields()[8], "a4");
  Type(CellFields()[6], "Square");
  Commit();
  // 100 mm is 283464.57 units and is rounded up to 283465; cutting off the fraction would give
  // 283464.
  EXPECT_EQ(StoredRows()[2], std::make_tuple(std::string("Square"), 283465, 72000));
  EXPECT_EQ(Stored("PapL").find("<missing>"), std::string::npos);
}

// As the distance fields do, a size cell refuses a negative size and one beyond what a size
// holds, and shows the old value again.
TEST_F(FitToPaperPane, SizeCellsRefuseNegativeAndTooLargeSizesAndKeepTheOldOne)
{
  Open("FitP");
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The refused texts come first, while the cell still holds 210 mm, so the expected text can only
  // be the old size. Zero is accepted: only sizes below it are refused.
  for (const Case& c : {Case{"-5 mm", "210.00 mm"}, Case{"1e20 mm", "210.00 mm"}, Case{"-0.1", "210.00 mm"},
                        Case{"100", "100.00 mm"}, Case{"0", "0.00 mm"}}) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(WidgetOf(CellFields()[1]), c.typed));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    EXPECT_EQ(Cells().at(1), c.shown);
  }
  Commit();
  EXPECT_EQ(std::get<1>(StoredRows().at(0)), 0);
  // 297 mm is 841889.76 units. The row was created with 841889, and editing the width must not
  // convert the height again, which would round it to 841890.
  EXPECT_EQ(std::get<2>(StoredRows().at(0)), 841889) << "the height kept";
}

// A size typed as its cell shows the size the row was read with stores that size again, so that
// a value changed back is no change: A4's width is stored as 595275 units, shown "210.00 mm",
// and 210 mm alone would be stored as 595276.
TEST_F(FitToPaperPane, ASizeTypedAsTheCellShowedTheStoredSizeStoresItAgain)
{
  Open("FitP");
  const auto before = StoredRows();
  // Fixes the starting point: 210 mm is 595275.59 units, stored without its fraction, so a plain
  // conversion that rounds would give one unit more.
  ASSERT_EQ(std::get<1>(before.at(0)), 595275);
  struct Case {
    const char* typed;
    int stored;
  };
  // The typed size is compared, not its text: "210", "210.00 mm" and "21 cm" all restore 595275.
  // 210.001 mm is another size and is converted, to 595278. Returning to 210 after 211 shows that
  // the size the row was read with is remembered across commits, not the one committed last.
  for (const Case& c : {Case{"211", 598110}, Case{"210", 595275}, Case{"210.01", 595304}, Case{"210.00 mm", 595275},
                        Case{"211 mm", 598110}, Case{"21 cm", 595275}, Case{"210.001", 595278},
                        Case{"210", 595275}}) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(WidgetOf(CellFields()[1]), c.typed));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    Commit();
    EXPECT_EQ(std::get<1>(StoredRows().at(0)), c.stored);
  }
  EXPECT_EQ(StoredRows(), before);
}

// A committed row is written as a new step writes its rows (the name first, as 8-bit text, then
// the sizes), whatever form the file held it in: a list holds one form of row.
TEST_F(FitToPaperPane, CommittedRowsAreWrittenAsANewStepWritesThem)
{
  Open("FitP");
  std::string created;
  FrameworkTest::StoredStep(*activity, &created);
  // Replaces the first occurrence only. When the text is not found it records a failure and
  // returns the input unchanged, so the comparison that follows still has something to show.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
      text.replace(at, from.size(), to);
    return text;
  };
  // Cell 3 is the name in the second row. The letter outside ASCII checks that the name survives
  // being stored and read.
  Type(CellFields()[3], "Gr\u00fcn A3");
  std::string renamed;
  auto stored = FrameworkTest::StoredStep(*activity, &renamed);
  EXPECT_EQ(renamed, created) << "stored on commit only";
  Commit();
  stored = FrameworkTest::StoredStep(*activity, &renamed);
  // Apart from the name, the text must match that of the new step byte for byte, which also covers
  // the sizes of both rows.
  EXPECT_EQ(renamed, replaced(created, ">A3<", ">Gr\u00fcn A3<"));

  // The rows in the other form (the sizes first, the names as 16-bit text) read as before; the
  // list written again after a change holds the first form.
  ASSERT_NE(renamed.find("Type=\"Text\""), std::string::npos);
  std::string other = renamed;
  // Rewrites the stored text into the other form by cutting out each name entry, changing its type
  // and inserting it again behind the height of the same row.
  for (const char* name : {"A4", "Gr\u00fcn A3"}) {
    SCOPED_TRACE(name);
    const std::size_t at = other.find(std::string(">") + name + "<");
    ASSERT_NE(at, std::string::npos);
    // The entry around the name reaches from the last opening tag before it to the end of the
    // first closing tag after it.
    const std::size_t start = other.rfind("<Preference", at);
    const std::size_t end = other.find("</Preference>", at) + std::string("</Preference>").size();
    std::string entry = other.substr(start, end - start);
    other.erase(start, end - start);
    entry = replaced(entry, "Type=\"Text\"", "Type=\"UnicodeText\"");
    // Once the name entry is cut out, start points at the rest of the same row. Searching from
    // there finds the height of this row and not that of an earlier one.
    const std::size_t afterSizes = other.find("</Preference>", other.find("PaperHeight", start)) +
                                   std::string("</Preference>").size();
    other.insert(afterSizes, entry);
  }
  Close();
  Xml::DocumentReader reader;
  ASSERT_TRUE(reader.parse(Xml::StringInStream(other)));
  auto otherStep = reader.releaseDocument()->releaseRoot();
  Open("FitP", otherStep.get());
  std::string read;
  FrameworkTest::StoredStep(*activity, &read);
  // Makes sure that the text really has another form, and that opening the step does not already
  // convert it. Without this the last comparison could pass without testing anything.
  ASSERT_NE(read, renamed);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A4", "210.00 mm", "297.00 mm", "Gr\u00fcn A3", "297.00 mm", "420.00 mm"}));
  // A commit without an edit keeps the other form; the rows are written in the new form only after
  // a change.
  ExpectCommitChangesNothing();
  Type(CellFields()[3], "A3");
  Commit();
  FrameworkTest::StoredStep(*activity, &read);
  // Only the second row was edited, yet the first must have the new form as well, since the result
  // equals the list of a new step.
  EXPECT_EQ(read, created);
}

TEST_F(FitToPaperPane, RowsMovedInTheListAreWrittenInTheirNewOrder)
{
  Open("FitP");
  // What dropping the second row above the first does to the list.
  auto* rows = dynamic_cast<VelUI::VelUIMutableListModel*>(Papers()->GetListModel());
  ASSERT_NE(rows, nullptr);
  // The row is taken out before it is inserted, because the argument is evaluated first. Index 0
  // thus refers to the list without that row.
  rows->InsertItem(0, rows->ExtractItem(1));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(Cells().front(), "A3");
  EXPECT_TRUE(activity->IsActivityDirty());
  Commit();
  ASSERT_EQ(StoredRows().size(), 2u);
  EXPECT_EQ(std::get<0>(StoredRows()[0]), "A3");
  EXPECT_EQ(std::get<0>(StoredRows()[1]), "A4");
}

TEST_F(FitToPaperPane, RemovingEveryRowCommitsAnEmptyList)
{
  Open("FitP");
  VelUI::VelUIListSelection& selection = *Papers()->GetListView()->GetSelection();
  selection.SetSelected(0, true);
  selection.SetSelected(1, true);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  Click(Papers()->GetRemoveButton());
  EXPECT_TRUE(Cells().empty());
  EXPECT_TRUE(activity->IsActivityDirty());
  // Removing rows waits for the commit like the other list edits.
  EXPECT_EQ(StoredRows().size(), 2u);
  Commit();
  EXPECT_TRUE(StoredRows().empty());
  auto stored = Commit();
  Close();
  Open("FitP", stored.get());
  // An empty stored list must stay empty: opening it must not bring back the A4 and A3 rows of a
  // new step.
  EXPECT_TRUE(Cells().empty());
}

// ---- Grid warp

// The shown dialog window other than the pane's own, or null.
QWidget* ShownDialog(QWidget* own)
{
  // The push button in the condition leaves out other visible top-level windows that hold none.
  // The answer is the first match, so only one such dialog may be open at a time.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != own && top->isVisible() && top->findChild<QPushButton*>() != nullptr)
      return top;
  return nullptr;
}

QPushButton* ButtonOf(QWidget* top, const char* text)
{
  // The button text can contain the '&' that marks its shortcut key, so it is removed before the
  // comparison. Only the returned copy of the text is changed, not the button.
  for (QPushButton* button : top->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == QString::fromUtf8(text))
      return button;
  return nullptr;
}

TEST_F(GeometryPane, GridwarpSleeveOptionsFollowTheSleeveMode)
{
  Open("GriW");
  Picture("GriW-new");
  EXPECT_FALSE(Checked(Box("Keep original")));
  EXPECT_EQ(Shown(Nth<Halix::IntegerEditEntry>(0)), "300");
  EXPECT_FALSE(Checked(Box("Sleeve mode")));
  const char* const options[] = {"Outlines are text", "A group is a compound path", "A group is a selection"};
  for (const char* option : options)
    EXPECT_FALSE(Enabled(Box(option))) << option;
  // Disabled does not mean cleared: this option is on by default and shows it while sleeve mode is
  // off.
  EXPECT_TRUE(Checked(Box("Outlines are text")));

  Click(Box("Sleeve mode"));
  for (const char* option : options)
    EXPECT_TRUE(Enabled(Box(option))) << option;
  Click(Box("A group is a selection"));
  // Switches the mode off again while an option is checked. The option keeps its value and is
  // stored as 1 beside a mode of 0.
  Click(Box("Sleeve mode"));
  EXPECT_FALSE(Enabled(Box("A group is a selection")));
  EXPECT_TRUE(Checked(Box("A group is a selection")));
  EXPECT_EQ(Stored("Slgr"), "1");
  EXPECT_EQ(Stored("Slev"), "0");

  // Zero is refused and 300 remains; limiting it to the lowest value would have stored 1, which
  // the next lines show to be accepted.
  Type(Nth<Halix::IntegerEditEntry>(0), "0");
  EXPECT_EQ(Stored("CTrs"), "300");
  Type(Nth<Halix::IntegerEditEntry>(0), "1");
  EXPECT_EQ(Stored("CTrs"), "1");
}

TEST_F(GeometryPane, GridwarpFlatteningDialogEditsTheStepOnlyOnOk)
{
  Open("GriW");
  QWidget* own = WidgetOf(window->GetWindowPane())->window();
  // Cancel has to come first: its expected 150 is the default, which the OK pass then replaces
  // with 100.
  for (const char* answer : {"Cancel", "OK"}) {
    SCOPED_TRACE(answer);
    // Each pass checks the dirty flag on its own, so a flag left from opening the pane or from the
    // first pass must not count.
    activity->SetActivityDirty(false);
    Click(PaneWithText<VelUI::VelUIPane>(pane, "Flattening options..."));
    QWidget* dialog = ShownDialog(own);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // Takes the first line edit found in the dialog; the check of "FlRe" below confirms that it is
    // the resolution.
    auto* resolution = dialog->findChild<QLineEdit*>();
    ASSERT_NE(resolution, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(resolution, "100"));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    ASSERT_NE(ButtonOf(dialog, answer), nullptr);
    QTest::mouseClick(ButtonOf(dialog, answer), Qt::LeftButton);
    // The dialog may close only after further events have run. The result of the wait is not used,
    // as the check two lines below reports a dialog that stayed open.
    VelUI::QtTests::WaitUntil([&] { return ShownDialog(own) == nullptr; });
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    EXPECT_EQ(ShownDialog(own), nullptr);
    const bool ok = std::string(answer) == "OK";
    EXPECT_EQ(StoredNumber("FlRe"), ok ? 100.0 : 150.0);
    EXPECT_EQ(activity->IsActivityDirty(), ok);
  }
}

// ---- Object operations

TEST_F(GeometryPane, ObjectOperationsChooseAllObjectsOrTheSelections)
{
  // These kinds share the choice between all objects and the selection, stored under the same key,
  // so one sequence of clicks serves them all.
  for (const char* kind : {"Clip", "Join", "MCom", "Opti", "Unit", "Tvec"}) {
    SCOPED_TRACE(kind);
    Open(kind);
    Picture((std::string(kind) + "-new").c_str());
    RunModePane* runMode = Nth<RunModePane>(0);
    ASSERT_NE(runMode, nullptr);
    EXPECT_TRUE(Checked(runMode->GetAllButton()));
    EXPECT_EQ(PanesOf<Halix::Label>(pane).at(0)->GetText(), VelSys::Uni16StringFromUTF8("Apply on:"));
    Click(runMode->GetSelectionsButton());
    EXPECT_TRUE(activity->IsActivityDirty());
    auto stored = Commit();
    EXPECT_EQ(StoredValue(*stored, "AAll"), "0");
    Close();

    Open(kind, stored.get());
    EXPECT_TRUE(Checked(Nth<RunModePane>(0)->GetSelectionsButton()));
    ExpectCommitChangesNothing();
    // The loop opens the next kind in the same fixture, so the pane is closed before the pass
    // ends.
    Close();
  }
}

TEST_F(GeometryPane, UnitePlacesNewObjectsOnTopUnlessChosenOtherwise)
{
  Open("Unit");
  HalixPopup* where = Nth<HalixPopup>(0);
  auto* box = qobject_cast<QComboBox*>(WidgetOf(where));
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0).toStdString(), "In front of selection");
  EXPECT_EQ(Current(where), "On top");
  // The choice differs from the default "On top", which is stored as 2, so the 1 read below comes
  // from this edit.
  Choose(where, "In front of selection");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*Commit(), "Wher"), "1");
}

// ---- Move ruler

TEST_F(GeometryPane, MoveRulerPicksAPositionOfTheBoxOnlyRelativeToTheBox)
{
  Open("MvRu");
  Picture("MvRu-new");
  auto* current = PaneWithText<Halix::PaneRadioButton>(pane, "Current position");
  auto* border = PaneWithText<Halix::PaneRadioButton>(pane, "Border");
  EXPECT_TRUE(Checked(current));
  HalixPopup* box = Nth<HalixPopup>(0);
  auto positions = PanesOf<VelUI::VelUIPaneImageRadioButton>(pane);
  ASSERT_EQ(positions.size(), 9u);
  // With the current position chosen, the box and the grid of positions are hidden, not merely
  // disabled.
  EXPECT_FALSE(WidgetOf(box)->isVisible());
  EXPECT_FALSE(WidgetOf(positions[0])->isVisible());
  EXPECT_EQ(Stored("RuMP"), "24023");

  Click(border);
  EXPECT_TRUE(WidgetOf(box)->isVisible());
  EXPECT_TRUE(positions[0]->IsSelected());
  // The ID of the button is 120000 above the position it stores: 144014 stands for 24014.
  EXPECT_EQ(positions[0]->GetID(), 144014u);
  EXPECT_EQ(Stored("RuMP"), "24014");
  Picture("MvRu-border");
  // Choosing the border has already changed the step, so the flag is cleared to test the position
  // button alone.
  activity->SetActivityDirty(false);
  Click(positions[4]);
  EXPECT_TRUE(activity->IsActivityDirty());
  auto stored = Commit();
  // The positions are numbered on from 24014 at the first button, so button 4, in the middle,
  // gives 24018.
  EXPECT_EQ(StoredValue(*stored, "RuMP"), "24018");
  Close();

  Open("MvRu", stored.get());
  EXPECT_TRUE(Checked(PaneWithText<Halix::PaneRadioButton>(pane, "Border")));
  EXPECT_TRUE(PanesOf<VelUI::VelUIPaneImageRadioButton>(pane)[4]->IsSelected());
  ExpectCommitChangesNothing();
  Click(PaneWithText<Halix::PaneRadioButton>(pane, "Current position"));
  EXPECT_FALSE(WidgetOf(Nth<HalixPopup>(0))->isVisible());
  // Going back stores 24023, the default for the current position, and reaches the step without a
  // commit.
  EXPECT_EQ(Stored("RuMP"), "24023");
}

// ---- Generate strokes

TEST_F(GeometryPane, GenerateStrokesSplitsTheWidthAndAddsTheParts)
{
  Open("Strk");
  Picture("Strk-new");
  auto distances = PanesOf<UnitDistanceEdit>(pane); // width, left, right, dash offset, dash 1, gap 1, ...
  // Four single fields and three pairs of dash and gap; the indices used here and in the next test
  // depend on this order.
  ASSERT_EQ(distances.size(), 10u);
  UnitDistanceEdit* width = distances[0];
  UnitDistanceEdit* left = distances[1];
  UnitDistanceEdit* right = distances[2];
  // A point is 1000 internal units.
  Type(width, "0.005pt");
  // The width of 5 is halved in whole units, which gives 2 on each side. The typed width is kept,
  // although the parts add up to 4 only.
  EXPECT_EQ(Stored("Wdth"), "5");
  EXPECT_EQ(Stored("LfIn"), "2");
  EXPECT_EQ(Stored("RgOu"), "2");
  // Editing a side works the other way and sets the width to the sum: 3 + 2 = 5, then 3 + 4 = 7.
  Type(left, "0.003pt");
  EXPECT_EQ(Stored("Wdth"), "5");
  Type(right, "0.004pt");
  EXPECT_EQ(Stored("Wdth"), "7");
  EXPECT_EQ(Stored("LfIn"), "3");

  // Passed through without an edit, the width is not split again.
  WidgetOf(width)->setFocus();
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return WidgetOf(width)->hasFocus(); }));
  WidgetOf(left)->setFocus();
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return WidgetOf(left)->hasFocus(); }));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(Stored("Wdth"), "7");
  EXPECT_EQ(Stored("LfIn"), "3");
  // Splitting the width of 7 again would have made both sides 3, so the 4 shows that merely
  // leaving the field does nothing.
  EXPECT_EQ(Stored("RgOu"), "4");
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(GeometryPane, GenerateStrokesDashesNeedDashedAndTheMiterLimitWaitsForTheCommit)
{
  Open("Strk");
  auto distances = PanesOf<UnitDistanceEdit>(pane);
  // The fields from index 3 on are the dash offset and the dash and gap lengths; width, left and
  // right do not depend on the option.
  for (std::size_t i = 3; i < distances.size(); ++i)
    EXPECT_FALSE(Enabled(distances[i])) << i;
  EXPECT_EQ(Current(Nth<HalixPopup>(0)), "Butt");
  EXPECT_EQ(Current(Nth<HalixPopup>(1)), "PostScript mitered");
  EXPECT_EQ(Shown(PanesOf<Halix::PaneEditEntry>(pane).at(0)), "0.00 mm");

  Click(Nth<HalixCheckBox>(3)); // dashed, after the three boxes
  for (std::size_t i = 3; i < distances.size(); ++i)
    EXPECT_TRUE(Enabled(distances[i])) << i;
  // Enabling the fields must not write to them: the stored default stays until a length is typed.
  EXPECT_EQ(Stored("Das1"), "-5");
  activity->SetActivityDirty(false);
  Type(distances[4], "1");
  EXPECT_TRUE(activity->IsActivityDirty());
  // A typed millimetre is rounded to 2835 units.
  EXPECT_EQ(Stored("Das1"), std::to_string(static_cast<int>(std::lround(72000 / 25.4))));

  Type(Nth<Halix::DoubleEditEntry>(0), "-1");
  Type(Nth<Halix::DoubleEditEntry>(0), "2.5");
  // The step still has its default, so neither typed limit has reached it yet. The commit below
  // delivers 2.5, the last one.
  EXPECT_EQ(StoredNumber("MiLi"), 1.0);
  auto stored = Commit();
  EXPECT_EQ(Number(StoredValue(*stored, "MiLi")), 2.5);
  EXPECT_EQ(StoredValue(*stored, "SpNa"), "Strokes");
  Close();
  Open("Strk", stored.get());
  EXPECT_TRUE(Enabled(PanesOf<UnitDistanceEdit>(pane)[4]));
  ExpectCommitChangesNothing();
}

// ---- Spread, stroke width, thin parts

TEST_F(GeometryPane, SpreadMiterLimitOnlyForMiteredCorners)
{
  Open("Sprd");
  Picture("Sprd-new");
  EXPECT_EQ(Stored("Dist"), "47");
  HalixPopup* corners = Nth<HalixPopup>(0);
  Halix::DoubleEditEntry* miterLimit = Nth<Halix::DoubleEditEntry>(0);
  EXPECT_EQ(Current(corners), "Mitered");
  EXPECT_TRUE(Enabled(miterLimit));
  EXPECT_EQ(Shown(miterLimit), "4");
  Type(miterLimit, "-1");
  EXPECT_EQ(StoredNumber("MiLi"), 4.0);
  Type(miterLimit, "2.25");
  // Unlike the miter limit of the stroke pane, this one is stored as soon as it is typed.
  EXPECT_EQ(StoredNumber("MiLi"), 2.25);
  struct Case {
    const char* corners;
    const char* code;
    bool miter;
  };
  // Starts from mitered corners, so each case changes both the popup and the state of the field.
  // It ends on "Square", which the reopened step below relies on.
  for (const Case& c : {Case{"Rounded", "CRou", false}, Case{"Mitered", "CMit", true}, Case{"Square", "CSqu", false}}) {
    SCOPED_TRACE(c.corners);
    Choose(corners, c.corners);
    EXPECT_EQ(Enabled(miterLimit), c.miter);
    EXPECT_EQ(Stored("Corn"), Code(c.code));
  }
  auto stored = Commit();
  Close();
  Open("Sprd", stored.get());
  EXPECT_FALSE(Enabled(Nth<Halix::DoubleEditEntry>(0)));
  // The limit is kept and shown although it has no use with square corners.
  EXPECT_EQ(Shown(Nth<Halix::DoubleEditEntry>(0)), "2.25");
}

TEST_F(GeometryPane, StrokeWidthIsOneMillimetreOnANewStep)
{
  Open("StWd");
  Picture("StWd-new");
  EXPECT_EQ(Shown(Nth<UnitDistanceEdit>(0)), "1.00 mm");
  // The default drops the fraction of 2834.6. The expected value is computed with the same cast
  // and not with rounding.
  EXPECT_EQ(Stored("Wdth"), std::to_string(static_cast<int>(72000 / 25.4)));
  Type(Nth<UnitDistanceEdit>(0), "0.5");
  EXPECT_EQ(Stored("Wdth"), "1417");
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(GeometryPane, ThinPartsKeepsPictureAndRadioButtonInStepAndStoresTheChoiceOnCommit)
{
  Open("Thin");
  Picture("Thin-new");
  auto images = PanesOf<Halix::PaneImageRadioButton>(pane);
  std::vector<Halix::PaneRadioButton*> radios;
  for (auto* radio : PanesOf<Halix::PaneRadioButton>(pane))
    if (radio->GetText().empty())
      radios.push_back(radio);
  ASSERT_EQ(images.size(), 2u);
  ASSERT_EQ(radios.size(), 2u);
  // The first picture and the first radio button stand for the same choice and must be selected
  // together.
  EXPECT_TRUE(images[0]->IsSelected());
  EXPECT_TRUE(Checked(radios[0]));
  EXPECT_EQ(Shown(Nth<UnitDistanceEdit>(0)), "0.35 mm");
  // The negative threshold is refused, so the default remains: 0.35 mm is 992.1 units, stored as
  // 992.
  Type(Nth<UnitDistanceEdit>(0), "-0.1");
  EXPECT_EQ(Stored("Tres"), std::to_string(static_cast<int>(72000 * 0.35 / 25.4)));

  Click(radios[1]);
  EXPECT_TRUE(images[1]->IsSelected());
  EXPECT_FALSE(images[0]->IsSelected());
  EXPECT_TRUE(activity->IsActivityDirty());
  // The click has marked the step dirty, but the choice itself is still the old one until the
  // commit.
  EXPECT_EQ(Stored("WhiF"), Code("FxAl"));
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "WhiF"), Code("FxBT"));

  // The same link in the other direction: a click on the picture moves the radio button.
  Click(images[0]);
  EXPECT_TRUE(Checked(radios[0]));
  EXPECT_FALSE(Checked(radios[1]));
  EXPECT_EQ(StoredValue(*Commit(), "WhiF"), Code("FxAl"));

  Close();
  // Opens the step stored by the first commit, which holds the second choice, and not the later
  // one that went back to the first.
  Open("Thin", stored.get());
  EXPECT_TRUE(PanesOf<Halix::PaneImageRadioButton>(pane)[1]->IsSelected());
  ExpectCommitChangesNothing();
}

// ---- Vectorize

class VectorizePane : public GeometryPane {
protected:
  // The accessors look the fields up at each call by type and position, so they remain usable
  // after a pane is closed and another opened.
  Halix::DoubleEditEntry* Resolution() { return Nth<Halix::DoubleEditEntry>(0); }
  HalixPopup* Precision() { return Nth<HalixPopup>(0); }
  Halix::IntegerEditEntry* Reduction() { return Nth<Halix::IntegerEditEntry>(0); }
  Halix::IntegerEditEntry* Threshold() { return Nth<Halix::IntegerEditEntry>(1); }
  // The straighten and the dirt margin.
  VelUI::VelUIPane* Margin(int index)
  {
    std::vector<Halix::PaneEditEntry*> margins;
    // The search for the base type also finds the number fields, so those are filtered out and the
    // two margins remain in their order.
    for (auto* entry : PanesOf<Halix::PaneEditEntry>(pane))
      if (dynamic_cast<Halix::DoubleEditEntry*>(entry) == nullptr && dynamic_cast<Halix::IntegerEditEntry*>(entry) == nullptr)
        margins.push_back(entry);
    // Throws when the margin does not exist, instead of reading past the end.
    return margins.at(static_cast<std::size_t>(index));
  }
  // Reduction, straighten and dirt margin, unit and precision as the step stores them.
  std::vector<std::string> StoredPreset(const Xml::Element& stored)
  {
    std::vector<std::string> values;
    for (const char* key : {"Redu", "StrM", "Dirt", "Unit", "Prec"})
      values.push_back(StoredValue(stored, key));
    return values;
  }
};

TEST_F(VectorizePane, NewStepIsNormalInScanPixels)
{
  Open("Vect");
  Picture("Vect-new");
  EXPECT_EQ(Shown(Resolution()), "1200");
  EXPECT_EQ(Current(Precision()), "Normal");
  EXPECT_EQ(Shown(Reduction()), "3");
  EXPECT_EQ(Shown(Threshold()), "50%");
  EXPECT_EQ(Current(Nth<HalixPopup>(1)), "scan pixels");
  EXPECT_EQ(Current(Nth<HalixPopup>(2)), "scan pixels");
  // One scan pixel is 72000 / 1200 = 60 units, so 20 units are a third of a pixel, shown with one
  // decimal.
  EXPECT_EQ(Shown(Margin(1)), "0.3"); // 20 internal units at 1200 pixels per inch
  ExpectCommitChangesNothing();
}

TEST_F(VectorizePane, CoarseFillsReductionAndMarginsFromThePresetOnCommit)
{
  Open("Vect");
  Choose(Precision(), "Coarse");
  EXPECT_EQ(Shown(Reduction()), "4");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(Stored("Redu"), "3"); // the copies wait for the commit
  // Compared with a new step, the reduction goes from 3 to 4 and the straighten margin from 5 to
  // 10; the dirt margin and the unit are the same in both.
  EXPECT_EQ(StoredPreset(*Commit()), (std::vector<std::string>{"4", "10", "20", "3", "2"}));

  // The blank custom entry changes nothing.
  Choose(Precision(), " ");
  // Only the last value, the precision, moves from 2 to 3. The numbers of the preset chosen before
  // stay in place.
  EXPECT_EQ(StoredPreset(*Commit()), (std::vector<std::string>{"4", "10", "20", "3", "3"}));
}

TEST_F(VectorizePane, HalfTheResolutionKeepsTheScanPixelsOfTheMargins)
{
  Open("Vect");
  Type(Resolution(), "600");
  auto stored = Commit();
  // At 600 per inch a scan pixel is 120 units instead of 60. To keep their size in pixels the
  // margins double, from 5 to 10 and from 20 to 40, and the precision stays 1.
  EXPECT_EQ(StoredPreset(*stored), (std::vector<std::string>{"3", "10", "40", "3", "1"}));
  EXPECT_EQ(Number(StoredValue(*stored, "Vppi")), 600.0);
  Type(Resolution(), "9");
  // A resolution of 9 is refused, so the 600 typed before is still stored.
  EXPECT_EQ(Number(StoredValue(*Commit(), "Vppi")), 600.0);
}

TEST_F(VectorizePane, TypedMarginsAndAnotherUnitMakeTheSettingCustom)
{
  Open("Vect");
  Type(Margin(0), "1mm");
  EXPECT_EQ(Current(Precision()), " ");
  // 1 mm is rounded to 2835 units, and the precision changes to 3, the blank entry. The margin
  // that was not typed keeps its 20 units.
  EXPECT_EQ(StoredPreset(*Commit()), (std::vector<std::string>{"3", "2835", "20", "3", "3"}));
  Picture("Vect-custom");

  Choose(Precision(), "Fine text");
  Choose(Nth<HalixPopup>(2), "mm");
  // Both margins share one stored unit, so choosing it in one popup changes the other as well.
  EXPECT_EQ(Current(Nth<HalixPopup>(1)), "mm");
  EXPECT_EQ(Current(Precision()), " ");
  EXPECT_EQ(StoredValue(*Commit(), "Unit"), "1");

  // Refused: a reduction below 1, a threshold outside 1 to 100.
  Type(Reduction(), "0");
  Type(Threshold(), "101");
  Type(Threshold(), "0");
  auto stored = Commit();
  // The 2 comes from the "Fine text" preset chosen above, not from the default of 3, so the
  // refused zero has left the preset's value alone.
  EXPECT_EQ(StoredValue(*stored, "Redu"), "2");
  EXPECT_EQ(StoredValue(*stored, "Tres"), "50");
}

// A pane deleted while one of its fields holds an edit: the field accepts as it goes, into the
// pane's copy, which must still be there; the step is left as it was.
TEST_F(VectorizePane, DeletedWithAPendingEditLeavesTheStep)
{
  for (const char* kind : {"Vect", "Strk"}) {
    SCOPED_TRACE(kind);
    Open(kind);
    // The cast gives both branches of the conditional a common type, as the two kinds of field are
    // different classes.
    auto* field = qobject_cast<QLineEdit*>(WidgetOf(std::string(kind) == "Vect" ? static_cast<VelUI::VelUIPane*>(Reduction())
                                                                              : Nth<Halix::DoubleEditEntry>(0)));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "7", Qt::Key_unknown));
    // The field must really have the focus when the pane is deleted, otherwise there would be no
    // edit for it to accept on its way out.
    VelUI::QtTests::WaitUntil([field] {
      VelUI::VelUIPane* focused = VelUI::gApplication->GetFocusedPane();
      return focused != nullptr && WidgetOf(focused) == field;
    });
    ASSERT_NE(VelUI::gApplication->GetFocusedPane(), nullptr);
    EXPECT_EQ(WidgetOf(VelUI::gApplication->GetFocusedPane()), field);
    std::string before;
    // Taken after the typing, so the text compared later already excludes the pending edit.
    FrameworkTest::StoredStep(*activity, &before);
    window->GetWindowPane()->SetLayout(new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0));
    delete pane;
    // The fixture's pointer would otherwise still refer to the deleted pane when Close() runs and
    // the next kind is opened.
    pane = nullptr;
    std::string after;
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    Close();
  }
}

} // namespace
