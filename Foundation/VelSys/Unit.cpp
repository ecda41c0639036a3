#include "VelSys/Unit.h"

#include "VelSys/Uni16String.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace VelSys {

namespace {

// Sizes are ratios of whole numbers, so that the product of two of them is exact and a
// conversion between round values (an inch in millimetres and back) rounds only once.
struct BuiltInUnit {
  Dimension dimension;
  double numerator;
  double denominator;
  const char* symbol;
  const char* aliases[5]; // further typed spellings, null-ended
};

enum BuiltIn : std::size_t {
  kMillimetre, kCentimetre, kMetre, kInch, kPoint, kMil, kPica, kPicaPoint, kDidotPoint, kQ, kBai,
  kPercentage, kPixelsPerInch, kPixelsPerMillimetre, kPixelsPerCentimetre, kDotsPerInch,
  kLinesPerInch, kLinesPerMillimetre, kByte, kKilobyte, kMegabyte, kGigabyte, kDegree,
  kBuiltInCount
};

constexpr BuiltInUnit kBuiltIns[kBuiltInCount] = {
    {Dimension::kLength, 1, 1, "mm", {"millimeter", "millimetre", "millimeters", "millimetres", nullptr}},
    {Dimension::kLength, 10, 1, "cm", {"centimeter", "centimetre", "centimeters", "centimetres", nullptr}},
    {Dimension::kLength, 1000, 1, "m", {"meter", "metre", "meters", "metres", nullptr}},
    {Dimension::kLength, 254, 10, "in", {"inch", "inches", "\"", "\xE2\x80\xB3", nullptr}},
    {Dimension::kLength, 254, 720, "pt", {"point", "points", nullptr}},
    {Dimension::kLength, 254, 10000, "mil", {"mils", nullptr}},
    {Dimension::kLength, 254, 60, "pc", {"pica", "picas", nullptr}},
    {Dimension::kLength, 25400, 72270, "ppt", {"pica pt", "pica point", "pica points", nullptr}},
    {Dimension::kLength, 376, 1000, "dd", {"didot", "didot point", "didot points", nullptr}},
    {Dimension::kLength, 1, 4, "Q", {nullptr}},
    {Dimension::kLength, 2238, 1000, "bai", {nullptr}},
    {Dimension::kNumber, 1, 100, "%", {"percent", nullptr}},
    {Dimension::kResolution, 10, 254, "ppi", {nullptr}},
    {Dimension::kResolution, 1, 1, "ppmm", {nullptr}},
    {Dimension::kResolution, 1, 10, "ppcm", {nullptr}},
    {Dimension::kResolution, 10, 254, "dpi", {nullptr}},
    {Dimension::kRuling, 10, 254, "lpi", {nullptr}},
    {Dimension::kRuling, 1, 1, "lpmm", {nullptr}},
    {Dimension::kDataSize, 1, 1, "B", {"byte", "bytes", nullptr}},
    {Dimension::kDataSize, 1024, 1, "KB", {nullptr}},
    {Dimension::kDataSize, 1048576, 1, "MB", {nullptr}},
    {Dimension::kDataSize, 1073741824, 1, "GB", {nullptr}},
    {Dimension::kAngle, 1, 1, "\xC2\xB0", {"deg", "degree", "degrees", nullptr}},
};

const Unit& Get(BuiltIn which)
{
  static const std::array<Unit, kBuiltInCount> units = [] {
    std::array<Unit, kBuiltInCount> made;
    for (std::size_t i = 0; i < kBuiltInCount; ++i)
      made[i] = Unit(kBuiltIns[i].dimension, kBuiltIns[i].numerator, kBuiltIns[i].denominator, kBuiltIns[i].symbol);
    return made;
  }();
  return units[which];
}

bool IsPositiveFinite(double value)
{
  return std::isfinite(value) && value > 0.0;
}

} // namespace

Unit::Unit() : mDimension(Dimension::kNumber), mNumerator(1.0), mDenominator(1.0) {}

Unit::Unit(Dimension dimension, double numerator, double denominator, std::string symbol)
    : mDimension(dimension), mNumerator(numerator), mDenominator(denominator), mSymbol(std::move(symbol))
{
}

bool Unit::IsValid() const
{
  return IsPositiveFinite(mNumerator) && IsPositiveFinite(mDenominator);
}

bool operator==(const Unit& a, const Unit& b)
{
  return a.GetDimension() == b.GetDimension() && a.GetSymbol() == b.GetSymbol()
         && a.GetNumerator() * b.GetDenominator() == b.GetNumerator() * a.GetDenominator();
}

bool operator!=(const Unit& a, const Unit& b)
{
  return !(a == b);
}

bool CanConvert(const Unit& from, const Unit& to)
{
  return from.IsValid() && to.IsValid() && from.GetDimension() == to.GetDimension();
}

double ConvertValue(double value, const Unit& from, const Unit& to)
{
  if (!CanConvert(from, to))
    return value;
  // One multiplication and one division of exact products: an inch in points is exactly 72.
  const double numerator = from.GetNumerator() * to.GetDenominator();
  const double denominator = from.GetDenominator() * to.GetNumerator();
  if (numerator == denominator)
    return value;
  return value * numerator / denominator;
}

bool FindUnitBySymbol(std::string_view symbol, Unit& unit)
{
  if (symbol.empty() || symbol.find('\0') != std::string_view::npos)
    return false;
  const std::string text(symbol);
  for (std::size_t i = 0; i < kBuiltInCount; ++i) {
    bool found = strcomign(text.c_str(), kBuiltIns[i].symbol) == 0;
    for (const char* const* alias = kBuiltIns[i].aliases; !found && *alias; ++alias)
      found = strcomign(text.c_str(), *alias) == 0;
    if (found) {
      unit = Get(static_cast<BuiltIn>(i));
      return true;
    }
  }
  return false;
}

const Unit& GetMillimeterUnit() { return Get(kMillimetre); }
const Unit& GetCentimeterUnit() { return Get(kCentimetre); }
const Unit& GetMeterUnit() { return Get(kMetre); }
const Unit& GetInchUnit() { return Get(kInch); }
const Unit& GetPointUnit() { return Get(kPoint); }
const Unit& GetMilUnit() { return Get(kMil); }
const Unit& GetPicaUnit() { return Get(kPica); }
const Unit& GetPicaPointUnit() { return Get(kPicaPoint); }
const Unit& GetDidotPointUnit() { return Get(kDidotPoint); }
const Unit& GetQUnit() { return Get(kQ); }
const Unit& GetBaiUnit() { return Get(kBai); }
const Unit& GetPercentageUnit() { return Get(kPercentage); }
const Unit& GetPixelsPerInchUnit() { return Get(kPixelsPerInch); }
const Unit& GetPixelsPerMillimeterUnit() { return Get(kPixelsPerMillimetre); }
const Unit& GetPixelsPerCentimeterUnit() { return Get(kPixelsPerCentimetre); }
const Unit& GetDotsPerInchUnit() { return Get(kDotsPerInch); }
const Unit& GetLinesPerInchUnit() { return Get(kLinesPerInch); }
const Unit& GetLinesPerMillimeterUnit() { return Get(kLinesPerMillimetre); }
const Unit& GetByteUnit() { return Get(kByte); }
const Unit& GetKilobyteUnit() { return Get(kKilobyte); }
const Unit& GetMegabyteUnit() { return Get(kMegabyte); }
const Unit& GetGigabyteUnit() { return Get(kGigabyte); }
const Unit& GetDegreeUnit() { return Get(kDegree); }

} // namespace VelSys
