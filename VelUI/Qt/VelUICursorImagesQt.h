#pragma once
// The toolkit's own cursor pictures for the shapes the desktop has no cursor for: resize up and
// down, zoom in and zoom out. Painted in code at 16 x 16 with the hot spot at 8, 8; an image
// resource of the same name replaces them.
#include <QPixmap>

namespace VelUI {

// 13 resize up-down, 14 zoom in, 15 zoom out; a null pixmap for any other shape or without a
// GUI application.
QPixmap PaintCursorImage(unsigned int shape);

} // namespace VelUI
