#include "VelSys/UrlMasking.h"

#include <utility>

namespace VelSys {

namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kMask = "***";

// Where the password MaskUrlPassword hides stands, [first, second) of `text`; {npos, npos} when
// there is none. A URL's user information runs from its "scheme://" to the last "@" of the text,
// whatever it holds (blanks, quotes, "@", ":", "/", line ends, letters beyond ASCII), and its
// password from its first colon to that "@". So the span begins at the first colon after the
// first "://" and ends at the last "@": a user name that holds a colon, or a first URL with no
// password before a second with one, hides more, never less.
std::pair<std::size_t, std::size_t> PasswordSpan(std::string_view text)
{
  constexpr std::size_t npos = std::string_view::npos;
  const std::size_t mark = text.find(kSchemeEnd);
  const std::size_t lastAt = text.rfind('@');
  if (mark == npos || lastAt == npos)
    return {npos, npos};
  const std::size_t colon = text.find(':', mark + kSchemeEnd.size());
  if (colon == npos || colon > lastAt)
    return {npos, npos};
  return {colon + 1, lastAt};
}

} // namespace

std::string MaskUrlPassword(std::string_view text)
{
  std::string masked;
  masked.reserve(text.size());
  const auto [begin, end] = PasswordSpan(text);
  if (begin == std::string_view::npos)
    return std::string(text);
  masked.append(text.substr(0, begin));
  masked.append(kMask);
  masked.append(text.substr(end));
  return masked;
}

std::string KeepMaskedUrlPasswords(std::string_view edited, std::string_view stored)
{
  if (edited == MaskUrlPassword(stored))
    return std::string(stored);
  const auto [begin, end] = PasswordSpan(stored);
  const std::string masked = std::string(":") + std::string(kMask) + "@";
  const std::size_t at = edited.find(masked);
  if (begin == std::string_view::npos || at == std::string_view::npos)
    return std::string(edited);
  std::string kept(edited.substr(0, at + 1));
  kept.append(stored.substr(begin, end - begin));
  kept.append(edited.substr(at + 1 + kMask.size()));
  return kept;
}

bool HoldsUrlPassword(std::string_view value)
{
  return PasswordSpan(value).first != std::string_view::npos;
}

bool HoldsUrlPassword(const Uni16String& value)
{
  return value.find(u"://") != Uni16String::npos && HoldsUrlPassword(UTF8FromUni16String(value));
}

Uni16String MaskUrlPassword(const Uni16String& text)
{
  // Most texts shown (folders, names) are no URL: nothing to convert.
  if (text.find(u"://") == Uni16String::npos)
    return text;
  const std::string utf8 = UTF8FromUni16String(text);
  return PasswordSpan(utf8).first == std::string_view::npos ? text : Uni16StringFromUTF8(MaskUrlPassword(utf8));
}

Uni16String KeepMaskedUrlPasswords(const Uni16String& edited, const Uni16String& stored)
{
  if (edited == MaskUrlPassword(stored))
    return stored;
  const std::string utf8 = UTF8FromUni16String(edited);
  const std::string kept = KeepMaskedUrlPasswords(utf8, UTF8FromUni16String(stored));
  return kept == utf8 ? edited : Uni16StringFromUTF8(kept);
}

} // namespace VelSys
