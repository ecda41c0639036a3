#include "VelUI/Controls/VelUIPaneSlider.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneSliderImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include <algorithm>

namespace VelUI {

VelUIPaneSliderImp::~VelUIPaneSliderImp() = default;

VelUIPaneSlider::VelUIPaneSlider(VelUIPane* parent, unsigned int id, Orientation orientation, int minimum, int maximum)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateSliderImp(this)),
      mConvertor(std::make_unique<VelUIDefaultIntConvertor>()), mOrientation(orientation)
{
  mSliderImp = RequireKindImp<VelUIPaneSliderImp>(*this, "a slider");
  mSliderImp->Create(parent, GetContentAdjustedLocalBounds(), orientation);
  InitPane();
  SetSliderMinimum(minimum);
  SetSliderMaximum(maximum);
}

VelUIPaneSlider::~VelUIPaneSlider() = default;

unsigned int VelUIPaneSlider::GetClassID() const { return VelSys::FourCC("slid"); }

int VelUIPaneSlider::GetSliderMinimum() const { return mSliderImp->GetSliderInfo().minimum; }
int VelUIPaneSlider::GetSliderMaximum() const { return mSliderImp->GetSliderInfo().maximum; }
int VelUIPaneSlider::GetSliderPosition() const { return mSliderImp->GetSliderInfo().position; }

void VelUIPaneSlider::SetSliderMinimum(int minimum)
{
  SliderInfo info = mSliderImp->GetSliderInfo();
  info.minimum = minimum;
  mSliderImp->SetSliderInfo(info);
}

void VelUIPaneSlider::SetSliderMaximum(int maximum)
{
  SliderInfo info = mSliderImp->GetSliderInfo();
  info.maximum = maximum;
  mSliderImp->SetSliderInfo(info);
}

int VelUIPaneSlider::Clamp(int value) const
{
  const SliderInfo info = mSliderImp->GetSliderInfo();
  value = std::max(info.minimum, value);
  return std::min(info.maximum, value);
}

void VelUIPaneSlider::UpdateSliderPosition(int position)
{
  SliderInfo info = mSliderImp->GetSliderInfo();
  position = Clamp(position);
  if (position == info.position)
    return;
  info.position = position;
  mSliderImp->SetSliderInfo(info);
  DoSendMessage(kPaneValueMessage);
}

void VelUIPaneSlider::SetSliderPosition(int position)
{
  UpdateSliderPosition(position);
  UpdateModel();
}

void VelUIPaneSlider::UpdateModel()
{
  if (mConvertor && mModel)
    mConvertor->SetValue(*mModel, GetSliderPosition());
}

void VelUIPaneSlider::SetModel(VelUIModel* model)
{
  if (model != mModel) {
    RebindModel(*this, mModel, model);
    mModel = model;
  }
  ReadModel();
}

void VelUIPaneSlider::Update() { ReadModel(); }

void VelUIPaneSlider::SetConvertor(VelUIIntConvertor* convertor)
{
  if (ReplaceOwned(mConvertor, convertor) && mConvertor)
    ReadModel();
}

void VelUIPaneSlider::ReadModel()
{
  if (mConvertor && mModel)
    UpdateSliderPosition(mConvertor->GetValue(*mModel));
}

void VelUIPaneSlider::DoValueFieldChangedSelf()
{
  DoSendMessage(kPaneUserValueMessage);
  DoSendMessage(kPaneValueMessage);
  UpdateModel();
}

void VelUIPaneSlider::DoValueFieldAcceptedSelf() { DoSendMessage(kPaneValueAcceptedMessage); }

bool VelUIPaneSlider::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                          VelSys::BroadcastParameter* parameter)
{
  if (message == kModelChangedMessage && mModel && sender == mModel)
    ReadModel();
  ForgetDestroyedModel(mModel, sender, message);
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
