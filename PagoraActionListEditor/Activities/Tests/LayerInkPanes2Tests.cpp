// The panes of the layer versioning, layer change, rich black, white underprint, ink check and
// coverage, flattening, difference, PDF comparison, registration mark and separation layout
// steps driven through the Qt layer: what a new or stored step shows, the enabling rules, what
// the user's edits store, and that showing and committing without an edit changes nothing.
#include "ActivityPaneTestSupport.h"
#include "LayerInkPaneTestSupport.h"

#include "Activities/LayerVersioningActivity.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "StepKernel/PWSDatum.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <gtest/gtest.h>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;

PWSRecord Record(std::initializer_list<std::pair<const char*, PWSDatum>> fields)
{
  PWSRecord record;
  for (const auto& field : fields)
    record.SetKey(VelSys::FourCC(field.first), field.second);
  return record;
}

PWSList List(std::initializer_list<PWSDatum> items)
{
  PWSList list;
  for (const PWSDatum& item : items)
    list.AppendItem(item);
  return list;
}

PWSDatum Text(const char* text) { return PWSDatum(VelSys::Uni16StringFromUTF8(text)); }

PWSRecord Layer(const char* name, bool failIfMissing)
{
  return Record({{"pnam", Text(name)}, {"FMis", PWSDatum(failIfMissing)}});
}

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
    return PanesOf<VelUI::VelUIPaneImagePushButton>(VersionGroup()).at(static_cast<std::size_t>(index));
  }
  Halix::PaneRadioButton* Radio(const char* title) { return PaneWithText<Halix::PaneRadioButton>(pane, title); }
  Halix::DynamicListPane* BaseList() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }

  // The rows shown, top to bottom: each row's name and template key joined by "|".
  std::vector<std::string> TreeRows()
  {
    VelUI::QtTests::TurnLoop(5);
    std::vector<std::string> rows;
    auto cells = TreeCells();
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
      rows.push_back(VelSys::UTF8FromUni16String(cells[i]->GetStaticText()->GetText()) + "|" +
                     VelSys::UTF8FromUni16String(cells[i + 1]->GetStaticText()->GetText()));
    return rows;
  }

  std::vector<VelUI::VelUIPaneStringView*> TreeCells()
  {
    std::vector<VelUI::VelUIPaneStringView*> cells;
    for (auto* cell : PanesOf<VelUI::VelUIPaneStringView>(Tree()))
      if (cell->IsDeepVisible() && WidgetOf(cell) != nullptr && WidgetOf(cell)->isVisible())
        cells.push_back(cell);
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) {
      const QPoint pa = WidgetOf(a)->mapToGlobal(QPoint()), pb = WidgetOf(b)->mapToGlobal(QPoint());
      return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return cells;
  }

  // The visible fail-if-missing boxes, top to bottom.
  std::vector<VelUI::VelUIPaneCheckBox*> FailBoxes()
  {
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
    VelUI::QtTests::TurnLoop(5);
    auto cells = TreeCells();
    ASSERT_LT(2 * row, cells.size());
    Click(cells[2 * row]->GetStaticText());
  }

  // Clicks the row's cell of `column` until it turns into an edit field, types and presses Return.
  void EditTreeCell(std::size_t row, std::size_t column, const char* text)
  {
    SelectTreeRow(row);
    auto cells = TreeCells();
    ASSERT_LT(2 * row + column, cells.size());
    VelUI::VelUIPaneStringView* cell = cells[2 * row + column];
    if (!cell->IsEditModeActive()) {
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      Click(cell->GetStaticText());
    }
    ASSERT_TRUE(cell->IsEditModeActive());
    QLineEdit* edit = WidgetOf(cell)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
    VelUI::QtTests::TurnLoop(5);
  }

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
  EXPECT_EQ(StoredList(*stored, "BasL"), List({Record({{"pnam", Text("Base layer")}})}));
}

TEST_F(VersioningPane, VersionsAndTheirLayersAreEditedInTheTree)
{
  Open("LayV", nullptr, 640, 640);
  Click(Radio("Definition of version layers"));
  activity->SetActivityDirty(false);

  // Adding a layer with nothing selected does nothing.
  Click(Button(2));
  EXPECT_TRUE(TreeRows().empty());
  EXPECT_FALSE(activity->IsActivityDirty());

  Click(Button(0));
  Click(Button(0));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"Version|version", "Version|version"}));
  EXPECT_EQ(SelectedPaths(), (std::vector<std::vector<int>>{{1}}));
  EXPECT_TRUE(activity->IsActivityDirty());

  Click(Button(2));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"Version|version", "Version|version", "Layer|"}));
  EXPECT_EQ(SelectedPaths(), (std::vector<std::vector<int>>{{1, 0}}));
  // With a layer row selected, adding a layer or removing a version does nothing.
  Click(Button(2));
  Click(Button(1));
  EXPECT_EQ(TreeRows().size(), 3u);
  Picture("LayV-versions");

  // Only layer rows show the fail-if-missing box; ticking it changes that layer only.
  ASSERT_EQ(FailBoxes().size(), 1u);
  activity->SetActivityDirty(false);
  Click(FailBoxes()[0]);
  EXPECT_TRUE(activity->IsActivityDirty());

  activity->SetActivityDirty(false);
  EditTreeCell(0, 0, "English");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredList(*Commit(), "VerL"),
            List({Version("English", "version", {}), Version("Version", "version", {Layer("Layer", true)})}));

  // Removing the last version selects the one before it; removing the only one leaves none.
  SelectTreeRow(1);
  Click(Button(1));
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
    StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("VerL"))
      ->GetProperty()
      ->ReadFromPWSDatum(List({Version("English", "EN", {Layer("Text EN", true), Layer("Legal*", false)}),
                               Version("German", "DE", {})}));
  });
  Open("LayV", stored.get(), 640, 640);
  EXPECT_TRUE(Checked(Radio("Select by range")));
  EXPECT_TRUE(Checked(Radio("Definition of version layers")));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "German|DE"}));
  ExpectCommitKeepsTheStoredStep();

  // A layer row's template key can be typed but is not stored; removing a layer removes only it.
  VelUI::VelUITreePath english;
  english.ToChild(0);
  Tree()->SetExpanded(english, true);
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "Text EN|", "Legal*|", "German|DE"}));
  ASSERT_EQ(FailBoxes().size(), 2u);
  EXPECT_TRUE(Checked(FailBoxes()[0]));
  EXPECT_FALSE(Checked(FailBoxes()[1]));
  EditTreeCell(2, 1, "KEY");
  EXPECT_EQ(TreeRows()[2], "Legal*|KEY");
  SelectTreeRow(1);
  Click(Button(3));
  EXPECT_EQ(TreeRows(), (std::vector<std::string>{"English|EN", "Legal*|KEY", "German|DE"}));
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredList(*Commit(), "VerL"),
            List({Version("English", "EN", {Layer("Legal*", false)}), Version("German", "DE", {})}));
}

} // namespace
