#include "CoreTestSupport.h"
#include "VelUI/Core/NoReflowFillerView.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// A cell 50 wide and 20 high that remembers the item it shows and which renderer made it.
class Cell : public VelUIPaneContaining {
public:
  Cell(VelUIPane* parent, int maker) : VelUIPaneContaining(parent, 0u), maker(maker) {}
  const int maker; // the making renderer's serial
  VelUIModel* item = nullptr;
  bool selected = false;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override
  {
    width = 50;
    height = 20;
  }
};

class CellRenderer : public VelUIModelRenderer {
public:
  VelUIPane* CreatePane(VelUIPane* parent) override
  {
    ++creates;
    return new Cell(parent, serial);
  }
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override
  {
    ++updates;
    auto& cell = static_cast<Cell&>(pane);
    cell.item = model;
    cell.selected = options.ShowSelected();
  }
  int creates = 0;
  int updates = 0;
  // Identifies the renderer after it is gone: addresses of deleted objects get reused.
  const int serial = ++lastSerial;
  static inline int lastSerial = 0;
};

// A frame under a root pane with both bars, over a model of `count` string items.
class FillerTest : public ApplicationTest {
protected:
  FillerTest() : window(std::make_unique<TestWindow>("window", log))
  {
    auto rootPane = std::make_unique<TestPane>(Rect(100, 200, 400, 600));
    root = rootPane.get();
    window->SetWindowPane(std::move(rootPane));
    root->SetLocalBounds(Rect(100, 200, 400, 600));
    horizontalBar = new VelUIPaneScrollBar(root, 0, VelUIPaneScrollBar::kOrientationHorizontal);
    verticalBar = new VelUIPaneScrollBar(root, 0, VelUIPaneScrollBar::kOrientationVertical);
    frame = new NoReflowFillerViewFrame(root);
    frame->SetHorizontalScrollBar(horizontalBar);
    frame->SetVerticalScrollBar(verticalBar);
  }

  // `rows` x `columns` cells of 20 x 50.
  void Setup(int items, int rowCount, int rows, int columns)
  {
    for (int i = 0; i < items; ++i)
      model.PushBackItem(new VelUIPersistentStringModel(Uni16String()));
    frame->SetLocalBounds(Rect(0, 0, rows * 20, columns * 50));
    renderer = new CellRenderer;
    frame->SetRenderer(renderer);
    frame->SetNumberOfRows(rowCount);
    frame->SetModel(&model);
  }

  // The model indices the visible cells show, in cache order.
  std::vector<int> Shown() const
  {
    std::vector<int> shown;
    for (VelUIPane* pane : frame->GetCellPanes()) {
      if (!pane->GetParent()->IsVisible())
        continue;
      VelUIModel* item = static_cast<Cell*>(pane)->item;
      for (int i = 0; i < model.GetNumberOfItems(); ++i)
        if (model.GetItem(i) == item)
          shown.push_back(i);
    }
    return shown;
  }
  static VelUIRecordingScrollBarImp& Half(VelUIPaneScrollBar* bar)
  {
    return dynamic_cast<VelUIRecordingScrollBarImp&>(*bar->GetImp());
  }
  std::vector<int> Selected() const
  {
    return std::vector<int>(frame->GetSelection()->Begin(), frame->GetSelection()->End());
  }
  void Key(unsigned int code)
  {
    VelUIKeyboardEvent event(FourCC("keyd"), code, 0, 0, Uni16String());
    frame->HandleEvent(event);
    EXPECT_TRUE(event.IsHandled()) << code;
  }

  std::unique_ptr<TestWindow> window;
  TestPane* root = nullptr;
  VelUIPaneScrollBar* horizontalBar = nullptr;
  VelUIPaneScrollBar* verticalBar = nullptr;
  NoReflowFillerViewFrame* frame = nullptr;
  CellRenderer* renderer = nullptr;
  VelUIDefaultListModel model;
};

} // namespace

TEST_F(FillerTest, ItemsFillColumnsOfTheRowCountAndTheCellsAreReusedAsTheViewScrolls)
{
  Setup(10, 3, 3, 2);
  EXPECT_EQ(frame->GetItemWidth(), 50);
  EXPECT_EQ(frame->GetItemHeight(), 20);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  const std::vector<VelUIPane*> cells = frame->GetCellPanes();
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[4]->GetParent()->GetLocalBounds(), Rect(20, 50, 40, 100));
  EXPECT_EQ(Half(horizontalBar).shown.total, 4);
  EXPECT_EQ(Half(horizontalBar).shown.visible, 2);

  Half(horizontalBar).UserMovesTo(2);
  EXPECT_EQ(frame->GetFirstColumn(), 2);
  EXPECT_EQ(Shown(), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_EQ(frame->GetCellPanes(), cells); // the same panes, showing other items
  EXPECT_FALSE(cells[4]->GetParent()->IsVisible());
  EXPECT_EQ(static_cast<Cell*>(cells[5])->item, nullptr);
}

TEST_F(FillerTest, TheVerticalBarChoosesTheFirstRowWithinEveryColumn)
{
  Setup(14, 7, 4, 2);
  EXPECT_EQ(Half(verticalBar).shown.total, 7);
  EXPECT_EQ(Half(verticalBar).shown.visible, 4);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 7, 8, 9, 10}));
  Half(verticalBar).UserMovesTo(3);
  EXPECT_EQ(Shown(), (std::vector<int>{3, 4, 5, 6, 10, 11, 12, 13}));
}

TEST_F(FillerTest, AnEmptyModelShowsNoCellAndNoColumns)
{
  Setup(0, 3, 3, 2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(frame->GetCellPanes().size(), 6u);
  for (VelUIPane* cell : frame->GetCellPanes())
    EXPECT_EQ(static_cast<Cell*>(cell)->item, nullptr);
  EXPECT_EQ(Half(horizontalBar).shown.total, 0);
}

TEST_F(FillerTest, ArrowKeysMoveTheSelectionAndScrollItIntoView)
{
  Setup(10, 3, 3, 2);
  frame->SetSelectionMode(NoReflowFillerViewPane::kSelectionSingle);
  Key(124); // right, nothing selected: the first item
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  Key(125); // down: as many items on as whole columns fit (2)
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  frame->GetSelection()->Clear();
  frame->GetSelection()->SetLeadIndex(-1);
  Key(123); // left, nothing selected: the last item, whose column is brought into view
  EXPECT_EQ(Selected(), (std::vector<int>{9}));
  // Column 3 became the first; the bar keeps its last page full and brings the view back to 2.
  EXPECT_EQ(frame->GetFirstColumn(), 2);
  EXPECT_EQ(Shown(), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_TRUE(static_cast<Cell*>(frame->GetCellPanes()[3])->selected);

  // Without a selector the keys go on.
  frame->SetSelectionMode(0);
  VelUIKeyboardEvent event(FourCC("keyd"), 124, 0, 0, Uni16String());
  frame->HandleEvent(event);
  EXPECT_FALSE(event.IsHandled());
}

TEST_F(FillerTest, AClickSelectsTheItemUnderItAndBesideTheItemsPassesNone)
{
  Setup(10, 3, 3, 2);
  frame->SetSelectionMode(NoReflowFillerViewPane::kSelectionMultiple);
  frame->DoClickAction(VelUIPane::ClickActionParameters({25, 60}, 0, 1));
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
  Half(horizontalBar).UserMovesTo(2); // column 3 holds only item 9
  frame->DoClickAction(VelUIPane::ClickActionParameters({30, 60}, 0, 1));
  EXPECT_TRUE(Selected().empty());
  frame->DoClickAction(VelUIPane::ClickActionParameters({10, 60}, 0, 1));
  EXPECT_EQ(Selected(), (std::vector<int>{9}));
  frame->DoClickAction(VelUIPane::ClickActionParameters({10, 500}, 0, 1)); // beyond the columns
  EXPECT_EQ(Selected(), (std::vector<int>{9}));
}

TEST_F(FillerTest, ANewRendererMeasuresAgainAndMakesNewCells)
{
  Setup(10, 3, 3, 2);
  EXPECT_EQ(renderer->creates, 7); // the probe and six cells
  auto* second = new CellRenderer;
  frame->SetRenderer(second);
  EXPECT_EQ(second->creates, 7);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (VelUIPane* cell : frame->GetCellPanes())
    EXPECT_EQ(static_cast<Cell*>(cell)->maker, second->serial) << "a cell of the old renderer is kept";
}

TEST_F(FillerTest, LosingTheFocusRethemesTheCellsWithoutRenderingThem)
{
  Setup(10, 3, 3, 2);
  frame->GainedFocus();
  EXPECT_TRUE(frame->GetCellPanes()[0]->GetParent()->GetThemeOptions().IsActive());
  const int updates = renderer->updates;
  frame->LostFocus();
  EXPECT_EQ(renderer->updates, updates);
  EXPECT_FALSE(frame->GetCellPanes()[0]->GetParent()->GetThemeOptions().IsActive());
  frame->GainedFocus();
  EXPECT_EQ(renderer->updates, updates + 6);
}

TEST_F(FillerTest, ModelChangesShiftOrClearTheSelection)
{
  Setup(10, 3, 3, 2);
  frame->SetSelectionMode(NoReflowFillerViewPane::kSelectionSingle);
  frame->Select(4);
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
  model.InsertItem(0, new VelUIPersistentStringModel(Uni16String()));
  EXPECT_EQ(Selected(), (std::vector<int>{5}));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(static_cast<Cell*>(frame->GetCellPanes()[5])->selected);
  model.NotifyModelChanged();
  EXPECT_TRUE(Selected().empty());
}

TEST_F(FillerTest, TheScrollViewHandsItsBarsToItsFrame)
{
  auto* view = new NoReflowFillerViewPane(root, 0);
  EXPECT_EQ(view->GetClassID(), FourCC("ls2p"));
  EXPECT_EQ(view->GetFrame()->GetClassID(), FourCC("ls2f"));
  EXPECT_EQ(view->GetViewport(), view->GetFrame());
  EXPECT_EQ(view->GetFrame()->GetThemeID(), FourCC("itms"));
  EXPECT_TRUE(view->GetHorizontalScrollBar()->IsListener(view->GetFrame()));
  EXPECT_TRUE(view->GetVerticalScrollBar()->IsListener(view->GetFrame()));
  view->SetNumberOfRows(0); // at least one row
  EXPECT_EQ(view->GetFrame()->GetNumberOfRows(), 1);
}
