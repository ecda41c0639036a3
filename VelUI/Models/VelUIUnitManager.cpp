/*
 * Converts numbers between units and their family's base, reads and writes unit texts, and keeps
 * one record per selector. The state lives in one UnitManagerImpl, reached through Impl(), which
 * owns the unit table, the records, the default units, the quantity links and the broadcaster. A
 * number goes in through UnitsToFloat and out through FloatToUnits, which multiply by inverse
 * factors raised to the power. A change of a linked quantity arrives in ListenToMessageSelf, goes
 * into the selector's record through ApplyQuantity and leaves as 'ussc'. The selector setters
 * create a missing record; getters and conversions do not.
 */
#include "VelUI/Models/VelUIUnitManager.h"

#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include "VelUI/Core/VelUILocalization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace VelUI {

namespace {

using UnitType = VelUIUnitManager::UnitType;
using SignMode = VelUIUnitManager::SignMode;
using DigitsMode = VelUIUnitManager::DigitsMode;

constexpr const char* kSymbolTable = "VelUIFramework";

struct UnitRow {
  const char* key;
  const char* englishSymbol; // shown when the string table lacks the key
  // A value times this factor is in the base: 2 in are 2 × 25.4 = 50.8 mm, 3 KB are 3 × 1024 =
  // 3072 bytes.
  double toBase;
};

// The factors are those of the system library's units of the same rows, but dots per inch,
// which the table keeps unconverted.
const UnitRow kUnitRows[] = {
    {"", "", 1.0},
    {"MM", "mm", 1.0},
    {"CM", "cm", 10.0},
    {"M", "m", 1000.0},
    {"INCH", "in", 25.4},
    {"PT", "pt", 25.4 / 72.0},
    {"MIL", "mil", 0.0254},
    {"PICA", "pc", 25.4 / 6.0},
    {"PICAPOINT", "ppt", 0.3513666666666667},
    {"DIDOT", "dd", 0.376},
    {"Q", "Q", 0.25},
    {"BAI", "bai", 2.238},
    {"%", "%", 0.01},
    {"PPI", "ppi", 1.0 / 25.4},
    {"PPMM", "ppmm", 1.0},
    {"PPCM", "ppcm", 0.1},
    {"BYTES", "B", 1.0},
    {"KB", "KB", 1024.0},
    {"MB", "MB", 1048576.0},
    {"GB", "GB", 1073741824.0},
    {"LPI", "lpi", 1.0 / 25.4},
    {"LPMM", "lpmm", 1.0},
    {"DEGREE", "°", 1.0},
    {"DPI", "dpi", 1.0},
    {"NONE", "", 1.0},
};
constexpr uint32_t kNumberOfRows = sizeof(kUnitRows) / sizeof(kUnitRows[0]);
// The row index is the UnitType value, so the rows must stand in the order of the enum. The
// assertion catches a missing or extra row, but not two rows swapped.
static_assert(kNumberOfRows == VelUIUnitManager::kUnitNotFound);

// A row as used at run time: the symbol already localised, and the factor in both directions,
// fromBase being 1 / toBase.
struct UnitParams {
  Uni16String symbol;
  double toBase = 1.0;
  double fromBase = 1.0;
};

// Starts without units (type and power 0). Setting only a base or a number format creates such a
// record, for which the unit and format getters still answer false.
struct FormatRecord {
  UnitType type = VelUIUnitManager::kUnitNone;
  unsigned int power = 0;
  SignMode sign = VelUIUnitManager::kSignNone;
  unsigned int integerDigits = 0;
  unsigned int decimalDigits = 3;
  DigitsMode digitsMode = VelUIUnitManager::kDigitsAll;
  double base = 1.0;

  bool HasUnits() const { return type != 0 && power != 0; }
};

struct LinkRecord {
  unsigned int selector = 0;
  SignMode sign = VelUIUnitManager::kSignNone;
  unsigned int integerDigits = 0;
  DigitsMode digitsMode = VelUIUnitManager::kDigitsAll;
};

// The symbol of a row: the string table's text, else the English one. A key the table lacks
// comes back as the composed key itself, which is no symbol.
Uni16String FetchSymbol(const UnitRow& row)
{
  const unsigned int category = VelSys::FourCC("supp");
  const unsigned int module = VelSys::FourCC("unit");
  const Uni16String text = VelUILocalization::GetString(category, module, row.key, kSymbolTable, row.englishSymbol);
  // Rows with an English symbol have a fallback text; for the others a missing key would show its
  // composed key as the symbol.
  if (*row.englishSymbol == 0) {
    const std::string composed = VelUILocalization::ComposeKey(category, module, row.key);
    if (text == Uni16String(composed.begin(), composed.end()))
      return Uni16String();
  }
  return text;
}

double ApplyPower(double value, double factor, unsigned int power)
{
  if (power == 0)
    return value;
  // The factor counts once per dimension: 2 in² are 2 × 25.4² = 1290.32 mm².
  return value * std::pow(factor, static_cast<double>(power));
}

class UnitManagerImpl : public VelSys::Listener {
public:
  UnitManagerImpl()
  {
    for (uint32_t type = 0; type < kNumberOfRows; ++type) {
      UnitParams params;
      params.symbol = FetchSymbol(kUnitRows[type]);
      params.toBase = kUnitRows[type].toBase;
      params.fromBase = 1.0 / params.toBase;
      mUnits.emplace(static_cast<UnitType>(type), std::move(params));
    }
    VelSys::QuantityManager::Instance()->AddListener(this);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The cast below rests on this test: only this message from this sender is taken to carry a
    // quantity name.
    if (message != VelSys::kQuantityChangedMessage || sender != VelSys::QuantityManager::Instance() || !parameter)
      return true;
    const auto& name = static_cast<VelSys::BroadcastSingleParameter<std::string>*>(parameter)->GetValue();
    const auto link = mLinks.find(name);
    if (link != mLinks.end()) {
      const LinkRecord record = link->second;
      ApplyQuantity(record.selector, name, record.sign, record.integerDigits, record.digitsMode);
    }
    return true;
  }

  const UnitParams* FindParams(UnitType type) const
  {
    const auto found = mUnits.find(type);
    return found == mUnits.end() ? nullptr : &found->second;
  }
  // A type outside the table counts as factor 1, so its values pass unconverted.
  double ToBase(UnitType type) const
  {
    const UnitParams* params = FindParams(type);
    return params ? params->toBase : 1.0;
  }
  double FromBase(UnitType type) const
  {
    const UnitParams* params = FindParams(type);
    return params ? params->fromBase : 1.0;
  }

  // Creates a missing record, so it serves the setters; readers use FindRecord, which keeps "never
  // set" visible.
  FormatRecord& Record(unsigned int selector) { return mRecords[selector]; }
  const FormatRecord* FindRecord(unsigned int selector) const
  {
    const auto found = mRecords.find(selector);
    return found == mRecords.end() ? nullptr : &found->second;
  }

  void SendChanged(unsigned int selector) const
  {
    // The parameter ends with this call, so a listener must copy the selector and not keep the
    // pointer.
    VelSys::BroadcastSingleParameter<unsigned int> parameter(selector);
    mBroadcaster.DoSendMessage(kUnitSelectorChangedMessage, &parameter);
  }

  void Link(unsigned int selector, const std::string& quantity, SignMode sign, unsigned int integerDigits,
            DigitsMode mode)
  {
    // emplace leaves an existing entry alone: if selectors 5 and 9 name the same quantity in turn,
    // its later changes reach 5 only. One selector may still be linked to several quantities.
    mLinks.emplace(quantity, LinkRecord{selector, sign, integerDigits, mode});
  }

  void ApplyQuantity(unsigned int selector, const std::string& quantity, SignMode sign, unsigned int integerDigits,
                     DigitsMode mode)
  {
    VelSys::QuantityManager* quantities = VelSys::QuantityManager::Instance();
    // A unit the table lacks gives kUnitNone; the record then counts as having no units although
    // its power is 1.
    const UnitType type = VelUIUnitManager::GetUnitTypeFromUnit(quantities->GetUnit(quantity));
    const unsigned int decimals = static_cast<unsigned int>(quantities->GetPrecision(quantity));
    FormatRecord& record = Record(selector);
    record.type = type;
    record.power = 1;
    // Two messages go out per change. At this one the record has the new unit but still the old
    // number format; the format is complete only at the second, and whatever a listener writes
    // into it in between is overwritten.
    SendChanged(selector);
    FormatRecord& again = Record(selector);
    again.sign = sign;
    again.integerDigits = integerDigits;
    again.digitsMode = mode;
    again.decimalDigits = decimals;
    SendChanged(selector);
  }

  // Answers the row, or kUnitNotFound; `power` receives the trailing power (1 without one).
  UnitType FindUnit(const unsigned short* text, unsigned int length, bool partial, unsigned int& power) const
  {
    // Trailing digits are the power: "mm2" splits into the symbol "mm" and 2, while a plain "mm"
    // keeps power 1.
    unsigned int symbolLength = length;
    while (symbolLength > 0 && text[symbolLength - 1] >= '0' && text[symbolLength - 1] <= '9')
      --symbolLength;
    power = 1;
    if (symbolLength < length) {
      unsigned long long number = 0;
      for (unsigned int i = symbolLength; i < length; ++i) {
        number = number * 10 + static_cast<unsigned long long>(text[i] - '0');
        // Tested after each digit, so the 64-bit number cannot overflow at the next multiplication
        // by 10; "mm4294967296" is refused here.
        if (number > std::numeric_limits<unsigned int>::max())
          return VelUIUnitManager::kUnitNotFound; // no power of that size
      }
      power = static_cast<unsigned int>(number);
    }
    const Uni16String symbolText(reinterpret_cast<const Uni16Char*>(text), symbolLength);
    for (const auto& [type, params] : mUnits) {
      // With equal lengths the find below tests for equality: among the English symbols, "m" skips
      // "mm" and "cm" and reaches the metre row. With `partial`, the first row in type order whose
      // symbol contains the text wins.
      if (!partial && params.symbol.size() != symbolText.size())
        continue;
      if (params.symbol.find(symbolText) != Uni16String::npos)
        return type;
    }
    return VelUIUnitManager::kUnitNotFound;
  }

  // Used for a selector without a record, and for an unrecognised text whose selector has no
  // units.
  UnitType mDefaultType = VelUIUnitManager::kUnitMillimeter;
  unsigned int mDefaultPower = 1;

private:
  std::map<UnitType, UnitParams> mUnits;
  std::map<unsigned int, FormatRecord> mRecords;
  VelSys::Broadcaster mBroadcaster;
  std::map<std::string, LinkRecord> mLinks;

public:
  const VelSys::Broadcaster& GetBroadcaster() const { return mBroadcaster; }
};

// Built at the first call, which fetches the symbols once for good and registers with the quantity
// manager. C++ lets one thread build it while others wait; later access takes no lock.
UnitManagerImpl& Impl()
{
  static UnitManagerImpl impl;
  return impl;
}

} // namespace

bool VelUIUnitManager::SetBaseForUnitSelector(unsigned int selector, double base)
{
  UnitManagerImpl& impl = Impl();
  // Stored and handed back only; the conversions use the unit's factor and not this base.
  impl.Record(selector).base = base;
  impl.SendChanged(selector);
  return true;
}

bool VelUIUnitManager::GetBaseForUnitSelector(unsigned int selector, double& base)
{
  const FormatRecord* record = Impl().FindRecord(selector);
  if (!record)
    return false;
  base = record->base;
  return true;
}

bool VelUIUnitManager::SetUnitsForUnitSelector(unsigned int selector, UnitType type, unsigned int power)
{
  // Tested before Record(), so a refused call creates no record and a selector never set keeps
  // converting with the default units.
  if (type == 0 || power == 0)
    return false;
  UnitManagerImpl& impl = Impl();
  FormatRecord& record = impl.Record(selector);
  record.type = type;
  record.power = power;
  impl.SendChanged(selector);
  return true;
}

bool VelUIUnitManager::GetUnitsForUnitSelector(unsigned int selector, UnitType& type, unsigned int& power)
{
  const FormatRecord* record = Impl().FindRecord(selector);
  if (!record || !record->HasUnits())
    return false;
  type = record->type;
  power = record->power;
  return true;
}

void VelUIUnitManager::SetQuantityForUnitSelector(unsigned int selector, const std::string& quantity, SignMode sign,
                                                  unsigned int integerDigits, DigitsMode mode)
{
  UnitManagerImpl& impl = Impl();
  // The given format is applied now even if the quantity was linked before; its later changes use
  // the settings of that first link.
  impl.Link(selector, quantity, sign, integerDigits, mode);
  impl.ApplyQuantity(selector, quantity, sign, integerDigits, mode);
}

bool VelUIUnitManager::SetFormattingParamsForUnitSelector(unsigned int selector, SignMode sign,
                                                          unsigned int integerDigits, unsigned int decimalDigits,
                                                          DigitsMode mode)
{
  UnitManagerImpl& impl = Impl();
  FormatRecord& record = impl.Record(selector);
  record.sign = sign;
  record.integerDigits = integerDigits;
  record.decimalDigits = decimalDigits;
  record.digitsMode = mode;
  impl.SendChanged(selector);
  return true;
}

bool VelUIUnitManager::GetFormattingParamsForUnitSelector(unsigned int selector, SignMode& sign,
                                                          unsigned int& integerDigits, unsigned int& decimalDigits,
                                                          DigitsMode& mode)
{
  const FormatRecord* record = Impl().FindRecord(selector);
  if (!record || !record->HasUnits())
    return false;
  sign = record->sign;
  integerDigits = record->integerDigits;
  decimalDigits = record->decimalDigits;
  mode = record->digitsMode;
  return true;
}

bool VelUIUnitManager::IsKnownUnitString(const unsigned short* text, unsigned int length, bool partial)
{
  unsigned int power = 0;
  return Impl().FindUnit(text, length, partial, power) != kUnitNotFound;
}

double VelUIUnitManager::UnitsToFloat(double value, UnitType type, unsigned int power)
{
  return ApplyPower(value, Impl().ToBase(type), power);
}

double VelUIUnitManager::UnitsToFloat(double value, unsigned int selector)
{
  UnitManagerImpl& impl = Impl();
  const FormatRecord* record = impl.FindRecord(selector);
  // The default units stand in only for a missing record. One with power 0, created by a base or
  // format alone, gives the value back unchanged.
  if (!record)
    return UnitsToFloat(value, impl.mDefaultType, impl.mDefaultPower);
  return UnitsToFloat(value, record->type, record->power);
}

double VelUIUnitManager::UnitsToFloat(double value, const unsigned short* text, unsigned int length,
                                      unsigned int selector)
{
  UnitManagerImpl& impl = Impl();
  unsigned int power = 1;
  UnitType type = impl.FindUnit(text, length, false, power);
  if (type == kUnitNotFound) {
    const FormatRecord* record = impl.FindRecord(selector);
    // Here, unlike in the overload without a text, a record without units falls back to the
    // default units.
    if (record && record->HasUnits()) {
      type = record->type;
      power = record->power;
    } else {
      type = impl.mDefaultType;
      power = impl.mDefaultPower;
    }
  }
  return UnitsToFloat(value, type, power);
}

double VelUIUnitManager::UnitsToFloat(double value, const unsigned short* text, unsigned int length, UnitType type,
                                      unsigned int power)
{
  unsigned int textPower = 1;
  const UnitType found = Impl().FindUnit(text, length, false, textPower);
  if (found == kUnitNotFound)
    return UnitsToFloat(value, type, power);
  // A recognised text also decides the power; `power` serves only unrecognised ones. With type cm
  // and power 1, the value 3 and the text "2" give 3 × 10² = 300.
  return UnitsToFloat(value, found == kUnitNone ? type : found, textPower);
}

double VelUIUnitManager::FloatToUnits(double value, UnitType type, unsigned int power)
{
  return ApplyPower(value, Impl().FromBase(type), power);
}

double VelUIUnitManager::FloatToUnits(double value, UnitType type, unsigned int power, unsigned short* symbol)
{
  if (symbol) {
    Uni16String text = GetUnitSymbol(type);
    if (power != 1) {
      const std::string digits = std::to_string(power);
      text.append(digits.begin(), digits.end());
    }
    // Leaves the last place for the terminator; "mm" with power 2 copies 3 characters and ends at
    // index 3.
    const std::size_t count = std::min<std::size_t>(text.size(), kUnitTextBufferSize - 1);
    std::copy_n(text.begin(), count, symbol);
    symbol[count] = 0;
  }
  return FloatToUnits(value, type, power);
}

double VelUIUnitManager::FloatToUnits(double value, unsigned int selector, unsigned short* symbol)
{
  UnitManagerImpl& impl = Impl();
  const FormatRecord* record = impl.FindRecord(selector);
  if (!record)
    return FloatToUnits(value, impl.mDefaultType, impl.mDefaultPower, symbol);
  return FloatToUnits(value, record->type, record->power, symbol);
}

void VelUIUnitManager::SetDefaultUnits(UnitType type, unsigned int power)
{
  UnitManagerImpl& impl = Impl();
  // Sends no message and takes any type and power; the next conversion that falls back uses them.
  impl.mDefaultType = type;
  impl.mDefaultPower = power;
}

void VelUIUnitManager::GetDefaultUnits(UnitType& type, unsigned int& power)
{
  const UnitManagerImpl& impl = Impl();
  type = impl.mDefaultType;
  power = impl.mDefaultPower;
}

void VelUIUnitManager::AddListener(VelSys::Listener* listener) { Impl().GetBroadcaster().AddListener(listener); }

void VelUIUnitManager::RemoveListener(VelSys::Listener* listener) { Impl().GetBroadcaster().RemoveListener(listener); }

VelUIUnitManager::UnitType VelUIUnitManager::GetUnitTypeFromUnit(const VelSys::Unit& unit)
{
  struct Entry {
    const VelSys::Unit& (*get)();
    UnitType type;
  };
  // Holds the getters and not the units, so a unit is fetched only when a lookup compares it. No
  // entry gives kUnitNoUnit, so this lookup never answers it.
  static const Entry kEntries[] = {
      {VelSys::GetMillimeterUnit, kUnitMillimeter},
      {VelSys::GetCentimeterUnit, kUnitCentimeter},
      {VelSys::GetMeterUnit, kUnitMeter},
      {VelSys::GetInchUnit, kUnitInch},
      {VelSys::GetPointUnit, kUnitPoint},
      {VelSys::GetMilUnit, kUnitMil},
      {VelSys::GetPicaUnit, kUnitPica},
      {VelSys::GetPicaPointUnit, kUnitPicaPoint},
      {VelSys::GetDidotPointUnit, kUnitDidot},
      {VelSys::GetQUnit, kUnitQ},
      {VelSys::GetBaiUnit, kUnitBai},
      {VelSys::GetPercentageUnit, kUnitPercent},
      {VelSys::GetPixelsPerInchUnit, kUnitPixelsPerInch},
      {VelSys::GetPixelsPerMillimeterUnit, kUnitPixelsPerMillimeter},
      {VelSys::GetPixelsPerCentimeterUnit, kUnitPixelsPerCentimeter},
      {VelSys::GetByteUnit, kUnitBytes},
      {VelSys::GetKilobyteUnit, kUnitKilobytes},
      {VelSys::GetMegabyteUnit, kUnitMegabytes},
      {VelSys::GetGigabyteUnit, kUnitGigabytes},
      {VelSys::GetDegreeUnit, kUnitDegree},
      {VelSys::GetLinesPerInchUnit, kUnitLinesPerInch},
      {VelSys::GetLinesPerMillimeterUnit, kUnitLinesPerMillimeter},
      {VelSys::GetDotsPerInchUnit, kUnitDotsPerInch},
  };
  for (const Entry& entry : kEntries)
    if (entry.get() == unit)
      return entry.type;
  return kUnitNone;
}

Uni16String VelUIUnitManager::GetUnitSymbol(UnitType type)
{
  const UnitParams* params = Impl().FindParams(type);
  return params ? params->symbol : Uni16String();
}

} // namespace VelUI
