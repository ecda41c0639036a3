#include "VelUI/Core/VelUIWindowImp.h"

namespace VelUI {

VelUIWindowImp::~VelUIWindowImp() = default;

} // namespace VelUI
