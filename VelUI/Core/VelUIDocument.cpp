#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIWindow.h"

namespace VelUI {

VelUIDocument::~VelUIDocument() = default;

VelUIWindow* VelUIDocument::MakeNewWindow()
{
  VelUIWindow* window = MakeNewWindowSelf();
  if (window)
    window->SetDocument(this);
  return window;
}

VelUIWindow* VelUIDocument::MakeNewWindowSelf() { return nullptr; }

bool VelUIDocument::NeedsToBeInCommandChainSelf() const { return true; }

} // namespace VelUI
