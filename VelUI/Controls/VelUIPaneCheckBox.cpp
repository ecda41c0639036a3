#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneCheckBoxImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUIModel.h"

namespace VelUI {

VelUIPaneCheckBoxImp::~VelUIPaneCheckBoxImp() = default;

VelUIPaneCheckBox::VelUIPaneCheckBox(VelUIPane* parent, unsigned int id, const Uni16String& title)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateCheckBoxImp(this)),
      mConvertor(std::make_unique<VelUIDefaultTristateConvertor>())
{
  mCheckBoxImp = RequireKindImp<VelUIPaneCheckBoxImp>(*this, "a check box");
  mCheckBoxImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  SetText(title);
}

VelUIPaneCheckBox::~VelUIPaneCheckBox() = default;

unsigned int VelUIPaneCheckBox::GetClassID() const { return VelSys::FourCC("chck"); }

VelUITristateModel::Tristate VelUIPaneCheckBox::ToTristate(std::uint32_t state)
{
  switch (state) {
  case kOn:
    return VelUITristateModel::kOn;
  case kMixed:
    return VelUITristateModel::kMixed;
  default:
    return VelUITristateModel::kOff;
  }
}

VelUIPaneCheckBox::SelectionState VelUIPaneCheckBox::FromTristate(int tristate)
{
  switch (tristate) {
  case VelUITristateModel::kOn:
    return kOn;
  case VelUITristateModel::kMixed:
    return kMixed;
  default:
    return kOff;
  }
}

VelUIPaneCheckBox::SelectionState VelUIPaneCheckBox::GetSelectionState() const { return mCheckBoxImp->GetSelectionState(); }

VelUIPaneCheckBox::SelectionState VelUIPaneCheckBox::GetInverseSelectionState(SelectionState state)
{
  return state == kOff ? kOn : kOff;
}

void VelUIPaneCheckBox::SetSelectionState(SelectionState state)
{
  if (mCheckBoxImp->GetSelectionState() == state)
    return;
  mCheckBoxImp->SetSelectionState(state);
  DoSendMessage(kPaneValueMessage);
  WriteModel();
}

void VelUIPaneCheckBox::UpdateSelectionState(SelectionState state)
{
  if (mCheckBoxImp->GetSelectionState() == state)
    return;
  mCheckBoxImp->SetSelectionState(state);
  DoSendMessage(kPaneValueMessage);
}

void VelUIPaneCheckBox::SetModel(VelUIModel* model)
{
  if (model != mModel) {
    RebindModel(*this, mModel, model);
    mModel = model;
  }
  ReadModel();
}

void VelUIPaneCheckBox::Update() { ReadModel(); }

void VelUIPaneCheckBox::SetConvertor(VelUITristateConvertor* convertor)
{
  if (ReplaceOwned(mConvertor, convertor))
    ReadModel();
}

void VelUIPaneCheckBox::UpdateModel() { WriteModel(); }

void VelUIPaneCheckBox::ReadModel()
{
  if (mConvertor && mModel)
    UpdateSelectionState(FromTristate(mConvertor->GetState(*mModel)));
}

void VelUIPaneCheckBox::WriteModel()
{
  if (mConvertor && mModel)
    mConvertor->SetState(*mModel, ToTristate(mCheckBoxImp->GetSelectionState()));
}

void VelUIPaneCheckBox::DoHitActionSelf(const HitActionParameters& parameters)
{
  WriteModel();
  DoSendMessage(kPaneUserValueMessage);
  DoSendMessage(kPaneValueMessage);
  VelUIPane::DoHitActionSelf(parameters);
}

bool VelUIPaneCheckBox::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  if (message == kModelChangedMessage && mModel && sender == mModel)
    ReadModel();
  ForgetDestroyedModel(mModel, sender, message);
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
