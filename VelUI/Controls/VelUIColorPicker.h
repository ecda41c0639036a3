#pragma once
// The colour picker: shows the system colour panel application-modally and answers the colour
// the user chose; a cancel keeps the colour set before.
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIModalizerObject.h"
#include <memory>

namespace VelUI {

class VelUIColorPicker;

class VelUIColorPickerImp {
public:
  virtual ~VelUIColorPickerImp();
  virtual void SetRgb(const VelUIRGBColor& color) = 0;
  virtual VelUIRGBColor GetRgb() const = 0;
  // Runs the panel from the current colour; true when the user accepted, the chosen colour
  // then being the current one.
  virtual bool Pick() = 0;
};

class VelUIColorPicker : public VelUIModalizerObject {
public:
  // The half comes from the dialog factory.
  explicit VelUIColorPicker(unsigned int keyword);
  ~VelUIColorPicker() override;

  void SetRgb(const VelUIRGBColor& color) { mImp->SetRgb(color); }
  VelUIRGBColor GetRgb() const { return mImp->GetRgb(); }
  // True when the user chose a colour.
  bool Pick();
  VelUIColorPickerImp* GetImp() const { return mImp.get(); }

private:
  std::unique_ptr<VelUIColorPickerImp> mImp;
};

} // namespace VelUI
