#pragma once
// Numbers as text, independent of the process locale: the decimal point is always '.'. The
// readers answer 0 on success and non-zero on failure, and leave their results unchanged
// when they fail. See docs/units-and-numbers.md.
#include <cstddef>
#include <string_view>

namespace VelGen {

// Reads a decimal integer: optional white space, an optional sign, digits, optional white
// space, nothing else. Fails for any other text, a null text and numbers beyond the int
// range. When `report` is non-zero a failure is also shown to the user (message, severity 3).
int strtointmsg(const char* text, int* value, int report);

// Reads one decimal number: optional white space, an optional sign, digits with an optional
// point and fraction (".5" and "5." too), an optional exponent, optional white space. Fails
// for anything else, among them "inf", "nan", a decimal comma and an empty text.
int strtodou(const char* text, double* value);

// Reads two numbers separated by ':' ("10:150", " 0 : 50.5 "), each as strtodou reads one.
int parseRange(const char* text, double* from, double* to);

// Writes `value` with `decimals` digits after the point (0 to 15), rounded to nearest; with
// `trimZeros` trailing zeros and then a trailing point are dropped ("50", "12.5"). Never
// "-0". `integerDigits` is the width a caller plans for the integer part: the integer part is
// always written whole and never padded. At most kNumberTextSize bytes (Units.h) are written,
// the zero included; a number too long for that is written in exponent form. Returns `text`.
char* doutostr(double value, char* text, int integerDigits, int decimals, bool trimZeros);

// The length of the decimal number (as strtodou reads it, without white space) at the start
// of `text`, 0 when there is none; sets `value` only then.
std::size_t ReadDecimalNumber(std::string_view text, double& value);

} // namespace VelGen
