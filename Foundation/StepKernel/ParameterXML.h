#pragma once
// The stored XML form of declared parameters and of the value tree (docs/stored-parameters.md).
#include "StepKernel/ActivityParameterList.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Xml {
class Element;
}
namespace VelGen {
struct PreferenceEntry;
}
class PWSDatum;
class PWSList;

namespace StepKernel {

class ChoiceModel;

// Chooses which parameters are written; without a filter every parameter is.
class XMLParameterFilter {
public:
  virtual ~XMLParameterFilter();
  virtual bool IncludeParameter(const ActivityParameter& parameter) const = 0;
};

// Appends one "Preference" child per declared parameter (that the filter lets through) to
// `element`, in declaration order.
void ConvertParametersToXML(const ActivityParameterList& parameters, Xml::Element& element,
                            const XMLParameterFilter* filter = nullptr);
inline void ConvertParametersToXML(const ActivityParameterList& parameters, Xml::Element* element,
                                   const XMLParameterFilter* filter = nullptr)
{
  if (element)
    ConvertParametersToXML(parameters, *element, filter);
}
// Appends the "Preference" child of one parameter as ConvertParametersToXML writes it (nothing
// when the filter leaves it out).
void ConvertParameterToXML(const ActivityParameter& parameter, Xml::Element& element,
                           const XMLParameterFilter* filter = nullptr);
// The same without its value: the attributes and the states of its parts, all that the
// parameter record itself holds.
void ConvertParameterShellToXML(const ActivityParameter& parameter, Xml::Element& element);

// Sets each declared parameter from the "Preference" child of `element` with its key (the
// n-th record of a key from the n-th child of that key), with its public states and localised
// names. A child that is missing, of another kind or unreadable leaves the parameter as it was.
void ReadParametersFromXML(ActivityParameterList& parameters, const Xml::Element& element);

// The child each declared parameter reads, as ReadParametersFromXML pairs them, in declaration
// order; a parameter without one is left out.
std::vector<std::pair<ActivityParameter*, const Xml::Element*>> MatchStoredParameters(
  const ActivityParameterList& parameters, const Xml::Element& element);
// The same of some of the element's "Preference" children, in document order: every child of
// a key that a parameter declares, and any others (which no parameter reads).
std::vector<std::pair<ActivityParameter*, const Xml::Element*>> MatchStoredParameters(
  const ActivityParameterList& parameters, const std::vector<const Xml::Element*>& children);

// Whether a parameter, once read, holds the value its "Preference" element stores: a number or
// a choice's value that reads as the member holds it, and kOther for a stored value the member
// does not hold: one that could not be read (no number, out of range, another kind's "Type") or
// that reads only as another text of the same number. A property object reads its own form and
// holds the element that is the form it writes, as far as a comparison of the values takes it:
// one of the framework's one-value classes (a text, a number, a flag, a file) as
// HoldsSingleValue tells with the "Type" and text it writes, a template when its name and
// folder are so held, any other as its HoldsStoredForm tells (kUnknown: what it writes tells).
enum class StoredValue { kHeld, kOther, kUnknown };
StoredValue HoldsStoredValue(const ActivityParameter& parameter, const Xml::Element& stored);
// Whether a parameter element stores one value of the "Type" and text given: kHeld when its
// "Type" is `type` and its one "Value", with no element in it, holds `text`, and it holds no
// other value and no parameter (other elements do not count); kOther when only the text
// differs; kUnknown otherwise.
StoredValue HoldsSingleValue(const Xml::Element& stored, std::string_view type, std::string_view text);
// Whether a parameter element stores the list that WritePWSDatumToXml writes of `count` items,
// the item at each place (from 0) as `itemAt` gives it, without writing it: kHeld when its
// "Type" is "List", it holds no value and only items, as many, and each holds its item alike
// (HoldsPWSDatum); kUnknown otherwise.
StoredValue HoldsPWSList(const Xml::Element& stored, int32_t count,
                         const std::function<const PWSDatum&(int32_t)>& itemAt);
// Whether an element stores the value tree WritePWSDatumToXml writes of `datum`, as far as a
// comparison of the values and the pairing of list items take it: a single value as
// HoldsSingleValue tells, a record of the "Type" written holding no value and only its fields,
// each under the key written and in the order written, a list as HoldsPWSList tells. kHeld or
// kUnknown.
StoredValue HoldsPWSDatum(const Xml::Element& stored, const PWSDatum& datum);

// The value tree.
// Sets "Type" on `element` and writes the datum as its content. `table` names the fields of
// records (and of the records in a list) and gives them "Content"; it may be null.
void WritePWSDatumToXml(Xml::Element& element, const PWSDatum& datum,
                        const VelGen::PreferenceEntry* table = nullptr);
// The item `number` (from 1) of a list as WritePWSDatumToXml writes it into the list's element:
// "Key" the number, then the item. `item` is the empty "Preference" element of the item.
void WritePWSListItemToXml(Xml::Element& item, int32_t number, const PWSDatum& datum,
                           const VelGen::PreferenceEntry* table = nullptr);
// Reads what WritePWSDatumToXml wrote; false, with `datum` left as it was, when the element
// holds no readable value tree.
bool ReadPWSDatumFromXml(const Xml::Element& element, PWSDatum& datum);
// The list stored in `element`; a single value is taken as a list of that one value and an
// element without a readable value as an empty list. Answers whether `list` holds items.
bool ImportPWSList(const Xml::Element& element, PWSList& list);
inline bool ImportPWSList(const Xml::Element* element, PWSList& list)
{
  return element && ImportPWSList(*element, list);
}

// A choice as its value: sets the "Value" child to `value` and lists the items of `choices`
// as "ValueDescription" children (replacing those already there).
void SavePopupToXML(Xml::Element& element, int32_t value, const ChoiceModel& choices);

// Numbers in stored text. Doubles and floats are written in the shortest form that reads back
// bit for bit ("0.1", "-0", "1e-310"); infinities as "INF" and "-INF", a NaN as "NaN", the forms
// of an XML Schema double, which number readers take too. Reading takes those, the C library's
// forms ("inf", "nan", "Infinity" in any case, "nan(...)") and plain decimal numbers.
std::string DoubleToStoredText(double value);
std::string FloatToStoredText(float value);
// The whole text (surrounding white space allowed) must be a number: false otherwise, with
// `value` unchanged.
bool StoredTextToDouble(std::string_view text, double& value);
bool StoredTextToFloat(std::string_view text, float& value);
bool StoredTextToInt32(std::string_view text, int32_t& value);

// The text of the "Value" child of `element`, else the element's own character data.
std::string GetStoredValueText(const Xml::Element& element);
// Replaces the "Value" child by one holding `text`.
void SetStoredValueText(Xml::Element& element, const std::string& text);

} // namespace StepKernel
