/*
 * Drives a ColorPairPane with simulated clicks, key presses and menu choices, then checks its
 * rows, status line, buttons and the selection in its list model. A test builds the pane on the
 * window's root, fills a list, hands it over with SetModel and reads the outcome back through the
 * fixture's helpers. Menus and dialogs are answered through a modal hook, set just before the
 * click that opens them and removed right after. Paths count in the unfiltered model while row
 * numbers count what is shown, so the two part as soon as the view sorts or filters.
 */
#include "SnareUITestSupport.h"
#include "TestColorPairs.h"
#include "SnareUI/ColorPairNumberColumns.h"
#include "SnareUI/ColorPairPane.h"
#include "SnareUI/PaneStringView.h"
#include "SnareUI/RenameSessionWindow.h"
#include "SnareUI/SnareUILocalize.h"
#include "SnareUI/WarningPane.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUITreeSelection.h"
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace SnareUITest {
namespace {

using namespace SnareUI;
using namespace SnareUI::ColorPairsUI;
using VelUI::VelUITreePath;

// Goes one level down per index: Path({1, 2}) is the third hit of the second pair, and it keeps
// that path even while earlier hits are hidden.
VelUITreePath Path(std::initializer_list<int> indices)
{
  VelUITreePath path;
  for (int i : indices)
    path.ToChild(i);
  return path;
}

std::string Text(const char* key) { return Utf8(Localize(key)); }

// Builds the expected text of a show or hide item from two localized parts.
std::string ColumnItem(const char* verb, const char* column)
{
  std::string text = Text(verb);
  const std::string name = Text(column);
  // 15 is the length of __COLUMN_NAME__. A text without the placeholder makes find return npos,
  // and replace then throws std::out_of_range.
  text.replace(text.find("__COLUMN_NAME__"), 15, name);
  return text;
}

// What a menu shows: its items' texts, "-" for a separator, "(off)" after a disabled item and
// "(v)" after a checked one.
std::vector<std::string> Entries(QMenu* menu)
{
  std::vector<std::string> entries;
  // Lists one level: a submenu appears as its title, without its own items.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      entries.push_back("-");
      continue;
    }
    std::string text = action->text().toStdString();
    // A disabled item that is also checked reads "text (off) (v)", in that order.
    if (!action->isEnabled())
      text += " (off)";
    if (action->isChecked())
      text += " (v)";
    entries.push_back(text);
  }
  return entries;
}

// Holds the pane and the helpers that act on it as an operator would. Building is left to each
// test so that it can choose the columns first.
class ColorPairPaneTest : public WindowTest {
protected:
  // The default 15 is 8 + 4 + 2 + 1, one bit for each of the four optional columns, so all of them
  // start visible.
  void Build(ColumnFlags columns = ColumnFlags(15u))
  {
    pane = new ColorPairPane(root, columns);
    ShowFilled(pane);
  }
  void TearDown() override
  {
    // The lists die with the test: the pane lets go first.
    if (pane)
      pane->SetModel(nullptr, "", boost::none);
    WindowTest::TearDown();
  }
  // Valid after Build; the pane pointer is null before that.
  VelUI::VelUIPaneTreeViewFrame* Frame() const { return pane->GetTreeView()->GetFrame(); }
  // The rows shown, as the models' paths.
  std::vector<VelUITreePath> Rows() const { return Frame()->GetRowPaths(); }
  // Opens the action menu with a click on its button, as the operator does; `choose` picks an
  // item by its text (none: the menu closes). Answers the menu's entries.
  std::vector<std::string> OpenActionMenu(const std::string& choose = std::string(), const std::string& submenu = std::string())
  {
    std::vector<std::string> entries;
    // The hook captures locals by reference, so it has to be removed before this function returns.
    VelUI::SetModalHook([&](QWidget* modal) {
      auto* menu = qobject_cast<QMenu*>(modal);
      // Other modal widgets, such as an alert that the chosen item raises, are left alone.
      if (!menu)
        return;
      // Read before anything is triggered, so the answer describes the menu as it was before the
      // choice.
      entries = Entries(menu);
      // If no submenu has the given title, the item is looked for in the main menu. An unknown
      // item triggers nothing and reports no failure here; the caller's checks have to notice.
      QMenu* target = menu;
      if (!submenu.empty())
        for (QAction* action : menu->actions())
          if (action->text().toStdString() == submenu && action->menu())
            target = action->menu();
      for (QAction* action : target->actions())
        if (!choose.empty() && action->text().toStdString() == choose)
          action->trigger();
      menu->close();
    });
    QWidget* button = WidgetOf(*pane->GetActionMenuButton());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Work the click left in the queue runs while the hook is still in place, and its effects are
    // there when the caller checks.
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    VelUI::SetModalHook(nullptr);
    return entries;
  }
  // A click in the PAIR column of the row that shows `path` (the view may sort the rows).
  void ClickRow(const VelUITreePath& path, Qt::KeyboardModifiers modifiers = {})
  {
    // The path is looked up among the rows shown now, so a row that is filtered out or under a
    // closed pair fails the check below.
    const std::vector<VelUITreePath> rows = Rows();
    const auto found = std::find(rows.begin(), rows.end(), path);
    ASSERT_NE(found, rows.end());
    VelUI::VelUIPane* rowPane = Frame()->GetRowPane(static_cast<int>(found - rows.begin()));
    ASSERT_NE(rowPane, nullptr);
    QWidget* widget = WidgetOf(*rowPane);
    ASSERT_NE(widget, nullptr);
    // Eight pixels past the HITS column, which puts the click inside the PAIR column that follows
    // it.
    const int x = pane->GetTreeView()->GetColumnWidth(kHitsColumn) + 8;
    // Clicks in a row alternate between two points 30 pixels apart, so a quick second one does not
    // look like a double click. With a HITS width of 40 they land at 48, then 78, then 48 again.
    spot = QPoint(x + (spot.x() == x ? 30 : 0), widget->height() / 2);
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, spot);
  }
  void Click(VelUI::VelUIPane& button)
  {
    QWidget* widget = WidgetOf(button);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  std::string Status() const { return Utf8(pane->GetStatusLine()->GetText()); }
  // The value cell of `column` in the shown row `row`.
  ColorPairValuePane* ValueCell(int row, int column) const
  {
    // Throws std::out_of_range for a row or column outside the cache, and gives null when the cell
    // is some other kind of pane.
    return dynamic_cast<ColorPairValuePane*>(Frame()->GetPaneCache().at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)));
  }
  // The shown row and column whose value field has the keyboard; {-1, -1} for none.
  std::pair<int, int> FocusedValueCell() const
  {
    // Focus changes may still be waiting in the queue, so they are delivered before looking.
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    // The cache and the list of rows can differ in length; the smaller bound keeps ValueCell from
    // throwing.
    const int rows = std::min(static_cast<int>(Rows().size()), static_cast<int>(Frame()->GetPaneCache().size()));
    for (int row = 0; row < rows; ++row)
      for (const int column : {kDistanceColumn, kIntensityColumn}) {
        PaneStringView* view = ValueCell(row, column)->GetTextView();
        // Both conditions count: a field may be open without the keyboard, and that does not make
        // it the focused cell.
        if (view->IsEditing() && VelUI::QtTests::User::IsFocusIn(WidgetOf(*view->GetEditField())))
          return {row, column};
      }
    return {-1, -1};
  }
  // Selects the shown row with a click and clicks its cell of `column` into a field.
  void OpenValueCell(int row, int column)
  {
    ClickRow(Rows().at(static_cast<std::size_t>(row)));
    // The row click and the cell click must count as two single clicks, so the double click
    // interval has to run out between them.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The click goes to the static text's parent, and the point below is relative to that widget.
    QWidget* text = WidgetOf(*ValueCell(row, column)->GetTextView()->GetStaticText()->GetParent());
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
    ASSERT_EQ(FocusedValueCell(), std::make_pair(row, column));
  }
  // Replaces what the field holds: Ctrl+A selects the old text and the first key typed overwrites
  // it. The caller still has to apply the value with Tab, Return or by leaving the field.
  static void TypeOver(const char* text)
  {
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(text)));
  }

  // Where the last row click landed; ClickRow reads it to pick the other point.
  QPoint spot;
  // Stays null in a test that does not call Build, which is why TearDown checks it.
  ColorPairPane* pane = nullptr;
};

TEST_F(ColorPairPaneTest, AFreshPaneShowsEverythingAndOffersOnlyItsOwnMenuItems)
{
  Build();
  // Each view option is a bit that means "shown", so all ones hides nothing.
  EXPECT_EQ(pane->GetViewOptions().GetValue(), 0xFFFFFFFFu);
  EXPECT_FALSE(pane->GetHideUnselectedButton()->IsSelected());
  EXPECT_FALSE(pane->GetUpdateTrapsButton()->IsEnabled());
  EXPECT_FALSE(pane->GetSwapDirectionButton()->IsEnabled());
  EXPECT_FALSE(pane->GetZoomButton()->IsEnabled());
  EXPECT_FALSE(pane->IsDocumentModifiedShown());
  EXPECT_EQ(Status(), "");
  EXPECT_NE(pane->GetActionMenuButton()->GetShownImage(), nullptr) << "the button without its indicator has a look";
  // Other tests rely on this layout: the zoom item is entry 4, six entries come before the session
  // items, and the four column items end the menu.
  const std::vector<std::string> expected = {
      Text("COLOR PAIR DIALOG/DON'T SHOW ALL COLOR PAIRS"),
      Text("HIDE UNSELECTED COLOR PAIRS"),
      Text("HIDE INDIRECT COLOR PAIRS"),
      "-",
      Text("ZOOM TO SELECTED HITS") + " (off)",
      "-",
      ColumnItem("COLOR PAIR DIALOG/HIDE __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/DISTANCE"),
      ColumnItem("COLOR PAIR DIALOG/HIDE __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/SHAPE"),
      ColumnItem("COLOR PAIR DIALOG/HIDE __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/INTENSITY"),
      ColumnItem("COLOR PAIR DIALOG/HIDE __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/PULLBACK INK"),
  };
  EXPECT_EQ(OpenActionMenu(), expected);
}

TEST_F(ColorPairPaneTest, ColumnsFollowTheConstructorAndThenTheOperatorsChoice)
{
  // With no bits set the optional columns are hidden; the three checked below are not governed by
  // the flags.
  Build(ColumnFlags(0u));
  EXPECT_EQ(pane->GetVisibleColumns().GetValue(), 0u);
  for (int column : {kHitsColumn, kPairColumn, kTrapColumn})
    EXPECT_TRUE(pane->GetTreeView()->IsColumnVisible(column));
  OpenActionMenu(ColumnItem("COLOR PAIR DIALOG/SHOW __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/INTENSITY"));
  // INTENSITY is bit 2, so showing it takes the flags from 0 to 4.
  EXPECT_EQ(pane->GetVisibleColumns().GetValue(), 4u);
  EXPECT_TRUE(pane->GetTreeView()->IsColumnVisible(kIntensityColumn));
  const std::vector<std::string> entries = OpenActionMenu();
  // An item keeps its place when its column is toggled: PULLBACK INK is still last and offers
  // SHOW, while INTENSITY just before it now offers HIDE.
  EXPECT_EQ(entries.back(), ColumnItem("COLOR PAIR DIALOG/SHOW __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/PULLBACK INK"));
  EXPECT_EQ(entries[entries.size() - 2],
            ColumnItem("COLOR PAIR DIALOG/HIDE __COLUMN_NAME__ COLUMN", "COLOR PAIR DIALOG/INTENSITY"));
}

TEST_F(ColorPairPaneTest, ViewOptionsRebuildOnlyWhatTheyChange)
{
  Build();
  TestList list;
  list.Add(2);
  // Both hits of this pair are indirect, so hiding indirect hits takes the whole pair away.
  auto indirect = list.Add(2, 2);
  pane->SetModel(&list, "", boost::none);
  // SetModel may build as well, so the counts are taken after it and compared as differences.
  const int maps = pane->GetFilterMapBuildCount();
  const int filters = pane->GetFilterBuildCount();
  pane->SetViewOptions(ContentFlags(0xFFFFFFFEu)); // bit 0 only
  EXPECT_EQ(pane->GetFilterMapBuildCount(), maps);
  EXPECT_EQ(pane->GetFilterBuildCount(), filters + 1);
  // The last digit goes from E (1110) to B (1011): bit 0 comes back on as bit 2 goes off. Two
  // changed bits still cost one map build and one filter build.
  pane->SetViewOptions(ContentFlags(0xFFFFFFFBu)); // bits 0 and 2
  EXPECT_EQ(pane->GetFilterMapBuildCount(), maps + 1);
  EXPECT_EQ(pane->GetFilterBuildCount(), filters + 2);
  EXPECT_EQ(pane->GetViewOptions().GetValue(), 0xFFFFFFFBu);
  EXPECT_EQ(Rows(), std::vector<VelUITreePath>{Path({0})}) << "the pair with only indirect hits is hidden";
  // Turning the bits back on has to bring the hidden pair back without a new SetModel.
  pane->SetViewOptions(ContentFlags(0xFFFFFFFFu));
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ColorPairPaneTest, HidingIndirectHitsRenumbersAndRecountsTheRest)
{
  Build();
  TestList list;
  // Starts without hits and gets three by hand. The first, made with 2, is the indirect one; the
  // two made with 1 stay when indirect hits are hidden.
  auto mixed = list.Add(0);
  mixed->AddEdge(2)->AddPoint(0, 0);
  mixed->AddEdge(1)->AddPoint(1, 1);
  mixed->AddEdge(1)->AddPoint(2, 2);
  list.Add(1, 2);
  pane->SetModel(&list, "", boost::none);
  ColorPairListTreeAdapter& tree = *pane->GetTreeAdapter();
  auto* pairRow = static_cast<ColorPairModelAdapter*>(tree.GetChildItem(tree.GetRootItem(), 0));
  EXPECT_EQ(pane->GetHitCount(pairRow), 3);
  // Indices count from 0, so the third hit has index 2 while nothing is hidden.
  EXPECT_EQ(pane->GetIndex(pairRow->GetEdgeModel(2)), 2);
  EXPECT_FALSE(pane->IgnoreChangeInfo(pairRow->GetEdgeModel(0)));
  // The operator hides indirect hits from the action menu.
  OpenActionMenu(Text("HIDE INDIRECT COLOR PAIRS"));
  EXPECT_FALSE(pane->GetViewOptions().Test(ColorPairPaneContentBits::IndirectPairs));
  // The row adapter fetched before the change is used again, so hiding hits must leave the tree's
  // adapters alive.
  EXPECT_EQ(pane->GetHitCount(pairRow), 2);
  EXPECT_EQ(pane->GetIndex(pairRow->GetEdgeModel(1)), 0);
  // The third hit moves from index 2 to 1, because the hidden first hit no longer counts.
  EXPECT_EQ(pane->GetIndex(pairRow->GetEdgeModel(2)), 1);
  // Changes of a hidden hit are to be ignored; the same call answered false while the hit was
  // shown.
  EXPECT_TRUE(pane->IgnoreChangeInfo(pairRow->GetEdgeModel(0)));
  EXPECT_EQ(Rows(), std::vector<VelUITreePath>{Path({0})});
  pane->GetTreeView()->SetExpanded(Path({0}), true);
  // Paths do not shift with the filter: the remaining hits are numbered 0 and 1 but keep the paths
  // {0, 1} and {0, 2}.
  EXPECT_EQ(Rows(), (std::vector<VelUITreePath>{Path({0}), Path({0, 1}), Path({0, 2})}));
}

TEST_F(ColorPairPaneTest, PairAndHitRowsTakeTheSmallFontOfTheirThemesAndFitTheirTexts)
{
  Build();
  TestList list;
  list.Add(2);
  pane->SetModel(&list, "", boost::none);
  pane->GetTreeView()->SetExpanded(Path({0}), true);
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return Rows().size() >= 2u; })) << "a pair row and its hits";
  const QFontInfo regular(QApplication::font());
  int texts = 0;
  // With one expanded pair in the list, row 0 is the pair and row 1 its first hit, so both kinds
  // of row are covered.
  for (int row = 0; row < 2; ++row) {
    VelUI::VelUIPane* rowPane = Frame()->GetRowPane(row);
    ASSERT_NE(rowPane, nullptr);
    for (QWidget* child : WidgetOf(*rowPane)->findChildren<QWidget*>()) {
      // Reading the text as a Qt property works for labels and line edits alike; other widgets are
      // skipped below.
      const QString text = child->property("text").toString();
      if (!child->isVisible() || text.isEmpty() || !(qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child)))
        continue;
      ++texts;
      EXPECT_LT(QFontInfo(child->font()).pointSizeF(), regular.pointSizeF()) << row << " " << text.toStdString();
      // A font taller than its field would have its text cut off.
      EXPECT_LE(child->fontMetrics().height(), child->height()) << row << " " << text.toStdString();
    }
  }
  // Without this count the test would pass when the loop found no text to measure.
  EXPECT_GT(texts, 0) << "the rows show texts in native fields";
}

TEST_F(ColorPairPaneTest, SelectionKeepsTreeAndModelInStepAndFeedsTheStatusLine)
{
  Build();
  TestList list;
  auto three = list.Add(3);
  auto two = list.Add(2);
  pane->SetModel(&list, "", boost::none);
  // A click on the first pair row selects its three hits.
  ClickRow(Path({0}));
  EXPECT_EQ(list.GetSelectionCount(), 3u);
  EXPECT_TRUE(pane->GetSwapDirectionButton()->IsEnabled());
  std::string expected = Text("COLOR PAIR DIALOG/__NUMHITS__ HITS");
  // 11 is the length of __NUMHITS__, as 12 is that of __NUMPAIRS__ further down.
  expected.replace(expected.find("__NUMHITS__"), 11, "3");
  EXPECT_EQ(Status(), expected);
  // One hit in each of two pairs, chosen in the model, comes back into the tree.
  list.ClearSelection();
  three->GetEdge(1).SetSelected(true);
  two->GetEdge(0).SetSelected(true);
  // The lines above change the model alone; this call carries its selection over to the tree.
  pane->CopySelectionInfoFromModel();
  // Two of the three hits in the first pair are unselected, so the tree selects the hit itself and
  // not its pair row.
  const auto& selected = pane->GetTreeView()->GetSelection()->GetPaths();
  EXPECT_EQ(std::vector<VelUITreePath>(selected.begin(), selected.end()),
            (std::vector<VelUITreePath>{Path({0, 1}), Path({1, 0})}));
  expected = Text("COLOR PAIR DIALOG/__NUMHITS__ HITS IN __NUMPAIRS__ COLOR PAIRS");
  expected.replace(expected.find("__NUMPAIRS__"), 12, "2");
  expected.replace(expected.find("__NUMHITS__"), 11, "2");
  EXPECT_EQ(Status(), expected);
  EXPECT_EQ(list.GetSelectionCount(), 2u) << "the tree's change went back to the model unchanged";

  // Hiding unselected pairs leaves the selected hits and their pairs.
  pane->GetTreeView()->SetExpanded(Path({0}), true);
  // Both pairs are opened first, since the hits under a closed pair are not among the rows.
  pane->GetTreeView()->SetExpanded(Path({1}), true);
  Click(*pane->GetHideUnselectedButton());
  EXPECT_TRUE(pane->GetHideUnselectedButton()->IsSelected());
  std::vector<VelUITreePath> shown = Rows();
  // The view may order the pairs differently from the model, so the rows are sorted before
  // comparing.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<VelUITreePath>{Path({0}), Path({0, 1}), Path({1}), Path({1, 0})}));
  ColorPairListTreeAdapter& tree = *pane->GetTreeAdapter();
  auto* firstRow = static_cast<ColorPairModelAdapter*>(tree.GetChildItem(tree.GetRootItem(), 0));
  // The hit is second in the model, but it is the one hit of its pair still shown, so it gets
  // index 0.
  EXPECT_EQ(pane->GetIndex(firstRow->GetEdgeModel(1)), 0) << "numbered among the hits shown";
  EXPECT_EQ(pane->GetHitCount(firstRow), 1);
  // A click on the second pair row selects its hits alone, and only that pair stays shown.
  ClickRow(Path({1}));
  // The pair's second hit was hidden at the time of the click, yet it is selected too.
  EXPECT_EQ(list.GetSelectionCount(), 2u);
  EXPECT_FALSE(three->GetEdge(1).IsSelected());
  shown = Rows();
  std::sort(shown.begin(), shown.end());
  // The filter follows the selection: the first pair drops out and the second pair's other hit
  // comes back.
  EXPECT_EQ(shown, (std::vector<VelUITreePath>{Path({1}), Path({1, 0}), Path({1, 1})}));
}

TEST_F(ColorPairPaneTest, NoModelEmptiesTheTreeAndDisablesUpdateTraps)
{
  Build();
  SampleList list;
  int updates = 0;
  pane->SetUpdateTrapsFunction([&] { ++updates; });
  // The callback is already set here, so what still keeps the button disabled is that no hit has
  // changed.
  pane->SetModel(&list, "run 1", std::vector<std::string>{"run 1"});
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_FALSE(pane->GetUpdateTrapsButton()->IsEnabled()) << "nothing changed yet";
  list.GetColorPair(0).GetEdge(0).SetChanged(true);
  // The change was made directly in the model, so the pane is asked to look again.
  pane->UpdateUpdateTrapsButtonEnabledState();
  EXPECT_TRUE(pane->GetUpdateTrapsButton()->IsEnabled());
  Click(*pane->GetUpdateTrapsButton());
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(SavePicture(*pane, "color-pair-pane.png"));
  // An empty optional leaves the known sessions as they are, while an empty vector would replace
  // them with none. The current session is given as a plain string, so it does become empty.
  pane->SetModel(nullptr, "", boost::none);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(pane->GetTreeAdapter(), nullptr);
  EXPECT_FALSE(pane->GetUpdateTrapsButton()->IsEnabled());
  EXPECT_EQ(pane->GetCurrentSessionID(), "");
  EXPECT_EQ(pane->GetSessionIDs(), std::vector<std::string>{"run 1"}) << "no list given: the sessions stay";
  pane->SetDocumentModified(true);
  // The repeat checks that reporting the same state again leaves the warning up.
  pane->SetDocumentModified(true);
  EXPECT_TRUE(pane->IsDocumentModifiedShown());
  EXPECT_TRUE(pane->GetWarningPane()->IsVisible());
}

TEST_F(ColorPairPaneTest, TrapSortPutsPullbackWithKnockoutBeforeRegularTraps)
{
  Build();
  TestList list;
  auto regular = list.Add(1);
  // Covers three kinds of trap: regular, pullback together with knockout, and none.
  auto pullKnock = list.Add(1);
  auto none = list.Add(1);
  pullKnock->SetRegularTrap(false);
  pullKnock->SetPullback(true);
  pullKnock->SetKnockout(true);
  none->SetRegularTrap(false);
  pane->SetModel(&list, "", boost::none);
  // The operator clicks the TRAP header.
  QWidget* header = WidgetOf(*pane->GetTreeView()->GetListHeader());
  ASSERT_NE(header, nullptr);
  // The header is one widget, so the TRAP column is found by adding up the widths of the columns
  // before it.
  int x = 0;
  for (int column = 0; column < kTrapColumn; ++column)
    x += pane->GetTreeView()->GetColumnWidth(column);
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(x + 5, header->height() / 2));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  std::vector<VelUITreePath> order = Rows();
  // Whether the first click sorts up or down does not matter here; undoing an inverted order
  // leaves the ranking itself to be checked.
  if (pane->GetTreeView()->IsSortInverted())
    std::reverse(order.begin(), order.end());
  // No trap comes first, then pullback with knockout, then regular, which is the reverse of the
  // order added.
  EXPECT_EQ(order, (std::vector<VelUITreePath>{Path({2}), Path({1}), Path({0})}));
}

TEST_F(ColorPairPaneTest, SwapDirectionCyclesThroughTheDirections)
{
  // SwapDirection is static and works on a pair alone, so no pane is built.
  TestList list;
  auto pair = list.Add(1);
  auto state = [&] { return std::make_pair(pair->HasReversedDirection(), pair->IsBidirectional()); };
  using S = std::pair<bool, bool>; // reversed, both ways
  std::vector<S> seen;
  for (int i = 0; i < 4; ++i) {
    ColorPairPane::SwapDirection(*pair);
    seen.push_back(state());
  }
  // Without knockout the pair becomes reversed at the first step, and from then on each step
  // toggles the both-ways flag.
  EXPECT_EQ(seen, (std::vector<S>{{true, false}, {true, true}, {true, false}, {true, true}}));
  pair->SetKnockout(true);
  // The loop above ended at reversed and both ways, so the flags are reset to give the knockout
  // run a known start.
  pair->SetReversedDirection(false);
  pair->SetBidirectional(false);
  seen.clear();
  for (int i = 0; i < 2; ++i) {
    ColorPairPane::SwapDirection(*pair);
    seen.push_back(state());
  }
  // With knockout, both ways comes first without reversal, and the next step swaps it for
  // reversed.
  EXPECT_EQ(seen, (std::vector<S>{{false, true}, {true, false}}));
}

TEST_F(ColorPairPaneTest, EditingPartOfAPairSplitsItAndKeepsExpandedRowsOpen)
{
  Build();
  SampleList list;
  ColorPairModel& whole = list.GetColorPair(0);
  ColorPairModel& part = list.GetColorPair(1);
  const double before = part.GetTrapDistance();
  // The path {1, 2} selected below needs a third hit in this pair.
  ASSERT_GT(part.GetCount(), 2u);
  pane->SetModel(&list, "", boost::none);
  pane->GetTreeView()->SetExpanded(Path({1}), true);
  auto* selection = pane->GetTreeView()->GetSelection();
  // One pair is selected whole and the other by a single hit, so one edit has to change the first
  // in place and split the second.
  selection->SetSelected(Path({0}), true);
  selection->SetSelected(Path({1, 2}), true);
  pane->ModifyTrapDistance(0.5);
  EXPECT_EQ(whole.GetTrapDistance(), 0.5);
  EXPECT_EQ(part.GetTrapDistance(), before);
  ASSERT_EQ(list.GetCount(), 4u) << "the hit of the second pair went into a new pair";
  // The new pair may be anywhere in the list, so the pairs at 0.5 are counted: the whole pair and
  // the one split off.
  int atHalf = 0;
  for (unsigned long i = 0; i < list.GetCount(); ++i)
    atHalf += list.GetColorPair(i).GetTrapDistance() == 0.5 ? 1 : 0;
  EXPECT_EQ(atHalf, 2);
  EXPECT_EQ(pane->GetTreeAdapter()->GetNumberOfChildren(pane->GetTreeAdapter()->GetRootItem()), 4);
  // The split changes the tree's children, and the pair opened before it has to stay open.
  EXPECT_TRUE(pane->GetTreeView()->IsExpanded(Path({1})));
  // The selection follows the hits: all those of the first pair plus the one that moved to the new
  // pair.
  EXPECT_EQ(list.GetSelectionCount(), 1u + whole.GetCount());
  EXPECT_TRUE(pane->GetUpdateTrapsButton()->IsEnabled() == false) << "no update callback: no update";
}

// Tab in a DISTANCE or INTENSITY cell applies its value and opens the next of those cells, row
// by row; Shift+Tab the one before; past the last cell the focus leaves the tree.
TEST_F(ColorPairPaneTest, TabWalksTheDistanceAndIntensityCellsRowByRow)
{
  namespace User = VelUI::QtTests::User;
  Build();
  SampleList list;
  pane->SetModel(&list, "", boost::none);
  const std::vector<VelUITreePath> rows = Rows();
  ASSERT_GE(rows.size(), 3u);
  // Leads from a shown row to its pair through the path's first index, using the rows read above;
  // the order must not change during the test.
  const auto pairOf = [&](std::size_t row) -> ColorPairModel& {
    return list.GetColorPair(static_cast<unsigned long>(rows[row].At(0)));
  };

  // The row's shape control, which Tab reaches, is a stop in its column's place.
  const auto inShape = [&](int row) {
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    return User::IsFocusIn(WidgetOf(*Frame()->GetPaneCache().at(static_cast<std::size_t>(row)).at(kShapeColumn)));
  };
  // A failed ASSERT in a helper leaves just the helper, so this wrapper is needed to stop the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(OpenValueCell(0, kDistanceColumn));
  TypeOver("2");
  // SHAPE lies between DISTANCE and INTENSITY, so it takes two Tabs to get from one value field to
  // the next.
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(inShape(0)) << "Tab from DISTANCE went to " << User::Describe(QApplication::focusWidget()).toStdString();
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_EQ(FocusedValueCell(), std::make_pair(0, static_cast<int>(kIntensityColumn)));
  TypeOver("40");
  // On to the next row: Tab passes the row controls between (they keep the keyboard in the tree).
  std::vector<std::string> passed;
  const auto tabToValueCell = [&](Qt::KeyboardModifiers modifiers) {
    passed.clear();
    // Gives up after six Tabs, when a value field has the keyboard or when the focus leaves the
    // tree. It reports nothing itself: the caller checks where it ended and prints the stops
    // passed.
    for (int tab = 0; tab < 6; ++tab) {
      if (!User::Press(Qt::Key_Tab, modifiers) || FocusedValueCell().first >= 0)
        return;
      passed.push_back(User::Describe(QApplication::focusWidget()).toStdString());
      if (!User::IsFocusIn(WidgetOf(*pane->GetTreeView())))
        return;
    }
  };
  tabToValueCell(Qt::NoModifier);
  ASSERT_EQ(FocusedValueCell(), std::make_pair(1, static_cast<int>(kDistanceColumn)))
      << "the next row's distance, past " << ::testing::PrintToString(passed);
  EXPECT_TRUE(Frame()->GetSelection()->IsSelected(rows[1])) << "the row typed into is the one selected";
  TypeOver("3");
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  // Return applies the value and closes the field, perhaps a little later, hence the wait.
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return FocusedValueCell().first < 0; }));
  const double firstDistance = pairOf(0).GetTrapDistance();
  // With a distance of 0 the ratio check below would pass without proving anything.
  EXPECT_GT(firstDistance, 0.0);
  // The cell takes percent and the model a fraction: 40 becomes 0.4.
  EXPECT_EQ(pairOf(0).GetOpacity(), 0.4);
  // Comparing the two rows avoids assuming the unit the cell shows: 3 / 2 is 1.5 in any unit.
  EXPECT_DOUBLE_EQ(pairOf(1).GetTrapDistance(), firstDistance * 1.5) << "3 where the first row took 2";

  // Shift+Tab goes back over the rows.
  ASSERT_NO_FATAL_FAILURE(OpenValueCell(1, kIntensityColumn));
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_TRUE(inShape(1)) << "Shift+Tab from INTENSITY went to " << User::Describe(QApplication::focusWidget()).toStdString();
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_EQ(FocusedValueCell(), std::make_pair(1, static_cast<int>(kDistanceColumn)));
  tabToValueCell(Qt::ShiftModifier);
  ASSERT_EQ(FocusedValueCell(), std::make_pair(0, static_cast<int>(kIntensityColumn)))
      << "the row before's intensity, past " << ::testing::PrintToString(passed);
  TypeOver("60");
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return pairOf(0).GetOpacity() == 0.6; }));

  // Past the last cell the focus leaves the tree, the typing taken.
  const int last = static_cast<int>(rows.size()) - 1;
  // Cells are reached through the cache, so the last row must be in it before its field can be
  // opened.
  ASSERT_LT(last, static_cast<int>(Frame()->GetPaneCache().size())) << "every row shown";
  ASSERT_NO_FATAL_FAILURE(OpenValueCell(last, kIntensityColumn));
  TypeOver("70");
  // The row's controls after INTENSITY (its pull back ink) are passed first.
  for (int tab = 0; tab < 4 && User::IsFocusIn(WidgetOf(*pane->GetTreeView())); ++tab)
    ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return !User::IsFocusIn(WidgetOf(*pane->GetTreeView())); }))
      << "the focus stayed in " << User::Describe(QApplication::focusWidget()).toStdString();
  // Return was not pressed this time: moving on with Tab alone has to apply the 70.
  EXPECT_EQ(pairOf(static_cast<std::size_t>(last)).GetOpacity(), 0.7);
}

TEST_F(ColorPairPaneTest, ZoomFromTheMenuWaitsForTheNextSelectionAndTheButtonZoomsAtOnce)
{
  Build();
  TestList list;
  list.Add(2);
  list.Add(2);
  pane->SetModel(&list, "", boost::none);
  int zooms = 0;
  pane->SetZoomToSelectionFunction([&] { ++zooms; });
  // A callback and a list are enough to enable the button; no hit is selected yet.
  EXPECT_TRUE(pane->GetZoomButton()->IsEnabled());
  ClickRow(Path({0}));
  OpenActionMenu(Text("ZOOM TO SELECTED HITS"));
  EXPECT_TRUE(pane->IsZoomToSelectedHitsActive());
  EXPECT_TRUE(pane->GetZoomButton()->IsSelected());
  // Choosing the menu item arms the zoom although a pair is already selected.
  EXPECT_EQ(zooms, 0);
  EXPECT_EQ(OpenActionMenu()[4], Text("ZOOM TO SELECTED HITS") + " (v)");
  ClickRow(Path({1}));
  // The new selection sets off the zoom that was armed.
  EXPECT_EQ(zooms, 1);
  // The mode stayed on after that zoom, so this click turns it off and the next one turns it on
  // again.
  Click(*pane->GetZoomButton());
  EXPECT_FALSE(pane->IsZoomToSelectedHitsActive());
  Click(*pane->GetZoomButton());
  EXPECT_TRUE(pane->IsZoomToSelectedHitsActive());
  EXPECT_EQ(zooms, 2) << "the button zooms at once to the hits already selected";
}

TEST_F(ColorPairPaneTest, LoadAndSaveAreOfferedWithTheirCallbacksAndReportFailures)
{
  Build();
  SampleList first;
  SampleList second;
  pane->SetModel(&first, "", boost::none);
  bool canLoad = false;
  int canSaveAsked = 0;
  // What the load callback replies: the list to show, whether to keep the present one if there is
  // none, and whether loading worked.
  struct Answer {
    ChromaDuoLib::ColorPairs::ColorPairListModel* model;
    bool keep;
    bool result;
  } answer{nullptr, true, true};
  pane->SetCanLoadColorPairsFunction([&] { return canLoad; });
  // Reads the answer at the moment the item is chosen, so each step below just assigns a new one.
  pane->SetLoadColorPairsFunction([&](ChromaDuoLib::ColorPairs::ColorPairListModel** model, bool& keep, std::string& id,
                                      std::vector<std::string>& ids) {
    *model = answer.model;
    keep = answer.keep;
    id = "loaded";
    ids = {"loaded"};
    return answer.result;
  });
  pane->SetCanSaveColorPairsFunction([&] {
    ++canSaveAsked;
    return true;
  });
  pane->SetSaveColorPairsFunction([] { return false; });
  std::vector<std::string> entries = OpenActionMenu();
  const std::string load = Text("COLOR PAIR DIALOG/LOAD COLOR PAIRS");
  const std::string save = Text("COLOR PAIR DIALOG/SAVE COLOR PAIRS");
  EXPECT_NE(std::find(entries.begin(), entries.end(), load + " (off)"), entries.end()) << "can-load says no";
  EXPECT_NE(std::find(entries.begin(), entries.end(), save), entries.end());

  canLoad = true;
  OpenActionMenu(load); // true, no model, keep: nothing changes
  EXPECT_EQ(pane->GetModel(), &first);
  // A list that is given replaces the old one even though keep is true.
  answer = {&second, true, true};
  OpenActionMenu(load);
  EXPECT_EQ(pane->GetModel(), &second);
  EXPECT_EQ(pane->GetCurrentSessionID(), "loaded");
  // No list and keep false: the pane drops the one it has.
  answer = {nullptr, false, true};
  OpenActionMenu(load);
  EXPECT_EQ(pane->GetModel(), nullptr);
  EXPECT_TRUE(Rows().empty());

  // Reset so that the check below counts this menu alone: without a list the callback must not
  // even be asked.
  canSaveAsked = 0;
  entries = OpenActionMenu();
  EXPECT_NE(std::find(entries.begin(), entries.end(), save + " (off)"), entries.end()) << "no list: no saving";
  EXPECT_EQ(canSaveAsked, 0);

  // A failed load reports itself in an alert on the pane's window.
  answer = {nullptr, true, false};
  OpenActionMenu(load);
  const auto alerted = [&] {
    // The alert is a window of its own, so its label is searched for among all widgets of the
    // application.
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* label = qobject_cast<QLabel*>(widget); label && label->isVisible() &&
                                                       label->text().toStdString() == Text("COULD NOT LOAD COLOR PAIRS"))
        return true;
    return false;
  };
  EXPECT_TRUE(VelUI::QtTests::WaitUntil(alerted));
}

// Adds a list and host callbacks that record what the pane reports, so a test can tell a call from
// no call.
class SessionTest : public ColorPairPaneTest {
protected:
  void SetUp() override
  {
    // The base must run first, as Build needs the root window it prepares.
    ColorPairPaneTest::SetUp();
    Build();
    pane->SetHandleSessionSwitchByUserFunction([this](const std::string& id) { switched.push_back(id); });
    pane->SetHandleSessionsClearByUserFunction([this] { ++cleared; });
    pane->SetHandleSessionRenameFunction([this](const std::string& from, const std::string& to) { renamed.push_back(from + ">" + to); });
  }
  // The session entries of the action menu, between the view and column items.
  std::vector<std::string> SessionEntries()
  {
    std::vector<std::string> entries = OpenActionMenu();
    // Cuts off the six entries in front and the four column items behind. A menu of 14 leaves four
    // session entries; the plain menu of 10 leaves none. This holds while no load or save callback
    // is set.
    return std::vector<std::string>(entries.begin() + 6, entries.end() - 4);
  }

  // A member, so it is still alive when TearDown takes it away from the pane.
  SampleList list;
  std::vector<std::string> switched;
  int cleared = 0;
  std::vector<std::string> renamed;
};

TEST_F(SessionTest, SessionItemsFollowTheSessionData)
{
  const std::string show = Text("COLOR PAIR DIALOG/SHOW SESSION");
  const std::string clear = Text("COLOR PAIR DIALOG/CLEAR SESSIONS");
  const std::string rename = Text("COLOR PAIR DIALOG/RENAME CURRENT SESSION");
  struct Case {
    std::string current;
    std::vector<std::string> ids;
    std::vector<std::string> entries;
  };
  // Clearing needs at least one session, renaming a current one, and the submenu both a current
  // session and another to switch to.
  for (const Case& c : {Case{"A", {"A"}, {clear, rename, "-"}}, Case{"", {"A", "B"}, {clear, "-"}}, Case{"", {}, {}},
                        Case{"A", {"A", "B"}, {show, clear, rename, "-"}}}) {
    pane->SetModel(&list, c.current, c.ids);
    EXPECT_EQ(SessionEntries(), c.entries) << c.current << " " << c.ids.size();
  }
  // Without a list no session items.
  pane->SetModel(nullptr, "A", boost::none);
  EXPECT_TRUE(SessionEntries().empty());

  // Choosing the current session does nothing; another calls the host.
  pane->SetModel(&list, "A", std::vector<std::string>{"A", "B"});
  OpenActionMenu("A", show);
  EXPECT_TRUE(switched.empty());
  OpenActionMenu("B", show);
  EXPECT_EQ(switched, std::vector<std::string>{"B"});
}

// Chooses the menu item with the text, then answers the window that opens with `answer`, which
// gets the window's widget.
void ChooseThenAnswer(ColorPairPaneTest& test, QWidget* menuButton, const std::string& item,
                      std::function<void(QWidget*)> answer)
{
  // The hook is called for the menu first and then for the window its item opens; whatever is not
  // a menu goes to the answer.
  VelUI::SetModalHook([item, answer](QWidget* modal) {
    if (auto* menu = qobject_cast<QMenu*>(modal)) {
      for (QAction* action : menu->actions())
        if (action->text().toStdString() == item)
          action->trigger();
      menu->close();
      return;
    }
    answer(modal);
  });
  QTest::mouseClick(menuButton, Qt::LeftButton, {}, menuButton->rect().center());
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  VelUI::SetModalHook(nullptr);
}

QPushButton* ButtonTitled(QWidget* window, const std::string& title)
{
  // Qt marks a shortcut letter with "&" in the text, so "&OK" has to match "OK". The text is a
  // copy and the button keeps its mark. Gives null when no title matches.
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')).toStdString() == title)
      return button;
  return nullptr;
}

// Looks once and does not wait, so the alert must already be up. The text has to match in full.
bool AlertShows(const std::string& text)
{
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->isVisible() && label->text().toStdString() == text)
      return true;
  return false;
}

TEST_F(SessionTest, ClearingAsksFirst)
{
  pane->SetModel(&list, "A", std::vector<std::string>{"A", "B"});
  QWidget* menuButton = WidgetOf(*pane->GetActionMenuButton());
  // Cancel comes first: the counter is not reset, so it must read 0 after the refusal and 1 after
  // the consent.
  for (bool proceed : {false, true}) {
    ChooseThenAnswer(*this, menuButton, Text("COLOR PAIR DIALOG/CLEAR SESSIONS"), [proceed](QWidget* alert) {
      QPushButton* button = ButtonTitled(alert, Text(proceed ? "OK" : "CANCEL"));
      ASSERT_NE(button, nullptr);
      // The click is put off until the window handles events, since closing it from inside the
      // hook would be too early. With the button as context the timer is dropped if the button
      // goes first.
      QTimer::singleShot(0, button, [button] { button->click(); });
    });
    EXPECT_EQ(cleared, proceed ? 1 : 0);
  }
}

TEST_F(SessionTest, RenamingRefusesEmptyAndDuplicateNamesAndSkipsTheSameName)
{
  pane->SetModel(&list, "A", std::vector<std::string>{"A", "B"});
  QWidget* menuButton = WidgetOf(*pane->GetActionMenuButton());
  const std::string rename = Text("COLOR PAIR DIALOG/RENAME CURRENT SESSION");
  struct Case {
    const char* typed;
    const char* refusal; // the alert that keeps the window open, or none
    std::vector<std::string> renamed;
  };
  // Each case expects the field to open on "A", so the one rename that goes through comes last.
  for (const Case& c : {Case{"A", nullptr, {}}, Case{"B", "RENAME SESSION WINDOW/SESSION NAMES MUST BE UNIQUE", {}},
                        Case{"", "RENAME SESSION WINDOW/SESSION NAME CANNOT BE EMPTY", {}}, Case{"C", nullptr, {"A>C"}}}) {
    renamed.clear();
    // Written by the timer's function through references, so it has to run before ChooseThenAnswer
    // returns.
    bool selectedAll = false, refused = false, stayedOpen = false;
    ChooseThenAnswer(*this, menuButton, rename, [&](QWidget* window) {
      QLineEdit* edit = window->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      // Put off so that the window has set its focus and selection by the time they are read.
      QTimer::singleShot(0, edit, [&, window, edit] {
        selectedAll = edit->hasFocus() && edit->selectedText() == "A";
        EXPECT_TRUE(VelUI::QtTests::User::IsFocusIn(edit));
        EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
        // Typing an empty text would leave the selected name in place, so the field is emptied
        // explicitly for that case.
        EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace));
        EXPECT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(c.typed)));
        ButtonTitled(window, Text("OK"))->click();
        if (c.refusal) {
          // Checked while the window is still open; cancelling afterwards lets it close so the
          // next case can start.
          refused = AlertShows(Text(c.refusal));
          stayedOpen = window->isVisible();
          ButtonTitled(window, Text("CANCEL"))->click();
        }
      });
    });
    // Also fails if the timer's function did not run, which the two checks below would miss in the
    // cases without a refusal.
    EXPECT_TRUE(selectedAll) << c.typed;
    EXPECT_EQ(refused, c.refusal != nullptr) << c.typed;
    EXPECT_EQ(stayedOpen, c.refusal != nullptr) << c.typed;
    EXPECT_EQ(renamed, c.renamed) << c.typed;
  }
}

} // namespace
} // namespace SnareUITest
