#include "VelUI/Core/VelUIAssertListener.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIPlatform.h"
#include "VelSys/FourCharCode.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace VelUI {

namespace {

std::atomic<int> sHandOffTimeoutMilliseconds{60000};

// Lets one worker thread at a time hand an assertion to the main thread.
std::mutex& GetAssertMutex()
{
  static auto* mutex = new std::mutex; // never destroyed: workers may assert while the process ends
  return *mutex;
}

// One hand-off, shared by the waiting worker and the posted handler, so that a handler that runs
// after the worker gave up touches nothing of the worker's. The texts are copies for the same
// reason.
struct HandOff {
  std::string text;
  std::string detail;
  std::string file;
  int line = 0;
  std::mutex mutex;
  std::condition_variable answered;
  bool started = false;   // the main thread took it up
  bool done = false;      // the answer is in
  bool abandoned = false; // the worker stopped waiting
  bool result = false;
  bool ignore = false;
};

void HandleAssert(const std::shared_ptr<HandOff>& handOff)
{
  {
    std::lock_guard<std::mutex> lock(handOff->mutex);
    if (handOff->abandoned)
      return;
    handOff->started = true;
  }
  bool ignore = handOff->ignore;
  // The hand-off mutex is not held while the window shows.
  const bool result = ShowAssertWindow(handOff->text.c_str(), handOff->detail.c_str(), handOff->line,
                                       handOff->file.c_str(), &ignore);
  {
    std::lock_guard<std::mutex> lock(handOff->mutex);
    handOff->result = result;
    handOff->ignore = ignore;
    handOff->done = true;
  }
  handOff->answered.notify_all();
}

bool WriteAndAnswer(const char* text, const char* detail, int line, const char* file)
{
  WriteAssertionToStandardOutput(text, detail, line, file);
  return true;
}

} // namespace

void VelUIAssertListener::SetHandOffTimeout(int milliseconds) { sHandOffTimeoutMilliseconds = milliseconds; }

int VelUIAssertListener::GetHandOffTimeout() { return sHandOffTimeoutMilliseconds; }

bool VelUIAssertListener::assertTriggered(const char* text, const char* detail, int line, const char* file, bool* ignore)
{
  if (!gApplication)
    return WriteAndAnswer(text, detail, line, file);
  if (IsMainEventQueue())
    return ShowAssertWindow(text, detail, line, file, ignore);

  // A worker thread. Nobody would answer once the main loop has ended (or before it runs), so
  // the assertion goes to the standard output then instead of waiting for good.
  std::lock_guard<std::mutex> oneAtATime(GetAssertMutex());
  if (!VelUIApplication::IsMainLoopRunning())
    return WriteAndAnswer(text, detail, line, file);

  auto handOff = std::make_shared<HandOff>();
  handOff->text = text ? text : "";
  handOff->detail = detail ? detail : "";
  handOff->file = file ? file : "";
  handOff->line = line;
  handOff->ignore = ignore && *ignore;
  try {
    VelUIApplication* application = gApplication;
    if (!application)
      return WriteAndAnswer(text, detail, line, file);
    application->PostEvent(new VelUIEvent(VelSys::FourCC("asrt")), [handOff](VelUIEvent&) { HandleAssert(handOff); });
  } catch (...) {
    return WriteAndAnswer(text, detail, line, file);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(sHandOffTimeoutMilliseconds.load());
  std::unique_lock<std::mutex> lock(handOff->mutex);
  while (!handOff->done) {
    handOff->answered.wait_for(lock, std::chrono::milliseconds(50));
    if (handOff->done)
      break;
    // Still waiting: give up when the loop has ended, or when the main thread did not take the
    // assertion up in time (the window, once shown, is waited for while the loop runs).
    if (!VelUIApplication::IsMainLoopRunning() || (!handOff->started && std::chrono::steady_clock::now() >= deadline)) {
      handOff->abandoned = true;
      lock.unlock();
      return WriteAndAnswer(text, detail, line, file);
    }
  }
  if (ignore)
    *ignore = handOff->ignore;
  return handOff->result;
}

} // namespace VelUI
