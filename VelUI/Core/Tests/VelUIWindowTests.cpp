// Windows: construction, showing and closing, delayed deletion, the accept and reject keys,
// the window list and its messages, geometry and the saved layout.
#include "CoreTestSupport.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include "VelSys/Timer.h"
#include <chrono>
#include <thread>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

constexpr unsigned int kDocumentWindow = 0x1101;
constexpr unsigned int kFloating = 0x200;
constexpr unsigned int kDialog = 0x304;

// A window that logs its hooks and its destruction.
class Window : public VelUIWindow {
public:
  Window(Log& log, std::string name, unsigned int layer = 0x100, unsigned int id = FourCC("Test"))
      : VelUIWindow(layer, id, nullptr), log(log), name(std::move(name))
  {
  }
  ~Window() override { log.push_back(name + ".~"); }

  VelUIRecordingWindowImp& Half() const { return static_cast<VelUIRecordingWindowImp&>(*GetImp()); }
  Rect Client() const
  {
    Rect box;
    GetContentBoundingBox(box);
    return box;
  }

  Log& log;
  std::string name;
  bool closes = true;

protected:
  void ShowSelfBefore() override { log.push_back(name + ".ShowSelfBefore"); }
  void ShowSelfAfter() override { log.push_back(name + ".ShowSelfAfter"); }
  void HideSelfBefore() override { log.push_back(name + ".HideSelfBefore"); }
  void HideSelfAfter() override { log.push_back(name + ".HideSelfAfter"); }
  bool DoCloseSelf() override { return closes && VelUIWindow::DoCloseSelf(); }
};

// Logs the window list's messages, with whether the application still had an active window.
class ListLog : public VelSys::Listener {
public:
  ListLog() { VelUIWindowList::AddListener(this); }
  ~ListLog() override { VelUIWindowList::RemoveListener(this); }

  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    std::string entry{static_cast<char>(message >> 24), static_cast<char>(message >> 16), static_cast<char>(message >> 8),
                      static_cast<char>(message)};
    if (message == FourCC("rwin"))
      entry += gApplication->GetActiveWindow() ? " active" : " inactive";
    if (auto* change = dynamic_cast<BroadcastFrontDocumentWindowChangedParameter*>(parameter))
      changes.emplace_back(change->previous, change->current);
    messages.push_back(entry);
    return true;
  }

  std::vector<std::string> messages;
  std::vector<std::pair<VelUIWindow*, VelUIWindow*>> changes;
};

class WindowTest : public ApplicationTest {
protected:
  WindowTest() { VelSys::Preferences::SetMemoryUserSettingsHandler(); }
  ~WindowTest() override
  {
    // Windows still listed go before the application does.
    while (VelUIWindow* window = VelUIWindowList::GetWindow(0))
      delete window;
    VelSys::Preferences::RemoveUserSettingsHandler();
  }

  void Activate(VelUIWindow* window)
  {
    VelUIPointerEvent<VelUIWindow> event(FourCC("actw"), window);
    application->HandleEvent(event);
  }
  // Where a key the platform delivers ends up: the window's own handling.
  bool Key(VelUIWindow& window, unsigned int key, unsigned int modifiers)
  {
    VelUIKeyboardEvent event(FourCC("keyd"), key, modifiers, 0, Uni16String());
    window.HandleEvent(event);
    return event.IsHandled();
  }
  static VelSys::PreferencesGroupRef Group(const std::string& id, int number)
  {
    auto group = GetVelUISettingsBaseGroup();
    for (const std::string& name : {std::string("Windows"), id})
      group = group ? group->GetSubGroup(name) : nullptr;
    return group ? group->GetSubGroup(number) : nullptr;
  }
};

} // namespace

// Construction ------------------------------------------------------------------------------------

TEST_F(WindowTest, ConstructionCreatesTheNativeWindowAndARootPaneOnItsClientArea)
{
  auto* window = new Window(log, "doc", kDocumentWindow, FourCC("Edit"));
  auto& half = window->Half();
  EXPECT_EQ(half.layer, kDocumentWindow);
  EXPECT_EQ(half.createdBounds, Rect(50, 50, 250, 250));
  EXPECT_EQ(half.initializeCount, 1);
  auto* root = dynamic_cast<VelUIPaneWindowPane*>(window->GetWindowPane());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetGlobalBounds(), Rect(50, 50, 250, 250));
  EXPECT_EQ(root->GetWindow(), window);
  EXPECT_EQ(root->GetThemeID(), FourCC("docu"));
  EXPECT_EQ(window->GetLocalizationContext(), FourCC("Edit"));
  EXPECT_EQ(window->GetModalModeKeyword(), FourCC("null"));
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(VelUIWindowList::GetWindow(0), window);

  Window dialog(log, "dialog", kDialog);
  EXPECT_EQ(dialog.GetWindowPane()->GetThemeID(), FourCC("dlog"));
  EXPECT_EQ(VelUIWindowList::GetWindow(0), &dialog); // a new window starts at the back
  EXPECT_EQ(dialog.GetThemeVariant(), 0u);

  Window palette(log, "palette", kFloating);
  EXPECT_EQ(palette.GetThemeVariant(), 2u);
  EXPECT_TRUE(palette.GetHideOnClose());
  EXPECT_EQ(palette.GetRestoreWindowLayoutOptions(), 0x101u);
}

TEST_F(WindowTest, AWindowOnAHalfAloneIsListedOnlyOnceCreated)
{
  struct Made : VelUIWindow {
    explicit Made(std::unique_ptr<VelUIWindowImp> half) : VelUIWindow(std::move(half)) {}
  };
  auto made = std::make_unique<Made>(nullptr);
  EXPECT_EQ(made->GetID(), FourCC("null"));
  EXPECT_EQ(VelUIWindowList::GetWindowIndex(made.get()), -1);
  EXPECT_EQ(made->GetWindowPane(), nullptr);
}

TEST_F(WindowTest, AFailingRootPaneLeavesNoWindowListed)
{
  factory.failWindowPaneCreate = true;
  EXPECT_THROW(Window(log, "broken"), std::runtime_error);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);
}

// Showing, hiding and the clean desktop ----------------------------------------------------------------

TEST_F(WindowTest, ShowAndHideRunTheirHooksOnlyOnAChange)
{
  Window window(log, "w");
  Window parent(log, "parent");
  log.clear();
  window.Show(&parent);
  window.Show(nullptr);
  EXPECT_EQ(window.Half().shownOn, &parent);
  window.Hide();
  window.Hide();
  EXPECT_EQ(log, (Log{"w.ShowSelfBefore", "w.ShowSelfAfter", "w.HideSelfBefore", "w.HideSelfAfter"}));
  EXPECT_EQ(window.Half().calls, (std::vector<std::string>{"Show", "Hide"}));

  log.clear();
  window.Reveal();
  window.Reveal();
  EXPECT_EQ(window.Half().calls, (std::vector<std::string>{"Show", "Hide", "Show", "MoveToFront", "MoveToFront"}));
}

TEST_F(WindowTest, CleanDesktopHidesVisibleWindowsAndRestoresOnlyThose)
{
  Window shown(log, "shown"), hidden(log, "hidden");
  shown.Show(nullptr);
  shown.DoCleanDesktop();
  hidden.DoCleanDesktop();
  EXPECT_FALSE(shown.IsVisible());
  EXPECT_TRUE(shown.IsHiddenByCleanDesktop());
  EXPECT_FALSE(hidden.IsHiddenByCleanDesktop());
  shown.DoRestoreCleanDesktop();
  hidden.DoRestoreCleanDesktop();
  EXPECT_TRUE(shown.IsVisible());
  EXPECT_FALSE(hidden.IsVisible());
  EXPECT_FALSE(shown.IsHiddenByCleanDesktop());
}

// Closing and deleting --------------------------------------------------------------------------------

TEST_F(WindowTest, TwoDelayedDeletesPostOneDeleteThatRunsFromTheLoop)
{
  auto* window = new Window(log, "w");
  window->Show(nullptr);
  const std::size_t before = application->GetNrPendingEvents();
  window->DelayedDelete();
  window->DelayedDelete();
  EXPECT_EQ(application->GetNrPendingEvents(), before + 1);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_TRUE(window->IsDeletePending());
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.~"), 0);
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.~"), 1);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);
}

TEST_F(WindowTest, TheCloseCommandClosesNormalWindowsButNotFloatingOnes)
{
  auto* normal = new Window(log, "normal");
  Window palette(log, "palette", kFloating);
  palette.Show(nullptr);
  VelUIMenuItem close(FourCC("clos"));

  close.Disable();
  EXPECT_FALSE(palette.UpdateMenuItem(close));
  EXPECT_FALSE(palette.ExecuteMenuItem(close));
  EXPECT_TRUE(palette.IsVisible());
  EXPECT_FALSE(palette.IsDeletePending());

  EXPECT_TRUE(normal->UpdateMenuItem(close));
  EXPECT_TRUE(close.IsEnabled());
  EXPECT_TRUE(normal->ExecuteMenuItem(close));
  EXPECT_TRUE(normal->IsDeletePending());
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(VelUIWindowList::GetWindowIndex(&palette), 0);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 1);

  // The floating window only hides when asked to close.
  EXPECT_FALSE(palette.DoClose());
  EXPECT_FALSE(palette.IsVisible());
  EXPECT_FALSE(palette.IsDeletePending());
}

namespace {

class RefusingDocument : public VelUIDocument {
public:
  bool refuses = true;

protected:
  bool CheckIfWindowCanCloseSelf(VelUIWindow*) override { return !refuses; }
};

} // namespace

TEST_F(WindowTest, DoCloseAnswersWhetherTheCallerDeletesTheWindow)
{
  Window plain(log, "plain");
  EXPECT_TRUE(plain.DoClose());

  Window refusing(log, "refusing");
  refusing.closes = false;
  EXPECT_FALSE(refusing.DoClose());

  Window hiding(log, "hiding");
  hiding.SetHideOnClose(true);
  hiding.Show(nullptr);
  EXPECT_FALSE(hiding.DoClose());
  EXPECT_FALSE(hiding.IsVisible());

  Window blocked(log, "blocked");
  blocked.StartModalMode();
  EXPECT_FALSE(blocked.DoClose());
  blocked.EndModalMode();
}

TEST_F(WindowTest, AWindowWhoseDocumentRefusesStaysAndOneWhoseDocumentAgreesGoesLater)
{
  auto* document = new RefusingDocument;
  auto* window = new Window(log, "w");
  window->SetDocument(document);
  window->Show(nullptr);
  EXPECT_EQ(document->GetWindows(), std::vector<VelUIWindow*>{window});
  EXPECT_FALSE(window->DoClose());
  EXPECT_FALSE(window->CheckIfWindowCanClose());
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 1);

  document->refuses = false;
  EXPECT_FALSE(window->DoClose()); // the document deletes it
  EXPECT_EQ(window->GetDocument(), nullptr);
  EXPECT_TRUE(document->GetWindows().empty());
  EXPECT_FALSE(window->IsVisible());
  ApplicationHalf().DeliverPostedEvents(); // the window, then the document without windows
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.~"), 1);
}

TEST_F(WindowTest, AWindowTakesOverItsDocumentsChangedState)
{
  VelUIDocument document;
  document.SetDeleteOnCloseOfLastWindow(false);
  document.SetDirty(true);
  auto window = std::make_unique<Window>(log, "w");
  window->SetDocument(&document);
  EXPECT_TRUE(window->IsDirty());
  EXPECT_EQ(window->Half().dirtyCalls, std::vector<bool>{true});
  document.SetDirty(false);
  EXPECT_FALSE(window->IsDirty());
  window.reset(); // a destroyed window leaves its document
  EXPECT_TRUE(document.GetWindows().empty());
}

// Keys --------------------------------------------------------------------------------------------

TEST_F(WindowTest, AcceptAndRejectKeysPressTheirPanesOnlyWithoutOtherModifiers)
{
  Window window(log, "w");
  auto* accept = new TestPane(window.GetWindowPane(), 100);
  auto* reject = new TestPane(window.GetWindowPane(), 200);
  window.SetAcceptPaneID(100);
  window.SetRejectPaneID(200);
  MessageLog hits;
  accept->AddListener(&hits);
  reject->AddListener(&hits);
  struct Case {
    unsigned int key, modifiers;
    bool handled;
    const VelUIPane* pressed;
  };
  const Case cases[] = {
      {36, 0, true, accept},     // Return
      {76, 0, true, accept},     // keypad Enter
      {36, 0x200, false, nullptr},
      {36, 0x100, false, nullptr},
      {53, 0, true, reject},     // Escape
      {47, 0x100, true, reject}, // Command-period
      {53, 0x200, false, nullptr},
      {47, 0, false, nullptr},
      {47, 0x300, false, nullptr},
      {48, 0, false, nullptr}, // Tab
  };
  for (const Case& c : cases) {
    hits.messages.clear();
    EXPECT_EQ(Key(window, c.key, c.modifiers), c.handled) << c.key << " " << c.modifiers;
    EXPECT_EQ(hits.Count(FourCC("phit")), c.pressed ? 1 : 0) << c.key << " " << c.modifiers;
    if (c.pressed && !hits.messages.empty()) {
      EXPECT_EQ(hits.messages[0].sender, c.pressed);
    }
  }
}

TEST_F(WindowTest, AKeyForAMissingDisabledOrHiddenPaneIsSwallowedAndWithoutOneGoesOn)
{
  Window window(log, "w");
  EXPECT_FALSE(Key(window, 36, 0)); // no accept pane
  auto* container = new TestPane(window.GetWindowPane(), 1);
  auto* accept = new TestPane(container, 100);
  MessageLog hits;
  accept->AddListener(&hits);
  window.SetAcceptPaneID(100);
  container->Disable();
  EXPECT_TRUE(Key(window, 36, 0));
  container->Enable();
  container->Hide();
  EXPECT_TRUE(Key(window, 76, 0));
  window.SetAcceptPaneID(999);
  EXPECT_TRUE(Key(window, 36, 0));
  EXPECT_EQ(hits.Count(FourCC("phit")), 0);
}

// Events ------------------------------------------------------------------------------------------

TEST_F(WindowTest, FocusEventsRememberTheDefaultFocusedPaneAndActivationGivesItTheFocus)
{
  Window window(log, "w");
  auto* field = new TestPane(window.GetWindowPane(), 5);
  field->SetFocusPolicy(1);
  MessageLog heard;
  window.AddListener(&heard);
  VelUIPointerEvent<VelUIPane> focus(FourCC("foin"), field);
  window.HandleEvent(focus);
  EXPECT_EQ(window.GetDefaultFocusedPane(), field);
  EXPECT_EQ(heard.Count(FourCC("pgfo")), 1);

  field->Half().focused = false;
  window.Show(nullptr);
  Activate(&window);
  EXPECT_TRUE(field->Half().focused);
}

// Localisation ------------------------------------------------------------------------------------

TEST_F(WindowTest, TheLocalisationContextIsTheOneFromBeforeTheFirstPush)
{
  Window window(log, "w", 0x100, FourCC("Wind"));
  window.PushLocalizationSetup(FourCC("aaaa"), "First");
  window.PushLocalizationSetup(FourCC("bbbb"), "Second");
  EXPECT_EQ(window.GetLocalizationContext(), FourCC("Wind"));
  EXPECT_STREQ(window.GetLocalizationTable(), "Second");
  window.PopLocalizationSetup();
  window.PopLocalizationSetup();
  window.PopLocalizationSetup(); // nothing left: nothing happens
  EXPECT_EQ(window.GetLocalizationContext(), FourCC("Wind"));
  EXPECT_EQ(window.GetLocalizationTable(), nullptr);
  // A key the tables lack comes back as its composed key.
  EXPECT_EQ(window.GetLocalizedStringAsUni16String("NOKEY"), Uni16String(u"Wind/wind/NOKEY"));
  Uni16Char buffer[8];
  window.GetLocalizedString("NOKEY", buffer);
  EXPECT_EQ(Uni16String(buffer), Uni16String(u"Wind/wi"));
  // Panes ask their window; without one they answer nothing.
  auto* pane = new TestPane(window.GetWindowPane(), 3);
  EXPECT_EQ(pane->GetLocalizedStringAsUni16String("NOKEY"), Uni16String(u"Wind/wind/NOKEY"));
  TestPane loose(nullptr, 4);
  loose.GetLocalizedString("NOKEY", buffer);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_TRUE(loose.GetLocalizedStringAsUni16String("NOKEY").empty());
}

// Mouse -------------------------------------------------------------------------------------------

TEST_F(WindowTest, APrimaryPressMarksTheDragStartPaneAndOnlyASingleClickStartsAHoldWait)
{
  Window window(log, "w"); // client area at 50, 50
  auto* pane = new TestPane(window.GetWindowPane(), Rect(10, 10, 40, 40));
  pane->EnableMouseEvents(true);
  MouseButtonActionParameters press;
  press.down = true;
  press.vertical = 70;
  press.horizontal = 65;
  press.clickCount = 2;
  window.OnMouseDown(press);
  EXPECT_EQ(window.GetDragStartPane(), pane);
  ASSERT_EQ(pane->buttons.size(), 1u);
  EXPECT_EQ(pane->buttons[0].vertical, 10); // in the pane's own coordinates
  EXPECT_EQ(pane->buttons[0].horizontal, 5);
  ClickAndHoldHelper* helper = ClickAndHoldHelper::Instance();
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);

  press.clickCount = 1;
  window.OnMouseDown(press);
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), pane);
  MouseButtonActionParameters release = press;
  release.down = false;
  window.OnMouseUp(release);
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  EXPECT_EQ(window.GetDragStartPane(), nullptr);
}

namespace {

class WheelPane : public TestPane {
public:
  using TestPane::TestPane;
  bool takesWheel = false;
  int wheels = 0;

protected:
  bool HandleMouseWheelEventSelf(const MouseWheelActionParameters&) override
  {
    ++wheels;
    return takesWheel;
  }
};

} // namespace

TEST_F(WindowTest, TheWheelClimbsFromThePaneUnderItToOneThatTakesOrScrollsIt)
{
  Window window(log, "w");
  auto* scroller = new WheelPane(window.GetWindowPane(), Rect(0, 0, 100, 100));
  scroller->SetContentSize(100, 400);
  scroller->SetMouseWheelScrollable(true);
  auto* inner = new WheelPane(scroller, Rect(10, 10, 50, 50));
  MouseWheelActionParameters wheel;
  wheel.vertical = 70;
  wheel.horizontal = 70;
  wheel.axis = 1;
  wheel.delta = -2; // towards the end
  EXPECT_TRUE(window.OnMouseWheelMoved(wheel));
  EXPECT_EQ(inner->wheels, 1);
  EXPECT_EQ(scroller->GetContentBounds().top, -20);

  scroller->SetMouseWheelScrollable(false);
  EXPECT_FALSE(window.OnMouseWheelMoved(wheel));
  static_cast<WheelPane*>(scroller)->takesWheel = true;
  EXPECT_TRUE(window.OnMouseWheelMoved(wheel));
}

// The window list ---------------------------------------------------------------------------------

TEST_F(WindowTest, ActivationBringsAWindowToTheFrontAndIteratorsWalkBothWays)
{
  Window a(log, "a"), b(log, "b"), c(log, "c"); // listed c, b, a
  Activate(&a);
  EXPECT_EQ(VelUIWindowList::GetWindowIndex(&a), 2);
  EXPECT_TRUE(a.IsInFrontOf(&b));
  EXPECT_FALSE(c.IsInFrontOf(&b));
  std::vector<VelUIWindow*> backToFront, frontToBack;
  for (VelUIWindowListIterator it = VelUIWindowList::Back(); *it; ++it)
    backToFront.push_back(*it);
  for (VelUIWindowListIterator it = VelUIWindowList::Front(); *it; --it)
    frontToBack.push_back(*it);
  EXPECT_EQ(backToFront, (std::vector<VelUIWindow*>{&c, &b, &a}));
  EXPECT_EQ(frontToBack, (std::vector<VelUIWindow*>{&a, &b, &c}));
  EXPECT_EQ(VelUIWindowList::GetWindow(3), nullptr);
  EXPECT_EQ(VelUIWindowList::GetWindowIndex(nullptr), -1);
}

TEST_F(WindowTest, FrontQueriesSkipHiddenWindowsAndMatchTheirLayers)
{
  Window floating(log, "floating", kFloating), dialog(log, "dialog", kDialog);
  Window hiddenDocument(log, "hidden", kDocumentWindow), document(log, "document", kDocumentWindow, FourCC("Docu"));
  for (Window* w : {&floating, &dialog, &document})
    w->Show(nullptr);
  Activate(&floating); // the floating window stands in front
  EXPECT_EQ(VelUIWindowList::GetFrontWindow(0), &dialog);
  EXPECT_EQ(VelUIWindowList::GetFrontStandardWindow(0), &document);
  EXPECT_EQ(VelUIWindowList::GetFrontDocumentWindow(0), &document);
  EXPECT_EQ(VelUIWindowList::GetFrontDocumentWindow(FourCC("Test")), nullptr);
  document.Hide();
  EXPECT_EQ(VelUIWindowList::GetFrontDocumentWindow(0), nullptr);
  EXPECT_EQ(VelUIWindowList::GetFrontWindow(0), &dialog);
  EXPECT_EQ(VelUIWindowList::CountWindowsOfType(&document), 1);
  EXPECT_EQ(VelUIWindowList::CountWindowsOfType(&dialog), 3);
}

TEST_F(WindowTest, RemovingTheActiveWindowAnnouncesItThenDeactivatesAndReportsTheFrontDocument)
{
  auto* back = new Window(log, "back", kDocumentWindow);
  auto* front = new Window(log, "front", kDocumentWindow);
  back->Show(nullptr);
  front->Show(nullptr);
  Activate(back);
  Activate(front);
  ListLog list;
  delete front;
  EXPECT_EQ(list.messages, (std::vector<std::string>{"pwin", "rwin active", "wlch", "fdwc", "wlch", "wlch"}));
  EXPECT_EQ(list.changes, (std::vector<std::pair<VelUIWindow*, VelUIWindow*>>{{front, back}}));
  EXPECT_EQ(application->GetActiveWindow(), nullptr);

  // A window that is not the front document window changes no front document.
  auto* other = new Window(log, "other", kDialog);
  other->Show(nullptr);
  list.messages.clear();
  list.changes.clear();
  delete other;
  EXPECT_EQ(list.messages, (std::vector<std::string>{"pwin", "rwin inactive", "wlch", "wlch"}));
  EXPECT_TRUE(list.changes.empty());
}

TEST_F(WindowTest, OnlyTheActiveWindowAndAFloatingWindowsNormalWindowAreInTheChain)
{
  Window normal(log, "normal"), palette(log, "palette", kFloating);
  normal.Show(nullptr);
  palette.Show(nullptr);
  Activate(&normal);
  VelUICommander* head = application->GetWindowCommandersSubChain()->GetSubChain();
  EXPECT_EQ(head->GetSubCommander(), &normal);
  normal.Half().active = true; // the platform keeps the normal window active behind the palette
  Activate(&palette);
  EXPECT_EQ(head->GetSubCommander(), &normal);
  EXPECT_EQ(normal.GetSubCommander(), &palette);

  normal.StartModalMode(); // a modal window on it: out of the chain
  Activate(&normal);
  EXPECT_EQ(head->GetSubCommander(), nullptr);
  normal.EndModalMode();
}

// Geometry ----------------------------------------------------------------------------------------

TEST_F(WindowTest, SizesAreHeldWithinTheNonZeroLimitsAndZeroStaysZero)
{
  Window window(log, "w");
  window.SetMinAndMaxSize(100, 0, 0, 0);
  struct Case {
    unsigned int width, height;
    Rect client;
  };
  for (const Case& c : {Case{0, 300, Rect(50, 50, 350, 50)}, Case{50, 300, Rect(50, 50, 350, 150)},
                        Case{5000, 40, Rect(50, 50, 90, 5050)}}) {
    window.SetSize(c.width, c.height);
    EXPECT_EQ(window.Client(), c.client) << c.width;
  }
  EXPECT_EQ(window.GetWindowPane()->GetGlobalBounds(), Rect(50, 50, 90, 5050));

  window.SetMinAndMaxSize(100, 100, 400, 300); // too low: raised to the minimum, within the new maximum
  EXPECT_EQ(window.Client(), Rect(50, 50, 150, 450));
  EXPECT_EQ(window.Half().maxWidth, 400u);
  window.SetSize(5000, 5000);
  EXPECT_EQ(window.Client(), Rect(50, 50, 350, 450));
}

TEST_F(WindowTest, ZoomUsesAnIdealSizeThatTheLimitsAdmit)
{
  Window window(log, "w");
  window.SetMinAndMaxSize(100, 100, 0, 0);
  window.SetIdealSize(80, 300);
  EXPECT_TRUE(window.DoZoomWindow());
  window.SetIdealSize(320, 240);
  EXPECT_FALSE(window.DoZoomWindow());
  EXPECT_EQ(window.Client(), Rect(50, 50, 290, 370));
}

TEST_F(WindowTest, ShadingCollapsesTheHeightOrWidthAndRestoresIt)
{
  Window tall(log, "tall");
  tall.SetSize(300, 200);
  tall.DoWindowShade();
  EXPECT_TRUE(tall.IsWindowShaded());
  EXPECT_EQ(tall.Client(), Rect(50, 50, 50, 350));
  tall.DoRestoreWindowShade();
  EXPECT_EQ(tall.Client(), Rect(50, 50, 250, 350));

  Window sideways(log, "sideways", 0x8100);
  sideways.DoWindowShade();
  EXPECT_EQ(sideways.Client(), Rect(50, 50, 250, 50));
  sideways.DoRestoreWindowShade();
  EXPECT_EQ(sideways.Client(), Rect(50, 50, 250, 250));
}

TEST_F(WindowTest, MovingKeepsTheRootPaneOnTheClientAreaWithoutRedrawing)
{
  Window window(log, "w");
  auto& rootHalf = static_cast<VelUIRecordingPaneImp&>(*window.GetWindowPane()->GetImp());
  rootHalf.invalidations.clear();
  window.MoveBy(30, -10);
  EXPECT_EQ(window.Client(), Rect(40, 80, 240, 280));
  EXPECT_EQ(window.GetWindowPane()->GetGlobalBounds(), Rect(40, 80, 240, 280));
  EXPECT_TRUE(rootHalf.invalidations.empty());
  window.SetOrigin({0, 5});
  EXPECT_EQ(window.Client(), Rect(0, 5, 200, 205));
  EXPECT_EQ(window.GetInsets(), Rect(22, 0, 0, 0));
  VelSys::TemplatePoint<int> point{10, 10};
  window.GlobalToWindowLocation(point);
  EXPECT_EQ(point, (VelSys::TemplatePoint<int>{10, 5}));
  window.WindowToGlobalLocation(point);
  EXPECT_EQ(point, (VelSys::TemplatePoint<int>{10, 10}));
}

TEST_F(WindowTest, PlaceCentresHorizontallyWithAThirdOfTheFreeHeightAbove)
{
  factory.usableScreenBounds = Rect(0, 0, 800, 1200);
  Window window(log, "w"); // frame 222 high (a 22 title bar) and 200 wide
  window.Place(nullptr);
  EXPECT_EQ(window.Client(), Rect(192 + 22, 500, 414, 700));

  Window parent(log, "parent");
  parent.SetOuterBoundingBox(Rect(100, 100, 400, 700));
  window.Place(&parent);
  EXPECT_EQ(window.Client(), Rect(126 + 22, 300, 348, 500));
}

TEST_F(WindowTest, MovesAreKeptOnTheScreens)
{
  factory.usableScreenBounds = Rect(0, 0, 800, 1200);
  Window window(log, "w"); // frame 28, 50, 250, 250
  struct Case {
    int horizontal, vertical;
    int correctedH, correctedV;
  };
  for (const Case& c : {Case{100, 100, 100, 100}, Case{2000, 0, 1140, 0}, Case{-400, 0, -240, 0}, Case{0, -50, 0, -28},
                        Case{0, 900, 0, 752}}) {
    int h = c.horizontal, v = c.vertical;
    EXPECT_EQ(window.ConstrainMoveToScreen(h, v), c.horizontal != c.correctedH || c.vertical != c.correctedV);
    EXPECT_EQ(std::make_pair(h, v), std::make_pair(c.correctedH, c.correctedV)) << c.horizontal << " " << c.vertical;
  }
}

// Saved layout ------------------------------------------------------------------------------------

TEST_F(WindowTest, GeometryIsSavedPerWindowOfAKindAndShadedWindowsKeepTheirHeight)
{
  auto* first = new Window(log, "first", 0x1100, FourCC("Insp"));
  first->SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutSize);
  first->SetSize(300, 200);
  first->SaveLayout();
  auto one = Group("Insp", 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->GetInteger("OriginX"), 50);
  EXPECT_EQ(one->GetInteger("Width"), 300);
  EXPECT_EQ(one->GetInteger("Height"), 200);
  EXPECT_FALSE(one->GetBoolean("Visible"));
  EXPECT_FALSE(one->HasValue("ToolbarVisible"));

  auto* second = new Window(log, "second", 0x1100, FourCC("Insp"));
  second->SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutSize);
  second->SetSize(120, 90);
  second->DoWindowShade();
  second->SaveLayout();
  auto two = Group("Insp", 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->GetInteger("Height"), 90);
  EXPECT_TRUE(two->GetBoolean("WindowShaded"));
  EXPECT_EQ(Group("Insp", 1)->GetInteger("Width"), 300);

  // A lone window of the kind reads the first group when its own is missing.
  two->Clear();
  Group("Insp", 1)->SetInteger("Width", 333);
  ASSERT_TRUE(VelUIWindowList::GetWindow(0));
  auto groupOfSecond = GetVelUISettingsBaseGroup()->GetSubGroup("Windows")->GetSubGroup("Insp");
  groupOfSecond->RemoveSubGroup(2);
  EXPECT_TRUE(second->RestoreLayout());
  unsigned int width = 0, height = 0;
  second->GetSize(width, height);
  EXPECT_EQ(width, 333u);
}

TEST_F(WindowTest, SavedLayoutComesBackWithPanesAndIsSavedWhenTheWindowGoes)
{
  {
    Window window(log, "w", 0x1100, FourCC("Main"));
    window.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutSize);
    window.MoveBy(100, 40);
    window.SetSize(420, 310);
  } // saved as it leaves the list
  Window again(log, "again", 0x1100, FourCC("Main"));
  EXPECT_FALSE(again.RestoreLayout()); // no option yet
  again.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutSize);
  EXPECT_TRUE(again.RestoreLayout());
  EXPECT_EQ(again.Client(), Rect(90, 150, 400, 570));

  again.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutEnabled); // origin only
  again.SetSize(100, 100);
  EXPECT_TRUE(again.RestoreLayout());
  EXPECT_EQ(again.Client(), Rect(90, 150, 190, 250));

  Window untouched(log, "untouched", 0x100, FourCC("Othr"));
  untouched.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutSize);
  EXPECT_FALSE(untouched.RestoreLayout()); // nothing saved for this identifier
}

TEST_F(WindowTest, OnlyFloatingWindowsRestoreVisibilityAndShading)
{
  auto group = GetVelUISettingsBaseGroup()->AddSubGroup("Windows")->AddSubGroup("Pale");
  group->SetInteger("OriginX", 60);
  group->SetInteger("OriginY", 70);
  group->SetInteger("Width", 150);
  group->SetInteger("Height", 0); // keeps the current height
  group->SetBoolean("Visible", true);
  group->SetBoolean("WindowShaded", true);

  Window palette(log, "palette", kFloating, FourCC("Pale")); // restores from the start, one group
  EXPECT_EQ(palette.Half().clientRectangle.GetTopLeft(), (VelSys::TemplatePoint<int>{70, 60}));
  EXPECT_TRUE(palette.IsVisible());
  EXPECT_TRUE(palette.IsWindowShaded());
  unsigned int width = 0, height = 0;
  palette.GetSize(width, height);
  EXPECT_EQ(width, 150u);

  auto numbered = GetVelUISettingsBaseGroup()->AddSubGroup("Windows")->AddSubGroup("Norm")->AddSubGroup(1);
  numbered->SetInteger("OriginX", 50);
  numbered->SetInteger("OriginY", 50);
  numbered->SetBoolean("Visible", true);
  numbered->SetBoolean("WindowShaded", true);
  Window normal(log, "normal", 0x100, FourCC("Norm"));
  normal.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutEnabled);
  EXPECT_TRUE(normal.RestoreLayout());
  EXPECT_FALSE(normal.IsVisible());
  EXPECT_FALSE(normal.IsWindowShaded());
}

TEST_F(WindowTest, RestoringAboveOrBeyondTheScreensMovesTheWindowBack)
{
  factory.usableScreenBounds = Rect(0, 0, 800, 1200);
  auto group = GetVelUISettingsBaseGroup()->AddSubGroup("Windows")->AddSubGroup("Lost")->AddSubGroup(1);
  group->SetInteger("OriginX", 1300);
  group->SetInteger("OriginY", -100);
  Window window(log, "w", 0x100, FourCC("Lost"));
  window.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutEnabled);
  EXPECT_TRUE(window.RestoreLayout());
  EXPECT_EQ(window.Client().GetTopLeft(), (VelSys::TemplatePoint<int>{22, 1190}));
}

TEST_F(WindowTest, ASavedGroupWithoutItsOriginLeavesTheWindowWhereItIs)
{
  auto group = GetVelUISettingsBaseGroup()->AddSubGroup("Windows")->AddSubGroup("Bare")->AddSubGroup(1);
  group->SetInteger("Width", 300);
  Window window(log, "w", 0x100, FourCC("Bare"));
  window.MoveBy(40, 30);
  const VelSys::TemplatePoint<int> before = window.Client().GetTopLeft();
  window.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutEnabled);
  EXPECT_TRUE(window.RestoreLayout());
  EXPECT_EQ(window.Client().GetTopLeft(), before);
  group->SetInteger("OriginX", 120); // one coordinate saved: only it moves
  EXPECT_TRUE(window.RestoreLayout());
  EXPECT_EQ(window.Client().GetTopLeft(), (VelSys::TemplatePoint<int>{before.v, 120}));

  auto geometryGroup = VelSys::PreferencesGroup::Create();
  geometryGroup->AddSubGroup("Geometry")->SetBoolean("WindowShaded", false);
  Window other(log, "other", 0x0101);
  other.MoveBy(25, 35);
  const VelSys::TemplatePoint<int> otherBefore = other.Client().GetTopLeft();
  EXPECT_TRUE(other.RestoreGeometry(geometryGroup));
  EXPECT_EQ(other.Client().GetTopLeft(), otherBefore);
}

TEST_F(WindowTest, GeometryGroupsKeepTheSizeOnlyForDocumentAndResizableWindows)
{
  auto group = VelSys::PreferencesGroup::Create();
  Window document(log, "document", 0x0101);
  EXPECT_FALSE(document.RestoreGeometry(group));
  document.SetSize(300, 250);
  document.MoveBy(10, 10);
  document.DoWindowShade();
  document.SaveGeometry(group);
  auto geometry = group->GetSubGroup("Geometry");
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->GetInteger("X"), 60);
  EXPECT_EQ(geometry->GetInteger("Height"), 250);
  EXPECT_TRUE(geometry->GetBoolean("WindowShaded"));

  Window restored(log, "restored", 0x0101), fixed(log, "fixed", 0x0104);
  EXPECT_TRUE(restored.RestoreGeometry(group));
  EXPECT_TRUE(fixed.RestoreGeometry(group));
  EXPECT_TRUE(restored.IsWindowShaded());
  restored.DoRestoreWindowShade();
  EXPECT_EQ(restored.Client(), Rect(60, 60, 310, 360));
  fixed.DoRestoreWindowShade();
  EXPECT_EQ(fixed.Client(), Rect(60, 60, 260, 260)); // its own size
}

TEST_F(WindowTest, TheTitleGoesToTheHalfOnlyWhenItChanges)
{
  Window window(log, "w");
  window.SetText(u"Report");
  window.Half().text.clear();
  window.SetText(u"Report");
  EXPECT_TRUE(window.Half().text.empty());
  EXPECT_EQ(window.GetText(), Uni16String(u"Report"));
  EXPECT_EQ(BroadcasterToWindow(&window), &window);
  EXPECT_EQ(BroadcasterToWindow(nullptr), nullptr);
  EXPECT_EQ(GetModalizableObjectAndLayer(&window).second, 0x307u);
}

TEST_F(WindowTest, AfterAModalWindowTheToolbarIsUpdatedOnceAtAnIdleMoment)
{
  Window window(log, "w");
  auto toolbar = std::make_shared<VelUIToolbar>(FourCC("tbar"));
  window.SetToolbar(toolbar);
  EXPECT_EQ(window.Half().toolbar, toolbar.get());
  auto& half = static_cast<VelUIRecordingToolbarImp&>(*toolbar->GetImp());
  window.StartModalMode();
  window.StartModalMode();
  window.EndModalMode(); // still in modal mode: no updater yet
  EXPECT_FALSE(window.IsToolbarUpdatePending());
  window.EndModalMode();
  EXPECT_TRUE(window.IsToolbarUpdatePending());

  window.StartModalMode(); // a tick while modal does nothing
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  VelSys::TimerQueue::RunDueTimers(true);
  EXPECT_TRUE(half.handledUpdates.empty());
  window.EndModalMode(); // a fresh updater
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(VelSys::TimerQueue::RunDueTimers(true), 1);
  EXPECT_EQ(half.handledUpdates.size(), 1u);
  EXPECT_FALSE(window.IsToolbarUpdatePending());
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(VelSys::TimerQueue::RunDueTimers(true), 0);

  window.SetRestoreWindowLayoutOptions(VelUIWindow::kRestoreLayoutEnabled);
  window.SetToolbarVisible(false);
  window.SaveLayout();
  window.SetToolbarVisible(true);
  EXPECT_TRUE(window.RestoreLayout());
  EXPECT_FALSE(window.IsToolbarVisible());
}

TEST_F(WindowTest, ReturnTypedInAFocusedFieldPressesTheActiveWindowsAcceptPane)
{
  Window window(log, "w");
  auto* field = new TestPane(window.GetWindowPane(), 10);
  auto* ok = new TestPane(window.GetWindowPane(), 20);
  window.SetAcceptPaneID(20);
  window.Show(nullptr);
  Activate(&window);
  VelUIPointerEvent<VelUIPane> focus(FourCC("foin"), field);
  application->HandleEvent(focus);
  MessageLog hits;
  ok->AddListener(&hits);
  // As the running application links them.
  application->AppendSubCommander(application->GetDocumentCommandersSubChain());
  application->AppendSubCommander(application->GetWindowCommandersSubChain());
  VelUIKeyboardEvent key(FourCC("keyd"), 36, 0, u'\r', u"\r");
  application->RouteEvent(key);
  EXPECT_TRUE(key.IsHandled());
  EXPECT_EQ(hits.Count(FourCC("phit"), ok), 1);
  application->GetWindowCommandersSubChain()->RemoveFromCommandChain();
  application->GetDocumentCommandersSubChain()->RemoveFromCommandChain();
}

TEST_F(WindowTest, PackGivesTheRootPanesStandardSizeAtLeastTheMinimum)
{
  Window window(log, "w");
  static_cast<VelUIRecordingPaneImp&>(*window.GetWindowPane()->GetImp()).standardSize = Rect(0, 0, 120, 90);
  window.Pack();
  EXPECT_EQ(window.Client(), Rect(50, 50, 170, 140));
  window.SetMinAndMaxSize(200, 0, 0, 0);
  window.Pack();
  EXPECT_EQ(window.Client(), Rect(50, 50, 170, 250));
}

TEST_F(WindowTest, APostedDeleteFindsAWindowDeletedMeanwhileGone)
{
  auto* window = new Window(log, "w");
  window->DelayedDelete();
  delete window; // its owner was quicker
  EXPECT_EQ(ApplicationHalf().DeliverPostedEvents(), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.~"), 1);
}

TEST_F(WindowTest, ADocumentGoesLaterOnceItsLastWindowLeftUnlessToldToStay)
{
  struct Counted : VelUIDocument {
    explicit Counted(int& gone) : gone(gone) {}
    ~Counted() override { ++gone; }
    int& gone;
  };
  int gone = 0;
  auto* document = new Counted(gone);
  auto* first = new Window(log, "first");
  auto* second = new Window(log, "second");
  first->SetDocument(document);
  second->SetDocument(document);
  document->RemoveWindow(first);
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(gone, 0);
  document->RemoveWindow(second);
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);

  auto* kept = new Counted(gone);
  kept->SetDeleteOnCloseOfLastWindow(false);
  auto* window = new Window(log, "w");
  window->SetDocument(kept);
  kept->RemoveWindow(window);
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(gone, 1);
  kept->DelayedDelete();
  delete kept; // its owner was quicker
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(gone, 2);
}
