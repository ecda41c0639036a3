/*
 * Runs work items on one worker thread per queue and returns their results on the main thread. The
 * worker takes the first Waiting item, runs it without the queue lock and, unless it was aborted,
 * blocks until the main thread has read the results. Requests add, refresh or replace items under
 * the queue lock, and an item that has started is left for the worker to delete. Destroying a
 * queue only asks the worker to stop; a timer deletes the rest later.
 */
#include "ThreadedUpdate.h"

#include "VelUIExecuteInThread.h"
#include "VelSys/Debug.h"
#include "VelSys/Timer.h"

#include <algorithm>
#include <exception>

namespace VelUI {

namespace {

std::atomic<int> sPendingDeletions{0};

// Main thread: the answer to the worker's question, with an item's results.
void UpdateResultsBackToObject(WaitForUI& wait, ThreadedUpdateQueueItem& item)
{
  // The object may have gone after the worker tested the abort flag; ClearQueueItemsForObject has
  // then reset this pointer to null.
  if (ThreadedUpdate* object = item.GetObject()) {
    try {
      object->ReadResultsFromThreadedUpdateQueueItem(item);
    } catch (...) {
      VelSys::debug("VelUI(1) %s:%d: uncatched throw from a ReadResultsFromThreadedUpdateQueueItem implementation",
                    __FILE__, __LINE__);
    }
  }
  // Must be reached after a throw as well, because the worker is blocked until it is answered.
  wait.Done(true);
}

} // namespace

// ThreadedUpdate ---------------------------------------------------------------------------------

ThreadedUpdate::ThreadedUpdate(std::shared_ptr<ThreadedUpdateQueue> queue)
    : mQueue(queue ? std::move(queue) : std::make_shared<ThreadedUpdateQueue>())
{
}

ThreadedUpdate::~ThreadedUpdate()
{
  mQueue->ClearQueueItemsForObject(this);
}

void ThreadedUpdate::StartThreadedUpdate() { mQueue->SetupQueueItemForObject(this); }

// ThreadedUpdateQueueItem ------------------------------------------------------------------------

ThreadedUpdateQueueItem::~ThreadedUpdateQueueItem() = default;

ThreadedUpdateQueueItem* ThreadedUpdateQueueItem::Clone() const
{
  // Items can't be copied, so CloneSelf has to construct a new one, whose abort flag starts clear.
  ThreadedUpdateQueueItem* clone = CloneSelf();
  clone->mObject = mObject;
  clone->SetStatus(Waiting);
  return clone;
}

// ThreadedUpdateQueue ----------------------------------------------------------------------------

ThreadedUpdateQueue::ThreadedUpdateQueue() : mImpl(new ThreadedUpdateQueueImpl) {}

ThreadedUpdateQueue::~ThreadedUpdateQueue()
{
  // Joining here could deadlock: the worker may be waiting for the main thread to take its
  // results. The implementation is therefore passed to a timer that polls until the worker has
  // finished.
  mImpl->Finish();
  ThreadedUpdateQueueImpl* impl = mImpl;
  auto* repeater = new VelSys::Timer(0.1);
  ++sPendingDeletions;
  repeater->SetTask([impl, repeater] {
    if (!impl->IsFinished())
      return;
    repeater->Stop();
    delete impl;
    --sPendingDeletions;
    // The timer runs a copy of this task, so it may go now.
    delete repeater;
  });
  repeater->Start();
}

void ThreadedUpdateQueue::SetupQueueItemForObject(ThreadedUpdate* object) { mImpl->SetupQueueItemForObject(object); }

void ThreadedUpdateQueue::ClearQueueItemsForObject(ThreadedUpdate* object) { mImpl->ClearQueueItemsForObject(object); }

int ThreadedUpdateQueue::GetNumberOfPendingDeletions() { return sPendingDeletions; }

// ThreadedUpdateQueueImpl ------------------------------------------------------------------------

ThreadedUpdateQueueImpl::ThreadedUpdateQueueImpl() : mWorker([this] { RunWorker(); }) {}

ThreadedUpdateQueueImpl::~ThreadedUpdateQueueImpl()
{
  Finish();
  // The finished flag is set just before the thread returns, so the join covers its last steps.
  if (mWorker.joinable())
    mWorker.join();
  for (ThreadedUpdateQueueItem* item : mItems)
    delete item;
}

void ThreadedUpdateQueueImpl::SetupQueueItemForObject(ThreadedUpdate* object)
{
  {
    std::unique_lock<std::mutex> lock(mLock);
    ThreadedUpdateQueueItem* found = nullptr;
    // Searches from the back because an object can have an aborted item still running and a newer
    // one behind it; the newest is the one to refresh.
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
      if ((*it)->GetObject() == object) {
        found = *it;
        break;
      }
    }
    if (!found) {
      // A new item gets its parameters from the create hook alone, as the update hook is not
      // called on this path. The unique_ptr owns the item until the list holds it.
      std::unique_ptr<ThreadedUpdateQueueItem> item(object->CreateThreadedUpdateQueueItem());
      item->SetStatus(ThreadedUpdateQueueItem::Waiting);
      mItems.push_back(item.get());
      item.release();
    } else if (found->GetStatus() == ThreadedUpdateQueueItem::Preparing ||
               found->GetStatus() == ThreadedUpdateQueueItem::Waiting) {
      // If the hook throws, the item stays Preparing and the worker passes over it until a later
      // request refreshes it.
      found->SetStatus(ThreadedUpdateQueueItem::Preparing);
      object->UpdateParametersInThreadedUpdateQueueItem(*found);
      found->SetStatus(ThreadedUpdateQueueItem::Waiting);
    } else {
      // Running or executed: its results are no longer wanted; a fresh copy runs afterwards.
      found->Abort();
      // A request while item A runs aborts A and appends a clone. A second request before A ends
      // finds the clone Waiting and refreshes it, so the object still has two items.
      std::unique_ptr<ThreadedUpdateQueueItem> clone(found->Clone());
      clone->SetStatus(ThreadedUpdateQueueItem::Preparing);
      object->UpdateParametersInThreadedUpdateQueueItem(*clone);
      mItems.push_back(clone.get());
      clone.release()->SetStatus(ThreadedUpdateQueueItem::Waiting);
    }
  }
  mWakeUp.notify_all();
}

void ThreadedUpdateQueueImpl::ClearQueueItemsForObject(ThreadedUpdate* object)
{
  std::vector<ThreadedUpdateQueueItem*> removed;
  {
    std::lock_guard<std::mutex> lock(mLock);
    // The stable partition keeps the other items in request order. Started items stay in the list
    // because the worker still uses them; they lose their object instead.
    auto keep = std::stable_partition(mItems.begin(), mItems.end(), [object](ThreadedUpdateQueueItem* item) {
      if (item->GetObject() != object)
        return true;
      const auto status = item->GetStatus();
      if (status == ThreadedUpdateQueueItem::Running || status == ThreadedUpdateQueueItem::Executed) {
        item->Abort();
        item->ResetObject();
        return true;
      }
      return false;
    });
    removed.assign(keep, mItems.end());
    mItems.erase(keep, mItems.end());
  }
  // Deletes after unlocking, so item destructors don't run under the queue lock.
  for (ThreadedUpdateQueueItem* item : removed)
    delete item;
}

void ThreadedUpdateQueueImpl::Finish()
{
  {
    // Setting the flag under the lock keeps the worker from missing the wake-up between its test
    // and its wait.
    std::lock_guard<std::mutex> lock(mLock);
    mFinishRequest = true;
  }
  mWakeUp.notify_all();
}

void ThreadedUpdateQueueImpl::RunWorker()
{
  std::unique_lock<std::mutex> lock(mLock);
  for (;;) {
    // A finish request comes before Waiting items; the destructor deletes those without running
    // them.
    if (mFinishRequest) {
      lock.unlock();
      mFinished = true;
      return;
    }
    auto next = std::find_if(mItems.begin(), mItems.end(), [](ThreadedUpdateQueueItem* item) {
      return item->GetStatus() == ThreadedUpdateQueueItem::Waiting;
    });
    if (next == mItems.end()) {
      mWakeUp.wait(lock);
      continue;
    }
    ThreadedUpdateQueueItem* item = *next;
    item->SetStatus(ThreadedUpdateQueueItem::Running);
    lock.unlock();

    bool deliver = false;
    try {
      deliver = item->Execute();
      item->SetStatus(ThreadedUpdateQueueItem::Executed);
    } catch (...) {
      VelSys::debug("VelUI(1) %s:%d: uncatched throw from a Execute implementation", __FILE__, __LINE__);
      item->SetStatus(ThreadedUpdateQueueItem::Executed);
      deliver = false;
    }
    // The queue lock is not held here: the main thread answers under the shared lock of
    // WaitForUI only.
    if (deliver && !item->ShouldAbort()) {
      // The callback holds a raw item pointer, which stays valid because the worker blocks here.
      // If the wait gives up, the callback is abandoned and does not touch the item.
      WaitForUI wait;
      wait.Wait([item](WaitForUI& answer) { UpdateResultsBackToObject(answer, *item); });
    }

    lock.lock();
    // Looks the item up again, since the list may have changed while unlocked and made the old
    // iterator invalid.
    mItems.erase(std::find(mItems.begin(), mItems.end(), item));
    delete item;
  }
}

} // namespace VelUI
