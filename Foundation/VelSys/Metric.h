#pragma once
// A value with its unit.
#include "VelSys/Unit.h"

namespace VelSys {

class Metric {
public:
  // 0 as a plain number.
  Metric() = default;
  Metric(double value, const Unit& unit) : mValue(value), mUnit(unit) {}

  double GetValue() const { return mValue; }
  void SetValue(double value) { mValue = value; }
  const Unit& GetUnit() const { return mUnit; }
  // Another unit for the same number, without converting.
  void SetUnit(const Unit& unit) { mUnit = unit; }

  // Re-expresses the metric in `unit`. Answers false, leaving the metric as it was, when its
  // unit does not convert to `unit`.
  bool Convert(const Unit& unit);
  // The value expressed in `unit`; the value itself when the units do not convert.
  double GetValueIn(const Unit& unit) const { return ConvertValue(mValue, mUnit, unit); }

private:
  double mValue = 0.0;
  Unit mUnit;
};

} // namespace VelSys
