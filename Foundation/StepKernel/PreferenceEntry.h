#pragma once
// One row of the record-field table of a list parameter. The general library owns the name;
// the framework declares it because it reads the table when it writes a list to XML. A table
// is a static array of rows ended by a row with marker 0 and type 5:
//
//   { -1, 7, nullptr, 'Pcli', "ClientFolderName" },
//   { -1, 18, sSeparationPrototype, 'PSOE', "Name" },
//   { 0, 5, nullptr, 0, nullptr },
#include <cstddef>
#include <cstdint>

namespace StepKernel {
class BasicActionPreference;
class ChoiceModel;
} // namespace StepKernel

namespace VelGen {

// The prototype of a field: the choice model of an enumeration field, the property object of
// a field of type 18, else none (write nullptr).
class PreferencePrototype {
public:
  constexpr PreferencePrototype() = default;
  constexpr PreferencePrototype(std::nullptr_t) {}
  constexpr PreferencePrototype(const StepKernel::BasicActionPreference* property) : mProperty(property) {}
  constexpr PreferencePrototype(const StepKernel::ChoiceModel* choices) : mChoices(choices) {}

  const StepKernel::BasicActionPreference* GetProperty() const { return mProperty; }
  const StepKernel::ChoiceModel* GetChoices() const { return mChoices; }

private:
  const StepKernel::BasicActionPreference* mProperty = nullptr;
  const StepKernel::ChoiceModel* mChoices = nullptr;
};

struct PreferenceEntry {
  // Field type codes of the table.
  static constexpr uint16_t kInteger = 0;
  static constexpr uint16_t kReal = 2;
  static constexpr uint16_t kEnd = 5;
  static constexpr uint16_t kText = 7;
  static constexpr uint16_t kEnumeration = 9;
  static constexpr uint16_t kBoolean = 14;
  static constexpr uint16_t kProperty = 18;
  static constexpr uint16_t kDistance = 4096;

  int16_t marker;    // -1 for a field, 0 for the end row
  uint16_t type;     // field type code
  PreferencePrototype prototype;
  uint32_t key;      // four-character key of the field
  const char* name;  // the field's name, UTF-8

  bool IsEnd() const { return marker == 0 || type == kEnd; }
};

} // namespace VelGen

namespace StepKernel {
// The field of `table` with `key`; null when there is none or the table is null.
const VelGen::PreferenceEntry* FindPreferenceEntry(const VelGen::PreferenceEntry* table, uint32_t key);
} // namespace StepKernel
