#include "VelUI/Core/VelUIToolbarImp.h"

namespace VelUI {

VelUIToolbarImp::~VelUIToolbarImp() = default;

} // namespace VelUI
