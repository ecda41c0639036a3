/*
 * Checks how a list frame turns a model into rows of cells and keeps them in step with model,
 * header, selection and scroll bars. Items pass the filters and the sort to form a display order,
 * and a small set of reused row panes shows the part of it that is scrolled into view. Selections
 * hold model indexes, whereas scrolling and clicks work on displayed rows, so the two differ once
 * the list is sorted or filtered. Later fixtures add a selector for clicks and keys and then a
 * matcher for type-ahead. Most inputs are sent straight to the frame, with rows 20 high and five
 * in view.
 */
#include "ListViewTestSupport.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIDefaultModelMatcher.h"
#include "VelUI/Models/VelUIPlatformListSelector.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include <chrono>
#include <functional>
#include <thread>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Compares the first character only, so that "a1" and "a2" are equal.
class FirstCharComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override
  {
    // An empty string is fine here: substr at position 0 yields an empty string, which sorts
    // first. The casts rely on the model holding string items.
    return static_cast<const VelUIStringModel&>(a).GetString().substr(0, 1) <
           static_cast<const VelUIStringModel&>(b).GetString().substr(0, 1);
  }
};

// Remembers the rows it was given and selects nothing.
class RecordingSelector : public VelUIListSelector {
public:
  bool OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters&) override
  {
    shownRows = rows;
    clickedRow = row;
    // Mouse presses are accepted, while keys are refused below, so a test can see a key pass
    // through unhandled.
    return true;
  }
  bool OnKeyDown(const std::vector<int>&, int row, VelUIKeyboardEvent&) override
  {
    keyRow = row;
    return false;
  }
  bool OnUpdateMenuItem(const std::vector<int>&, VelUIMenuItem&) override { return false; }
  bool OnExecuteMenuItem(const std::vector<int>&, const VelUIMenuItem&) override { return false; }
  std::vector<int> shownRows;
  // -2 means not called yet; -1 is a real value, passed when a click hits no row.
  int clickedRow = -2;
  int keyRow = -2;
};

class InfoFactory : public VelUIPaneFactory {
public:
  // The new pane gets the given parent, which ties it to the frame that asks for it.
  VelUIPane* Create(VelUIPane* parent) const override { return new VelUIPaneContaining(parent, 0u); }
};

using ListFrame = ListFrameTest;

TEST_F(ListFrame, ShowsTheRowsThatFitAndDrivesTheBars)
{
  EXPECT_EQ(frame->GetClassID(), FourCC("lstf"));
  EXPECT_EQ(frame->GetThemeID(), FourCC("itms"));
  Show({"a", "b", "c", "d", "e", "f", "g"});
  EXPECT_EQ(frame->GetRowHeight(), 20);
  // The frame is 100 high, which makes five rows of 20; the other two items get no panes.
  EXPECT_EQ(frame->GetPaneCache().size(), 5u);
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  int32_t total = 0, visible = 0, position = 0;
  verticalBar->GetScrollBarInfo(total, visible, position);
  // The vertical bar counts rows, not pixels: 7 in all, 5 in view.
  EXPECT_EQ(total, 7);
  EXPECT_EQ(visible, 5);
  // The user scrolls the bar: the same panes show other rows.
  auto& half = dynamic_cast<VelUIRecordingScrollBarImp&>(*verticalBar->GetImp());
  // 2 is the furthest position, since 7 - 5 rows can be scrolled away.
  half.UserMovesTo(2);
  EXPECT_EQ(frame->GetFirstRow(), 2);
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"c", "d", "e", "f", "g"}));
  EXPECT_EQ(frame->GetPaneCache().size(), 5u);
  // Alternate rows by item position.
  EXPECT_FALSE(frame->GetPaneCache()[0][0]->GetThemeOptions().IsAlternate());
  EXPECT_TRUE(frame->GetPaneCache()[1][0]->GetThemeOptions().IsAlternate());
  // 25 is in the second pane, which shows item 3. The lower edge at 100 already counts as outside.
  EXPECT_EQ(frame->GetIndex({25.0, 3.0}), 3);
  EXPECT_EQ(frame->GetIndex({100.0, 3.0}), -1);
}

TEST_F(ListFrame, RowsFollowModelMessagesAndTheSelectionMovesWithThem)
{
  Show({"a", "b", "c"});
  frame->GetSelection()->SetSelected(1, true);
  model.InsertItem(0, new VelUIPersistentStringModel(U("new")));
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"new", "a", "b", "c"}));
  // The new item at 0 pushes "a" and "b" down, so the selected "b" goes from index 1 to 2.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{2}));
  // ExtractItem hands the item over to the caller, who has to delete it.
  delete model.ExtractItem(1);
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"new", "b", "c"}));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{1}));
  static_cast<VelUIPersistentStringModel*>(model.GetItem(2))->SetString(U("C"));
  // The item's text was changed behind the list model, so the frame is told the range explicitly.
  model.NotifyItemsUpdated(2, 2);
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"new", "b", "C"}));
  // During a batch no cell keeps an item the batch may delete; the rows come back at its end.
  model.BeginAction();
  model.InsertItem(3, new VelUIPersistentStringModel(U("d")));
  delete model.ExtractItem(0);
  EXPECT_TRUE(ShownTexts(*frame).empty());
  model.EndAction();
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"b", "C", "d"}));
  // "new" left index 0 during the batch, so "b" moved from 1 to 0 and its selection with it.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0}));
  // A wholesale change resets selection and scrolling.
  model.DoSendMessage(FourCC("modc"));
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
}

// A changed row stays where it is in a list shown in model order (or reversed); a sorted or
// filtered list places it anew, and a row its filter now hides loses its selection.
TEST_F(ListFrame, AChangedRowIsShownWhereTheOrderAndTheFilterPutIt)
{
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> shown;
    // Model indexes, not rows: in the sorted case "x" is shown third but is still item 1.
    std::vector<int> selected;
  } cases[] = {
    {"model order", [] {}, {"a", "x", "c"}, {1}},
    {"reversed", [&] { header->SetSortInverted(true); }, {"c", "x", "a"}, {1}},
    {"sorted", [&] { frame->SetComparator(0, new FirstCharComparator); }, {"a", "c", "x"}, {1}},
    {"filtered", [&] { frame->SetFilter(0, new WithoutFilter('x')); }, {"a", "c"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparator, filter, order and items survive from the previous case, so all of them are reset
    // before the next one is arranged.
    frame->SetComparator(0, nullptr);
    frame->SetFilter(0, nullptr);
    header->SetSortInverted(false);
    model.Clear();
    // Arranged before Show, so the first display already uses the sort or filter and the later
    // change has to be placed within it.
    c.arrange();
    Show({"a", "b", "c"});
    frame->GetSelection()->SetSelected(1, true);
    static_cast<VelUIPersistentStringModel*>(model.GetItem(1))->SetString(U("x"));
    model.NotifyItemsUpdated(1, 1);
    EXPECT_EQ(ShownTexts(*frame), c.shown);
    EXPECT_EQ(Selected(*frame->GetSelection()), c.selected);
  }
}

TEST_F(ListFrame, SortsByTheSelectedColumnsComparator)
{
  frame->SetComparator(0, new FirstCharComparator);
  Show({"c", "a1", "b", "a2"});
  // Items that compare equal keep their model order: "a1" was inserted before "a2".
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a1", "a2", "b", "c"}));
  header->SetSortInverted(true);
  // Inverting reverses the whole order, so the equal pair swaps as well.
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"c", "b", "a2", "a1"}));
  // Without a comparator the inverted order is the model order reversed.
  frame->SetComparator(0, nullptr);
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a2", "b", "a1", "c"}));
}

TEST_F(ListFrame, HeaderClicksChangeTheSortColumnAndOrder)
{
  frame->SetNumberOfColumns(2);
  frame->SetRenderer(0, new TextRenderer);
  frame->SetRenderer(1, new TextRenderer);
  frame->SetComparator(0, new VelUIStringModelComparator);
  frame->SetComparator(1, new FirstCharComparator);
  // Both columns show sub-item 0 of the same single-text items, so the second column has something
  // to sort and show.
  frame->SetColumnSubItemIndex(1, 0);
  Show({"b", "c", "a"});
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a", "b", "c"}));
  // Column widths: 100 each; a press on the first title toggles its order.
  HeaderHalf(*header).DoMouseButtonAction(Button(true, 5, 20));
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"c", "b", "a"}));
  HeaderHalf(*header).DoMouseButtonAction(Button(true, 5, 150));
  // The first press on column 1 selects it and sorts by its own order, which is still ascending,
  // although column 0 was left inverted.
  EXPECT_EQ(header->GetSelectedColumn(), 1);
  EXPECT_EQ(ShownTexts(*frame, 1), (std::vector<std::string>{"a", "b", "c"}));
  // Cells follow the header's widths and visual order.
  const std::vector<VelUIPane*>& row = frame->GetPaneCache()[0];
  // A row's cells are indexed by logical column. Moving column 1 to the front leaves it at row[1]
  // and changes just its bounds and its first and last marks.
  EXPECT_EQ(row[1]->GetLocalBounds().left, 100);
  header->MoveColumn(1, 0);
  // Lays the cells out again before their bounds are read.
  frame->Update();
  EXPECT_EQ(row[1]->GetLocalBounds().left, 0);
  EXPECT_EQ(row[0]->GetLocalBounds().left, 100);
  EXPECT_TRUE(row[1]->GetThemeOptions().IsFirstColumn());
  EXPECT_TRUE(row[0]->GetThemeOptions().IsLastColumn());
}

TEST_F(ListFrame, FiltersHideItemsAndTheirSelection)
{
  Show({"apple", "berry", "cherry", "date"});
  frame->GetSelection()->SetSelected(1, true);
  frame->GetSelection()->SetSelected(3, true);
  frame->SetFilter(0, new WithoutFilter('r'));
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"apple", "date"}));
  // "berry" contains an r and is hidden, so it loses its selection; "date" stays shown and keeps
  // index 3.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{3}));
  EXPECT_EQ(frame->GetDisplayOrder(), (std::vector<int>{0, 3}));
  // The frame has one column, so index 1 does not exist.
  EXPECT_THROW(frame->SetFilter(1, new WithoutFilter('x')), std::out_of_range);
}

TEST_F(ListFrame, InfoPaneStandsInForTheRowsWithoutAModel)
{
  frame->SetInfoPaneFactory(new InfoFactory);
  VelUIPane* info = frame->GetInfoPane();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsVisible());
  // The pane covers the whole frame, 100 high and 200 wide.
  EXPECT_EQ(info->GetLocalBounds(), Rect(0, 0, 100, 200));
  frame->SetModel(&model);
  // An empty model is enough to hide the pane: its presence depends on having a model, not on
  // having items. SetShowInfoPane(true) then shows it all the same.
  EXPECT_FALSE(info->IsVisible());
  EXPECT_TRUE(ShownTexts(*frame).empty());
  frame->SetShowInfoPane(true);
  EXPECT_TRUE(info->IsVisible());
}

TEST_F(ListFrame, ADestroyedModelIsForgotten)
{
  frame->SetInfoPaneFactory(new InfoFactory);
  {
    // Destroyed at the end of the inner block while the frame still points to it. The frame has to
    // let go of it by itself, and selection, rows and info pane then return to the state without a
    // model.
    VelUIDefaultListModel shortLived;
    Fill(shortLived, {"a", "b"});
    frame->SetModel(&shortLived);
    frame->GetSelection()->SetSelected(1, true);
    EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a", "b"}));
  }
  EXPECT_EQ(frame->GetModel(), nullptr);
  EXPECT_TRUE(ShownTexts(*frame).empty());
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
  EXPECT_TRUE(frame->GetInfoPane()->IsVisible());
  frame->SetModel(&model); // no use of the dead model
}

TEST_F(ListFrame, TheHorizontalBarShiftsTheRows)
{
  Show({"a", "b"});
  frame->SetNumberOfColumns(2);
  frame->SetRenderer(0, new TextRenderer);
  frame->SetRenderer(1, new TextRenderer);
  header->SetColumnWidth(1, 200);
  int32_t total = 0, visible = 0, position = 0;
  horizontalBar->GetScrollBarInfo(total, visible, position);
  // Pixels this time: columns of 100 and 200 against a frame 200 wide.
  EXPECT_EQ(total, 300);
  EXPECT_EQ(visible, 200);
  dynamic_cast<VelUIRecordingScrollBarImp&>(*horizontalBar->GetImp()).UserMovesTo(30);
  EXPECT_EQ(frame->GetHorizontalOffset(), 30);
  // The row pane is moved left by the offset, and the cells inside it go along.
  EXPECT_EQ(frame->GetPaneCache()[0][0]->GetParent()->GetLocalBounds().left, -30);
}

TEST_F(ListFrame, AStrayEndOfBatchLeavesUpdatingWorking)
{
  Show({"a", "b"});
  // An end without a matching begin. It must not upset the frame's idea of whether a batch is
  // open, or later changes would be held back: the selection message still comes once and the cell
  // is rethemed.
  model.DoSendMessage(FourCC("enda"));
  MessageLog log;
  frame->GetSelection()->AddListener(&log);
  frame->GetSelection()->SetSelected(1, true);
  EXPECT_EQ(log.Count(FourCC("lslc")), 1);
  EXPECT_TRUE(frame->GetPaneCache()[1][0]->GetThemeOptions().IsSelected());
  frame->GetSelection()->RemoveListener(&log);
}

TEST_F(ListFrame, ScrollingToTheSelection)
{
  Show({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  frame->GetSelection()->SetSelected(8, true);
  frame->ScrollToSelection();
  // The frame scrolls no further than needed: row 8 becomes the last of rows 4 to 8.
  EXPECT_EQ(frame->GetFirstRow(), 4);
  frame->ScrollTo(1);
  EXPECT_EQ(frame->GetFirstRow(), 1);
  frame->ScrollTo(3); // already shown
  EXPECT_EQ(frame->GetFirstRow(), 1);
  frame->ScrollTo(42);
  // Row 42 does not exist, so the request is ignored rather than limited to the last row.
  EXPECT_EQ(frame->GetFirstRow(), 1);
}

TEST_F(ListFrame, LosingTheFocusRethemesWithoutRenderers)
{
  Show({"a", "b", "c", "d", "e"}); // no empty row to clear
  Focus(frame);
  EXPECT_TRUE(frame->GetPaneCache()[0][0]->GetThemeOptions().IsActive());
  // Taken after the focus is gained, so the comparison covers the loss alone: the active mark has
  // to go without a renderer filling a cell again.
  const int before = updates;
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), frame);
  application->HandleEvent(lost);
  EXPECT_FALSE(frame->GetPaneCache()[0][0]->GetThemeOptions().IsActive());
  EXPECT_EQ(updates, before);
}

TEST_F(ListFrame, RowHeightIsMeasuredOnceUntilTheRendererChanges)
{
  Show({"a"});
  EXPECT_EQ(frame->GetRowHeight(), 20);
  EXPECT_EQ(header->GetColumnStandardWidth(0), 60);
  frame->SetRenderer(0, new TextRenderer(nullptr, 25));
  EXPECT_EQ(frame->GetRowHeight(), 25);
  // The one row made so far is resized to 25, and no second one is added.
  ASSERT_EQ(frame->GetPaneCache().size(), 1u);
  EXPECT_EQ(frame->GetPaneCache()[0][0]->GetParent()->GetLocalBounds().GetHeight(), 25);
  EXPECT_EQ(frame->GetDesiredColumnWidth(0), 61);
}

TEST_F(ListFrame, RowsAreMadeAsItemsComeToFillThem)
{
  // Five rows fit; an empty list makes none of them.
  Show({});
  EXPECT_TRUE(frame->GetPaneCache().empty());
  model.PushBackItem(new VelUIPersistentStringModel(U("a")));
  model.PushBackItem(new VelUIPersistentStringModel(U("b")));
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(frame->GetPaneCache().size(), 2u);
  for (const char* text : {"c", "d", "e", "f", "g"})
    model.PushBackItem(new VelUIPersistentStringModel(U(text)));
  EXPECT_EQ(ShownTexts(*frame), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(frame->GetPaneCache().size(), 5u);
  // Rows stay made once the items are gone, hidden.
  model.Clear();
  EXPECT_TRUE(ShownTexts(*frame).empty());
  EXPECT_EQ(frame->GetPaneCache().size(), 5u);
}

TEST_F(ListFrame, EachColumnIsMeasuredOncePerMeasureAndTheLayoutUsesEveryWidth)
{
  // Giving the header each measured width notifies the frame; those notifications must not
  // measure (and lay out) again while the measure runs.
  int measures = 0;
  // The counter starts before the renderers are set, so the 3 expected below covers the three
  // SetRenderer calls and Show together.
  frame->SetNumberOfColumns(3);
  for (int column = 0; column < 3; ++column)
    frame->SetRenderer(column, new MeasuredRenderer(frame, &measures));
  Show({"a", "b"});
  EXPECT_EQ(measures, 3);
  EXPECT_EQ(frame->GetRowHeight(), 20);
  const std::vector<VelUIPane*>& row = frame->GetPaneCache().at(0);
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(header->GetColumnStandardWidth(column), 60);
    // 60 is the measured standard width, which acts as a lower limit; the column may be wider.
    EXPECT_GE(header->GetColumnWidth(column), 60);
  }
  // Each cell starts where the widths before it end, so a layout made before all widths were known
  // would fail here.
  EXPECT_EQ(row[1]->GetLocalBounds().left, header->GetColumnWidth(0));
  EXPECT_EQ(row[2]->GetLocalBounds().left, header->GetColumnWidth(0) + header->GetColumnWidth(1));
  measures = 0;
  frame->SetRenderer(1, new MeasuredRenderer(frame, &measures));
  EXPECT_EQ(measures, 3) << "a new renderer measures every column again, once each";
}

// Selection by clicks and keys --------------------------------------------------------------------

class ListFrameSelection : public ListFrameTest {
protected:
  ListFrameSelection()
  {
    // The selector works on the frame's own selection, so the tests can read the results there.
    frame->SetSelector(new VelUIPlatformListSelector(frame->GetSelection()));
    Show({"a", "b", "c", "d", "e", "f", "g", "h"});
  }
  void Key(unsigned int key, unsigned int modifiers = 0, const std::string& text = std::string())
  {
    const Uni16String typed = U(text);
    // A key without text passes character 0; otherwise the first typed character goes along with
    // the full text.
    VelUIKeyboardEvent event(FourCC("keyd"), key, modifiers, typed.empty() ? 0 : typed[0], typed);
    frame->HandleEvent(event);
    // The event is a local, so its result is kept for the test to read after the call.
    handled = event.IsHandled();
  }
  bool handled = false;
};

TEST_F(ListFrameSelection, ClicksSelectExtendAndToggle)
{
  frame->DoClickAction(Click(25));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{1}));
  EXPECT_TRUE(frame->GetPaneCache()[1][0]->GetThemeOptions().IsSelected());
  // The cell's own flag is checked too, as the renderer sets it apart from the theme options.
  EXPECT_TRUE(static_cast<TextCell*>(frame->GetPaneCache()[1][0])->selected);
  // Row 3 with 0x200 extends from row 1 clicked before; 0x100 then toggles row 2 out of the range,
  // which leaves 1 and 3.
  frame->DoClickAction(Click(65, 0x200));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{1, 2, 3}));
  frame->DoClickAction(Click(45, 0x100));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{1, 3}));
  frame->DoClickAction(Click(5));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0}));
}

TEST_F(ListFrameSelection, ClickBelowTheRowsPassesNoRow)
{
  auto* selector = new RecordingSelector;
  frame->SetSelector(selector);
  delete model.ExtractItem(7);
  // Eight items less the last and the first four leaves three, which end at 60. The click at 75 is
  // therefore below the rows.
  for (int count = 0; count < 4; ++count)
    delete model.ExtractItem(0);
  frame->DoClickAction(Click(75));
  EXPECT_EQ(selector->clickedRow, -1);
  EXPECT_EQ(selector->shownRows, (std::vector<int>{0, 1, 2}));
  ClearModel(model);
  selector->clickedRow = -2;
  frame->DoClickAction(Click(5));
  // In an empty list the selector is not asked at all, so the marker set above is still there.
  EXPECT_EQ(selector->clickedRow, -2);
}

TEST_F(ListFrameSelection, ArrowKeysMoveTheLeadAndScroll)
{
  Key(125);
  EXPECT_TRUE(handled);
  // With nothing selected, 125 starts at the first row and 126 at the last.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0}));
  frame->GetSelection()->Clear();
  Key(126);
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{7}));
  // Row 7 comes into view as the last of rows 3 to 7.
  EXPECT_EQ(frame->GetFirstRow(), 3);
  Key(125);
  // At the last row the key has nowhere to go and the selection stays.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{7}));
  Key(126);
  Key(126, 0x200);
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{5, 6}));
  // A selector that refuses lets the key go on.
  auto* selector = new RecordingSelector;
  frame->SetSelector(selector);
  Key(125);
  // The selector gets the row the key leads to, not the one it starts from: the lead was 5.
  EXPECT_EQ(selector->keyRow, 6);
}

TEST_F(ListFrameSelection, HomeAndEndSelectTheFirstAndLastRow)
{
  frame->GetSelection()->SetSelected(3, true);
  Key(119);
  EXPECT_TRUE(handled);
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{7}));
  EXPECT_EQ(frame->GetFirstRow(), 3);
  Key(115, 0x200);
  // The range runs from row 7, selected by the key before, up to row 0.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  Key(115);
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0}));
  EXPECT_EQ(frame->GetFirstRow(), 0);
  // In display order: the sorted first row.
  frame->SetComparator(0, new VelUIStringModelComparator);
  header->SetSortInverted(true);
  Key(115);
  // Inverted, the last item "h" is the top row, and the selection holds its model index.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{7}));
}

TEST_F(ListFrameSelection, APlainClickInASelectionOfSeveralRowsSelectsOnlyItsRowOnRelease)
{
  const auto release = [this] {
    VelUI::MouseButtonActionParameters up;
    // The release is at row 0 on purpose: the row selected on release is the one pressed, not the
    // one under the pointer.
    up.vertical = 10;
    up.horizontal = 10;
    frame->DoMouseButtonAction(up);
  };
  frame->DoClickAction(Click(5));
  frame->DoClickAction(Click(65, 0x200)); // rows 0 to 3
  release();
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0, 1, 2, 3}));
  frame->DoClickAction(Click(45));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0, 1, 2, 3})) << "kept for a drag";
  release();
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{2}));

  // A drag between press and release keeps the selection; so do clicks with a modifier.
  frame->DoClickAction(Click(65, 0x200));
  frame->DoClickAction(Click(45));
  VelUIDragStartParameter drag(VelSys::TemplatePoint<double>(45, 5));
  // Nothing can be dragged here, as neither a handler nor inner dragging is set, yet the call
  // drops the selection change that was waiting for the release.
  frame->DragStart(drag);
  release();
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{2, 3}));
  frame->DoClickAction(Click(45, 0x100)); // toggles row 2 off
  frame->DoClickAction(Click(5, 0x100));
  release();
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{0, 3}));
}

TEST_F(ListFrameSelection, SelectAllCommandsReachTheSelector)
{
  VelUIMenuItem item(kSelectAllCommand);
  // The update asks whether the command is available, and the execution then selects all eight
  // items, not just the five in view.
  EXPECT_TRUE(frame->HandleMenuItemUpdate(item));
  EXPECT_TRUE(frame->ExecuteMenuItem(item));
  EXPECT_EQ(frame->GetSelection()->GetSize(), 8);
}

// Type-ahead --------------------------------------------------------------------------------------

class ListFrameTypeAhead : public ListFrameSelection {
protected:
  ListFrameTypeAhead()
  {
    // Matcher and comparator both belong to column 0, which is selected and so gives the order
    // that is searched.
    frame->SetMatcher(0, new VelUIDefaultModelMatcher(new VelUIStringModelFormatter, 1));
    frame->SetComparator(0, new VelUIStringModelComparator);
    ClearModel(model);
    Fill(model, {"pear", "apple", "plum", "banana", "peach", "cherry", "apricot", "kiwi"});
  }
  std::string SelectedText() const
  {
    const VelUIListSelection& selection = *frame->GetSelection();
    // "?" stands for no selection or several, so a comparison with an item text fails instead of
    // reading a wrong item.
    return selection.GetSize() == 1 ? TextOf(model, *selection.Begin()) : std::string("?");
  }
};

TEST_F(ListFrameTypeAhead, CharactersTypedTogetherAreSearchedTogether)
{
  Key(0, 0, "p");
  EXPECT_TRUE(handled);
  // "peach" is the first item in sorted order that begins with p; "pl" then leads on to "plum".
  EXPECT_EQ(SelectedText(), "peach");
  Key(0, 0, "l");
  EXPECT_EQ(SelectedText(), "plum");
  EXPECT_EQ(frame->GetFirstRow(), 3); // sorted: apple apricot banana cherry kiwi peach pear plum
  // Waits until the collected text has expired. Otherwise "b" would extend "pl" to "plb".
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  Key(0, 0, "b");
  EXPECT_EQ(SelectedText(), "banana");
}

TEST_F(ListFrameTypeAhead, TextAfterEveryItemSelectsTheLastOfTheAscendingOrder)
{
  Key(0, 0, "z");
  EXPECT_EQ(SelectedText(), "plum");
  header->SetSortInverted(true);
  // Called directly, each text is a search of its own and is not joined to the one before.
  EXPECT_TRUE(frame->HandleKeyboardSearch(U("z")));
  // Inverted, "plum" is the top row, but the search still goes by ascending order. Text before all
  // items, such as "0", finds the first of that order, "apple".
  EXPECT_EQ(SelectedText(), "plum");
  EXPECT_TRUE(frame->HandleKeyboardSearch(U("c")));
  EXPECT_EQ(SelectedText(), "cherry");
  EXPECT_TRUE(frame->HandleKeyboardSearch(U("0")));
  EXPECT_EQ(SelectedText(), "apple");
}

TEST_F(ListFrameTypeAhead, CommandKeysAndNavigationKeysDoNotSearch)
{
  frame->GetSelection()->SetSelected(7, true);
  Key(0, 0x100, "p");
  EXPECT_FALSE(handled);
  EXPECT_EQ(SelectedText(), "kiwi");
  // Page Up and Page Down move the selection a page (VelUIListKeysQtTests); they search nothing.
  for (unsigned int key : {36u, 48u, 51u, 53u, 76u, 117u, 123u, 124u}) {
    Key(key, 0, "a");
    EXPECT_EQ(SelectedText(), "kiwi") << key;
  }
  // The command key's text was kept: the next key extends it.
  Key(0, 0, "e");
  // "e" alone would lead to "kiwi", the first item after it; "pe" leads to "peach".
  EXPECT_EQ(SelectedText(), "peach");
}

TEST_F(ListFrameTypeAhead, WithoutSelectorTheMatchIsOnlyScrolledTo)
{
  frame->SetSelector(nullptr);
  EXPECT_TRUE(frame->HandleKeyboardSearch(U("pl")));
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
  // The match "plum" is row 7, and showing it as the last of five rows puts row 3 at the top.
  EXPECT_EQ(frame->GetFirstRow(), 3);
  frame->SetMatcher(0, nullptr);
  // Without a matcher there is nothing to search with, and the caller is told so.
  EXPECT_FALSE(frame->HandleKeyboardSearch(U("a")));
}

} // namespace
