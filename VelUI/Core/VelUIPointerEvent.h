#pragma once
// An event that names a window or a pane: activation ('actw', 'dacw') and focus ('foin', 'foou').
#include "VelUI/Core/VelUIEvent.h"

namespace VelUI {

template <class T>
class VelUIPointerEvent : public VelUIEvent {
public:
  VelUIPointerEvent(unsigned int type, T* pointer) : VelUIEvent(type), mPointer(pointer) {}

  // Not owned; may be null (an 'actw' for a window in modal mode carries none).
  T* GetPointer() const { return mPointer; }

private:
  T* mPointer;
};

} // namespace VelUI
