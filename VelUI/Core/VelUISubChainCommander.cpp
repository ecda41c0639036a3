#include "VelUI/Core/VelUISubChainCommander.h"

namespace VelUI {

VelUISubChainCommander::VelUISubChainCommander() { InitializeSubChain(); }

} // namespace VelUI
