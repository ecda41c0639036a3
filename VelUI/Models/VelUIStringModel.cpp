#include "VelUI/Models/VelUIStringModel.h"

namespace VelUI {

void VelUIStringModel::SetString(const Uni16String&) {}

void VelUIPersistentStringModel::SetString(const Uni16String& text)
{
  if (text == mText)
    return;
  mText = text;
  NotifyModelChanged();
}

} // namespace VelUI
