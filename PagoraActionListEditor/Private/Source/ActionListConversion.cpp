#include "Private/Source/ActionListConversion.h"

#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/FileEnumeration.h"
#include "VelXml/Document.h"
#include "VelXml/Element.h"
#include "VelXml/Message.h"
#include "VelXml/OutStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <map>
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
  return loss.changes.empty() && loss.elements.empty() && loss.attributes.empty();
}

// XML text passed on to the writer a block at a time, so that a large list is never held whole.
class WriterOutStream : public Xml::OutStream {
public:
  explicit WriterOutStream(VelSys::AtomicFileWriter& writer) : mWriter(writer) { mDrainSize = 256 * 1024; }
  // Passes on what is left; false when any of the text failed.
  bool Finish()
  {
    Drain();
    return mOk;
  }

protected:
  void Drain() override
  {
    if (mOk && !mWriter.Write(mBytes))
      mOk = false;
    mBytes.clear();
  }

private:
  VelSys::AtomicFileWriter& mWriter;
};

} // namespace

void ActionListConversion::SetBetweenReadAndWrite(BetweenReadAndWrite hook)
{
  gBetweenReadAndWrite = std::move(hook);
}

ActionListConversion::ActionListConversion(const VelSys::FileSpec& folder, OpenWithChanges openWithChanges)
    : mFolder(folder), mOpenWithChanges(std::move(openWithChanges))
{
  // Every file is reached from this folder as it is now, whatever its path comes to name.
  mFolderDescriptor = open(folder.GetPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  mFolderError = mFolderDescriptor < 0 ? errno : 0;
  VelSys::replaceFolderWithFiles(VelSys::FileEnumeration(folder, 0, Uni16String(u"*.pal")), mFiles, false, true);
}

ActionListConversion::~ActionListConversion()
{
  if (mFolderDescriptor >= 0)
    close(mFolderDescriptor);
}

bool ActionListConversion::ConvertNext()
{
  if (IsFinished())
    return false;
  Convert(mFiles[mDone]);
  ++mDone;
  return true;
}

void ActionListConversion::ConvertAll()
{
  while (ConvertNext()) {
  }
}

void ActionListConversion::LeaveAlone(const VelSys::FileSpec& file, ActionListLeftAlone::Reason reason,
                                      std::string detail)
{
  mLeftAlone.push_back({file, reason, ActionListReadFailure::kNone, 0, std::move(detail), {}});
}

void ActionListConversion::LeaveUnreadable(const VelSys::FileSpec& file, int error)
{
  mLeftAlone.push_back(
    {file, ActionListLeftAlone::Reason::kUnreadable, ActionListFile::FailureOfSystemError(error), 0, {}, {}});
}

void ActionListConversion::Convert(const VelSys::FileSpec& file)
{
  using Reason = ActionListLeftAlone::Reason;
  if (mOpenWithChanges && mOpenWithChanges(file)) {
    LeaveAlone(file, Reason::kOpenWithChanges);
    return;
  }
  if (mFolderDescriptor < 0) {
    LeaveUnreadable(file, mFolderError);
    return;
  }
  // The file is reached part by part from the chosen folder, and no part may be a link: a folder
  // swapped for a link to another place since the walk leads nowhere.
  const fs::path relative = fs::path(file.GetPath()).lexically_relative(fs::path(mFolder.GetPath()));
  const std::vector<fs::path> parts(relative.begin(), relative.end());
  if (parts.empty() || std::any_of(parts.begin(), parts.end(), [](const fs::path& part) {
        return part.empty() || part == "." || part == "..";
      })) {
    LeaveUnreadable(file, ENOENT);
    return;
  }
  Descriptor folder(fcntl(mFolderDescriptor, F_DUPFD_CLOEXEC, 0));
  fs::path reached;
  for (std::size_t index = 0; index + 1 < parts.size() && folder.IsOpen(); ++index) {
    reached /= parts[index];
    const int next = openat(folder.Get(), parts[index].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      const int error = errno;
      if (IsLinkIn(folder.Get(), parts[index]))
        LeaveAlone(file, Reason::kFolderLink, reached.string());
      else
        LeaveUnreadable(file, error);
      return;
    }
    folder.Reset(next);
  }
  if (!folder.IsOpen()) {
    LeaveUnreadable(file, errno);
    return;
  }
  const std::string name = parts.back();
  // Not blocking on a fifo; a link is not opened at all.
  Descriptor opened(openat(folder.Get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!opened.IsOpen()) {
    const int error = errno;
    if (IsLinkIn(folder.Get(), name)) {
      std::error_code resolving;
      const fs::path target = fs::weakly_canonical(file.GetPath(), resolving);
      LeaveAlone(file, Reason::kLink, resolving ? fs::read_symlink(file.GetPath(), resolving).string() : target.string());
    } else {
      LeaveUnreadable(file, error);
    }
    return;
  }
  VelSys::FileIdentity identity;
  if (!VelSys::GetFileIdentity(opened.Get(), identity)) {
    LeaveUnreadable(file, errno);
    return;
  }

  // A batch reports through its summary: nothing the reader says reaches the message handler.
  Xml::Message::Capture quiet(Xml::Message::Capture::Keep::kEverything);
  ActionListReadResult read;
  // The reader opens the file again through the descriptor: the very file opened here.
  const std::unique_ptr<Xml::Document> document = ActionListFile::ReadDocument(
    VelSys::FileSpec::FromPath("/proc/self/fd/" + std::to_string(opened.Get())), read);
  if (!document) {
    mLeftAlone.push_back({file, Reason::kUnreadable, read.failure, read.line, {}, {}});
    return;
  }
  Xml::Element& root = *document->getRoot();
  std::vector<StepKernel::Activity*> prototypes;
  std::vector<std::string> unknownKinds, otherElements;
  for (const Xml::Element& element : root.childElements()) {
    if (element.getName() != kStepName) {
      AddOnce(otherElements, element.getName());
      continue;
    }
    const auto* key = element.getAttributeValue("Key");
    const std::string keyText = key ? key->toString() : std::string();
    StepKernel::Activity* prototype =
      key ? StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(keyText)) : nullptr;
    if (!prototype)
      AddOnce(unknownKinds, keyText);
    prototypes.push_back(prototype);
  }
  // Rewriting would drop these: the list stays as it is.
  if (!unknownKinds.empty()) {
    LeaveAlone(file, Reason::kUnknownKinds, Joined(unknownKinds));
    return;
  }
  if (!otherElements.empty()) {
    LeaveAlone(file, Reason::kOtherElements, Joined(otherElements));
    return;
  }
  std::vector<ActionListLoss> losses;
  ActionListLoss ofList;
  for (const Xml::Attribute& attribute : root.getAttributes())
    if (attribute.getName() != "Version")
      AddOnce(ofList.attributes, attribute.getName());
  if (!IsEmpty(ofList))
    losses.push_back(std::move(ofList));
  WorkflowStepList steps;
  steps.reserve(prototypes.size());
  std::size_t index = 0;
  for (const Xml::Element& element : root.childElements()) {
    auto step = std::make_unique<WorkflowStep>(prototypes[index++], nullptr, false);
    step->SetXml(element.clone());
    // The activity takes the stored values over its defaults and writes every parameter back.
    step->StartEditing();
    step->SaveXml();
    step->StopEditing();
    ActionListLoss loss = LossOfStep(index, element, *step->GetXml());
    if (!IsEmpty(loss))
      losses.push_back(std::move(loss));
    steps.push_back(std::move(step));
  }
  if (!losses.empty()) {
    mLeftAlone.push_back({file, Reason::kWouldLose, ActionListReadFailure::kNone, 0, {}, std::move(losses)});
    return;
  }
  const auto converted = ActionListFile::MakeDocument(steps);
  if (gBetweenReadAndWrite)
    gBetweenReadAndWrite(file);
  // The new version is written beside the file and replaces it in one piece, only while the file
  // is still the one read; any failure keeps the file as it is.
  VelSys::AtomicFileWriter writer;
  bool written = writer.OpenIn(folder.Get(), name, identity);
  if (written) {
    WriterOutStream stream(writer);
    converted->toStream(stream);
    written = stream.Finish() && writer.Commit();
  }
  if (writer.WasChanged()) {
    LeaveAlone(file, Reason::kChanged);
    return;
  }
  if (!written) {
    LeaveAlone(file, Reason::kNotWritten, writer.GetError().empty() ? "the text could not be written" : writer.GetError());
    return;
  }
  ++mConverted;
}
