#include "FileCopier.h"

#include "ExtrasText.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace VelUI {
namespace FileCopier {

namespace {

constexpr unsigned int kDoneCode = VelSys::FourCC("ficd");

Uni16String Number(std::size_t value) { return VelSys::Uni16StringFromUTF8(std::to_string(value)); }

bool WriteAll(int fd, const char* data, ssize_t size)
{
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

// Hears the close of the overwrite alert and hands its answer to the waiting worker.
class AskUserToOverwriteNotifier : public VelUIModalizableObjectNotifier {
public:
  explicit AskUserToOverwriteNotifier(OverwriteQuestion& question) : mQuestion(question) {}

protected:
  void OnModalizerClosedSelf(VelUIModalizerObject* modal) override
  {
    int answer = 2;
    if (auto* alert = dynamic_cast<VelUIAlertWindow*>(modal))
      answer = static_cast<int>(alert->GetAnswer());
    mQuestion.answer = answer;
    mQuestion.Done(true);
    delete this;
  }

private:
  OverwriteQuestion& mQuestion;
};

} // namespace

Uni16String GetCopierString(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("prog"), VelSys::FourCC("fico"), key, "VelUIExtras");
}

VelSys::FileSpec Item::GetTo(const VelSys::FileSpec& targetFolder) const
{
  if (mTo.IsValid())
    return mTo;
  if (!targetFolder.IsValid())
    return VelSys::FileSpec();
  return targetFolder.GetChild(mFrom.GetNameUTF8());
}

bool CopyFile(const VelSys::FileSpec& from, const VelSys::FileSpec& to, int overwriteMode, const std::atomic<bool>* cancel)
{
  if (!from.IsFile() || !to.IsValid() || to.IsFolder())
    return false;
  if (overwriteMode == 0 && to.DoesExist())
    return false;
  const int source = VelSys::OpenRegularFile(from.GetPath());
  if (source < 0)
    return false;
  struct stat info {};
  ::fstat(source, &info);
  std::string temporary = to.GetPath() + ".copy-XXXXXX";
  const int target = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (target < 0) {
    ::close(source);
    return false;
  }
  bool ok = true;
  char buffer[64 * 1024];
  for (;;) {
    if (cancel && *cancel) {
      ok = false;
      break;
    }
    const ssize_t got = ::read(source, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0 || (got > 0 && !WriteAll(target, buffer, got))) {
      ok = false;
      break;
    }
    if (got == 0)
      break;
  }
  ::close(source);
  if (ok)
    ::fchmod(target, info.st_mode & 07777);
  if (::close(target) != 0)
    ok = false;
  if (ok && overwriteMode == 0 && to.DoesExist())
    ok = false; // appeared meanwhile: still not ours to replace
  if (ok && ::rename(temporary.c_str(), to.GetPath().c_str()) != 0)
    ok = false;
  if (!ok)
    ::unlink(temporary.c_str());
  return ok;
}

FileCopier::FileCopier(VelSys::StatusReporting& reporter)
    : mReporter(reporter), mAlive(std::make_shared<FileCopier*>(this))
{
}

FileCopier::~FileCopier()
{
  *mAlive = nullptr;
  mCancel = true;
  JoinWorker();
}

void FileCopier::JoinWorker()
{
  if (mWorker && mWorker->joinable())
    mWorker->join();
  mWorker.reset();
}

void FileCopier::SetPrepareMessage()
{
  Uni16String text = GetCopierString("PREPARING TO COPY __NROFFILES__ FILES");
  ReplaceFirstPlaceholder(text, "__NROFFILES__", Number(mItems.size()));
  mReporter.SetStatusMessage(text);
}

void FileCopier::StartPrepare()
{
  mPreparing = true;
  mReporter.ProgressInitialize(1.0f);
  mReporter.ProgressBusy();
  SetPrepareMessage();
}

void FileCopier::AddFileToCopy(const VelSys::FileSpec& from) { AddFileToCopy(from, VelSys::FileSpec()); }

void FileCopier::AddFileToCopy(const VelSys::FileSpec& from, const VelSys::FileSpec& to)
{
  if (!mPreparing)
    return;
  mItems.push_back(std::make_unique<Item>(from, to));
  SetPrepareMessage();
}

void FileCopier::EndPrepare()
{
  mReporter.ProgressFinalize();
  mPreparing = false;
}

void FileCopier::DoCopy(bool startThread)
{
  if (startThread) {
    // One copy at a time: the previous worker has posted its 'ficd' and ended, or ends now.
    JoinWorker();
    mCancel = false;
    mWorker = std::make_unique<std::thread>([this] { DoCopy(false); });
    return;
  }

  float copyCount = 0.0f;
  bool stop = false;
  bool noToAll = false;
  mFailed.clear();
  mReporter.ProgressInitialize(static_cast<float>(mItems.size()));
  while (!mItems.empty() && !stop) {
    if (mCancel)
      break;
    const std::unique_ptr<Item> item = std::move(mItems.front());
    mItems.erase(mItems.begin());
    const VelSys::FileSpec source = item->GetFrom();
    const VelSys::FileSpec destination = item->GetTo(mTargetFolder);

    Uni16String message = GetCopierString("COPYING __FILE__. __NROFFILES__ FILES REMAINING");
    ReplaceFirstPlaceholder(message, "__FILE__", item->GetName());
    ReplaceFirstPlaceholder(message, "__NROFFILES__", Number(mItems.size()));
    mReporter.SetStatusMessage(message);

    bool overwrite = false;
    if (destination.DoesExist()) {
      if (mOverwriteAll || noToAll) {
        overwrite = mOverwriteAll;
      } else {
        switch (AskUser(*item, copyCount)) {
        case 0: overwrite = true; break;
        case 2: stop = true; break;
        case 3: mOverwriteAll = true; overwrite = true; break;
        case 4: noToAll = true; break;
        default: break;
        }
      }
    }
    if (stop)
      break; // this item is dropped; the ones after it stay for a later copy
    const bool existed = destination.DoesExist();
    if (!CopyFile(source, destination, overwrite ? 1 : 0, &mCancel)) {
      if (mCancel) {
        // Not copied: it stays for a later copy.
        mItems.insert(mItems.begin(), std::make_unique<Item>(*item));
        break;
      }
      if (overwrite || !existed)
        mFailed.push_back(source);
    }
    copyCount += 1.0f;
    mReporter.ProgressUpdate(copyCount);
  }
  mReporter.ProgressFinalize();

  if (gApplication) {
    std::shared_ptr<FileCopier*> alive = mAlive;
    gApplication->PostEvent(new VelUIEvent(kDoneCode), [alive](VelUIEvent& event) {
      if (FileCopier* copier = *alive)
        copier->HandleDoneEvent(event);
    });
  }
}

int FileCopier::AskUser(const Item& item, float copyCount)
{
  Uni16String text = GetCopierString("__FILE__ ALREADY EXISTS IN THE SELECTED LOCATION. DO YOU WANT TO OVERWRITE IT?");
  ReplaceFirstPlaceholder(text, "__FILE__", item.GetName());
  mReporter.ProgressBusy();
  OverwriteQuestion question(text);
  question.answer = 1;
  if (!question.Wait([this](WaitForUI& wait) { HandleAskUserToOverwrite(wait); }))
    question.answer = 2; // nobody could answer: stop rather than guess
  mReporter.ProgressUpdate(copyCount);
  return question.answer;
}

void FileCopier::HandleAskUserToOverwrite(WaitForUI& wait)
{
  auto& question = static_cast<OverwriteQuestion&>(wait);
  auto* alert = new VelUIAlertWindow(0x308, VelSys::FourCC("fica"), question.GetMessage());
  alert->SetYesButton(GetCopierString("OVERWRITE"), false);
  alert->SetNoButton(GetCopierString("DONT OVERWRITE"));
  alert->SetCancelButton(GetCopierString("STOP"), false);
  alert->ShowForAllCheckBox();
  if (!gApplication) {
    delete alert;
    question.answer = 2;
    question.Done(true);
    return;
  }
  gApplication->DoShowModalWindow(alert, new AskUserToOverwriteNotifier(question));
}

void FileCopier::HandleDoneEvent(VelUIEvent&)
{
  // The worker has posted this as its last act.
  JoinWorker();
  DoSendMessage(kDoneCode, nullptr);
}

} // namespace FileCopier
} // namespace VelUI
