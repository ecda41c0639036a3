#pragma once
// Texts of distances and tests of stored paths shared by the activity panes.
#include <string>

namespace Halix {

// The distance (internal units) in the current distance unit, without a trailing point or
// leading signs and blanks; with `withUnit`, one blank and the unit's name follow.
std::string DistanceToString(int distance, bool withUnit);
// Starts with '/'.
bool IsAbsolutePath(const std::string& path);
// Slash-separated: no backslash, and no colon unless every colon is the one at index 2.
bool IsGenericPath(const std::string& path);

} // namespace Halix
