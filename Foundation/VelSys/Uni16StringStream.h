#pragma once
// String streams over 16-bit text. libstdc++ has no number facets for char16_t, so these streams
// are ordinary narrow string streams whose text is UTF-8 inside and 16-bit text at their
// interface: every standard formatting, manipulator and extraction works as on a
// std::stringstream in the classic locale, and str() answers or takes a Uni16String.
//
// - Writing a Uni16String, a 16-bit C string or a Uni16Char writes its UTF-8 form; narrow
//   strings and chars are taken as UTF-8. An unpaired surrogate is written as U+FFFD.
// - Reading a Uni16String reads one white-space-delimited word; reading a Uni16Char reads one
//   character (U+FFFD when it lies outside the BMP); getline reads a line as 16-bit text.
// - A stream made from a text, or given one with str(text), appends what is written after
//   that text; reading starts at its beginning.
//
// The operators return the stream's own type, so chains such as
// `stream << 12 << u"mm"` and `(OUni16StringStream() << 1.5).str()` work.
#include "VelSys/Uni16String.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

namespace VelSys::Core {

std::ostream& operator<<(std::ostream& stream, const Uni16String& text);
std::ostream& operator<<(std::ostream& stream, const Uni16Char* text);
std::ostream& operator<<(std::ostream& stream, Uni16Char character);
std::istream& operator>>(std::istream& stream, Uni16String& word);
std::istream& operator>>(std::istream& stream, Uni16Char& character);
// Reads up to the delimiter (which is consumed and not stored) or the end of the input, as
// std::getline does: failbit when nothing at all was extracted.
std::istream& getline(std::istream& stream, Uni16String& line, Uni16Char delimiter = u'\n');

namespace Detail {

template <class Derived, class Base>
class Uni16StreamOutput : public Base {
public:
  using Base::Base;
  template <class T>
  Derived& operator<<(T&& value) &
  {
    static_cast<std::ostream&>(*this) << std::forward<T>(value);
    return static_cast<Derived&>(*this);
  }
  Derived& operator<<(std::ostream& (*manipulator)(std::ostream&)) &
  {
    manipulator(*this);
    return static_cast<Derived&>(*this);
  }
  Derived& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) &
  {
    manipulator(*this);
    return static_cast<Derived&>(*this);
  }
  // On a temporary stream, so that `(OUni16StringStream() << x).str()` works; friends taking
  // the stream type itself, so that they beat the standard library's rvalue-stream operator.
  template <class T>
  friend Derived& operator<<(Derived&& stream, T&& value)
  {
    return stream << std::forward<T>(value);
  }
  friend Derived& operator<<(Derived&& stream, std::ostream& (*manipulator)(std::ostream&)) { return stream << manipulator; }
  friend Derived& operator<<(Derived&& stream, std::ios_base& (*manipulator)(std::ios_base&))
  {
    return stream << manipulator;
  }
};

template <class Derived, class Base>
class Uni16StreamInput : public Base {
public:
  using Base::Base;
  template <class T>
  Derived& operator>>(T&& value) &
  {
    static_cast<std::istream&>(*this) >> std::forward<T>(value);
    return static_cast<Derived&>(*this);
  }
  Derived& operator>>(std::istream& (*manipulator)(std::istream&)) &
  {
    manipulator(*this);
    return static_cast<Derived&>(*this);
  }
  Derived& operator>>(std::ios_base& (*manipulator)(std::ios_base&)) &
  {
    manipulator(*this);
    return static_cast<Derived&>(*this);
  }
  // On a temporary stream, so that `(OUni16StringStream() >> x).str()` works; friends taking
  // the stream type itself, so that they beat the standard library's rvalue-stream operator.
  template <class T>
  friend Derived& operator>>(Derived&& stream, T&& value)
  {
    return stream >> std::forward<T>(value);
  }
  friend Derived& operator>>(Derived&& stream, std::istream& (*manipulator)(std::istream&)) { return stream >> manipulator; }
  friend Derived& operator>>(Derived&& stream, std::ios_base& (*manipulator)(std::ios_base&))
  {
    return stream >> manipulator;
  }
};

} // namespace Detail

class OUni16StringStream : public Detail::Uni16StreamOutput<OUni16StringStream, std::ostringstream> {
public:
  OUni16StringStream();
  explicit OUni16StringStream(const Uni16String& text);
  Uni16String str() const;
  void str(const Uni16String& text);
  std::string utf8() const { return std::ostringstream::str(); }
};

class IUni16StringStream : public Detail::Uni16StreamInput<IUni16StringStream, std::istringstream> {
public:
  IUni16StringStream();
  explicit IUni16StringStream(const Uni16String& text);
  Uni16String str() const;
  void str(const Uni16String& text);
  std::string utf8() const { return std::istringstream::str(); }
};

// Open for reading and writing.
class Uni16StringStream
    : public Detail::Uni16StreamInput<Uni16StringStream, Detail::Uni16StreamOutput<Uni16StringStream, std::stringstream>> {
public:
  Uni16StringStream();
  explicit Uni16StringStream(const Uni16String& text);
  Uni16String str() const;
  void str(const Uni16String& text);
  std::string utf8() const { return std::stringstream::str(); }
};

} // namespace VelSys::Core
