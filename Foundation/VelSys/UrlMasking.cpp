#include "VelSys/UrlMasking.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VelSys {

namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kMask = "***";

bool IsSchemeCharacter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

bool EndsUrl(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' || c == '>';
}

// Characters no user name holds unencoded: they end the authority or a user part.
bool EndsUser(char c) { return c == '/' || c == '?' || c == '#' || c == '@'; }

// Where the scheme of a URL whose "://" stands at `at` begins.
std::size_t SchemeStart(std::string_view text, std::size_t at)
{
  while (at > 0 && IsSchemeCharacter(text[at - 1]))
    --at;
  return at;
}

// The "@" that ends the password of the URL whose user part ends with the colon at `colon`;
// npos when there is none to hide. `start` is where the user part begins.
std::size_t PasswordEnd(std::string_view text, std::size_t start, std::size_t colon, bool userName)
{
  if (userName) {
    const std::size_t at = text.rfind('@');
    return at != std::string_view::npos && at > colon ? at : std::string_view::npos;
  }
  // A path's colon: the URL ends at a blank or quote, or where the next one begins.
  std::size_t end = start;
  while (end < text.size() && !EndsUrl(text[end]))
    ++end;
  const std::size_t next = text.find(kSchemeEnd, start);
  if (next != std::string_view::npos && next < end)
    end = std::max(start, SchemeStart(text, next));
  const std::size_t at = text.substr(0, end).rfind('@');
  return at != std::string_view::npos && at > colon ? at : std::string_view::npos;
}

// Where the passwords MaskUrlPassword hides stand: [first, second) of `text`, in order.
std::vector<std::pair<std::size_t, std::size_t>> PasswordSpans(std::string_view text)
{
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t mark = text.find(kSchemeEnd); mark != std::string_view::npos;) {
    const std::size_t start = mark + kSchemeEnd.size();
    // The user part runs to the first colon, unless a blank or quote ends the URL first; the
    // colon of the next URL's "://" is none (a password may begin "//": "smb://op://x@host").
    std::size_t colon = start;
    bool userName = true;
    for (; colon < text.size() && text[colon] != ':' && !EndsUrl(text[colon]); ++colon)
      userName = userName && !EndsUser(text[colon]);
    std::size_t next = start;
    const bool nextUrl = text.compare(colon, kSchemeEnd.size(), kSchemeEnd) == 0 && SchemeStart(text, colon) > start;
    if (colon < text.size() && text[colon] == ':' && !nextUrl) {
      if (const std::size_t at = PasswordEnd(text, start, colon, userName); at != std::string_view::npos) {
        spans.emplace_back(colon + 1, at);
        next = at;
      }
    }
    mark = text.find(kSchemeEnd, next);
  }
  return spans;
}

} // namespace

std::string MaskUrlPassword(std::string_view text)
{
  std::string masked;
  masked.reserve(text.size());
  std::size_t done = 0;
  for (const auto& [begin, end] : PasswordSpans(text)) {
    masked.append(text.substr(done, begin - done));
    masked.append(kMask);
    done = end;
  }
  masked.append(text.substr(done));
  return masked;
}

std::string KeepMaskedUrlPasswords(std::string_view edited, std::string_view stored)
{
  if (edited == MaskUrlPassword(stored))
    return std::string(stored);
  const auto spans = PasswordSpans(stored);
  const std::string masked = std::string(":") + std::string(kMask) + "@";
  std::string kept;
  kept.reserve(edited.size());
  std::size_t done = 0;
  std::size_t password = 0;
  for (std::size_t at = edited.find(masked); at != std::string_view::npos && password < spans.size();
       at = edited.find(masked, done)) {
    const auto [begin, end] = spans[password++];
    kept.append(edited.substr(done, at + 1 - done));
    kept.append(stored.substr(begin, end - begin));
    done = at + 1 + kMask.size();
  }
  kept.append(edited.substr(done));
  return kept;
}

Uni16String MaskUrlPassword(const Uni16String& text)
{
  // Most texts shown (folders, names) are no URL: nothing to convert.
  if (text.find(u"://") == Uni16String::npos)
    return text;
  const std::string utf8 = UTF8FromUni16String(text);
  return PasswordSpans(utf8).empty() ? text : Uni16StringFromUTF8(MaskUrlPassword(utf8));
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
