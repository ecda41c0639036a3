#pragma once
// The base of property objects: parameter values that write and read their own stored form
// (type code 18). See docs/stored-parameters.md for the forms.
#include "StepKernel/ActivityParameterList.h"
#include <string>

namespace Xml {
class Element;
}
namespace VelGen {
struct PreferenceEntry;
}
class PWSDatum;

namespace StepKernel {

class XMLParameterFilter;
enum class StoredValue;

class BasicActionPreference {
public:
  BasicActionPreference() = default;
  BasicActionPreference(const BasicActionPreference&) = default;
  BasicActionPreference& operator=(const BasicActionPreference&) = default;

  // Old binary preference files: nothing is written or read; both answer true.
  virtual bool writeToFile(void* file) const;
  virtual bool readFromFile(void* file);
  virtual ~BasicActionPreference();
  // What the value names ("SeparationName", "LayerName"); written as the "Content" attribute.
  // Empty by default.
  virtual std::string GetContent() const;
  // The record-field table of a list; null by default.
  virtual const VelGen::PreferenceEntry* GetPropertyNames() const;
  // Writes the value into the parameter element. By default: the declared parameters of a
  // composed object (GetParameters) as "Preference" children, else the value tree that
  // SaveToPWSDatum makes, when it makes one.
  virtual bool SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const;
  // Reads what SaveToXml wrote. By default the composed parameters, else the value tree given
  // to ReadFromPWSDatum. Content it cannot read leaves the value as it was.
  virtual bool ReadFromXml(const Xml::Element& element);
  // Whether a "Preference" element is the form SaveToXml writes of the value, as far as a
  // comparison of the values takes it (StepKernel::HoldsStoredValue); by default kUnknown. A class
  // that answers otherwise writes the form it tells of, whatever derives from it.
  virtual StoredValue HoldsStoredForm(const Xml::Element& stored) const;
  // The value as a value tree; by default nothing (the datum is left as it is).
  virtual void SaveToPWSDatum(PWSDatum& datum) const;
  virtual void ReadFromPWSDatum(const PWSDatum& datum);
  // The declared parameters of a composed object; null for a plain one.
  virtual ActivityParameterList* GetParameters();
};

} // namespace StepKernel
