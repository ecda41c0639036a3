#pragma once
// An empty spacer of a fixed standard size: a fixed gap in a box or grid, or, with a
// proportion, a filler that absorbs space.
#include "VelUI/Models/VelUILayout.h"

namespace VelUI {

class VelUIAreaLayout : public VelUILayout {
public:
  VelUIAreaLayout(unsigned int width, unsigned int height);
  ~VelUIAreaLayout() override;

  void SetStandardSize(unsigned int width, unsigned int height);
  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;

private:
  unsigned int mWidth;
  unsigned int mHeight;
};

} // namespace VelUI
