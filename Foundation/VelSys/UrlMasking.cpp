#include "VelSys/UrlMasking.h"

#include <algorithm>

namespace VelSys {

namespace {

constexpr std::string_view kSchemeEnd = "://";

bool IsSchemeCharacter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

bool EndsUrl(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' || c == '>';
}

// Where the scheme of a URL whose "://" stands at `at` begins.
std::size_t SchemeStart(std::string_view text, std::size_t at)
{
  while (at > 0 && IsSchemeCharacter(text[at - 1]))
    --at;
  return at;
}

} // namespace

std::string MaskUrlPassword(std::string_view text)
{
  std::string masked;
  masked.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t mark = text.find(kSchemeEnd); mark != std::string_view::npos;) {
    const std::size_t start = mark + kSchemeEnd.size();
    // The URL ends at a blank or quote, or where the next one begins.
    std::size_t end = start;
    while (end < text.size() && !EndsUrl(text[end]))
      ++end;
    const std::size_t next = text.find(kSchemeEnd, start);
    if (next != std::string_view::npos && next < end)
      end = std::max(start, SchemeStart(text, next));
    // The user part runs to the last "@": a password may hold one, or a "/", unencoded.
    const std::string_view rest = text.substr(start, end - start);
    const std::size_t at = rest.rfind('@');
    const std::size_t colon = at == std::string_view::npos ? std::string_view::npos : rest.substr(0, at).find(':');
    if (colon != std::string_view::npos) {
      masked.append(text.substr(done, start + colon + 1 - done));
      masked.append("***");
      done = start + at;
    }
    mark = next;
  }
  masked.append(text.substr(done));
  return masked;
}

} // namespace VelSys
