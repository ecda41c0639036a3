#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneSpinButtonImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneImp.h"

namespace VelUI {

VelUIPaneSpinButtonImp::~VelUIPaneSpinButtonImp() = default;

VelUIPaneSpinButton::VelUIPaneSpinButton(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateSpinButtonImp(this)),
      mConvertor(std::make_unique<VelUIDefaultSpinConvertor>())
{
  mSpinImp = RequireKindImp<VelUIPaneSpinButtonImp>(*this, "a spin button");
  mSpinImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneSpinButton::~VelUIPaneSpinButton() = default;

unsigned int VelUIPaneSpinButton::GetClassID() const { return VelSys::FourCC("spbu"); }

void VelUIPaneSpinButton::SetConvertor(VelUISpinConvertor* convertor) { ReplaceOwned(mConvertor, convertor); }

void VelUIPaneSpinButton::SetModel(VelUIModel* model)
{
  if (model == mModel)
    return;
  RebindModel(*this, mModel, model);
  mModel = model;
}

bool VelUIPaneSpinButton::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  ForgetDestroyedModel(mModel, sender, message);
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneSpinButton::OnPositionChanged(int delta)
{
  if (!mModel || !mConvertor || delta == 0)
    return;
  if (delta > 0)
    mConvertor->Increment(*mModel);
  else
    mConvertor->Decrement(*mModel);
}

void VelUIPaneSpinButton::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == VelSys::FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event)) {
      if (key->GetKey() == 126 || key->GetKey() == 125) {
        OnPositionChanged(key->GetKey() == 126 ? 1 : -1);
        event.Handled();
      }
    }
  }
  VelUIPane::HandleEvent(event);
}

} // namespace VelUI
