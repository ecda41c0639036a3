/*
 * Converts between numbers and text with the charconv functions, which ignore the locale. Reading
 * a double ends in ReadDecimalNumber, which accepts a number at the start of a text;
 * ReadWholeNumber adds the trimming and the demand that nothing is left over, and strtodou and
 * parseRange build on it. strtointmsg parses integers on its own. doutostr formats into a local
 * buffer, tidies the result there and copies it out within the size limit.
 */
#include "VelGenLib/Numbers.h"

#include "VelGenLib/Messages.h"
#include "VelGenLib/Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace VelGen {

namespace {

// A fixed list instead of isspace, which depends on the locale and is undefined for negative char
// values.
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

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

// The whole of `text` (blanks around allowed) must be one number.
bool ReadWholeNumber(std::string_view text, double& value)
{
  text = TrimBlanks(text);
  double number = 0.0;
  const std::size_t used = ReadDecimalNumber(text, number);
  // "12 mm" uses 2 of 5 characters and fails. The test for 0 catches an empty text, where both
  // sizes are 0.
  if (used == 0 || used != text.size())
    return false;
  value = number;
  return true;
}

void CopyLimited(const char* from, std::size_t length, char* text)
{
  // The target must have room for kNumberTextSize bytes; longer text is cut to leave one byte for
  // the zero.
  length = std::min(length, kNumberTextSize - 1);
  std::memcpy(text, from, length);
  text[length] = '\0';
}

} // namespace

std::size_t ReadDecimalNumber(std::string_view text, double& value)
{
  std::size_t start = 0;
  bool plus = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    plus = text[0] == '+';
    start = 1;
  }
  // A digit or a point must follow the sign: no "inf", "nan" or a second sign.
  if (start >= text.size() || !(IsDigit(text[start]) || text[start] == '.'))
    return 0;
  // Refuses a point without a digit after it, such as "." or "-.e5", while ".5" passes.
  if (text[start] == '.' && (start + 1 >= text.size() || !IsDigit(text[start + 1])))
    return 0;
  // from_chars takes '-' but not '+'.
  const char* first = text.data() + (plus ? 1 : 0);
  const char* last = text.data() + text.size();
  double number = 0.0;
  const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
  // A number too large for a double, such as "1e999", ends here and leaves `value` untouched.
  if (error != std::errc() || !std::isfinite(number))
    return 0;
  value = number;
  // Counted from the start of the text, so a skipped '+' is included: "+12.5mm" gives 5.
  return static_cast<std::size_t>(end - text.data());
}

int strtointmsg(const char* text, int* value, int report)
{
  bool ok = false;
  int number = 0;
  if (text) {
    std::string_view digits = TrimBlanks(text);
    // The '+' is dropped only before a digit; otherwise "+-5" would be read as -5.
    if (!digits.empty() && digits[0] == '+' && digits.size() > 1 && IsDigit(digits[1]))
      digits.remove_prefix(1);
    if (!digits.empty()) {
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // "12.5" stops at the point and fails the end test; a number beyond the int range sets the
      // error.
      ok = error == std::errc() && end == digits.data() + digits.size();
    }
  }
  if (ok) {
    if (value)
      *value = number;
    return 0;
  }
  if (report)
    message(3, 0, std::string("\"") + (text ? text : "") + "\" is not a whole number.");
  return 1;
}

int strtodou(const char* text, double* value)
{
  double number = 0.0;
  if (!text || !ReadWholeNumber(text, number))
    return 1;
  if (value)
    *value = number;
  return 0;
}

int parseRange(const char* text, double* from, double* to)
{
  if (!text)
    return 1;
  const std::string_view whole(text);
  const std::size_t colon = whole.find(':');
  double a = 0.0, b = 0.0;
  // Both halves are read before either result is stored, so a failure changes neither. "1:2:3"
  // fails because "2:3" is not a number; "150:10" is accepted in that order.
  if (colon == std::string_view::npos || !ReadWholeNumber(whole.substr(0, colon), a)
      || !ReadWholeNumber(whole.substr(colon + 1), b))
    return 1;
  if (from)
    *from = a;
  if (to)
    *to = b;
  return 0;
}

char* doutostr(double value, char* text, int integerDigits, int decimals, bool trimZeros)
{
  if (!text)
    return text;
  decimals = std::clamp(decimals, 0, 15);
  char buffer[400];
  std::to_chars_result result{};
  // Fixed form stays below 1e15, so it needs at most 33 characters. The other branch uses 17
  // significant digits and ignores `decimals`: 1e20 becomes "1e+20".
  if (std::isfinite(value) && std::fabs(value) < 1e15)
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  std::size_t length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - buffer) : 0;
  std::string_view written(buffer, length);
  // Without a point the zeros belong to the integer ("100"), and with an exponent they belong to
  // that. "50.00" becomes "50"; -0.004 with two decimals goes from "-0.00" to "-0" and loses its
  // sign below.
  if (trimZeros && written.find('.') != std::string_view::npos
      && written.find_first_of("eE") == std::string_view::npos) {
    while (!written.empty() && written.back() == '0')
      written.remove_suffix(1);
    if (!written.empty() && written.back() == '.')
      written.remove_suffix(1);
  }
  // A value that rounds to zero is written without its sign.
  if (written.size() > 1 && written[0] == '-' && written.find_first_not_of("0.", 1) == std::string_view::npos)
    written.remove_prefix(1);
  CopyLimited(written.data(), written.size(), text);
  return text;
}

} // namespace VelGen
