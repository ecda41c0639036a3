#include "VelUI/Models/VelUITextRefusal.h"

#include "VelSys/FourCharCode.h"
#include "VelSys/Locale.h"
#include "VelSys/Uni16String.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Core/VelUILocalization.h"

#include <algorithm>
#include <cmath>

namespace VelUI {

namespace {

Uni16String Text(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("pane"), VelSys::FourCC("edte"), key, "VelUIFramework");
}

void Replace(Uni16String& text, const char* placeholder, const Uni16String& value)
{
  const Uni16String pattern = VelSys::Uni16StringFromUTF8(placeholder);
  if (const std::size_t at = text.find(pattern); at != Uni16String::npos)
    text.replace(at, pattern.size(), value);
}

// A bound with at most `decimals` decimals, rounded into the range it bounds (a minimum up, a
// maximum down), so that every value told as inside is taken; a bound that is such a number
// already, give or take the last bits of a double, stays.
Uni16String Bound(double value, int decimals, bool minimum)
{
  const double scale = std::pow(10.0, std::clamp(decimals, 0, 15));
  const double scaled = value * scale;
  const double nearest = std::round(scaled);
  // A few units in the last place of the double, which a unit conversion may leave.
  const double tolerance = std::max(1e-6, std::abs(scaled) * 1e-14);
  if (std::isfinite(scaled) && std::abs(scaled - nearest) > tolerance)
    value = (minimum ? std::ceil(scaled) : std::floor(scaled)) / scale;
  return VelSys::Uni16StringFromUTF8(VelSys::FormatDecimalNumber(value, decimals, true));
}

} // namespace

Uni16String DescribeLimits(const VelUIValueLimits& limits)
{
  Uni16String text;
  if (limits.minimum && limits.maximum && !limits.minimumExcluded)
    text = Text("__MINIMUM__ TO __MAXIMUM__");
  else if (limits.minimum)
    text = Text(limits.minimumExcluded ? "ABOVE __MINIMUM__" : "AT LEAST __MINIMUM__");
  else if (limits.maximum)
    text = Text("AT MOST __MAXIMUM__");
  else
    return text;
  if (limits.minimum)
    Replace(text, "__MINIMUM__", Bound(*limits.minimum, limits.decimals, !limits.minimumExcluded));
  if (limits.maximum)
    Replace(text, "__MAXIMUM__", Bound(*limits.maximum, limits.decimals, false));
  if (!limits.unit.empty())
    text += u' ' + VelSys::Uni16StringFromUTF8(limits.unit);
  return text;
}

VelUITextRefusal OutOfRange(const VelUIValueLimits& limits)
{
  return {VelUITextRefusal::kOutOfRange, DescribeLimits(limits)};
}

Uni16String DescribeRefusal(const Uni16String& text, const VelUITextRefusal& refusal)
{
  // An emptied field (blanks only, as good as empty) has nothing to quote.
  const bool blank = std::all_of(text.begin(), text.end(),
                                 [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; });
  const bool path =
      refusal.reason == VelUITextRefusal::kNotAnAbsolutePath || refusal.reason == VelUITextRefusal::kNotAGenericPath;
  if (blank && refusal.reason != VelUITextRefusal::kOutOfRange)
    return Text(path ? "EMPTY A FOLDER IS NEEDED" : "EMPTY A NUMBER IS NEEDED");
  Uni16String message;
  switch (refusal.reason) {
  case VelUITextRefusal::kNotANumber: message = Text("NOT A NUMBER __TEXT__"); break;
  case VelUITextRefusal::kNotAWholeNumber: message = Text("NOT A WHOLE NUMBER __TEXT__"); break;
  case VelUITextRefusal::kOutOfRange:
    message = Text(refusal.limits.empty() ? "OUT OF RANGE __TEXT__" : "OUT OF RANGE __TEXT__ __LIMITS__");
    Replace(message, "__LIMITS__", refusal.limits);
    break;
  case VelUITextRefusal::kNotAnAbsolutePath: message = Text("NOT AN ABSOLUTE PATH __TEXT__"); break;
  case VelUITextRefusal::kNotAGenericPath: message = Text("NOT A GENERIC PATH __TEXT__"); break;
  }
  // A URL's password typed or pasted into the field is not shown.
  Replace(message, "__TEXT__", VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(VelSys::UTF8FromUni16String(text))));
  return message;
}

} // namespace VelUI
