#pragma once
// Copies a list of files on a worker thread while a status reporter shows the progress. An
// existing destination is overwritten only when the user agrees (asked on the main thread) or
// when overwriting all is set. When the copy is over, 'ficd' is broadcast on the main thread.
// Every file is written under a temporary name beside its destination and renamed into place
// only when complete, so a failed or cancelled copy leaves no partial file.
#include "VelUIExecuteInThread.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FileSpec.h"
#include "VelSys/StatusReporting.h"
#include "VelSys/Uni16String.h"
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace VelUI {

class VelUIEvent;

namespace FileCopier {

class Item {
public:
  explicit Item(const VelSys::FileSpec& from, const VelSys::FileSpec& to = VelSys::FileSpec()) : mFrom(from), mTo(to) {}
  Uni16String GetName() const { return mFrom.GetName(); }
  const VelSys::FileSpec& GetFrom() const { return mFrom; }
  // The own destination, or the file of the source's name in `targetFolder`.
  VelSys::FileSpec GetTo(const VelSys::FileSpec& targetFolder) const;

private:
  VelSys::FileSpec mFrom;
  VelSys::FileSpec mTo;
};

// What a worker hands to the main thread when a destination exists.
class OverwriteQuestion : public WaitForUI {
public:
  explicit OverwriteQuestion(const Uni16String& message) : mMessage(message) {}
  // 0 Yes, 1 No, 2 Stop, 3 Yes to all, 4 No to all.
  std::atomic<int> answer{1};
  const Uni16String& GetMessage() const { return mMessage; }

private:
  Uni16String mMessage;
};

// Copies one file: writes a temporary file beside the destination and renames it into place.
// Without `overwrite` an existing destination is left alone and false answered. `cancel`, when
// given, is polled between blocks; a cancelled or failed copy removes the temporary file.
bool CopyFile(const VelSys::FileSpec& from, const VelSys::FileSpec& to, int overwriteMode,
              const std::atomic<bool>* cancel = nullptr);

class FileCopier : public VelSys::Broadcaster {
public:
  explicit FileCopier(VelSys::StatusReporting& reporter);
  FileCopier(const FileCopier&) = delete;
  FileCopier& operator=(const FileCopier&) = delete;
  // Joins a worker still running (after asking it to stop) and deletes the items left.
  ~FileCopier() override;

  void SetTargetFolder(const VelSys::FileSpec& folder) { mTargetFolder = folder; }
  void SetOverwriteAll(bool overwriteAll) { mOverwriteAll = overwriteAll; }
  bool GetOverwriteAll() const { return mOverwriteAll; }

  void StartPrepare();
  // Only while preparing.
  void AddFileToCopy(const VelSys::FileSpec& from);
  void AddFileToCopy(const VelSys::FileSpec& from, const VelSys::FileSpec& to);
  void EndPrepare();

  // true, on the main thread: starts the copy on a worker (after the previous worker ended);
  // false: the copy loop itself, on the calling thread.
  void DoCopy(bool startThread);
  // Any thread: stops after the file being copied, whose partial copy is removed. The items
  // not copied stay in the list.
  void Cancel() { mCancel = true; }

  // Main thread: asks the user with an alert; tests override it to answer.
  virtual void HandleAskUserToOverwrite(WaitForUI& question);
  void HandleDoneEvent(VelUIEvent& event);

  std::size_t GetNumberOfItems() const { return mItems.size(); }
  const Item& GetItem(std::size_t index) const { return *mItems[index]; }
  // Sources whose copy failed in the last run (a refused overwrite is no failure).
  const std::vector<VelSys::FileSpec>& GetFailedFiles() const { return mFailed; }

private:
  void SetPrepareMessage();
  int AskUser(const Item& item, float copyCount);
  void JoinWorker();

  std::vector<std::unique_ptr<Item>> mItems;
  VelSys::FileSpec mTargetFolder;
  VelSys::StatusReporting& mReporter;
  bool mPreparing = false;
  std::atomic<bool> mOverwriteAll{false};
  std::atomic<bool> mCancel{false};
  std::vector<VelSys::FileSpec> mFailed;
  std::unique_ptr<std::thread> mWorker;
  // Cleared by the destructor, so that a 'ficd' delivered later finds no copier.
  std::shared_ptr<FileCopier*> mAlive;
};

// The texts of the copier ('prog' / 'fico' in the table "VelUIExtras").
Uni16String GetCopierString(const char* key);

} // namespace FileCopier
} // namespace VelUI
