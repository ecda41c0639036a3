#include "ListViewTestSupport.h"
#include "VelSys/FileSpec.h"
#include "VelSys/Packages.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelUI/Controls/VelUIPaneDynamicListView.h"
#include "VelUI/Models/VelUIModelFactory.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Makes items "new0", "new1", ...
class TextFactory : public VelUIModelFactory {
public:
  bool CanCreateModel(const VelUIModel*) override { return allowed; }
  VelUIModel* CreateModel(const VelUIModel*) override
  {
    return new VelUIPersistentStringModel(U("new" + std::to_string(made++)));
  }
  bool allowed = true;
  int made = 0;
};

class InfoFactory : public VelUIPaneFactory {
public:
  VelUIPane* Create(VelUIPane* parent) const override { return new TextCell(parent, 80, 30); }
};

// A frame 50 high and 300 wide under the root, with a vertical bar; rows of 20. The rows'
// add and remove buttons have no images here (an empty resource folder), so the rows are as
// high as their content.
class DynamicList : public ControlsTest {
protected:
  DynamicList()
  {
    VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec::FromPath(noImages.Path()));
    bar = new VelUIPaneScrollBar(root.get(), 0, VelUIPaneScrollBar::kOrientationVertical);
    frame = new VelUIPaneDynamicListViewFrame(root.get());
    frame->SetLocalBounds(Rect(0, 0, 50, 300));
    frame->SetVerticalScrollBar(bar);
    frame->SetRenderer(new TextRenderer);
    frame->SetFactory(factory = new TextFactory);
    frame->SetInfoPaneFactory(new InfoFactory);
  }
  ~DynamicList() override
  {
    frame->SetModel(nullptr);
    frame->SetVerticalScrollBar(nullptr);
    VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec());
  }

  std::vector<std::string> ShownTexts() const
  {
    std::vector<std::string> texts;
    for (VelUIPaneDynamicListViewItem* row : frame->GetPaneCache())
      if (row->IsVisible())
        texts.push_back(static_cast<TextCell*>(row->GetContent())->text);
    return texts;
  }
  static void Press(VelUIPane* button) { button->DoHitAction(VelUIPane::HitActionParameters()); }

  VelSysTesting::TemporaryFolder noImages;
  VelUIDefaultListModel model;
  VelUIPaneScrollBar* bar = nullptr;
  VelUIPaneDynamicListViewFrame* frame = nullptr;
  TextFactory* factory = nullptr;
};

TEST_F(DynamicList, EmptyModelShowsTheInformationRowWhoseAddButtonInsertsFirst)
{
  EXPECT_EQ(frame->GetClassID(), FourCC("dlsf"));
  VelUIPaneDynamicListViewItem* info = frame->GetInfoRow();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetClassID(), FourCC("dlvi"));
  EXPECT_TRUE(info->IsVisible());
  EXPECT_FALSE(info->GetAddButton()->IsEnabled()); // no model yet
  frame->SetModel(&model);
  EXPECT_EQ(frame->GetInfoPaneHeight(), 30);
  EXPECT_TRUE(info->GetAddButton()->IsEnabled());
  EXPECT_FALSE(info->GetRemoveButton()->IsEnabled());
  EXPECT_TRUE(ShownTexts().empty());
  Press(info->GetAddButton());
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"new0"}));
  EXPECT_FALSE(info->IsVisible());
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"new0"}));
  // Removing the only item brings the information row back.
  Press(frame->GetPaneCache()[0]->GetRemoveButton());
  EXPECT_EQ(model.GetNumberOfItems(), 0);
  EXPECT_TRUE(info->IsVisible());
  factory->allowed = false;
  frame->Update();
  EXPECT_FALSE(info->GetAddButton()->IsEnabled());
}

TEST_F(DynamicList, OnlyTheRowsThatFitExist)
{
  Fill(model, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  frame->SetModel(&model);
  EXPECT_EQ(frame->GetRowHeight(), 20);
  EXPECT_EQ(frame->GetPaneCache().size(), 3u);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"0", "1", "2"}));
  // The content fills the row but for the buttons on the right.
  const VelUIPaneDynamicListViewItem& row = *frame->GetPaneCache()[1];
  EXPECT_EQ(row.GetLocalBounds(), Rect(20, 0, 40, 300));
  EXPECT_EQ(row.GetContent()->GetLocalBounds().left, 0);
  EXPECT_LT(row.GetContent()->GetLocalBounds().right, row.GetRemoveButton()->GetLocalBounds().left);
  EXPECT_LE(row.GetRemoveButton()->GetLocalBounds().right, row.GetAddButton()->GetLocalBounds().left);
  int32_t total = 0, visible = 0, position = 0;
  bar->GetScrollBarInfo(total, visible, position);
  EXPECT_EQ(total, 10);
  EXPECT_EQ(visible, 2);
  EXPECT_EQ(bar->GetScrollBarPage(), 2u);
  // Scrolling by one row reuses the panes and flips every row's alternate flag.
  const bool alternate = frame->GetPaneCache()[0]->GetThemeOptions().IsAlternate();
  dynamic_cast<VelUIRecordingScrollBarImp&>(*bar->GetImp()).UserMovesTo(1);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NE(frame->GetPaneCache()[0]->GetThemeOptions().IsAlternate(), alternate);
  EXPECT_EQ(frame->GetPaneCache().size(), 3u);
  frame->ScrollTo(2); // fully visible: nothing changes
  EXPECT_EQ(frame->GetFirstVisibleItem(), 1);
  frame->ScrollTo(9);
  EXPECT_EQ(frame->GetFirstVisibleItem(), 8);
  frame->ScrollTo(0);
  EXPECT_EQ(frame->GetFirstVisibleItem(), 0);
}

TEST_F(DynamicList, AddingAfterTheLastFullyVisibleRowScrollsByOne)
{
  Fill(model, {"0", "1", "2", "3"});
  frame->SetModel(&model);
  Press(frame->GetPaneCache()[1]->GetAddButton());
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"0", "1", "new0", "2", "3"}));
  EXPECT_EQ(frame->GetFirstVisibleItem(), 1);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"1", "new0", "2"}));
  Press(frame->GetPaneCache()[0]->GetRemoveButton());
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"0", "new0", "2", "3"}));
  // A factory that makes nothing leaves the list as it is.
  factory->allowed = false;
  frame->Update();
  EXPECT_FALSE(frame->GetPaneCache()[0]->GetAddButton()->IsEnabled());
}

TEST_F(DynamicList, ADestroyedModelIsForgotten)
{
  {
    VelUIDefaultListModel shortLived;
    Fill(shortLived, {"a"});
    frame->SetModel(&shortLived);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"a"}));
  }
  EXPECT_EQ(frame->GetModel(), nullptr);
  EXPECT_TRUE(ShownTexts().empty());
  EXPECT_TRUE(frame->GetInfoRow()->IsVisible());
  EXPECT_FALSE(frame->GetInfoRow()->GetAddButton()->IsEnabled());
}

TEST_F(DynamicList, ViewHoldsTheFrameAsItsViewport)
{
  auto* view = new VelUIPaneDynamicListView(root.get(), 9);
  EXPECT_EQ(view->GetClassID(), FourCC("dlsv"));
  EXPECT_EQ(view->GetViewport(), view->GetFrame());
  EXPECT_EQ(view->GetHorizontalScrollBarPolicy(), VelUIPaneScrollView::kPolicyNever);
  view->SetLocalBounds(Rect(0, 0, 100, 300));
  view->UpdateGeometry();
  view->SetRenderer(new TextRenderer);
  view->SetModel(&model);
  model.PushBackItem(new VelUIPersistentStringModel(U("x")));
  EXPECT_EQ(view->GetRowHeight(), 20);
  view->SetModel(nullptr);
}

} // namespace
