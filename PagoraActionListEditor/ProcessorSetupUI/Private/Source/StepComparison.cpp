#include "ProcessorSetupUI/Private/Source/StepComparison.h"

#include "ProcessorSetupUI/Private/Source/ReadingMessages.h"
#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/Localization.h"
#include "VelSys/UrlMasking.h"
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/ProcessingInstruction.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <mutex>

using StepCarryOver::Role;

namespace {

constexpr const char* kTable = "ProcessorSetupUI";
constexpr std::string_view kParameter = "Preference";
constexpr std::string_view kValue = "Value";

const std::string* AttributeText(const Xml::Element& element, std::string_view name)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value ? &value->toString() : nullptr;
}

bool IsBlank(std::string_view text)
{
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Whether a parameter element holds a value: a "Value" child, else text of its own.
bool HoldsValue(const Xml::Element& parameter)
{
  return parameter.getElement(kValue) || !IsBlank(parameter.getCharData());
}

// An attribute as the program takes it: "Public" is public or not, an empty one says nothing.
bool IsSameAttribute(std::string_view name, const std::string& read, const std::string* rebuilt)
{
  if (rebuilt && *rebuilt == read)
    return true;
  if (name == "Public")
    return (read == "True") == (rebuilt && *rebuilt == "True");
  return read.empty() && (!rebuilt || rebuilt->empty());
}

const std::string& TypeText(const Xml::Element& parameter)
{
  static const std::string none;
  const std::string* type = AttributeText(parameter, "Type");
  return type ? *type : none;
}

// Whether a parameter element's "Type" is the type code the save writes for it.
bool StoresTypeCode(const Xml::Element& parameter, uint16_t code)
{
  const std::string* type = AttributeText(parameter, "Type");
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits, unsigned{code}).ptr;
  return type && *type == std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// Whether a parameter element holds states of parts, which the kind writes anew: a number's or a
// choice's value held as stored does not tell whether they come back.
bool HoldsPartStates(const Xml::Element& parameter)
{
  for (const Xml::Element& child : parameter.elements(kParameter))
    if (TypeText(child) == "SubKey")
      return true;
  return false;
}

bool IsExempt(Role role, std::string_view name, std::string_view read)
{
  // The save writes the step's version and action name anew, and a parameter's name is the
  // kind's to give. A step's empty or blank identifier is replaced by a new one (WorkflowStep).
  if (role == Role::kStep)
    return name == "Version" || name == "Name" || (name == "UniqueID" && IsBlank(read));
  return role == Role::kParameter && name == "Name";
}

StepParameterName NameOf(const Xml::Element& parameter)
{
  const std::string* key = AttributeText(parameter, "Key");
  const std::string* name = AttributeText(parameter, "Name");
  return {key ? *key : std::string(), name ? *name : std::string()};
}

// Text, comments and processing instructions among a rebuilt element's children, each taken
// once by what it stands in for. They mostly come in the order read: the next one in order is
// tried first, and a table by content is made only when that one differs.
class LooseNodes {
public:
  explicit LooseNodes(const Xml::Element& element) : mElement(element) {}
  bool Take(const Xml::Object& node)
  {
    if (!mFilled) {
      for (std::size_t i = 0; i < mElement.getChildCount(); ++i)
        if (!mElement.getChild(i)->asElement())
          mNodes.push_back(i);
      mTaken.assign(mNodes.size(), false);
      mFilled = true;
    }
    while (mNext < mNodes.size() && mTaken[mNext])
      ++mNext;
    if (mNext < mNodes.size() && Xml::sameNode(*mElement.getChild(mNodes[mNext]), node)) {
      mTaken[mNext++] = true;
      return true;
    }
    if (!mIndexed) {
      for (std::size_t k = 0; k < mNodes.size(); ++k)
        mByContent.Add(StepCarryOver::ContentHash(*mElement.getChild(mNodes[k])), k);
      mIndexed = true;
    }
    const std::size_t found = mByContent.Take(StepCarryOver::ContentHash(node), [&](std::size_t k) {
      return !mTaken[k] && Xml::sameNode(*mElement.getChild(mNodes[k]), node);
    });
    if (found == StepCarryOver::kNoPartner)
      return false;
    mTaken[found] = true;
    return true;
  }

private:
  const Xml::Element& mElement;
  std::vector<std::size_t> mNodes; // the loose children's places, in order
  std::vector<bool> mTaken;        // by entry of mNodes
  std::size_t mNext = 0;
  StepCarryOver::HashedIndices mByContent; // entries of mNodes
  bool mFilled = false;
  bool mIndexed = false;
};

class Comparison {
public:
  // `valuesOnly`: of the stored values alone, with a rebuilt element that holds only some of the
  // parameters and nothing carried over: what the rebuild would carry over counts as kept.
  Comparison(const StepAttributeList& saved, bool valuesOnly, const std::function<void()>* checkpoint = nullptr)
      : mSaved(saved), mValuesOnly(valuesOnly), mProgress(checkpoint)
  {
  }

  // `item`: an item of a list, whose key is its place and not read.
  void Compare(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
               std::vector<StepParameterName>& path, bool item = false)
  {
    if (!mValuesOnly)
      Attributes(read, rebuilt, role, path, item);
    else if (role == Role::kParameter)
      StoredType(read, rebuilt, path);
    if (role == Role::kParameter && HoldsValue(read)) {
      const std::string stored = StepKernel::GetStoredValueText(read);
      if (!HoldsValue(rebuilt))
        Add(path, StepChange::Kind::kValueLost, {}, stored);
      else if (const std::string now = StepKernel::GetStoredValueText(rebuilt); !IsSameStoredValue(stored, now))
        Add(path, StepChange::Kind::kValueChanged, {}, stored, now);
    } else if (role == Role::kParameter && !read.getElement(kParameter) && HoldsValue(rebuilt)) {
      // No value at all reads as an empty one, and is named when it is written otherwise.
      if (const std::string now = StepKernel::GetStoredValueText(rebuilt); !IsSameStoredValue({}, now))
        Add(path, StepChange::Kind::kValueChanged, {}, {}, now);
    }
    Children(read, rebuilt, role, path);
  }

  std::vector<StepChange> mChanges;

private:
  void Add(const std::vector<StepParameterName>& path, StepChange::Kind kind, std::string name, std::string from,
           std::string to = {})
  {
    mChanges.push_back({path, kind, std::move(name), std::move(from), std::move(to)});
  }

  const std::string* RebuiltAttribute(StepCarryOver::AttributeLookup& rebuilt, Role role,
                                      const std::string& name) const
  {
    if (role == Role::kStep)
      for (const auto& [savedName, value] : mSaved)
        if (savedName == name)
          return &value;
    return rebuilt.Find(name);
  }

  void Attributes(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
                  const std::vector<StepParameterName>& path, bool item)
  {
    StepCarryOver::AttributeLookup lookup(rebuilt);
    for (const Xml::Attribute& attribute : read.getAttributes()) {
      mProgress.Step();
      const std::string& name = attribute.getName();
      const std::string& text = attribute.getValue().toString();
      if (IsExempt(role, name, text) || (item && name == "Key"))
        continue;
      const std::string* now = RebuiltAttribute(lookup, role, name);
      if (IsSameAttribute(name, text, now))
        continue;
      // The step's key written in its own form is named among the step's own changes.
      if (role == Role::kStep && name == "Key" && now && *now == SavedKeyText(text))
        continue;
      if (now)
        Add(path, StepChange::Kind::kAttributeChanged, name, text, *now);
      else
        Add(path, StepChange::Kind::kAttributeLost, name, text);
    }
  }

  // A "Type" the kind writes otherwise: the kind reads no value of the stored type.
  void StoredType(const Xml::Element& read, const Xml::Element& rebuilt, const std::vector<StepParameterName>& path)
  {
    const std::string* stored = AttributeText(read, "Type");
    const std::string* now = AttributeText(rebuilt, "Type");
    if (!stored || IsSameAttribute("Type", *stored, now))
      return;
    if (now)
      Add(path, StepChange::Kind::kAttributeChanged, "Type", *stored, *now);
    else
      Add(path, StepChange::Kind::kAttributeLost, "Type", *stored);
  }

  void Children(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
                std::vector<StepParameterName>& path)
  {
    // Of the values alone, a child other than a parameter, an item or a value is passed over
    // whether it has a partner or not.
    const auto pairing = mValuesOnly ? StepCarryOver::Pairing::kValues : StepCarryOver::Pairing::kAll;
    const std::vector<std::size_t> partners =
      StepCarryOver::PairChildren(read, rebuilt, role, &mProgress, nullptr, pairing);
    const StepCarryOver::Ownership ownership(read, rebuilt, role);
    // A parameter's value is compared as a value above: its "Value", else its own text.
    const bool ownTextIsValue = role == Role::kParameter && !read.getElement(kValue);
    bool valueSeen = false;
    const std::string* type = AttributeText(rebuilt, "Type");
    const bool list = role == Role::kParameter && type && *type == "List";
    LooseNodes loose(rebuilt);
    for (std::size_t i = 0; i < read.getChildCount(); ++i) {
      const Xml::Object& child = *read.getChild(i);
      mProgress.Step();
      if (const Xml::Element* element = child.asElement()) {
        const bool firstValue = element->getName() == kValue && !valueSeen;
        valueSeen = valueSeen || element->getName() == kValue;
        const Role childRole = StepCarryOver::RoleOf(*element, false);
        if (partners[i] != StepCarryOver::kNoPartner) {
          const Xml::Element& partner = *rebuilt.getChild(partners[i])->asElement();
          if (childRole == Role::kParameter) {
            path.push_back(NameOf(*element));
            Compare(*element, partner, childRole, path, list);
            path.pop_back();
          } else if (childRole == Role::kValue) {
            Compare(*element, partner, childRole, path);
          } else if (!mValuesOnly && !Xml::sameNode(*element, partner)) {
            // Paired by its key ("ValueDescription"), not alike.
            Add(path, StepChange::Kind::kElementLost, element->getName(), {});
          }
        } else if (mValuesOnly && !ownership.Owns(child)) {
          continue;
        } else if (element->getName() == kParameter) {
          path.push_back(NameOf(*element));
          const std::string* type = AttributeText(*element, "Type");
          Add(path, StepChange::Kind::kParameterLost, type ? *type : std::string(),
              StepKernel::GetStoredValueText(*element));
          path.pop_back();
        } else if (role == Role::kParameter && element->getName() == kValue && ownership.Owns(child)) {
          // The first is the value read, compared above; another one goes with the value's form.
          if (!firstValue)
            Add(path, StepChange::Kind::kValueLost, {}, element->getCharData());
        } else if (!(firstValue && role == Role::kParameter)) {
          Add(path, StepChange::Kind::kElementLost, element->getName(), {});
        }
      } else if (const Xml::CharData* text = child.asCharData()) {
        if (role == Role::kValue || ownTextIsValue)
          continue;
        // Text beside a value that the kind wrote in another form goes with the value's form.
        if (role == Role::kParameter && ownership.Owns(child)) {
          Add(path, StepChange::Kind::kValueLost, {}, text->getText());
          continue;
        }
        if (mValuesOnly || loose.Take(child))
          continue;
        Add(path, StepChange::Kind::kTextLost, {}, text->getText());
      } else if (mValuesOnly) {
        continue;
      } else if (const Xml::Comment* comment = child.asComment()) {
        if (!loose.Take(child))
          Add(path, StepChange::Kind::kCommentLost, {}, comment->getText());
      } else if (const Xml::ProcessingInstruction* instruction = child.asProcessingInstruction()) {
        if (!loose.Take(child))
          Add(path, StepChange::Kind::kInstructionLost, {}, InstructionText(*instruction));
      }
    }
  }

  const StepAttributeList& mSaved;
  bool mValuesOnly;
  StepCarryOver::Progress mProgress;
};

Uni16String Text(const char* key)
{
  return VelSys::Localization::GetString(key, kTable);
}

void Replace(Uni16String& text, const char16_t* placeholder, const Uni16String& with)
{
  VelSys::ReplaceAllSubstrings(text, placeholder, with);
}

Uni16String Utf16(std::string_view text)
{
  return VelSys::Uni16StringFromUTF8(text);
}

} // namespace

bool IsVersionNumber(std::string_view version)
{
  if (version.empty())
    return false;
  for (std::size_t start = 0;;) {
    const std::size_t dot = version.find('.', start);
    const std::string_view part = version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    if (dot == std::string_view::npos)
      return true;
    start = dot + 1;
  }
}

bool IsNewerVersion(std::string_view version, std::string_view than)
{
  // Nearly every step holds the version written: no parts to take apart.
  if (version == than)
    return false;
  // Compared part by part as numbers of any length; a missing part is 0.
  const auto parts = [](std::string_view text) {
    std::vector<std::string_view> numbers;
    for (std::size_t start = 0;;) {
      const std::size_t dot = text.find('.', start);
      std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
      if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos)
        return std::vector<std::string_view>();
      part.remove_prefix(std::min(part.find_first_not_of('0'), part.size()));
      numbers.push_back(part);
      if (dot == std::string_view::npos)
        return numbers;
      start = dot + 1;
    }
  };
  const std::vector<std::string_view> read = parts(version);
  const std::vector<std::string_view> written = parts(than);
  for (std::size_t i = 0; i < std::max(read.size(), written.size()); ++i) {
    const std::string_view one = i < read.size() ? read[i] : std::string_view();
    const std::string_view other = i < written.size() ? written[i] : std::string_view();
    if (one.size() != other.size())
      return one.size() > other.size();
    if (one != other)
      return one > other;
  }
  return false;
}

bool IsNewerStepVersion(std::string_view version)
{
  return IsNewerVersion(version, kStepVersionWritten);
}

bool IsNewerListVersion(std::string_view version)
{
  return IsNewerVersion(version, kListVersionWritten);
}

namespace {

bool IsVersionNotKept(std::string_view version, std::string_view written)
{
  if (version == written)
    return false;
  return IsVersionNumber(version) ? IsNewerVersion(version, written) : !version.empty();
}

} // namespace

bool IsStepVersionNotKept(std::string_view version)
{
  return IsVersionNotKept(version, kStepVersionWritten);
}

bool IsListVersionNotKept(std::string_view version)
{
  return IsVersionNotKept(version, kListVersionWritten);
}

std::string SavedKeyText(std::string_view key)
{
  return KVFFramework::KeyTypeToString(KVFFramework::StringToKeyType(key));
}

StepChange NewerStepVersion(std::string_view version)
{
  return {{}, StepChange::Kind::kNewerVersion, "Version", std::string(version), std::string(kStepVersionWritten)};
}

std::vector<StepChange> StepOwnChanges(const Xml::Element& step)
{
  std::vector<StepChange> changes;
  if (const std::string* version = AttributeText(step, "Version"); version && IsStepVersionNotKept(*version))
    changes.push_back(NewerStepVersion(*version));
  if (const std::string* key = AttributeText(step, "Key"); key && !key->empty())
    if (std::string saved = SavedKeyText(*key); saved != *key)
      changes.push_back({{}, StepChange::Kind::kAttributeChanged, "Key", *key, std::move(saved)});
  if (const std::string* label = AttributeText(step, "Label"); label && label->empty())
    changes.push_back({{}, StepChange::Kind::kAttributeLost, "Label", {}, {}});
  return changes;
}

std::vector<StepChange> CompareRebuiltStep(const Xml::Element& read, const Xml::Element& rebuilt,
                                           const StepAttributeList& saved, const std::function<void()>* checkpoint)
{
  Comparison comparison(saved, false, checkpoint);
  comparison.mChanges = StepOwnChanges(read);
  std::vector<StepParameterName> path;
  comparison.Compare(read, rebuilt, Role::kStep, path);
  return std::move(comparison.mChanges);
}

bool IsSameStoredValue(std::string_view one, std::string_view other)
{
  if (one == other)
    return true;
  double first = 0, second = 0;
  if (!StepKernel::StoredTextToDouble(one, first) || !StepKernel::StoredTextToDouble(other, second))
    return false;
  // Every NaN is the same: no form other readers take tells them apart.
  return first == second || (std::isnan(first) && std::isnan(second));
}

bool IsValueChange(const StepChange& change)
{
  switch (change.kind) {
  case StepChange::Kind::kValueChanged:
  case StepChange::Kind::kValueLost:
    return true;
  case StepChange::Kind::kParameterLost:
    // Within a parameter (a list's item, a part's state): what the kind writes anew.
    return change.parameter.size() > 1;
  case StepChange::Kind::kAttributeChanged:
  case StepChange::Kind::kAttributeLost:
    // A parameter's type that the kind reads no value of.
    return !change.parameter.empty() && change.name == "Type";
  default:
    return false;
  }
}

Uni16String DescribeStoredText(std::string_view text)
{
  constexpr std::size_t kLongest = 40;
  std::string shown;
  bool blank = false;
  for (const char c : VelSys::MaskUrlPasswordInValue(text)) {
    const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (space && blank)
      continue;
    shown += space ? ' ' : c;
    blank = space;
  }
  if (shown.empty())
    return Text("STEP CHANGE EMPTY");
  Uni16String words = Utf16(shown);
  if (words.size() > kLongest) {
    std::size_t cut = kLongest;
    // Not between the halves of a surrogate pair.
    if (words[cut - 1] >= 0xD800 && words[cut - 1] <= 0xDBFF)
      --cut;
    words = words.substr(0, cut) + u"\u2026";
  }
  return words;
}

Uni16String DescribeValueText(std::string_view text)
{
  Uni16String words = DescribeStoredText(text);
  if (!text.empty() && (words.front() == u' ' || words.back() == u' '))
    words = u"\u201C" + words + u"\u201D";
  return words;
}

Uni16String DescribeParameter(const std::vector<StepParameterName>& parameter)
{
  Uni16String words;
  for (const StepParameterName& each : parameter) {
    if (!words.empty())
      words += u" / ";
    const Uni16String key = each.key.empty() ? Text("STEP CHANGE NO KEY") : Utf16(VelSys::MaskUrlPasswordInValue(each.key));
    words += each.name.empty() || each.name == each.key ? key
                                                        : Utf16(VelSys::MaskUrlPasswordInValue(each.name)) + u" (" + key + u")";
  }
  return words;
}

std::string InstructionText(const Xml::ProcessingInstruction& instruction)
{
  return instruction.getData().empty() ? instruction.getTarget() : instruction.getTarget() + " " + instruction.getData();
}

Uni16String DescribeStepChange(const StepChange& change)
{
  using Kind = StepChange::Kind;
  const char* key = nullptr;
  switch (change.kind) {
  case Kind::kAttributeLost:
    key = change.parameter.empty() && change.name == "Label" && change.from.empty() ? "STEP CHANGE EMPTY LABEL LOST"
                                                                                     : "STEP CHANGE __NAME__ __FROM__ LOST";
    break;
  case Kind::kAttributeChanged: key = "STEP CHANGE __NAME__ __FROM__ BECOMES __TO__"; break;
  case Kind::kValueChanged: key = "STEP CHANGE VALUE __FROM__ BECOMES __TO__"; break;
  case Kind::kValueLost: key = "STEP CHANGE VALUE __FROM__ LOST"; break;
  case Kind::kParameterLost: key = "STEP CHANGE PARAMETER __PARAMETER__ LOST"; break;
  case Kind::kElementLost: key = "STEP CHANGE ELEMENT __NAME__ LOST"; break;
  case Kind::kTextLost: key = "STEP CHANGE TEXT __FROM__ LOST"; break;
  case Kind::kCommentLost: key = "STEP CHANGE COMMENT __FROM__ LOST"; break;
  case Kind::kInstructionLost: key = "STEP CHANGE INSTRUCTION __FROM__ LOST"; break;
  case Kind::kNewerVersion:
    key = IsVersionNumber(change.from) ? "STEP CHANGE VERSION __FROM__ NEWER" : "STEP CHANGE VERSION __FROM__ UNKNOWN";
    break;
  }
  Uni16String words = Text(key);
  Replace(words, u"__PARAMETER__", DescribeParameter(change.parameter));
  Replace(words, u"__NAME__", Utf16(change.name));
  // The words that put no quotes around the texts.
  const bool bare = change.kind == Kind::kValueChanged || change.kind == Kind::kValueLost ||
                    change.kind == Kind::kAttributeChanged || change.kind == Kind::kNewerVersion;
  Replace(words, u"__FROM__", bare ? DescribeValueText(change.from) : DescribeStoredText(change.from));
  Replace(words, u"__TO__", bare ? DescribeValueText(change.to) : DescribeStoredText(change.to));
  if (change.parameter.empty() || change.kind == Kind::kParameterLost)
    return words;
  Uni16String where = Text("STEP CHANGE IN PARAMETER __PARAMETER__");
  Replace(where, u"__PARAMETER__", DescribeParameter(change.parameter));
  return where + u": " + words;
}

namespace {

// Writes the given parameters of an activity, the parameters of composed values among them whole.
class OnlyTheseParameters : public StepKernel::XMLParameterFilter {
public:
  OnlyTheseParameters(const std::vector<const StepKernel::ActivityParameter*>& topLevel,
                      const std::vector<const StepKernel::ActivityParameter*>& these)
      : mTopLevel(topLevel), mThese(these)
  {
  }
  bool IncludeParameter(const StepKernel::ActivityParameter& parameter) const override
  {
    return !std::binary_search(mTopLevel.begin(), mTopLevel.end(), &parameter) ||
           std::binary_search(mThese.begin(), mThese.end(), &parameter);
  }

private:
  const std::vector<const StepKernel::ActivityParameter*>& mTopLevel; // sorted
  const std::vector<const StepKernel::ActivityParameter*>& mThese; // sorted
};

// Each parameter key once, in order.
std::vector<uint32_t> SortedKeys(const StepKernel::ActivityParameterList& parameters)
{
  std::vector<uint32_t> keys;
  keys.reserve(parameters.size());
  for (const StepKernel::ActivityParameter& parameter : parameters)
    keys.push_back(parameter.GetKey());
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// Instances of kinds for reading steps, kept from one check to the next: making one and deleting
// it cost more than reading a step with it, and a list holds steps of many kinds. A kind's
// creator is its own for the life of the program, and every use starts from SetupDefaults, as
// within a check. One instance of a kind is kept; each is used by one check at a time.
class KindInstances {
public:
  // The kept instance of the kind; null when none is kept.
  static std::unique_ptr<StepKernel::Activity> Take(unsigned id)
  {
    Kept& kept = Get();
    const std::lock_guard<std::mutex> held(kept.lock);
    const auto found = kept.instances.find(id);
    return found != kept.instances.end() ? std::move(found->second) : nullptr;
  }

  // What a new instance of the kind holds once set to its defaults, as it writes it: made when
  // first asked for and kept for as long as the program runs.
  static const Xml::Element& Defaults(unsigned id)
  {
    Kept& kept = Get();
    const std::lock_guard<std::mutex> held(kept.lock);
    std::unique_ptr<Xml::Element>& defaults = kept.defaults[id];
    if (!defaults) {
      defaults = std::make_unique<Xml::Element>("pws.activity");
      if (const std::unique_ptr<StepKernel::Activity> made{StepKernel::Activity::CreateActivity(id)}) {
        made->SetupDefaults(nullptr);
        StepKernel::ConvertParametersToXML(made->GetParameters(), *defaults);
      }
    }
    return *defaults;
  }

  static void Give(std::unique_ptr<StepKernel::Activity> instance)
  {
    Kept& kept = Get();
    std::unique_lock<std::mutex> held(kept.lock);
    auto& slot = kept.instances[instance->GetActivityID()];
    if (!slot) {
      slot = std::move(instance);
      return;
    }
    held.unlock(); // another check kept one first: this one goes
  }

  // Each key of the prototype's parameters once, in order; sorted once for as long as the
  // prototype declares the same keys.
  static std::vector<uint32_t> Keys(const StepKernel::Activity& prototype)
  {
    Kept& kept = Get();
    const std::lock_guard<std::mutex> held(kept.lock);
    KeysOf& keys = kept.keys[prototype.GetActivityID()];
    const StepKernel::ActivityParameterList& parameters = prototype.GetParameters();
    const auto same = [](const StepKernel::ActivityParameter& parameter, uint32_t key) {
      return parameter.GetKey() == key;
    };
    if (!std::equal(parameters.begin(), parameters.end(), keys.declared.begin(), keys.declared.end(), same)) {
      keys.declared.clear();
      for (const StepKernel::ActivityParameter& parameter : parameters)
        keys.declared.push_back(parameter.GetKey());
      keys.sorted = SortedKeys(parameters);
    }
    return keys.sorted;
  }

private:
  struct KeysOf {
    std::vector<uint32_t> declared; // in order
    std::vector<uint32_t> sorted;   // each once
  };
  struct Kept {
    std::mutex lock;
    std::unordered_map<unsigned, std::unique_ptr<StepKernel::Activity>> instances;
    std::unordered_map<unsigned, KeysOf> keys;
    std::unordered_map<unsigned, std::unique_ptr<Xml::Element>> defaults;
  };
  // Never deleted: the kinds' code may use what is torn down at exit.
  static Kept& Get()
  {
    static Kept* kept = new Kept;
    return *kept;
  }
};

// Whether two steps hold the same parameter elements in the same order.
bool HasSameParameters(const Xml::Element& one, const Xml::Element& other)
{
  const auto theirs = other.elements(kParameter);
  auto at = theirs.begin();
  for (const Xml::Element& parameter : one.elements(kParameter)) {
    if (at == theirs.end() || !parameter.equals(*at))
      return false;
    ++at;
  }
  return at == theirs.end();
}

// Whether an instance declares the keys of the prototype, sorted as `keys`: mostly the same
// keys in the same order.
bool DeclaresKeys(const StepKernel::ActivityParameterList& instance, const StepKernel::ActivityParameterList& prototype,
                  const std::vector<uint32_t>& keys)
{
  if (std::equal(instance.begin(), instance.end(), prototype.begin(), prototype.end(),
                 [](const StepKernel::ActivityParameter& one, const StepKernel::ActivityParameter& other) {
                   return one.GetKey() == other.GetKey();
                 }))
    return true;
  return SortedKeys(instance) == keys;
}

// The value changes of a step against an element of some of its parameters written anew.
std::vector<StepChange> CompareValues(const Xml::Element& element, const Xml::Element& rebuilt)
{
  Comparison comparison({}, true);
  std::vector<StepParameterName> path;
  comparison.Compare(element, rebuilt, Role::kStep, path);
  std::erase_if(comparison.mChanges, [](const StepChange& change) { return !IsValueChange(change); });
  return std::move(comparison.mChanges);
}

// What the conversion finds of the step, less its version (said apart): the step rebuilt as an
// edit and the conversion rebuild it, with what the rebuild carries over, compared whole. For the
// items of lists, which the carry-over pairs as the kind read them and a comparison of values
// alone by what they hold.
std::vector<StepChange> CompareAsRebuilt(const StepKernel::Activity& prototype, const Xml::Element& element)
{
  WorkflowStep step(const_cast<StepKernel::Activity*>(&prototype), nullptr, false);
  step.SetXml(element.clone());
  step.StartEditing();
  step.SaveXml();
  step.StopEditing();
  const std::string* key = AttributeText(element, "Key");
  std::vector<StepChange> changes = CompareRebuiltStep(element, *step.GetXml(), {{"Key", SavedKeyText(key ? *key : "")}});
  // The step's own changes come first, said apart.
  changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(StepOwnChanges(element).size()));
  return changes;
}

// The value changes of the parameters written, each against the stored parameter it read, in
// the order stored: what the comparison of the whole step with `rebuilt` finds, where that pairs
// them so. The rebuilt element holds one parameter element for each parameter written, in the
// order declared; the comparison of the whole step pairs each with the first stored parameter
// of its key, and with each key declared once, that is the one the parameter read. False,
// with nothing compared, when the rebuilt element is not so.
using ParameterRead = std::pair<const StepKernel::ActivityParameter*, const Xml::Element*>; // and the element it read

template <class Stored>
bool CompareEachParameter(const std::vector<ParameterRead>& written, const Xml::Element& rebuilt,
                          const std::vector<Stored>& stored, Comparison& comparison)
{
  if (rebuilt.getChildCount() != written.size())
    return false;
  std::vector<std::pair<const Xml::Element*, const Xml::Element*>> pairs; // (stored, rebuilt)
  for (std::size_t i = 0; i < written.size(); ++i) {
    const Xml::Element* parameter = rebuilt.getChild(i)->asElement();
    const std::string* key = parameter ? AttributeText(*parameter, "Key") : nullptr;
    if (!key || KVFFramework::StringToKeyType(*key) != written[i].first->GetKey() || TypeText(*parameter) == "SubKey")
      return false;
    pairs.emplace_back(written[i].second, parameter);
  }
  std::sort(pairs.begin(), pairs.end());
  for (const auto& each : stored) {
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(each.element, nullptr),
                                        [](const auto& one, const auto& other) { return one.first < other.first; });
    // An element compared with its equal finds nothing.
    if (found == pairs.end() || found->first != each.element || found->first->equals(*found->second))
      continue;
    std::vector<StepParameterName> path{NameOf(*found->first)};
    comparison.Compare(*found->first, *found->second, Role::kParameter, path);
  }
  return true;
}

} // namespace

std::vector<StepChange> CompareStoredValues(const StepKernel::Activity& instance, const Xml::Element& element,
                                            std::vector<const StepKernel::ActivityParameter*> parameters)
{
  std::vector<const StepKernel::ActivityParameter*> all;
  for (const StepKernel::ActivityParameter& parameter : instance.GetParameters())
    all.push_back(&parameter);
  std::sort(all.begin(), all.end());
  std::sort(parameters.begin(), parameters.end());
  Xml::Element rebuilt("pws.activity");
  const OnlyTheseParameters written(all, parameters);
  StepKernel::ConvertParametersToXML(instance.GetParameters(), rebuilt, &written);
  return CompareValues(element, rebuilt);
}

StoredValueCheck::StoredValueCheck() = default;

StoredValueCheck::~StoredValueCheck()
{
  for (auto& [id, kind] : mKinds)
    if (kind.instance)
      KindInstances::Give(std::move(kind.instance));
}

void StoredValueCheck::PrepareKind(const StepKernel::Activity& prototype)
{
  KindInstances::Keys(prototype);
  KindInstances::Defaults(prototype.GetActivityID());
}

std::vector<StepChange> StoredValueCheck::Check(const StepKernel::Activity& prototype, const Xml::Element& element)
{
  mTold.clear();
  // A step that stores no parameter (most steps of many lists) shows every value as it is.
  const auto parameters = element.elements(kParameter);
  if (parameters.begin() == parameters.end())
    return {};
  auto [entry, added] = mKinds.try_emplace(prototype.GetActivityID());
  Kind& kind = entry->second;
  if (added) {
    // The keys are the prototype's, as every instance of the kind declares them; an instance is
    // taken only when a step needs reading.
    kind.keys = KindInstances::Keys(prototype);
    kind.counts.assign(kind.keys.size(), 0);
  }
  if (kind.keys.empty())
    return {};
  // A step whose parameter elements are those of the first step of its kind read, which read as
  // stored, shows them as they are (as below), without a look at their keys.
  if (!kind.firstStored.empty() && kind.firstClean && HasSameParameters(element, *kind.firstStep))
    return {};
  // The stored parameters of the kind's keys. A step that stores none shows all as they are.
  std::vector<StoredParameter>& stored = mStored;
  stored.clear();
  for (const Xml::Element& child : element.elements(kParameter)) {
    const std::string* key = AttributeText(child, "Key");
    if (!key)
      continue;
    const uint32_t code = KVFFramework::StringToKeyType(*key);
    const auto found = std::lower_bound(kind.keys.begin(), kind.keys.end(), code);
    if (found != kind.keys.end() && *found == code)
      stored.push_back({code, static_cast<uint32_t>(found - kind.keys.begin()), &child, 0});
  }
  if (stored.empty())
    return {};
  // Each stored parameter is known by its content and which of its key it is. One that read as
  // stored in an earlier step of the kind needs no reading again; a step whose every stored
  // parameter is known (as most steps of a large list are) needs no reading, and one that
  // stores the same as such a step needs no more than its hash. Until a second step of the kind
  // comes nothing is known, and the first step read is hashed only then; a step that stores the
  // same as that one, when it read as stored, needs no hash at all.
  uint64_t whole = 0;
  const bool hashed = !kind.firstStored.empty() || !kind.read.empty() || !kind.readSteps.empty();
  if (hashed) {
    if (!kind.firstStored.empty()) {
      if (kind.firstClean && IsSameStored(stored, kind.firstStored))
        return {};
      const uint64_t first = Hash(kind, kind.firstStored);
      Remember(kind, kind.firstStored, first, kind.firstChanged, kind.firstClean);
      kind.firstStored.clear();
      kind.firstStep = nullptr;
    }
    whole = Hash(kind, stored);
    if (kind.readSteps.count(whole))
      return {};
    if (std::all_of(stored.begin(), stored.end(), [&](const StoredParameter& each) { return kind.read.count(each.content); })) {
      if (kind.readSteps.size() < kRemembered)
        kind.readSteps.insert(whole);
      return {};
    }
  }
  if (!kind.instance) {
    kind.instance = KindInstances::Take(prototype.GetActivityID());
    bool declares = kind.instance && DeclaresKeys(kind.instance->GetParameters(), prototype.GetParameters(), kind.keys);
    if (kind.instance && !declares)
      kind.instance.reset(); // kept while the kind declared other parameters
    kind.used = kind.instance != nullptr;
    if (!kind.instance) {
      kind.instance.reset(StepKernel::Activity::CreateActivity(prototype.GetActivityID()));
      declares = kind.instance && DeclaresKeys(kind.instance->GetParameters(), prototype.GetParameters(), kind.keys);
    }
    if (!kind.instance) {
      kind.keys.clear();
      return {};
    }

    // As many parameters as keys: each key once.
    const StepKernel::ActivityParameterList& parameters = kind.instance->GetParameters();
    kind.declaresKeys = declares;
    kind.uniqueKeys = declares && parameters.size() == kind.keys.size();
    if (!kind.uniqueKeys) {
      std::vector<uint32_t> valid;
      for (const StepKernel::ActivityParameter& parameter : parameters)
        if (parameter.IsValid())
          valid.push_back(parameter.GetKey());
      std::sort(valid.begin(), valid.end());
      kind.uniqueKeys = std::adjacent_find(valid.begin(), valid.end()) == valid.end();
    }
  }
  // As showing the step makes its editing instance.
  StepKernel::Activity& instance = *kind.instance;
  instance.SetupDefaults(nullptr);
  instance.ReadPropertiesFromXML(&element);
  // What it holds as stored and cannot make sense of, it says here, to the check's caller alone.
  // Such a step is not remembered: another holding the same is read and says it too.
  {
    ReadingMessages told;
    instance.SayStoredValuesNotRead();
    mTold = told.Said();
  }
  const bool reused = kind.used;
  kind.used = true;
  // A value the member holds as stored needs no more, when it is stored under the "Type" the
  // kind writes (a property object's is part of what it holds); the others are written and
  // compared with what was stored.
  std::vector<std::pair<StepKernel::ActivityParameter*, const Xml::Element*>> matched;
  if (kind.declaresKeys) {
    // The stored parameters of the kind's keys are all that the instance's parameters can read.
    mCandidates.clear();
    for (const StoredParameter& each : stored)
      mCandidates.push_back(each.element);
    matched = StepKernel::MatchStoredParameters(instance.GetParameters(), mCandidates);
  } else {
    matched = StepKernel::MatchStoredParameters(instance.GetParameters(), element);
  }
  std::vector<ParameterRead> unsure; // in declaration order
  for (const auto& [parameter, child] : matched)
    if (StepKernel::HoldsStoredValue(*parameter, *child) != StepKernel::StoredValue::kHeld ||
        (parameter->GetKind() != StepKernel::ParameterKind::Property &&
         (!StoresTypeCode(*child, parameter->GetType()) || HoldsPartStates(*child))))
      unsure.emplace_back(parameter, child);
  std::vector<StepChange> changes;
  if (!unsure.empty()) {
    if (reused) {
      // A kind's defaults need not set every member a step may leave as it is: in place of a
      // value read otherwise shows what a new instance, as the window's, holds.
      if (!kind.defaults)
        kind.defaults = &KindInstances::Defaults(prototype.GetActivityID());
      instance.SetupDefaults(nullptr);
      instance.ReadPropertiesFromXML(kind.defaults);
      instance.ReadPropertiesFromXML(&element);
    }
    std::vector<const StepKernel::ActivityParameter*> these;
    for (const auto& [parameter, child] : unsure)
      these.push_back(parameter);
    std::sort(these.begin(), these.end());
    // As ConvertParametersToXML writes them through the filter, in the order declared.
    Xml::Element rebuilt("pws.activity");
    if (kind.parameters.empty()) {
      for (const StepKernel::ActivityParameter& parameter : instance.GetParameters())
        kind.parameters.push_back(&parameter);
      std::sort(kind.parameters.begin(), kind.parameters.end());
    }
    const OnlyTheseParameters written(kind.parameters, these);
    for (const auto& [parameter, child] : unsure)
      StepKernel::ConvertParameterToXML(*parameter, rebuilt, &written);
    // A list or a composed value stored otherwise than written: its items and parts are compared
    // as the conversion pairs them, by what the kind read them as.
    const bool oneEach = rebuilt.getChildCount() == unsure.size();
    bool asConverted = false;
    for (std::size_t i = 0; i < unsure.size() && !asConverted; ++i)
      asConverted = unsure[i].first->GetKind() == StepKernel::ParameterKind::Property &&
                    unsure[i].second->getElement(kParameter) &&
                    !(oneEach && unsure[i].second->equals(*rebuilt.getChild(i)->asElement()));
    Comparison comparison({}, true);
    if (asConverted) {
      changes = CompareAsRebuilt(prototype, element);
    } else if (kind.uniqueKeys && CompareEachParameter(unsure, rebuilt, stored, comparison)) {
      changes = std::move(comparison.mChanges);
      std::erase_if(changes, [](const StepChange& change) { return !IsValueChange(change); });
    } else {
      changes = CompareValues(element, rebuilt);
    }
  }
  if (!mTold.empty())
    return changes;
  // Remembered: the parameters no change is of, and the step when there is none.
  std::vector<uint32_t> changed;
  for (const StepChange& change : changes)
    if (!change.parameter.empty())
      changed.push_back(KVFFramework::StringToKeyType(change.parameter.front().key));
  std::sort(changed.begin(), changed.end());
  if (hashed) {
    Remember(kind, stored, whole, changed, changes.empty());
  } else {
    kind.firstStep = &element;
    std::swap(kind.firstStored, stored);
    kind.firstChanged = std::move(changed);
    kind.firstClean = changes.empty();
  }
  return changes;
}

uint64_t StoredValueCheck::Hash(Kind& kind, std::vector<StoredParameter>& stored)
{
  std::vector<std::size_t>& counted = mCounted;
  counted.clear();
  uint64_t whole = 0;
  for (StoredParameter& each : stored) {
    if (kind.counts[each.index]++ == 0)
      counted.push_back(each.index);
    each.content = StepCarryOver::ContentHash(*each.element) + kind.counts[each.index];
    whole = std::rotl(whole, 29) * 0x9E3779B97F4A7C15ULL + each.content;
  }
  for (const std::size_t index : counted)
    kind.counts[index] = 0;
  return whole;
}

void StoredValueCheck::Remember(Kind& kind, const std::vector<StoredParameter>& stored, uint64_t whole,
                                const std::vector<uint32_t>& changed, bool clean)
{
  for (const StoredParameter& each : stored)
    if (!std::binary_search(changed.begin(), changed.end(), each.key) && kind.read.size() < kRemembered)
      kind.read.insert(each.content);
  if (clean && kind.readSteps.size() < kRemembered)
    kind.readSteps.insert(whole);
}

bool StoredValueCheck::IsSameStored(const std::vector<StoredParameter>& one, const std::vector<StoredParameter>& other)
{
  if (one.size() != other.size())
    return false;
  for (std::size_t i = 0; i < one.size(); ++i)
    if (one[i].key != other[i].key || !one[i].element->equals(*other[i].element))
      return false;
  return true;
}
