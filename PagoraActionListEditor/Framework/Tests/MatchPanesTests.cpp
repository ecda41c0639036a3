// The separation and layer match panes, edited in their cells through the Qt layer.
#include "Framework/MatchColorSeparationModel.h"
#include "Framework/MatchLayerModel.h"
#include "Framework/MatchPanes.h"
#include "Framework/Tests/FrameworkUITestSupport.h"

#include "PanelKitLib/PaneListView.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelSys/Tests/CommaDecimalLocale.h"

#include <algorithm>

namespace FrameworkUITest {
namespace {

using PagoraProcessor::MatchColorSeparationModel;
using PagoraProcessor::MatchLayerModel;
namespace User = VelUI::QtTests::User;

class MatchPanesTest : public FrameworkUIFixture {
protected:
  // Outlives the panes, which the window deletes in TearDown.
  VelUI::VelUIDefaultListModel items;

  // The line edits of the list's cells, top to bottom, then left to right.
  std::vector<QLineEdit*> CellEdits(Halix::DynamicListPane& pane)
  {
    const QList<QLineEdit*> found = WidgetOf<QWidget>(*pane.GetListView())->findChildren<QLineEdit*>();
    std::vector<QLineEdit*> edits(found.begin(), found.end());
    edits.erase(std::remove_if(edits.begin(), edits.end(), [](QLineEdit* e) { return !e->isVisible(); }), edits.end());
    std::sort(edits.begin(), edits.end(), [](QLineEdit* a, QLineEdit* b) {
      const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
      return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return edits;
  }
  // A separation pane shown with one row that its "+" added: the row, or null.
  MatchColorSeparationModel* PaneWithOneRow(Halix::MatchColorPane*& pane)
  {
    pane = new Halix::MatchColorPane(root, items, Link(*activity, "MatL"), true);
    ShowWithPane(pane);
    if (!User::Click(WidgetOf<QWidget>(*pane->GetAddButton())) ||
        !VelUI::QtTests::WaitUntil([&] { return items.GetNumberOfItems() == 1 && CellEdits(*pane).size() == 3u; }))
      return nullptr;
    return dynamic_cast<MatchColorSeparationModel*>(items.GetItem(0));
  }
  static void Type(QLineEdit* field, const char* text)
  {
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, text));
  }
};

TEST_F(MatchPanesTest, SeparationCellsTakeNumbersOnlyAndOverprintClearsTheRange)
{
  auto* pane = new Halix::MatchColorPane(root, items, Link(*activity, "MatL"), true);
  ShowWithPane(pane);
  QTest::mouseClick(WidgetOf<QWidget>(*pane->GetAddButton()), Qt::LeftButton);
  ASSERT_EQ(items.GetNumberOfItems(), 1);
  auto& row = dynamic_cast<MatchColorSeparationModel&>(*items.GetItem(0));
  EXPECT_EQ(S(row.GetString()), "Name");
  EXPECT_EQ(row.GetEnd(), 100.0);
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return CellEdits(*pane).size() == 3u; }));
  std::vector<QLineEdit*> cells = CellEdits(*pane);
  ASSERT_EQ(cells.size(), 3u);  // name, start, end
  EXPECT_EQ(cells[2]->text().toStdString(), "100");

  struct Case {
    int cell;
    const char* typed;
    double start;
    double end;
  };
  // No clamping and no order: an end below the start is kept as typed. A text that is no
  // number, or has more after its number, keeps the value.
  for (const Case c : {Case{1, "1e2", 100.0, 100.0}, Case{1, "12.5%", 12.5, 100.0}, Case{1, "abc", 12.5, 100.0},
                       Case{1, "12abc", 12.5, 100.0}, Case{1, "", 12.5, 100.0}, Case{2, " 5 ", 12.5, 5.0},
                       Case{2, "7 %", 12.5, 7.0}}) {
    Type(cells[static_cast<std::size_t>(c.cell)], c.typed);
    EXPECT_EQ(row.GetStart(), c.start) << c.typed;
    EXPECT_EQ(row.GetEnd(), c.end) << c.typed;
  }
  Type(cells[0], "Spot 1");
  EXPECT_EQ(S(row.GetString()), "Spot 1");

  QCheckBox* overprint = WidgetOf<QWidget>(*pane->GetListView())->findChild<QCheckBox*>();
  ASSERT_NE(overprint, nullptr);
  Click(overprint);
  EXPECT_TRUE(row.GetOverprint());
  EXPECT_EQ(row.GetStart(), 0.0);
  EXPECT_EQ(row.GetEnd(), 0.0);
}

// A value finer than the cell shows, typed back as the cell shows it, keeps its digits, also after
// another value.
TEST_F(MatchPanesTest, AValueTypedAsTheCellShowsItKeepsTheStoredDigits)
{
  Halix::MatchColorPane* pane = nullptr;
  MatchColorSeparationModel* const row = PaneWithOneRow(pane);
  ASSERT_NE(row, nullptr);
  const auto start = [&] {
    const std::vector<QLineEdit*> cells = CellEdits(*pane);
    return cells.size() == 3u ? cells[1] : nullptr;
  };
  ASSERT_NE(start(), nullptr);
  row->SetStart(12.3456789);
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return start() && start()->text() == QStringLiteral("12.3457"); }));
  for (const auto& [typed, stored] : {std::pair{"12.3457", 12.3456789}, std::pair{"12.34570 %", 12.3456789},
                                      std::pair{"12.3458", 12.3458}, std::pair{"12.3457", 12.3456789}}) {
    ASSERT_NE(start(), nullptr) << typed;
    ASSERT_TRUE(User::Retype(start(), typed));
    EXPECT_EQ(row->GetStart(), stored) << typed;
  }
}

// The operator's desktop may use a decimal comma; the cells keep reading and writing a point.
TEST_F(MatchPanesTest, UnderACommaDecimalLocaleTypedDecimalsAreStoredAndShownWithTheirPoint)
{
  VelSysTesting::CommaDecimalLocale comma;
  Halix::MatchColorPane* pane = nullptr;
  MatchColorSeparationModel* const found = PaneWithOneRow(pane);
  ASSERT_NE(found, nullptr);
  MatchColorSeparationModel& row = *found;
  std::vector<QLineEdit*> cells = CellEdits(*pane);
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_TRUE(User::Retype(cells[1], "12.5"));
  ASSERT_TRUE(User::Retype(cells[2], "0.75"));
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return row.GetStart() == 12.5 && row.GetEnd() == 0.75; }));
  EXPECT_EQ(row.GetStart(), 12.5);
  EXPECT_EQ(row.GetEnd(), 0.75);
  cells = CellEdits(*pane);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1]->text().toStdString(), "12.5");
  EXPECT_EQ(cells[2]->text().toStdString(), "0.75");
}

TEST_F(MatchPanesTest, WithoutARangeOneValueColumnShowsTheStart)
{
  auto* pane = new Halix::MatchColorPane(root, items, nullptr, false);
  ShowWithPane(pane);
  EXPECT_EQ(pane->GetListView()->GetNumberOfColumns(), 3);
  QTest::mouseClick(WidgetOf<QWidget>(*pane->GetAddButton()), Qt::LeftButton);
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return CellEdits(*pane).size() == 2u; }));
  std::vector<QLineEdit*> cells = CellEdits(*pane);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1]->text().toStdString(), "0");
}

TEST_F(MatchPanesTest, LayerRowsStartMatchingAndTheBoxWritesTheFlag)
{
  auto* pane = new Halix::MatchLayerPane(root, items, Link(*activity, "SLaL"));
  ShowWithPane(pane);
  activity->SetActivityDirty(false);
  QTest::mouseClick(WidgetOf<QWidget>(*pane->GetAddButton()), Qt::LeftButton);
  ASSERT_EQ(items.GetNumberOfItems(), 1);
  EXPECT_TRUE(activity->IsActivityDirty());
  auto& row = dynamic_cast<MatchLayerModel&>(*items.GetItem(0));
  EXPECT_TRUE(row.IsMatching());
  EXPECT_EQ(S(row.GetString()), "Layer");
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return WidgetOf<QWidget>(*pane->GetListView())->findChild<QCheckBox*>() != nullptr; }));
  QCheckBox* matching = WidgetOf<QWidget>(*pane->GetListView())->findChild<QCheckBox*>();
  ASSERT_NE(matching, nullptr);
  EXPECT_TRUE(matching->isChecked());
  Click(matching);
  EXPECT_FALSE(row.IsMatching());
}

} // namespace
} // namespace FrameworkUITest
