#pragma once
// The platform half of a clipboard: the system's general clipboard, or its find pasteboard.

namespace VelUI {

class VelUIDataObject;

class VelUIClipboardImp {
public:
  VelUIClipboardImp() = default;
  VelUIClipboardImp(const VelUIClipboardImp&) = delete;
  VelUIClipboardImp& operator=(const VelUIClipboardImp&) = delete;
  virtual ~VelUIClipboardImp();

  // Takes ownership of `data` (deleting the one held before; null allowed), clears the system
  // clipboard and offers every format of `data` to it.
  virtual void SetData(const VelUIDataObject* data) = 0;
  // The data object for the system clipboard's current content, owned by the half; null when the
  // clipboard cannot be read.
  virtual VelUIDataObject* GetData() const = 0;
  virtual void ClearPasteboard() const = 0;
  // The platform's clipboard object, for the platform layer only; null when there is none.
  virtual void* GetPasteboard() const = 0;
};

} // namespace VelUI
