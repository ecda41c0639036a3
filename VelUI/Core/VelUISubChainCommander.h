#pragma once
#include "VelUI/Core/VelUICommander.h"

namespace VelUI {

// A commander that makes its sub-chain head at once: the application's document and window
// parts of the chain.
class VelUISubChainCommander : public VelUICommander {
public:
  VelUISubChainCommander();
};

} // namespace VelUI
