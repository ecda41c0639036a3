#pragma once
// A pane without a native element, drawn by its parent's Draw after the parent's own drawing:
// subclasses supply DrawSelf. Its half is the toolkit's VelUIPaneLightweightImp. A press and a
// release inside the pane report a hit with part code 0.
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

class VelUIPaneLightweightImp;

class VelUIPaneLightweight : public VelUIPane {
public:
  VelUIPaneLightweight(VelUIPane* parent, unsigned int id);
  VelUIPaneLightweight(VelUIPane* parent, const Rectangle& bounds);
  ~VelUIPaneLightweight() override;

  // The standard size when the pane has no layout; 1 by 1 at first.
  void SetDefaultStandardSize(unsigned int width, unsigned int height);
  VelUIPaneLightweightImp* GetLightweightImp() const { return mLightweightImp; }

protected:
  void DrawSelf(const Rectangle& area) override = 0;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;

private:
  void CreateLightweight();

  bool mPressed = false;
  VelUIPaneLightweightImp* mLightweightImp = nullptr; // the pane's own half, not owned apart
};

// A lightweight pane that only holds and lays out children; it draws nothing itself.
class VelUIPaneContainingLightweight : public VelUIPaneLightweight {
public:
  VelUIPaneContainingLightweight(VelUIPane* parent, unsigned int id) : VelUIPaneLightweight(parent, id) {}
  VelUIPaneContainingLightweight(VelUIPane* parent, const Rectangle& bounds) : VelUIPaneLightweight(parent, bounds) {}
  ~VelUIPaneContainingLightweight() override;

protected:
  void DrawSelf(const Rectangle& area) override;
};

} // namespace VelUI
