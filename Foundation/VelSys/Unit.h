#pragma once
// Units of measure. A unit belongs to one dimension and has a size, a ratio of two numbers,
// in the base unit of that dimension; values convert between units of one dimension only.
// See docs/units-and-numbers.md.
#include <cstdint>
#include <string>
#include <string_view>

namespace VelSys {

enum class Dimension : uint8_t {
  kNumber,     // plain numbers and fractions; base: the number itself (percent is 1/100)
  kLength,     // base: millimetre
  kResolution, // pixels or dots per length; base: per millimetre
  kRuling,     // screen lines per length; base: per millimetre
  kDataSize,   // base: byte
  kAngle,      // base: degree
};

class Unit {
public:
  // The plain number: no symbol, size 1.
  Unit();
  // A unit of `numerator / denominator` base units. A unit whose numerator or denominator is
  // not a positive finite number is invalid: it converts to and from nothing.
  Unit(Dimension dimension, double numerator, double denominator, std::string symbol);

  Dimension GetDimension() const { return mDimension; }
  // Base units per unit.
  double GetFactor() const { return mNumerator / mDenominator; }
  double GetNumerator() const { return mNumerator; }
  double GetDenominator() const { return mDenominator; }
  // The symbol shown after numbers (UTF-8); empty for the plain number.
  const std::string& GetSymbol() const { return mSymbol; }
  bool IsValid() const;

private:
  Dimension mDimension;
  double mNumerator;
  double mDenominator;
  std::string mSymbol;
};

// The same unit: the same dimension, size and symbol (so dots per inch is not pixels per
// inch, although the two convert into each other).
bool operator==(const Unit& a, const Unit& b);
bool operator!=(const Unit& a, const Unit& b);

// Whether a value in `from` can be expressed in `to`: both valid, of one dimension.
bool CanConvert(const Unit& from, const Unit& to);
// `value` in `from` expressed in `to`; the value unchanged when the units do not convert.
double ConvertValue(double value, const Unit& from, const Unit& to);

// The unit a typed symbol names, ignoring ASCII case ("mm", "Inch", "\"", "pica pt", "%",
// "KB", "°"); false when none.
bool FindUnitBySymbol(std::string_view symbol, Unit& unit);

// The units of the library.
const Unit& GetMillimeterUnit();
const Unit& GetCentimeterUnit();
const Unit& GetMeterUnit();
const Unit& GetInchUnit();
const Unit& GetPointUnit();      // 1/72 inch
const Unit& GetMilUnit();        // 1/1000 inch
const Unit& GetPicaUnit();       // 12 points
const Unit& GetPicaPointUnit();  // 1/72.27 inch
const Unit& GetDidotPointUnit(); // 0.376 mm
const Unit& GetQUnit();          // 0.25 mm
const Unit& GetBaiUnit();        // 2.238 mm
const Unit& GetPercentageUnit(); // 1/100 of the plain number
const Unit& GetPixelsPerInchUnit();
const Unit& GetPixelsPerMillimeterUnit();
const Unit& GetPixelsPerCentimeterUnit();
const Unit& GetDotsPerInchUnit();
const Unit& GetLinesPerInchUnit();
const Unit& GetLinesPerMillimeterUnit();
const Unit& GetByteUnit();
const Unit& GetKilobyteUnit();   // 1024 bytes
const Unit& GetMegabyteUnit();   // 1024^2 bytes
const Unit& GetGigabyteUnit();   // 1024^3 bytes
const Unit& GetDegreeUnit();

} // namespace VelSys
