#include "VelUI/Models/VelUITreeSelector.h"

namespace VelUI {

VelUITreeSelector::~VelUITreeSelector() = default;

} // namespace VelUI
