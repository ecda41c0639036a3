/*
 * Supplies the defaults by which a property object is stored in one of two forms. An object with
 * declared parameters is saved and read record by record; any other goes through a value tree,
 * which derived classes fill and take back by overriding the datum methods.
 */
#include "StepKernel/BasicActionPreference.h"

#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"

namespace StepKernel {

bool BasicActionPreference::writeToFile(void*) const
{
  return true;
}

bool BasicActionPreference::readFromFile(void*)
{
  return true;
}

BasicActionPreference::~BasicActionPreference() = default;

std::string BasicActionPreference::GetContent() const
{
  return {};
}

const VelGen::PreferenceEntry* BasicActionPreference::GetPropertyNames() const
{
  return nullptr;
}

bool BasicActionPreference::SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const
{
  // The cast is needed because GetParameters is not const; the list is only passed on for writing
  // here.
  if (ActivityParameterList* composed = const_cast<BasicActionPreference*>(this)->GetParameters()) {
    ConvertParametersToXML(*composed, element, filter);
    return true;
  }
  PWSDatum datum;
  SaveToPWSDatum(datum);
  // A datum left as none writes nothing, and the answer is still true.
  if (!datum.IsNone())
    WritePWSDatumToXml(element, datum, GetPropertyNames());
  return true;
}

bool BasicActionPreference::ReadFromXml(const Xml::Element& element)
{
  if (ActivityParameterList* composed = GetParameters()) {
    ReadParametersFromXML(*composed, element);
    return true;
  }
  PWSDatum datum;
  // ReadFromPWSDatum is skipped when no tree can be read, so the value stays.
  if (ReadPWSDatumFromXml(element, datum))
    ReadFromPWSDatum(datum);
  return true;
}

StoredValue BasicActionPreference::HoldsStoredForm(const Xml::Element&) const
{
  return StoredValue::kUnknown;
}

void BasicActionPreference::SaveToPWSDatum(PWSDatum&) const {}

void BasicActionPreference::ReadFromPWSDatum(const PWSDatum&) {}

ActivityParameterList* BasicActionPreference::GetParameters()
{
  return nullptr;
}

} // namespace StepKernel
