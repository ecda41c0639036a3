#pragma once
// The kind interface of a progress bar's half; called on the main thread only, it calls nothing
// back. Create builds the native bar in the parent, sized from the theme's control size.
#include <cstdint>

namespace VelUI {

class VelUIPane;

class VelUIPaneProgressBarImp {
public:
  virtual ~VelUIPaneProgressBarImp();
  virtual bool Create(VelUIPane* parent, unsigned int id) = 0;
  // Determinate progress from 0 to the range.
  virtual void SetProgressValue(float value) = 0;
  virtual void SetProgressRange(float range) = 0;
  virtual void SetProgressUndetermined() = 0;
  virtual float GetProgressRange() const = 0;
};

} // namespace VelUI
