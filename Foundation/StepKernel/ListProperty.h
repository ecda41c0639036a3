#pragma once
// The base of list parameters: rows held as a PWSList (usually of PWSRecords), described by a
// record-field table. It writes the value that SaveToPWSDatum makes (by default its own list
// part) as the list form, naming the record fields from the table, and reads that form back
// through ReadFromPWSDatum (by default into its own list part).
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/PWSDatum.h"

namespace StepKernel {

class ListProperty : public BasicActionPreference, public PWSList {
public:
  explicit ListProperty(const VelGen::PreferenceEntry* table = nullptr) : mPropertyNames(table) {}
  ~ListProperty() override;

  const VelGen::PreferenceEntry* GetPropertyNames() const override { return mPropertyNames; }
  void SetPropertyNames(const VelGen::PreferenceEntry* table) { mPropertyNames = table; }

  bool SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const override;
  bool ReadFromXml(const Xml::Element& element) override;
  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

protected:
  const VelGen::PreferenceEntry* mPropertyNames;
};

} // namespace StepKernel
