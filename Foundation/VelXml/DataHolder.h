#pragma once
// A text value of an attribute, made from and turned into strings and numbers.
#include <string>
#include <string_view>

namespace Xml {

namespace Detail {
class TreeAccess;
}

// Numbers as the library writes them: decimal integers, and doubles in the shortest form that
// reads back to the same value ("100", "0.1", "1e+300"); independent of the locale.
std::string toString(int value);
std::string toString(long value);
std::string toString(long long value);
std::string toString(unsigned value);
std::string toString(unsigned long value);
std::string toString(unsigned long long value);
std::string toString(double value);

// A leading decimal integer after optional white space and sign; what follows is ignored.
// 0 when there is none; values out of range are clamped to the range of int.
int toInt(std::string_view text);
// A leading decimal number (also "inf" and "nan") after optional white space and sign;
// 0 when there is none.
double toDouble(std::string_view text);

class DataHolder {
public:
  DataHolder() = default;
  DataHolder(std::string text) : mText(std::move(text)) {}
  DataHolder(const char* text) : mText(text ? text : "") {}
  DataHolder(std::string_view text) : mText(text) {}
  DataHolder(int value) : mText(Xml::toString(value)) {}
  DataHolder(long value) : mText(Xml::toString(value)) {}
  DataHolder(long long value) : mText(Xml::toString(value)) {}
  DataHolder(unsigned value) : mText(Xml::toString(value)) {}
  DataHolder(unsigned long value) : mText(Xml::toString(value)) {}
  DataHolder(unsigned long long value) : mText(Xml::toString(value)) {}
  DataHolder(double value) : mText(Xml::toString(value)) {}
  // A bool would silently become "1" or "0"; callers write the text they mean.
  DataHolder(bool) = delete;

  const std::string& toString() const { return mText; }
  int toInt() const { return Xml::toInt(mText); }
  double toDouble() const { return Xml::toDouble(mText); }

  bool operator==(const DataHolder& other) const { return mText == other.mText; }

private:
  friend class Detail::TreeAccess;

  std::string mText;
};

} // namespace Xml
