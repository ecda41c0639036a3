#pragma once
// The platform half of a window toolbar, owned by the toolbar. The toolbar gives it its operations.

namespace VelUI {

class VelUIToolbar;

class VelUIToolbarImp {
public:
  explicit VelUIToolbarImp(VelUIToolbar& toolbar) : mToolbar(toolbar) {}
  VelUIToolbarImp(const VelUIToolbarImp&) = delete;
  VelUIToolbarImp& operator=(const VelUIToolbarImp&) = delete;
  virtual ~VelUIToolbarImp();

  VelUIToolbar& GetToolbar() const { return mToolbar; }

private:
  VelUIToolbar& mToolbar;
};

} // namespace VelUI
