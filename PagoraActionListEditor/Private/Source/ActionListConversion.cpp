#include "Private/Source/ActionListConversion.h"

#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "VelSys/FileEnumeration.h"
#include "VelXml/Document.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecOutStream.h"
#include "VelXml/Message.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStepName = "pws.activity";

// Whether `path` is `folder` or lies below it; both have their links resolved.
bool IsWithin(const fs::path& path, const fs::path& folder)
{
  const auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return inFolder == folder.end() || (inFolder->empty() && std::next(inFolder) == folder.end());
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

} // namespace

ActionListConversion::ActionListConversion(const VelSys::FileSpec& folder, OpenWithChanges openWithChanges)
    : mFolder(folder), mOpenWithChanges(std::move(openWithChanges))
{
  std::error_code error;
  mRoot = fs::canonical(folder.GetPath(), error);
  if (error)
    mRoot = fs::absolute(folder.GetPath(), error);
  VelSys::replaceFolderWithFiles(VelSys::FileEnumeration(folder, 0, Uni16String(u"*.pal")), mFiles, false, true);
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
  mLeftAlone.push_back({file, reason, ActionListReadFailure::kNone, 0, std::move(detail)});
}

void ActionListConversion::Convert(const VelSys::FileSpec& file)
{
  using Reason = ActionListLeftAlone::Reason;
  // The new file is written where the content lies, which for a link is its target.
  std::error_code error;
  const fs::path target = fs::weakly_canonical(file.GetPath(), error);
  if (!error && fs::is_symlink(file.GetPath(), error) && !IsWithin(target, mRoot)) {
    LeaveAlone(file, Reason::kLinkOutside, target.string());
    return;
  }
  if (mOpenWithChanges && mOpenWithChanges(file)) {
    LeaveAlone(file, Reason::kOpenWithChanges);
    return;
  }
  // A batch reports through its summary: nothing the reader says reaches the message handler.
  Xml::Message::Capture quiet(Xml::Message::Capture::Keep::kEverything);
  ActionListReadResult read;
  const std::unique_ptr<Xml::Document> document = ActionListFile::ReadDocument(file, read);
  if (!document) {
    mLeftAlone.push_back({file, Reason::kUnreadable, read.failure, read.line, {}});
    return;
  }
  Xml::Element& root = *document->getRoot();
  std::vector<StepKernel::Activity*> prototypes;
  std::vector<std::string> unknownKinds, otherElements;
  for (std::size_t index = 0; index < root.getChildElementCount(); ++index) {
    const Xml::Element* element = root.getChildElement(index);
    if (element->getName() != kStepName) {
      AddOnce(otherElements, element->getName());
      continue;
    }
    const auto* key = element->getAttributeValue("Key");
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
  WorkflowStepList steps;
  steps.reserve(prototypes.size());
  for (std::size_t index = 0; index < prototypes.size(); ++index) {
    auto step = std::make_unique<WorkflowStep>(prototypes[index], nullptr, false);
    step->SetXml(root.getChildElement(index)->clone());
    // The activity takes the stored values over its defaults and writes every parameter back.
    step->StartEditing();
    step->SaveXml();
    step->StopEditing();
    steps.push_back(std::move(step));
  }
  const auto converted = ActionListFile::MakeDocument(steps);
  // The stream replaces the file in one piece when it closes; any failure keeps the old one.
  Xml::FileSpecOutStream stream(file);
  if (stream.IsOpen())
    converted->toStream(stream);
  if (!stream.IsOpen() || !stream.Close()) {
    LeaveAlone(file, Reason::kNotWritten, stream.GetError());
    return;
  }
  ++mConverted;
}
