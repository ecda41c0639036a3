#include "VelSys/UrlMasking.h"

#include <utility>
#include <vector>

namespace VelSys {

namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kMask = "***";
constexpr std::string_view kMaskAt = "***@";
constexpr std::size_t npos = std::string_view::npos;

using Span = std::pair<std::size_t, std::size_t>;

// The password of the URL whose "://" stands at `mark` of `text`, [first, second), when the URL
// ends at `end`: from the first colon after "://" to the last "@" before `end`; {npos, npos} when
// there is none.
Span PasswordSpan(std::string_view text, std::size_t mark, std::size_t end)
{
  const std::size_t from = mark + kSchemeEnd.size();
  if (from >= end)
    return {npos, npos};
  const std::string_view url = text.substr(from, end - from);
  const std::size_t at = url.rfind('@');
  const std::size_t colon = url.find(':');
  if (at == npos || colon == npos || colon > at)
    return {npos, npos};
  return {from + colon + 1, from + at};
}

// One value's password: its first URL runs to the value's end, whatever it holds.
Span ValuePasswordSpan(std::string_view value)
{
  const std::size_t mark = value.find(kSchemeEnd);
  return mark == npos ? Span{npos, npos} : PasswordSpan(value, mark, value.size());
}

bool IsSchemeCharacter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

// Each password of a text, in order: a URL ends at its line's end or where the next URL's scheme
// begins.
std::vector<Span> PasswordSpans(std::string_view text)
{
  std::vector<Span> spans;
  std::size_t mark = text.find(kSchemeEnd);
  while (mark != npos) {
    const std::size_t from = mark + kSchemeEnd.size();
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == npos)
      end = text.size();
    const std::size_t next = text.substr(0, end).find(kSchemeEnd, from);
    if (next != npos) {
      end = next;
      while (end > from && IsSchemeCharacter(text[end - 1]))
        --end;
    }
    Span span = PasswordSpan(text, mark, end);
    // A URL masked where it entered the text ends at its mask's "@": the words and values after
    // it on the line are no part of it.
    if (span.first != npos && text.substr(span.first).starts_with(kMaskAt))
      span.second = span.first + kMask.size();
    if (span.first != npos)
      spans.push_back(span);
    mark = next != npos ? next : text.find(kSchemeEnd, end);
  }
  return spans;
}

std::string Masked(std::string_view text, const std::vector<Span>& spans)
{
  std::string masked;
  masked.reserve(text.size());
  std::size_t kept = 0;
  for (const auto& [begin, end] : spans) {
    masked.append(text.substr(kept, begin - kept));
    masked.append(kMask);
    kept = end;
  }
  masked.append(text.substr(kept));
  return masked;
}

// The 16-bit text through the 8-bit masking, converted only when it may hold a URL.
template <typename Mask>
Uni16String MaskedUni16(const Uni16String& text, Mask mask)
{
  // Most texts shown (folders, names) are no URL: nothing to convert.
  if (text.find(u"://") == Uni16String::npos)
    return text;
  const std::string utf8 = UTF8FromUni16String(text);
  const std::string masked = mask(utf8);
  return masked == utf8 ? text : Uni16StringFromUTF8(masked);
}

} // namespace

std::string MaskUrlPasswordInValue(std::string_view value)
{
  const Span span = ValuePasswordSpan(value);
  return span.first == npos ? std::string(value) : Masked(value, {span});
}

std::string MaskUrlPassword(std::string_view text) { return Masked(text, PasswordSpans(text)); }

std::string KeepMaskedUrlPasswords(std::string_view edited, std::string_view stored)
{
  if (edited == MaskUrlPasswordInValue(stored))
    return std::string(stored);
  const auto [begin, end] = ValuePasswordSpan(stored);
  const std::string masked = std::string(":") + std::string(kMask) + "@";
  const std::size_t at = edited.find(masked);
  if (begin == npos || at == npos)
    return std::string(edited);
  std::string kept(edited.substr(0, at + 1));
  kept.append(stored.substr(begin, end - begin));
  kept.append(edited.substr(at + 1 + kMask.size()));
  return kept;
}

bool HoldsUrlPassword(std::string_view value) { return ValuePasswordSpan(value).first != npos; }

bool HoldsUrlPassword(const Uni16String& value)
{
  return value.find(u"://") != Uni16String::npos && HoldsUrlPassword(UTF8FromUni16String(value));
}

Uni16String MaskUrlPasswordInValue(const Uni16String& value)
{
  return MaskedUni16(value, [](std::string_view utf8) { return MaskUrlPasswordInValue(utf8); });
}

Uni16String MaskUrlPassword(const Uni16String& text)
{
  return MaskedUni16(text, [](std::string_view utf8) { return MaskUrlPassword(utf8); });
}

Uni16String KeepMaskedUrlPasswords(const Uni16String& edited, const Uni16String& stored)
{
  if (edited == MaskUrlPasswordInValue(stored))
    return stored;
  const std::string utf8 = UTF8FromUni16String(edited);
  const std::string kept = KeepMaskedUrlPasswords(utf8, UTF8FromUni16String(stored));
  return kept == utf8 ? edited : Uni16StringFromUTF8(kept);
}

} // namespace VelSys
