#pragma once
// A nested modal loop for one window, run on the main thread until it is quit for that window.
#include <memory>

namespace VelUI {

class VelUIWindow;

// The platform half of a modal loop.
class VelUIApplicationModalLoopImp {
public:
  VelUIApplicationModalLoopImp() = default;
  VelUIApplicationModalLoopImp(const VelUIApplicationModalLoopImp&) = delete;
  VelUIApplicationModalLoopImp& operator=(const VelUIApplicationModalLoopImp&) = delete;
  virtual ~VelUIApplicationModalLoopImp();

  // Runs a modal loop for the window on the calling (main) thread; returns once QuitModalLoop
  // was called for the same window.
  virtual void StartModalLoop(VelUIWindow* window) = 0;
  virtual void QuitModalLoop(VelUIWindow* window) = 0;
};

class VelUIApplicationModalLoop {
public:
  // Takes its half from the implementation factory; without one both operations do nothing.
  explicit VelUIApplicationModalLoop(VelUIWindow* window);
  VelUIApplicationModalLoop(const VelUIApplicationModalLoop&) = delete;
  VelUIApplicationModalLoop& operator=(const VelUIApplicationModalLoop&) = delete;
  ~VelUIApplicationModalLoop();

  void StartModalLoop();
  void QuitModalLoop();
  VelUIApplicationModalLoopImp* GetImp() const { return mImp.get(); }

private:
  std::unique_ptr<VelUIApplicationModalLoopImp> mImp;
  VelUIWindow* mWindow;
};

} // namespace VelUI
