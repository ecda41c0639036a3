#pragma once
// The base of layouts that keep a border free on all four sides and a space between items.
#include "VelUI/Models/VelUILayout.h"

namespace VelUI {

class VelUIContainingLayout : public VelUILayout {
public:
  VelUIContainingLayout(unsigned int border, unsigned int space);
  ~VelUIContainingLayout() override;

  void SetBorder(unsigned int border) { mBorder = border; }
  void SetSpace(unsigned int space) { mSpace = space; }
  unsigned int GetBorder() const { return mBorder; }
  unsigned int GetSpace() const { return mSpace; }

private:
  unsigned int mBorder;
  unsigned int mSpace;
};

} // namespace VelUI
