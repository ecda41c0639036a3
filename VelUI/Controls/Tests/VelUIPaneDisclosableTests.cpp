#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIDisclosablePaneLayout.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneDisclosableView.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelImager.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include "VelSys/Preferences.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

std::vector<unsigned long> Codes(const MessageLog& log, const VelSys::Broadcaster* sender)
{
  std::vector<unsigned long> codes;
  for (const MessageLog::Message& message : log.messages)
    if (message.sender == sender)
      codes.push_back(message.code);
  return codes;
}

// A disclosable pane 200 by 300 with a view whose standard size is 120 by 80.
class DisclosableTest : public ControlsTest {
protected:
  DisclosableTest()
  {
    pane = new VelUIPaneDisclosablePane(root.get(), true);
    pane->SetLocalBounds(Rect(0, 0, 200, 300));
    view = new VelUIPaneContaining(pane, 0u);
    view->SetMinimumSize(120, 80);
    pane->SetView(view);
    pane->AddListener(&log);
  }

  VelUIRecordingDisclosureButtonImp& Triangle() const
  {
    return dynamic_cast<VelUIRecordingDisclosureButtonImp&>(*pane->GetDisclosureButton()->GetImp());
  }

  VelUIPaneDisclosablePane* pane = nullptr;
  VelUIPaneContaining* view = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(DisclosableTest, ANewPaneIsClosedAndItsViewLayoutTakesNoRoom)
{
  EXPECT_EQ(pane->GetClassID(), FourCC("dscp"));
  EXPECT_FALSE(pane->IsDisclosed());
  EXPECT_FALSE(view->IsVisible());
  VelUIDisclosablePaneLayout layout;
  layout.SetView(view);
  unsigned int width = 9, height = 9;
  layout.GetStandardSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(0u, 0u));
  layout.GetPreferedSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(0u, 0u));
  const Rect before = view->GetLocalBounds();
  layout.SetGeometry(1, 2, 50, 60);
  EXPECT_EQ(view->GetLocalBounds(), before); // the view keeps its bounds while closed
  EXPECT_FALSE(layout.HasHeightForWidth());
  layout.SetDisclosed(true);
  layout.GetStandardSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(120u, 80u));
  layout.SetGeometry(1, 2, 50, 60);
  EXPECT_EQ(view->GetLocalBounds(), Rect(2, 1, 62, 51));
  layout.SetView(nullptr);
  EXPECT_EQ(layout.GetHeightForWidth(100), -1);
}

TEST_F(DisclosableTest, DisclosingShowsAndPlacesTheViewAndReportsEachChangeOnce)
{
  pane->SetDisclosed(true);
  EXPECT_TRUE(pane->IsDisclosed());
  EXPECT_TRUE(Triangle().disclosed);
  EXPECT_TRUE(view->IsVisible());
  // Under the whole title row, 5 below it, to the pane's full width.
  const Rect placed = view->GetLocalBounds();
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.right, 300);
  EXPECT_EQ(placed.bottom, 200);
  EXPECT_GT(placed.top, 5);
  EXPECT_EQ(Codes(log, pane), std::vector<unsigned long>{FourCC("pval")});
  pane->SetDisclosed(true);
  EXPECT_EQ(log.messages.size(), 1u);
  unsigned int width = 0, height = 0;
  pane->GetStandardSize(width, height);
  EXPECT_GE(height, 80u + 5u);

  pane->SetDisclosed(false);
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(view->GetLocalBounds(), placed);
  pane->GetStandardSize(width, height);
  EXPECT_LT(height, 80u);
}

TEST_F(DisclosableTest, AClickOnTheTriangleSendsPvalThenPvlu)
{
  Triangle().Click();
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(Codes(log, pane), (std::vector<unsigned long>{FourCC("pval"), FourCC("pvlu")}));
  log.messages.clear();
  Triangle().Click();
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(Codes(log, pane), (std::vector<unsigned long>{FourCC("pval"), FourCC("pvlu")}));
}

TEST_F(DisclosableTest, AnIndentedViewLinesUpUnderTheTitle)
{
  auto* indented = new VelUIPaneDisclosablePane(root.get(), false);
  dynamic_cast<VelUIRecordingDisclosureButtonImp&>(*indented->GetDisclosureButton()->GetImp()).standardSize = Rect(0, 0, 13, 13);
  indented->SetLocalBounds(Rect(0, 0, 200, 300));
  auto* inner = new VelUIPaneContaining(indented, 0u);
  indented->SetView(inner);
  indented->SetDisclosed(true);
  EXPECT_EQ(inner->GetLocalBounds().left, indented->GetTitlePane()->GetLocalBounds().left);
  EXPECT_EQ(inner->GetLocalBounds().left, 13 + 5); // past the triangle and the spacing
}

TEST_F(DisclosableTest, TitlePaneAndImageCanBeReplaced)
{
  pane->SetTitle(u"Section");
  EXPECT_EQ(pane->GetTitlePane()->GetText(), u"Section");
  auto* own = new VelUIPaneContaining(pane, 0u);
  own->SetMinimumSize(40, 12);
  pane->SetTitlePane(own);
  EXPECT_EQ(pane->GetTitlePane(), own);
  EXPECT_GT(own->GetLocalBounds().GetWidth(), 40); // the title takes the row's free width

  auto* image = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 16, 16);
  pane->SetImage(image, true);
  EXPECT_TRUE(pane->GetImagePane()->IsVisible());
  pane->SetImage(nullptr, false);
  EXPECT_FALSE(pane->GetImagePane()->IsVisible());
}

TEST_F(DisclosableTest, BusyJoinsTheTitleRowForGoodAndShowsTheIndicatorOnlyWhileBusy)
{
  pane->SetTitle(u"Section");
  VelUIPaneBusyIndicator* busy = pane->GetBusyIndicator();
  auto& half = dynamic_cast<VelUIRecordingBusyIndicatorImp&>(*busy->GetImp());
  half.standardSize = Rect(0, 0, 16, 16);
  EXPECT_FALSE(busy->IsVisible());
  pane->UpdateGeometry();
  const int titleWidth = pane->GetTitlePane()->GetLocalBounds().GetWidth();
  pane->SetBusy(false);
  EXPECT_FALSE(busy->IsVisible());
  EXPECT_EQ(half.animations, 1);
  // The item takes its room in the row although the indicator is hidden.
  EXPECT_EQ(pane->GetTitlePane()->GetLocalBounds().GetWidth(), titleWidth - 16 - 5);
  pane->SetBusy(true);
  EXPECT_TRUE(busy->IsVisible());
  EXPECT_EQ(busy->GetLocalBounds().GetWidth(), 16);
}

TEST_F(DisclosableTest, TheOpenStateIsSavedAndRestored)
{
  VelSys::PreferencesGroupRef group = VelSys::PreferencesGroup::Create();
  pane->SetDisclosed(true);
  pane->SaveState(group.get());
  EXPECT_TRUE(group->GetSubGroup("DisclosableView")->GetBoolean("Disclosed"));
  pane->SetDisclosed(false);
  pane->RestoreState(group.get());
  EXPECT_TRUE(pane->IsDisclosed());
  EXPECT_TRUE(view->IsVisible());
  pane->RestoreState(VelSys::PreferencesGroup::Create().get());
  pane->RestoreState(nullptr);
  EXPECT_TRUE(pane->IsDisclosed());
}

namespace {

class NamedModel : public VelUIModel {
public:
  explicit NamedModel(Uni16String name) : name(std::move(name)) {}
  Uni16String name;
};

class NameFormatter : public VelUIModelFormatter {
public:
  explicit NameFormatter(Uni16String prefix) : prefix(std::move(prefix)) {}
  Uni16String GetString(const VelUIModel& model) const override
  {
    return prefix + static_cast<const NamedModel&>(model).name;
  }
  Uni16String prefix;
};

class CountingImager : public VelUIModelImager {
public:
  explicit CountingImager(int& asked) : asked(asked) {}
  VelUIDrawingImage* GetImage(const VelUIModel&) const override
  {
    ++asked;
    return nullptr;
  }
  int& asked;
};

class CellRenderer : public VelUIModelRenderer {
public:
  VelUIPane* CreatePane(VelUIPane* parent) override { return new VelUIPaneContaining(parent, 0u); }
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override
  {
    pane.SetText(model ? static_cast<NamedModel*>(model)->name : Uni16String());
    rows.push_back(options.GetRowIndex());
  }
  std::vector<int> rows;
};

} // namespace

TEST_F(DisclosableTest, TheViewTitlesItsModelOpenAndClosed)
{
  auto* disclosable = new VelUIPaneDisclosableView(root.get(), 0, true);
  MessageLog heard;
  disclosable->AddListener(&heard);
  auto title = [&] { return disclosable->GetDisclosablePane()->GetTitlePane()->GetText(); };
  disclosable->SetTitle(u"Fixed");
  EXPECT_EQ(title(), u"Fixed");
  NamedModel model(u"Cyan");
  disclosable->SetModel(&model);
  disclosable->SetTitleFormatter(new NameFormatter(u"Open "));
  EXPECT_EQ(title(), u"Open Cyan"); // closed, with only the title formatter
  disclosable->SetDisclosed(true);
  EXPECT_EQ(title(), u"Open Cyan");
  EXPECT_EQ(Codes(heard, disclosable), std::vector<unsigned long>{FourCC("pval")});
  disclosable->SetUndisclosedTitleFormatter(new NameFormatter(u"Closed "));
  EXPECT_EQ(title(), u"Open Cyan");
  disclosable->SetDisclosed(false);
  EXPECT_EQ(title(), u"Closed Cyan");
  model.name = u"Magenta";
  model.NotifyModelChanged();
  EXPECT_EQ(title(), u"Closed Magenta");
}

TEST_F(DisclosableTest, TheRendererMakesTheViewAndADeadModelIsForgotten)
{
  auto* disclosable = new VelUIPaneDisclosableView(root.get(), 0, false);
  int asked = 0;
  auto* imager = new CountingImager(asked);
  disclosable->SetImager(imager);
  disclosable->SetImager(imager); // the one it holds: kept, not deleted
  auto* renderer = new CellRenderer;
  auto model = std::make_unique<NamedModel>(u"Black");
  disclosable->SetModel(model.get());
  disclosable->SetViewRenderer(renderer);
  ASSERT_NE(disclosable->GetView(), nullptr);
  EXPECT_EQ(disclosable->GetView()->GetParent(), disclosable->GetDisclosablePane());
  EXPECT_EQ(disclosable->GetView()->GetText(), u"Black");
  EXPECT_EQ(renderer->rows.back(), -1);
  EXPECT_GT(asked, 0);

  disclosable->SetTitle(u"None");
  model.reset();
  EXPECT_EQ(disclosable->GetModel(), nullptr);
  asked = 0;
  disclosable->UpdateTitle();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(disclosable->GetDisclosablePane()->GetTitlePane()->GetText(), u"None");
  disclosable->UpdateView();
  EXPECT_TRUE(disclosable->GetView()->GetText().empty());

  VelUIPane* old = disclosable->GetView();
  const unsigned int oldID = old->GetID();
  disclosable->SetViewRenderer(nullptr);
  EXPECT_EQ(disclosable->GetView(), nullptr);
  EXPECT_TRUE(old->IsDeletePending());
  dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
  EXPECT_EQ(disclosable->GetDisclosablePane()->GetSubPaneByIDRecursive(oldID), nullptr);
}
