/*
 * Binds an image toggle button to an int through a model held as a member.
 */
#include "PanelKitLib/HalixImageToggleButton.h"

HalixImageToggleButton::HalixImageToggleButton(VelUI::VelUIPane* parent, int& value, const std::string& imageName,
                                               const std::string& imageGroup)
    : VelUIPaneImageToggleButton(parent, 0, imageName, imageGroup), mModel(value)
{
  SetModel(&mModel);
}

// Detaches the model, since mModel is destroyed before the base class.
HalixImageToggleButton::~HalixImageToggleButton() { SetModel(nullptr); }

void HalixImageToggleButton::NotifyModelChanged() { mModel.NotifyModelChanged(); }
