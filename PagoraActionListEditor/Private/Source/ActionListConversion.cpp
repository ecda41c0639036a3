#include "Private/Source/ActionListConversion.h"

#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/ActivityXML.h"
#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/ValueTreeCheckpoint.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/Clock.h"
#include "VelSys/FileEnumeration.h"
#include "VelSys/RegularFile.h"
#include "VelXml/CharData.h"
#include "VelXml/Document.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Dtd.h"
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
#include <mutex>
#include <condition_variable>
#include <thread>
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
ActionListConversion::InsideStep gInsideStep;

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
ActionListLoss LossOfStep(std::size_t number, const Xml::Element& read, const Xml::Element& rebuilt,
                          const std::function<void()>* checkpoint)
{
  ActionListLoss loss;
  loss.step = number;
  loss.kind = AttributeText(read, "Key");
  loss.changes = CompareRebuiltStep(read, rebuilt, {{"Key", SavedKeyText(loss.kind)}}, checkpoint);
  return loss;
}

bool IsEmpty(const ActionListLoss& loss)
{
  return loss.changes.empty();
}

// Thrown out of the step loop to stop writing: the text grows too large, the file changed, the
// new file could not be written, or a step needs a text of XML 1.1 begun as XML 1.0.
struct TooLarge {};
struct FileChanged {
  std::string keptAside;
};
struct NotWritten {
  std::string error;
};
struct NeedsXml11 {};
// Thrown out of a step's rebuild in the background when the run was cancelled meanwhile.
struct Stopped {};

// Where the new text goes as it is written: compared with the file's bytes while it is the same,
// and from the first difference on written to a new file beside it, which starts with the bytes
// of the file that were the same. A list already in the current form is never written at all.
// The text is held no more than a block at a time.
class NewTextSink : public Xml::OutStream {
public:
  NewTextSink(int folder, std::string name, int opened, const VelSys::FileIdentity& identity, std::size_t largest)
      : mFolder(folder), mName(std::move(name)), mOpened(opened), mIdentity(identity), mLargest(largest)
  {
    mDrainSize = 256 * 1024;
  }
  // Passes on what is left, once the text is done: whether it was the file's own text.
  bool Finish()
  {
    Drain();
    char extra;
    if (!mWriting && pread(mOpened, &extra, 1, mOffset) == 0)
      return true;
    if (!mWriting)
      StartWriting(); // the file holds more than the new text
    if (!IsOk())
      throw NotWritten{"the text could not be written"};
    return false;
  }
  VelSys::AtomicFileWriter& GetWriter() { return mWriter; }
  // Called between blocks while the text is passed on; null: none.
  void SetCheckpoint(const std::function<void()>* checkpoint) { mCheckpoint = checkpoint; }

protected:
  void Drain() override
  {
    mTotal += mBytes.size();
    if (mTotal > mLargest)
      throw TooLarge{};
    // A block at a time, however much text came at once.
    for (std::string_view rest = mBytes; !rest.empty();) {
      const std::string_view block = rest.substr(0, kBlock);
      rest.remove_prefix(block.size());
      if (!mWriting && !IsTheFile(block))
        StartWriting();
      if (mWriting && !mWriter.Write(block))
        throw NotWritten{mWriter.GetError()};
      Checkpoint();
    }
    mBytes.clear();
  }

private:
  static constexpr std::size_t kBlock = 256 * 1024;

  void Checkpoint() const
  {
    if (mCheckpoint && *mCheckpoint)
      (*mCheckpoint)();
  }
  // Whether the block is the file's next bytes; moves past them when it is.
  bool IsTheFile(std::string_view block)
  {
    mRead.resize(block.size());
    if (!ReadAt(mRead.data(), mRead.size(), mOffset) || std::string_view(mRead) != block)
      return false;
    mOffset += static_cast<off_t>(block.size());
    return true;
  }
  bool ReadAt(char* bytes, std::size_t count, off_t offset) const
  {
    std::size_t got = 0;
    while (got < count) {
      const ssize_t read = pread(mOpened, bytes + got, count - got, offset + static_cast<off_t>(got));
      if (read < 0 && errno == EINTR)
        continue;
      if (read <= 0)
        return false;
      got += static_cast<std::size_t>(read);
    }
    return true;
  }
  // The new file, only while the file is still the one read, with the bytes that were the same.
  void StartWriting()
  {
    mWriting = true;
    if (!mWriter.OpenIn(mFolder, mName, mIdentity)) {
      if (mWriter.WasChanged())
        throw FileChanged{};
      throw NotWritten{mWriter.GetError()};
    }
    std::string block;
    for (off_t at = 0; at < mOffset;) {
      block.resize(static_cast<std::size_t>(std::min<off_t>(mOffset - at, kBlock)));
      if (!ReadAt(block.data(), block.size(), at))
        throw FileChanged{}; // the file was cut short since
      if (!mWriter.Write(block))
        throw NotWritten{mWriter.GetError()};
      at += static_cast<off_t>(block.size());
      Checkpoint();
    }
  }

  int mFolder;
  std::string mName;
  int mOpened;
  VelSys::FileIdentity mIdentity;
  std::size_t mLargest;
  std::size_t mTotal = 0;
  off_t mOffset = 0; // the file's bytes the text has matched
  bool mWriting = false;
  std::string mRead;
  VelSys::AtomicFileWriter mWriter;
  const std::function<void()>* mCheckpoint = nullptr;
};

std::size_t gLargestText = 0; // tests only; 0: the largest list Open reads

ActionListLeftAlone LeftAlone(const VelSys::FileSpec& file, ActionListLeftAlone::Reason reason, std::string detail = {})
{
  return {file, reason, ActionListReadFailure::kNone, 0, std::move(detail), {}, {}, {}};
}

ActionListLeftAlone Unreadable(const VelSys::FileSpec& file, int error)
{
  return {file, ActionListLeftAlone::Reason::kUnreadable, ActionListFile::FailureOfSystemError(error), 0, {}, {}, {}, {}};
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
  // Rebuilt: the step elements read (taken from the document, each lent to its step while it is
  // rebuilt), each step's kind (null when not registered), what the steps rebuilt so far would
  // lose, and their text so far (none once the list is to be left).
  bool classified = false;
  std::vector<std::unique_ptr<Xml::Element>> elements;
  std::vector<StepKernel::Activity*> prototypes;
  std::vector<std::string> unknownKinds;
  std::vector<std::string> otherElements;
  // What the file holds around the steps, and before each step element, written back with them.
  ActionListFrame frame;
  std::vector<Xml::NodeList> leading;
  std::vector<ActionListLoss> losses;
  std::size_t rebuilt = 0;
  bool xml11 = false;
  std::unique_ptr<NewTextSink> sink;
  std::unique_ptr<ActionListWriter> text;
  // Done: converted, its text already the current one, replaced by a rename where names cannot
  // be exchanged, or left whole by a cancel.
  bool converted = false;
  bool current = false;
  bool byRename = false;
  bool abandoned = false;
};

// The thread of a background run: one piece of work at a time, for every list of the run.
class ActionListConversion::Worker {
public:
  Worker() : mThread([this] { Run(); }) {}
  ~Worker()
  {
    {
      std::lock_guard<std::mutex> held(mLock);
      mQuit = true;
    }
    mWake.notify_all();
    mThread.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Post(std::function<void()> work)
  {
    {
      std::lock_guard<std::mutex> held(mLock);
      mWork = std::move(work);
    }
    mWake.notify_all();
  }

private:
  void Run()
  {
    std::unique_lock<std::mutex> held(mLock);
    for (;;) {
      mWake.wait(held, [this] { return mQuit || mWork; });
      if (!mWork)
        return;
      std::function<void()> work = std::move(mWork);
      mWork = nullptr;
      held.unlock();
      work();
      held.lock();
    }
  }

  std::mutex mLock;
  std::condition_variable mWake;
  std::function<void()> mWork;
  bool mQuit = false;
  std::thread mThread; // last: it starts once the rest is there
};

void ActionListConversion::SetBetweenReadAndWrite(BetweenReadAndWrite hook)
{
  gBetweenReadAndWrite = std::move(hook);
}

void ActionListConversion::SetInsideStep(InsideStep hook)
{
  gInsideStep = std::move(hook);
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
  // Hidden lists and folders are the operator's lists as much as the others: each is converted
  // or named, so that no list of the folder is left without a word.
  const VelSys::FileEnumeration enumeration(folder, 0, Uni16String(u"*.pal"), true);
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
  mWorker.reset(); // its piece of work stops at once: the parse gives up, nothing is replaced
  mTimer.Stop();
  mList.reset();
  if (mFolderDescriptor >= 0)
    close(mFolderDescriptor);
}

double ActionListConversion::GetCurrentProgress() const
{
  if (!mList || mPhase == Phase::kReading)
    return 0.0;
  if (mPhase == Phase::kReplacing || mList->elements.empty())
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
  if (!list->left && !list->current)
    Replace(*list);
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
  {
    // A cancel ends the parse of a large list at once; the list is then left whole.
    const Xml::DocumentReader::StopWhen stop(mCancelled);
    // The reader opens the file again through the descriptor: the very file opened here.
    list.document = ActionListFile::ReadDocument(
      VelSys::FileSpec::FromPath("/proc/self/fd/" + std::to_string(list.opened.Get())), read);
  }
  if (mCancelled.load()) {
    list.abandoned = true;
    return;
  }
  if (!list.document) {
    list.left = ActionListLeftAlone{file, Reason::kUnreadable, read.failure, read.line, {}, {}, {}, {}};
    return;
  }
  // What the reader does not read would be missing from the new text.
  if (read.leftOut.HasUnreadEntities()) {
    list.left = LeftAlone(file, Reason::kUnreadEntities, read.leftOut.externalSubset);
    list.left->unreadEntities = std::move(read.leftOut.unreadEntities);
    list.document.reset();
    return;
  }
  if (gBetweenReadAndWrite)
    gBetweenReadAndWrite(list.file);
}

namespace {

// The step as this program writes it: the activity takes the stored values over its defaults
// and writes every parameter back; what it does not write of the element read is carried over.
// The step is lent the element read and gives it back in `read`, for the comparison. Main
// thread: activities are not thread-safe. The checkpoint, when given, is called every few
// thousand nodes of the carry-over and may throw to abandon the step; the element read is then
// lost with the step.
// `byInstance` tells whether an instance of the kind read and wrote the values (a kind without
// a creator writes its prototype's). The comments and processing instructions carried over are
// lent to the rebuilt element, not copied: `loans` returns them to the element read. The list
// items written as they were read are those read, shared (`shares`, which the caller returns
// before the step goes).
std::unique_ptr<WorkflowStep> RebuildStep(StepKernel::Activity* prototype, std::unique_ptr<Xml::Element>& read,
                                          const std::function<void()>* checkpoint, bool& byInstance,
                                          StepCarryOver::Loans& loans, StepCarryOver::Shares& shares)
{
  // Made with the element read: a step made without one would first write its kind's defaults.
  auto step = std::make_unique<WorkflowStep>(prototype, std::move(read), false);
  // The activity's reading and writing of large values as well. No value is compared with the
  // one read as an editor's change mark would: the comparison below judges the whole element.
  const StepKernel::ValueTreeCheckpoint values(checkpoint);
  step->StartRebuilding();
  byInstance = step->GetActivity() != prototype;
  {
    // The instance goes once its values are written: a list may let go of its rows as it writes them.
    const StepKernel::ListProperty::WrittenOnce once;
    read = step->ReplaceXml(checkpoint, &loans, &shares);
  }
  step->StopEditing();
  return step;
}

} // namespace

void ActionListConversion::StartText(List& list) const
{
  list.sink = std::make_unique<NewTextSink>(list.folder.Get(), list.name, list.opened.Get(), list.identity,
                                            GetLargestText());
  list.text = std::make_unique<ActionListWriter>();
  list.text->Begin(*list.sink, list.frame, list.xml11);
}

void ActionListConversion::StopText(List& list)
{
  // The new file, when one was begun, goes with its writer.
  list.text.reset();
  list.sink.reset();
}

bool ActionListConversion::Rebuild(List& list, double deadline, bool background)
{
  using Reason = ActionListLeftAlone::Reason;
  const Xml::Message::Capture quiet(Xml::Message::Capture::Keep::kEverything);
  Xml::Element& root = *list.document->getRoot();
  // In the background a large step goes in slices, the loop turning in between; the next step
  // waits for the next turn once the first slice is over.
  mSliceEnd = deadline;
  const std::function<void()> between = [this] { Between(); };
  const std::function<void()>* checkpoint = background ? &between : nullptr;
  struct Unhook {
    List& list;
    ~Unhook()
    {
      if (list.sink)
        list.sink->SetCheckpoint(nullptr);
    }
  } unhook{list};
  try {
    if (!list.classified) {
      list.classified = true;
      // A list of a newer version than this program writes is not made older, nor one whose
      // version is no version number written over.
      if (const auto* version = root.getAttributeValue("Version"); version && IsListVersionNotKept(version->toString())) {
        list.left = LeftAlone(list.file, Reason::kNewerVersion, version->toString());
        list.document.reset();
        return true;
      }
      // The root's children are taken over, the last first (each at once), so that each step
      // element can be lent to its step rather than copied.
      std::vector<std::unique_ptr<Xml::Object>> children(root.getChildCount());
      for (std::size_t i = children.size(); i-- > 0;)
        children[i] = root.extractChild(i);
      Xml::NodeList before; // the comments, instructions and text since the last step
      for (std::unique_ptr<Xml::Object>& child : children) {
        Xml::Element* element = child->asElement();
        if (!element) {
          const Xml::CharData* text = child->asCharData();
          if (!text || text->getText().find_first_not_of(" \t\r\n") != std::string::npos)
            before.push_back(std::move(child));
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
        child.release();
        list.elements.emplace_back(element);
        list.prototypes.push_back(prototype);
        list.leading.push_back(std::move(before));
        before.clear();
      }
      list.frame.trailing = std::move(before);
      list.frame.rootAttributes.assign(root.getAttributes().begin(), root.getAttributes().end());
      list.frame.beforeDoctype = Xml::cloneNodes(list.document->getBeforeDoctype());
      list.frame.beforeRoot = Xml::cloneNodes(list.document->getBeforeRoot());
      list.frame.afterRoot = Xml::cloneNodes(list.document->getAfterRoot());
      list.xml11 = list.xml11 || ActionListWriter::NeedsXml11(list.frame);
      // A list that keeps nothing of a rewrite is not written at all.
      if (list.unknownKinds.empty() && list.otherElements.empty())
        StartText(list);
    }
    if (list.sink)
      list.sink->SetCheckpoint(checkpoint);
    // Steps of kinds that are not registered cannot be rebuilt; the others are, so that the
    // summary names everything a rewrite would remove. Each rebuilt step goes once it is written.
    do {
      if (list.rebuilt == list.elements.size())
        break;
      const std::size_t index = list.rebuilt++;
      if (!list.prototypes[index])
        continue;
      std::unique_ptr<Xml::Element>& element = list.elements[index];
      StepKernel::Activity* prototype = list.prototypes[index];
      mCheckpointReached = false;
      // A step that holds nothing is rebuilt with what every such step of its kind is: the first
      // is rebuilt whole, the others take its parameters' text. Compared with the step read, the
      // parameters are passed over either way (nothing read pairs with them).
      const std::pair<unsigned, bool> kind(prototype->GetActivityID(), list.xml11);
      const bool holdsNothing = element->getChildCount() == 0;
      const auto known = holdsNothing ? mBareContent.find(kind) : mBareContent.end();
      const bool bare = known != mBareContent.end();
      std::unique_ptr<WorkflowStep> step;
      bool byInstance = false;
      StepCarryOver::Loans loans;
      // Goes first: the items shared leave the rebuilt step before it goes, however it goes.
      StepCarryOver::Shares shares;
      if (bare) {
        step = std::make_unique<WorkflowStep>(prototype, std::move(element), false);
        element = step->ReplaceXmlWithoutParameters();
      } else {
        step = RebuildStep(prototype, element, checkpoint, byInstance, loans, shares);
      }
      if (holdsNothing && byInstance)
        if (std::optional<std::string> content = Xml::childContent(*step->GetXml(), list.xml11))
          mBareContent.emplace(kind, std::move(*content));
      // Copies: a list begun again as XML 1.1 writes them once more.
      step->SetLeadingNodes(Xml::cloneNodes(list.leading[index]));
      // What was lent is not in the element read while the two are compared: it is the very
      // node read, and must stand where it was put.
      ActionListLoss loss = LossOfStep(index + 1, *element, *step->GetXml(), checkpoint);
      if (!loans.Intact())
        loss.changes.push_back({{}, StepChange::Kind::kCommentLost, {}, {}, {}});
      const bool restart = IsEmpty(loss) && list.text && !list.xml11 && ActionListWriter::NeedsXml11(*step);
      if (IsEmpty(loss) && list.text && !restart) {
        if (bare)
          list.text->WriteStep(*list.sink, *step, known->second);
        else
          list.text->WriteStep(*list.sink, *step);
      }
      // The element read is whole again: a list begun again as XML 1.1 rebuilds it.
      loans.Return();
      shares.Return();
      if (restart)
        throw NeedsXml11{};
      if (!IsEmpty(loss)) {
        list.losses.push_back(std::move(loss));
        StopText(list);
      }
      // A large step goes a few thousand nodes at a time.
      if (mCheckpointReached) {
        StepCarryOver::Progress progress(checkpoint);
        StepCarryOver::Dismantle(*step->GetXml(), progress);
      }
    } while (VelSys::Clock::Seconds() < deadline);
    if (list.rebuilt < list.elements.size())
      return false;
    if (list.text) {
      list.text->End(*list.sink, list.frame);
      list.current = list.sink->Finish();
    }
    // What was read goes a few thousand nodes at a time, once the steps are done.
    if (checkpoint) {
      StepCarryOver::Progress progress(checkpoint);
      for (std::unique_ptr<Xml::Element>& element : list.elements) {
        if (element)
          StepCarryOver::Dismantle(*element, progress);
        element.reset();
      }
    }
  } catch (const Stopped&) {
    // Cancelled inside a step: the list is left whole, as between steps.
    StopText(list);
    list.abandoned = true;
    return true;
  } catch (const NeedsXml11&) {
    // A step holds what only XML 1.1 carries: the text begins again as XML 1.1.
    StopText(list);
    list.xml11 = true;
    list.rebuilt = 0;
    list.losses.clear();
    StartText(list);
    return false;
  } catch (const TooLarge&) {
    StopText(list);
    list.left = LeftAlone(list.file, Reason::kTooLarge);
    return true;
  } catch (const FileChanged& changed) {
    StopText(list);
    list.left = LeftAlone(list.file, Reason::kChanged, changed.keptAside);
    return true;
  } catch (const NotWritten& failed) {
    StopText(list);
    list.left = LeftAlone(list.file, Reason::kNotWritten, failed.error.empty() ? "the text could not be written" : failed.error);
    return true;
  } catch (const std::bad_alloc&) {
    StopText(list);
    list.left = LeftAlone(list.file, Reason::kNotWritten, std::strerror(ENOMEM));
    return true;
  }
  // Rewriting would drop these: the list stays as it is.
  if (!list.unknownKinds.empty()) {
    list.left = LeftAlone(list.file, Reason::kUnknownKinds, Joined(list.unknownKinds));
    list.left->otherElements = Joined(list.otherElements);
  } else if (!list.otherElements.empty()) {
    list.left = LeftAlone(list.file, Reason::kOtherElements, Joined(list.otherElements));
  } else if (!list.losses.empty()) {
    list.left = LeftAlone(list.file, Reason::kWouldLose);
  }
  if (list.left) {
    list.left->losses = std::move(list.losses);
    StopText(list);
  }
  // What was read is no longer needed once the steps are done.
  list.document.reset();
  list.elements.clear();
  return true;
}

void ActionListConversion::Replace(List& list) const
{
  using Reason = ActionListLeftAlone::Reason;
  // The last moment a cancel leaves the list whole.
  if (mCancelled.load() || !list.sink) {
    list.abandoned = true;
    StopText(list);
    return;
  }
  // The new version takes the file's place in one piece, only while the file is still the one
  // read; any failure keeps the file as it is.
  VelSys::AtomicFileWriter& writer = list.sink->GetWriter();
  const bool written = writer.Commit();
  list.byRename = writer.ReplacedByRename();
  if (writer.WasChanged())
    list.left = LeftAlone(list.file, Reason::kChanged, writer.GetKeptAside());
  else if (!written)
    list.left = LeftAlone(list.file, Reason::kNotWritten,
                          writer.GetError().empty() ? "the text could not be written" : writer.GetError());
  else
    list.converted = true;
  StopText(list);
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

void ActionListConversion::Start(Changed changed, DeliverEvents deliver)
{
  mChanged = std::move(changed);
  mDeliver = std::move(deliver);
  mPhase = Phase::kNext;
  mReportedAt = VelSys::Clock::Seconds();
  mTimer.SetTask([this] { Tick(); });
  mTimer.Start();
}

bool ActionListConversion::Cancel()
{
  mCancelled.store(true);
  // A run under way stops at the next slice of its work, on the main loop or on the worker,
  // which leaves the list begun whole.
  if (mBegun && mPhase != Phase::kEnded)
    return false;
  mList.reset();
  mPhase = Phase::kEnded;
  mTimer.Stop();
  return true;
}

bool ActionListConversion::IsSmall(const List& list) const
{
  // Reading or replacing a list this small takes less than a slice of the loop.
  constexpr off_t kSmall = 256 * 1024;
  struct stat status;
  return lstat(list.file.GetPath().c_str(), &status) == 0 && status.st_size < kSmall;
}

void ActionListConversion::RunOffMain(void (ActionListConversion::*work)(List&) const)
{
  if (!mWorker)
    mWorker = std::make_unique<Worker>();
  mOffMain = true;
  mWorkDone.store(false);
  mTimer.Stop();
  mWorker->Post([this, work] {
    try {
      (this->*work)(*mList);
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
  if (!mOffMain)
    return true;
  if (!mWorkDone.load())
    return false;
  mOffMain = false;
  return true;
}

void ActionListConversion::Report(bool always)
{
  const double now = VelSys::Clock::Seconds();
  if (!mChanged || (!always && now - mReportedAt < kReportInterval))
    return;
  mReportedAt = now;
  mChanged();
}

void ActionListConversion::End()
{
  mList.reset();
  mPhase = Phase::kEnded;
  mTimer.Stop();
  if (mChanged)
    mChanged();
}

void ActionListConversion::Between()
{
  mCheckpointReached = true;
  if (VelSys::Clock::Seconds() >= mSliceEnd) {
    // The loop's turn: the progress window is painted and hears Cancel, Escape, its close box
    // and a quit request; the run's own timer finds a turn under way and waits for it.
    if (mDeliver)
      mDeliver();
    mSliceEnd = VelSys::Clock::Seconds() + kSliceSeconds;
  }
  if (gInsideStep)
    gInsideStep();
  if (mCancelled.load())
    throw Stopped{};
}

void ActionListConversion::Tick()
{
  // Once at a time: a large step lets the loop turn inside a turn.
  if (mInTick)
    return;
  mInTick = true;
  struct Leave {
    bool& inTick;
    ~Leave() { inTick = false; }
  } leave{mInTick};
  // As much as a slice of the loop holds: many small lists, or a slice of a large one.
  const double deadline = VelSys::Clock::Seconds() + kSliceSeconds;
  mBegun = true;
  const auto next = [this] {
    Finish(*mList);
    mList.reset();
    mPhase = Phase::kNext;
    Report(false);
  };
  for (;;) {
    switch (mPhase) {
    case Phase::kEnded: mTimer.Stop(); return;
    case Phase::kNext:
      if (mCancelled.load() || IsFinished()) {
        End();
        return;
      }
      mList = Begin(mFiles[mDone]);
      if (mList->left) {
        next();
        break;
      }
      mPhase = Phase::kReading;
      if (!IsSmall(*mList)) {
        RunOffMain(&ActionListConversion::Read);
        return;
      }
      Read(*mList);
      break;
    case Phase::kReading:
      if (!TakeWorkBack())
        return;
      if (mCancelled.load()) {
        End();
        return;
      }
      if (mList->left)
        next();
      else
        mPhase = Phase::kRebuilding;
      break;
    case Phase::kRebuilding:
      if (mCancelled.load()) {
        End(); // the new file, when one was begun, goes with the list
        return;
      }
      if (!Rebuild(*mList, deadline, true)) {
        Report(false);
        return;
      }
      if (mList->abandoned) {
        End(); // cancelled inside a step
        return;
      }
      // A window may have opened the list meanwhile.
      if (!mList->left)
        CheckWindows(*mList);
      if (mList->left || mList->current) {
        next();
        break;
      }
      mPhase = Phase::kReplacing;
      if (!IsSmall(*mList)) {
        RunOffMain(&ActionListConversion::Replace);
        return;
      }
      Replace(*mList);
      break;
    case Phase::kReplacing:
      if (!TakeWorkBack())
        return;
      next();
      break;
    }
    if (VelSys::Clock::Seconds() >= deadline)
      return;
  }
}
