#pragma once
// The platform halves of the drawings. A half keeps the drawing it belongs to; between the
// drawing's Begin and End it has a target (a pane's surface, an offscreen bitmap, an image's
// pixels), and outside that span its operations have no visible effect.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include <string>
#include <vector>

namespace VelUI {

class VelUIDrawingImage;

class VelUIDrawingBaseImp {
public:
  explicit VelUIDrawingBaseImp(VelUIDrawingBase& drawing) : mDrawing(drawing) {}
  VelUIDrawingBaseImp(const VelUIDrawingBaseImp&) = delete;
  VelUIDrawingBaseImp& operator=(const VelUIDrawingBaseImp&) = delete;
  virtual ~VelUIDrawingBaseImp();

  VelUIDrawingBase& GetDrawing() const { return mDrawing; }

  // Prepares or finishes the target; base: false and nothing else.
  virtual bool Begin();
  virtual bool End();
  // Push and pop the graphic state: transform, clip, colours, line style, font.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  // Scales the platform transform (the neutral side uses SetCTM instead).
  virtual void Scale(double sx, double sy) = 0;
  // Makes the matrix the whole transform from drawing coordinates to the platform target.
  virtual void SetCTM(const VelUIDrawingBase::Matrix& matrix) = 0;
  virtual VelUIDrawingBase::Matrix GetCTM() const = 0;

  virtual void BeginPath(VelUIDrawingBase::PaintOperatorHint hint) = 0;
  virtual void MoveTo(const VelUIDrawingBase::Point& point) = 0;
  virtual void LineTo(const VelUIDrawingBase::Point& point) = 0;
  // Cubic Bezier: two control points, then the end point.
  virtual void CurveTo(const VelUIDrawingBase::Point& control1, const VelUIDrawingBase::Point& control2,
                       const VelUIDrawingBase::Point& end) = 0;
  // Arc of the radius tangent to the lines current point -> first and first -> second.
  virtual void ArcTo(const VelUIDrawingBase::Point& first, const VelUIDrawingBase::Point& second, double radius) = 0;
  // Around the centre from the start to the end angle (radians), clockwise.
  virtual void AngleArc(const VelUIDrawingBase::Point& centre, double radius, double start, double end) = 0;
  virtual void ClosePath() = 0;
  virtual void EndPath() = 0;

  virtual void SetFillColor(const VelUIRGBColor& color, double alpha) = 0;
  virtual void SetStrokeColor(const VelUIRGBColor& color, double alpha) = 0;
  virtual void SetStrokeWidth(double width) = 0;
  virtual void SetStrokeStyle(VelUIDrawingBase::PenStyle style) = 0;
  virtual void SetEnableAntialiasing(bool enable) = 0;
  // Paints the current path as the mode says and consumes it: 1, 2, 4, 1|2 and 1|4 are known,
  // any other value strokes.
  virtual void Draw(VelUIDrawingBase::DrawMode mode) = 0;

  virtual void StrokeRectangle(const VelUIDrawingBase::RectD& rectangle) = 0;
  virtual void FillRectangle(const VelUIDrawingBase::RectD& rectangle) = 0;
  // Intersects the clip with the rectangle; base: nothing.
  virtual void SetClipRectangle(const VelUIDrawingBase::RectD& rectangle);
  // The clip's bounding box; base: all 0.
  virtual VelUIDrawingBase::RectD GetClipRectangle() const;

  virtual void SetTextPosition(const VelUIDrawingBase::Point& point) = 0;
  virtual VelUIDrawingBase::Point GetTextPosition() const = 0;
  virtual void SetFontSize(double size) = 0;
  virtual void SelectFontByName(const char* name) = 0;
  // One line whose baseline starts at the text position; the position does not advance.
  virtual void DrawText(const Uni16String& text) = 0;
  // One line fitted into the box with the system font of the size and weight.
  virtual void DrawTextBox(const Uni16String& text, const VelUIDrawingBase::RectD& box, VelUIDrawingBase::TextAlign align,
                           VelUIDrawingBase::TextSize size, VelUIDrawingBase::TextWeight weight,
                           VelUIDrawingBase::TextTruncate truncate) = 0;
  // Top 0, left 0, bottom the line height, right the width.
  virtual VelUIDrawingBase::RectD GetTextExtent(const Uni16String& text) = 0;
  // The image upright in the rectangle, or at the origin at its pixel size without one. Only
  // called for a valid image.
  virtual void DrawImage(const VelUIDrawingImage& image, const VelUIDrawingBase::RectD* rectangle) = 0;

  // The platform's list-box frame inside the rectangle; base: nothing.
  virtual void DrawListBoxFrame(const VelUIDrawingBase::RectD& frame, bool active);

private:
  VelUIDrawingBase& mDrawing;
};

// Keeps the transform and the text state through Save and Restore and draws nothing: the half
// of a drawing without a platform, and the base of halves that add a target. An unpaired
// Restore keeps the initial state.
class VelUIDrawingStateImp : public VelUIDrawingBaseImp {
public:
  struct State {
    VelUIDrawingBase::Matrix ctm;
    VelUIDrawingBase::Point textPosition;
    double fontSize = 1.0;
    std::string fontName;
  };

  explicit VelUIDrawingStateImp(VelUIDrawingBase& drawing);

  void Save() override;
  void Restore() override;
  void Scale(double sx, double sy) override;
  void SetCTM(const VelUIDrawingBase::Matrix& matrix) override;
  VelUIDrawingBase::Matrix GetCTM() const override;
  void BeginPath(VelUIDrawingBase::PaintOperatorHint) override {}
  void MoveTo(const VelUIDrawingBase::Point&) override {}
  void LineTo(const VelUIDrawingBase::Point&) override {}
  void CurveTo(const VelUIDrawingBase::Point&, const VelUIDrawingBase::Point&, const VelUIDrawingBase::Point&) override {}
  void ArcTo(const VelUIDrawingBase::Point&, const VelUIDrawingBase::Point&, double) override {}
  void AngleArc(const VelUIDrawingBase::Point&, double, double, double) override {}
  void ClosePath() override {}
  void EndPath() override {}
  void SetFillColor(const VelUIRGBColor&, double) override {}
  void SetStrokeColor(const VelUIRGBColor&, double) override {}
  void SetStrokeWidth(double) override {}
  void SetStrokeStyle(VelUIDrawingBase::PenStyle) override {}
  void SetEnableAntialiasing(bool) override {}
  void Draw(VelUIDrawingBase::DrawMode) override {}
  void StrokeRectangle(const VelUIDrawingBase::RectD&) override {}
  void FillRectangle(const VelUIDrawingBase::RectD&) override {}
  void SetTextPosition(const VelUIDrawingBase::Point& point) override;
  VelUIDrawingBase::Point GetTextPosition() const override;
  void SetFontSize(double size) override;
  void SelectFontByName(const char* name) override;
  void DrawText(const Uni16String&) override {}
  void DrawTextBox(const Uni16String&, const VelUIDrawingBase::RectD&, VelUIDrawingBase::TextAlign,
                   VelUIDrawingBase::TextSize, VelUIDrawingBase::TextWeight, VelUIDrawingBase::TextTruncate) override
  {
  }
  VelUIDrawingBase::RectD GetTextExtent(const Uni16String&) override { return {}; }
  void DrawImage(const VelUIDrawingImage&, const VelUIDrawingBase::RectD*) override {}

protected:
  State& Current() { return mStates.back(); }
  const State& Current() const { return mStates.back(); }
  std::size_t GetStateDepth() const { return mStates.size(); }

private:
  std::vector<State> mStates;
};

// The half of a pane drawing.
class VelUIDrawingImp {
public:
  virtual ~VelUIDrawingImp();
};

// The half of an offscreen drawing: hands over the image drawn, once, after End.
class VelUIDrawingOffscreenImp {
public:
  virtual ~VelUIDrawingOffscreenImp();
  // The caller owns the image; null while drawing or when there is none.
  virtual VelUIDrawingImage* ExtractImage() = 0;
};

// The half of a drawing into an image's pixels.
class VelUIDrawingOnImageImp {
public:
  virtual ~VelUIDrawingOnImageImp();
};

} // namespace VelUI
