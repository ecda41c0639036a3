#pragma once
// What a step's element rebuilt from its activity keeps of the element it replaces.
//
// The rebuild writes what the activity reads: the parameters it declares, each with its key,
// name, type, value and public state. Everything else the old element held is carried over:
// the step's other attributes and its children that are no parameter the activity wrote
// ("Conditional", comments, processing instructions, text, parameters of keys the kind does
// not declare, a second parameter of a key declared once), and of each parameter the activity
// wrote its other attributes and children ("Expression", "Content", "ValueDescription",
// nested parameters, text, comments), at any depth.
//
// A carried child goes right after the rebuilt child whose counterpart last stood before it
// (or first, when none did), so that carried children keep their order and a second rebuild
// of the same values gives the same element.
#include <cstddef>
#include <string_view>
#include <vector>

namespace Xml {
class Element;
class Object;
} // namespace Xml

namespace StepCarryOver {

// What an element is to the rebuild: a step, a parameter ("Preference"), a parameter's value
// ("Value"), or anything else (compared as a whole).
enum class Role { kStep, kParameter, kValue, kOther };
Role RoleOf(const Xml::Element& element, bool isStep);

constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);

// For each child of `read`, the index of the child of `rebuilt` that stands in its place, or
// kNoPartner. Parameters pair by their key (the n-th of a key with the n-th; the parts'
// states, "Type" "SubKey", among themselves), the items of a list and values by their
// places, other elements with an equal one; text, comments and processing instructions have
// no partner.
std::vector<std::size_t> PairChildren(const Xml::Element& read, const Xml::Element& rebuilt, Role role);

// Whether a child of `read` without a partner is the rebuild's to drop: a value or the part
// states the activity wrote anew, an item of a list it wrote whole, the text that is a
// parameter's value.
bool IsOwnedByRebuild(const Xml::Element& read, const Xml::Element& rebuilt, Role role, const Xml::Object& child);

// Whether an attribute of `read` that `rebuilt` lacks is the rebuild's to leave out: a step's
// "Label" (an empty one is dropped), a parameter's "Public" (a parameter no longer public) and
// "Name".
bool IsOwnedAttribute(Role role, std::string_view name);

// Carries into `rebuilt`, the step element written from the activity, what it does not hold
// of `read`, the element it replaces.
void CarryOver(const Xml::Element& read, Xml::Element& rebuilt);

} // namespace StepCarryOver
