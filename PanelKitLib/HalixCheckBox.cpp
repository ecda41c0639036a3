/*
 * Shows an integer as a check box, either through a VelUIIntModel read by BooleanConvertor or
 * through an int reference wrapped in the box's own Model. The two differ for odd values: a stored
 * 5 is on through the convertor but mixed through Model. Clicks go to the base class first and
 * then mark the linked activity dirty, and the box deletes its link and its own Model.
 */
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "VelUI/Models/VelUIIntModel.h"

VelUI::VelUITristateModel::Tristate BooleanConvertor::GetState(const VelUI::VelUIModel& model) const
{
  return static_cast<const VelUI::VelUIIntModel&>(model).GetValue() != 0 ? VelUI::VelUITristateModel::kOn
                                                                          : VelUI::VelUITristateModel::kOff;
}

void BooleanConvertor::SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state)
{
  // Mixed has no integer of its own, so the stored number stays.
  if (state == VelUI::VelUITristateModel::kMixed)
    return;
  static_cast<VelUI::VelUIIntModel&>(model).SetValue(state == VelUI::VelUITristateModel::kOn ? 1 : 0);
}

VelUI::VelUITristateModel::Tristate HalixCheckBox::Model::GetState() const
{
  return mValue == 1 ? kOn : mValue == 0 ? kOff : kMixed;
}

void HalixCheckBox::Model::SetState(Tristate state)
{
  // Mixed is what the box shows for a stored value that is neither: it is kept.
  if (state == kMixed || static_cast<int>(state) == mValue)
    return;
  mValue = state == kOn ? 1 : 0;
  // Sent after the store, so listeners that call GetState() read the new value.
  NotifyModelChanged();
}

HalixCheckBox::HalixCheckBox(VelUI::VelUIPane* parent, VelUI::VelUIIntModel& model, Halix::ParameterLinkModel* link)
    : HalixCheckBox(parent, model, Uni16String(), link)
{
}

HalixCheckBox::HalixCheckBox(VelUI::VelUIPane* parent, VelUI::VelUIIntModel& model, const Uni16String& title,
                             Halix::ParameterLinkModel* link)
    : VelUIPaneCheckBox(parent, 0, title), ParameterLinkMixin(link)
{
  // Set before the model, which by itself offers only an integer and no check state.
  SetConvertor(new BooleanConvertor());
  SetModel(&model);
}

HalixCheckBox::HalixCheckBox(VelUI::VelUIPane* parent, int& value, Halix::ParameterLinkModel* link)
    : HalixCheckBox(parent, value, Uni16String(), link)
{
}

HalixCheckBox::HalixCheckBox(VelUI::VelUIPane* parent, int& value, const Uni16String& title,
                             Halix::ParameterLinkModel* link)
    : VelUIPaneCheckBox(parent, 0, title), ParameterLinkMixin(link), mModel(new Model(value))
{
  SetModel(mModel);
}

HalixCheckBox::~HalixCheckBox()
{
  // Detached first, because the base destructor still runs after mModel is deleted.
  SetModel(nullptr);
  delete mModel;
  delete mLink;
}

void HalixCheckBox::UpdateCheck()
{
  // Null over a VelUIIntModel; then only the activity is marked.
  if (mModel)
    mModel->NotifyModelChanged();
  Halix::MarkActivityDirty(mLink);
}

void HalixCheckBox::DoHitActionSelf(const HitActionParameters& parameters)
{
  VelUIPaneCheckBox::DoHitActionSelf(parameters);
  Halix::MarkActivityDirty(mLink);
}

void HalixCheckBox::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void HalixCheckBox::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}
