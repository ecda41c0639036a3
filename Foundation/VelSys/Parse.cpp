/*
 * Reads text such as "10mm + 1in" into a metric by recursive descent: sums call products, products
 * call signed values, and these call numbers or a sum in parentheses. The text is first turned
 * into UTF-8, and one Reader moves a single position through it. Each level hands its result up as
 * a Term that may still lack a unit; the default unit fills in where a bare number meets a unit in
 * a sum, or at the very end. A failure at any level ends the whole reading, and the caller's
 * metric is written only after full success.
 */
#include "VelSys/Parse.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace VelSys {

namespace {

// Deep enough for any typed expression, shallow enough for the stack.
constexpr int kMaxNesting = 200;

// A value met while reading; a bare number has no unit yet.
struct Term {
  double number = 0.0;
  bool hasUnit = false;
  Unit unit;
};

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Reader {
public:
  Reader(std::string_view text, const Unit& defaultUnit, bool arithmetic)
      : mText(text), mDefaultUnit(defaultUnit), mArithmetic(arithmetic)
  {
  }

  bool ReadAll(Metric& metric)
  {
    Term term;
    // Without arithmetic the sum and product levels are skipped, so an operator after the number
    // stays unread and fails the test for the end.
    if (!(mArithmetic ? ReadSum(term) : ReadSigned(term)))
      return false;
    SkipBlanks();
    if (mPosition != mText.size() || !std::isfinite(term.number))
      return false;
    metric = Metric(term.number, term.hasUnit ? term.unit : mDefaultUnit);
    return true;
  }

private:
  // Blanks: ASCII white space and the no-break space.
  std::size_t BlankLength(std::size_t at) const
  {
    if (at >= mText.size())
      return 0;
    const char c = mText[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
      return 1;
    if (mText.substr(at, 2) == "\xC2\xA0")
      return 2;
    return 0;
  }

  void SkipBlanks()
  {
    while (std::size_t length = BlankLength(mPosition))
      mPosition += length;
  }

  bool IsUnitByte(std::size_t at) const
  {
    // The no-break space starts with 0xC2 and would pass the test for bytes from 0x80 on, so
    // blanks are ruled out first.
    if (at >= mText.size() || BlankLength(at) != 0)
      return false;
    const char c = mText[at];
    return IsAsciiLetter(c) || c == '%' || c == '"' || static_cast<unsigned char>(c) >= 0x80;
  }

  bool Accept(char c)
  {
    SkipBlanks();
    if (mPosition < mText.size() && mText[mPosition] == c) {
      ++mPosition;
      return true;
    }
    return false;
  }

  bool ReadSum(Term& result)
  {
    if (!ReadProduct(result))
      return false;
    // Folding into the left operand at each step keeps the operators left-associative: "10 - 3 -
    // 2" is 7 - 2, which is 5.
    for (;;) {
      const bool plus = Accept('+');
      if (!plus && !Accept('-'))
        return true;
      Term right;
      if (!ReadProduct(right) || !Add(result, right, plus ? 1.0 : -1.0))
        return false;
    }
  }

  bool ReadProduct(Term& result)
  {
    if (!ReadSigned(result))
      return false;
    for (;;) {
      const bool times = Accept('*');
      if (!times && !Accept('/'))
        return true;
      Term right;
      if (!ReadSigned(right) || !(times ? Multiply(result, right) : Divide(result, right)))
        return false;
    }
  }

  bool ReadSigned(Term& result)
  {
    // Counts signs and parentheses alike, since each of them comes back through here; this bounds
    // the recursion on input such as a long run of '('.
    if (++mDepth > kMaxNesting)
      return false;
    // A plain number takes one sign; an expression any number of them ("2 * -3", "- -1").
    bool ok = false;
    if (Accept('-')) {
      ok = mArithmetic ? ReadSigned(result) : ReadPrimary(result);
      result.number = -result.number;
    } else if (Accept('+')) {
      ok = mArithmetic ? ReadSigned(result) : ReadPrimary(result);
    } else {
      ok = ReadPrimary(result);
    }
    --mDepth;
    return ok;
  }

  bool ReadPrimary(Term& result)
  {
    SkipBlanks();
    if (mArithmetic && Accept('(')) {
      if (!ReadSum(result) || !Accept(')'))
        return false;
      // "(1 + 2) mm": a unit after a bare result applies to it.
      return ReadUnit(result, !result.hasUnit);
    }
    if (!ReadNumber(result.number))
      return false;
    return ReadUnit(result, true);
  }

  bool ReadNumber(double& number)
  {
    const std::string_view rest = mText.substr(mPosition);
    // A digit or a point and a digit: no "inf", "nan" or hexadecimal.
    if (rest.empty() || !(IsDigit(rest[0]) || (rest[0] == '.' && rest.size() > 1 && IsDigit(rest[1]))))
      return false;
    // Independent of the locale, and stops at the first character that is no part of the number,
    // so "1in" gives 1 and leaves "in".
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || !std::isfinite(number))
      return false;
    mPosition += static_cast<std::size_t>(end - rest.data());
    return true;
  }

  // An optional unit symbol after blanks; words of one symbol may be apart ("pica pt"). A
  // symbol that names no unit, or one where none may stand, fails.
  bool ReadUnit(Term& result, bool allowed)
  {
    const std::size_t start = mPosition;
    SkipBlanks();
    if (!IsUnitByte(mPosition)) {
      mPosition = start;
      return true;
    }
    const std::size_t first = mPosition;
    std::size_t last = mPosition;
    // Takes in a further word only when unit bytes follow the blanks: "2 pica pt * 3" gives "pica
    // pt" and stops before the '*'.
    for (std::size_t at = mPosition; at < mText.size();) {
      if (IsUnitByte(at)) {
        last = ++at;
        continue;
      }
      std::size_t blanks = at;
      while (std::size_t length = BlankLength(blanks))
        blanks += length;
      if (blanks == at || !IsUnitByte(blanks))
        break;
      at = blanks;
    }
    Unit unit;
    // Where no unit is allowed, as after the parentheses in "(2 mm) pt", one that follows fails
    // the reading.
    if (!allowed || !FindUnitBySymbol(mText.substr(first, last - first), unit))
      return false;
    mPosition = last;
    result.hasUnit = true;
    result.unit = unit;
    return true;
  }

  bool Add(Term& left, const Term& right, double sign)
  {
    if (!left.hasUnit && !right.hasUnit) {
      left.number += sign * right.number;
      return std::isfinite(left.number);
    }
    // A bare side takes the default unit: when that is millimetres, "5 + 1in" is 5 + 25.4, so 30.4
    // mm.
    const Unit leftUnit = left.hasUnit ? left.unit : mDefaultUnit;
    const Unit& rightUnit = right.hasUnit ? right.unit : mDefaultUnit;
    if (!CanConvert(rightUnit, leftUnit))
      return false;
    left.number += sign * ConvertValue(right.number, rightUnit, leftUnit);
    left.hasUnit = true;
    left.unit = leftUnit;
    return std::isfinite(left.number);
  }

  static bool Multiply(Term& left, const Term& right)
  {
    if (left.hasUnit && right.hasUnit)
      return false;
    left.number *= right.number;
    if (right.hasUnit) {
      left.hasUnit = true;
      left.unit = right.unit;
    }
    return std::isfinite(left.number);
  }

  static bool Divide(Term& left, const Term& right)
  {
    // Catches -0.0 as well, which compares equal.
    if (right.number == 0.0)
      return false;
    if (right.hasUnit) {
      // A ratio of two values of one dimension is a plain number.
      if (!left.hasUnit || !CanConvert(left.unit, right.unit))
        return false;
      // "1in / 1mm" becomes 25.4 mm / 1 mm, which is the bare number 25.4.
      left.number = ConvertValue(left.number, left.unit, right.unit);
      left.hasUnit = false;
      left.unit = Unit();
    }
    left.number /= right.number;
    return std::isfinite(left.number);
  }

  std::string_view mText;
  const Unit& mDefaultUnit;
  bool mArithmetic;
  std::size_t mPosition = 0;
  int mDepth = 0;
};

bool ParseText(const Uni16String& text, Metric& metric, const Unit& defaultUnit, bool arithmetic)
{
  // Has to outlive the Reader, which keeps only a view of it.
  const std::string utf8 = UTF8FromUni16String(text);
  return Reader(utf8, defaultUnit, arithmetic).ReadAll(metric);
}

} // namespace

bool Parse(const Uni16String& text, Metric& metric, const Unit& defaultUnit)
{
  return ParseText(text, metric, defaultUnit, false);
}

bool ParseArithmetically(const Uni16String& text, Metric& metric, const Unit& defaultUnit)
{
  return ParseText(text, metric, defaultUnit, true);
}

} // namespace VelSys
