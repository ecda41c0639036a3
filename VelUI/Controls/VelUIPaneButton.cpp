#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneButtonImp.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

VelUIPaneButtonImp::~VelUIPaneButtonImp() = default;

VelUIPaneButton::VelUIPaneButton(VelUIPane* parent, unsigned int id, const Uni16String& title)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateButtonImp(this))
{
  mButtonImp = dynamic_cast<VelUIPaneButtonImp*>(GetImp());
  if (!mButtonImp)
    throw std::logic_error("the half of a push button lacks the push-button interface");
  mButtonImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  SetText(title);
}

VelUIPaneButton::~VelUIPaneButton() = default;

unsigned int VelUIPaneButton::GetClassID() const { return VelSys::FourCC("butt"); }

void VelUIPaneButton::MakeAcceptButton(bool accept)
{
  mButtonImp->MakeAcceptButton(accept);
  Invalidate();
}

void VelUIPaneButton::MakeRejectButton(bool reject)
{
  mButtonImp->MakeRejectButton(reject);
  Invalidate();
}

void VelUIPaneButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  if (gApplication) {
    if (VelUIPane* focused = gApplication->GetFocusedPane())
      focused->DoValueFieldAccepted();
  }
  VelUIPane::DoHitActionSelf(parameters);
}

} // namespace VelUI
