/*
 * Turns typed text into a number and a number into its canonical text, on top of the base class's
 * edit cycle. While typing, the buffer is parsed and the value stored without testing the bounds;
 * on acceptance the bounds count, a refused text gives way to the one saved at the start, and the
 * buffer is rewritten from the value. Programmatic changes and steps go the other way, from the
 * value through ShowValue to SetText. Both directions pass through virtual conversions, so a
 * subclass can change the notation and keep this flow.
 */
#include "VelUI/Models/VelUICheckDataValue.h"
#include "VelSys/FourCharCode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace VelUI {

namespace {

constexpr unsigned int kMaximumDecimals = 9; // the scale 10^n stays an int
constexpr double kTwoToThe63 = 9223372036854775808.0;
constexpr int digitArray[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

bool IsDigit(unsigned int c) { return c >= '0' && c <= '9'; }

// Reads an operand from `i`: optional sign, digits, at most one separator, digits. No digits
// at all count as 0.
double ReadOperand(const Uni16String& text, std::size_t& i)
{
  while (i < text.size() && text[i] == u' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    negative = text[i++] == u'-';
  double number = 0.0;
  while (i < text.size() && IsDigit(text[i]))
    number = number * 10.0 + digitArray[text[i++] - u'0'];
  if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
    ++i;
    double weight = 1.0;
    while (i < text.size() && IsDigit(text[i])) {
      weight /= 10.0;
      number += digitArray[text[i++] - u'0'] * weight;
    }
  }
  // `i` now stands on the first character that is not part of the operand, where the calculator
  // goes on.
  return negative ? -number : number;
}

// Unlike ReadOperand this must consume the whole text: a space, an operator or a second separator
// makes it fail and leaves `value` untouched.
template <class Char>
bool ReadPlainNumber(const Char* text, unsigned int length, double& value)
{
  unsigned int i = 0;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  double number = 0.0;
  double weight = 0.0; // 0 before the separator
  for (; i < length; ++i) {
    const auto c = static_cast<unsigned int>(text[i]);
    if (IsDigit(c)) {
      if (weight == 0.0) {
        number = number * 10.0 + digitArray[c - '0'];
      } else {
        weight /= 10.0;
        number += digitArray[c - '0'] * weight;
      }
    } else if ((c == '.' || c == ',') && weight == 0.0) {
      // The weight also marks that the separator was seen: for "1.25" it goes from 0 to 1, 0.1 and
      // 0.01.
      weight = 1.0;
    } else {
      return false;
    }
  }
  value = negative ? -number : number;
  return true;
}

std::string DecimalDigits(double wholeNumber)
{
  // Below 2^64 the conversion to a 64-bit integer is defined; larger doubles have up to 309
  // digits, which the buffer holds.
  if (wholeNumber < 18446744073709551616.0)
    return std::to_string(static_cast<uint64_t>(wholeNumber));
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", wholeNumber);
  return digits;
}

} // namespace

VelUICheckDataValue::VelUICheckDataValue(VelUIPane* dataEntry) : VelUICheckDataEntry(dataEntry) {}

unsigned int VelUICheckDataValue::GetClassID() const { return VelSys::FourCC("valu"); }

void VelUICheckDataValue::SetUseDigits(unsigned int integerDigits, unsigned int decimalDigits,
                                       VelUIUnitManager::DigitsMode mode)
{
  mIntegerDigits = integerDigits;
  mDecimalDigits = decimalDigits;
  mDigitsMode = mode;
}

void VelUICheckDataValue::GetUseDigits(unsigned int& integerDigits, unsigned int& decimalDigits,
                                       VelUIUnitManager::DigitsMode& mode) const
{
  integerDigits = mIntegerDigits;
  decimalDigits = mDecimalDigits;
  mode = mDigitsMode;
}

bool VelUICheckDataValue::SetIntValue(int value) { return SetFloatValue(value); }

bool VelUICheckDataValue::SetFloatValue(double value)
{
  // The negated range test also refuses NaN, for which both comparisons are false.
  if (!(mMinimum <= value && value <= mMaximum))
    return false;
  mValue = value;
  return ShowValue(value);
}

int VelUICheckDataValue::GetIntValue() const
{
  // NaN has no int equivalent and clamping would not remove it, so it is caught before the cast.
  if (std::isnan(mValue))
    return 0;
  return static_cast<int>(std::clamp(std::trunc(mValue), static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

void VelUICheckDataValue::Increment() { StepTo(IncrementSelf(mValue)); }
void VelUICheckDataValue::Decrement() { StepTo(DecrementSelf(mValue)); }

void VelUICheckDataValue::StepTo(double value)
{
  // Infinities and NaN skip the integer cut and are left to the range test below.
  if (mDigitsMode == VelUIUnitManager::kDigitsInteger && std::isfinite(value))
    value = std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
  if (!(mMinimum <= value && value <= mMaximum))
    return;
  mValue = value;
  ShowValue(value);
}

bool VelUICheckDataValue::ShowValue(double value)
{
  AdjustDataBuffers(256);
  Uni16String text;
  ConvertFromValueSelf(value, text);
  return SetText(text);
}

double VelUICheckDataValue::IncrementSelf(double value)
{
  // The extra 0.001 of a step absorbs rounding errors just below a multiple: with step 1, 2.5
  // gives floor(3.501) = 3, and 2.9999 gives floor(4.0009) = 4 instead of 3. A step of 0 leaves
  // the value alone.
  return mStep != 0.0 ? std::floor((value + 1.001 * mStep) / mStep) * mStep : value;
}

double VelUICheckDataValue::DecrementSelf(double value)
{
  // The mirror of IncrementSelf: with step 1, 2.5 gives ceil(1.499) = 2 and 3 gives ceil(1.999) =
  // 2.
  return mStep != 0.0 ? std::ceil((value - 1.001 * mStep) / mStep) * mStep : value;
}

Uni16String VelUICheckDataValue::FormatValue(double value) const
{
  if (std::isnan(value))
    return u"nan";

  const unsigned int decimals =
      mDigitsMode == VelUIUnitManager::kDigitsInteger ? 0 : std::min(mDecimalDigits, kMaximumDecimals);
  int scale = 1;
  for (unsigned int d = 0; d < decimals; ++d)
    scale *= 10;

  // Halves go to the even neighbour, the platform's default rounding.
  const double magnitude = std::fabs(value);
  double whole = 0.0;
  double fraction = 0.0;
  // Rounding the scaled number as a whole lets a carry reach the integer part: 1.99996 with 4
  // decimals is 19999.6, rounds to 20000 and splits into 2 and 0.
  const double scaled = std::nearbyint(magnitude * scale);
  if (std::isfinite(scaled)) {
    fraction = std::fmod(scaled, scale);
    whole = std::round((scaled - fraction) / scale);
  } else if (std::isfinite(magnitude)) {
    // The scaling overflowed; a magnitude that large has no fraction to lose.
    whole = std::trunc(magnitude);
  }

  std::string decimalsText;
  // Infinity has no decimals to write.
  if (mDigitsMode != VelUIUnitManager::kDigitsInteger && std::isfinite(magnitude)) {
    std::string fractionDigits = decimals > 0 ? std::to_string(static_cast<int>(fraction)) : std::string();
    // Puts back the leading zeros that the integer conversion drops: 1.05 with 4 decimals has the
    // fraction 500, written "0500".
    fractionDigits.insert(0, decimals - fractionDigits.size(), '0');
    // kDigitsAll keeps trailing zeros. With kDigitsTrim the point goes as well when no digit
    // remains, so 2.0000 becomes "2".
    if (mDigitsMode != VelUIUnitManager::kDigitsAll) {
      while (!fractionDigits.empty() && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    }
    if (mDigitsMode != VelUIUnitManager::kDigitsTrim || !fractionDigits.empty())
      decimalsText = "." + fractionDigits;
  }

  const std::string integerText = std::isfinite(magnitude) ? DecimalDigits(whole) : "inf";
  std::string text;
  // A number with too many integer digits is masked, without a sign: at a limit of 2 and with 2
  // decimals, 123.4 shows as "**.**".
  if (mIntegerDigits != 0 && integerText.size() > mIntegerDigits) {
    text.assign(mIntegerDigits, '*');
    if (mDigitsMode != VelUIUnitManager::kDigitsInteger && decimals != 0)
      text += "." + std::string(decimals, '*');
  } else {
    if (value < 0.0)
      text = "-";
    else if (mSignMode == VelUIUnitManager::kSignSpace)
      text = " ";
    else if (mSignMode == VelUIUnitManager::kSignPlus)
      text = "+";
    text += integerText + decimalsText;
  }
  return Uni16String(text.begin(), text.end());
}

unsigned int VelUICheckDataValue::FloatToUnicode(double value, Uni16Char* out, std::size_t capacity) const
{
  if (!out || capacity == 0)
    return 0;
  const Uni16String text = FormatValue(value);
  const std::size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), count, out);
  out[count] = 0;
  return static_cast<unsigned int>(count);
}

unsigned int VelUICheckDataValue::FloatToAscii(double value, char* out, std::size_t capacity) const
{
  if (!out || capacity == 0)
    return 0;
  const Uni16String text = FormatValue(value); // ASCII only
  const std::size_t count = std::min(text.size(), capacity - 1);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<char>(text[i]);
  out[count] = 0;
  return static_cast<unsigned int>(count);
}

bool VelUICheckDataValue::UnicodeToFloat(const Uni16Char* text, unsigned int length, double& value)
{
  return ReadPlainNumber(text, text ? length : 0, value);
}

bool VelUICheckDataValue::AsciiToFloat(const char* text, unsigned int length, double& value)
{
  return ReadPlainNumber(text, text ? length : 0, value);
}

bool VelUICheckDataValue::CheckEditEntrySelf()
{
  double value = 0.0;
  if (ConvertToValueSelf(mBuffer, value)) {
    mValue = value; // out of range is allowed while typing
    return false;
  }
  // mValue needs no repair here, since it is stored only after a successful conversion.
  mBuffer = sPreviousData;
  return true;
}

bool VelUICheckDataValue::AcceptEditEntrySelf()
{
  bool changed = false;
  double value = 0.0;
  if (ConvertToValueSelf(mBuffer, value) && mMinimum <= value && value <= mMaximum && -kTwoToThe63 <= value &&
      value <= kTwoToThe63) {
    mValue = value;
  } else {
    mBuffer = sSavedData;
    // The keystroke check may have stored the number of the refused text, so the value is read
    // again from the restored one.
    ConvertToValueSelf(mBuffer, mValue);
    changed = true;
  }
  Uni16String canonical;
  ConvertFromValueSelf(mValue, canonical);
  // A change of notation alone counts as a change: "2+3" becomes "5.0000" with 4 decimals and
  // kDigitsAll.
  if (canonical != mBuffer) {
    mBuffer = canonical;
    changed = true;
  }
  return changed;
}

bool VelUICheckDataValue::ConvertToValueSelf(const Uni16String& text, double& value)
{
  value = 0.0;
  if (text.empty())
    return true;
  double accumulator = 0.0;
  // The text is read as if a plus stood before it, so the first operand is added to 0. Operators
  // apply in the order typed: "10-4/2" gives 10, 6 and then 3.
  Uni16Char pending = u'+';
  bool hasPending = true;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && text[i] == u' ')
      ++i;
    // One operator is taken here and a sign after it belongs to the operand, so "2*-3" is -6. A
    // missing operand counts as 0, which lets an unfinished "2+" pass while typing.
    if (i < text.size() && (text[i] == u'*' || text[i] == u'+' || text[i] == u'-' || text[i] == u'/')) {
      pending = text[i++];
      hasPending = true;
    } else if (i == text.size()) {
      return true;
    } else if (!hasPending) {
      // A letter ends here too: at the start it first passes as an empty operand, and the next
      // round refuses it.
      return false; // two operands in a row
    }
    const double operand = ReadOperand(text, i);
    switch (pending) {
    case u'+': accumulator += operand; break;
    case u'-': accumulator -= operand; break;
    case u'*': accumulator *= operand; break;
    default:
      // Dividing by 0 leaves the accumulator unchanged, so typing "6/0.5" gets through the stage
      // "6/0" with the value 6.
      if (operand != 0.0)
        accumulator /= operand;
      break;
    }
    value = accumulator;
    hasPending = false;
    if (i == text.size())
      return true;
  }
}

bool VelUICheckDataValue::ConvertFromValueSelf(double value, Uni16String& text)
{
  text = FormatValue(value);
  return !text.empty();
}

} // namespace VelUI
