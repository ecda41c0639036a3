#include "VelXml/DataHolder.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace Xml {

namespace {

template <typename Number>
std::string IntegerText(Number value)
{
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Numbers are read the same whatever locale the application has set.
locale_t CLocale()
{
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

} // namespace

std::string toString(int value) { return IntegerText(value); }
std::string toString(long value) { return IntegerText(value); }
std::string toString(long long value) { return IntegerText(value); }
std::string toString(unsigned value) { return IntegerText(value); }
std::string toString(unsigned long value) { return IntegerText(value); }
std::string toString(unsigned long long value) { return IntegerText(value); }

std::string toString(double value)
{
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

int toInt(std::string_view text)
{
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value <= static_cast<long long>(INT_MAX) + 1)
      value = value * 10 + (text[i] - '0');
  }
  if (negative)
    value = -value;
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

double toDouble(std::string_view text)
{
  const std::string terminated(text);
  const locale_t locale = CLocale();
  if (!locale)
    return 0.0;
  return strtod_l(terminated.c_str(), nullptr, locale);
}

} // namespace Xml
