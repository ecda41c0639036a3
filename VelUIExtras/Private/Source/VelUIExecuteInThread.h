#pragma once
// Work off the main thread and the way back to it. ExecuteinThread runs work on a new thread
// while an object of the interface is held in modal mode; ExecuteInUI hands a function to the
// main loop from any thread; WaitForUI lets a worker ask the main thread and block for the
// answer.
#include "VelSysAction.h"
#include <boost/shared_ptr.hpp>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VelUI {

class VelUIModalizableObject;

// Main thread. The owner enters modal mode now and leaves it on the main thread once the work
// is done. The caller joins or detaches the returned thread. The work must not throw.
std::unique_ptr<std::thread> ExecuteinThread(std::function<void()> work, VelUIModalizableObject& owner);
// Executes the action with the reporter, then closes every progress record of the reporter.
// Exceptions of the action are dropped.
std::unique_ptr<std::thread> ExecuteinThread(std::shared_ptr<VelSys::Action> action,
                                             boost::shared_ptr<VelSys::StatusReporting> reporter,
                                             VelUIModalizableObject& owner);
// Executes the actions in order, one progress step each; an exception stops the run there.
std::unique_ptr<std::thread> ExecuteinThread(const std::vector<std::shared_ptr<VelSys::Action>>& actions,
                                             boost::shared_ptr<VelSys::StatusReporting> reporter,
                                             VelUIModalizableObject& owner);

// Any thread: `function` (not empty) runs later on the main thread, in posting order. Without an
// application nothing runs.
void ExecuteInUI(std::function<void()> function);

// The work bodies of the action forms, run on the calling thread.
void RunActionWork(VelSys::Action& action, VelSys::StatusReporting& reporter);
void RunActionsWork(const std::vector<std::shared_ptr<VelSys::Action>>& actions, VelSys::StatusReporting& reporter);
// Closes every open progress record of the reporter.
void FinalizeAllProgress(VelSys::StatusReporting& reporter);

class WaitForUI {
public:
  WaitForUI();
  WaitForUI(const WaitForUI&) = delete;
  WaitForUI& operator=(const WaitForUI&) = delete;
  ~WaitForUI();

  // Worker threads only. Hands `question` (applied to this object) to the main thread and
  // blocks until Done is called on this object; answers the value given to Done. When the main
  // loop does not run, or stops before the question was taken up, it answers false at once
  // and the question never runs.
  bool Wait(const std::function<void(WaitForUI&)>& question);
  // Main thread, once per Wait, inside the question or later.
  void Done(bool result);

  static std::mutex sConditionMutex;
  static std::condition_variable sCondition;

private:
  // Shared with the posted question, which may outlive a Wait that gave up.
  struct Ticket {
    bool taken = false;     // the main thread has started the question
    bool abandoned = false; // the waiter gave up before that
  };

  bool mDone = true;
  bool mResult = false;
};

} // namespace VelUI
