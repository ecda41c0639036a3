#pragma once
// An image toggle button over an int member (1 on, 0 off, anything else mixed). It has no link and
// marks nothing dirty.
#include "PanelKitLib/HalixCheckBox.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include <string>

class HalixImageToggleButton : public VelUI::VelUIPaneImageToggleButton {
public:
  using Model = HalixCheckBox::Model;

  HalixImageToggleButton(VelUI::VelUIPane* parent, int& value, const std::string& imageName,
                         const std::string& imageGroup);
  ~HalixImageToggleButton() override;

  // After the member changed: shows it again.
  void NotifyModelChanged();

private:
  Model mModel;
};
