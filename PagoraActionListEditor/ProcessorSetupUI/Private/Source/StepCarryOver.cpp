#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"

#include "KVF/KVFFramework.h"
#include "VelXml/Element.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace StepCarryOver {

namespace {

constexpr std::string_view kParameter = "Preference";
constexpr std::string_view kValue = "Value";
// The "Type" of the children that hold the public states and names of a parameter's parts.
constexpr std::string_view kPartStates = "SubKey";
constexpr std::string_view kList = "List";

std::string_view AttributeText(const Xml::Element& element, std::string_view name)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value ? std::string_view(value->toString()) : std::string_view();
}

bool IsPartStates(const Xml::Element& element)
{
  return element.getName() == kParameter && AttributeText(element, "Type") == kPartStates;
}

// The items of a list are its values in order: their keys are not read.
bool IsList(const Xml::Element& rebuilt, Role role)
{
  return role == Role::kParameter && AttributeText(rebuilt, "Type") == kList;
}

// How a parameter is found by its readers: its key, and whether it holds part states.
std::pair<bool, uint32_t> ParameterKey(const Xml::Element& parameter)
{
  return {IsPartStates(parameter), KVFFramework::StringToKeyType(AttributeText(parameter, "Key"))};
}

} // namespace

Role RoleOf(const Xml::Element& element, bool isStep)
{
  if (isStep)
    return Role::kStep;
  if (element.getName() == kParameter)
    return Role::kParameter;
  if (element.getName() == kValue)
    return Role::kValue;
  return Role::kOther;
}

std::vector<std::size_t> PairChildren(const Xml::Element& read, const Xml::Element& rebuilt, Role role)
{
  const bool list = IsList(rebuilt, role);
  const bool keyed = role == Role::kStep || role == Role::kParameter;
  // The rebuilt children that can stand in for another, in order, by how they pair; keyed
  // parameters sorted by key, in document order within a key.
  struct Keyed {
    std::pair<bool, uint32_t> key;
    std::size_t index;
    bool operator<(const Keyed& other) const { return key != other.key ? key < other.key : index < other.index; }
  };
  std::vector<Keyed> byKey;
  std::vector<std::size_t> items, values, others;
  for (std::size_t i = 0; i < rebuilt.getChildCount(); ++i) {
    const Xml::Element* child = rebuilt.getChild(i)->asElement();
    if (!child)
      continue;
    if (keyed && child->getName() == kParameter && list && !IsPartStates(*child))
      items.push_back(i);
    else if (keyed && child->getName() == kParameter && child->hasAttribute("Key"))
      byKey.push_back({ParameterKey(*child), i});
    else if (keyed && child->getName() == kValue)
      values.push_back(i);
    else
      others.push_back(i);
  }
  std::sort(byKey.begin(), byKey.end());
  std::vector<std::size_t> keysTaken(byKey.size(), 0); // at the first of each key
  std::size_t itemsSeen = 0, valuesSeen = 0;
  std::vector<bool> otherTaken(others.size(), false);
  std::vector<std::size_t> partners(read.getChildCount(), kNoPartner);
  for (std::size_t i = 0; i < read.getChildCount(); ++i) {
    const Xml::Element* child = read.getChild(i)->asElement();
    if (!child)
      continue;
    if (keyed && child->getName() == kParameter && list && !IsPartStates(*child)) {
      if (itemsSeen < items.size())
        partners[i] = items[itemsSeen++];
    } else if (keyed && child->getName() == kParameter) {
      if (!child->hasAttribute("Key"))
        continue;
      const auto key = ParameterKey(*child);
      const auto first = std::lower_bound(byKey.begin(), byKey.end(), Keyed{key, 0});
      if (first == byKey.end() || first->key != key)
        continue;
      const auto at = static_cast<std::size_t>(first - byKey.begin());
      const std::size_t nth = keysTaken[at]++;
      if (at + nth < byKey.size() && byKey[at + nth].key == key)
        partners[i] = byKey[at + nth].index;
    } else if (keyed && child->getName() == kValue) {
      if (valuesSeen < values.size())
        partners[i] = values[valuesSeen++];
    } else {
      for (std::size_t k = 0; k < others.size(); ++k) {
        if (!otherTaken[k] && Xml::sameNode(*child, *rebuilt.getChild(others[k]))) {
          otherTaken[k] = true;
          partners[i] = others[k];
          break;
        }
      }
    }
  }
  return partners;
}

bool IsOwnedByRebuild(const Xml::Element& read, const Xml::Element& rebuilt, Role role, const Xml::Object& child)
{
  switch (role) {
  case Role::kStep:
  case Role::kOther:
    return false;
  case Role::kValue:
    return child.asCharData() != nullptr;
  case Role::kParameter:
    break;
  }
  if (child.asCharData())
    // Without a "Value" child, a parameter's own text is its value.
    return read.getElement(kValue) == nullptr;
  const Xml::Element* element = child.asElement();
  if (!element)
    return false;
  if (element->getName() == kValue || IsPartStates(*element))
    return true;
  return element->getName() == kParameter && IsList(rebuilt, role);
}

bool IsOwnedAttribute(Role role, std::string_view name)
{
  if (role == Role::kStep)
    return name == "Label";
  if (role == Role::kParameter)
    return name == "Public" || name == "Name";
  return false;
}

namespace {

void CarryInto(const Xml::Element& read, Xml::Element& rebuilt, Role role)
{
  for (const Xml::Attribute& attribute : read.getAttributes())
    if (!rebuilt.hasAttribute(attribute.getName()) && !IsOwnedAttribute(role, attribute.getName()))
      rebuilt.setAttribute(attribute.getName(), attribute.getValue());

  const std::vector<std::size_t> partners = PairChildren(read, rebuilt, role);
  // Where each carried child goes: after the last rebuilt child whose counterpart came before it.
  std::vector<std::pair<std::size_t, const Xml::Object*>> carried; // (rebuilt place + 1, child)
  std::size_t after = 0;
  for (std::size_t i = 0; i < read.getChildCount(); ++i) {
    const Xml::Object& child = *read.getChild(i);
    if (partners[i] != kNoPartner) {
      after = std::max(after, partners[i] + 1);
      const Xml::Element& element = *child.asElement();
      const Role childRole = RoleOf(element, false);
      // An element paired by being equal holds what it held already.
      if (childRole == Role::kParameter || childRole == Role::kValue)
        CarryInto(element, *rebuilt.getChild(partners[i])->asElement(), childRole);
      continue;
    }
    if (!IsOwnedByRebuild(read, rebuilt, role, child))
      carried.emplace_back(after, &child);
  }
  if (carried.empty())
    return;
  std::vector<std::unique_ptr<Xml::Object>> children;
  children.reserve(rebuilt.getChildCount());
  while (rebuilt.getChildCount() > 0)
    children.push_back(rebuilt.extractChild(rebuilt.getChildCount() - 1));
  std::reverse(children.begin(), children.end());
  auto next = carried.begin();
  for (std::size_t place = 0; place <= children.size(); ++place) {
    for (; next != carried.end() && next->first == place; ++next)
      rebuilt.addChild(next->second->cloneObject());
    if (place < children.size())
      rebuilt.addChild(std::move(children[place]));
  }
}

} // namespace

void CarryOver(const Xml::Element& read, Xml::Element& rebuilt)
{
  CarryInto(read, rebuilt, Role::kStep);
}

} // namespace StepCarryOver
