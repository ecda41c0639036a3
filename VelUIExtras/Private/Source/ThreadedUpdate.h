#pragma once
// Background computation for objects of the interface: one worker per queue runs the work items
// that objects request, at most one waiting item per object, and hands each item's results back
// to its object on the main thread. Objects may share one queue.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VelSys {
class Timer;
} // namespace VelSys

namespace VelUI {

class ThreadedUpdateQueue;
class ThreadedUpdateQueueItem;

class ThreadedUpdate {
public:
  // A null queue makes the object a queue of its own.
  explicit ThreadedUpdate(std::shared_ptr<ThreadedUpdateQueue> queue = nullptr);
  ThreadedUpdate(const ThreadedUpdate&) = delete;
  ThreadedUpdate& operator=(const ThreadedUpdate&) = delete;
  // No results reach the object after this: its waiting items go, a running one is orphaned.
  virtual ~ThreadedUpdate();

  // Main thread: queues (or refreshes) the object's item.
  void StartThreadedUpdate();
  std::shared_ptr<ThreadedUpdateQueue> GetThreadedUpdateQueuePtr() const { return mQueue; }

  ThreadedUpdateQueueItem* CreateThreadedUpdateQueueItem() { return CreateThreadedUpdateQueueItemSelf(); }
  void UpdateParametersInThreadedUpdateQueueItem(ThreadedUpdateQueueItem& item)
  {
    UpdateParametersInThreadedUpdateQueueItemSelf(item);
  }
  void ReadResultsFromThreadedUpdateQueueItem(const ThreadedUpdateQueueItem& item)
  {
    ReadResultsFromThreadedUpdateQueueItemSelf(item);
  }

protected:
  // Called under the queue's lock: they must not call back into the queue.
  virtual ThreadedUpdateQueueItem* CreateThreadedUpdateQueueItemSelf() = 0;
  virtual void UpdateParametersInThreadedUpdateQueueItemSelf(ThreadedUpdateQueueItem& item) = 0;
  virtual void ReadResultsFromThreadedUpdateQueueItemSelf(const ThreadedUpdateQueueItem& item) = 0;

private:
  std::shared_ptr<ThreadedUpdateQueue> mQueue;
};

class ThreadedUpdateQueueItem {
public:
  enum Status : int32_t { Preparing = 0, Waiting = 1, Running = 2, Executed = 3 };

  explicit ThreadedUpdateQueueItem(ThreadedUpdate* object) : mObject(object) {}
  ThreadedUpdateQueueItem(const ThreadedUpdateQueueItem&) = delete;
  ThreadedUpdateQueueItem& operator=(const ThreadedUpdateQueueItem&) = delete;
  virtual ~ThreadedUpdateQueueItem();

  bool Execute() { return ExecuteSelf(); }
  // A new item of the same kind for the same object, Waiting; its parameters are written by the
  // object's hook afterwards.
  ThreadedUpdateQueueItem* Clone() const;
  void Abort() { mAbort = true; }
  bool ShouldAbort() const { return mAbort; }
  void ResetObject() { mObject = nullptr; }
  ThreadedUpdate* GetObject() const { return mObject; }
  void SetStatus(Status status) { mStatus = status; }
  Status GetStatus() const { return mStatus; }

protected:
  // Worker thread: uses only what the item holds; true when there are results to deliver.
  virtual bool ExecuteSelf() = 0;
  virtual ThreadedUpdateQueueItem* CloneSelf() const = 0;

private:
  ThreadedUpdate* mObject; // touched on the main thread only
  std::atomic<bool> mAbort{false};
  std::atomic<Status> mStatus{Waiting};
};

class ThreadedUpdateQueueImpl;

class ThreadedUpdateQueue {
public:
  ThreadedUpdateQueue();
  ThreadedUpdateQueue(const ThreadedUpdateQueue&) = delete;
  ThreadedUpdateQueue& operator=(const ThreadedUpdateQueue&) = delete;
  // Never waits for the worker: a timer on the main loop deletes the implementation once the
  // worker has left its loop.
  ~ThreadedUpdateQueue();

  void SetupQueueItemForObject(ThreadedUpdate* object);
  void ClearQueueItemsForObject(ThreadedUpdate* object);

  // The deletion timers still waiting for their worker (tests).
  static int GetNumberOfPendingDeletions();

private:
  ThreadedUpdateQueueImpl* mImpl;
};

class ThreadedUpdateQueueImpl {
public:
  ThreadedUpdateQueueImpl();
  ThreadedUpdateQueueImpl(const ThreadedUpdateQueueImpl&) = delete;
  ThreadedUpdateQueueImpl& operator=(const ThreadedUpdateQueueImpl&) = delete;
  // Joins the worker (call only once it has finished) and deletes the items left.
  ~ThreadedUpdateQueueImpl();

  void SetupQueueItemForObject(ThreadedUpdate* object);
  void ClearQueueItemsForObject(ThreadedUpdate* object);
  void Finish();
  bool IsFinished() const { return mFinished; }

private:
  void RunWorker();

  bool mFinishRequest = false;
  std::atomic<bool> mFinished{false};
  std::vector<ThreadedUpdateQueueItem*> mItems; // owned
  std::mutex mLock;
  std::condition_variable mWakeUp;
  std::thread mWorker; // last, so that it starts with everything else built
};

} // namespace VelUI
