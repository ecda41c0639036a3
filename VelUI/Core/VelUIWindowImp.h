#pragma once
// The platform half of a window, owned by the window. The windows give it its operations.

namespace VelUI {

class VelUIWindow;

class VelUIWindowImp {
public:
  explicit VelUIWindowImp(VelUIWindow& window) : mWindow(window) {}
  VelUIWindowImp(const VelUIWindowImp&) = delete;
  VelUIWindowImp& operator=(const VelUIWindowImp&) = delete;
  virtual ~VelUIWindowImp();

  VelUIWindow& GetWindow() const { return mWindow; }

private:
  VelUIWindow& mWindow;
};

} // namespace VelUI
