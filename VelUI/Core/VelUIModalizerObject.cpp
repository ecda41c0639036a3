/*
 * Records who shows a modal window and on which parent, then runs a hook that can read both.
 */
#include "VelUI/Core/VelUIModalizerObject.h"

namespace VelUI {

VelUIModalizerObject::~VelUIModalizerObject() = default;

void VelUIModalizerObject::SetModalModeHandler(VelUIModalizableObject* handler, VelUIWindow* parent)
{
  mModalModeHandler = handler;
  mParentWindow = parent;
  SetModalModeHandlerSelf();
}

void VelUIModalizerObject::SetModalModeHandlerSelf() {}

} // namespace VelUI
