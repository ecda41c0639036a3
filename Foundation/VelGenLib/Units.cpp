/*
 * Keeps the current units for distances, text sizes and vectorize values, and converts between
 * typed text and whole internal units. The public read and write functions differ in the unit they
 * pass on: all go through ReadInUnit or WriteInUnit, which get units per inch for a code and scale
 * by VelDB::getppi(). The settings are process-wide. Distance and text units are checked when set,
 * whereas scauni can be written directly and is therefore checked when used.
 */
#include "VelGenLib/Units.h"

#include "VelDB/VelDB.h"
#include "VelGenLib/Numbers.h"
#include "VelSys/Uni16String.h"
#include "VelSys/Unit.h"
#include "VelSys/VelMath.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace VelGen {

int scauni = kUnitScanPixel;

namespace {

struct UnitInfo {
  int code;
  const char* name;          // the stored and shown spelling
  double perInch;            // 0 for the scan pixel, whose size is the scan resolution
  int decimals;
  const char* aliases[4];    // further accepted spellings, null-ended
};

// Codes are searched for, not used as indexes, so they need not follow the row order. A row's
// aliases must leave room for the closing null, because FindUnitCode walks the list until it meets
// one.
constexpr UnitInfo kUnits[] = {
    {kUnitInch, "in", 1.0, 4, {"inch", "inches", "\"", nullptr}},
    {kUnitMillimetre, "mm", 25.4, 2, {"millimeter", "millimetre", nullptr}},
    {kUnitCentimetre, "cm", 2.54, 3, {"centimeter", "centimetre", nullptr}},
    {kUnitScanPixel, "px", 0.0, 1, {"pixel", "pixels", "scan_pix", nullptr}},
    {kUnitMil, "mil", 1000.0, 1, {"mils", nullptr}},
    {kUnitPicaPoint, "ppt", 72.27, 0, {"pica point", "pica pt", nullptr}},
    {kUnitPoint, "pt", 72.0, 2, {"point", "points", "ps pt", nullptr}},
    {kUnitQ, "Q", 101.6, 1, {nullptr}},
    {kUnitBai, "bai", 25.4 / 2.238, 2, {nullptr}},
};

constexpr double kDefaultScanResolution = 300.0;

// The distance and text settings hold only codes that pass IsDistanceUnit, so looking up their
// names does not yield null.
std::atomic<int> gDistanceUnit{kUnitMillimetre};
std::atomic<int> gTextUnit{kUnitPoint};
std::atomic<double> gScanResolution{kDefaultScanResolution};

const UnitInfo* FindUnit(int code)
{
  for (const UnitInfo& unit : kUnits)
    if (unit.code == code)
      return &unit;
  return nullptr;
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimBlanks(std::string_view text)
{
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Scales by perInch / getppi(): 5669 units in millimetres are 5669 * 25.4 / 72000, about 1.9999,
// written as 2. A non-null text must have room for kNumberTextSize characters.
char* WriteInUnit(int internal, int code, char* text)
{
  if (!text)
    return text;
  const double perInch = GetUnitsPerInch(code);
  const double value = static_cast<double>(internal) * perInch / VelDB::getppi();
  doutostr(value, text, 0, GetUnitDecimals(code), true);
  return text;
}

// `defaultCode` when the text names no unit; `allowScanPixel` lets "px" through.
int ReadInUnit(const char* text, int* result, int defaultCode, bool allowScanPixel)
{
  // Every failure returns 1 before the result is written, so the caller's value survives.
  if (!text || !result)
    return 1;
  std::string_view rest = TrimBlanks(text);
  double number = 0.0;
  const std::size_t used = ReadDecimalNumber(rest, number);
  if (used == 0)
    return 1;
  // What follows the number must be a unit name as a whole or nothing; in 1 mm 2 the rest is mm 2,
  // which matches none.
  rest = TrimBlanks(rest.substr(used));
  int code = defaultCode;
  if (!rest.empty()) {
    code = FindUnitCode(rest);
    if (code < 0 || (code == kUnitScanPixel && !allowScanPixel))
      return 1;
  }
  // Unknown codes give 0 here, so the test that follows also keeps the conversion from dividing by
  // zero.
  const double perInch = GetUnitsPerInch(code);
  if (perInch <= 0.0)
    return 1;
  // The product first, as the activities convert their defaults.
  const double internal = VelDB::getppi() * number / perInch;
  // The bounds are where rounding would leave the int range: 2147483647.4 still rounds down to the
  // largest int, while 2147483647.5 would round up past it.
  if (!std::isfinite(internal) || internal >= 2147483647.5 || internal <= -2147483648.5)
    return 1;
  *result = VelSys::iround(internal);
  return 0;
}

// scauni may hold a code without a table row, in which case millimetres are used.
int VectorUnit()
{
  return FindUnit(scauni) ? scauni : kUnitMillimetre;
}

} // namespace

// Built on the first call and shared by later ones, so the reference stays valid and getppi() is
// read once for it.
const VelSys::Unit& GetPagoraDistanceUnit()
{
  // In millimetres: 25.4 / getppi(), kept as whole numbers so that an inch converts exactly.
  static const VelSys::Unit unit(VelSys::Dimension::kLength, 254.0, 10.0 * VelDB::getppi(), std::string());
  return unit;
}

void numbersinit()
{
  gDistanceUnit = kUnitMillimetre;
  gTextUnit = kUnitPoint;
  gScanResolution = kDefaultScanResolution;
  scauni = kUnitScanPixel;
}

int getuni()
{
  return gDistanceUnit;
}

bool setuni(int code)
{
  if (!IsDistanceUnit(code))
    return false;
  gDistanceUnit = code;
  return true;
}

int gettexuni()
{
  return gTextUnit;
}

bool settexuni(int code)
{
  if (!IsDistanceUnit(code))
    return false;
  gTextUnit = code;
  return true;
}

const char* numunistr()
{
  return GetUnitString(gDistanceUnit);
}

const char* texunistr()
{
  return GetUnitString(gTextUnit);
}

std::string GetDistinctUnitString()
{
  return numunistr();
}

bool SetDistinctUnitString(std::string_view text)
{
  // An unknown name becomes -1, which setuni refuses, so the old unit stays.
  return setuni(FindUnitCode(TrimBlanks(text)));
}

std::string GetDistinctTextUnitString()
{
  return texunistr();
}

bool SetDistinctTextUnitString(std::string_view text)
{
  return settexuni(FindUnitCode(TrimBlanks(text)));
}

const char* GetUnitString(int code)
{
  const UnitInfo* unit = FindUnit(code);
  return unit ? unit->name : nullptr;
}

double GetUnitsPerInch(int code)
{
  // The table holds 0 for the scan pixel, so the resolution has to be answered before the lookup.
  if (code == kUnitScanPixel)
    return gScanResolution;
  const UnitInfo* unit = FindUnit(code);
  return unit ? unit->perInch : 0.0;
}

int GetUnitDecimals(int code)
{
  const UnitInfo* unit = FindUnit(code);
  return unit ? unit->decimals : -1;
}

bool IsDistanceUnit(int code)
{
  return code != kUnitScanPixel && FindUnit(code) != nullptr;
}

int FindUnitCode(std::string_view text)
{
  // The comparison below works on null-ended strings, so text with a null character inside would
  // otherwise match on its first part alone.
  if (text.empty() || text.find('\0') != std::string_view::npos)
    return -1;
  const std::string name(text);
  for (const UnitInfo& unit : kUnits) {
    if (VelSys::strcomign(name.c_str(), unit.name) == 0)
      return unit.code;
    for (const char* const* alias = unit.aliases; *alias; ++alias)
      if (VelSys::strcomign(name.c_str(), *alias) == 0)
        return unit.code;
  }
  return -1;
}

char* distostr(const int* distance, char* text)
{
  return WriteInUnit(distance ? *distance : 0, gDistanceUnit, text);
}

int strtodis(const char* text, int* distance)
{
  return ReadInUnit(text, distance, gDistanceUnit, false);
}

char* textostr(const int* size, char* text)
{
  return WriteInUnit(size ? *size : 0, gTextUnit, text);
}

int strtotex(const char* text, int* size)
{
  return ReadInUnit(text, size, gTextUnit, false);
}

void numsca(double resolution)
{
  // Rejecting infinity, NaN and values up to 0 keeps the resolution usable as a divisor.
  if (std::isfinite(resolution) && resolution > 0.0)
    gScanResolution = resolution;
}

double getsca()
{
  return gScanResolution;
}

char* vectostr(const int* value, char* text)
{
  return WriteInUnit(value ? *value : 0, VectorUnit(), text);
}

int strtovec(const char* text, int* value)
{
  return ReadInUnit(text, value, VectorUnit(), true);
}

} // namespace VelGen
