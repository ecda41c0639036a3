/*
 * Checks a web view pane against a recording half: menu commands and loads must arrive there as
 * calls, and a navigation must be put to the pane as an event before it goes ahead. A derived view
 * in the tests answers that event, and its answer decides what AllowNavigation returns.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIPaneWebView.h"
#include "VelUI/Testing/VelUIRecordingWebViewImps.h"
#include "VelSys/FourCharCode.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// A web view that lets only pages of one site through.
class GuardedWebView : public VelUIPaneWebView {
public:
  using VelUIPaneWebView::VelUIPaneWebView;
  void HandleEvent(VelUIEvent& event) override
  {
    if (auto* navigate = dynamic_cast<VelUIWebViewNavigateEvent*>(&event)) {
      asked.push_back(navigate->GetURL() + " " + navigate->GetTarget());
      // Searching backwards from position 0 can match just at the start, so this asks whether the
      // address begins with the prefix. Marking the event as handled is what refuses the
      // navigation.
      if (navigate->GetURL().rfind("https://example.org/", 0) != 0)
        event.Handled();
    }
    VelUIPaneWebView::HandleEvent(event);
  }
  std::vector<std::string> asked;
};

using WebViewTest = ApplicationTest;

} // namespace

TEST_F(WebViewTest, TheBrowserCommandsReachTheHalfAndOtherCommandsGoOn)
{
  TestPane root(Rect(0, 0, 300, 400));
  auto* view = new VelUIPaneWebView(&root, 7);
  // The cast to a reference throws if the factory made another kind of half, so the test fails
  // here and not on a later call.
  auto& half = dynamic_cast<VelUIRecordingWebViewImp&>(*view->GetImp());
  EXPECT_EQ(view->GetClassID(), FourCC("webv"));
  EXPECT_EQ(half.createParent, &root);
  unsigned int width = 0, height = 0;
  view->GetStandardSize(width, height);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 100u);
  view->SetViewportStandardSize(320, 240);
  view->GetStandardSize(width, height);
  EXPECT_EQ(width, 320u);

  struct Case {
    const char* command;
    bool handled;
    const char* call;
  };
  const Case cases[] = {{"brba", true, "Back"}, {"brfw", true, "Forward"}, {"brre", true, "Reload"},
                        {"brst", true, "Stop"}, {"copy", false, nullptr}};
  for (const Case& c : cases) {
    half.calls.clear();
    VelUIMenuItem item(FourCC(c.command));
    // Starting from a disabled item shows that UpdateMenuItem does the enabling. For "copy" it
    // stays disabled and the half hears nothing, which leaves the command to others.
    item.SetEnabled(false);
    EXPECT_EQ(view->UpdateMenuItem(item), c.handled) << c.command;
    EXPECT_EQ(item.IsEnabled(), c.handled) << c.command; // enabled even with nothing to go back to
    EXPECT_EQ(view->ExecuteMenuItem(item), c.handled) << c.command;
    EXPECT_EQ(half.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.command;
  }
  half.calls.clear();
  view->DoAction(4);
  view->Load("https://example.org/");
  // The action before the load leaves no entry, so it must not reach the half.
  EXPECT_EQ(half.calls, (std::vector<std::string>{"Load https://example.org/"}));
}

TEST_F(WebViewTest, ANavigationGoesAheadUnlessAHandlerTakesTheEvent)
{
  TestPane root(Rect(0, 0, 300, 400));
  auto* view = new GuardedWebView(&root, 0);
  EXPECT_TRUE(view->AllowNavigation("https://example.org/a", ""));
  EXPECT_FALSE(view->AllowNavigation("https://elsewhere.test/", "popup"));
  // Address and target are joined by a blank, so an empty target leaves one at the end. The
  // refused address is listed too, since it is recorded before the decision.
  EXPECT_EQ(view->asked, (std::vector<std::string>{"https://example.org/a ", "https://elsewhere.test/ popup"}));
}
