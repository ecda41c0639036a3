#include "Private/Source/ActionListConversion.h"

#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/Clock.h"
#include "VelSys/FileEnumeration.h"
#include "VelSys/RegularFile.h"
#include "VelXml/CharData.h"
#include "VelXml/Document.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/Message.h"
#include "VelXml/OutStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStepName = "pws.activity";
constexpr const char* kParameterName = "Preference";

ActionListConversion::BetweenReadAndWrite gBetweenReadAndWrite;

// A file descriptor closed when it goes.
class Descriptor {
public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : mDescriptor(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  void Reset(int descriptor)
  {
    if (mDescriptor >= 0)
      close(mDescriptor);
    mDescriptor = descriptor;
  }
  int Get() const { return mDescriptor; }
  bool IsOpen() const { return mDescriptor >= 0; }

private:
  int mDescriptor = -1;
};

bool IsLinkIn(int folder, const std::string& name)
{
  struct stat status;
  return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

void AddOnce(std::vector<std::string>& names, std::string name)
{
  if (std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(std::move(name));
}

std::string Joined(const std::vector<std::string>& names)
{
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + (name.empty() ? std::string("\"\"") : name);
  return text;
}

std::string AttributeText(const Xml::Element& element, const char* name)
{
  const auto* value = element.getAttributeValue(name);
  return value ? value->toString() : std::string();
}

// What the rewritten step would hold otherwise than the step read: the rebuilt element as the
// save writes it, with the kind's key in its own text.
ActionListLoss LossOfStep(std::size_t number, const Xml::Element& read, const Xml::Element& rebuilt)
{
  ActionListLoss loss;
  loss.step = number;
  loss.kind = AttributeText(read, "Key");
  const std::string key = KVFFramework::KeyTypeToString(KVFFramework::StringToKeyType(loss.kind));
  loss.changes = CompareRebuiltStep(read, rebuilt, {{"Key", key}});
  return loss;
}

bool IsEmpty(const ActionListLoss& loss)
{
  return loss.changes.empty() && loss.attributes.empty();
}

// XML text passed on to the writer a block at a time, so that a large list is never held whole.
class WriterOutStream : public Xml::OutStream {
public:
  WriterOutStream(VelSys::AtomicFileWriter& writer, const std::atomic<bool>& cancelled, std::size_t largest)
      : mWriter(writer), mCancelled(cancelled), mLargest(largest)
  {
    mDrainSize = 256 * 1024;
  }
  // Passes on what is left; false when any of the text failed.
  bool Finish()
  {
    Drain();
    return mOk;
  }

protected:
  void Drain() override;

private:
  VelSys::AtomicFileWriter& mWriter;
  const std::atomic<bool>& mCancelled;
  std::size_t mLargest;
  std::size_t mWritten = 0;
};

// Thrown out of the XML writer to stop it: the conversion was cancelled, the text grows too
// large, or it differs from the file (when only compared).
struct Stopped {};
struct TooLarge {};
struct Differs {};

void WriterOutStream::Drain()
{
  if (mCancelled.load())
    throw Stopped{};
  mWritten += mBytes.size();
  if (mWritten > mLargest)
    throw TooLarge{};
  if (mOk && !mWriter.Write(mBytes))
    mOk = false;
  mBytes.clear();
}

// Compares XML text with the bytes of an open file a block at a time, as the text comes: the
// text is held no more than the writer's is, and the first difference stops it.
class ComparingOutStream : public Xml::OutStream {
public:
  ComparingOutStream(int descriptor, const std::atomic<bool>& cancelled) : mDescriptor(descriptor), mCancelled(cancelled)
  {
    mDrainSize = 256 * 1024;
  }
  // Whether the whole text was the file's, once the writer is done.
  bool IsTheFile()
  {
    Drain();
    char extra;
    return mOk && pread(mDescriptor, &extra, 1, mOffset) == 0;
  }

protected:
  void Drain() override
  {
    if (mCancelled.load())
      throw Stopped{};
    if (!mOk)
      throw Differs{};
    mRead.resize(mBytes.size());
    std::size_t got = 0;
    while (got < mRead.size()) {
      const ssize_t count = pread(mDescriptor, mRead.data() + got, mRead.size() - got, mOffset + static_cast<off_t>(got));
      if (count < 0 && errno == EINTR)
        continue;
      if (count <= 0)
        break;
      got += static_cast<std::size_t>(count);
    }
    if (got != mBytes.size() || std::memcmp(mRead.data(), mBytes.data(), got) != 0)
      throw Differs{};
    mOffset += static_cast<off_t>(got);
    mBytes.clear();
  }

private:
  int mDescriptor;
  const std::atomic<bool>& mCancelled;
  off_t mOffset = 0;
  std::string mRead;
};

std::size_t gLargestText = 0; // tests only; 0: the largest list Open reads

ActionListLeftAlone LeftAlone(const VelSys::FileSpec& file, ActionListLeftAlone::Reason reason, std::string detail = {})
{
  return {file, reason, ActionListReadFailure::kNone, 0, std::move(detail), {}, {}};
}

ActionListLeftAlone Unreadable(const VelSys::FileSpec& file, int error)
{
  return {file, ActionListLeftAlone::Reason::kUnreadable, ActionListFile::FailureOfSystemError(error), 0, {}, {}, {}};
}

// Where a link leads, or the text it holds when it leads nowhere.
std::string LinkDetail(const std::string& path)
{
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  if (!error)
    return target.string();
  return fs::read_symlink(path, error).string();
}

// How long the main loop gives the rebuild of steps at a time: the windows stay painted and a
// key is heard at once.
constexpr double kSliceSeconds = 0.01;

} // namespace

// One list on its way through the conversion.
struct ActionListConversion::List {
  explicit List(const VelSys::FileSpec& file) : file(file) {}

  VelSys::FileSpec file;
  std::optional<ActionListLeftAlone> left; // once it is left as it was
  // Read: the file as it was opened, in the folder that holds it, and its document.
  Descriptor folder;
  std::string name;
  Descriptor opened;
  VelSys::FileIdentity identity;
  std::unique_ptr<Xml::Document> document;
  // Rebuilt: the step elements read, each step's kind (null when not registered), and the steps
  // rebuilt so far with what they would lose.
  bool classified = false;
  std::vector<const Xml::Element*> elements;
  std::vector<StepKernel::Activity*> prototypes;
  std::vector<std::string> unknownKinds;
  std::vector<std::string> otherElements;
  WorkflowStepList steps;
  std::vector<const WorkflowStep*> written; // the same, as the writer takes them
  // What the file holds around the steps, and before each step element, written back with them.
  ActionListFrame frame;
  std::vector<Xml::NodeList> leading;
  std::vector<ActionListLoss> losses;
  std::size_t rebuilt = 0;
  // Written: converted, its text already the current one, replaced by a rename where names cannot
  // be exchanged, or left whole by a cancel.
  bool converted = false;
  bool current = false;
  bool byRename = false;
  bool abandoned = false;
};

void ActionListConversion::SetBetweenReadAndWrite(BetweenReadAndWrite hook)
{
  gBetweenReadAndWrite = std::move(hook);
}

std::size_t ActionListConversion::GetLargestText()
{
  return gLargestText ? gLargestText : Xml::FileSpecInStream::kMaxFileSize;
}

void ActionListConversion::SetLargestText(std::size_t bytes)
{
  gLargestText = bytes;
}

ActionListConversion::ActionListConversion(const VelSys::FileSpec& folder, OpenInWindow openInWindow)
    : mFolder(folder), mOpenInWindow(std::move(openInWindow))
{
  // Every file is reached from this folder as it is now, whatever its path comes to name.
  mFolderDescriptor = VelSys::OpenFolder(folder.GetPath());
  if (mFolderDescriptor < 0) {
    mFolderError = errno;
    return;
  }
  std::vector<VelSys::PassedOverEntry> passedOver;
  const VelSys::FileEnumeration enumeration(folder, 0, Uni16String(u"*.pal"));
  VelSys::replaceFolderWithFiles(enumeration, mFiles, false, true, &passedOver);
  for (const VelSys::PassedOverEntry& entry : passedOver) {
    using Kind = VelSys::PassedOverEntry::Kind;
    using Reason = ActionListPassedOver::Reason;
    switch (entry.kind) {
    case Kind::kUnreadableFolder:
      if (entry.entry.GetPath() == folder.GetPath())
        mFolderError = entry.error; // the chosen folder itself: said as a whole
      else
        mPassedOver.push_back({entry.entry, Reason::kUnreadableFolder, std::strerror(entry.error)});
      break;
    case Kind::kFolderLink:
      mPassedOver.push_back({entry.entry, Reason::kFolderLink, LinkDetail(entry.entry.GetPath())});
      break;
    case Kind::kMatchingFolder: mPassedOver.push_back({entry.entry, Reason::kFolderNamedLikeList, {}}); break;
    }
  }
}

ActionListConversion::~ActionListConversion()
{
  mCancelled.store(true);
  if (mThread.joinable())
    mThread.join();
  mTimer.Stop();
  if (mFolderDescriptor >= 0)
    close(mFolderDescriptor);
}

double ActionListConversion::GetCurrentProgress() const
{
  if (!mList || mPhase == Phase::kReading)
    return 0.0;
  if (mPhase == Phase::kWriting || mList->elements.empty())
    return 1.0;
  return static_cast<double>(mList->rebuilt) / static_cast<double>(mList->elements.size());
}

bool ActionListConversion::ConvertNext()
{
  if (IsFinished())
    return false;
  const std::unique_ptr<List> list = Begin(mFiles[mDone]);
  if (!list->left)
    Read(*list);
  while (!list->left && !Rebuild(*list, VelSys::Clock::Seconds() + kSliceSeconds)) {
  }
  if (!list->left)
    Write(*list);
  Finish(*list);
  return true;
}

void ActionListConversion::ConvertAll()
{
  while (ConvertNext()) {
  }
}

std::unique_ptr<ActionListConversion::List> ActionListConversion::Begin(const VelSys::FileSpec& file) const
{
  auto list = std::make_unique<List>(file);
  CheckWindows(*list);
  return list;
}

void ActionListConversion::CheckWindows(List& list) const
{
  using Reason = ActionListLeftAlone::Reason;
  // Converted under a window, the list would be written back in its old form by the window's
  // next save, or lose the window's changes.
  switch (mOpenInWindow ? mOpenInWindow(list.file) : InWindow::kNo) {
  case InWindow::kNo: break;
  case InWindow::kOpen: list.left = LeftAlone(list.file, Reason::kOpen); break;
  case InWindow::kOpenWithChanges: list.left = LeftAlone(list.file, Reason::kOpenWithChanges); break;
  }
}

void ActionListConversion::Read(List& list) const
{
  using Reason = ActionListLeftAlone::Reason;
  const VelSys::FileSpec& file = list.file;
  if (mFolderDescriptor < 0) {
    list.left = Unreadable(file, mFolderError);
    return;
  }
  // The file is reached part by part from the chosen folder, and no part may be a link: a folder
  // swapped for a link to another place since the walk leads nowhere.
  const fs::path relative = fs::path(file.GetPath()).lexically_relative(fs::path(mFolder.GetPath()));
  const std::vector<fs::path> parts(relative.begin(), relative.end());
  if (parts.empty() || std::any_of(parts.begin(), parts.end(), [](const fs::path& part) {
        return part.empty() || part == "." || part == "..";
      })) {
    list.left = Unreadable(file, ENOENT);
    return;
  }
  Descriptor& folder = list.folder;
  folder.Reset(fcntl(mFolderDescriptor, F_DUPFD_CLOEXEC, 0));
  fs::path reached;
  for (std::size_t index = 0; index + 1 < parts.size() && folder.IsOpen(); ++index) {
    reached /= parts[index];
    const int next = openat(folder.Get(), parts[index].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      const int error = errno;
      if (IsLinkIn(folder.Get(), parts[index]))
        list.left = LeftAlone(file, Reason::kFolderLink, reached.string());
      else
        list.left = Unreadable(file, error);
      return;
    }
    folder.Reset(next);
  }
  if (!folder.IsOpen()) {
    list.left = Unreadable(file, errno);
    return;
  }
  list.name = parts.back();
  // Not blocking on a fifo; a link is not opened at all.
  list.opened.Reset(
    openat(folder.Get(), list.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!list.opened.IsOpen()) {
    const int error = errno;
    if (IsLinkIn(folder.Get(), list.name))
      list.left = LeftAlone(file, Reason::kLink, LinkDetail(file.GetPath()));
    else
      list.left = Unreadable(file, error);
    return;
  }
  if (!VelSys::GetFileIdentity(list.opened.Get(), list.identity)) {
    list.left = Unreadable(file, errno);
    return;
  }
  // A batch reports through its summary: nothing the reader says reaches the message handler.
  Xml::Message::Capture quiet(Xml::Message::Capture::Keep::kEverything);
  ActionListReadResult read;
  // The reader opens the file again through the descriptor: the very file opened here.
  list.document = ActionListFile::ReadDocument(
    VelSys::FileSpec::FromPath("/proc/self/fd/" + std::to_string(list.opened.Get())), read);
  if (!list.document)
    list.left = ActionListLeftAlone{file, Reason::kUnreadable, read.failure, read.line, {}, {}, {}};
}

bool ActionListConversion::Rebuild(List& list, double deadline) const
{
  using Reason = ActionListLeftAlone::Reason;
  const Xml::Message::Capture quiet(Xml::Message::Capture::Keep::kEverything);
  const Xml::Element& root = *list.document->getRoot();
  if (!list.classified) {
    list.classified = true;
    Xml::NodeList before; // the comments, instructions and text since the last step
    for (std::size_t i = 0; i < root.getChildCount(); ++i) {
      const Xml::Object& child = *root.getChild(i);
      const Xml::Element* element = child.asElement();
      if (!element) {
        const Xml::CharData* text = child.asCharData();
        if (!text || text->getText().find_first_not_of(" \t\r\n") != std::string::npos)
          before.push_back(child.cloneObject());
        continue;
      }
      if (element->getName() != kStepName) {
        AddOnce(list.otherElements, element->getName());
        continue;
      }
      const auto* key = element->getAttributeValue("Key");
      const std::string keyText = key ? key->toString() : std::string();
      StepKernel::Activity* prototype =
        key ? StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(keyText)) : nullptr;
      if (!prototype)
        AddOnce(list.unknownKinds, keyText);
      list.elements.push_back(element);
      list.prototypes.push_back(prototype);
      list.leading.push_back(std::move(before));
      before.clear();
    }
    list.frame.trailing = std::move(before);
    list.frame.rootAttributes = root.getAttributes();
    list.frame.beforeDoctype = Xml::cloneNodes(list.document->getBeforeDoctype());
    list.frame.beforeRoot = Xml::cloneNodes(list.document->getBeforeRoot());
    list.frame.afterRoot = Xml::cloneNodes(list.document->getAfterRoot());
    list.steps.reserve(list.elements.size());
    list.written.reserve(list.elements.size());
  }
  // Steps of kinds that are not registered cannot be rebuilt; the others are, so that the summary
  // names everything a rewrite would remove.
  do {
    if (list.rebuilt == list.elements.size())
      break;
    const std::size_t index = list.rebuilt++;
    if (!list.prototypes[index])
      continue;
    const Xml::Element& element = *list.elements[index];
    auto step = std::make_unique<WorkflowStep>(list.prototypes[index], nullptr, false);
    step->SetXml(element.clone());
    // The activity takes the stored values over its defaults and writes every parameter back.
    step->StartEditing();
    step->SaveXml();
    step->StopEditing();
    step->SetLeadingNodes(std::move(list.leading[index]));
    ActionListLoss loss = LossOfStep(index + 1, element, *step->GetXml());
    if (!IsEmpty(loss))
      list.losses.push_back(std::move(loss));
    list.written.push_back(step.get());
    list.steps.push_back(std::move(step));
  } while (VelSys::Clock::Seconds() < deadline);
  if (list.rebuilt < list.elements.size())
    return false;
  // Rewriting would drop these: the list stays as it is.
  if (!list.unknownKinds.empty()) {
    list.left = LeftAlone(list.file, Reason::kUnknownKinds, Joined(list.unknownKinds));
    list.left->otherElements = Joined(list.otherElements);
  } else if (!list.otherElements.empty()) {
    list.left = LeftAlone(list.file, Reason::kOtherElements, Joined(list.otherElements));
  } else if (!list.losses.empty()) {
    list.left = LeftAlone(list.file, Reason::kWouldLose);
  }
  if (list.left)
    list.left->losses = std::move(list.losses);
  return true;
}

void ActionListConversion::Write(List& list) const
{
  using Reason = ActionListLeftAlone::Reason;
  if (gBetweenReadAndWrite)
    gBetweenReadAndWrite(list.file);
  const std::vector<const WorkflowStep*>& steps = list.written;
  try {
    // A list already in the current form is not written at all: its time stays.
    try {
      ComparingOutStream same(list.opened.Get(), mCancelled);
      ActionListFile::WriteText(list.frame, steps, same);
      if (same.IsTheFile()) {
        list.current = true;
        return;
      }
    } catch (const Differs&) {
    }
    // The new version is written beside the file and takes its place in one piece, only while
    // the file is still the one read; any failure keeps the file as it is.
    VelSys::AtomicFileWriter writer;
    bool written = writer.OpenIn(list.folder.Get(), list.name, list.identity);
    if (written) {
      WriterOutStream stream(writer, mCancelled, GetLargestText());
      ActionListFile::WriteText(list.frame, steps, stream);
      written = stream.Finish();
      // The last moment a cancel leaves the list whole.
      if (mCancelled.load())
        throw Stopped{};
      written = written && writer.Commit();
    }
    list.byRename = writer.ReplacedByRename();
    if (writer.WasChanged())
      list.left = LeftAlone(list.file, Reason::kChanged);
    else if (!written)
      list.left = LeftAlone(list.file, Reason::kNotWritten,
                            writer.GetError().empty() ? "the text could not be written" : writer.GetError());
    else
      list.converted = true;
  } catch (const Stopped&) {
    list.abandoned = true;
  } catch (const TooLarge&) {
    list.left = LeftAlone(list.file, Reason::kTooLarge);
  } catch (const std::bad_alloc&) {
    list.left = LeftAlone(list.file, Reason::kNotWritten, std::strerror(ENOMEM));
  }
}

void ActionListConversion::Finish(const List& list)
{
  if (list.abandoned)
    return;
  ++mDone;
  if (list.left)
    mLeftAlone.push_back(*list.left);
  else if (list.current)
    ++mAlreadyCurrent;
  else if (list.converted)
    ++mConverted;
  if (list.byRename)
    ++mReplacedByRename;
}

// The background run ----------------------------------------------------------------------------

void ActionListConversion::Start(Changed changed)
{
  mChanged = std::move(changed);
  mPhase = Phase::kNext;
  mTimer.SetTask([this] { Tick(); });
  mTimer.Start();
}

bool ActionListConversion::Cancel()
{
  mCancelled.store(true);
  // The thread is reading (the list is dropped once it has read it) or writing (which stops at its
  // next block): the run ends once it is done.
  if (mPhase == Phase::kReading || mPhase == Phase::kWriting)
    return false;
  mList.reset();
  mPhase = Phase::kEnded;
  mTimer.Stop();
  return true;
}

void ActionListConversion::RunOffMain(std::function<void()> work)
{
  mWorkDone.store(false);
  mTimer.Stop();
  mThread = std::thread([this, work = std::move(work)] {
    try {
      work();
    } catch (...) {
      // Each part catches what it expects; a list that failed otherwise is left as it was.
      if (!mList->left)
        mList->left = LeftAlone(mList->file, ActionListLeftAlone::Reason::kNotWritten, "an unexpected failure");
    }
    mWorkDone.store(true);
    // Back to the main loop, which takes the work over.
    mTimer.Start();
  });
}

bool ActionListConversion::TakeWorkBack()
{
  if (!mWorkDone.load())
    return false;
  mThread.join();
  return true;
}

void ActionListConversion::End()
{
  mList.reset();
  mPhase = Phase::kEnded;
  mTimer.Stop();
  if (mChanged)
    mChanged();
}

void ActionListConversion::Tick()
{
  const auto next = [this] {
    Finish(*mList);
    mList.reset();
    mPhase = Phase::kNext;
    mReported = 0.0;
    if (mChanged)
      mChanged();
  };
  // A list left alone is done; any other goes on to the phase, whose work runs off the main
  // thread when there is any.
  const auto onTo = [&](Phase phase, std::function<void()> work) {
    if (mList->left) {
      next();
      return;
    }
    mPhase = phase;
    if (work)
      RunOffMain(std::move(work));
  };
  switch (mPhase) {
  case Phase::kEnded: mTimer.Stop(); return;
  case Phase::kNext:
    if (mCancelled.load() || IsFinished()) {
      End();
      return;
    }
    mList = Begin(mFiles[mDone]);
    onTo(Phase::kReading, [this] { Read(*mList); });
    return;
  case Phase::kReading:
    if (!TakeWorkBack())
      return;
    if (mCancelled.load()) {
      End();
      return;
    }
    onTo(Phase::kRebuilding, {});
    return;
  case Phase::kRebuilding:
    if (!Rebuild(*mList, VelSys::Clock::Seconds() + kSliceSeconds)) {
      // The window hears of each hundredth of the list, not of every slice.
      if (GetCurrentProgress() - mReported >= 0.01 && mChanged) {
        mReported = GetCurrentProgress();
        mChanged();
      }
      return;
    }
    // A window may have opened the list meanwhile.
    if (!mList->left)
      CheckWindows(*mList);
    onTo(Phase::kWriting, [this] { Write(*mList); });
    return;
  case Phase::kWriting:
    if (!TakeWorkBack())
      return;
    next();
    return;
  }
}
