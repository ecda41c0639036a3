/*
 * Writes measures and times as text. A measure first gets its display unit, then its converted
 * value goes through FormatDecimalNumber, and the unit symbol is added last. The number is built
 * from its magnitude alone, either in shortest form or rounded on its decimal digits; trimming and
 * the sign follow, in that order. Times take a separate path through the C library's local time.
 */
#include "VelSys/Locale.h"

#include "VelSys/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace VelSys {

namespace {

constexpr int kMaxDecimals = 15;
constexpr double kExponentFormLimit = 1e15;

// `magnitude` (not negative, finite, below the exponent limit) with exactly `decimals`
// decimals, rounded half away from zero on its shortest decimal form, so that what reads as a
// half rounds up even where the binary value lies just below it.
std::string RoundShortest(double magnitude, int decimals)
{
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.')
      digits += c;
  int exponent = 0;
  const std::string_view exponentText = text.substr(e + 1);
  // from_chars accepts no leading '+', which to_chars writes for exponents from 0 up.
  std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0), exponentText.data() + exponentText.size(),
                  exponent);

  int point = exponent + 1; // digits before the decimal point
  // Number of leading digits that survive. 2.675 with 2 decimals has digits "2675", point 1 and
  // keep 3; the '5' at index 3 turns "267" into "268", written "2.68".
  const int keep = point + decimals;
  // The first dropped place lies before the first digit, so the value is below a half of the last
  // decimal: 0.001 with 1 decimal gives keep -1 and "0.0".
  if (keep < 0) {
    digits = "0";
    point = 1;
  } else if (static_cast<std::size_t>(keep) < digits.size()) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    bool carry = up;
    for (std::size_t i = digits.size(); carry && i-- > 0;) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        carry = false;
      }
    }
    // The carry ran past the front: 9.996 with 2 decimals goes from "999" to "000", then "1000"
    // with point 2, hence "10.00". With keep 0 no digits are left, and 0.05 with 1 decimal becomes
    // "0.1".
    if (carry) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }

  // Places outside the stored digits read as '0', which pads both the zeros after the point in
  // 0.05 and missing trailing decimals.
  auto digitAt = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < digits.size() ? digits[static_cast<std::size_t>(index)] : '0';
  };
  std::string written;
  if (point <= 0)
    written = "0";
  for (int i = 0; i < point; ++i)
    written += digitAt(i);
  if (decimals > 0) {
    written += '.';
    for (int i = 0; i < decimals; ++i)
      written += digitAt(point + i);
  }
  return written;
}

std::string ShortestForm(double magnitude)
{
  // Large enough for the smallest doubles in fixed notation, which need over 300 zeros after the
  // point.
  char buffer[400];
  const auto format = magnitude < kExponentFormLimit ? std::chars_format::fixed : std::chars_format::general;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, format);
  return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

bool IsZeroText(const std::string& text)
{
  return text.find_first_not_of("0.") == std::string::npos;
}

// The data-size unit in which a size of `bytes` reads best.
const Unit& ScaledByteUnit(double bytes)
{
  const double size = std::fabs(bytes);
  if (size >= GetGigabyteUnit().GetFactor())
    return GetGigabyteUnit();
  if (size >= GetMegabyteUnit().GetFactor())
    return GetMegabyteUnit();
  if (size >= GetKilobyteUnit().GetFactor())
    return GetKilobyteUnit();
  return GetByteUnit();
}

} // namespace

std::string FormatDecimalNumber(double value, int decimals, bool trimZeros)
{
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
  const double magnitude = std::fabs(value);
  std::string text;
  if (magnitude >= kExponentFormLimit || decimals < 0)
    text = ShortestForm(magnitude);
  else
    text = RoundShortest(magnitude, std::min(decimals, kMaxDecimals));
  // Whole numbers and exponent forms are left alone: "100" would shrink to "1", and "1.5e+20" to
  // "1.5e+2".
  if (trimZeros && text.find('.') != std::string::npos && text.find_first_of("eE") == std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.')
      text.pop_back();
  }
  // Decided on the finished text, since rounding can reach zero: -0.004 with 2 decimals is "0.00".
  if (std::signbit(value) && !IsZeroText(text))
    text.insert(text.begin(), '-');
  return text;
}

Uni16String Locale::GetString(const Metric& metric, const Unit& unit, int decimals, NumberFormatFlags flags)
{
  const Unit* display = &unit;
  // Scaling takes precedence over the requested unit, but only for metrics that convert to bytes.
  if (flags.Test(kNumberFormatScaleBytes) && CanConvert(metric.GetUnit(), GetByteUnit()))
    display = &ScaledByteUnit(metric.GetValueIn(GetByteUnit()));
  else if (!CanConvert(metric.GetUnit(), unit))
    display = &metric.GetUnit();

  std::string text = FormatDecimalNumber(metric.GetValueIn(*display), decimals, flags.Test(kNumberFormatTrimZeros));
  const std::string& symbol = display->GetSymbol();
  if (flags.Test(kNumberFormatShowUnit) && !symbol.empty()) {
    // Percent and degree signs follow the number directly; symbols made of letters after a space.
    if (symbol != "%" && symbol != "\xC2\xB0")
      text += ' ';
    text += symbol;
  }
  return Uni16StringFromUTF8(text);
}

Uni16String Locale::GetString(const Time& time, unsigned /*format*/)
{
  const std::time_t seconds = static_cast<std::time_t>(time.GetSeconds());
  std::tm local{};
  // A time whose year does not fit the calendar structure gives an empty string.
  if (!localtime_r(&seconds, &local))
    return Uni16String();
  char buffer[64];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return Uni16StringFromUTF8(std::string_view(buffer, length));
}

} // namespace VelSys
