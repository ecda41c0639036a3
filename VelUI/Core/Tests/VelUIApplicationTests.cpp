/*
 * Google Test cases that drive an application object and check what reaches its platform half,
 * which counts calls and lets a test supply the main loop. Posted events wait as records until the
 * half delivers them; tests either let it drain them or pass a record to HandlePostEvent
 * themselves. The tests of Run, quitting and activation swap in an application whose hooks write
 * to a list, so the order of calls can be compared. Whatever a loop or hook should do has to be
 * installed before Run, because Run has already finished its cycle when it returns.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIOpenFilesEvent.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <algorithm>
#include <thread>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;

namespace {

// An application whose hooks a test steers and observes.
class TestApplication : public VelUIApplication {
public:
  bool quitAgrees = true;
  bool takesFiles = false;
  // Points at a document the test owns. While it is null, MakeNewDocumentSelf answers that no
  // document was made.
  VelUIDocument* newDocument = nullptr;
  std::function<void()> onRunPost;
  std::vector<std::string> hooks;

protected:
  // The comma expression logs first and then yields quitAgrees, so a refused quit is logged too.
  bool DoQuitSelf() override { return hooks.push_back("DoQuitSelf"), quitAgrees; }
  bool ReceiveDroppedFilesSelf(const std::vector<VelSys::FileSpec>&) override { return takesFiles; }
  void RunPreSelf() override { hooks.push_back("RunPreSelf"); }
  void RunPostSelf() override
  {
    // Logged before the callback, so the hook's entry exists even if the callback throws. The
    // callback is tested first because calling an empty std::function throws.
    hooks.push_back("RunPostSelf");
    if (onRunPost)
      onRunPost();
  }
  void ActivatingApplicationSelf() override { hooks.push_back("Activating"); }
  void DeactivatingApplicationSelf() override { hooks.push_back("Deactivating"); }
  VelUIDocument* MakeNewDocumentSelf() override { return newDocument; }
};

class ApplicationLifeTest : public ApplicationTest {
protected:
  ApplicationLifeTest()
  {
    // The fixture's application is destroyed before its successor is built. With the assignment
    // alone, make_unique would construct the second one while the first still existed.
    application.reset();
    application = std::make_unique<TestApplication>();
  }
  // The unchecked cast holds because the constructor put a TestApplication into `application`. A
  // test that stores another type there must not call this.
  TestApplication& App() { return static_cast<TestApplication&>(*application); }
};

// A document that makes one window of the test's log.
class OneWindowDocument : public VelUIDocument {
public:
  explicit OneWindowDocument(Log& log) : log(log) {}
  Log& log;
  // Owns the window whose raw pointer MakeNewWindowSelf hands out. A second call would replace it
  // and destroy the earlier window.
  std::unique_ptr<TestWindow> window;

protected:
  VelUIWindow* MakeNewWindowSelf() override
  {
    window = std::make_unique<TestWindow>("made", log);
    return window.get();
  }
};

} // namespace

TEST_F(ApplicationTest, DeliversEventsOfFourThreadsOnTheMainThreadEachInItsOrder)
{
  constexpr int kThreads = 4;
  constexpr int kPerThread = 1000;
  const std::thread::id mainThread = std::this_thread::get_id();
  // One sequence for each poster. Neither these nor `total` is locked: they are changed in the
  // handlers, which are expected to run on the main thread, the same thread that evaluates the
  // wait condition.
  std::vector<std::vector<int>> delivered(kThreads);
  int total = 0;
  bool offMainThread = false;

  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop changes it while the threads are already running.
    // The locals taken by reference outlive the threads, which are joined below.
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        application->PostEvent(new VelUIEvent(FourCC("test")), [&, t, i](VelUIEvent&) {
          offMainThread |= std::this_thread::get_id() != mainThread;
          delivered[t].push_back(i);
          ++total;
        });
    });
  }
  // Delivery goes on until 4 * 1000 = 4000 handlers have run. The ten minutes are an upper limit,
  // so a lost event makes the test fail instead of hanging it.
  const bool all = ApplicationHalf().DeliverPostedEventsUntil([&] { return total == kThreads * kPerThread; },
                                                              std::chrono::minutes(10));
  // Joined before the first ASSERT, which leaves the test on failure; destroying a thread that is
  // still joinable would terminate the program.
  for (std::thread& poster : posters)
    poster.join();

  ASSERT_TRUE(all);
  EXPECT_FALSE(offMainThread);
  // Each poster counts from 0 to 999, so 1000 entries in ascending order mean that no event
  // overtook an earlier one of the same thread. The order between threads is left open.
  for (const std::vector<int>& sequence : delivered) {
    ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kPerThread));
    EXPECT_TRUE(std::is_sorted(sequence.begin(), sequence.end()));
  }
  EXPECT_EQ(application->GetNrPendingEvents(), 0u);
  // A second delivery of a record is refused without touching it.
  EXPECT_FALSE(application->HandlePostEvent(ApplicationHalf().GetPostedRecords().front()));
  EXPECT_EQ(total, kThreads * kPerThread);
}

TEST_F(ApplicationTest, ReportsAnEmptyHandlerAtDeliveryAfterTheRecordLeftTheList)
{
  application->PostEvent(new VelUIEvent(FourCC("test")), {});
  // The address is kept for two deliveries. The first throws from the empty handler but has
  // already taken the record off the pending list, so the second answers false instead of trying
  // again.
  VelUIEvent* record = ApplicationHalf().GetPostedRecords().front();
  EXPECT_THROW(application->HandlePostEvent(record), std::bad_function_call);
  EXPECT_EQ(application->GetNrPendingEvents(), 0u);
  EXPECT_FALSE(application->HandlePostEvent(record));
}

TEST_F(ApplicationTest, SendEventCallsTheHandlerAtOnceAndRefusesAnEmptyOne)
{
  int calls = 0;
  // Adds 1 only if the type matches, so a count of 1 shows both that the handler ran once and that
  // it got this event. Nothing is delivered in between, so it must have run inside SendEvent.
  application->SendEvent(new VelUIEvent(FourCC("test")), [&](VelUIEvent& event) { calls += event.GetType() == FourCC("test"); });
  EXPECT_EQ(calls, 1);

  VelUIEvent kept(FourCC("test"));
  EXPECT_THROW(application->SendEvent(&kept, {}), std::bad_function_call); // stays with the caller
}

TEST_F(ApplicationLifeTest, RunWithoutInitializeFinalisesAndDeletesEveryWindow)
{
  // No pointer is kept, because deleting the windows falls to the finalising that Run does when it
  // had to initialise by itself.
  new TestWindow("first", log);
  new TestWindow("second", log);
  application->Run();

  EXPECT_EQ(ApplicationHalf().initializeCount, 1);
  EXPECT_EQ(ApplicationHalf().startCount, 1);
  EXPECT_EQ(ApplicationHalf().finalizeCount, 1);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);
  EXPECT_TRUE(application->IsQuitting());
  EXPECT_FALSE(application->IsInitialized());

  // Finalising again has no effect: the application is no longer initialised, and the count stays
  // at 1.
  application->Finalize();
  EXPECT_EQ(ApplicationHalf().finalizeCount, 1);
  EXPECT_EQ(App().hooks, (std::vector<std::string>{"RunPreSelf", "RunPostSelf"}));
}

TEST_F(ApplicationLifeTest, RunAfterInitializeLeavesFinalisingToTheProgram)
{
  new TestWindow("window", log);
  application->Initialize();
  // The repeated call is not counted. Having initialised before Run is what makes Run leave the
  // window alive and finalizeCount at 0 until the program calls Finalize.
  application->Initialize();
  application->Run();

  EXPECT_EQ(ApplicationHalf().initializeCount, 1);
  EXPECT_EQ(ApplicationHalf().finalizeCount, 0);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 1);

  application->Finalize();
  EXPECT_EQ(ApplicationHalf().finalizeCount, 1);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);
  // Read after Finalize, so the registered pointer type has to outlast it.
  const auto& types = GetMimeTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), std::string(kMimeTypePointer)), types.end());
}

TEST_F(ApplicationLifeTest, RunLinksTheDocumentAndWindowPartsOfTheChainWhileItRuns)
{
  bool linkedWhileRunning = false;
  // The links exist only during the loop, so they are examined here and the result is kept for
  // later. The expected order is application, document part, window part; after Run nothing hangs
  // below the application.
  ApplicationHalf().mainLoop = [&] {
    linkedWhileRunning = application->GetSubCommander() == application->GetDocumentCommandersSubChain() &&
                         application->GetDocumentCommandersSubChain()->GetSubCommander() ==
                             application->GetWindowCommandersSubChain() &&
                         application->IsRunning() && application->IsInsideRun();
  };
  application->Run();
  EXPECT_TRUE(linkedWhileRunning);
  EXPECT_EQ(application->GetSubCommander(), nullptr);
  EXPECT_FALSE(application->IsInsideRun());
}

TEST_F(ApplicationLifeTest, QuitIsHandledOnlyInsideRunAndStopsTheLoopWhenTheApplicationAgrees)
{
  VelUIMenuItem quit(FourCC("quit"));
  // Outside Run the command is turned down before DoQuitSelf is asked, which is why the hook list
  // stays empty.
  EXPECT_FALSE(application->ExecuteMenuItem(quit));
  EXPECT_TRUE(App().hooks.empty());

  bool refusedHandled = false, agreedHandled = false;
  // Starts at -1, so a loop that never ran cannot pass for the expected 0.
  int quitsAfterRefusal = -1;
  // Inside Run the command counts as handled whether or not the application agrees. A refusal
  // leaves quitCount at 0, and the agreement that follows raises it to 1.
  ApplicationHalf().mainLoop = [&] {
    App().quitAgrees = false;
    refusedHandled = application->ExecuteMenuItem(quit);
    quitsAfterRefusal = ApplicationHalf().quitCount;
    App().quitAgrees = true;
    agreedHandled = application->ExecuteMenuItem(quit);
  };
  application->Run();
  EXPECT_TRUE(refusedHandled);
  EXPECT_EQ(quitsAfterRefusal, 0);
  EXPECT_TRUE(agreedHandled);
  EXPECT_EQ(ApplicationHalf().quitCount, 1);

  // The platform's quit does not ask whether the loop runs.
  EXPECT_TRUE(application->DoQuit());
  // quitAgrees is still true from the loop, so this direct call raises the count from 1 to 2.
  EXPECT_EQ(ApplicationHalf().quitCount, 2);
}

TEST_F(ApplicationLifeTest, RunPostDeliversEventsPostedDuringTheDrainAndKeepsLaterOnes)
{
  Log delivered;
  // The handler posts another event while it is being delivered. The drain has to continue until
  // the list is empty, otherwise "second" would be missing before RunPostSelf.
  application->PostEvent(new VelUIEvent(FourCC("frst")), [&](VelUIEvent&) {
    delivered.push_back("first");
    application->PostEvent(new VelUIEvent(FourCC("scnd")), [&](VelUIEvent&) { delivered.push_back("second"); });
  });
  // Runs after the drain, so the event posted here stays behind as the one pending event and
  // "late" does not appear in `delivered`.
  App().onRunPost = [&] {
    delivered.push_back("RunPostSelf");
    application->PostEvent(new VelUIEvent(FourCC("late")), [&](VelUIEvent&) { delivered.push_back("late"); });
  };
  application->Run();
  EXPECT_EQ(delivered, (Log{"first", "second", "RunPostSelf"}));
  EXPECT_EQ(application->GetNrPendingEvents(), 1u);
}

TEST_F(ApplicationLifeTest, NewDocumentShowsItsNewWindowAndIsHandledWithoutOne)
{
  VelUIMenuItem newDocument(FourCC("newd"));
  // newDocument is still null here: the command is answered as handled although no window is made
  // or shown.
  EXPECT_TRUE(application->ExecuteMenuItem(newDocument));
  EXPECT_TRUE(log.empty());

  OneWindowDocument document(log);
  App().newDocument = &document;
  EXPECT_TRUE(application->ExecuteMenuItem(newDocument));
  // An ASSERT, because the lines below dereference the window.
  ASSERT_TRUE(document.window);
  EXPECT_EQ(log, (Log{"made.Show"}));
  EXPECT_EQ(document.window->shownOn, nullptr);
  EXPECT_EQ(document.window->GetDocument(), &document);
}

TEST_F(ApplicationTest, EnablesOnlyAboutNewAndQuit)
{
  struct Case {
    const char* command;
    bool handled;
  };
  for (const Case& c : {Case{"abou", true}, Case{"newd", true}, Case{"quit", true}, Case{"copy", false}}) {
    VelUIMenuItem item(FourCC(c.command));
    // Starting from a disabled item, an enabled one must be the work of UpdateMenuItem. For "copy"
    // the answer is false and the item stays as it was.
    item.Disable();
    EXPECT_EQ(application->UpdateMenuItem(item), c.handled) << c.command;
    EXPECT_EQ(item.IsEnabled(), c.handled) << c.command;
  }
}

TEST_F(ApplicationLifeTest, HighlightsTheIconOnlyWhileInactiveAndOncePerChange)
{
  VelUIEvent activate(FourCC("acta")), deactivate(FourCC("daca"));
  application->HandleEvent(activate);
  // The application is active at this point, so the request does not reach the platform half.
  application->HighlightApplicationIcon(true);
  EXPECT_TRUE(ApplicationHalf().highlightCalls.empty());

  application->HandleEvent(deactivate);
  application->HighlightApplicationIcon(true);
  // The icon is already highlighted, so two requests give a single recorded call.
  application->HighlightApplicationIcon(true);
  EXPECT_EQ(ApplicationHalf().highlightCalls, (std::vector<bool>{true}));
  EXPECT_TRUE(application->IsApplicationIconHighlighted());

  // Activation takes the highlight away without a call to HighlightApplicationIcon(false).
  application->HandleEvent(activate);
  EXPECT_FALSE(application->IsApplicationIconHighlighted());
  EXPECT_EQ(App().hooks, (std::vector<std::string>{"Activating", "Deactivating", "Activating"}));
}

TEST_F(ApplicationLifeTest, OpenFilesAreHandledOnlyWhenTheApplicationTakesThem)
{
  VelUIOpenFilesEvent refused({});
  // The answer of ReceiveDroppedFilesSelf, here false, decides whether the event is marked as
  // handled.
  application->HandleEvent(refused);
  EXPECT_FALSE(refused.IsHandled());

  App().takesFiles = true;
  // A new event, so the handled mark can only come from this delivery.
  VelUIOpenFilesEvent taken({});
  application->HandleEvent(taken);
  EXPECT_TRUE(taken.IsHandled());
}

TEST_F(ApplicationTest, WindowActivationTracksTheActiveWindowAndBringsItToTheFront)
{
  TestWindow back("back", log), front("front", log);
  back.logsEvents = true;
  VelUIPointerEvent<VelUIWindow> activate(FourCC("actw"), &back);
  application->HandleEvent(activate);

  EXPECT_EQ(application->GetActiveWindow(), &back);
  EXPECT_EQ(VelUIWindowList::GetWindow(1), &back);
  EXPECT_EQ(log, (Log{"back.HandleEvent"}));
  // Linked below the window part of the chain; a cursor refresh is posted.
  EXPECT_EQ(application->GetWindowCommandersSubChain()->GetSubChain()->GetSubCommander(), &back);
  EXPECT_EQ(application->GetNrPendingEvents(), 1u);

  VelUIPointerEvent<VelUIWindow> deactivate(FourCC("dacw"), &back);
  application->HandleEvent(deactivate);
  EXPECT_EQ(application->GetActiveWindow(), nullptr);
  EXPECT_EQ(application->GetWindowCommandersSubChain()->GetSubChain()->GetSubCommander(), nullptr);
}

TEST_F(ApplicationTest, DestroyingTheActiveWindowDeactivatesIt)
{
  auto window = std::make_unique<TestWindow>("window", log);
  VelUIPointerEvent<VelUIWindow> activate(FourCC("actw"), window.get());
  application->HandleEvent(activate);
  // No deactivation event is sent. Destroying the window has to clear the active window by itself,
  // or GetActiveWindow would return a dangling pointer.
  window.reset();
  EXPECT_EQ(application->GetActiveWindow(), nullptr);
  EXPECT_EQ(VelUIWindowList::GetNrWindows(), 0);
}

TEST_F(ApplicationTest, ActivationAsksEveryWindowInModalModeToActivate)
{
  TestWindow plain("plain", log), modal("modal", log);
  // Both windows log their events, so the lack of a "plain" entry shows that the window outside
  // modal mode was not asked.
  plain.logsEvents = modal.logsEvents = true;
  modal.StartModalMode();
  VelUIEvent activate(FourCC("acta"));
  application->HandleEvent(activate);
  EXPECT_EQ(log, (Log{"modal.HandleEvent"}));
  EXPECT_TRUE(application->IsApplicationActive());
  modal.EndModalMode();
}

TEST(VelUISettings, AreTheVelUIPreferencesGroupOfTheUserSettings)
{
  // Removed first, so that a handler left by an earlier test cannot supply a group where null is
  // expected.
  VelSys::Preferences::RemoveUserSettingsHandler();
  EXPECT_EQ(GetVelUISettingsBaseGroup(), nullptr);
  VelSys::Preferences::SetMemoryUserSettingsHandler();
  auto group = GetVelUISettingsBaseGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(VelSys::Preferences::GetUserSettingsBaseGroup()->GetSubGroup("VelUIPreferences"), group);
  VelSys::Preferences::RemoveUserSettingsHandler();
}

TEST_F(ApplicationTest, ModalLoopRunsAndQuitsForItsWindow)
{
  TestWindow window("window", log);
  VelUIApplicationModalLoop loop(&window);
  auto& half = static_cast<VelUIRecordingModalLoopImp&>(*loop.GetImp());
  // Set before the loop starts, because StartModalLoop returns only after the loop has ended.
  // Quitting from inside must name the same window that the loop was started for.
  half.whileRunning = [&] { loop.QuitModalLoop(); };
  loop.StartModalLoop();
  EXPECT_EQ(half.started, (std::vector<VelUIWindow*>{&window}));
  EXPECT_EQ(half.quit, (std::vector<VelUIWindow*>{&window}));
}
