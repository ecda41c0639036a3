/*
 * Wraps the platform's disclosure triangle, keeping no open state of its own but asking the half
 * each time, and tells listeners of the user's clicks.
 */
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneDisclosureButtonImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"

namespace VelUI {

VelUIPaneDisclosureButtonImp::~VelUIPaneDisclosureButtonImp() = default;

VelUIPaneDisclosureButton::VelUIPaneDisclosureButton(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateDisclosureButtonImp(this))
{
  // The pointer to the half must be set before anything else, as every call on the open state goes
  // through it.
  mDisclosureImp = RequireKindImp<VelUIPaneDisclosureButtonImp>(*this, "a disclosure button");
  mDisclosureImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneDisclosureButton::~VelUIPaneDisclosureButton() = default;

unsigned int VelUIPaneDisclosureButton::GetClassID() const { return VelSys::FourCC("clsu"); }

void VelUIPaneDisclosureButton::SetDisclosed(bool disclosed) { mDisclosureImp->SetDisclosed(disclosed); }

bool VelUIPaneDisclosureButton::IsDisclosed() const { return mDisclosureImp->IsDisclosed(); }

void VelUIPaneDisclosureButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  // Both value messages go out before the base class handles the hit, so their listeners run ahead
  // of whatever the base does with it.
  DoSendMessage(kPaneUserValueMessage);
  DoSendMessage(kPaneValueMessage);
  VelUIPane::DoHitActionSelf(parameters);
}

} // namespace VelUI
