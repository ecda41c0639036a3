/*
 * Plays both ends of a drag on a list frame by calling DragStart, DragHover, Drop and DragEnd
 * directly, without a platform drag. A drag out yields a data object made by the list handler or,
 * with inner drag and drop enabled, one that marks the frame's own rows. Hovering sets the drop
 * mode and drop row, the drop changes the model or hands the data to a single row, and the end of
 * the drag removes rows that were moved to another pane. Rows are 20 high and five fit, so the
 * vertical positions passed in decide which row or gap is meant.
 */
#include "ListViewTestSupport.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUIModelTransferHandler.h"
#include "VelUI/Models/VelUIStringMimeData.h"
#include "VelUI/Models/Tests/ModelMessageLog.h"
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Both handlers and TestData use this one name; data without it is refused.
const char* const kTestFormat = "text/x-list-test";

// Carries the selected texts joined by commas; takes such data as new items at the index.
class TextListHandler : public VelUIListModelTransferHandler {
public:
  bool CanCreateData(const VelUIListModel&, const VelUIListSelection&) const override { return true; }
  VelUIDataObject* CreateData(const VelUIListModel& model, const VelUIListSelection& selection) const override
  {
    std::string text;
    // The selection is walked in ascending model order, so rows 1 and 4 give "1,4" whichever was
    // selected first.
    for (auto index = selection.Begin(); index != selection.End(); ++index)
      text += (text.empty() ? "" : ",") + TextOf(model, *index);
    auto* data = new VelUIDataObject();
    data->AddMimeData(new VelUIPersistentMimeData(std::vector<unsigned char>(text.begin(), text.end()), kTestFormat));
    // The caller owns the new object; StartDrag below takes it into a unique_ptr.
    return data;
  }
  // This is the source side, where copy and move are offered. As a target the handler supports
  // copy alone.
  TransferAction GetAllowedActions() const override { return kTransferCopy | kTransferMove; }
  bool CanAcceptData(const VelUIListModel&, const VelUIDataObject& data, int) const override
  {
    return data.HasFormat(kTestFormat);
  }
  TransferAction GetSupportedActions(const VelUIListModel&, const VelUIDataObject&, int) const override
  {
    return kTransferCopy;
  }
  void AcceptData(VelUIListModel& model, const VelUIDataObject& data, int index, TransferAction) override
  {
    // The mime data is dereferenced unchecked, so CanAcceptData must have agreed first. The whole
    // text becomes a single item: "1,4" is inserted as one row, not two.
    const std::vector<unsigned char> bytes = data.GetMimeData(kTestFormat)->GetData();
    dynamic_cast<VelUIMutableListModel&>(model).InsertItem(
        index, new VelUIPersistentStringModel(U(std::string(bytes.begin(), bytes.end()))));
  }
};

// Takes test data dropped on an item when `accept` is set and remembers the item's text.
class ItemHandler : public VelUIModelTransferHandler {
public:
  bool CanAcceptData(const VelUIModel&, const VelUIDataObject& data) const override
  {
    return accept && data.HasFormat(kTestFormat);
  }
  TransferAction GetSupportedActions(const VelUIModel&, const VelUIDataObject&) const override { return kTransferCopy; }
  void AcceptData(VelUIModel& model, const VelUIDataObject&, TransferAction) override
  {
    // The cast relies on string items. The model is left as it was, so a drop on a row does not
    // change the number of items.
    droppedOn = UTF8FromUni16String(static_cast<VelUIStringModel&>(model).GetString());
  }
  bool accept = true;
  std::string droppedOn;
};

std::unique_ptr<VelUIDataObject> TestData(const std::string& text)
{
  // The test keeps ownership; the drag and drop parameters below get plain pointers to it.
  auto data = std::make_unique<VelUIDataObject>();
  data->AddMimeData(new VelUIPersistentMimeData(std::vector<unsigned char>(text.begin(), text.end()), kTestFormat));
  return data;
}

class ListDrag : public ListFrameTest {
protected:
  // Each text equals the item's first index, so a reordered list shows directly where each row
  // came from. Row n covers 20n up to 20n + 20.
  ListDrag() { Show({"0", "1", "2", "3", "4", "5", "6", "7"}); }

  // The data a drag from the point would carry (null: no drag starts).
  std::unique_ptr<VelUIDataObject> StartDrag(double vertical, TransferAction* allowed = nullptr)
  {
    VelUIDragStartParameter start({vertical, 5.0});
    frame->DragStart(start);
    if (allowed)
      *allowed = start.GetAllowedActions();
    // Releasing takes the object out of the parameter, which is a local and ends here.
    return std::unique_ptr<VelUIDataObject>(start.ReleaseDataObject());
  }
  bool Hover(const VelUIDataObject& data, double vertical, TransferAction allowed = kTransferCopy | kTransferMove)
  {
    // The third argument is null even for the frame's own data, so an inner drag hovered this way
    // has to be recognised from the data object.
    VelUIDragParameter parameter(&data, {vertical, 5.0}, nullptr, allowed);
    return frame->DragHover(parameter);
  }
  bool DropAt(const VelUIDataObject& data, double vertical, TransferAction action)
  {
    VelUIDropParameter parameter(&data, {vertical, 5.0}, action, frame);
    return frame->Drop(parameter);
  }
};

TEST_F(ListDrag, DragsStartOnlyOnSelectedRowsAndCarryTheSelection)
{
  frame->SetTransferHandler(new TextListHandler);
  frame->GetSelection()->SetSelected(1, true);
  frame->GetSelection()->SetSelected(4, true);
  // 45 lies in row 2, which is not selected; 85 lies in the selected row 4 and yields both
  // selected rows, not just the one under the point.
  EXPECT_EQ(StartDrag(45), nullptr);
  TransferAction allowed = 0;
  std::unique_ptr<VelUIDataObject> data = StartDrag(85, &allowed);
  ASSERT_NE(data, nullptr);
  const std::vector<unsigned char> bytes = data->GetMimeData(kTestFormat)->GetData();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1,4");
  EXPECT_EQ(allowed, kTransferCopy | kTransferMove);
  EXPECT_FALSE(data->HasFormat(kMimeTypePointer));
  // Without a handler and without inner drag and drop nothing starts.
  frame->SetTransferHandler(nullptr);
  EXPECT_EQ(StartDrag(85), nullptr);
}

TEST_F(ListDrag, InnerMoveReordersTheSelectedRows)
{
  frame->SetInnerDragAndDropEnabled(true);
  frame->GetSelection()->SetSelected(2, true);
  frame->GetSelection()->SetSelected(5, true);
  TransferAction allowed = 0;
  std::unique_ptr<VelUIDataObject> data = StartDrag(45, &allowed);
  ASSERT_NE(data, nullptr);
  // Without a handler there is nothing to copy with, so an inner drag allows just the move.
  EXPECT_EQ(allowed, kTransferMove);
  EXPECT_TRUE(data->HasFormat(kMimeTypePointer));
  EXPECT_TRUE(Hover(*data, 80));
  EXPECT_EQ(frame->GetDropMode(), 1);
  EXPECT_TRUE(DropAt(*data, 80, kTransferMove));
  // 80 is the gap before row 4. Row 2 leaves from above that gap, so the target drops from 4 to 3,
  // and "2" and "5" go in together behind "3".
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"0", "1", "3", "2", "5", "4", "6", "7"}));
  // The selection follows the moved rows to their new indexes.
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{3, 4}));
  EXPECT_EQ(frame->GetDropMode(), 0);
  // The move happened here: the end of the drag removes nothing.
  frame->DragEnd(VelUIDragEndParameter(kTransferMove, frame));
  EXPECT_EQ(model.GetNumberOfItems(), 8);
}

TEST_F(ListDrag, AnInnerMoveTakesTheRowsOutAndInAsBatchesAndReportsTheSelectionOnce)
{
  frame->SetInnerDragAndDropEnabled(true);
  for (int row : {1, 2, 5})
    frame->GetSelection()->SetSelected(row, true);
  std::unique_ptr<VelUIDataObject> data = StartDrag(25);
  ASSERT_NE(data, nullptr);
  VelUITest::Log log;
  VelUITest::MessageLog listener(log);
  // Listening begins after the selecting and the drag start, so the log holds the messages of the
  // drop alone.
  listener.Listen(model);
  listener.Listen(*frame->GetSelection());
  EXPECT_TRUE(DropAt(*data, 80, kTransferMove));
  // Gap 4 loses the two rows 1 and 2 above it, which makes 2 the index of insertion.
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"0", "3", "1", "2", "5", "4", "6", "7"}));
  EXPECT_EQ(Selected(*frame->GetSelection()), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(frame->GetSelection()->GetLeadIndex(), 2);
  // Removal runs from the back, 5 before 1..2, so the earlier indexes stay valid. The inner batch
  // closes after the removals and the outer one after the insertion, and a single selection
  // message follows once the rows are settled.
  EXPECT_EQ(log, (VelUITest::Log{"bega", "bega", "limc rem 5..5", "limc rem 1..2", "enda", "limc ins 2..4", "enda",
                                 "lslc"}));
}

TEST_F(ListDrag, AnotherFramesPointerIsNoInnerDrag)
{
  frame->SetInnerDragAndDropEnabled(true);
  frame->GetSelection()->SetSelected(2, true);
  std::unique_ptr<VelUIDataObject> data = StartDrag(45);
  ASSERT_NE(data, nullptr);
  auto* other = new VelUIPaneListViewFrame(root.get());
  other->SetNumberOfColumns(1);
  other->SetRenderer(0, new TextRenderer);
  VelUIDefaultListModel otherModel;
  Fill(otherModel, {"x"});
  other->SetModel(&otherModel);
  // Inner dragging is enabled on both frames, so the refusal below comes from the data belonging
  // to the other frame.
  other->SetInnerDragAndDropEnabled(true);
  VelUIDragParameter parameter(data.get(), {5.0, 5.0}, frame, kTransferMove);
  EXPECT_FALSE(other->DragEnter(parameter));
  // Foreign data is refused without a handler too.
  std::unique_ptr<VelUIDataObject> foreignData = TestData("z");
  VelUIDragParameter foreign(foreignData.get(), {5.0, 5.0}, nullptr, kTransferCopy);
  EXPECT_FALSE(frame->DragEnter(foreign));
  // The model is a local and ends before the frame, which was made under the root.
  other->SetModel(nullptr);
}

TEST_F(ListDrag, InsertionIndexFollowsTheSortOrder)
{
  // The nearest gap counts: 49 / 20 is 2.45 and gives 2, while 51 / 20 is 2.55 and gives 3.
  EXPECT_EQ(frame->GetInsertionIndex({49.0, 0.0}), 2);
  EXPECT_EQ(frame->GetInsertionIndex({51.0, 0.0}), 3);
  EXPECT_EQ(frame->GetInsertionIndex({99.0, 0.0}), 5);
  header->SetSortInverted(true); // model order reversed: 7 6 5 ...
  // In reversed order gap g stands for model index 8 - g: above the top row it is 8, behind item
  // 7, and one row further down it is 7.
  EXPECT_EQ(frame->GetInsertionIndex({0.0, 0.0}), 8);
  EXPECT_EQ(frame->GetInsertionIndex({20.0, 0.0}), 7);
  frame->SetComparator(0, new VelUIStringModelComparator);
  // Gap 3 is under the point, but with a comparator the sort decides where a new item appears, so
  // 0 is returned.
  EXPECT_EQ(frame->GetInsertionIndex({60.0, 0.0}), 0);
}

TEST_F(ListDrag, NearARowBoundaryInsertsAndInsideARowDropsOnIt)
{
  frame->SetTransferHandler(new TextListHandler);
  auto* items = new ItemHandler;
  frame->SetModelTransferHandler(items);
  std::unique_ptr<VelUIDataObject> data = TestData("new");
  // Row 4 begins at 80. Three units from that edge still mean the gap before it (mode 1); four
  // units mean the row itself (mode 2).
  EXPECT_TRUE(Hover(*data, 83));
  EXPECT_EQ(frame->GetDropMode(), 1);
  EXPECT_EQ(frame->GetDropRow(), 4);
  EXPECT_TRUE(Hover(*data, 84));
  EXPECT_EQ(frame->GetDropMode(), 2);
  // The row is themed as selected to mark the drop target, although the selection is empty.
  EXPECT_TRUE(frame->GetPaneCache()[4][0]->GetThemeOptions().IsSelected());
  EXPECT_TRUE(DropAt(*data, 84, kTransferCopy));
  EXPECT_EQ(items->droppedOn, "4");
  // The row took the data, so the list handler inserted nothing.
  EXPECT_EQ(model.GetNumberOfItems(), 8);
  // A row that refuses leaves the insertion.
  items->accept = false;
  EXPECT_TRUE(Hover(*data, 84));
  EXPECT_EQ(frame->GetDropMode(), 1);
  // The same point now falls back to the nearest gap: 84 / 20 is 4.2, so the text goes in at 4.
  EXPECT_TRUE(DropAt(*data, 84, kTransferCopy));
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"0", "1", "2", "3", "new", "4", "5", "6", "7"}));
}

TEST_F(ListDrag, InsertionLineOpensAGapAboveTheDropRow)
{
  frame->SetTransferHandler(new TextListHandler);
  std::unique_ptr<VelUIDataObject> data = TestData("new");
  EXPECT_TRUE(Hover(*data, 41));
  const auto& cache = frame->GetPaneCache();
  EXPECT_EQ(cache[1][0]->GetParent()->GetLocalBounds().top, 20);
  // The gap is 2 high. Rows from the drop row down shift by it, 40 to 42 and 60 to 62, while row 1
  // stays at 20.
  EXPECT_EQ(cache[2][0]->GetParent()->GetLocalBounds().top, 42);
  EXPECT_EQ(cache[3][0]->GetParent()->GetLocalBounds().top, 62);
  // Data the list refuses ends the feedback.
  VelUIDataObject nothing;
  EXPECT_FALSE(Hover(nothing, 41));
  EXPECT_EQ(frame->GetDropMode(), 0);
  EXPECT_EQ(cache[2][0]->GetParent()->GetLocalBounds().top, 40);
  frame->DragLeave();
  EXPECT_EQ(frame->GetDropMode(), 0);
}

TEST_F(ListDrag, MovingToAnotherViewRemovesTheRowsCopyingDoesNot)
{
  frame->SetTransferHandler(new TextListHandler);
  frame->GetSelection()->SetSelected(1, true);
  frame->GetSelection()->SetSelected(6, true);
  // A pane other than the frame. DragEnd removes moved rows for such a target, but not when the
  // frame itself was the target, since the drop has then reordered them already.
  auto* target = new VelUIPaneContaining(root.get(), 0u);
  // No DragStart is needed: the rows to remove are those selected when the drag ends.
  frame->DragEnd(VelUIDragEndParameter(kTransferCopy, target));
  EXPECT_EQ(model.GetNumberOfItems(), 8);
  frame->DragEnd(VelUIDragEndParameter(kTransferMove, target));
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"0", "2", "3", "4", "5", "7"}));
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
}

TEST_F(ListDrag, DragImageShowsTheSelectedRowsInView)
{
  frame->GetSelection()->SetSelected(1, true);
  std::unique_ptr<VelUIDrawingImage> image(frame->MakeDragImage(VelUIDrawingBase::kOriginTopLeft));
  ASSERT_NE(image, nullptr);
  // The image has the size of the frame, not of the selected row, so a row keeps its place in it.
  EXPECT_EQ(image->GetWidth(), 200u);
  EXPECT_EQ(image->GetHeight(), 100u);
  EXPECT_EQ(image->GetScanLine(25)[4 * 10], 0xFF); // row 1
  EXPECT_EQ(image->GetScanLine(5)[4 * 10], 0);     // row 0
  EXPECT_EQ(image->GetScanLine(25)[4 * 150], 0);   // beyond the cell
}

} // namespace
