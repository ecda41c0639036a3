#include "StepKernel/ParameterXML.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/ListItemIdentity.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/ValueTreeCheckpoint.h"
#include "VelXml/CharData.h"
#include "VelXml/Element.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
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

bool ParseHexBits(std::string_view text, std::string_view prefix, uint64_t& bits)
{
  if (text.size() < prefix.size() + 2 || text.substr(0, prefix.size()) != prefix || text.back() != ')')
    return false;
  text = text.substr(prefix.size(), text.size() - prefix.size() - 1);
  if (text.empty() || text.size() > 16)
    return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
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

std::string AttributeText(const Xml::Element& element, std::string_view name)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value ? value->toString() : std::string();
}

bool HasAttribute(const Xml::Element& element, std::string_view name)
{
  return element.getAttributeValue(name) != nullptr;
}

bool AttributeIs(const Xml::Element& element, std::string_view name, std::string_view text)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value && value->toString() == text;
}

// The type code of a "Type" text; false for a word or anything not a known code.
bool ParseTypeCode(const Xml::Element& element, uint32_t& code)
{
  int32_t value = 0;
  const Xml::DataHolder* type = element.getAttributeValue("Type");
  if (!type || !StoredTextToInt32(type->toString(), value) || value < 0 || value > 0xFFFF)
    return false;
  if (KindOfType(static_cast<uint32_t>(value)) == ParameterKind::Unknown)
    return false;
  code = static_cast<uint32_t>(value);
  return true;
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

void ReadSubKeyStates(ActivityParameter& parameter, const Xml::Element& element)
{
  for (int32_t subKey : std::vector<int32_t>(parameter.GetPublicSubKeys().begin(), parameter.GetPublicSubKeys().end()))
    parameter.SetPublicState(subKey, false);
  std::vector<int32_t> named;
  for (const auto& [subKey, name] : parameter.GetLocalizedNames())
    named.push_back(subKey);
  for (int32_t subKey : named)
    parameter.SetLocalizedName(std::string(), subKey);

  bool hasParts = false;
  for (const Xml::Element& part : element.elements(kPreference)) {
    const Xml::DataHolder* key = part.getAttributeValue("Key");
    if (!key || !AttributeIs(part, "Type", kSubKeyType))
      continue;
    hasParts = true;
    const auto subKey = static_cast<int32_t>(KVFFramework::StringToKeyType(key->toString()));
    parameter.SetPublicState(subKey, AttributeIs(part, "Public", kTrue));
    parameter.SetLocalizedName(AttributeText(part, "LocalizedName"), subKey);
  }
  if (!hasParts) {
    parameter.SetPublicState(0, AttributeIs(element, "Public", kTrue));
    parameter.SetLocalizedName(AttributeText(element, "LocalizedName"), 0);
  }
}

void WriteParameter(const ActivityParameter& parameter, Xml::Element& parent, const XMLParameterFilter* filter)
{
  if (!parameter.IsValid() || (filter && !filter->IncludeParameter(parameter)))
    return;
  Xml::Element& element = *parent.addElement(kPreference);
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

void ReadParameterValue(const ActivityParameter& parameter, const Xml::Element& element)
{
  uint32_t storedType = 0;
  const bool typed = ParseTypeCode(element, storedType);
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
  const std::string text = GetStoredValueText(element);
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

std::vector<std::pair<ActivityParameter*, const Xml::Element*>> MatchStoredParameters(
  const ActivityParameterList& parameters, const Xml::Element& element)
{
  // By key, and in document order within a key: the n-th record of a key takes the n-th of the
  // children with that key. Sorted once, so that a kind of many parameters costs no square.
  struct Stored {
    uint32_t key;
    std::size_t order;
    const Xml::Element* element;
    bool operator<(const Stored& other) const { return key != other.key ? key < other.key : order < other.order; }
  };
  std::vector<Stored> stored;
  for (const Xml::Element& child : element.elements(kPreference)) {
    // Every step is read this way: the attributes are looked at once, without copies.
    const std::string* key = nullptr;
    const std::string* type = nullptr;
    for (const Xml::Attribute& attribute : child.getAttributes()) {
      const std::string_view name = attribute.getName();
      if (name == std::string_view("Key"))
        key = &attribute.getValue().toString();
      else if (name == std::string_view("Type"))
        type = &attribute.getValue().toString();
    }
    if (key && !(type && *type == std::string_view(kSubKeyType)))
      stored.push_back({KVFFramework::StringToKeyType(*key), stored.size(), &child});
  }
  std::vector<std::pair<ActivityParameter*, const Xml::Element*>> matched;
  if (stored.empty())
    return matched;
  std::sort(stored.begin(), stored.end());
  // How many records of the key starting at each place have taken theirs.
  std::vector<std::size_t> taken(stored.size(), 0);
  for (const ActivityParameter& parameter : parameters) {
    if (!parameter.IsValid())
      continue;
    const auto first = std::lower_bound(stored.begin(), stored.end(), Stored{parameter.GetKey(), 0, nullptr});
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

void ReadParametersFromXML(ActivityParameterList& parameters, const Xml::Element& element)
{
  for (const auto& [parameter, stored] : MatchStoredParameters(parameters, element)) {
    ReadParameterValue(*parameter, *stored);
    ReadSubKeyStates(*parameter, *stored);
  }
}

StoredValue HoldsStoredValue(const ActivityParameter& parameter, const Xml::Element& stored)
{
  const std::string text = GetStoredValueText(stored);
  switch (parameter.GetKind()) {
  case ParameterKind::Integer: {
    int32_t value = 0;
    return StoredTextToInt32(text, value) && value == *parameter.GetInteger() ? StoredValue::kHeld : StoredValue::kOther;
  }
  case ParameterKind::Real: {
    double value = 0;
    return StoredTextToDouble(text, value) && std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(*parameter.GetDouble())
             ? StoredValue::kHeld
             : StoredValue::kOther;
  }
  case ParameterKind::Float: {
    float value = 0;
    if (!StoredTextToFloat(text, value) || std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(*parameter.GetFloat()))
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
  case ParameterKind::Property:
  case ParameterKind::Unknown:
    break;
  }
  return StoredValue::kUnknown;
}

// --- The value tree ---

namespace {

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

void WriteField(Xml::Element& parent, uint32_t key, const PWSDatum& value, const VelGen::PreferenceEntry* table)
{
  Xml::Element& child = *parent.addElement(kPreference);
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

void WritePWSDatumToXml(Xml::Element& element, const PWSDatum& datum, const VelGen::PreferenceEntry* table)
{
  ValueTreeCheckpoint::Step();
  switch (datum.GetDataType()) {
  case PWSDatum::kInteger:
    element.setAttribute("Type", kTypeInteger);
    SetStoredValueText(element, std::to_string(datum.GetInteger()));
    break;
  case PWSDatum::kEnumeration:
    element.setAttribute("Type", kTypeEnumeration);
    SetStoredValueText(element, KVFFramework::KeyTypeToString(datum.GetEnumeration()));
    break;
  case PWSDatum::kBoolean:
    element.setAttribute("Type", kTypeBoolean);
    SetStoredValueText(element, datum.GetBool() ? "True" : "False");
    break;
  case PWSDatum::kReal:
    element.setAttribute("Type", kTypeReal);
    SetStoredValueText(element, DoubleToStoredText(datum.GetDouble()));
    break;
  case PWSDatum::kText:
    element.setAttribute("Type", datum.IsUni16Text() ? kTypeUnicodeText : kTypeText);
    SetStoredValueText(element, datum.GetString());
    break;
  case PWSDatum::kList: {
    element.setAttribute("Type", kTypeList);
    for (int32_t i = 1; i <= datum.CountListItems(); ++i) {
      Xml::Element& child = *element.addElement(kPreference);
      child.setAttribute("Key", std::to_string(i));
      const PWSDatum& item = *datum.GetListItem(i);
      WritePWSDatumToXml(child, item, table);
      ListItemRecorder::NoteWritten(child, item.GetItemId());
    }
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
  const std::string type = AttributeText(element, "Type");
  const std::string text = GetStoredValueText(element);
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
    datum = PWSDatum(text);
  } else if (type == kTypeUnicodeText) {
    datum = PWSDatum(VelSys::Uni16StringFromUTF8(text));
  } else if (type == kTypeList) {
    PWSList list;
    for (const Xml::Element& child : element.elements(kPreference)) {
      PWSDatum item;
      // An item that cannot be read is left out rather than guessed.
      if (ReadPWSDatumFromXml(child, item)) {
        item.SetItemId(ListItemRecorder::NoteRead(child));
        list.AppendItem(item);
      }
    }
    datum = list;
  } else if (type == kTypeRecord) {
    // A key given twice keeps its first place and takes its last value, as SetKey does; the
    // fields are gathered first so that reading stays linear in their number.
    std::vector<std::pair<uint32_t, PWSDatum>> fields;
    std::unordered_map<uint32_t, std::size_t> places;
    for (const Xml::Element& child : element.elements(kPreference)) {
      PWSDatum value;
      if (!HasAttribute(child, "Key") || !ReadPWSDatumFromXml(child, value))
        continue;
      const uint32_t key = KVFFramework::StringToKeyType(AttributeText(child, "Key"));
      const auto [place, added] = places.emplace(key, fields.size());
      if (added)
        fields.emplace_back(key, std::move(value));
      else
        fields[place->second].second = std::move(value);
    }
    PWSRecord record;
    for (auto& [key, value] : fields)
      record.AppendNewKey(key, std::move(value));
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

std::string DoubleToStoredText(double value)
{
  if (std::isnan(value)) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "nan(0x%016" PRIx64 ")", std::bit_cast<uint64_t>(value));
    return buffer;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FloatToStoredText(float value)
{
  if (std::isnan(value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "nan(0x%08" PRIx32 ")", std::bit_cast<uint32_t>(value));
    return buffer;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool StoredTextToDouble(std::string_view text, double& value)
{
  uint64_t bits = 0;
  if (ParseHexBits(Trim(text), "nan(0x", bits)) {
    const double parsed = std::bit_cast<double>(bits);
    if (!std::isnan(parsed))
      return false;
    value = parsed;
    return true;
  }
  return ParseFloating(text, value);
}

bool StoredTextToFloat(std::string_view text, float& value)
{
  uint64_t bits = 0;
  if (ParseHexBits(Trim(text), "nan(0x", bits)) {
    if (bits > 0xFFFFFFFFu)
      return false;
    const float parsed = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isnan(parsed))
      return false;
    value = parsed;
    return true;
  }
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
