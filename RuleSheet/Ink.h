#pragma once
// One side of a trapping rule: which colours the rule applies to.
#include "RuleSheet/RuleSheetTypes.h"

namespace boost::serialization { class access; }

namespace RuleSheets {

class Ink {
public:
  enum class Type : int32_t {
    AnyColor = 0, ProcessInk = 1, SpotInk = 2, OpaqueInk = 3, Image = 4, Gradient = 5,
    EmptyBackground = 6, RegistrationColor = 7, PrintingMethod = 8
  };
  enum class ProcessInkType : int32_t { Any = 0, Cyan = 1, Magenta = 2, Yellow = 3, Black = 4 };

  Ink();

  Type GetType() const { return mType; }
  void SetType(Type type) { mType = type; }
  ProcessInkType GetProcessInkType() const { return mProcessInkType; }
  void SetProcessInkType(ProcessInkType type) { mProcessInkType = type; }
  double GetDensity() const { return mDensity; }
  void SetDensity(double density) { mDensity = density; }
  bool IsPure() const { return mPure; }
  void SetPure(bool pure) { mPure = pure; }

  // The spot name and the printing method share one slot.
  Uni16String GetSpotName() const { return mName; }
  void SetSpotName(const Uni16String& name) { mName = name; }
  Uni16String GetPrintingMethod() const { return mName; }
  void SetPrintingMethod(const Uni16String& method) { mName = method; }

  // Compares only the fields that count for the type.
  bool operator==(const Ink& other) const;
  bool operator!=(const Ink& other) const { return !(*this == other); }

private:
  friend class boost::serialization::access;
  template <class Archive> void serialize(Archive& archive, unsigned int version);

  Type mType = Type::AnyColor;
  ProcessInkType mProcessInkType = ProcessInkType::Any;
  Uni16String mName;
  double mDensity = 0.0;
  bool mPure = false;
};

} // namespace RuleSheets
