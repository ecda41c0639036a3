#pragma once
// Texts of the trap rule editor: every text its panes, menus and alerts show is a key of the
// string table "SnareUI".
#include "VelSys/Uni16String.h"

namespace SnareUI {

Uni16String Localize(const char* key);

// The image module of the editor's named images.
inline constexpr const char* kImagePrefix = "SnareUI";

} // namespace SnareUI
