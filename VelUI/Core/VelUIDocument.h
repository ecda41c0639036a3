#pragma once
// A document as the application sees it: a link of the command chain that makes its windows.
// The documents complete it.
#include "VelUI/Core/VelUICommander.h"
#include "VelSys/Broadcaster.h"

namespace VelUI {

class VelUIWindow;

class VelUIDocument : public VelUICommander, public VelSys::Listener {
public:
  VelUIDocument() = default;
  ~VelUIDocument() override;

  // A new window of the document from MakeNewWindowSelf, given this document; null for none.
  virtual VelUIWindow* MakeNewWindow();

protected:
  virtual VelUIWindow* MakeNewWindowSelf();
  bool NeedsToBeInCommandChainSelf() const override;
};

} // namespace VelUI
