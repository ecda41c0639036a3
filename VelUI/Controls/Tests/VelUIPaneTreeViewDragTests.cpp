/*
 * Takes a tree frame through drag and drop by building the parameters of each stage by hand: a
 * start that yields a data object, hovering, the drop, and the end reported to the source. Data
 * travels either through a transfer handler, which turns text into leaves and back, or as a
 * pointer for moves within the frame. Results are read from the model's tree in pre-order and from
 * the frame's drop mode, row and depth. Points are given as vertical, then horizontal, and rows
 * are 20 pixels high, so a vertical of 50 is the middle of row 2.
 */
#include "TreeViewTestSupport.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUIModelTransferHandler.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

const char* const kTestFormat = "text/x-tree-test";

// The bytes carry no terminating null, so a reader must take the length from the vector. Tests
// that call this directly hold the result in a unique_ptr.
VelUIDataObject* TestData(const std::string& text)
{
  auto* data = new VelUIDataObject();
  data->AddMimeData(new VelUIPersistentMimeData(std::vector<unsigned char>(text.begin(), text.end()), kTestFormat));
  return data;
}

// Carries the first selected text; takes test data as a new leaf at the insertion path.
class TextTreeHandler : public VelUITreeModelTransferHandler {
public:
  bool CanCreateData(const VelUITreeModel&, const VelUITreeSelection&) const override { return true; }
  // The selection must not be empty, as its first path is dereferenced. Further selected items are
  // left out of the data.
  VelUIDataObject* CreateData(const VelUITreeModel& model, const VelUITreeSelection& selection) const override
  {
    return TestData(TextOf(model, *selection.Begin()));
  }
  TransferAction GetAllowedActions() const override { return kTransferCopy | kTransferMove; }
  bool CanAcceptData(const VelUITreeModel&, const VelUIDataObject& data, const VelUITreePath&) const override
  {
    return data.HasFormat(kTestFormat);
  }
  TransferAction GetSupportedActions(const VelUITreeModel&, const VelUIDataObject&, const VelUITreePath&) const override
  {
    return kTransferCopy;
  }
  // The last index of the path is the place among the siblings and the rest names the parent: [1,
  // 0] inserts as the first child of [1]. ToParent works on a copy because the last index is still
  // needed afterwards. A model that is not mutable makes the cast throw.
  void AcceptData(VelUITreeModel& model, const VelUIDataObject& data, const VelUITreePath& path,
                  TransferAction) override
  {
    // The result is dereferenced at once, which relies on CanAcceptData having found the format.
    const std::vector<unsigned char> bytes = data.GetMimeData(kTestFormat)->GetData();
    VelUITreePath node = path;
    node.ToParent();
    dynamic_cast<VelUIMutableTreeModel&>(model).InsertChildItem(
        GetItem(model, node), path.Back(),
        new VelUIStringTreeModel(MakeNode(Leaf(std::string(bytes.begin(), bytes.end())))));
    acceptedAt = path;
  }
  VelUITreePath acceptedAt;
};

// Takes test data dropped onto an item and remembers the item's text.
class ItemHandler : public VelUIModelTransferHandler {
public:
  bool CanAcceptData(const VelUIModel&, const VelUIDataObject& data) const override { return data.HasFormat(kTestFormat); }
  TransferAction GetSupportedActions(const VelUIModel&, const VelUIDataObject&) const override { return kTransferCopy; }
  void AcceptData(VelUIModel& model, const VelUIDataObject&, TransferAction) override
  {
    droppedOn = UTF8FromUni16String(static_cast<VelUIStringModel&>(model).GetString());
  }
  std::string droppedOn;
};

// Cells whose drag pictures have their platform image, so that drawings take them.
class PictureCell : public TextCell {
public:
  using TextCell::TextCell;

protected:
  VelUIDrawingImage* MakeDragImageSelf(VelUIDrawingBase::OriginLocation origin) const override
  {
    VelUIDrawingImage* image = TextCell::MakeDragImageSelf(origin);
    image->UpdateImage();
    return image;
  }
};

class PictureRenderer : public TextRenderer {
public:
  VelUIPane* CreatePane(VelUIPane* parent) override { return new PictureCell(parent, 60, 20); }
};

// The texts of the model's tree in pre-order, with the depth as leading dots.
void Collect(const VelUITreeModel& model, VelUIModel* item, int depth, std::vector<std::string>& texts)
{
  // The given item's own text is left out, so starting at the root lists its children without dots
  // and its grandchildren with one.
  for (int index = 0; index < model.GetNumberOfChildren(item); ++index) {
    VelUIModel* child = model.GetChildItem(item, index);
    texts.push_back(std::string(depth, '.') + UTF8FromUni16String(static_cast<VelUIStringModel*>(child)->GetString()));
    Collect(model, child, depth + 1, texts);
  }
}

class TreeDrag : public TreeFrameTest {
protected:
  // The root is hidden and the nodes start closed, which gives four rows, 0 to 3, for five items.
  TreeDrag() { Show(Node("root", {Leaf("0"), Node("1", {Leaf("1a")}), Leaf("2"), Leaf("3")})); }

  std::vector<std::string> Tree() const
  {
    std::vector<std::string> texts;
    Collect(model, model.GetRootItem(), 0, texts);
    return texts;
  }
  // Null when the frame supplied no data, which is how a refused drag shows. Releasing the object
  // from the parameter hands it to the caller, who can use it after the parameter is gone.
  std::unique_ptr<VelUIDataObject> StartDrag(double vertical, TransferAction* allowed = nullptr)
  {
    VelUIDragStartParameter start({vertical, 50.0});
    frame->DragStart(start);
    if (allowed)
      *allowed = start.GetAllowedActions();
    return std::unique_ptr<VelUIDataObject>(start.ReleaseDataObject());
  }
  bool Hover(const VelUIDataObject& data, double vertical, double horizontal = 30.0,
             TransferAction allowed = kTransferCopy | kTransferMove)
  {
    VelUIDragParameter parameter(&data, {vertical, horizontal}, nullptr, allowed);
    return frame->DragHover(parameter);
  }
  bool DropAt(const VelUIDataObject& data, double vertical, TransferAction action, double horizontal = 30.0)
  {
    VelUIDropParameter parameter(&data, {vertical, horizontal}, action, frame);
    return frame->Drop(parameter);
  }
};

TEST_F(TreeDrag, DragsStartOnlyOnSelectedRows)
{
  frame->SetTransferHandler(new TextTreeHandler);
  frame->GetSelection()->SetSelected(P({2}), true);
  // Vertical 10 is in row 0, which is not selected; 50 is in row 2, which is.
  EXPECT_EQ(StartDrag(10), nullptr);
  TransferAction allowed = 0;
  std::unique_ptr<VelUIDataObject> data = StartDrag(50, &allowed);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->HasFormat(kTestFormat));
  EXPECT_FALSE(data->HasFormat(kMimeTypePointer));
  EXPECT_EQ(allowed, kTransferCopy | kTransferMove);
  frame->SetTransferHandler(nullptr);
  EXPECT_EQ(StartDrag(50), nullptr);
}

TEST_F(TreeDrag, InsertionPathFollowsTheRowsAndThePointersLevel)
{
  frame->SetExpanded(P({1}), true);
  // Rows: 0, 1, 1a, 2, 3 at 20 pixels; gaps at row edges.
  EXPECT_EQ(frame->GetInsertionPath({2.0, 10.0}), P({0}));
  // Two pixels below the edge at 20, so the gap meant is the one between rows 0 and 1.
  EXPECT_EQ(frame->GetInsertionPath({22.0, 10.0}), P({1}));
  // Below an open node: into it, whatever the level.
  EXPECT_EQ(frame->GetInsertionPath({42.0, 10.0}), P({1, 0}));
  // Below its last child: inside it when the pointer is at the children's text, after it
  // otherwise.
  EXPECT_EQ(frame->GetInsertionPath({62.0, 4.0 + 2 * 19.0 + 2.0}), P({1, 1}));
  EXPECT_EQ(frame->GetInsertionPath({62.0, 10.0}), P({2}));
  // Past the end: after the last child of the root.
  EXPECT_EQ(frame->GetInsertionPath({98.0, 10.0}), P({4}));
  // With the sort inverted the line below a row inserts before its item.
  header->SetSortInverted(true);
  // Rows now: 3, 2, 1, 1a, 0.
  EXPECT_EQ(frame->GetInsertionPath({22.0, 10.0}), P({3}));
}

TEST_F(TreeDrag, InnerMoveKeepsOrderAndSelection)
{
  frame->SetInnerDragAndDropEnabled(true);
  frame->GetSelection()->SetSelected(P({0}), true);
  frame->GetSelection()->SetSelected(P({2}), true);
  TransferAction allowed = 0;
  std::unique_ptr<VelUIDataObject> data = StartDrag(10, &allowed);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(allowed, kTransferMove);
  EXPECT_TRUE(data->HasFormat(kMimeTypePointer));
  // The gap above row 3 ("3") at the top level: insertion path [3].
  EXPECT_TRUE(Hover(*data, 62.0, 10.0));
  EXPECT_EQ(frame->GetDropMode(), 1);
  EXPECT_EQ(frame->GetDropRow(), 3);
  EXPECT_TRUE(DropAt(*data, 62.0, kTransferMove, 10.0));
  // Two of the places before [3] fall away with the moved items, so the insertion ends up at index
  // 3 − 2 = 1. There "0" and "2" go in side by side in their old order, after "1" and before "3".
  EXPECT_EQ(Tree(), (std::vector<std::string>{"1", ".1a", "0", "2", "3"}));
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (std::vector<VelUITreePath>{P({1}), P({2})}));
  EXPECT_EQ(frame->GetDropMode(), 0);
  // The move happened here: the end of the drag removes nothing.
  frame->DragEnd(VelUIDragEndParameter(kTransferMove, frame));
  EXPECT_EQ(Tree().size(), 5u);
}

TEST_F(TreeDrag, ANodeCannotBeDroppedIntoItselfAndAnotherPaneIsRefused)
{
  frame->SetInnerDragAndDropEnabled(true);
  frame->SetExpanded(P({1}), true);
  frame->GetSelection()->SetSelected(P({1}), true);
  std::unique_ptr<VelUIDataObject> data = StartDrag(30);
  ASSERT_NE(data, nullptr);
  // Into "1" below "1a": refused, nothing moves.
  EXPECT_FALSE(DropAt(*data, 42.0, kTransferMove, 10.0));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"0", "1", ".1a", "2", "3"}));
  // Just before itself: nothing out of order.
  EXPECT_TRUE(DropAt(*data, 22.0, kTransferMove, 10.0));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"0", "1", ".1a", "2", "3"}));
  // Another frame's pointer is no inner drag; without a handler it is refused.
  std::unique_ptr<VelUIDataObject> foreign(new VelUIDataObject());
  int elsewhere = 0;
  foreign->AddMimeData(new VelUIPointerMimeData(&elsewhere));
  EXPECT_FALSE(Hover(*foreign, 22.0));
  EXPECT_EQ(frame->GetDropMode(), 0);
}

TEST_F(TreeDrag, DropsBetweenRowsOpenTheReceivingNode)
{
  frame->SetTransferHandler(new TextTreeHandler);
  std::unique_ptr<VelUIDataObject> data(TestData("new"));
  frame->SetExpanded(P({1}), true);
  frame->SetExpanded(P({1}), false);
  // Below "1" (closed) at its child level: into it.
  EXPECT_TRUE(DropAt(*data, 42.0, kTransferCopy, 4.0 + 2 * 19.0 + 2.0));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"0", "1", ".new", ".1a", "2", "3"}));
  // The node was closed right before the drop, so it was the drop that opened it.
  EXPECT_TRUE(frame->IsExpanded(P({1})));
}

TEST_F(TreeDrag, TheMiddleOfARowPrefersADropOntoIt)
{
  auto* handler = new TextTreeHandler;
  auto* itemHandler = new ItemHandler;
  frame->SetTransferHandler(handler);
  frame->SetModelTransferHandler(itemHandler);
  std::unique_ptr<VelUIDataObject> data(TestData("x"));
  EXPECT_TRUE(Hover(*data, 50.0));
  // Mode 2 is a drop onto a row, 1 a line between rows and 0 no drop. Vertical 50 is the middle of
  // row 2, which runs from 40 to 60.
  EXPECT_EQ(frame->GetDropMode(), 2);
  EXPECT_EQ(frame->GetDropRow(), 2);
  EXPECT_TRUE(frame->GetRowPane(2)->GetThemeOptions().IsSelected());
  // Near a row's edge the insertion line wins.
  EXPECT_TRUE(Hover(*data, 41.0));
  EXPECT_EQ(frame->GetDropMode(), 1);
  // The insertion line opens a gap of 2 pixels above the drop row.
  EXPECT_EQ(frame->GetDropRow(), 2);
  EXPECT_FALSE(frame->GetRowPane(2)->GetThemeOptions().IsSelected());
  // Row 1 stays where it was, while row 2 moves from 40 to 42 and row 3 from 60 to 62. Points
  // tested while a line is shown have to allow for this shift.
  EXPECT_EQ(frame->GetRowPane(1)->GetLocalBounds().top, 20);
  EXPECT_EQ(frame->GetRowPane(2)->GetLocalBounds().top, 42);
  EXPECT_EQ(frame->GetRowPane(3)->GetLocalBounds().top, 62);
  // With the gap open row 2 runs from 42 to 62, so 50 is still well inside it and the item handler
  // takes the drop.
  EXPECT_TRUE(DropAt(*data, 50.0, kTransferCopy));
  EXPECT_EQ(itemHandler->droppedOn, "2");
  EXPECT_EQ(Tree().size(), 5u);
  frame->DragLeave();
  EXPECT_EQ(frame->GetDropMode(), 0);
}

// A frame whose drawing the test can call.
class DrawableFrame : public VelUIPaneTreeViewFrame {
public:
  using VelUIPaneTreeViewFrame::DrawSelf;
  using VelUIPaneTreeViewFrame::VelUIPaneTreeViewFrame;
};

TEST_F(TreeDrag, TheInsertionLineStartsAtTheLevelOfTheInsertion)
{
  auto* drawable = new DrawableFrame(root.get());
  auto* ownHeader = new VelUIPaneListHeader(root.get(), 0);
  drawable->SetHeader(ownHeader);
  drawable->SetLocalBounds(Rect(0, 0, 100, 200));
  drawable->SetNumberOfColumns(1);
  drawable->SetRenderer(0, new TextRenderer);
  drawable->SetShowRoot(false);
  drawable->SetModel(&model);
  drawable->SetExpanded(P({1}), true);
  drawable->SetTransferHandler(new TextTreeHandler);
  std::unique_ptr<VelUIDataObject> data(TestData("x"));
  // Below "1a" (row 2) at the children's text: insertion path [1, 1], depth 2.
  VelUIDragParameter parameter(data.get(), {62.0, 4.0 + 2 * 19.0 + 2.0}, nullptr, kTransferCopy);
  ASSERT_TRUE(drawable->DragHover(parameter));
  EXPECT_EQ(drawable->GetDropDepth(), 2);
  RecordingDrawingContext context;
  {
    // DrawSelf is given no context, so the paint scope has to be open around the call for the
    // drawing to reach the recording.
    VelUIPaintScope paint(*drawable, context);
    drawable->DrawSelf(Rect(0, 0, 100, 200));
  }
  // Top at the drop row, left at 4 + (2 - 0 - 1 + 1) × 19.
  const std::string line = "FillRectangle " + VelUIRecordingDrawingBaseImp::Text(VelUIDrawingBase::RectD(Rect(60, 42, 62, 200)));
  // The line is 2 pixels high at the edge between "1a" and "2", from 60 to 62, and runs from 42 to
  // the frame's right side at 200.
  EXPECT_NE(std::find(context.operations.begin(), context.operations.end(), line), context.operations.end())
      << testing::PrintToString(context.operations);
  // The model and the header are objects with lifetimes of their own, so the frame lets go of both
  // before the test ends.
  drawable->SetModel(nullptr);
  drawable->SetHeader(nullptr);
}

TEST_F(TreeDrag, AMoveToAnotherPaneRemovesTheRows)
{
  frame->SetTransferHandler(new TextTreeHandler);
  frame->SetExpanded(P({1}), true);
  frame->GetSelection()->SetSelected(P({1}), true);
  // A child is selected together with its parent. Removing [1] already takes [1, 0] along, so the
  // child must not be removed a second time.
  frame->GetSelection()->SetSelected(P({1, 0}), true);
  frame->GetSelection()->SetSelected(P({3}), true);
  frame->DragEnd(VelUIDragEndParameter(kTransferCopy, root.get()));
  EXPECT_EQ(Tree().size(), 5u);
  // Removing "1" shifts "3" from index 3 to 2; the outcome shows that the right item still goes.
  frame->DragEnd(VelUIDragEndParameter(kTransferMove, root.get()));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"0", "2"}));
}

TEST_F(TreeDrag, DragImageHoldsTheSelectedRows)
{
  VelUIRecordingDrawingImpFactory drawingFactory;
  VelUIDrawingImpFactory::SetInstance(&drawingFactory);
  frame->SetRenderer(0, new PictureRenderer);
  frame->GetSelection()->SetSelected(P({1}), true);
  std::unique_ptr<VelUIDrawingImage> image(frame->MakeDragImage(VelUIDrawingBase::kOriginTopLeft));
  // Reset before the first ASSERT, which returns from the test on failure and would otherwise
  // leave the global instance pointing to a destroyed local.
  VelUIDrawingImpFactory::SetInstance(nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 200u);
  EXPECT_EQ(image->GetHeight(), 100u);
  EXPECT_EQ(image->GetImageFormat(), VelUIDrawingImage::kFormatPremultipliedARGB);
  // Only row 1's cell (60 by 20, as the cell draws itself) at its place in the frame.
  const VelUIPane* cell = frame->GetPaneCache()[1][0];
  // The cell's bounds are relative to its row and the row's to the frame, so the two lefts add up.
  const int left = cell->GetParent()->GetLocalBounds().left + cell->GetLocalBounds().left;
  int images = 0;
  for (const std::string& operation : drawingFactory.operations) {
    if (operation.rfind("DrawImage", 0) != 0)
      continue;
    ++images;
    EXPECT_NE(operation.find("60x20"), std::string::npos) << operation;
    EXPECT_NE(operation.find(VelUIRecordingDrawingBaseImp::Text(VelUIDrawingBase::RectD(Rect(20, left, 40, left + 60)))),
              std::string::npos)
        << operation;
  }
  // Without this count the loop would also pass when nothing was drawn.
  EXPECT_EQ(images, 1);
}

} // namespace
