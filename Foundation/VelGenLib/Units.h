#pragma once
// Units of length and their texts. Distances and text sizes are integer counts of internal
// units, VelDB::getppi() of them per inch; the user reads and types them in the current
// distance unit (getuni) or text unit (gettexuni). Number texts always use '.' as the decimal
// point, whatever the process locale. See docs/units-and-numbers.md.
#include <cstddef>
#include <string>
#include <string_view>

namespace VelSys {
class Unit;
}

namespace VelGen {

// Unit codes. The scan pixel is only a unit of the vectorize functions (scauni).
constexpr int kUnitInch = 0;
constexpr int kUnitMillimetre = 1;
constexpr int kUnitCentimetre = 2;
constexpr int kUnitScanPixel = 3;
constexpr int kUnitMil = 6;
constexpr int kUnitPicaPoint = 7;   // 1/72.27 inch
constexpr int kUnitPoint = 8;       // 1/72 inch
constexpr int kUnitQ = 10;          // 0.25 mm
constexpr int kUnitBai = 11;        // 2.238 mm

// The system-library unit of the stored distances and text sizes: one VelDB::getppi()-th of an
// inch, of the length dimension, with no symbol of its own.
const VelSys::Unit& GetPagoraDistanceUnit();

// The text writers below never write more bytes than this, the closing zero included.
constexpr std::size_t kNumberTextSize = 56;

// Back to the start-up state: distance unit millimetre, text unit point, vectorize unit scan
// pixel at 300 pixels per inch.
void numbersinit();

// The current distance unit. setuni refuses (false, unit unchanged) a code that is not a
// distance unit.
int getuni();
bool setuni(int code);
// The current text-size unit; the same codes.
int gettexuni();
bool settexuni(int code);

// The short names of the current units ("mm", "pt"), as the user sees them after numbers.
const char* numunistr();
const char* texunistr();

// The units as stored in the preferences: their short names. The setters also take the
// other accepted spellings (see FindUnitCode) and refuse (false, unit unchanged) any other
// text.
std::string GetDistinctUnitString();
bool SetDistinctUnitString(std::string_view text);
std::string GetDistinctTextUnitString();
bool SetDistinctTextUnitString(std::string_view text);

// Facts of a unit code; for a code that is no unit: null, 0, -1.
const char* GetUnitString(int code);
double GetUnitsPerInch(int code);     // the scan pixel answers the current scan resolution
int GetUnitDecimals(int code);        // decimals shown after the point
bool IsDistanceUnit(int code);        // every unit but the scan pixel
// The unit a text names, ignoring ASCII case ("mm", "in", "inch", "\"", "pt", ...); -1 when
// none.
int FindUnitCode(std::string_view text);

// A distance in internal units as text in the current distance unit, with the unit's
// decimals and without trailing zeros or a trailing point ("25.4", "-3", "0"); no unit name.
// Returns `text`.
char* distostr(const int* distance, char* text);
// Reads a distance: optional white space, a decimal number with an optional sign, an
// optional unit name (else the current distance unit), optional white space. Answers 0 and
// sets *distance to the nearest internal unit (halves away from zero); answers non-zero and
// leaves *distance unchanged for any other text, a null text or a distance beyond the int
// range.
int strtodis(const char* text, int* distance);
// The same for text sizes in the current text unit.
char* textostr(const int* size, char* text);
int strtotex(const char* text, int* size);

// The unit of vectostr and strtovec; an unknown code counts as millimetre.
extern int scauni;
// Sets the scan resolution in pixels per inch that the scan pixel unit uses; a resolution
// that is not a positive finite number is ignored.
void numsca(double resolution);
double getsca();
// As distostr and strtodis, in the unit scauni (a text may name any unit, the scan pixel
// "px" included).
char* vectostr(const int* value, char* text);
int strtovec(const char* text, int* value);

} // namespace VelGen
