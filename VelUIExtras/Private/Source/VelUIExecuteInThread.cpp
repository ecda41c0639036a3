/*
 * Runs work on a thread while an owner object is modal, and carries calls from workers back to the
 * main loop. Everything bound for the main loop goes through one kind of posted event, including
 * the end of the modal mode and the questions of WaitForUI. That class blocks a worker until Done
 * is called or the main loop has ended without taking the question. Exceptions thrown by actions
 * stop here, and progress records left open are closed.
 */
#include "VelUIExecuteInThread.h"

#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelSys/FourCharCode.h"

#include <chrono>
#include <stdexcept>

namespace VelUI {

namespace {

constexpr unsigned int kExecuteInUIType = VelSys::FourCC("ExUI");

class ExecuteInUIEvent : public VelUIEvent {
public:
  ExecuteInUIEvent() : VelUIEvent(kExecuteInUIType) {}
};

// What the worker of ExecuteinThread owns.
struct ExecuteObject {
  std::function<void()> work;
  VelUIModalizableObject& owner;
};

// The owner must outlive both the worker and the posted call that ends its modal mode.
void RunExecuteObject(std::unique_ptr<ExecuteObject> object)
{
  // Work must not throw: an exception that leaves a thread function terminates the program. The
  // action variants catch their own.
  object->work();
  // Holds the owner itself: the worker's state is gone when the main loop runs this.
  VelUIModalizableObject* owner = &object->owner;
  ExecuteInUI([owner] { owner->EndModalMode(); });
}

} // namespace

std::unique_ptr<std::thread> ExecuteinThread(std::function<void()> work, VelUIModalizableObject& owner)
{
  auto object = std::make_unique<ExecuteObject>(ExecuteObject{std::move(work), owner});
  // Comes before the thread starts, so that even a very short job can't end the modal mode before
  // it began.
  owner.StartModalMode();
  try {
    return std::make_unique<std::thread>(RunExecuteObject, std::move(object));
  } catch (...) {
    // No worker will end the modal mode it was started for.
    owner.EndModalMode();
    throw;
  }
}

void FinalizeAllProgress(VelSys::StatusReporting& reporter)
{
  // Closes records down to depth zero, including those opened before the work began.
  while (reporter.GetProgressDepth() > 0)
    reporter.ProgressFinalize();
}

void RunActionWork(VelSys::Action& action, VelSys::StatusReporting& reporter)
{
  try {
    action.Execute(reporter);
  } catch (...) {
  }
  FinalizeAllProgress(reporter);
}

void RunActionsWork(const std::vector<std::shared_ptr<VelSys::Action>>& actions, VelSys::StatusReporting& reporter)
{
  if (actions.empty())
    return;
  try {
    // With three actions the range is 3 and the updates are 1, 2 and 3. A throw skips the
    // remaining actions.
    reporter.ProgressInitialize(static_cast<float>(actions.size()));
    float step = 0.0f;
    for (const std::shared_ptr<VelSys::Action>& action : actions) {
      // Each action reports inside its own record; the outer one counts whole steps.
      const int depth = reporter.GetProgressDepth();
      action->Execute(reporter);
      // Closes what the action left open: if the depth was 1 before it and 3 after, records are
      // finalized until it is 1 again.
      while (reporter.GetProgressDepth() > depth)
        reporter.ProgressFinalize();
      step += 1.0f;
      reporter.ProgressUpdate(step);
    }
    reporter.ProgressFinalize();
  } catch (...) {
  }
  FinalizeAllProgress(reporter);
}

std::unique_ptr<std::thread> ExecuteinThread(std::shared_ptr<VelSys::Action> action,
                                             boost::shared_ptr<VelSys::StatusReporting> reporter,
                                             VelUIModalizableObject& owner)
{
  // Captures the shared pointers by value, which keeps the action and the reporter alive for the
  // worker.
  return ExecuteinThread([action, reporter] { RunActionWork(*action, *reporter); }, owner);
}

std::unique_ptr<std::thread> ExecuteinThread(const std::vector<std::shared_ptr<VelSys::Action>>& actions,
                                             boost::shared_ptr<VelSys::StatusReporting> reporter,
                                             VelUIModalizableObject& owner)
{
  return ExecuteinThread([actions, reporter] { RunActionsWork(actions, *reporter); }, owner);
}

void ExecuteInUI(std::function<void()> function)
{
  if (!function)
    throw std::invalid_argument("ExecuteInUI needs a function");
  VelUIApplication* application = gApplication;
  // Without an application the function is dropped, and the caller is not told.
  if (!application)
    return;
  application->PostEvent(new ExecuteInUIEvent, [function](VelUIEvent& event) {
    if (event.GetType() == kExecuteInUIType)
      function();
  });
}

std::mutex WaitForUI::sConditionMutex;
std::condition_variable WaitForUI::sCondition;

WaitForUI::WaitForUI() = default;

WaitForUI::~WaitForUI() = default;

// Call it off the main thread; a blocked main loop could not take up the question.
bool WaitForUI::Wait(const std::function<void(WaitForUI&)>& question)
{
  std::unique_lock<std::mutex> lock(sConditionMutex);
  mDone = false;
  mResult = false;
  if (!VelUIApplication::IsMainLoopRunning()) {
    // Nobody would ever answer.
    mDone = true;
    return false;
  }
  // Shared with the posted function, which may run after Wait has returned and this object is
  // gone. It then reads the ticket alone and leaves.
  auto ticket = std::make_shared<Ticket>();
  ExecuteInUI([this, ticket, question] {
    {
      std::lock_guard<std::mutex> guard(sConditionMutex);
      if (ticket->abandoned)
        return;
      ticket->taken = true;
    }
    // Asked without the lock because Done takes the same mutex.
    question(*this);
  });
  while (!mDone) {
    // The end of the main loop doesn't come through Done, so the wait wakes every 50 ms to test
    // for it.
    sCondition.wait_for(lock, std::chrono::milliseconds(50));
    // A loop that ended before taking the question up will never answer it; once taken, the
    // question is answered (a dialog it opened closes with the loop).
    if (!mDone && !ticket->taken && !VelUIApplication::IsMainLoopRunning()) {
      ticket->abandoned = true;
      mDone = true;
      mResult = false;
    }
  }
  return mResult;
}

void WaitForUI::Done(bool result)
{
  {
    std::lock_guard<std::mutex> lock(sConditionMutex);
    mDone = true;
    mResult = result;
  }
  // The waiter may already have returned and destroyed this object, so only static state is used
  // here. All waiters share the condition, hence notify_all; each tests its own mDone.
  sCondition.notify_all();
}

} // namespace VelUI
