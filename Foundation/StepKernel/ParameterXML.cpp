#include "StepKernel/ParameterXML.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/ListItemIdentity.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "StepKernel/ValueTreeCheckpoint.h"
#include "VelXml/CharData.h"
#include "VelXml/Element.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace StepKernel {

namespace {

thread_local const std::function<void()>* tCheckpoint = nullptr;
thread_local unsigned tNodes = 0;

constexpr const char* kPreference = "Preference";
constexpr const char* kValue = "Value";
constexpr const char* kValueDescription = "ValueDescription";
constexpr const char* kTrue = "True";
// The "Type" of the children that carry the public state and localised name of a part.
constexpr const char* kSubKeyType = "SubKey";

std::string_view Trim(std::string_view text)
{
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

template <class T>
bool ParseFloating(std::string_view text, T& value)
{
  text = Trim(text);
  if (text.empty())
    return false;
  T parsed{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    return false;
  value = parsed;
  return true;
}

bool AttributeIs(const Xml::Element& element, std::string_view name, std::string_view text)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value && value->toString() == text;
}

// The attributes that reading a parameter element looks at, found in one walk (the first of
// each name, as getAttributeValue finds it).
struct ReadAttributes {
  explicit ReadAttributes(const Xml::Element& element)
  {
    for (const Xml::Attribute& attribute : element.getAttributes()) {
      const std::string_view name = attribute.getName();
      const std::string* value = &attribute.getValue().toString();
      if (name == "Type")
        type = type ? type : value;
      else if (name == "Public")
        isPublic = isPublic ? isPublic : value;
      else if (name == "LocalizedName")
        localized = localized ? localized : value;
    }
  }
  const std::string* type = nullptr;
  const std::string* isPublic = nullptr;
  const std::string* localized = nullptr;
};

// The type code of a "Type" text; false for a word or anything not a known code.
bool ParseTypeCode(const std::string* type, uint32_t& code)
{
  int32_t value = 0;
  if (!type || !StoredTextToInt32(*type, value) || value < 0 || value > 0xFFFF)
    return false;
  if (KindOfType(static_cast<uint32_t>(value)) == ParameterKind::Unknown)
    return false;
  code = static_cast<uint32_t>(value);
  return true;
}

constexpr const char* kTypeNone = "None";
constexpr const char* kTypeInteger = "Integer";
constexpr const char* kTypeEnumeration = "Enumeration";
constexpr const char* kTypeBoolean = "Boolean";
constexpr const char* kTypeReal = "Real";
constexpr const char* kTypeText = "Text";
constexpr const char* kTypeUnicodeText = "UnicodeText";
constexpr const char* kTypeFile = "File";
constexpr const char* kTypeList = "List";
constexpr const char* kTypeRecord = "Record";

// The "Type" and value text of a datum that is one value (not a list, a record or none), as
// WritePWSDatumToXml writes them; false for the others.
bool SingleValueForm(const PWSDatum& datum, const char*& type, std::string& text)
{
  switch (datum.GetDataType()) {
  case PWSDatum::kInteger:
    type = kTypeInteger;
    text = std::to_string(datum.GetInteger());
    return true;
  case PWSDatum::kEnumeration:
    type = kTypeEnumeration;
    text = KVFFramework::KeyTypeToString(datum.GetEnumeration());
    return true;
  case PWSDatum::kBoolean:
    type = kTypeBoolean;
    text = datum.GetBool() ? "True" : "False";
    return true;
  case PWSDatum::kReal:
    type = kTypeReal;
    text = DoubleToStoredText(datum.GetDouble());
    return true;
  case PWSDatum::kText:
    type = datum.IsUni16Text() ? kTypeUnicodeText : kTypeText;
    text = datum.GetString();
    return true;
  default:
    return false;
  }
}

// The "Type" and value text that a property object of the framework's own one-value classes
// writes; false for any other property object (a subclass too), which may write a form of its own.
bool OneValuePropertyForm(const BasicActionPreference& property, const char*& type, std::string& text)
{
  const std::type_info& kind = typeid(property);
  const bool file = kind == typeid(FileProperty);
  if (!file && kind != typeid(StringDataEntry) && kind != typeid(StringProperty) &&
      kind != typeid(Uni16StringProperty) && kind != typeid(SeparationNameProperty) &&
      kind != typeid(LayerNameProperty) && kind != typeid(IntegerProperty) && kind != typeid(DoubleProperty) &&
      kind != typeid(BooleanProperty))
    return false;
  // Each of them writes the value tree of BasicActionPreference::SaveToXml; a file then marks
  // its "Type".
  PWSDatum datum;
  property.SaveToPWSDatum(datum);
  if (!SingleValueForm(datum, type, text))
    return false;
  if (file)
    type = kTypeFile;
  return true;
}

// The first "Value" child of `element`; mostly its first child element, as written.
const Xml::Element* ValueChild(const Xml::Element& element)
{
  for (const Xml::Element& child : element.childElements())
    return child.getName() == std::string_view(kValue) ? &child : element.getElement(kValue);
  return nullptr;
}

// The text of the "Value" child of `element`, else the element's own character data; a view of
// the text node when there is one, else `joined`.
std::string_view StoredValueView(const Xml::Element& element, std::string& joined)
{
  const Xml::Element* value = ValueChild(element);
  const Xml::Element& holder = value ? *value : element;
  if (holder.getChildCount() == 0)
    return {};
  if (holder.getChildCount() == 1) {
    const Xml::CharData* text = holder.getChild(0)->asCharData();
    return text ? std::string_view(text->getText()) : std::string_view();
  }
  joined = holder.getCharData();
  return joined;
}

// How many child elements of `name` an element holds.
std::size_t CountElements(const Xml::Element& element, std::string_view name)
{
  std::size_t count = 0;
  for ([[maybe_unused]] const Xml::Element& child : element.elements(name))
    ++count;
  return count;
}

// The one "Value" of a parameter element that holds a single value and no parameter: no element
// in the value, no other value or parameter beside it (other elements, texts and comments are no
// value); null when it is not so.
const Xml::Element* SingleValueElement(const Xml::Element& element)
{
  const Xml::Element* value = nullptr;
  for (const Xml::Element& child : element.childElements()) {
    if (child.getName() == kPreference)
      return nullptr;
    if (child.getName() != kValue)
      continue;
    if (value || !child.childElements().empty())
      return nullptr;
    value = &child;
  }
  return value;
}

void WriteSubKeyStates(const ActivityParameter& parameter, Xml::Element& element)
{
  std::vector<int32_t> subKeys;
  bool hasPart = false;
  for (int32_t subKey : parameter.GetPublicSubKeys())
    subKeys.push_back(subKey);
  for (const auto& [subKey, name] : parameter.GetLocalizedNames())
    subKeys.push_back(subKey);
  std::sort(subKeys.begin(), subKeys.end());
  subKeys.erase(std::unique(subKeys.begin(), subKeys.end()), subKeys.end());
  for (int32_t subKey : subKeys)
    hasPart = hasPart || subKey != 0;
  if (!hasPart)
    return;
  for (int32_t subKey : subKeys) {
    Xml::Element* part = element.addElement(kPreference);
    part->setAttribute("Key", KVFFramework::KeyTypeToString(static_cast<uint32_t>(subKey)));
    const std::string localized = parameter.GetLocalizedName(subKey);
    if (!localized.empty())
      part->setAttribute("LocalizedName", localized);
    part->setAttribute("Type", kSubKeyType);
    if (parameter.IsPublic(subKey))
      part->setAttribute("Public", kTrue);
  }
}

// The text of an attribute, empty when there is none; without a copy.
const std::string& AttributeOrEmpty(const Xml::Element& element, std::string_view name)
{
  static const std::string none;
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value ? value->toString() : none;
}

void ReadSubKeyStates(ActivityParameter& parameter, const Xml::Element& element, const ReadAttributes& attributes)
{
  // Every step read comes here for each parameter: nothing is copied when there is nothing to clear.
  if (!parameter.GetPublicSubKeys().empty())
    for (int32_t subKey : std::vector<int32_t>(parameter.GetPublicSubKeys().begin(), parameter.GetPublicSubKeys().end()))
      parameter.SetPublicState(subKey, false);
  if (!parameter.GetLocalizedNames().empty()) {
    std::vector<int32_t> named;
    for (const auto& [subKey, name] : parameter.GetLocalizedNames())
      named.push_back(subKey);
    for (int32_t subKey : named)
      parameter.SetLocalizedName(std::string(), subKey);
  }

  bool hasParts = false;
  for (const Xml::Element& part : element.elements(kPreference)) {
    const Xml::DataHolder* key = part.getAttributeValue("Key");
    if (!key || !AttributeIs(part, "Type", kSubKeyType))
      continue;
    hasParts = true;
    const auto subKey = static_cast<int32_t>(KVFFramework::StringToKeyType(key->toString()));
    parameter.SetPublicState(subKey, AttributeIs(part, "Public", kTrue));
    parameter.SetLocalizedName(AttributeOrEmpty(part, "LocalizedName"), subKey);
  }
  if (!hasParts) {
    static const std::string none;
    const bool isPublic = attributes.isPublic && *attributes.isPublic == kTrue;
    // Taking a state out of no states changes nothing.
    if (isPublic || !parameter.GetPublicSubKeys().empty())
      parameter.SetPublicState(0, isPublic);
    parameter.SetLocalizedName(attributes.localized ? *attributes.localized : none, 0);
  }
}

void WriteParameterAttributes(const ActivityParameter& parameter, Xml::Element& element)
{
  element.setAttribute("Key", KVFFramework::KeyTypeToString(parameter.GetKey()));
  if (!parameter.GetName().empty())
    element.setAttribute("Name", parameter.GetName());
  const std::string localized = parameter.GetLocalizedName(0);
  if (!localized.empty())
    element.setAttribute("LocalizedName", localized);
  element.setAttribute("Type", static_cast<unsigned>(parameter.GetType()));
  if (!parameter.GetPublicSubKeys().empty())
    element.setAttribute("Public", kTrue);
  std::string content = parameter.GetContent();
  if (content.empty() && parameter.GetProperty())
    content = parameter.GetProperty()->GetContent();
  if (!content.empty())
    element.setAttribute("Content", content);
}

void WriteParameter(const ActivityParameter& parameter, Xml::Element& parent, const XMLParameterFilter* filter)
{
  if (!parameter.IsValid() || (filter && !filter->IncludeParameter(parameter)))
    return;
  Xml::Element& element = *parent.addElement(kPreference);
  WriteParameterAttributes(parameter, element);
  switch (parameter.GetKind()) {
  case ParameterKind::Integer:
    SetStoredValueText(element, std::to_string(*parameter.GetInteger()));
    break;
  case ParameterKind::Real:
    SetStoredValueText(element, DoubleToStoredText(*parameter.GetDouble()));
    break;
  case ParameterKind::Float:
    SetStoredValueText(element, FloatToStoredText(*parameter.GetFloat()));
    break;
  case ParameterKind::Choice: {
    const ChoiceModel& choices = *parameter.GetChoice();
    int32_t value = 0;
    if (choices.GetStoredChoiceValue(value))
      SavePopupToXML(element, value, choices);
    break;
  }
  case ParameterKind::Property:
    parameter.GetProperty()->SaveToXml(element, filter);
    break;
  case ParameterKind::Unknown:
    break;
  }
  WriteSubKeyStates(parameter, element);
}

void ReadParameterValue(const ActivityParameter& parameter, const Xml::Element& element,
                        const ReadAttributes& attributes)
{
  uint32_t storedType = 0;
  const bool typed = ParseTypeCode(attributes.type, storedType);
  const ParameterKind kind = parameter.GetKind();
  if (kind == ParameterKind::Property) {
    // A property reads its own form; only a value stored as another kind is refused.
    if (typed && KindOfType(storedType) != ParameterKind::Property)
      return;
    parameter.GetProperty()->ReadFromXml(element);
    return;
  }
  if (!typed || KindOfType(storedType) != kind)
    return;
  std::string joined;
  const std::string_view text = StoredValueView(element, joined);
  switch (kind) {
  case ParameterKind::Integer:
    StoredTextToInt32(text, *parameter.GetInteger());
    break;
  case ParameterKind::Real:
    StoredTextToDouble(text, *parameter.GetDouble());
    break;
  case ParameterKind::Float:
    StoredTextToFloat(text, *parameter.GetFloat());
    break;
  case ParameterKind::Choice: {
    int32_t value = 0;
    ChoiceModel& choices = *parameter.GetChoice();
    if (!StoredTextToInt32(text, value))
      break;
    choices.SelectChoiceValue(value);
    break;
  }
  default:
    break;
  }
}

} // namespace

XMLParameterFilter::~XMLParameterFilter() = default;

void ConvertParametersToXML(const ActivityParameterList& parameters, Xml::Element& element,
                            const XMLParameterFilter* filter)
{
  for (const ActivityParameter& parameter : parameters)
    WriteParameter(parameter, element, filter);
}

void ConvertParameterToXML(const ActivityParameter& parameter, Xml::Element& element, const XMLParameterFilter* filter)
{
  WriteParameter(parameter, element, filter);
}

void ConvertParameterShellToXML(const ActivityParameter& parameter, Xml::Element& element)
{
  WriteParameterAttributes(parameter, element);
  WriteSubKeyStates(parameter, element);
}

namespace {

// A stored child that a parameter may read: a "Preference" with a "Key" that holds no part states.
struct StoredChild {
  uint32_t key;
  std::size_t order;
  const Xml::Element* element;
  bool operator<(const StoredChild& other) const { return key != other.key ? key < other.key : order < other.order; }
};

void AddStoredChild(std::vector<StoredChild>& stored, const Xml::Element& child)
{
  // Every step is read this way: the attributes are looked at once, without copies.
  const std::string* key = nullptr;
  const std::string* type = nullptr;
  for (const Xml::Attribute& attribute : child.getAttributes()) {
    const std::string_view name = attribute.getName();
    if (name == "Key")
      key = &attribute.getValue().toString();
    else if (name == "Type")
      type = &attribute.getValue().toString();
  }
  if (key && !(type && *type == std::string_view(kSubKeyType)))
    stored.push_back({KVFFramework::StringToKeyType(*key), stored.size(), &child});
}

std::vector<std::pair<ActivityParameter*, const Xml::Element*>> MatchStoredChildren(
  const ActivityParameterList& parameters, std::vector<StoredChild>& stored)
{
  // By key, and in document order within a key: the n-th record of a key takes the n-th of the
  // children with that key. Sorted once, so that a kind of many parameters costs no square.
  std::vector<std::pair<ActivityParameter*, const Xml::Element*>> matched;
  if (stored.empty())
    return matched;
  // Mostly the children are the parameters in the order declared, as they were written: then
  // each parameter takes the child at its place, without a sort (the parameters after the last
  // child find none of their key left, as in the sort).
  matched.reserve(stored.size());
  for (const ActivityParameter& parameter : parameters) {
    if (!parameter.IsValid())
      continue;
    const std::size_t at = matched.size();
    if (at == stored.size() || stored[at].key != parameter.GetKey())
      break;
    matched.emplace_back(const_cast<ActivityParameter*>(&parameter), stored[at].element);
  }
  if (matched.size() == stored.size())
    return matched;
  matched.clear();
  std::sort(stored.begin(), stored.end());
  // How many records of the key starting at each place have taken theirs.
  std::vector<std::size_t> taken(stored.size(), 0);
  for (const ActivityParameter& parameter : parameters) {
    if (!parameter.IsValid())
      continue;
    const auto first = std::lower_bound(stored.begin(), stored.end(), StoredChild{parameter.GetKey(), 0, nullptr});
    if (first == stored.end() || first->key != parameter.GetKey())
      continue;
    const auto at = static_cast<std::size_t>(first - stored.begin());
    const std::size_t nth = taken[at]++;
    if (at + nth < stored.size() && stored[at + nth].key == parameter.GetKey())
      // The list owns its records; reading changes the members they point at.
      matched.emplace_back(const_cast<ActivityParameter*>(&parameter), stored[at + nth].element);
  }
  return matched;
}

} // namespace

std::vector<std::pair<ActivityParameter*, const Xml::Element*>> MatchStoredParameters(
  const ActivityParameterList& parameters, const Xml::Element& element)
{
  std::vector<StoredChild> stored;
  for (const Xml::Element& child : element.elements(kPreference))
    AddStoredChild(stored, child);
  return MatchStoredChildren(parameters, stored);
}

std::vector<std::pair<ActivityParameter*, const Xml::Element*>> MatchStoredParameters(
  const ActivityParameterList& parameters, const std::vector<const Xml::Element*>& children)
{
  std::vector<StoredChild> stored;
  stored.reserve(children.size());
  for (const Xml::Element* child : children)
    AddStoredChild(stored, *child);
  return MatchStoredChildren(parameters, stored);
}

void ReadParametersFromXML(ActivityParameterList& parameters, const Xml::Element& element)
{
  for (const auto& [parameter, stored] : MatchStoredParameters(parameters, element)) {
    const ReadAttributes attributes(*stored);
    ReadParameterValue(*parameter, *stored, attributes);
    ReadSubKeyStates(*parameter, *stored, attributes);
  }
}

StoredValue HoldsSingleValue(const Xml::Element& stored, std::string_view type, std::string_view text)
{
  const Xml::Element* value = SingleValueElement(stored);
  if (!value || !AttributeIs(stored, "Type", type))
    return StoredValue::kUnknown;
  std::string joined;
  return StoredValueView(*value, joined) == text ? StoredValue::kHeld : StoredValue::kOther;
}

namespace {

// Whether `text` is the key as KVFFramework::KeyTypeToString writes it; four printable
// characters, the common key, are looked at without making that text.
bool IsKeyText(std::string_view text, uint32_t key)
{
  char plain[4];
  bool printable = true;
  for (int i = 0; i < 4; ++i) {
    plain[i] = static_cast<char>(key >> (24 - 8 * i));
    printable = printable && plain[i] >= 0x20 && plain[i] <= 0x7E;
  }
  if (printable)
    return text == std::string_view(plain, 4);
  return text == KVFFramework::KeyTypeToString(key);
}

// A list or record element that holds no value of its own and no child element but parameters.
bool HoldsOnlyParameters(const Xml::Element& stored, std::string_view type)
{
  if (!AttributeIs(stored, "Type", type))
    return false;
  for (std::size_t i = 0; i < stored.getChildCount(); ++i) {
    const Xml::Object& node = *stored.getChild(i);
    if (const Xml::Element* child = node.asElement(); child && child->getName() != kPreference)
      return false;
    if (const Xml::CharData* text = node.asCharData(); text && !Trim(text->getText()).empty())
      return false;
  }
  return true;
}

} // namespace

StoredValue HoldsPWSList(const Xml::Element& stored, int32_t count,
                         const std::function<const PWSDatum&(int32_t)>& itemAt)
{
  if (!HoldsOnlyParameters(stored, kTypeList))
    return StoredValue::kUnknown;
  int32_t position = 0;
  for (const Xml::Element& item : stored.childElements()) {
    if (position == count || HoldsPWSDatum(item, itemAt(position)) != StoredValue::kHeld)
      return StoredValue::kUnknown;
    ++position;
  }
  return position == count ? StoredValue::kHeld : StoredValue::kUnknown;
}

StoredValue HoldsPWSDatum(const Xml::Element& stored, const PWSDatum& datum)
{
  const char* type = nullptr;
  std::string text;
  if (SingleValueForm(datum, type, text))
    return HoldsSingleValue(stored, type, text) == StoredValue::kHeld ? StoredValue::kHeld : StoredValue::kUnknown;
  switch (datum.GetDataType()) {
  case PWSDatum::kList:
    return HoldsPWSList(stored, datum.CountListItems(),
                        [&datum](int32_t position) -> const PWSDatum& { return *datum.GetListItem(position + 1); });
  case PWSDatum::kRecord: {
    // The fields' keys as written, in the order written: the pairing of items by what they hold
    // takes them so.
    if (!HoldsOnlyParameters(stored, kTypeRecord))
      return StoredValue::kUnknown;
    int32_t field = 0;
    for (const Xml::Element& child : stored.childElements()) {
      if (field == datum.CountRecordKeys())
        return StoredValue::kUnknown;
      ++field;
      const Xml::DataHolder* key = child.getAttributeValue("Key");
      if (!key || !IsKeyText(key->toString(), datum.GetRecordKeyAt(field)) ||
          HoldsPWSDatum(child, *datum.GetRecordValueAt(field)) != StoredValue::kHeld)
        return StoredValue::kUnknown;
    }
    return field == datum.CountRecordKeys() ? StoredValue::kHeld : StoredValue::kUnknown;
  }
  default:
    return StoredValue::kUnknown;
  }
}

namespace {

// A template writes its name and, unless it is a name alone without a folder, its folder, each
// as a part of one value (Template::SaveToXml); the element holds them when it holds those
// parts, each once, and no value or other parameter.
StoredValue HoldsTemplate(const Template& value, const Xml::Element& stored)
{
  static const uint32_t name = KVFFramework::StringToKeyType(KVFFramework::KeyTypeToString(Template::kNamePart));
  static const uint32_t folder = KVFFramework::StringToKeyType(KVFFramework::KeyTypeToString(Template::kFolderPart));
  if (!AttributeIs(stored, "Type", "Template") || stored.getElement(kValue) ||
      !Trim(stored.getCharData()).empty())
    return StoredValue::kUnknown;
  const bool folderWritten = !value.IsNameOnly() || !value.GetFolder().IsEmpty();
  const Xml::Element* storedName = nullptr;
  const Xml::Element* storedFolder = nullptr;
  for (const Xml::Element& child : stored.childElements()) {
    if (child.getName() != kPreference)
      continue;
    const Xml::DataHolder* key = child.getAttributeValue("Key");
    const uint32_t code = key ? KVFFramework::StringToKeyType(key->toString()) : 0;
    const Xml::Element*& part = code == name ? storedName : storedFolder;
    if (!key || (code != name && code != folder) || part)
      return StoredValue::kUnknown;
    part = &child;
  }
  if (!storedName || (storedFolder != nullptr) != folderWritten)
    return StoredValue::kUnknown;
  StoredValue held = HoldsSingleValue(*storedName, kTypeText, value.GetTemplateName());
  if (held == StoredValue::kHeld && storedFolder)
    held = HoldsSingleValue(*storedFolder, kTypeFile, value.GetFolder().GetURL().GetURLString());
  return held == StoredValue::kHeld ? held : StoredValue::kUnknown;
}

} // namespace

StoredValue HoldsStoredValue(const ActivityParameter& parameter, const Xml::Element& stored)
{
  std::string joined;
  const std::string_view text = StoredValueView(stored, joined);
  switch (parameter.GetKind()) {
  case ParameterKind::Integer: {
    int32_t value = 0;
    return StoredTextToInt32(text, value) && value == *parameter.GetInteger() ? StoredValue::kHeld : StoredValue::kOther;
  }
  case ParameterKind::Real: {
    double value = 0;
    const double held = *parameter.GetDouble();
    return StoredTextToDouble(text, value) &&
               (std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(held) || (std::isnan(value) && std::isnan(held)))
             ? StoredValue::kHeld
             : StoredValue::kOther;
  }
  case ParameterKind::Float: {
    float value = 0;
    const float held = *parameter.GetFloat();
    if (!StoredTextToFloat(text, value) ||
        (std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(held) && !(std::isnan(value) && std::isnan(held))))
      return StoredValue::kOther;
    // A number no float holds ("99999999999") is written back as another one ("1e+11").
    double stored = 0, written = 0;
    if (!std::isnan(value) &&
        (!StoredTextToDouble(text, stored) || !StoredTextToDouble(FloatToStoredText(value), written) || stored != written))
      return StoredValue::kOther;
    return StoredValue::kHeld;
  }
  case ParameterKind::Choice: {
    int32_t value = 0, held = 0;
    return StoredTextToInt32(text, value) && parameter.GetChoice()->GetStoredChoiceValue(held) && held == value
             ? StoredValue::kHeld
             : StoredValue::kOther;
  }
  case ParameterKind::Property: {
    const BasicActionPreference& property = *parameter.GetProperty();
    const char* type = nullptr;
    std::string written;
    if (OneValuePropertyForm(property, type, written))
      return HoldsSingleValue(stored, type, written);
    if (const std::type_info& kind = typeid(property); kind == typeid(Template) || kind == typeid(NameTemplate))
      return HoldsTemplate(static_cast<const Template&>(property), stored);
    return property.HoldsStoredForm(stored);
  }
  case ParameterKind::Unknown:
    break;
  }
  return StoredValue::kUnknown;
}

// --- The value tree ---

namespace {

void WriteField(Xml::Element& parent, uint32_t key, const PWSDatum& value, const VelGen::PreferenceEntry* table)
{
  Xml::Element& child = *parent.addElement(kPreference);
  // "Key", "Name" and "Type": the most a field has.
  child.reserveAttributes(3);
  child.setAttribute("Key", KVFFramework::KeyTypeToString(key));
  const VelGen::PreferenceEntry* entry = FindPreferenceEntry(table, key);
  if (entry && entry->name && *entry->name)
    child.setAttribute("Name", entry->name);
  WritePWSDatumToXml(child, value, table);
  if (entry && entry->prototype.GetProperty()) {
    const std::string content = entry->prototype.GetProperty()->GetContent();
    if (!content.empty())
      child.setAttribute("Content", content);
  }
}

} // namespace

ValueTreeCheckpoint::ValueTreeCheckpoint(const std::function<void()>* checkpoint) : mOuter(tCheckpoint)
{
  tCheckpoint = checkpoint;
}

ValueTreeCheckpoint::~ValueTreeCheckpoint()
{
  tCheckpoint = mOuter;
}

void ValueTreeCheckpoint::Step()
{
  constexpr unsigned kEvery = 4096;
  if (!tCheckpoint || ++tNodes < kEvery)
    return;
  tNodes = 0;
  if (*tCheckpoint)
    (*tCheckpoint)();
}

void ValueTreeCheckpoint::Now()
{
  tNodes = 0;
  if (tCheckpoint && *tCheckpoint)
    (*tCheckpoint)();
}

void WritePWSListItemToXml(Xml::Element& item, int32_t number, const PWSDatum& datum,
                           const VelGen::PreferenceEntry* table)
{
  item.setAttribute("Key", std::to_string(number));
  WritePWSDatumToXml(item, datum, table);
  ListItemRecorder::NoteWritten(item, datum.GetItemId());
}

void WritePWSDatumToXml(Xml::Element& element, const PWSDatum& datum, const VelGen::PreferenceEntry* table)
{
  ValueTreeCheckpoint::Step();
  const char* type = nullptr;
  std::string text;
  if (SingleValueForm(datum, type, text)) {
    element.setAttribute("Type", type);
    SetStoredValueText(element, text);
    return;
  }
  switch (datum.GetDataType()) {
  case PWSDatum::kList: {
    element.setAttribute("Type", kTypeList);
    for (int32_t i = 1; i <= datum.CountListItems(); ++i)
      WritePWSListItemToXml(*element.addElement(kPreference), i, *datum.GetListItem(i), table);
    break;
  }
  case PWSDatum::kRecord: {
    element.setAttribute("Type", kTypeRecord);
    for (int32_t i = 1; i <= datum.CountRecordKeys(); ++i)
      WriteField(element, datum.GetRecordKeyAt(i), *datum.GetRecordValueAt(i), table);
    break;
  }
  default:
    element.setAttribute("Type", kTypeNone);
    break;
  }
}

bool ReadPWSDatumFromXml(const Xml::Element& element, PWSDatum& datum)
{
  ValueTreeCheckpoint::Step();
  const Xml::DataHolder* typeText = element.getAttributeValue("Type");
  const std::string_view type = typeText ? std::string_view(typeText->toString()) : std::string_view();
  // A list's or a record's own text is no value: it is looked at only for a single value.
  std::string joined;
  const bool single = type != kTypeList && type != kTypeRecord;
  const std::string_view text = single ? StoredValueView(element, joined) : std::string_view();
  if (type == kTypeNone) {
    datum = PWSDatum();
  } else if (type == kTypeInteger) {
    int32_t value = 0;
    if (!StoredTextToInt32(text, value))
      return false;
    datum = PWSDatum(static_cast<int>(value));
  } else if (type == kTypeEnumeration) {
    datum = PWSDatum::MakeEnumeration(KVFFramework::StringToKeyType(text));
  } else if (type == kTypeBoolean) {
    if (text != "True" && text != "False")
      return false;
    datum = PWSDatum(text == "True");
  } else if (type == kTypeReal) {
    double value = 0;
    if (!StoredTextToDouble(text, value))
      return false;
    datum = PWSDatum(value);
  } else if (type == kTypeText || type == kTypeFile) {
    datum = PWSDatum(std::string(text));
  } else if (type == kTypeUnicodeText) {
    datum = PWSDatum(VelSys::Uni16StringFromUTF8(text));
  } else if (type == kTypeList) {
    PWSList list;
    const auto count = CountElements(element, kPreference);
    list.ReserveItems(count);
    ListItemRecorder::ExpectRead(static_cast<std::size_t>(count));
    for (const Xml::Element& child : element.elements(kPreference)) {
      PWSDatum item;
      // An item that cannot be read is left out rather than guessed.
      if (ReadPWSDatumFromXml(child, item)) {
        item.SetItemId(ListItemRecorder::NoteRead(child));
        list.AppendItem(std::move(item));
      }
    }
    datum = std::move(list);
  } else if (type == kTypeRecord) {
    // Each field is read where it will stay. A key given twice keeps its first place and takes
    // its last value, as SetKey does; the earlier places of a few keys are looked up where they
    // stand, of more through a table, so that reading stays linear in their number.
    constexpr int32_t kFewFields = 16;
    PWSRecord record;
    record.ReserveKeys(CountElements(element, kPreference));
    std::unordered_map<uint32_t, int32_t> places;
    for (const Xml::Element& child : element.elements(kPreference)) {
      const Xml::DataHolder* keyText = child.getAttributeValue("Key");
      if (!keyText)
        continue;
      const uint32_t key = KVFFramework::StringToKeyType(keyText->toString());
      if (!ReadPWSDatumFromXml(child, record.AppendNewKey(key))) {
        record.RemoveLastKey();
        continue;
      }
      const int32_t last = record.CountKeys();
      int32_t earlier = 0;
      if (last <= kFewFields && places.empty()) {
        for (int32_t place = 1; place < last && earlier == 0; ++place)
          earlier = record.GetKeyAt(place) == key ? place : 0;
      } else {
        if (places.empty())
          for (int32_t place = 1; place < last; ++place)
            places.emplace(record.GetKeyAt(place), place);
        const auto [place, added] = places.emplace(key, last);
        earlier = added ? 0 : place->second;
      }
      if (earlier != 0) {
        record.ValueAt(earlier) = std::move(record.ValueAt(last));
        record.RemoveLastKey();
      }
    }
    datum = std::move(record);
  } else {
    return false;
  }
  return true;
}

bool ImportPWSList(const Xml::Element& element, PWSList& list)
{
  PWSDatum datum;
  list.Initialise();
  if (!ReadPWSDatumFromXml(element, datum))
    return false;
  if (datum.GetDataType() == PWSDatum::kList)
    list = datum;
  else if (!datum.IsNone())
    list.AppendItem(datum);
  return list.CountItems() > 0;
}

void SavePopupToXML(Xml::Element& element, int32_t value, const ChoiceModel& choices)
{
  SetStoredValueText(element, std::to_string(value));
  for (std::size_t i = element.getChildCount(); i-- > 0;) {
    const Xml::Object* child = element.getChild(i);
    if (child->asElement() && child->asElement()->getName() == kValueDescription)
      element.extractChild(i);
  }
  for (int i = 0; i < choices.CountChoices(); ++i) {
    Xml::Element& description = *element.addElement(kValueDescription);
    description.setAttribute("Key", std::to_string(choices.GetChoiceValue(i)));
    const char* text = choices.GetChoiceDescription(i);
    description.setCharData(text ? text : "");
  }
}

// --- Numbers ---

namespace {

// Numbers that are not finite as an XML Schema double writes them, which number readers take too
// (the C library's, C++'s, Python's): "NaN", "INF", "-INF". A NaN's sign and payload are not
// kept, since no such form tells them.
const char* NotFiniteText(bool nan, bool negative)
{
  return nan ? "NaN" : negative ? "-INF" : "INF";
}

template <class T>
std::string FloatingToStoredText(T value)
{
  if (!std::isfinite(value))
    return NotFiniteText(std::isnan(value), std::signbit(value));
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

} // namespace

std::string DoubleToStoredText(double value)
{
  return FloatingToStoredText(value);
}

std::string FloatToStoredText(float value)
{
  return FloatingToStoredText(value);
}

bool StoredTextToDouble(std::string_view text, double& value)
{
  return ParseFloating(text, value);
}

bool StoredTextToFloat(std::string_view text, float& value)
{
  return ParseFloating(text, value);
}

bool StoredTextToInt32(std::string_view text, int32_t& value)
{
  text = Trim(text);
  if (text.empty())
    return false;
  int32_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    return false;
  value = parsed;
  return true;
}

std::string GetStoredValueText(const Xml::Element& element)
{
  if (const Xml::Element* value = element.getElement(kValue))
    return value->getCharData();
  return element.getCharData();
}

void SetStoredValueText(Xml::Element& element, const std::string& text)
{
  for (std::size_t i = element.getChildCount(); i-- > 0;) {
    const Xml::Object* child = element.getChild(i);
    if (child->asElement() && child->asElement()->getName() == kValue)
      element.extractChild(i);
  }
  // The value goes before the other children so that readers find it first.
  auto value = std::make_unique<Xml::Element>(kValue);
  value->setCharData(text);
  element.insertChild(0, std::move(value));
}

} // namespace StepKernel

namespace StepKernel {

const VelGen::PreferenceEntry* FindPreferenceEntry(const VelGen::PreferenceEntry* table, uint32_t key)
{
  if (!table)
    return nullptr;
  for (const VelGen::PreferenceEntry* entry = table; !entry->IsEnd(); ++entry)
    if (entry->key == key)
      return entry;
  return nullptr;
}

} // namespace StepKernel
