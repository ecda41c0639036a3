#include "VelUI/Core/VelUIMenuItem.h"

namespace VelUI {

VelUIMenuItem::~VelUIMenuItem() = default;

} // namespace VelUI
