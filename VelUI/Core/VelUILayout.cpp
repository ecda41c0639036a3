/*
 * Gives the layout interface's virtual destructor its single out-of-line definition.
 */
#include "VelUI/Core/VelUILayout.h"

namespace VelUI {

VelUILayout::~VelUILayout() = default;

} // namespace VelUI
