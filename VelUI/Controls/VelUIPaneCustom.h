#pragma once
// A pane with a native element that it draws itself: subclasses supply DrawSelf. A press and a
// release inside the pane report a hit with part code 0.
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

class VelUIPaneCustomImp;

class VelUIPaneCustom : public VelUIPane {
public:
  VelUIPaneCustom(VelUIPane* parent, unsigned int id);
  VelUIPaneCustom(VelUIPane* parent, const Rectangle& bounds);
  ~VelUIPaneCustom() override;

  // The standard size when the pane has no layout.
  void SetDefaultStandardSize(unsigned int width, unsigned int height);
  VelUIPaneCustomImp* GetCustomImp() const { return mCustomImp; }

protected:
  void DrawSelf(const Rectangle& area) override = 0;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;

private:
  void CreateCustom();

  bool mPressed = false;
  VelUIPaneCustomImp* mCustomImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
