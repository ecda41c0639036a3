// The panes of the layer versioning, layer change, rich black, white underprint, ink check and
// coverage, flattening, difference, PDF comparison, registration mark and separation layout
// steps driven through the Qt layer: what a new or stored step shows, the enabling rules, what
// the user's edits store, and that showing and committing without an edit changes nothing.
#include "ActivityPaneTestSupport.h"
#include "LayerInkPaneTestSupport.h"

#include "Activities/LayerVersioningActivity.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "Framework/PositionPanes.h"
#include "Framework/RegistrationMarksPane.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneSegmentedButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/PWSDatum.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Models/VelUITreeSelection.h"
#include "VelUI/Qt/Tests/QtHeaderTitles.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;

// Exercises each pane through clicks and typing, and compares what a commit stores with records
// built by small helpers in the stored form. The fixtures find controls by type, title or order,
// so an added or moved control can shift the indexes used here. Tree rows are recovered from where
// their widgets stand on the screen, which needs posted layout events delivered first. Edits in
// one test build on each other, so the order of its steps matters, and the dirty flag is cleared
// wherever a single edit must prove that it sets it. Tests that send keys through the command
// chain bracket them with RunPre and RunPost.
PWSRecord Record(std::initializer_list<std::pair<const char*, PWSDatum>> fields)
{
  PWSRecord record;
  for (const auto& field : fields)
    record.SetKey(VelSys::FourCC(field.first), field.second);
  return record;
}

// Items keep the order given. Empty braces give an empty list, which is how a version without
// layers is written in the expectations.
PWSList List(std::initializer_list<PWSDatum> items)
{
  PWSList list;
  for (const PWSDatum& item : items)
    list.AppendItem(item);
  return list;
}

PWSDatum Text(const char* text) { return PWSDatum(VelSys::Uni16StringFromUTF8(text)); }

// Holds just the name and the fail flag. The template key column of a layer row has no field here,
// since nothing is stored for it.
PWSRecord Layer(const char* name, bool failIfMissing)
{
  return Record({{"pnam", Text(name)}, {"FMis", PWSDatum(failIfMissing)}});
}

// The layer list is written even when it is empty, so an expected version without layers still has
// its LayL field.
PWSRecord Version(const char* name, const char* key, std::initializer_list<PWSDatum> layers)
{
  return Record({{"pnam", Text(name)}, {"LKey", Text(key)}, {"LayL", List(layers)}});
}

class VersioningPane : public LayerInkPaneHost {
protected:
  VelUI::VelUIPaneTreeView* Tree() { return PanesOf<VelUI::VelUIPaneTreeView>(pane).at(0); }
  VelUI::VelUIPane* VersionGroup() { return PanesOf<VelUI::VelUIPaneLabelledGroup>(pane).at(1); }
  // Add version, remove version, add layer, remove layer.
  VelUI::VelUIPaneImagePushButton* Button(int index)
  {
    // Searching only the version group keeps image buttons elsewhere in the pane out of the
    // numbering, so 0 to 3 stay the four buttons of the tree.
    return PanesOf<VelUI::VelUIPaneImagePushButton>(VersionGroup()).at(static_cast<std::size_t>(index));
  }
  Halix::PaneRadioButton* Radio(const char* title) { return PaneWithText<Halix::PaneRadioButton>(pane, title); }
  Halix::DynamicListPane* BaseList() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }

  // The rows shown, top to bottom: each row's name and template key joined by "|".
  std::vector<std::string> TreeRows()
  {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the rows' layout
    std::vector<std::string> rows;
    auto cells = TreeCells();
    // Sorted cells come in pairs, name then key, so cells 2 and 3 form row 1. The bound i + 1
    // keeps the second access inside the vector if a cell has no partner.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
      rows.push_back(VelSys::UTF8FromUni16String(cells[i]->GetStaticText()->GetText()) + "|" +
                     VelSys::UTF8FromUni16String(cells[i + 1]->GetStaticText()->GetText()));
    return rows;
  }

  // Returns the shown cells in reading order, so the cell of a row and column is at row * 2 +
  // column. The other tree helpers rely on this numbering. Callers deliver the posted events
  // first, or the positions may be out of date.
  std::vector<VelUI::VelUIPaneStringView*> TreeCells()
  {
    std::vector<VelUI::VelUIPaneStringView*> cells;
    // Cells of collapsed rows, or without a widget, must be left out. One extra cell would shift
    // every index after it.
    for (auto* cell : PanesOf<VelUI::VelUIPaneStringView>(Tree()))
      if (cell->IsDeepVisible() && WidgetOf(cell) != nullptr && WidgetOf(cell)->isVisible())
        cells.push_back(cell);
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) {
      const QPoint pa = WidgetOf(a)->mapToGlobal(QPoint()), pb = WidgetOf(b)->mapToGlobal(QPoint());
      // Height decides first and the horizontal position only breaks ties. Cells at (10,40),
      // (200,40) and (10,60) thus sort as row 0 name, row 0 key, row 1 name.
      return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return cells;
  }

  // The visible fail-if-missing boxes, top to bottom.
  std::vector<VelUI::VelUIPaneCheckBox*> FailBoxes()
  {
    // Sorting by height alone is enough, as a layer row has one box. The index counts layer rows
    // and not tree rows: with a version in row 0 and its layers in rows 1 and 2, box 0 belongs to
    // row 1.
    std::vector<VelUI::VelUIPaneCheckBox*> boxes;
    for (auto* box : PanesOf<VelUI::VelUIPaneCheckBox>(Tree()))
      if (box->IsDeepVisible() && WidgetOf(box) != nullptr && WidgetOf(box)->isVisible())
        boxes.push_back(box);
    std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) {
      return WidgetOf(a)->mapToGlobal(QPoint()).y() < WidgetOf(b)->mapToGlobal(QPoint()).y();
    });
    return boxes;
  }

  void SelectTreeRow(std::size_t row)
  {
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the rows' layout
    auto cells = TreeCells();
    // A failed assertion leaves only this helper and not the test that called it, so callers that
    // must stop wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_LT(2 * row, cells.size());
    Click(cells[2 * row]->GetStaticText());
  }

  // Clicks the row's cell of `column` until it turns into an edit field.
  void OpenTreeCell(std::size_t row, std::size_t column)
  {
    SelectTreeRow(row);
    // The cells are read again after the selecting click, so the pointer used below reflects the
    // tree as it is after that click.
    auto cells = TreeCells();
    ASSERT_LT(2 * row + column, cells.size());
    VelUI::VelUIPaneStringView* cell = cells[2 * row + column];
    if (!cell->IsEditModeActive()) {
      // The selecting click may have opened the cell already. If not, waiting past the
      // double-click interval makes the next click count as a second single click and not as the
      // end of a double click.
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      Click(cell->GetStaticText());
    }
    ASSERT_TRUE(cell->IsEditModeActive());
    QLineEdit* edit = WidgetOf(cell)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(edit)) << "the cell's field has no focus";
  }

  // Types `text` over the focused field's text.
  static void TypeOver(const char* text)
  {
    // Ctrl+A selects the old text, so typing replaces it instead of adding to it.
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(text)));
  }

  // Opens the row's cell of `column`, types and presses Return.
  void EditTreeCell(std::size_t row, std::size_t column, const char* text)
  {
    // If the cell did not open, the keys would go to whatever has the focus, so the helper stops
    // here.
    ASSERT_NO_FATAL_FAILURE(OpenTreeCell(row, column));
    TypeOver(text);
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }

  // The shown cell (row * 2 + column) whose field has the focus, or -1.
  int FocusedCell()
  {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    const auto cells = TreeCells();
    // A cell counts only when it is in edit mode and also holds the focus. A result of 5 means the
    // template key of row 2, since 2 * 2 + 1 is 5. A focused fail-if-missing box gives -1.
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->IsEditModeActive() && VelUI::QtTests::User::IsFocusIn(WidgetOf(cells[i])))
        return static_cast<int>(i);
    return -1;
  }

  // Turns each selected tree path into plain indexes: {1} is the second version and {1, 0} is that
  // version's first layer.
  std::vector<std::vector<int>> SelectedPaths()
  {
    std::vector<std::vector<int>> paths;
    for (const VelUI::VelUITreePath& path : Tree()->GetSelection()->GetPaths())
      paths.emplace_back(path.Begin(), path.End());
    return paths;
  }
};

TEST_F(VersioningPane, NewStepShowsTheBaseNamesAndDisablesTheVersionsUntilDefined)
{
  Open("LayV", nullptr, 640, 640);
  EXPECT_TRUE(Checked(Radio("Select by name")));
  EXPECT_TRUE(Checked(Radio("All non-base layers")));
  EXPECT_TRUE(Rows(*BaseList()).empty());
  HalixCheckBox* extra = PaneWithText<HalixCheckBox>(pane, "Fail if extra layers are found");
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(Enabled(Tree()));
  EXPECT_FALSE(Enabled(extra));
  // The buttons must follow the tree's enabling, or versions could be added while the step works
  // on all non-base layers.
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Enabled(Button(i))) << i;
  EXPECT_TRUE(Checked(PaneWithText<HalixCheckBox>(pane, "Ignore case in layer names")));
  EXPECT_TRUE(Checked(PaneWithText<HalixCheckBox>(pane, "Include certified PDF information")));
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("LayV-new");

  Click(Radio("Definition of version layers"));
  EXPECT_TRUE(Enabled(Tree()));
  EXPECT_TRUE(Enabled(extra));
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Enabled(Button(i))) << i;
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*Commit(), "VMod"), "2");

  Click(Radio("All non-base layers"));
  EXPECT_FALSE(Enabled(Tree()));
  // The radio pair stores 2 for defined versions and 1 for all non-base layers, so going back must
  // write the 1 and not just disable the tree.
  EXPECT_EQ(StoredValue(*Commit(), "VMod"), "1");

  // Base layers by name: Add appends the default name; by range: the range field instead.
  Click(BaseList()->GetAddButton());
  EXPECT_EQ(Rows(*BaseList()), (std::vector<std::string>{"Base layer"}));
  Click(Radio("Select by range"));
  EXPECT_FALSE(Enabled(BaseList()));
  auto* range = PanesOf<Halix::StringEditEntry>(pane).at(0);
  EXPECT_TRUE(Enabled(range));
  Type(range, "1-3");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "BMod"), "2");
  EXPECT_EQ(StoredValue(*stored, "BRan"), "1-3");
  // Switching to the range disables the list of names but does not empty it: the name added before
  // is still stored beside BMod 2.
  EXPECT_EQ(StoredList(*stored, "BasL"), List({Record({{"pnam", Text("Base layer")}})}));
}

TEST_F(VersioningPane, VersionsAndTheirLayersAreEditedInTheTree)
{
  Open("LayV", nullptr, 640, 640);
  Click(Radio("Definition of version layers"));
  // Choosing the radio button has marked the step, so the mark is cleared to let the next check
  // show that a useless click sets none.
  activity->SetActivityDirty(false);

  // Adding a layer with nothing selected does nothing.
  Click(Button(2));
  EXPECT_TRUE(TreeRows().empty());
  EXPECT_FALSE(activity->IsActivityDirty());

  Click(Button(0));
  Click(Button(0));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"Version|version", "Version|version"}));
  // Each added version becomes the selected one, so after two additions the selection is at index
  // 1 and the layer added next goes under the second version.
  EXPECT_EQ(SelectedPaths(), (std::vector<std::vector<int>>{{1}}));
  EXPECT_TRUE(activity->IsActivityDirty());

  Click(Button(2));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"Version|version", "Version|version", "Layer|"}));
  EXPECT_EQ(SelectedPaths(), (std::vector<std::vector<int>>{{1, 0}}));
  // With a layer row selected, adding a layer or removing a version does nothing.
  Click(Button(2));
  // Button 1 removes versions only. With the layer row selected it must not take away the parent,
  // so all three rows remain.
  Click(Button(1));
  EXPECT_EQ(TreeRows().size(), 3u);
  Picture("LayV-versions");

  // Only layer rows show the fail-if-missing box; ticking it changes that layer only.
  ASSERT_EQ(FailBoxes().size(), 1u);
  activity->SetActivityDirty(false);
  Click(FailBoxes()[0]);
  EXPECT_TRUE(activity->IsActivityDirty());

  // Cleared again so that the renaming has to mark the step by itself, apart from the tick before
  // it.
  activity->SetActivityDirty(false);
  EditTreeCell(0, 0, "English");
  EXPECT_TRUE(activity->IsActivityDirty());
  // The tick shows up as true on the one layer, under the second version, and renaming the first
  // version leaves its key and its neighbour alone.
  EXPECT_EQ(StoredList(*Commit(), "VerL"),
            List({Version("English", "version", {}), Version("Version", "version", {Layer("Layer", true)})}));

  // Removing the last version selects the one before it; removing the only one leaves none.
  SelectTreeRow(1);
  Click(Button(1));
  // Row 1 was the second version. Its layer goes with it, which is why three rows shrink to one.
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|version"}));
  EXPECT_EQ(SelectedPaths(), (std::vector<std::vector<int>>{{0}}));
  Click(Button(1));
  EXPECT_TRUE(TreeRows().empty());
  EXPECT_TRUE(SelectedPaths().empty());
  EXPECT_EQ(StoredList(*Commit(), "VerL"), PWSList());
}

TEST_F(VersioningPane, StoredVersionsShowExpandableAndCommitUnchanged)
{
  auto stored = StoredWith("LayV", [](StepKernel::Activity& step) {
    *Integer(step, "VMod") = 2;
    *Integer(step, "BMod") = 2;
    // The value is set through the parameter's property in the same record form that a commit
    // writes, so the later list comparison sets like against like.
    StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("VerL"))
      ->GetProperty()
      ->ReadFromPWSDatum(List({Version("English", "EN", {Layer("Text EN", true), Layer("Legal*", false)}),
                               Version("German", "DE", {})}));
  });
  Open("LayV", stored.get(), 640, 640);
  EXPECT_TRUE(Checked(Radio("Select by range")));
  EXPECT_TRUE(Checked(Radio("Definition of version layers")));
  // Two layers are stored under the first version but only the versions appear, so stored versions
  // open collapsed and must be expanded before a layer row can be reached.
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "German|DE"}));
  ExpectCommitKeepsTheStoredStep();

  // A layer row's template key, which is not stored, does not open for typing as a version's
  // does; removing a layer removes only it.
  VelUI::VelUITreePath english;
  english.ToChild(0);
  // The path with the single index 0 names the first version. Expanding it puts its two layers in
  // rows 1 and 2 and moves the second version to row 3.
  Tree()->SetExpanded(english, true);
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "Text EN|", "Legal*|", "German|DE"}));
  ASSERT_EQ(FailBoxes().size(), 2u);
  EXPECT_TRUE(Checked(FailBoxes()[0]));
  EXPECT_FALSE(Checked(FailBoxes()[1]));
  SelectTreeRow(2);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  // Row 2 is "Legal*", so its template key is cell 2 * 2 + 1 = 5. The wait before it is the one
  // used for cells that do open, so the click cannot fail merely by being taken as a double click.
  Click(TreeCells().at(5)->GetStaticText());
  EXPECT_FALSE(TreeCells().at(5)->IsEditModeActive());
  EXPECT_EQ(FocusedCell(), -1);
  EditTreeCell(3, 1, "DE2");
  EXPECT_EQ(TreeRows()[3], "German|DE2");
  SelectTreeRow(1);
  // Row 1 is "Text EN". After its removal "Legal*" takes that row and keeps its own cleared flag,
  // and the expected list proves the flags were not shifted.
  Click(Button(3));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "Legal*|", "German|DE2"}));
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredList(*Commit(), "VerL"),
            List({Version("English", "EN", {Layer("Legal*", false)}), Version("German", "DE2", {})}));
}

// Tab in a cell of the versions tree commits it and goes to the next cell Tab stops at, row by
// row over the shown rows, a row's cells before the next row's: a name or template key opens for
// typing, a layer's "Fail if missing" box takes the focus. Shift+Tab goes back the same way; past
// the last cell the focus leaves the tree. Adding a version or a layer opens its name for typing.
TEST_F(VersioningPane, TabWalksTheTreeCellsAndAddOpensTheNewName)
{
  namespace User = VelUI::QtTests::User;
  auto stored = StoredWith("LayV", [](StepKernel::Activity& step) {
    *Integer(step, "VMod") = 2;
    StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("VerL"))
      ->GetProperty()
      ->ReadFromPWSDatum(List({Version("English", "EN", {Layer("Text EN", true)}), Version("German", "DE", {})}));
  });
  Open("LayV", stored.get(), 640, 640);
  VelUI::VelUITreePath english;
  english.ToChild(0);
  Tree()->SetExpanded(english, true);
  ASSERT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "Text EN|", "German|DE"}));

  ASSERT_NO_FATAL_FAILURE(OpenTreeCell(0, 0));
  TypeOver("Anglais");
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  // Cell 1 is the template key of row 0. The second Tab leads to cell 2, the name of row 1.
  ASSERT_EQ(FocusedCell(), 1);
  TypeOver("AN");
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_EQ(FocusedCell(), 2) << "the next row's name";
  TypeOver("Text");
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  // Cell 3, the layer's template key, is skipped: Tab goes from the name straight to the box, and
  // only then on to row 2.
  ASSERT_TRUE(User::IsFocusIn(WidgetOf(FailBoxes().at(0)))) << "the layer's box, before the next row";
  // Shift+Tab from the box goes back to the layer's name, and what is typed next edits it.
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_EQ(FocusedCell(), 2) << "the focus went to " << User::Describe(QApplication::focusWidget()).toStdString();
  TypeOver("Text AN");
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"Anglais|AN", "Text AN|", "German|DE"}));
  EXPECT_TRUE(activity->IsActivityDirty());
  // The layer's flag is still true, so passing through the box with Tab and Shift+Tab must not
  // toggle it.
  EXPECT_EQ(StoredList(*Commit(), "VerL"),
            List({Version("Anglais", "AN", {Layer("Text AN", true)}), Version("German", "DE", {})}));

  // Shift+Tab goes back over the rows, the layer's box, then its name, past a layer row's template
  // key, which takes no typing; the text typed on the way is kept.
  ASSERT_NO_FATAL_FAILURE(OpenTreeCell(2, 0));
  TypeOver("Allemand");
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_TRUE(User::IsFocusIn(WidgetOf(FailBoxes().at(0))));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  // Tab from the box returns to cell 4, the name of row 2, so both directions use the same stops.
  // The two Shift+Tab presses after it go to the box and then to the layer's name.
  ASSERT_EQ(FocusedCell(), 4);
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_EQ(FocusedCell(), 2);
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_EQ(FocusedCell(), 1);
  // Nothing was typed in this cell, so Escape closes it with "AN" kept, as the rows compared
  // further down show.
  ASSERT_TRUE(User::Press(Qt::Key_Escape));

  // Past the last cell the focus leaves the tree, the typing taken.
  ASSERT_NO_FATAL_FAILURE(OpenTreeCell(2, 1));
  TypeOver("ALL");
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  // The focus may move only after further events have run, so the check polls instead of looking
  // once.
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return !User::IsFocusIn(WidgetOf(Tree())); }))
      << "the focus stayed in " << User::Describe(QApplication::focusWidget()).toStdString();
  EXPECT_EQ(FocusedCell(), -1);
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"Anglais|AN", "Text AN|", "Allemand|ALL"}));

  // Adding a version, then a layer to it: each new name takes the typing.
  Click(Button(0));
  // Three rows are shown, so the new version is row 3 and its name is cell 6. The layer added to
  // it next is row 4, with its name at cell 8.
  ASSERT_EQ(FocusedCell(), 6) << "the new version's name";
  TypeOver("French");
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  Click(Button(2));
  ASSERT_EQ(FocusedCell(), 8) << "the new layer's name";
  TypeOver("Text FR");
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  // Only the names were typed, so the new version keeps the default key "version" and the new
  // layer starts with a cleared flag.
  EXPECT_EQ(StoredList(*Commit(), "VerL"),
            List({Version("Anglais", "AN", {Layer("Text AN", true)}), Version("Allemand", "ALL", {}),
                  Version("French", "version", {Layer("Text FR", false)})}));
}

// "+" of a version or of a layer, then Escape with nothing typed: the new row goes again, the tree
// keeps the keyboard and the step is as stored. After typing, Escape takes back only the typing.
TEST_F(VersioningPane, EscapeInANewRowsUntypedNameTakesTheRowBack)
{
  namespace User = VelUI::QtTests::User;
  auto stored = StoredWith("LayV", [](StepKernel::Activity& step) {
    *Integer(step, "VMod") = 2;
    StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("VerL"))
      ->GetProperty()
      ->ReadFromPWSDatum(List({Version("English", "EN", {})}));
  });
  Open("LayV", stored.get(), 640, 640);
  // The keys reach the panes and the window through the command chain, as in the program.
  application->RunPre();
  // The destructor calls RunPost even when a failed assertion leaves the test early, so every
  // RunPre is matched. It runs at the end of the body, before the fixture is torn down.
  struct Running {
    VelUI::VelUIApplication& application;
    ~Running() { application.RunPost(); }
  } running{*application};
  const std::vector<std::string> rows{"English|EN"};
  ASSERT_EQ(TreeRows(), rows);
  std::string before;
  // The stored form is kept as a string before any change, so the comparison in the loop covers
  // the whole step and not only the versions.
  FrameworkTest::StoredStep(*activity, &before);
  for (const int add : {0, 2}) { // a version; a layer of the selected version
    SCOPED_TRACE(add == 0 ? "version" : "layer");
    // A layer can be added only with a version selected, so the version row is selected afresh for
    // each round.
    SelectTreeRow(0);
    Click(Button(add));
    // The one existing row takes cells 0 and 1, so a field in any new row has index 2 or higher.
    ASSERT_GE(FocusedCell(), 2) << "the new row's name";
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    EXPECT_EQ(TreeRows(), rows);
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return User::IsFocusIn(WidgetOf(Tree())); }))
        << "the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
    std::string after;
    // The commit comes before the second snapshot, so that a leftover row in the pane would reach
    // the step and be noticed.
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
  }
  Click(Button(0));
  TypeOver("French");
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  // After typing, Escape drops "French" but keeps the row with its default name. Only an Escape in
  // an untouched new name removes the row.
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "Version|version"}));
}

class LayerChangesPane : public LayerInkPaneHost {
protected:
  Halix::DynamicListPane* Changes() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }
  // The eight boxes of a row: match, show, hide, lock, unlock, printable, non-printable, abandon.
  std::vector<VelUI::VelUIPaneCheckBox*> Boxes(std::size_t row)
  {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the rows' layout
    auto boxes = CellsOf<VelUI::VelUIPaneCheckBox>(*Changes());
    std::vector<VelUI::VelUIPaneCheckBox*> of;
    // Boxes are taken row by row, eight to a row, so row 1 covers indexes 8 to 15. For a row that
    // does not exist the result is short or empty instead of reading past the end.
    for (std::size_t i = 8 * row; i < 8 * row + 8 && i < boxes.size(); ++i)
      of.push_back(boxes[i]);
    return of;
  }
  // Gives the row's eight flags as text in column order: "10100000" means match and hide are
  // ticked. Row takes the same form, so shown and stored flags can be compared directly.
  std::string Ticks(std::size_t row)
  {
    std::string ticks;
    for (auto* box : Boxes(row))
      ticks += Checked(box) ? '1' : '0';
    return ticks;
  }
  // The keys stand in column order, so character i of the flags goes to column i. The text must
  // have at least eight characters, as its length is not checked.
  static PWSRecord Row(const char* name, const char* flags)
  {
    const char* keys[] = {"Matc", "Show", "Hide", "LOCK", "UNLO", "Prin", "NoPr", "Fail"};
    PWSRecord record;
    record.SetKey(VelSys::FourCC("Form"), Text(name));
    for (int i = 0; i < 8; ++i)
      record.SetKey(VelSys::FourCC(keys[i]), PWSDatum(flags[i] == '1'));
    return record;
  }
};

TEST_F(LayerChangesPane, TheListShowsEveryColumnTitleWholeAtThePanesStandardSize)
{
  Open("MoLa");
  FitToStandardSize();
  // The helper's result must be empty: any header title that does not fit at the standard size is
  // listed by name in the failure.
  EXPECT_EQ(VelUI::QtTests::CutHeaderTitles(*Changes()->GetListView()->GetListHeader()), std::vector<std::string>{});
  Picture("layer-modification-list");
}

TEST_F(LayerChangesPane, APairKeepsOneFlagAndAHiddenLayerGetsNoPrintChange)
{
  Open("MoLa");
  EXPECT_TRUE(Rows(*Changes()).empty());
  Click(Changes()->GetAddButton());
  EXPECT_EQ(Rows(*Changes()), (std::vector<std::string>{"Layer"}));
  EXPECT_EQ(Ticks(0), "10000000");
  EXPECT_TRUE(activity->IsActivityDirty());
  Picture("MoLa-new");

  // Columns: match 0, show 1, hide 2, lock 3, unlock 4, printable 5, non-printable 6, abandon 7.
  struct Case {
    int box;
    const char* ticks;
  } cases[] = {
    {1, "11000000"}, {2, "10100000"}, {2, "10000000"}, {3, "10010000"}, {4, "10001000"},
    {5, "10001100"}, {6, "10001010"}, {0, "00001010"}, {7, "00001011"},
  };
  // The clicks build on each other. Hide after show replaces it, giving "10100000", and a second
  // click on hide clears the pair entirely. Unlock replaces lock in the same way, and
  // non-printable replaces printable, while match and abandon switch on their own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    activity->SetActivityDirty(false);
    Click(Boxes(0).at(static_cast<std::size_t>(c.box)));
    EXPECT_EQ(Ticks(0), c.ticks);
    EXPECT_TRUE(activity->IsActivityDirty());
  }
  EXPECT_TRUE(Enabled(Boxes(0)[5]));
  Click(Boxes(0)[2]);
  EXPECT_FALSE(Enabled(Boxes(0)[5]));
  EXPECT_FALSE(Enabled(Boxes(0)[6]));
  // Hiding the layer disables both print boxes but does not clear them: the non-printable tick at
  // index 6 stays and is stored with the row.
  EXPECT_EQ(Ticks(0), "00101011");
  EditRow(*Changes(), 0, "Text*");
  EXPECT_EQ(StoredList(*Commit(), "Llis"), List({Row("Text*", "00101011")}));
}

TEST_F(LayerChangesPane, StoredRowsShowAsStoredAndCommitUnchanged)
{
  // This record has a name and no flags at all, so it shows how absent fields are read. Match
  // counts as ticked and the other seven as cleared.
  PWSRecord older;
  older.SetKey(VelSys::FourCC("Form"), Text("Older"));
  auto stored = StoredWith("MoLa", [&](StepKernel::Activity& step) {
    StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("Llis"))
      ->GetProperty()
      ->ReadFromPWSDatum(List({Row("Both", "11100000"), older}));
  });
  Open("MoLa", stored.get());
  EXPECT_EQ(Rows(*Changes()), (std::vector<std::string>{"Both", "Older"}));
  // Both flags of a pair stay shown until one is clicked; a record without 'Matc' matches.
  EXPECT_EQ(Ticks(0), "11100000");
  EXPECT_EQ(Ticks(1), "10000000");
  ExpectCommitKeepsTheStoredStep();
  // Clearing one flag of the pair leaves the other; setting it clears the other.
  Click(Boxes(0)[1]);
  EXPECT_EQ(Ticks(0), "10100000");
  Click(Boxes(0)[1]);
  // The first click cleared show and left hide, giving "10100000". The second sets show again, and
  // only then is hide cleared.
  EXPECT_EQ(Ticks(0), "11000000");
  SelectRow(*Changes(), 1);
  Click(Changes()->GetRemoveButton());
  EXPECT_EQ(StoredList(*Commit(), "Llis"), List({Row("Both", "11000000")}));
}

// The fields, segmented buttons and radio buttons of the rich black and white underprint panes.
class InkPane : public LayerInkPaneHost {
protected:
  // Returns the edit fields in pane order. What an index stands for differs from step to step, so
  // the tests check the number of fields before they use one.
  std::vector<VelUI::VelUIPaneEditEntry*> Fields() { return PanesOf<VelUI::VelUIPaneEditEntry>(pane); }
  std::string FieldText(VelUI::VelUIPane* field)
  {
    // The pane's widget may be the line edit itself or a holder around it, so the cast is tried
    // first and the children are searched only if it fails.
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(field));
    if (edit == nullptr)
      edit = WidgetOf(field)->findChild<QLineEdit*>();
    return edit->text().toStdString();
  }
  std::vector<ProcessorUI::PaneSegmentedButton*> Segmented() { return PanesOf<ProcessorUI::PaneSegmentedButton>(pane); }
  // Clicks one segment as a user does.
  void ClickSegment(ProcessorUI::PaneSegmentedButton* button, int segment)
  {
    // A segment's number is its place among the child buttons, and the bound is checked before the
    // click.
    auto buttons = WidgetOf(button)->findChildren<QAbstractButton*>();
    ASSERT_LT(segment, buttons.size());
    QTest::mouseClick(buttons[segment], Qt::LeftButton);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Asks the widget and not the pane, so a field inside a hidden parent also counts as not shown.
  bool FieldShown(Halix::DoubleEditEntry* field) { return WidgetOf(field)->isVisible(); }
};

TEST_F(InkPane, RichBlackRefusesDensitiesOutsideTheirRangesAndWritesItsCopiesOnCommit)
{
  Open("RchK");
  auto fields = Fields();
  // Added ink, density, enriched ink, minimum density, offset, miter limit.
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(FieldText(fields[0]), "Cyan");
  EXPECT_EQ(FieldText(fields[1]), "80.0%");
  EXPECT_EQ(FieldText(fields[2]), "Black");
  EXPECT_EQ(FieldText(fields[3]), "70.0%");
  EXPECT_EQ(FieldText(fields[5]), "4");
  auto* miter = PanesOf<Halix::DoubleEditEntry>(pane).at(0);
  EXPECT_TRUE(FieldShown(miter));
  auto segmented = Segmented();
  ASSERT_EQ(segmented.size(), 2u);
  EXPECT_TRUE(segmented[0]->IsSet(0));
  // On the second control, segment 0 stores roun, 1 stands for bevl, and 2 is the default. Only
  // segment 2 shows the miter limit.
  EXPECT_TRUE(segmented[1]->IsSet(2));
  EXPECT_TRUE(Checked(PanesOf<RunModePane>(pane).at(0)->GetAllButton()));
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("RchK-new");
  ExpectCommitKeepsTheStoredStep();

  // Outside 0.1 to 100, 0.1 to 70 and 1 to 16 a value is refused: the field shows the kept value
  // again and the step is not marked.
  struct Case {
    int field;
    const char* typed;
    const char* key;
    const char* stored;
    bool taken;
  } cases[] = {
    {1, "150", "AdDs", "80", false},
    {1, "0", "AdDs", "80", false},
    {1, "55.5", "AdDs", "55.5", true},
    {1, "100", "AdDs", "100", true},
    {3, "73", "MiDs", "70", false},
    {3, "0", "MiDs", "70", false},
    {3, "0.1", "MiDs", "0.1", true},
    {3, "90", "MiDs", "0.1", false},
    {5, "20", "Mitr", "4", false},
    {5, "12", "Mitr", "12", true},
  };
  // The cases run on one open pane, so a refused value falls back to the last one taken and not to
  // the default: after 0.1 is accepted, 90 is refused and 0.1 remains, where the earlier refusals
  // kept 70.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    activity->SetActivityDirty(false);
    const auto field = static_cast<std::size_t>(c.field);
    // The text is remembered before typing, because a refused entry must bring back exactly what
    // was shown.
    const std::string shown = FieldText(Fields()[field]);
    Type(Fields()[field], c.typed);
    EXPECT_EQ(activity->IsActivityDirty(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(FieldText(Fields()[field]), shown);
    }
    EXPECT_EQ(StoredValue(*Commit(), c.key), c.stored);
  }

  // The rounded corner hides the miter limit at once and marks the step; the commit stores it.
  activity->SetActivityDirty(false);
  ClickSegment(segmented[1], 0);
  // Visibility is checked before the commit, so the field has to react to the click itself.
  EXPECT_FALSE(FieldShown(miter));
  EXPECT_TRUE(activity->IsActivityDirty());
  ClickSegment(segmented[0], 1);
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Corn"), Code("roun"));
  // Segment 1 is stored as 0 here, so the segment number must not be written as it stands.
  EXPECT_EQ(StoredValue(*stored, "SpCh"), "0");
  ClickSegment(segmented[1], 2);
  EXPECT_TRUE(FieldShown(miter));

  // A stored bevel presses the middle segment and commits unchanged.
  auto bevel = StoredWith("RchK", [](StepKernel::Activity& step) { Choice(step, "Corn")->SelectChoiceValue(static_cast<int32_t>(VelSys::FourCC("bevl"))); });
  Close();
  Open("RchK", bevel.get());
  EXPECT_TRUE(Segmented()[1]->IsSet(1));
  EXPECT_FALSE(FieldShown(PanesOf<Halix::DoubleEditEntry>(pane).at(0)));
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(InkPane, RichBlackKeepsAStoredDensityOutsideItsRangeUntilEdited)
{
  auto stored = StoredWith("RchK", [](StepKernel::Activity& step) {
    *StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("MiDs"))->GetDouble() = 85;
  });
  Open("RchK", stored.get());
  // The stored 85 lies above the limit of 70, so the field shows 70.0%. The commit must still keep
  // 85, since writing the shown text back would change a step nobody edited.
  EXPECT_EQ(FieldText(Fields()[3]), "70.0%");
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(InkPane, WhiteUnderprintStoresItsActionAndAWiderMiterLimit)
{
  Open("WiUn");
  auto fields = Fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(FieldText(fields[0]), "Opaque White");
  EXPECT_TRUE(Checked(PaneWithText<HalixCheckBox>(pane, "Only visible parts")));
  auto* add = PaneWithText<Halix::PaneRadioButton>(pane, "Add");
  auto* subtract = PaneWithText<Halix::PaneRadioButton>(pane, "Subtract");
  EXPECT_TRUE(Checked(add));
  EXPECT_TRUE(Segmented()[0]->IsSet(0));
  EXPECT_TRUE(Segmented()[1]->IsSet(2));
  Picture("WiUn-new");
  ExpectCommitKeepsTheStoredStep();

  // The rich black pane refuses 20 for its miter limit, while this one must take 250, so the two
  // panes cannot share one range.
  Type(fields[2], "250");
  Click(subtract);
  EXPECT_TRUE(activity->IsActivityDirty());
  ClickSegment(Segmented()[0], 1);
  ClickSegment(Segmented()[1], 0);
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Mitr"), "250");
  EXPECT_EQ(StoredValue(*stored, "WuAc"), Code("WhSu"));
  EXPECT_EQ(StoredValue(*stored, "SpCh"), "0");
  EXPECT_EQ(StoredValue(*stored, "Corn"), Code("roun"));

  Close();
  Open("WiUn", stored.get());
  EXPECT_TRUE(Checked(PaneWithText<Halix::PaneRadioButton>(pane, "Subtract")));
  EXPECT_TRUE(Segmented()[0]->IsSet(1));
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(InkPane, InkCheckShowsItsDefaultsAndStoresItsOwnBoxValues)
{
  Open("IChk");
  auto fields = Fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(FieldText(fields[0]), "300%");
  EXPECT_EQ(FieldText(fields[1]), "120");
  auto popups = PanesOf<HalixPopup>(pane);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(Items(popups[0]), (std::vector<std::string>{"Media box", "Crop box", "Bleed box", "Trim box", "Art box"}));
  EXPECT_EQ(Shown(popups[0]), "Media box");
  EXPECT_EQ(Items(popups[1]), (std::vector<std::string>{"ppi", "ppcm"}));
  for (auto* box : PanesOf<HalixCheckBox>(pane))
    EXPECT_FALSE(Checked(box));
  Picture("IChk-new");
  ExpectCommitKeepsTheStoredStep();

  struct Case {
    const char* box;
    const char* stored;
  } boxes[] = {{"Trim box", "4"}, {"Art box", "3"}, {"Bleed box", "2"}};
  // The stored numbers differ from the popup rows for the last two boxes: Trim box is row 3 but
  // stores 4, and Art box is row 4 but stores 3. Bleed box matches its row, 2.
  for (const Case& c : boxes) {
    Choose(popups[0], c.box);
    EXPECT_EQ(StoredValue(*Commit(), "Box_"), c.stored) << c.box;
  }
  Choose(popups[1], "ppcm");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Unit"), "1");
  // Changing the unit leaves the number alone: 120 ppi becomes 120 ppcm. The flattening pane
  // behaves differently and converts what it shows.
  EXPECT_EQ(StoredValue(*stored, "Reso"), "120");
  Type(fields[0], "0");
  EXPECT_EQ(StoredValue(*Commit(), "Limi"), "0");
  Type(fields[0], "10001");
  // A limit of 0 was accepted just before, so the refused 10001 leaves 0 in place. For the
  // resolution the 0 itself is refused and 120 stays.
  EXPECT_EQ(StoredValue(*Commit(), "Limi"), "0");
  Type(fields[1], "0");
  EXPECT_EQ(StoredValue(*Commit(), "Reso"), "120");
  Click(PaneWithText<HalixCheckBox>(pane, "Varnish separations"));
  EXPECT_EQ(StoredValue(*Commit(), "ExTr"), "1");
}

TEST_F(InkPane, InkCoverageNumbersItsBoxesItsOwnWay)
{
  Open("InkC");
  auto popups = PanesOf<HalixPopup>(pane);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(Items(popups[0]),
            (std::vector<std::string>{"Current", "Media box", "Crop box", "Bleed box", "Trim box", "Art box"}));
  EXPECT_EQ(Shown(popups[0]), "Media box");
  EXPECT_EQ(Items(popups[1]), (std::vector<std::string>{"mm", "cm", "inch"}));
  EXPECT_EQ(Shown(popups[1]), "mm");
  auto fields = Fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(FieldText(fields[0]), "75");
  EXPECT_EQ(FieldText(fields[1]), "");
  EXPECT_FALSE(Checked(PaneWithText<HalixCheckBox>(pane, "As PDF")));
  Picture("InkC-new");
  ExpectCommitKeepsTheStoredStep();

  struct Case {
    const char* box;
    const char* stored;
  } boxes[] = {{"Trim box", "5"}, {"Art box", "4"}, {"Current", "0"}};
  // "Current" takes 0 here, so the other boxes are numbered one higher than in the ink check: Trim
  // box stores 5 instead of 4 and Art box 4 instead of 3.
  for (const Case& c : boxes) {
    Choose(popups[0], c.box);
    EXPECT_EQ(StoredValue(*Commit(), "ABox"), c.stored) << c.box;
  }
  Choose(popups[1], "inch");
  Type(fields[0], "0");
  Type(fields[1], "Helvetica");
  EXPECT_TRUE(activity->IsActivityDirty());
  auto stored = Commit();
  // The unit is stored as a four-character code in this step, whereas the ink check stores a
  // number. The typed resolution of 0 was refused, so 75 is kept.
  EXPECT_EQ(StoredValue(*stored, "Unit"), Code("inch"));
  EXPECT_EQ(StoredValue(*stored, "Reso"), "75");
  EXPECT_EQ(StoredValue(*stored, "TFon"), "Helvetica");
}

TEST_F(InkPane, FlattenShowsResolutionsPerCentimetreAndStoresThemPerInch)
{
  Open("FLAT");
  auto fields = Fields();
  // Gradient and image resolutions, noise, range start and end.
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(FieldText(fields[0]), "150");
  EXPECT_EQ(FieldText(fields[1]), "600");
  EXPECT_EQ(FieldText(fields[2]), "1%");
  EXPECT_EQ(FieldText(fields[3]), "0%");
  EXPECT_FALSE(Enabled(fields[3]));
  EXPECT_FALSE(Enabled(fields[4]));
  auto units = PanesOf<HalixPopup>(pane);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(Shown(units[0]), "ppi");
  EXPECT_TRUE(Checked(PaneWithText<HalixCheckBox>(pane, "Vectorize opacity channels")));
  EXPECT_FALSE(Checked(PaneWithText<HalixCheckBox>(pane, "Flatten overprints")));
  Picture("FLAT-new");
  ExpectCommitKeepsTheStoredStep();

  // Both popups share the unit; the fields follow it, the stored values do not.
  Choose(units[1], "ppcm");
  EXPECT_EQ(Shown(units[0]), "ppcm");
  // 150 per inch divided by 2.54 is 59.055, shown as 59.06, and 600 gives 236.22. The stored 150
  // must not be recomputed from the rounded text, or it would drift with each change of unit.
  EXPECT_EQ(FieldText(fields[0]), "59.06");
  EXPECT_EQ(FieldText(fields[1]), "236.22");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "FlUn"), "1");
  EXPECT_EQ(StoredValue(*stored, "FlRe"), "150");
  Type(fields[0], "60");
  // 60 per centimetre times 2.54 is 152.4 per inch, so a typed value is converted with the unit
  // shown at the time.
  EXPECT_EQ(StoredValue(*Commit(), "FlRe"), "152.4");
  Type(fields[0], "-5");
  Type(fields[2], "101");
  stored = Commit();
  // Both entries were out of range, so the earlier 152.4 and the default noise of 1 are kept.
  EXPECT_EQ(StoredValue(*stored, "FlRe"), "152.4");
  EXPECT_EQ(StoredValue(*stored, "FlNo"), "1");

  // The range: ticked, it is edited; switched off, both values go to 0 at once and on commit.
  HalixCheckBox* noNoise = PaneWithText<HalixCheckBox>(pane, "No noise from");
  Click(noNoise);
  EXPECT_TRUE(Enabled(fields[3]));
  Type(fields[3], "10");
  Type(fields[4], "90");
  stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "FlNs"), "10");
  EXPECT_EQ(StoredValue(*stored, "FlNe"), "90");
  Click(noNoise);
  // The field falls from 10 to 0 with the click, before any commit, so the pane never shows a
  // range that is switched off.
  EXPECT_EQ(FieldText(fields[3]), "0%");
  EXPECT_FALSE(Enabled(fields[3]));
  stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "FlNr"), "0");
  EXPECT_EQ(StoredValue(*stored, "FlNs"), "0");
  EXPECT_EQ(StoredValue(*stored, "FlNe"), "0");
}

TEST_F(InkPane, FlattenKeepsAStoredRangeItCannotShowUntilEdited)
{
  auto stored = StoredWith("FLAT", [](StepKernel::Activity& step) {
    *Integer(step, "FlNr") = 1;
    *StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("FlNs"))->GetDouble() = 12.7;
  });
  Open("FLAT", stored.get());
  // The stored 12.7 is shown cut to 12, not rounded to 13. Typing 13 is therefore a real edit, and
  // only then is the fraction given up.
  EXPECT_EQ(FieldText(Fields()[3]), "12%");
  ExpectCommitKeepsTheStoredStep();
  Type(Fields()[3], "13");
  EXPECT_EQ(StoredValue(*Commit(), "FlNs"), "13");
}

TEST_F(InkPane, DifferenceShowsItsDefaultsAndItsKindRadios)
{
  Open("Diff");
  auto popups = PanesOf<HalixPopup>(pane);
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(Shown(popups[0]), "Media box");
  EXPECT_EQ(Items(popups[1]), (std::vector<std::string>{"Left", "Middle", "Right"}));
  EXPECT_EQ(Shown(popups[1]), "Right");
  EXPECT_EQ(Items(popups[2]), (std::vector<std::string>{"Top", "Middle", "Bottom"}));
  EXPECT_EQ(Shown(popups[2]), "Bottom");
  EXPECT_EQ(FieldText(Fields().at(0)), "300");
  EXPECT_TRUE(Checked(PaneWithText<Halix::PaneRadioButton>(pane, "Separated")));
  EXPECT_TRUE(Checked(PaneWithText<HalixCheckBox>(pane, "Delete matching files")));
  HalixCheckBox* report = PaneWithText<HalixCheckBox>(pane, "Make a report document");
  EXPECT_FALSE(Checked(report));
  auto templates = PanesOf<Halix::TemplateButton>(pane);
  ASSERT_EQ(templates.size(), 2u);
  EXPECT_FALSE(Enabled(templates[0]));
  Picture("Diff-new");
  ExpectCommitKeepsTheStoredStep();

  Click(report);
  // Only the first template button follows the report box, and it must be disabled again when the
  // box is cleared.
  EXPECT_TRUE(Enabled(templates[0]));
  Click(report);
  EXPECT_FALSE(Enabled(templates[0]));
  Choose(popups[0], "Trim box");
  EXPECT_EQ(StoredValue(*Commit(), "DBox"), "4");
  Choose(popups[0], "Art box");
  EXPECT_EQ(StoredValue(*Commit(), "DBox"), "3");
  Click(PaneWithText<Halix::PaneRadioButton>(pane, "To log file"));
  EXPECT_EQ(StoredValue(*Commit(), "Kind"), "3");
  Click(PaneWithText<Halix::PaneRadioButton>(pane, "CMYK"));
  // This copy is taken with CMYK chosen and before the resolution is changed, and it is the one
  // reopened at the end.
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Kind"), "1");
  Type(Fields()[0], "9");
  // The lower bound lies between the two entries: 9 is refused and leaves 300, while 10 is taken.
  EXPECT_EQ(StoredValue(*Commit(), "Reso"), "300");
  Type(Fields()[0], "10");
  EXPECT_EQ(StoredValue(*Commit(), "Reso"), "10");

  Close();
  Open("Diff", stored.get());
  EXPECT_TRUE(Checked(PaneWithText<Halix::PaneRadioButton>(pane, "CMYK")));
}

TEST_F(InkPane, DifferenceOpensTheDocumentSettingsAndKeepsThemOnCancel)
{
  Open("Diff");
  int shown = 0;
  // The hook receives the dialog that the button opens, so the test can answer it without a user.
  // It counts its calls, and the count of 1 shows that exactly one dialog appeared.
  VelUI::SetModalHook([&shown](QWidget* modal) {
    ++shown;
    QPushButton* cancel = nullptr;
    // A button text may contain "&" as its shortcut mark, so that is removed from a copy before
    // comparing.
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text().remove('&') == "Cancel")
        cancel = button;
    ASSERT_NE(cancel, nullptr);
    // The click is queued and so runs from the event loop after the hook has returned, not while
    // the dialog is still being set up.
    QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
  });
  Click(PanesOf<VelUI::VelUIPaneButton>(pane).at(0));
  // The hook refers to a local counter, so it must be removed before the test ends and the counter
  // goes away.
  VelUI::SetModalHook(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(activity->IsActivityDirty());
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(InkPane, ComparisonTolerancesAreRangeChecked)
{
  Open("DPDF");
  auto fields = Fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(FieldText(fields[0]), "0.05");
  EXPECT_EQ(FieldText(fields[1]), "2");
  Picture("DPDF-new");
  ExpectCommitKeepsTheStoredStep();
  Type(fields[0], "-0.01");
  // The negative tolerance is refused and 0.05 stays, while 0 itself is allowed, so the lower
  // bound is included.
  EXPECT_EQ(StoredValue(*Commit(), "NuTo"), "0.05");
  Type(fields[0], "0");
  EXPECT_EQ(StoredValue(*Commit(), "NuTo"), "0");
  Type(fields[1], "0.5");
  EXPECT_EQ(StoredValue(*Commit(), "ImTo"), "0.5");
}

// Keys routed as the running program routes them: through the command chain to the focused
// pane, in an active window, so that Return and Tab reach the fields as they do for a user.
class InkPaneInChain : public InkPane {
protected:
  void SetUp() override
  {
    // The base set-up runs before the application is used. Tearing down goes the other way round:
    // the pane is closed first, then RunPost, then the base.
    InkPane::SetUp();
    application->RunPre();
  }
  void TearDown() override
  {
    Close();
    application->RunPost();
    InkPane::TearDown();
  }
  void Activate()
  {
    // The offscreen platform activates no window by itself.
    QWidget* top = WidgetOf(window->GetWindowPane())->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // Activation may arrive late, so the test waits for it. Without an active window the keys
    // would not reach the focused field.
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([top] { return QApplication::activeWindow() == top; }));
  }
};

TEST_F(InkPaneInChain, ComparisonToleranceKeepsTheDecimalsTypedBeyondTheShownTwo)
{
  Open("DPDF");
  Activate();
  auto* field = Fields().at(0);
  Type(field, "0.126");
  // The field rounds 0.126 to 0.13 for display while the step keeps 0.126. Clicking in and leaving
  // with Tab must not read the shown text back, or the third decimal would be lost.
  EXPECT_EQ(FieldText(field), "0.13");
  EXPECT_EQ(StoredValue(*Commit(), "NuTo"), "0.126");
  // Leaving the field afterwards is no edit either.
  ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(field)));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Tab));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(FieldText(field), "0.13");
  EXPECT_EQ(StoredValue(*Commit(), "NuTo"), "0.126");
}

TEST_F(InkPane, ImportedMarksStoreTheSelectionsAsAHundred)
{
  Open("RegF");
  auto* box = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Items(box), (std::vector<std::string>{"Current", "Media box", "Crop box", "Bleed box", "Trim box",
                                                  "Art box", "Selections"}));
  EXPECT_EQ(Shown(box), "Current");
  EXPECT_FALSE(Checked(PaneWithText<HalixCheckBox>(pane, "Merge layers")));
  Picture("RegF-new");
  ExpectCommitKeepsTheStoredStep();
  Choose(box, "Selections");
  // Selections is row 6 but stores 100, so the row index cannot be used for it. Trim box, in row
  // 4, does store 4.
  EXPECT_EQ(StoredValue(*Commit(), "MBox"), "100");
  Choose(box, "Trim box");
  Click(PaneWithText<HalixCheckBox>(pane, "Merge layers"));
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "MBox"), "4");
  EXPECT_EQ(StoredValue(*stored, "MLay"), "1");
}

TEST_F(InkPane, GeneratedMarksShowTheSharedMarksPaneWithItsOutputType)
{
  Open("GRgM");
  // The step's pane must itself be the shared marks pane, not merely contain one, so the cast is
  // applied to the pane directly.
  auto* marks = dynamic_cast<Halix::RegistrationMarksPane*>(pane);
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("GRgM-new");
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(InkPane, SeparationLayoutGapsFollowTheUnitAndColumnsAreChecked)
{
  Open("PSep");
  auto fields = Fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(FieldText(fields[2]), "0");
  Picture("PSep-new");
  ExpectCommitKeepsTheStoredStep();
  Type(fields[2], "-1");
  // A negative column count is refused and 0 stays, whereas the gap typed below may be negative.
  EXPECT_EQ(StoredValue(*Commit(), "Colu"), "0");
  Type(fields[2], "3");
  EXPECT_EQ(StoredValue(*Commit(), "Colu"), "3");
  // The unit is typed with the number, so the result does not depend on the unit the pane prefers.
  // One inch is stored as 72000, and so -0.5 inch as -36000.
  Type(fields[0], "1 in");
  Type(fields[1], "-0.5 in");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "VGap"), "72000");
  EXPECT_EQ(StoredValue(*stored, "HGap"), "-36000");
}

} // namespace
