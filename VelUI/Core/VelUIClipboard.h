#pragma once
// The process-wide clipboard and find pasteboard. Each holds a platform half from the
// implementation factory; without one, SetData does nothing and GetData answers null.
#include <memory>

namespace VelUI {

class VelUIClipboardImp;
class VelUIDataObject;

class VelUIClipboardBase {
public:
  VelUIClipboardBase(const VelUIClipboardBase&) = delete;
  VelUIClipboardBase& operator=(const VelUIClipboardBase&) = delete;
  virtual ~VelUIClipboardBase();

  // The half takes ownership of `data`. Without a half `data` is deleted here, so that a caller
  // that hands it on never leaks it.
  void SetData(const VelUIDataObject* data);
  // The data object for the current content, owned by the half; the caller never deletes it.
  VelUIDataObject* GetData() const;
  VelUIClipboardImp* GetImp() const { return mImp.get(); }

protected:
  explicit VelUIClipboardBase(std::unique_ptr<VelUIClipboardImp> imp);

private:
  std::unique_ptr<VelUIClipboardImp> mImp;
};

// The system's general clipboard.
class VelUIClipboard : public VelUIClipboardBase {
public:
  // Made on first use from the registered factory; lives until the process ends.
  static VelUIClipboard* Instance();

private:
  VelUIClipboard();
};

// The system's find pasteboard (the text last searched for).
class VelUIFindPasteboard : public VelUIClipboardBase {
public:
  static VelUIFindPasteboard* Instance();

private:
  VelUIFindPasteboard();
};

} // namespace VelUI
