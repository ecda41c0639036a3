#include "ProcessorSetupUI/Private/Source/StepComparison.h"

#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/Localization.h"
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/ProcessingInstruction.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

bool IsExempt(Role role, std::string_view name)
{
  // The save writes the step's version and action name anew, and a parameter's name is the
  // kind's to give.
  if (role == Role::kStep)
    return name == "Version" || name == "Name";
  return role == Role::kParameter && name == "Name";
}

StepParameterName NameOf(const Xml::Element& parameter)
{
  const std::string* key = AttributeText(parameter, "Key");
  const std::string* name = AttributeText(parameter, "Name");
  return {key ? *key : std::string(), name ? *name : std::string()};
}

// Text, comments and processing instructions among a rebuilt element's children, each taken
// once by what it stands in for.
class LooseNodes {
public:
  explicit LooseNodes(const Xml::Element& element) : mElement(element) {}
  bool Take(const Xml::Object& node)
  {
    if (!mFilled) {
      for (std::size_t i = 0; i < mElement.getChildCount(); ++i)
        if (!mElement.getChild(i)->asElement())
          mNodes.push_back(mElement.getChild(i));
      mFilled = true;
    }
    for (const Xml::Object*& candidate : mNodes) {
      if (candidate && Xml::sameNode(*candidate, node)) {
        candidate = nullptr;
        return true;
      }
    }
    return false;
  }

private:
  const Xml::Element& mElement;
  std::vector<const Xml::Object*> mNodes;
  bool mFilled = false;
};

class Comparison {
public:
  // `valuesOnly`: of the stored values alone, with a rebuilt element that holds only some of the
  // parameters and nothing carried over: what the rebuild would carry over counts as kept.
  Comparison(const StepAttributeList& saved, bool valuesOnly) : mSaved(saved), mValuesOnly(valuesOnly) {}

  void Compare(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
               std::vector<StepParameterName>& path)
  {
    if (!mValuesOnly)
      Attributes(read, rebuilt, role, path);
    if (role == Role::kParameter && HoldsValue(read)) {
      const std::string stored = StepKernel::GetStoredValueText(read);
      if (!HoldsValue(rebuilt))
        Add(path, StepChange::Kind::kValueLost, {}, stored);
      else if (const std::string now = StepKernel::GetStoredValueText(rebuilt); !IsSameStoredValue(stored, now))
        Add(path, StepChange::Kind::kValueChanged, {}, stored, now);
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

  const std::string* RebuiltAttribute(const Xml::Element& rebuilt, Role role, const std::string& name) const
  {
    if (role == Role::kStep)
      for (const auto& [savedName, value] : mSaved)
        if (savedName == name)
          return &value;
    return AttributeText(rebuilt, name);
  }

  void Attributes(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
                  const std::vector<StepParameterName>& path)
  {
    for (const Xml::Attribute& attribute : read.getAttributes()) {
      const std::string& name = attribute.getName();
      if (IsExempt(role, name))
        continue;
      const std::string& text = attribute.getValue().toString();
      const std::string* now = RebuiltAttribute(rebuilt, role, name);
      if (IsSameAttribute(name, text, now))
        continue;
      if (now)
        Add(path, StepChange::Kind::kAttributeChanged, name, text, *now);
      else
        Add(path, StepChange::Kind::kAttributeLost, name, text);
    }
  }

  void Children(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
                std::vector<StepParameterName>& path)
  {
    const std::vector<std::size_t> partners = StepCarryOver::PairChildren(read, rebuilt, role);
    // A parameter's value is compared as a value above: its "Value", else its own text.
    const bool ownTextIsValue = role == Role::kParameter && !read.getElement(kValue);
    bool valueSeen = false;
    LooseNodes loose(rebuilt);
    for (std::size_t i = 0; i < read.getChildCount(); ++i) {
      const Xml::Object& child = *read.getChild(i);
      if (const Xml::Element* element = child.asElement()) {
        const bool firstValue = element->getName() == kValue && !valueSeen;
        valueSeen = valueSeen || element->getName() == kValue;
        const Role childRole = StepCarryOver::RoleOf(*element, false);
        if (partners[i] != StepCarryOver::kNoPartner) {
          const Xml::Element& partner = *rebuilt.getChild(partners[i])->asElement();
          if (childRole == Role::kParameter) {
            path.push_back(NameOf(*element));
            Compare(*element, partner, childRole, path);
            path.pop_back();
          } else if (childRole == Role::kValue) {
            Compare(*element, partner, childRole, path);
          }
        } else if (mValuesOnly && !StepCarryOver::IsOwnedByRebuild(read, rebuilt, role, child)) {
          continue;
        } else if (element->getName() == kParameter) {
          path.push_back(NameOf(*element));
          const std::string* type = AttributeText(*element, "Type");
          Add(path, StepChange::Kind::kParameterLost, type ? *type : std::string(),
              StepKernel::GetStoredValueText(*element));
          path.pop_back();
        } else if (!(firstValue && role == Role::kParameter)) {
          Add(path, StepChange::Kind::kElementLost, element->getName(), {});
        }
      } else if (mValuesOnly) {
        continue;
      } else if (const Xml::CharData* text = child.asCharData()) {
        if (role == Role::kValue || ownTextIsValue || loose.Take(child))
          continue;
        Add(path, StepChange::Kind::kTextLost, {}, text->getText());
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

std::vector<StepChange> CompareRebuiltStep(const Xml::Element& read, const Xml::Element& rebuilt,
                                           const StepAttributeList& saved)
{
  Comparison comparison(saved, false);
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
  return first == second || std::bit_cast<uint64_t>(first) == std::bit_cast<uint64_t>(second);
}

bool IsValueChange(const StepChange& change)
{
  switch (change.kind) {
  case StepChange::Kind::kValueChanged:
  case StepChange::Kind::kValueLost:
    return true;
  case StepChange::Kind::kParameterLost:
    // The states of a parameter's parts are no value.
    return change.parameter.size() > 1 && change.name != "SubKey";
  default:
    return false;
  }
}

Uni16String DescribeStoredText(std::string_view text)
{
  constexpr std::size_t kLongest = 40;
  std::string shown;
  bool blank = false;
  for (const char c : text) {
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

Uni16String DescribeParameter(const std::vector<StepParameterName>& parameter)
{
  Uni16String words;
  for (const StepParameterName& each : parameter) {
    if (!words.empty())
      words += u" / ";
    const Uni16String key = each.key.empty() ? Text("STEP CHANGE NO KEY") : Utf16(each.key);
    words += each.name.empty() || each.name == each.key ? key : Utf16(each.name) + u" (" + key + u")";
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
  case Kind::kAttributeLost: key = "STEP CHANGE __NAME__ __FROM__ LOST"; break;
  case Kind::kAttributeChanged: key = "STEP CHANGE __NAME__ __FROM__ BECOMES __TO__"; break;
  case Kind::kValueChanged: key = "STEP CHANGE VALUE __FROM__ BECOMES __TO__"; break;
  case Kind::kValueLost: key = "STEP CHANGE VALUE __FROM__ LOST"; break;
  case Kind::kParameterLost: key = "STEP CHANGE PARAMETER __PARAMETER__ LOST"; break;
  case Kind::kElementLost: key = "STEP CHANGE ELEMENT __NAME__ LOST"; break;
  case Kind::kTextLost: key = "STEP CHANGE TEXT __FROM__ LOST"; break;
  case Kind::kCommentLost: key = "STEP CHANGE COMMENT __FROM__ LOST"; break;
  case Kind::kInstructionLost: key = "STEP CHANGE INSTRUCTION __FROM__ LOST"; break;
  }
  Uni16String words = Text(key);
  Replace(words, u"__PARAMETER__", DescribeParameter(change.parameter));
  Replace(words, u"__NAME__", Utf16(change.name));
  Replace(words, u"__FROM__", DescribeStoredText(change.from));
  Replace(words, u"__TO__", DescribeStoredText(change.to));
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
           std::find(mThese.begin(), mThese.end(), &parameter) != mThese.end();
  }

private:
  const std::vector<const StepKernel::ActivityParameter*>& mTopLevel; // sorted
  const std::vector<const StepKernel::ActivityParameter*>& mThese;
};

} // namespace

StoredValueCheck::StoredValueCheck() = default;

StoredValueCheck::~StoredValueCheck() = default;

namespace {

// A hash of an element's whole content: its name, attributes and children in order. Texts are
// taken eight bytes at a time, each closed by its length.
class ContentHash {
public:
  uint64_t value = 0xcbf29ce484222325ULL;

  void Add(const Xml::Object& node)
  {
    if (const Xml::Element* element = node.asElement()) {
      Mix('<');
      Text(element->getName());
      for (const Xml::Attribute& attribute : element->getAttributes()) {
        Text(attribute.getName());
        Text(attribute.getValue().toString());
      }
      for (std::size_t i = 0, count = element->getChildCount(); i < count; ++i)
        Add(*element->getChild(i));
      Mix('>');
    } else if (const Xml::CharData* text = node.asCharData()) {
      Mix('t');
      Text(text->getText());
    } else if (const Xml::Comment* comment = node.asComment()) {
      Mix('c');
      Text(comment->getText());
    } else if (const Xml::ProcessingInstruction* instruction = node.asProcessingInstruction()) {
      Mix('p');
      Text(instruction->getTarget());
      Text(instruction->getData());
    }
  }

  void Mix(uint64_t word)
  {
    value = (value ^ word) * 0x9E3779B97F4A7C15ULL;
    value ^= value >> 29;
  }

private:
  void Text(std::string_view text)
  {
    const char* at = text.data();
    const std::size_t size = text.size();
    uint64_t word = 0;
    if (size < 8) {
      for (std::size_t i = 0; i < size; ++i)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    } else {
      for (std::size_t done = 8; done < size; done += 8, at += 8) {
        std::memcpy(&word, at, 8);
        Mix(word);
      }
      // The last eight bytes, which may overlap the word before.
      std::memcpy(&word, text.data() + size - 8, 8);
    }
    Mix(word);
    Mix(size);
  }
};

} // namespace

std::vector<StepChange> StoredValueCheck::Check(const StepKernel::Activity& prototype, const Xml::Element& element)
{
  auto [entry, added] = mKinds.try_emplace(prototype.GetActivityID());
  Kind& kind = entry->second;
  if (added) {
    // The keys are the prototype's, as every instance of the kind declares them; an instance is
    // made only when a step needs reading.
    for (const StepKernel::ActivityParameter& parameter : prototype.GetParameters())
      kind.keys.push_back(parameter.GetKey());
    std::sort(kind.keys.begin(), kind.keys.end());
    kind.keys.erase(std::unique(kind.keys.begin(), kind.keys.end()), kind.keys.end());
    kind.counts.assign(kind.keys.size(), 0);
  }
  if (kind.keys.empty())
    return {};
  // The stored parameters of the kind's keys, each by its content and which of its key it is.
  // A step that stores none shows all as they are; one whose every stored parameter was read as
  // stored in an earlier step (as most steps of a large list are) needs no reading, and one that
  // stores the same as such a step needs no more than its hash.
  std::vector<StoredParameter>& stored = mStored;
  std::vector<std::size_t>& counted = mCounted;
  stored.clear();
  counted.clear();
  ContentHash whole;
  for (const Xml::Element& child : element.elements(kParameter)) {
    const std::string* key = AttributeText(child, "Key");
    if (!key)
      continue;
    const uint32_t code = KVFFramework::StringToKeyType(*key);
    const auto found = std::lower_bound(kind.keys.begin(), kind.keys.end(), code);
    if (found == kind.keys.end() || *found != code)
      continue;
    const auto index = static_cast<std::size_t>(found - kind.keys.begin());
    if (kind.counts[index]++ == 0)
      counted.push_back(index);
    ContentHash content;
    content.Add(child);
    content.Mix(kind.counts[index]);
    stored.push_back({code, content.value});
    whole.Mix(content.value);
  }
  for (const std::size_t index : counted)
    kind.counts[index] = 0;
  if (stored.empty() || kind.readSteps.count(whole.value))
    return {};
  constexpr std::size_t kRemembered = 1 << 16; // a bound a kind's steps rarely reach
  if (std::all_of(stored.begin(), stored.end(), [&](const StoredParameter& each) { return kind.read.count(each.content); })) {
    if (kind.readSteps.size() < kRemembered)
      kind.readSteps.insert(whole.value);
    return {};
  }
  if (!kind.instance) {
    kind.instance.reset(StepKernel::Activity::CreateActivity(prototype.GetActivityID()));
    if (!kind.instance) {
      kind.keys.clear();
      return {};
    }
    for (const StepKernel::ActivityParameter& parameter : kind.instance->GetParameters())
      kind.parameters.push_back(&parameter);
    std::sort(kind.parameters.begin(), kind.parameters.end());
  }
  // As showing the step makes its editing instance.
  StepKernel::Activity& instance = *kind.instance;
  instance.SetupDefaults(nullptr);
  instance.ReadPropertiesFromXML(&element);
  // A number or choice the member holds as stored needs no more; the others are written and
  // compared with what was stored.
  std::vector<const StepKernel::ActivityParameter*> unsure;
  for (const auto& [parameter, child] : StepKernel::MatchStoredParameters(instance.GetParameters(), element))
    if (StepKernel::HoldsStoredValue(*parameter, *child) != StepKernel::StoredValue::kHeld)
      unsure.push_back(parameter);
  std::vector<StepChange> changes;
  if (!unsure.empty()) {
    Xml::Element rebuilt("pws.activity");
    const OnlyTheseParameters written(kind.parameters, unsure);
    StepKernel::ConvertParametersToXML(instance.GetParameters(), rebuilt, &written);
    Comparison comparison({}, true);
    std::vector<StepParameterName> path;
    comparison.Compare(element, rebuilt, Role::kStep, path);
    changes = std::move(comparison.mChanges);
    std::erase_if(changes, [](const StepChange& change) { return !IsValueChange(change); });
  }
  // Remembered: the parameters no change is of, and the step when there is none.
  std::vector<uint32_t> changed;
  for (const StepChange& change : changes)
    if (!change.parameter.empty())
      changed.push_back(KVFFramework::StringToKeyType(change.parameter.front().key));
  for (const StoredParameter& each : stored)
    if (std::find(changed.begin(), changed.end(), each.key) == changed.end() && kind.read.size() < kRemembered)
      kind.read.insert(each.content);
  if (changes.empty() && kind.readSteps.size() < kRemembered)
    kind.readSteps.insert(whole.value);
  return changes;
}
