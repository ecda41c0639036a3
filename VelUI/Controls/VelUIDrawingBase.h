#pragma once
// What panes draw into. The platform half that paints a pane installs its drawing context for
// the time of the paint (VelUIPaintScope); a pane's DrawSelf reaches it through VelUIDrawing.
// Only the operations the panes of this library use so far are here.
#include "VelSys/Geometry.h"
#include <vector>

namespace VelUI {

class VelUIPane;

// Components from 0 to 1; black by default.
class VelUIRGBColor {
public:
  VelUIRGBColor() = default;
  VelUIRGBColor(float red, float green, float blue) : red(red), green(green), blue(blue) {}
  friend bool operator==(const VelUIRGBColor&, const VelUIRGBColor&) = default;

  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

class VelUIDrawingBase {
public:
  // 2: the origin at the pane's top-left corner, the vertical axis downwards.
  enum OriginLocation : int { kOriginTopLeft = 2 };

  VelUIDrawingBase() = default;
  VelUIDrawingBase(const VelUIDrawingBase&) = delete;
  VelUIDrawingBase& operator=(const VelUIDrawingBase&) = delete;
  virtual ~VelUIDrawingBase();

  // The graphics state (origin, colours).
  virtual void Save() = 0;
  virtual void Restore() = 0;
  // Moves the origin by the offsets.
  virtual void Translate(double horizontal, double vertical) = 0;
  virtual void SetFillColor(const VelUIRGBColor& color, double alpha) = 0;
  virtual void FillRectangle(const VelSys::TemplateRectangle<int>& rectangle) = 0;
  // The platform's frame of a list box, drawn inside `frame` in its active or inactive look.
  virtual void DrawListBoxFrame(const VelSys::TemplateRectangle<int>& frame, bool active) = 0;
};

// Makes `context` the drawing context of `pane` (a pane with a native element) until the scope
// ends. Scopes nest; the innermost one for a pane wins.
class VelUIPaintScope {
public:
  VelUIPaintScope(const VelUIPane& pane, VelUIDrawingBase& context);
  VelUIPaintScope(const VelUIPaintScope&) = delete;
  VelUIPaintScope& operator=(const VelUIPaintScope&) = delete;
  ~VelUIPaintScope();
};

// The drawing context of a pane while it is painted: the context of the pane or, for a
// lightweight pane, of its nearest ancestor with a native element, with the origin moved to the
// pane's top-left corner. Outside a paint it is invalid and draws nothing.
class VelUIDrawing : public VelUIDrawingBase {
public:
  explicit VelUIDrawing(const VelUIPane* pane, OriginLocation origin = kOriginTopLeft);
  // Gives the context back as it found it.
  ~VelUIDrawing() override;

  bool IsValid() const { return mContext != nullptr; }

  void Save() override;
  void Restore() override;
  void Translate(double horizontal, double vertical) override;
  void SetFillColor(const VelUIRGBColor& color, double alpha) override;
  void FillRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
  void DrawListBoxFrame(const VelSys::TemplateRectangle<int>& frame, bool active) override;

private:
  VelUIDrawingBase* mContext = nullptr;
};

} // namespace VelUI
