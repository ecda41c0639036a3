/*
 * Forwards clipboard access to a platform half that each of the two process-wide objects fetches
 * once, in its constructor. The factory therefore has to be registered before the first Instance
 * call.
 */
#include "VelUI/Core/VelUIClipboard.h"
#include "VelUI/Core/VelUIClipboardImp.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIImpFactory.h"

namespace VelUI {

VelUIClipboardImp::~VelUIClipboardImp() = default;

// A null half is accepted; SetData and GetData test for it on each call.
VelUIClipboardBase::VelUIClipboardBase(std::unique_ptr<VelUIClipboardImp> imp) : mImp(std::move(imp)) {}
VelUIClipboardBase::~VelUIClipboardBase() = default;

void VelUIClipboardBase::SetData(const VelUIDataObject* data)
{
  if (mImp)
    mImp->SetData(data);
  else
    delete data;
}

VelUIDataObject* VelUIClipboardBase::GetData() const { return mImp ? mImp->GetData() : nullptr; }

VelUIClipboard::VelUIClipboard() : VelUIClipboardBase(VelUIImpFactory::Instance()->CreateClipboardImp()) {}

VelUIClipboard* VelUIClipboard::Instance()
{
  // Built on the first call, and by one thread even if several arrive together.
  static VelUIClipboard clipboard;
  return &clipboard;
}

VelUIFindPasteboard::VelUIFindPasteboard() : VelUIClipboardBase(VelUIImpFactory::Instance()->CreateFindPasteboardImp()) {}

VelUIFindPasteboard* VelUIFindPasteboard::Instance()
{
  static VelUIFindPasteboard pasteboard;
  return &pasteboard;
}

} // namespace VelUI
