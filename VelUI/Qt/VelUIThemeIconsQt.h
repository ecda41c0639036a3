#pragma once
// Standard desktop icons for the toolkit's images: where a freedesktop icon fits, the desktop's
// icon theme is asked first; our own PNG resource is the fallback.
#include <string>

namespace VelUI {

class VelUIDrawingImage;

// The freedesktop icon name that stands for a toolkit image, or null when none fits.
const char* ThemeIconNameOf(const std::string& name, const std::string& prefix);
// A new 16 by 16 image of the theme's icon for the toolkit image (the caller owns it); null when
// no icon fits, the theme has none, or there is no GUI application.
VelUIDrawingImage* CreateThemeIconImage(const std::string& name, const std::string& prefix);

} // namespace VelUI
