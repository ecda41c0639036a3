#include "VelUI/Controls/VelUIColorPicker.h"
#include "VelUI/Controls/VelUIDialogImpFactory.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelUI/Core/VelUIWindowList.h"

namespace VelUI {

VelUIColorPickerImp::~VelUIColorPickerImp() = default;

VelUIColorPicker::VelUIColorPicker(unsigned int keyword)
    : VelUIModalizerObject(keyword), mImp(VelUIDialogImpFactory::Instance()->CreateColorPickerImp(this))
{
}

VelUIColorPicker::~VelUIColorPicker() = default;

bool VelUIColorPicker::Pick()
{
  if (gApplication)
    gApplication->DoShowModalWindow(this);
  const bool picked = mImp->Pick();
  if (VelUIModalizableObject* handler = GetModalModeHandler())
    handler->DoCloseModalWindow(this);
  SetModalModeHandler(nullptr, nullptr);
  VelUIWindowList::UpdateWindowCommandChain();
  return picked;
}

} // namespace VelUI
