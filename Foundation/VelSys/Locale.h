#pragma once
// Numbers, measures and times as the user reads them. Numbers always use '.' as the decimal
// point and no digit grouping, whatever the process locale, so that every text reads back with
// Parse. See docs/units-and-numbers.md.
#include "VelSys/Flags.h"
#include "VelSys/Metric.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <string>

namespace VelSys {

class Time;

enum NumberFormatFlag : uint32_t {
  kNumberFormatTrimZeros = 1,  // drop trailing zero decimals, then a trailing point
  kNumberFormatShowUnit = 2,   // put the unit symbol after the number
  kNumberFormatScaleBytes = 4, // show a data size in B, KB, MB or GB, whichever fits it
};
using NumberFormatFlags = Core::Flags<NumberFormatFlag>;

enum DateTimeFormat : unsigned {
  kDateTimeShort = 0, // "2026-12-12 14:05", local time
};

class Locale {
public:
  // The metric expressed in `unit` with `decimals` digits after the point, rounded to nearest
  // with halves away from zero as the number is written ("2.675" with 2 decimals is "2.68").
  // A negative count writes as many decimals as the value needs; more than 15 count as 15.
  // A metric whose unit does not convert to `unit` is written in its own unit.
  static Uni16String GetString(const Metric& metric, const Unit& unit, int decimals, NumberFormatFlags flags);
  // The time in the given format; every format but the ones listed writes kDateTimeShort.
  static Uni16String GetString(const Time& time, unsigned format = kDateTimeShort);
};

// The number part of Locale::GetString, in UTF-8: never "-0"; values of 1e15 and more in
// exponent form; infinities as "∞" and "-∞", not-a-number as "NaN".
std::string FormatDecimalNumber(double value, int decimals, bool trimZeros);

} // namespace VelSys
