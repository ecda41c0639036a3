/*
 * Checks where a failed assertion is shown and what the failing thread gets back. On the main
 * thread the window appears at once; a worker posts the assertion to the main thread and waits for
 * the answer while the loop delivers events. If no application exists, no loop runs or the wait
 * takes too long, the text goes to standard output and the answer is true. The factory supplies
 * the user's answer and records each window shown.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIAssertListener.h"
#include <atomic>
#include <thread>

using namespace VelUI;
using namespace VelUITest;

namespace {

// The exact text for the arguments that Assert passes below; the two have to be changed together.
constexpr const char* kLine = "**** ASSERT : count > 0 (\"Lists.cpp\" at line 42)\n\tno rows\n";

bool Assert(VelUIAssertListener& listener, bool* ignore)
{
  return listener.assertTriggered("count > 0", "no rows", 42, "Lists.cpp", ignore);
}

class AssertTest : public ApplicationTest {
protected:
  // Runs `worker` on a thread of its own while the main loop runs and delivers posted events.
  void RunWhileLoopDelivers(const std::function<void()>& worker)
  {
    ApplicationHalf().mainLoop = [&] {
      // Atomic, as the worker writes it and the main thread reads it. It is set after worker()
      // returns, so delivery continues for as long as an assertion may be waiting for its answer.
      std::atomic<bool> finished{false};
      std::thread thread([&] {
        worker();
        finished = true;
      });
      ApplicationHalf().DeliverPostedEventsUntil([&] { return finished.load(); }, std::chrono::minutes(10));
      thread.join();
    };
    application->Run();
  }

  VelUIAssertListener listener;
  bool ignore = false;
};

} // namespace

TEST(VelUIAssertListener, WritesToStandardOutputBeforeTheApplicationExists)
{
  VelUIAssertListener listener;
  bool ignore = false;
  testing::internal::CaptureStdout();
  const bool answer = Assert(listener, &ignore);
  // The capture ends before the first EXPECT, so a failure message is not swallowed by it.
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(answer);
  EXPECT_EQ(output, kLine);
}

TEST_F(AssertTest, ShowsTheWindowAtOnceOnTheMainThread)
{
  factory.assertAnswer = VelUIRecordingImpFactory::AssertAnswer::Debug;
  EXPECT_TRUE(Assert(listener, &ignore));
  ASSERT_EQ(factory.GetShownAssertions().size(), 1u);
  EXPECT_EQ(factory.GetShownAssertions()[0].file, "Lists.cpp");
  EXPECT_EQ(factory.GetShownAssertions()[0].line, 42);
}

TEST_F(AssertTest, HandsAWorkerThreadsAssertionToTheMainThreadAndReturnsTheAnswer)
{
  factory.assertAnswer = VelUIRecordingImpFactory::AssertAnswer::IgnoreAlways;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id shownOn;
  factory.whileAssertShows = [&] { shownOn = std::this_thread::get_id(); };
  // Starts as true, so the expected false must come from the listener.
  bool answer = true;
  RunWhileLoopDelivers([&] { answer = Assert(listener, &ignore); });

  EXPECT_EQ(shownOn, mainThread);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(ignore);
}

TEST_F(AssertTest, WorkerThreadsHandOverOneAssertionAtATime)
{
  bool otherPostedMeanwhile = false;
  factory.whileAssertShows = [&] {
    // The other worker must wait for this answer before it may post its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The assertion being shown has already left the pending list, so anything still pending would
    // be the other worker's.
    otherPostedMeanwhile |= application->GetNrPendingEvents() != 0;
  };
  RunWhileLoopDelivers([&] {
    bool firstIgnore = false, secondIgnore = false;
    std::thread second([&] { Assert(listener, &secondIgnore); });
    Assert(listener, &firstIgnore);
    second.join();
  });
  EXPECT_EQ(factory.GetShownAssertions().size(), 2u);
  EXPECT_FALSE(otherPostedMeanwhile);
}

TEST_F(AssertTest, AnswersAWorkerAtOnceWhenTheLoopDoesNotRun)
{
  bool answer = false;
  testing::internal::CaptureStdout();
  // Nobody would deliver a posted event here, so a listener that waited would hold up this join.
  std::thread([&] { answer = Assert(listener, &ignore); }).join();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kLine);
  EXPECT_TRUE(answer);
  EXPECT_TRUE(factory.GetShownAssertions().empty());
  EXPECT_EQ(application->GetNrPendingEvents(), 0u);
}

TEST_F(AssertTest, GivesUpWhenTheMainThreadDoesNotTakeTheAssertionInTime)
{
  // Set through a static call, so the short limit would also apply to later tests if it were not
  // raised again after Run.
  VelUIAssertListener::SetHandOffTimeout(100);
  bool answer = false;
  std::string output;
  ApplicationHalf().mainLoop = [&] {
    testing::internal::CaptureStdout();
    // The main thread is busy and delivers nothing until the worker has its answer.
    std::thread([&] { answer = Assert(listener, &ignore); }).join();
    output = testing::internal::GetCapturedStdout();
    ApplicationHalf().DeliverPostedEvents();
  };
  application->Run();
  VelUIAssertListener::SetHandOffTimeout(60000);

  EXPECT_TRUE(answer);
  EXPECT_EQ(output, kLine);
  // The late delivery finds the worker gone and shows nothing.
  EXPECT_TRUE(factory.GetShownAssertions().empty());
}
