/*
 * Formats internal distances as text for display and classifies stored paths by their characters
 * alone, without touching the file system.
 */
#include "PanelKitLib/DistanceAndPaths.h"
#include "VelGenLib/Units.h"

namespace Halix {

std::string DistanceToString(int distance, bool withUnit)
{
  char buffer[56] = {};
  VelGen::distostr(&distance, buffer);
  std::string text(buffer);
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  const std::size_t first = text.find_first_not_of("+ ");
  text.erase(0, first == std::string::npos ? text.size() : first);
  if (withUnit) {
    text += ' ';
    if (const char* unit = VelGen::numunistr())
      text += unit;
  }
  return text;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool IsGenericPath(const std::string& path)
{
  if (path.find('\\') != std::string::npos)
    return false;
  const std::size_t first = path.find(':');
  if (first == std::string::npos)
    return true;
  // First and last colon both at index 2 means there is just one: "/C:/x" passes, "C:/x" and
  // "/C:/x:y" do not.
  return first == 2 && path.rfind(':') == 2;
}

} // namespace Halix
