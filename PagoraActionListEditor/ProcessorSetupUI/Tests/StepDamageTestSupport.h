#pragma once
// Step elements damaged as lists made elsewhere or by hand hold them: each parameter, at any
// depth, given a type or value its kind may not read, or something beside its value that its
// kind does not write. Shared by the tests of the step's rebuild, of the conversion and of
// edits in the editor window.
#include "KVF/KVFFramework.h"
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/ProcessingInstruction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StepDamage {

enum class Damage {
  kUnreadType,       // a "Type" no kind reads
  kOtherType,        // the "Type" of another kind of value
  kNotANumber,       // a value that is no number
  kOutOfRange,       // a value no 32-bit integer holds
  kForeignAttribute, // an attribute the document type does not declare
  kExpression,       // an "Expression", which the document type declares and no kind writes
  kValueDescription, // a description of a value no item has
  kNestedParameter,  // a parameter inside the parameter
  kComment,          // a comment inside the parameter
};

inline constexpr Damage kEveryDamage[] = {
  Damage::kUnreadType, Damage::kOtherType,         Damage::kNotANumber,      Damage::kOutOfRange, Damage::kForeignAttribute,
  Damage::kExpression, Damage::kValueDescription, Damage::kNestedParameter, Damage::kComment,
};

// What an edit of another field keeps: the damages that put something beside the value.
inline constexpr Damage kBesideTheValue[] = {
  Damage::kForeignAttribute, Damage::kExpression, Damage::kValueDescription, Damage::kNestedParameter, Damage::kComment,
};

inline const char* NameOf(Damage damage)
{
  switch (damage) {
  case Damage::kUnreadType: return "a type no kind reads";
  case Damage::kOtherType: return "another kind's type";
  case Damage::kNotANumber: return "a value that is no number";
  case Damage::kOutOfRange: return "a value out of range";
  case Damage::kForeignAttribute: return "a foreign attribute";
  case Damage::kExpression: return "an Expression";
  case Damage::kValueDescription: return "a ValueDescription";
  case Damage::kNestedParameter: return "a nested parameter";
  case Damage::kComment: return "a comment";
  }
  return "?";
}

inline bool IsValueDamage(Damage damage)
{
  return damage == Damage::kUnreadType || damage == Damage::kOtherType || damage == Damage::kNotANumber ||
         damage == Damage::kOutOfRange;
}

inline std::string Text(const Xml::Element& element, const char* name)
{
  const auto* value = element.getAttributeValue(name);
  return value ? value->toString() : std::string();
}

// Where a parameter stands: from the step down, each level's key and which of that key it is.
struct Place {
  std::vector<std::pair<std::string, int>> keys;
  std::string Describe() const
  {
    std::string text;
    for (const auto& [key, nth] : keys)
      text += (text.empty() ? "" : "/") + key + (nth > 0 ? "#" + std::to_string(nth + 1) : std::string());
    return text;
  }
};

namespace Detail {
inline void Collect(const Xml::Element& element, Place& at, std::vector<Place>& places)
{
  std::vector<std::pair<std::string, int>> seen;
  for (const Xml::Element& child : element.elements("Preference")) {
    const std::string key = Text(child, "Key");
    int nth = 0;
    for (const auto& [each, count] : seen)
      nth += each == key ? 1 : 0;
    seen.emplace_back(key, 0);
    at.keys.emplace_back(key, nth);
    places.push_back(at);
    Collect(child, at, places);
    at.keys.pop_back();
  }
}
} // namespace Detail

// Every parameter of a step element, at any depth (a list's items, a record's fields and a
// composed value's parameters included), in document order.
inline std::vector<Place> Parameters(const Xml::Element& step)
{
  std::vector<Place> places;
  Place at;
  Detail::Collect(step, at, places);
  return places;
}

inline const Xml::Element* Find(const Xml::Element& step, const Place& place)
{
  const Xml::Element* at = &step;
  for (const auto& [key, nth] : place.keys) {
    const Xml::Element* found = nullptr;
    int left = nth;
    for (const Xml::Element& child : at->elements("Preference")) {
      if (Text(child, "Key") == key && left-- == 0) {
        found = &child;
        break;
      }
    }
    if (!found)
      return nullptr;
    at = found;
  }
  return at;
}

inline Xml::Element* Find(Xml::Element& step, const Place& place)
{
  return const_cast<Xml::Element*>(Find(static_cast<const Xml::Element&>(step), place));
}

inline void SetValue(Xml::Element& parameter, const std::string& text)
{
  if (Xml::Element* value = parameter.getElement("Value"))
    value->setCharData(text);
  else
    parameter.addElement("Value")->setCharData(text);
}

// The "Type" of another kind of value than the parameter's.
inline std::string OtherType(const std::string& type)
{
  const bool number = !type.empty() && type.find_first_not_of("0123456789") == std::string::npos;
  if (!number)
    return type == "Integer" ? "Text" : "Integer";
  const int kind = std::stoi(type) & 0xFF;
  return kind == 2 || kind == 3 ? "0" : "2";
}

inline std::unique_ptr<Xml::Element> NestedParameter()
{
  auto nested = std::make_unique<Xml::Element>("Preference");
  nested->setAttribute("Key", "Nest");
  nested->setAttribute("Name", "Nested");
  nested->setAttribute("Type", "14");
  nested->addElement("Value")->setCharData("1");
  return nested;
}

inline std::unique_ptr<Xml::Element> ValueDescription()
{
  auto description = std::make_unique<Xml::Element>("ValueDescription");
  description->setAttribute("Key", "7");
  description->setCharData("seven");
  return description;
}

constexpr const char* kComment = " kept by hand ";

inline void Apply(Xml::Element& parameter, Damage damage)
{
  switch (damage) {
  case Damage::kUnreadType: parameter.setAttribute("Type", "77"); break;
  case Damage::kOtherType: parameter.setAttribute("Type", OtherType(Text(parameter, "Type"))); break;
  case Damage::kNotANumber: SetValue(parameter, "12abc"); break;
  case Damage::kOutOfRange: SetValue(parameter, "99999999999"); break;
  case Damage::kForeignAttribute: parameter.setAttribute("Zforeign", "kept"); break;
  case Damage::kExpression: parameter.setAttribute("Expression", "Width * 2"); break;
  case Damage::kValueDescription: parameter.addChild(ValueDescription()); break;
  case Damage::kNestedParameter: parameter.addChild(NestedParameter()); break;
  case Damage::kComment: parameter.addChild(std::make_unique<Xml::Comment>(kComment)); break;
  }
}

// The step with the damage done to the parameter at the place.
inline std::unique_ptr<Xml::Element> Damaged(const Xml::Element& step, const Place& place, Damage damage)
{
  std::unique_ptr<Xml::Element> damaged = step.clone();
  Apply(*Find(*damaged, place), damage);
  return damaged;
}

inline std::string StoredValue(const Xml::Element& parameter)
{
  const Xml::Element* value = parameter.getElement("Value");
  return value ? value->getCharData() : parameter.getCharData();
}

inline bool SameNumber(std::string_view one, std::string_view other)
{
  double first = 0, second = 0;
  const auto a = std::from_chars(one.data(), one.data() + one.size(), first);
  const auto b = std::from_chars(other.data(), other.data() + other.size(), second);
  return a.ec == std::errc() && a.ptr == one.data() + one.size() && b.ec == std::errc() &&
         b.ptr == other.data() + other.size() && first == second;
}

inline bool HasChild(const Xml::Element& parameter, const Xml::Object& wanted)
{
  for (std::size_t i = 0; i < parameter.getChildCount(); ++i)
    if (Xml::sameNode(*parameter.getChild(i), wanted))
      return true;
  return false;
}

// Whether `now`, the parameter as it came back, holds the damaged part of `damaged` exactly:
// the same type and a value that reads the same, or what stood beside the value.
inline ::testing::AssertionResult Holds(const Xml::Element& now, const Xml::Element& damaged, Damage damage)
{
  const auto fail = [&](const std::string& what) { return ::testing::AssertionFailure() << NameOf(damage) << ": " << what; };
  if (IsValueDamage(damage)) {
    if (Text(now, "Type") != Text(damaged, "Type"))
      return fail("Type " + Text(damaged, "Type") + " came back as " + Text(now, "Type"));
    const std::string before = StoredValue(damaged), after = StoredValue(now);
    if (before != after && !SameNumber(before, after))
      return fail("value " + before + " came back as " + after);
    return ::testing::AssertionSuccess();
  }
  switch (damage) {
  case Damage::kForeignAttribute:
    return Text(now, "Zforeign") == "kept" ? ::testing::AssertionSuccess() : fail("the attribute is gone");
  case Damage::kExpression:
    return Text(now, "Expression") == "Width * 2" ? ::testing::AssertionSuccess() : fail("the Expression is gone");
  case Damage::kValueDescription:
    return HasChild(now, *ValueDescription()) ? ::testing::AssertionSuccess() : fail("the description is gone");
  case Damage::kNestedParameter:
    return HasChild(now, *NestedParameter()) ? ::testing::AssertionSuccess() : fail("the nested parameter is gone");
  case Damage::kComment:
    return HasChild(now, Xml::Comment(kComment)) ? ::testing::AssertionSuccess() : fail("the comment is gone");
  default:
    return ::testing::AssertionSuccess();
  }
}

// Whether a change named for a step is of the damaged parameter: it names the parameter, a
// parameter inside it or one that holds it, or another item of the list the parameter is an item
// of (a list's items are its values in order: one read otherwise moves the others).
template <class Change>
bool IsAbout(const Change& change, const Place& place, const Xml::Element& step)
{
  Place about = place;
  Place parent = place;
  parent.keys.pop_back();
  const Xml::Element* list = parent.keys.empty() ? nullptr : Find(step, parent);
  if (list && Text(*list, "Type") == "List")
    about = parent;
  const std::size_t shared = std::min(change.parameter.size(), about.keys.size());
  if (shared == 0)
    return false;
  for (std::size_t i = 0; i < shared; ++i)
    if (change.parameter[i].key != about.keys[i].first)
      return false;
  return true;
}

// The places in groups of which none holds another, the top-level ones first: a step may be
// damaged at all places of a group at once and still show each place's own outcome.
inline std::vector<std::vector<Place>> ByDepth(const std::vector<Place>& places)
{
  std::vector<std::vector<Place>> groups;
  for (const Place& place : places) {
    if (groups.size() < place.keys.size())
      groups.resize(place.keys.size());
    groups[place.keys.size() - 1].push_back(place);
  }
  return groups;
}

// The step with everything beside its values and parameters that its kind does not write: each
// damage of kBesideTheValue at every parameter (but a nested parameter in a list, which is an
// item of the list), and beside the parameters a comment, a parameter of no declared key, a
// "Conditional" and attributes of the step's own.
inline std::unique_ptr<Xml::Element> WithWhatStandsBeside(const Xml::Element& step)
{
  std::unique_ptr<Xml::Element> element = step.clone();
  for (const Place& place : Parameters(step)) {
    Xml::Element& parameter = *Find(*element, place);
    for (Damage damage : kBesideTheValue)
      if (damage != Damage::kNestedParameter || Text(parameter, "Type") != "List")
        Apply(parameter, damage);
  }
  element->setAttribute("LocalizedName", "Eigener Schritt");
  element->setAttribute("Colour", "red");
  element->insertChild(0, std::make_unique<Xml::Comment>(" checked by hand "));
  Xml::Element* retired = element->addElement("Preference");
  retired->setAttribute("Key", "zRet");
  retired->setAttribute("Type", "0");
  retired->addElement("Value")->setCharData("7");
  Xml::Element* conditional = element->addElement("Conditional");
  conditional->setAttribute("Parameter", "zRet");
  conditional->setAttribute("Value", "7");
  return element;
}

} // namespace StepDamage
