#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include "ProcessorSetupUI/Private/Source/ActionListHost.h"
#include "ProcessorSetupUI/Private/Source/ActivityXML.h"
#include "ProcessorSetupUI/Private/Source/ReadingMessages.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Packages.h"
#include "VelSys/RegularFile.h"
#include "VelXml/CharData.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/FileSpecOutStream.h"
#include "VelXml/Message.h"
#include "VelXml/OutStream.h"
#include "VelXml/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr const char* kRootName = "pws.activities";
constexpr const char* kStepName = "pws.activity";

} // namespace

uint32_t ActionListFile::GetFileType()
{
  return VelSys::FourCC("PACL");
}

bool ActionListFile::HasListExtension(const VelSys::FileSpec& file)
{
  const std::string extension = file.GetExtension();
  return std::equal(extension.begin(), extension.end(), std::string_view(kExtension).begin(),
                    std::string_view(kExtension).end(), [](char one, char other) {
                      return std::tolower(static_cast<unsigned char>(one)) == other;
                    });
}

VelSys::FileSpec ActionListFile::GetSaveFileSpec(const VelSys::FileSpec& file)
{
  VelSys::FileSpec spec = file;
  if (!spec.IsValid())
    return spec;
  // "UPPER.PAL" is the list's own file: a save writes it, not a new "UPPER.pal" beside it.
  if (!HasListExtension(spec))
    spec.SetExtension(kExtension);
  // The URL form resolves what the system makes of the path; a spec it cannot take back
  // stays as it was.
  VelSys::FileSpecURL url;
  if (url.ConvertFromFileSpec(spec))
    url.ConvertToFileSpec(spec);
  return spec;
}

namespace {

std::vector<const WorkflowStep*> StepPointers(const WorkflowStepList& steps)
{
  std::vector<const WorkflowStep*> pointers;
  pointers.reserve(steps.size());
  for (const auto& step : steps)
    pointers.push_back(step.get());
  return pointers;
}

} // namespace

ActionListFrame ActionListFrame::Clone() const
{
  ActionListFrame copy;
  copy.beforeDoctype = Xml::cloneNodes(beforeDoctype);
  copy.beforeRoot = Xml::cloneNodes(beforeRoot);
  copy.afterRoot = Xml::cloneNodes(afterRoot);
  copy.rootAttributes = rootAttributes;
  copy.trailing = Xml::cloneNodes(trailing);
  return copy;
}

bool ActionListFrame::IsEmpty() const
{
  return beforeDoctype.empty() && beforeRoot.empty() && afterRoot.empty() && rootAttributes.empty() &&
         trailing.empty();
}

namespace {

void SetAttribute(std::vector<Xml::Attribute>& attributes, std::string_view name, std::string value)
{
  for (Xml::Attribute& attribute : attributes) {
    if (attribute.getName() == name) {
      attribute.setValue(std::move(value));
      return;
    }
  }
  attributes.emplace_back(std::string(name), std::move(value));
}

// The root's attributes as written: those read, with "Version" "1.0" in its place or first.
std::vector<Xml::Attribute> RootAttributes(const ActionListFrame& frame)
{
  std::vector<Xml::Attribute> attributes = frame.rootAttributes;
  const bool hasVersion = std::any_of(attributes.begin(), attributes.end(),
                                      [](const Xml::Attribute& attribute) { return attribute.getName() == "Version"; });
  if (hasVersion)
    SetAttribute(attributes, "Version", std::string(kListVersionWritten));
  else
    attributes.insert(attributes.begin(), Xml::Attribute("Version", std::string(kListVersionWritten)));
  return attributes;
}

// The step's element as the save writes it: "Version" "2.0" and the "Name" and "Key" of its activity.
std::vector<Xml::Attribute> StepAttributes(const WorkflowStep& step, const Xml::Element& element, std::string& name)
{
  const StepKernel::Activity* activity = step.GetActivity();
  activity->getDescription(name);
  std::vector<Xml::Attribute> attributes(element.getAttributes().begin(), element.getAttributes().end());
  SetAttribute(attributes, "Version", std::string(kStepVersionWritten));
  SetAttribute(attributes, "Name", name);
  SetAttribute(attributes, "Key", KVFFramework::KeyTypeToString(activity->GetActivityID()));
  return attributes;
}

bool NodesNeedXml11(const Xml::NodeList& nodes)
{
  return std::any_of(nodes.begin(), nodes.end(), [](const auto& node) { return Xml::nodeNeedsXml11(*node); });
}

} // namespace

ActionListWriter::ActionListWriter() = default;

ActionListWriter::~ActionListWriter() = default;

bool ActionListWriter::NeedsXml11(const ActionListFrame& frame)
{
  return NodesNeedXml11(frame.trailing) ||
         std::any_of(frame.rootAttributes.begin(), frame.rootAttributes.end(), [](const Xml::Attribute& attribute) {
           return Xml::nodeNeedsXml11(Xml::CharData(attribute.getValue().toString()));
         });
}

bool ActionListWriter::NeedsXml11(const WorkflowStep& step)
{
  if (NodesNeedXml11(step.GetLeadingNodes()))
    return true;
  const Xml::Element* element = step.GetXml();
  if (!element)
    return false;
  std::string name;
  step.GetActivity()->getDescription(name);
  return Xml::elementNeedsXml11(*element, element->getAttributes()) || Xml::nodeNeedsXml11(Xml::CharData(name));
}

void ActionListWriter::Begin(Xml::OutStream& stream, const ActionListFrame& frame, bool xml11)
{
  mStream = &stream;
  mWriter = std::make_unique<Xml::DocumentWriter>(stream, xml11);
  const Xml::Element root(kRootName);
  const std::unique_ptr<Xml::Dtd> dtd(ActivityXML_NS::getDTD());
  mWriter->begin(root, RootAttributes(frame), dtd.get(), frame.beforeDoctype, frame.beforeRoot);
}

void ActionListWriter::WriteStep(Xml::OutStream& stream, const WorkflowStep& step)
{
  if (!mWriter || &stream != mStream) {
    stream.SetFailed();
    return;
  }
  for (const auto& node : step.GetLeadingNodes())
    mWriter->child(*node);
  // Only three attributes differ from the step's own element, so the element is not copied.
  if (const Xml::Element* element = step.GetXml())
    mWriter->child(*element, StepAttributes(step, *element, mName));
}

void ActionListWriter::WriteStep(Xml::OutStream& stream, const WorkflowStep& step, std::string_view content)
{
  const Xml::Element* element = step.GetXml();
  if (!mWriter || &stream != mStream || !element || element->getChildCount() > 0) {
    stream.SetFailed();
    return;
  }
  for (const auto& node : step.GetLeadingNodes())
    mWriter->child(*node);
  mWriter->child(*element, StepAttributes(step, *element, mName), content);
}

void ActionListWriter::End(Xml::OutStream& stream, const ActionListFrame& frame)
{
  if (!mWriter || &stream != mStream) {
    stream.SetFailed();
    return;
  }
  for (const auto& node : frame.trailing)
    mWriter->child(*node);
  mWriter->end(frame.afterRoot);
  mWriter.reset();
  mStream = nullptr;
}

std::unique_ptr<Xml::Document> ActionListFile::MakeDocument(const WorkflowStepList& steps)
{
  return MakeDocument(StepPointers(steps));
}

ActionListSaveResult ActionListFile::Save(const WorkflowStepList& steps, const VelSys::FileSpec& file)
{
  return Save(StepPointers(steps), file);
}

std::unique_ptr<Xml::Document> ActionListFile::MakeDocument(std::span<const WorkflowStep* const> steps)
{
  return MakeDocument(ActionListFrame(), steps);
}

std::unique_ptr<Xml::Document> ActionListFile::MakeDocument(const ActionListFrame& frame,
                                                            std::span<const WorkflowStep* const> steps)
{
  auto root = std::make_unique<Xml::Element>(kRootName);
  for (const Xml::Attribute& attribute : RootAttributes(frame))
    root->setAttribute(attribute.getName(), attribute.getValue().toString());
  std::string name;
  for (const WorkflowStep* step : steps) {
    for (const auto& node : step->GetLeadingNodes())
      root->addChild(node->cloneObject());
    const Xml::Element* element = step->GetXml();
    if (!element)
      continue;
    auto copy = element->clone();
    for (const Xml::Attribute& attribute : StepAttributes(*step, *element, name))
      copy->setAttribute(attribute.getName(), attribute.getValue().toString());
    root->addChild(std::move(copy));
  }
  for (const auto& node : frame.trailing)
    root->addChild(node->cloneObject());
  auto document = std::make_unique<Xml::Document>(std::move(root), std::unique_ptr<Xml::Dtd>(ActivityXML_NS::getDTD()));
  document->getBeforeDoctype() = Xml::cloneNodes(frame.beforeDoctype);
  document->getBeforeRoot() = Xml::cloneNodes(frame.beforeRoot);
  document->getAfterRoot() = Xml::cloneNodes(frame.afterRoot);
  return document;
}

void ActionListFile::WriteText(std::span<const WorkflowStep* const> steps, Xml::OutStream& stream)
{
  WriteText(ActionListFrame(), steps, stream);
}

void ActionListFile::WriteText(const ActionListFrame& frame, std::span<const WorkflowStep* const> steps,
                               Xml::OutStream& stream)
{
  bool xml11 = ActionListWriter::NeedsXml11(frame);
  for (std::size_t i = 0; i < steps.size() && !xml11; ++i)
    xml11 = ActionListWriter::NeedsXml11(*steps[i]);
  ActionListWriter writer;
  writer.Begin(stream, frame, xml11);
  for (const WorkflowStep* step : steps)
    writer.WriteStep(stream, *step);
  writer.End(stream, frame);
}

ActionListSaveResult ActionListFile::Save(std::span<const WorkflowStep* const> steps, const VelSys::FileSpec& file)
{
  return Save(ActionListFrame(), steps, file);
}

ActionListSaveResult ActionListFile::Save(const ActionListFrame& frame, std::span<const WorkflowStep* const> steps,
                                          const VelSys::FileSpec& file, const VelSys::FileIdentity* expected)
{
  ActionListSaveResult result;
  result.file = GetSaveFileSpec(file);
  if (!result.file.IsValid()) {
    result.error = "no file to save to";
    return result;
  }
  std::optional<Xml::FileSpecOutStream> stream;
  if (expected)
    stream.emplace(result.file, *expected);
  else
    stream.emplace(result.file);
  if (!stream->IsOpen()) {
    result.changed = stream->WasChanged();
    result.error = stream->GetError().empty() ? "the file cannot be written" : stream->GetError();
    return result;
  }
  WriteText(frame, steps, *stream);
  if (!stream->Close()) {
    result.changed = stream->WasChanged();
    result.error = stream->GetError().empty() ? "the file could not be written" : stream->GetError();
    return result;
  }
  // The file is replaced when the stream closes, which would drop a type set before. A file
  // system that keeps no type loses nothing the program reads: the extension says the kind.
  VelSys::FileSpecFunctions::SetFileType(result.file, GetFileType());
  result.saved = true;
  // The file as this save leaves it, its type set: the next save looks for a change since. Should
  // another file have taken its name in between, the one written is kept, which differs.
  if (const VelSys::FileIdentity* written = stream->GetWrittenIdentity()) {
    VelSys::FileIdentity now;
    const bool same = VelSys::GetFileIdentity(result.file.GetPath(), now) && now.device == written->device &&
                      now.inode == written->inode;
    result.identity = same ? now : *written;
  }
  return result;
}

std::optional<WorkflowStepList> ActionListFile::Load(const VelSys::FileSpec& file)
{
  return Read(file).steps;
}

namespace {

// The kinds' descriptions as the steps of the lists read on this thread were given them. A
// description is the kind's text in the names table of the user's languages: looked up once for
// every list read while the languages, the resource folder and the tables read stay the same
// (prototypes live as long as the process).
class KindDescriptions {
public:
  KindDescriptions()
  {
    Source source{VelSys::LocalizationSupport::GetUserLanguagesVector(),
                  VelSys::Packages::GetInstance().GetResourceFolder().GetPath(),
                  VelSys::Localization::GetTablesGeneration()};
    if (source != tSource) {
      tDescriptions.clear();
      tSource = std::move(source);
    }
  }

  const Uni16String& Of(StepKernel::Activity* prototype)
  {
    auto [description, added] = tDescriptions.try_emplace(prototype);
    if (added)
      description->second = prototype->GetDescription();
    return description->second;
  }

private:
  struct Source {
    std::vector<std::string> languages;
    std::string resources;
    unsigned long tables = 0;
    bool operator==(const Source&) const = default;
  };
  static thread_local Source tSource;
  static thread_local std::unordered_map<StepKernel::Activity*, Uni16String> tDescriptions;
};

thread_local KindDescriptions::Source KindDescriptions::tSource;
thread_local std::unordered_map<StepKernel::Activity*, Uni16String> KindDescriptions::tDescriptions;

// Says why a file is not taken; null, for the reader to return.
std::nullptr_t NotTaken(ActionListReadResult& failure, ActionListReadFailure reason)
{
  failure.steps.reset();
  failure.failure = reason;
  return nullptr;
}

} // namespace

ActionListReadFailure ActionListFile::FailureOfSystemError(int error)
{
  switch (error) {
  case ENOENT:
  case ENOTDIR: return ActionListReadFailure::kMissing;
  case EISDIR: return ActionListReadFailure::kFolder;
  case EINVAL: return ActionListReadFailure::kNotAFile;
  case EACCES:
  case EPERM: return ActionListReadFailure::kNoPermission;
  case EFBIG:
  case ENOMEM: return ActionListReadFailure::kTooLarge;
  default: return ActionListReadFailure::kUnreadable;
  }
}

ActionListReadFailure ActionListFile::CheckText(std::string_view bytes)
{
  const long first = Xml::FirstSignificantCharacter(bytes);
  if (first < 0)
    return ActionListReadFailure::kEmpty;
  return first == '<' ? ActionListReadFailure::kNone : ActionListReadFailure::kNotXml;
}

std::unique_ptr<Xml::Document> ActionListFile::ReadDocument(const VelSys::FileSpec& file, ActionListReadResult& failure)
{
  const auto fail = [&failure](ActionListReadFailure reason) { return NotTaken(failure, reason); };
  try {
    VelSys::FileBytes bytes;
    VelSys::FileIdentity identity;
    if (!VelSys::ReadRegularFile(file.GetPath(), Xml::FileSpecInStream::kMaxFileSize, bytes, nullptr, &identity))
      return fail(FailureOfSystemError(errno));
    failure.identity = identity;
    return ParseDocument(Xml::FileBytesInStream(std::move(bytes), file.GetPath()), failure);
  } catch (const std::bad_alloc&) {
    // Memory ran out reading the file: it is not taken.
    return fail(ActionListReadFailure::kTooLarge);
  }
}

std::unique_ptr<Xml::Document> ActionListFile::ParseDocument(const Xml::InStream& text, ActionListReadResult& failure)
{
  const auto fail = [&failure](ActionListReadFailure reason) { return NotTaken(failure, reason); };
  try {
    // Read in the encoding the parser reads it in: UTF-16 and UCS-4 of either byte order too.
    if (const ActionListReadFailure reason = CheckText(text.GetBytes()); reason != ActionListReadFailure::kNone)
      return fail(reason);
    // The reason goes to the caller, which tells the operator, rather than to the handler. The
    // parser only warns of what a well-formed text may hold (a declaration repeated, where the
    // first holds): nothing to tell, and an alert of it would come after the list's window.
    Xml::Message::Capture capture(Xml::Message::Capture::Keep::kEverything);
    Xml::DocumentReader reader;
    // What the file's document type gives the elements otherwise than a save's does is content.
    // Made once: comparing with it costs a list of one step a twentieth of its load.
    static const Xml::DocumentReader::WrittenType written{std::shared_ptr<const Xml::Dtd>(ActivityXML_NS::getDTD())};
    reader.setWrittenDocumentType(written);
    // What it does not read is named when the list is opened and leaves it in Convert.
    reader.nameUnreadEntities();
    if (!reader.parse(text) || !reader.getDocument()) {
      switch (reader.getBoundExceeded()) {
      case Xml::DocumentReader::Bound::kDepth: return fail(ActionListReadFailure::kNestedTooDeep);
      case Xml::DocumentReader::Bound::kEntityText: return fail(ActionListReadFailure::kEntityTooLong);
      case Xml::DocumentReader::Bound::kEntityExpansions: return fail(ActionListReadFailure::kTooManyExpansions);
      case Xml::DocumentReader::Bound::kNone: break;
      }
      failure.line = capture.GetLine();
      return fail(ActionListReadFailure::kDamaged);
    }
    const Xml::Element* root = reader.getDocument()->getRoot();
    if (!root || root->getName() != kRootName)
      return fail(ActionListReadFailure::kNotAnActionList);
    failure.leftOut.externalSubset = reader.getExternalSubset();
    failure.leftOut.unreadEntities = reader.getUnreadEntities();
    return reader.releaseDocument();
  } catch (const std::bad_alloc&) {
    // Memory ran out reading the file: it is not taken.
    return fail(ActionListReadFailure::kTooLarge);
  }
}

void ActionListFile::PrepareReading()
{
  // An empty list as a save writes it goes the way of every opening: the written document type
  // is made, and this thread keeps the reader it made.
  Xml::StringOutStream text;
  WriteText(ActionListFrame(), {}, text);
  ActionListReadResult ignored;
  if (const std::unique_ptr<Xml::Document> document = ParseDocument(Xml::StringInStream(text.GetString(), ""), ignored))
    TakeSteps(*document);
}

void ActionListFile::PrepareKinds(const std::vector<unsigned>& kinds)
{
  KindDescriptions descriptions;
  for (const unsigned id : kinds) {
    if (StepKernel::Activity* prototype = StepKernel::Activity::FindActivity(id)) {
      descriptions.Of(prototype);
      StoredValueCheck::PrepareKind(*prototype);
    }
  }
}

ActionListReadResult ActionListFile::Read(const VelSys::FileSpec& file)
{
  ActionListReadResult result;
  const std::unique_ptr<Xml::Document> document = ReadDocument(file, result);
  if (!document)
    return result;
  try {
    std::string externalSubset = std::move(result.leftOut.externalSubset);
    std::vector<std::string> unreadEntities = std::move(result.leftOut.unreadEntities);
    result.steps = TakeSteps(*document, &result.leftOut, &result.frame);
    result.leftOut.externalSubset = std::move(externalSubset);
    result.leftOut.unreadEntities = std::move(unreadEntities);
  } catch (const std::bad_alloc&) {
    // Memory ran out building the steps: the file is not taken.
    result.steps.reset();
    result.failure = ActionListReadFailure::kTooLarge;
  }
  return result;
}

namespace {

// Collects what a load leaves out, last child first.
class LeftOutCollector {
public:
  explicit LeftOutCollector(ActionListLeftOut* leftOut) : mLeftOut(leftOut) {}
  void UnknownStep(const Xml::DataHolder* key)
  {
    if (mLeftOut)
      mKinds.push_back(key ? key->toString() : std::string());
  }
  void OtherElement(const std::string& name)
  {
    if (mLeftOut)
      mElements.push_back(name);
  }
  // Into file order, each name once.
  void Finish()
  {
    if (!mLeftOut)
      return;
    *mLeftOut = ActionListLeftOut();
    mLeftOut->unknownSteps = static_cast<int>(mKinds.size());
    for (auto kind = mKinds.rbegin(); kind != mKinds.rend(); ++kind)
      if (std::find(mLeftOut->unknownKinds.begin(), mLeftOut->unknownKinds.end(), *kind) == mLeftOut->unknownKinds.end())
        mLeftOut->unknownKinds.push_back(*kind);
    auto& elements = mLeftOut->otherElements;
    for (auto name = mElements.rbegin(); name != mElements.rend(); ++name) {
      auto found = std::find_if(elements.begin(), elements.end(), [&](const auto& entry) { return entry.first == *name; });
      if (found == elements.end())
        elements.emplace_back(*name, 1);
      else
        ++found->second;
    }
  }

private:
  ActionListLeftOut* mLeftOut;
  std::vector<std::string> mKinds, mElements;
};

// Each step read as showing it reads it: what it holds and would show otherwise.
void FindUnreadValues(const WorkflowStepList& steps, ActionListLeftOut& leftOut)
{
  StoredValueCheck check;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Xml::Element* element = steps[i]->GetXml();
    if (!element)
      continue;
    // Any save writes its own version over one it does not keep; an edit writes no empty label.
    std::vector<StepChange> changes = StepOwnChanges(*element);
    ReadingMessages said; // by the kind's reader, of a value it refuses
    std::vector<StepChange> values = check.Check(*steps[i]->GetPrototype(), *element);
    const auto* key = element->getAttributeValue("Key");
    for (const std::string& text : said.Said())
      leftOut.AddReadMessage({i + 1, key ? key->toString() : std::string(), text, !values.empty()});
    // Not a refusal that a named value says in words: said whatever else is named.
    for (const std::string& text : check.Told())
      leftOut.AddReadMessage({i + 1, key ? key->toString() : std::string(), text, false});
    changes.insert(changes.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    for (StepChange& change : changes) {
      if (change.kind == StepChange::Kind::kNewerVersion)
        ++leftOut.newerVersionCount;
      if (leftOut.unreadValues.size() < ActionListLeftOut::kUnreadValuesKept) {
        leftOut.unreadValues.push_back({i + 1, key ? key->toString() : std::string(), std::move(change)});
      }
      ++leftOut.unreadValueCount;
    }
  }
}

} // namespace

void ActionListLeftOut::AddReadMessage(ActionListReadMessage message)
{
  // Those to be said and those of steps whose values are named (which the window's making may
  // say again) are kept apart, so that the second do not crowd out the first.
  const bool named = message.valuesNamed;
  if (!named)
    ++readMessageCount;
  const auto alike = [named](const ActionListReadMessage& kept) { return kept.valuesNamed == named; };
  if (static_cast<std::size_t>(std::count_if(readMessages.begin(), readMessages.end(), alike)) >= kUnreadValuesKept) {
    // Full: a step before the last alike one kept takes its place.
    const auto last = std::find_if(readMessages.rbegin(), readMessages.rend(), alike);
    if (last->step <= message.step)
      return;
    readMessages.erase(std::next(last).base());
  }
  const auto after = std::find_if(readMessages.begin(), readMessages.end(),
                                  [&](const ActionListReadMessage& kept) { return kept.step > message.step; });
  readMessages.insert(after, std::move(message));
}

namespace {

bool IsBlankText(const Xml::Object& node)
{
  const Xml::CharData* text = node.asCharData();
  return text && text->getText().find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

std::optional<WorkflowStepList> ActionListFile::TakeSteps(Xml::Document& document, ActionListLeftOut* leftOut,
                                                          ActionListFrame* frame)
{
  Xml::Element* root = document.getRoot();
  if (!root || root->getName() != kRootName)
    return std::nullopt;
  WorkflowStepList steps;
  steps.reserve(root->getChildElementCount());
  KindDescriptions descriptions;
  std::unordered_set<StepKernel::Activity*> reset; // the prototypes reset to their defaults
  LeftOutCollector collector(leftOut);
  // The nodes after the step taken last (in file order, the one after the child at hand), last
  // first; they go with that step, or after the last step.
  Xml::NodeList following;
  ActionListFrame taken;
  // The nodes gathered go before the step taken last, or after the last step when none was.
  const auto handOver = [&]() {
    std::reverse(following.begin(), following.end());
    if (steps.empty())
      taken.trailing = std::move(following);
    else
      steps.back()->SetLeadingNodes(std::move(following));
    following.clear();
  };
  // Children are taken from the back and the list reversed: taking each from the front would
  // move every remaining child each time.
  for (std::size_t i = root->getChildCount(); i-- > 0;) {
    std::unique_ptr<Xml::Object> child = root->extractChild(i);
    if (!child)
      continue;
    Xml::Element* element = child->asElement();
    if (!element) {
      // White space between steps is layout.
      if (!IsBlankText(*child))
        following.push_back(std::move(child));
      continue;
    }
    if (element->getName() != kStepName) {
      collector.OtherElement(element->getName());
      continue;
    }
    const auto* key = element->getAttributeValue("Key");
    StepKernel::Activity* prototype =
      key ? StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(key->toString())) : nullptr;
    if (!prototype) {
      collector.UnknownStep(key);
      continue;
    }
    child.release();
    handOver();
    // The prototype's defaults are the same for every step of its kind: reset once a list.
    steps.push_back(std::make_unique<WorkflowStep>(prototype, std::unique_ptr<Xml::Element>(element), false,
                                                   descriptions.Of(prototype), reset.insert(prototype).second));
  }
  handOver();
  std::reverse(steps.begin(), steps.end());
  collector.Finish();
  if (leftOut) {
    // Any save writes its own version over one it does not keep, the list's as a step's.
    if (const auto* version = root->getAttributeValue("Version"); version && IsListVersionNotKept(version->toString())) {
      leftOut->unreadValues.push_back({0, {}, {{}, StepChange::Kind::kNewerVersion, "Version", version->toString(),
                                               std::string(kListVersionWritten)}});
      ++leftOut->unreadValueCount;
      ++leftOut->newerVersionCount;
    }
    FindUnreadValues(steps, *leftOut);
  }
  if (frame) {
    taken.rootAttributes.assign(root->getAttributes().begin(), root->getAttributes().end());
    taken.beforeDoctype = std::move(document.getBeforeDoctype());
    taken.beforeRoot = std::move(document.getBeforeRoot());
    taken.afterRoot = std::move(document.getAfterRoot());
    *frame = std::move(taken);
  }
  return steps;
}

ActionListSaveResult ActionListFile::SaveWorkflowSteps(ActionListHost& window, const VelSys::FileSpec& file,
                                                       const VelSys::FileIdentity* expected)
{
  // Only the shown step can hold edits that its element lacks, and only when its values differ
  // from those its element holds: an unedited element is kept as stored, with what its kind
  // does not declare.
  WorkflowStep* shown = window.GetShownStep();
  if (shown) {
    window.CommitShownPane();
    if (shown->IsEditing())
      shown->CommitValues();
  }
  ActionListSaveResult result = Save(window.GetFrame(), window.GetWorkflowSteps(), file, expected);
  if (!result) {
    if (!result.changed)
      window.ShowSaveFailedAlert(result);
    return result;
  }
  window.SetFileSpec(result.file);
  window.SetDirty(false);
  if (shown)
    shown->GetActivity()->SetActivityDirty(false);
  return result;
}

bool ActionListFile::LoadWorkflowSteps(ActionListHost& window, const VelSys::FileSpec& file,
                                       ActionListReadResult* answer)
{
  ActionListReadResult read = Read(file);
  auto& steps = read.steps;
  if (!steps) {
    if (answer)
      *answer = std::move(read);
    return false;
  }
  if (answer) {
    answer->failure = ActionListReadFailure::kNone;
    answer->leftOut = std::move(read.leftOut);
    answer->identity = read.identity;
  }
  const bool empty = steps->empty();
  window.ReplaceWorkflowSteps(std::move(*steps));
  window.SetFrame(std::move(read.frame));
  window.SetFileSpec(file);
  window.SetDirty(false);
  if (!empty)
    window.SelectFirstStep();
  return true;
}
