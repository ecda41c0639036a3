#pragma once
// The toolkit's unit service: a fixed table of 25 unit types with their localised symbols and
// factors to the base of their family (millimetres for lengths), conversions of numbers and unit
// texts, and numbered unit selectors that carry the unit, power, number format and base of one
// family of numeric fields and may follow a quantity of the system library's quantity manager.
// Listeners hear 'ussc' with a BroadcastSingleParameter<unsigned int> naming the selector after
// each change of it. Main thread only, apart from the first-use building.
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <string>

namespace VelSys {
class Unit;
}

namespace VelUI {

inline constexpr unsigned long kUnitSelectorChangedMessage = VelSys::FourCC("ussc");

class VelUIUnitManager {
public:
  // What stands before a non-negative number.
  enum SignMode : uint32_t { kSignNone = 0, kSignSpace = 1, kSignPlus = 2 };
  // Which decimals are written.
  enum DigitsMode : uint32_t {
    kDigitsAll = 0,        // every decimal
    kDigitsTrimKeepPoint = 1, // trailing zero decimals dropped, the point kept
    kDigitsTrim = 2,       // trailing zero decimals dropped, and the point when none remains
    kDigitsInteger = 3,    // no decimals, no point
  };
  // The rows of the unit table; kUnitNotFound answers a unit text that names no row.
  enum UnitType : uint32_t {
    kUnitNone = 0,
    kUnitMillimeter = 1,
    kUnitCentimeter = 2,
    kUnitMeter = 3,
    kUnitInch = 4,
    kUnitPoint = 5,
    kUnitMil = 6,
    kUnitPica = 7,
    kUnitPicaPoint = 8,
    kUnitDidot = 9,
    kUnitQ = 10,
    kUnitBai = 11,
    kUnitPercent = 12,
    kUnitPixelsPerInch = 13,
    kUnitPixelsPerMillimeter = 14,
    kUnitPixelsPerCentimeter = 15,
    kUnitBytes = 16,
    kUnitKilobytes = 17,
    kUnitMegabytes = 18,
    kUnitGigabytes = 19,
    kUnitLinesPerInch = 20,
    kUnitLinesPerMillimeter = 21,
    kUnitDegree = 22,
    kUnitDotsPerInch = 23,
    kUnitNoUnit = 24,
    kUnitNotFound = 25,
  };
  // Characters a unit-text buffer of FloatToUnits must hold, terminator included.
  static constexpr unsigned int kUnitTextBufferSize = 16;

  // Stores the selector's base (always true) and sends 'ussc'.
  static bool SetBaseForUnitSelector(unsigned int selector, double base);
  // False for a selector never set.
  static bool GetBaseForUnitSelector(unsigned int selector, double& base);
  // Refuses (false, nothing sent) a type or power of 0.
  static bool SetUnitsForUnitSelector(unsigned int selector, UnitType type, unsigned int power);
  // False for a selector never set or without units.
  static bool GetUnitsForUnitSelector(unsigned int selector, UnitType& type, unsigned int& power);
  // Gives the selector the quantity's unit and precision now, and links it to later changes of
  // the quantity unless the quantity is already linked (the first link of a name stays).
  static void SetQuantityForUnitSelector(unsigned int selector, const std::string& quantity, SignMode sign,
                                         unsigned int integerDigits, DigitsMode mode);
  // Always true; sends 'ussc'.
  static bool SetFormattingParamsForUnitSelector(unsigned int selector, SignMode sign, unsigned int integerDigits,
                                                 unsigned int decimalDigits, DigitsMode mode);
  // False for a selector never set or without units.
  static bool GetFormattingParamsForUnitSelector(unsigned int selector, SignMode& sign, unsigned int& integerDigits,
                                                 unsigned int& decimalDigits, DigitsMode& mode);

  // Unit texts are `length` 16-bit characters, not terminated: a symbol of the table, exactly
  // (or, with `partial`, any run of a symbol), optionally followed by a power in decimal digits.
  static bool IsKnownUnitString(const unsigned short* text, unsigned int length, bool partial);

  // value × (to-base factor)^power.
  static double UnitsToFloat(double value, UnitType type, unsigned int power);
  // With the selector's units; the default units for a selector never set.
  static double UnitsToFloat(double value, unsigned int selector);
  // With the units the text names; else the selector's units, else the default units.
  static double UnitsToFloat(double value, const unsigned short* text, unsigned int length, unsigned int selector);
  // With the units the text names; a bare power takes the given type; else the given units.
  static double UnitsToFloat(double value, const unsigned short* text, unsigned int length, UnitType type,
                             unsigned int power);
  // value × (from-base factor)^power.
  static double FloatToUnits(double value, UnitType type, unsigned int power);
  // The same; a non-null `symbol` (kUnitTextBufferSize characters) receives the unit text, the
  // symbol followed by the power unless it is 1, cut to 15 characters and terminated.
  static double FloatToUnits(double value, UnitType type, unsigned int power, unsigned short* symbol);
  static double FloatToUnits(double value, unsigned int selector, unsigned short* symbol);

  static void SetDefaultUnits(UnitType type, unsigned int power);
  static void GetDefaultUnits(UnitType& type, unsigned int& power);

  static void AddListener(VelSys::Listener* listener);
  static void RemoveListener(VelSys::Listener* listener);

  // The row of a system-library unit; kUnitNone for a unit the table lacks.
  static UnitType GetUnitTypeFromUnit(const VelSys::Unit& unit);
  // The row's localised symbol; empty outside the table.
  static Uni16String GetUnitSymbol(UnitType type);
};

} // namespace VelUI
