/*
 * Tests the disclosable view, the gradient bar and the standard menu helper on real pane trees,
 * partly under a bare root pane and partly inside a window. Messages are recorded by a listener
 * and checked for number and order, since a superfluous broadcast counts as a failure. Layout is
 * checked through resulting bounds, painting through a recording drawing context, and saved states
 * through preferences held in memory. Rectangles are given as top, left, bottom, right, whereas
 * SetMinimumSize takes the width first.
 */
#include "ExtrasTestSupport.h"
#include "VelUIPaneDisclosableCustomView.h"
#include "VelUIPaneGradientBar.h"
#include "VelUIStandardMenuConfig.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"

using namespace VelUI;
using namespace VelUIExtrasTest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// A pane with no parent that can host widgets without a window. It is built from bounds and an imp
// of the factory, and sets up its bounds and itself in the constructor, so it is ready for
// children at once.
class RootPane : public VelUIPaneContaining {
public:
  explicit RootPane(const Rect& bounds)
      : VelUIPaneContaining(bounds, VelUIImpFactory::Instance()->CreateContainingImp(this))
  {
    UpdateAllBounds();
    InitPane();
  }
};

// Keeps just the two codes the view sends itself, so other broadcasts of the pane cannot disturb
// the comparisons. The log lives on the test's stack and has to be removed from a view that
// outlives it.
class MessageLog : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == FourCC("pval") || message == FourCC("pvlu"))
      codes.push_back(message);
    return true;
  }
  std::vector<unsigned long> codes;
};

// Counts its own destruction in an integer of the test, which makes the ownership of a factory
// visible. The integer must outlive the factory.
class CountingFactory : public VelUIPaneFactory {
public:
  explicit CountingFactory(int& deleted) : mDeleted(deleted) {}
  ~CountingFactory() override { ++mDeleted; }
  VelUIPane* Create(VelUIPane* parent) const override { return new VelUIPaneContaining(parent, 0u); }

private:
  int& mDeleted;
};

class WidgetsTest : public ExtrasTest {
protected:
  WidgetsTest() : root(std::make_unique<RootPane>(Rect(0, 0, 300, 400))) {}
  ~WidgetsTest() override { root.reset(); }

  // A view 200 by 300 whose content's standard size is 120 by 80.
  VelUIPaneDisclosableCustomView* MakeView(VelUIPane* parent, unsigned int id)
  {
    // The content is created as a child of the view before SetView puts it into the content cell.
    // The view is still closed, so the content starts hidden.
    auto* view = new VelUIPaneDisclosableCustomView(parent, id, nullptr);
    view->SetLocalBounds(Rect(0, 0, 200, 300));
    auto* content = new VelUIPaneContaining(view, 0u);
    content->SetMinimumSize(120, 80);
    view->SetView(content);
    return view;
  }

  std::unique_ptr<RootPane> root;
};

using Codes = std::vector<unsigned long>;

} // namespace

TEST_F(WidgetsTest, DisclosableViewShowsItsContentBelowTheTriangleOnlyWhileOpen)
{
  auto* view = MakeView(root.get(), 7);
  MessageLog log;
  view->AddListener(&log);
  EXPECT_EQ(view->GetClassID(), FourCC("dscv"));
  EXPECT_FALSE(view->IsDisclosed());
  EXPECT_FALSE(view->GetView()->IsVisible());

  // A fixed triangle size makes the offsets predictable: 13 pixels plus the grid spacing of 5 give
  // 18 in both directions.
  view->GetDisclosureButton()->SetMinimumSize(13, 13);
  view->SetDisclosed(true);
  // The repeated call changes nothing and must not send a second 'pval'.
  view->SetDisclosed(true);
  EXPECT_TRUE(view->GetView()->IsVisible());
  EXPECT_EQ(log.codes, Codes{FourCC("pval")});
  const Rect content = view->GetView()->GetLocalBounds();
  const Rect triangle = view->GetDisclosureButton()->GetLocalBounds();
  EXPECT_EQ(view->GetView()->GetWindowBounds().top, 18) << "content row below the triangle";
  EXPECT_EQ(view->GetView()->GetWindowBounds().left, 18) << "content column right of the triangle";
  EXPECT_EQ(triangle.bottom - triangle.top, 13);
  // Just a lower bound, because the content row also receives the spare height of the view.
  EXPECT_GE(content.bottom - content.top, 80);

  view->SetDisclosed(false);
  EXPECT_FALSE(view->GetView()->IsVisible());
  // The view belongs to the fixture's root and lives longer than the local log.
  view->RemoveListener(&log);
}

TEST_F(WidgetsTest, OnlyTheViewsOwnTriangleTogglesItAndAClickAddsAValueMessage)
{
  auto* view = MakeView(root.get(), 7);
  auto* stranger = new VelUIPaneDisclosureButton(root.get(), 0);
  MessageLog log;
  view->AddListener(&log);
  stranger->SetDisclosed(true);
  // The message code is right but the sender is another button, so neither the state nor the log
  // may change.
  view->ListenToMessageSelf(stranger, FourCC("phit"), nullptr);
  EXPECT_FALSE(view->GetView()->IsVisible());
  EXPECT_TRUE(log.codes.empty());

  // The triangle has toggled itself when its hit arrives.
  view->GetDisclosureButton()->SetDisclosed(true);
  view->ListenToMessageSelf(view->GetDisclosureButton(), FourCC("phit"), nullptr);
  EXPECT_TRUE(view->GetView()->IsVisible());
  // A click yields both codes, in this order, whereas SetDisclosed sends 'pval' alone.
  EXPECT_EQ(log.codes, (Codes{FourCC("pval"), FourCC("pvlu")}));
  view->RemoveListener(&log);
}

TEST_F(WidgetsTest, DisclosedStatesAreKeptPerWindowAndPaneIdentifier)
{
  // Keeps the preferences in memory for this test. The inner block destroys the window before the
  // handler is removed again.
  VelSys::Preferences::SetMemoryUserSettingsHandler();
  {
    VelUIWindow window(0x100, FourCC("Dscv"), nullptr);
    auto* first = MakeView(window.GetWindowPane(), 1);
    auto* second = MakeView(window.GetWindowPane(), 2);
    auto* twin = MakeView(window.GetWindowPane(), 1);

    // Never saved: restore leaves them closed.
    window.GetWindowPane()->RestoreLayout();
    EXPECT_FALSE(first->IsDisclosed());

    first->SetDisclosed(true);
    window.GetWindowPane()->SaveLayout();
    ASSERT_TRUE(window.GetPreferencesGroup(true));
    // Checks for the group and not its value: the twin is still closed and saves under the same
    // name after the first view, so the stored state is closed at this point.
    EXPECT_TRUE(window.GetPreferencesGroup(true)->GetSubGroup("Pane ID=1")->GetSubGroup("DisclosableView"));

    // The twin with the same identifier saved last: both share its state.
    first->SetDisclosed(true);
    twin->SetDisclosed(true);
    window.GetWindowPane()->SaveLayout();
    // Both are closed again before the restore, so an open state afterwards can come just from the
    // preferences. The second view was saved closed under identifier 2 and must stay closed.
    first->SetDisclosed(false);
    twin->SetDisclosed(false);
    MessageLog log;
    first->AddListener(&log);
    window.GetWindowPane()->RestoreLayout();
    EXPECT_TRUE(first->IsDisclosed());
    EXPECT_TRUE(twin->IsDisclosed());
    EXPECT_FALSE(second->IsDisclosed());
    EXPECT_TRUE(first->GetView()->IsVisible());
    // The log was attached after the closing, so it holds the restore alone: one 'pval' and no
    // 'pvlu', because a restore is not reported as a change by the user interface control.
    EXPECT_EQ(log.codes, Codes{FourCC("pval")});
    log.codes.clear();
    window.GetWindowPane()->RestoreLayout();
    EXPECT_TRUE(log.codes.empty()) << "restoring the same state broadcasts nothing";
    first->RemoveListener(&log);

    // A null group must be accepted by both methods without effect.
    first->SaveState(nullptr);
    first->RestoreState(nullptr);
  }
  VelSys::Preferences::RemoveUserSettingsHandler();
}

TEST_F(WidgetsTest, ReplacingTheTitleFactoryDeletesTheOldOne)
{
  int deleted = 0;
  auto* first = new CountingFactory(deleted);
  auto* view = new VelUIPaneDisclosableCustomView(root.get(), 3, first);
  MessageLog log;
  view->AddListener(&log);
  // Handing in the factory already kept must neither delete it nor run Update.
  view->SetTitlePaneFactory(first);
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(log.codes.empty());
  view->SetTitlePaneFactory(new CountingFactory(deleted));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(log.codes, Codes{FourCC("pval")});
  view->RemoveListener(&log);
  delete view;
  // The second factory is deleted together with the view, which brings the count from 1 to 2.
  EXPECT_EQ(deleted, 2);
}

TEST_F(WidgetsTest, GradientBarIsTwentyTwoHighAndRowsItsChildrenWithOverlap)
{
  auto* bar = new VelUIPaneGradientBar(root.get());
  auto* tall = new VelUIPaneContaining(bar, 0u);
  tall->SetMinimumSize(40, 60);
  // This child asks for 60 pixels, more than the bar's height, to show that the bar ignores the
  // height of its content.
  bar->AddItemToLayout(tall, 0, kSizeHintFill, kSizeHintFill);
  auto* next = new VelUIPaneContaining(bar, 0u);
  next->SetMinimumSize(30, 10);
  bar->AddItemToLayout(next, 0, kSizeHintFill, kSizeHintFill);
  unsigned int width = 0;
  unsigned int height = 0;
  bar->GetStandardSize(width, height);
  EXPECT_EQ(height, 22u);
  // 40 plus 30 less the one pixel of overlap.
  EXPECT_EQ(width, 69u) << "neighbours overlap by one pixel";
  bar->SetLocalBounds(Rect(0, 0, 22, 200));
  bar->UpdateGeometry();
  // The overlap must also show in the real positions, not just in the computed standard width.
  EXPECT_EQ(next->GetWindowBounds().left, tall->GetWindowBounds().right - 1);
}

TEST_F(WidgetsTest, GradientBarPaintsAGradientOfItsOwnWithoutTheImage)
{
  VelUIWindow window(0x100, FourCC("Grad"), nullptr);
  auto* bar = new VelUIPaneGradientBar(window.GetWindowPane());
  bar->SetLocalBounds(Rect(0, 0, 22, 100));
  VelUIRecordingDrawingContext target;
  // Drops whatever the context recorded before the bar paints.
  target.operations.clear();
  {
    // The scope directs the bar's painting to the recording context and ends before the operations
    // are counted.
    VelUIPaintScope scope(*bar, target);
    bar->Draw(bar->GetLocalBounds());
  }
  int fills = 0;
  bool image = false;
  for (const std::string& operation : target.operations) {
    // rfind with position 0 matches at the start alone, so this is a prefix test.
    fills += operation.rfind("FillRectangle", 0) == 0 ? 1 : 0;
    image = image || operation.rfind("DrawImage", 0) == 0;
  }
  if (image)
    SUCCEED() << "the resource folder holds the image";
  else
    EXPECT_EQ(fills, 22) << ::testing::PrintToString(target.operations);
}

TEST_F(WidgetsTest, StandardMenusAreFoundOrMadeInTheirUsualPlaces)
{
  auto titles = [](VelUIMenuBar& bar) {
    std::vector<std::string> names;
    for (auto it = bar.Begin(); it != bar.End(); ++it)
      names.push_back(VelSys::UTF8FromUni16String((*it)->GetText()));
    return names;
  };
  // Expected titles come from the library and not from literals, so the test does not depend on
  // their wording.
  const std::string file = VelSys::UTF8FromUni16String(VelUIStandardMenus::GetStandardMenuTitle(FourCC("file")));
  const std::string edit = VelSys::UTF8FromUni16String(VelUIStandardMenus::GetStandardMenuTitle(FourCC("edit")));
  const std::string help = VelSys::UTF8FromUni16String(VelUIStandardMenus::GetStandardMenuTitle(FourCC("help")));
  {
    VelUIMenuBar bar;
    VelUIStandardMenuConfig config(*application, bar);
    config.Install();
    // Made in the order Edit, Help, File, the bar grows from Edit to Edit, Help and then File,
    // Edit, Help, which shows that the order of the calls does not matter here.
    VelUIMenu* editMenu = config.FindOrCreateEditMenu(); // empty bar: appended
    VelUIMenu* helpMenu = config.FindOrCreateHelpMenu();
    VelUIMenu* fileMenu = config.FindOrCreateFileMenu(); // in front of the first
    EXPECT_EQ(titles(bar), (std::vector<std::string>{file, edit, help}));
    // Second calls must return the menus already made and leave the bar at three entries.
    EXPECT_EQ(config.FindOrCreateFileMenu(), fileMenu);
    EXPECT_EQ(config.FindOrCreateEditMenu(), editMenu);
    EXPECT_EQ(config.FindOrCreateHelpMenu(), helpMenu);
    EXPECT_EQ(titles(bar).size(), 3u);
  }
  {
    VelUIMenuBar bar;
    bar.AppendMenu(VelUIStandardMenus::MakeNewStandardMenu(FourCC("help")));
    VelUIStandardMenuConfig config(*application, bar);
    // There is no File menu to follow, so Edit lands at the end, here even after Help.
    config.FindOrCreateEditMenu();
    EXPECT_EQ(titles(bar), (std::vector<std::string>{help, edit}));
  }
  {
    VelUIMenuBar bar;
    bar.AppendMenu(VelUIStandardMenus::MakeNewStandardMenu(FourCC("file")));
    bar.AppendMenu(new VelUIMenu(VelSys::Uni16StringFromUTF8("View")));
    bar.AppendMenu(VelUIStandardMenus::MakeNewStandardMenu(FourCC("help")));
    VelUIStandardMenuConfig config(*application, bar);
    // Edit must go directly behind File and push View along, not stand at the end or before Help.
    config.FindOrCreateEditMenu();
    EXPECT_EQ(titles(bar), (std::vector<std::string>{file, edit, "View", help}));
  }
}
