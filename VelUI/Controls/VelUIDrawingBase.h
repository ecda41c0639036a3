#pragma once
// What panes, offscreen bitmaps and images are drawn through. A drawing keeps its transform
// (drawing coordinates to the platform's drawing space) and forwards every operation to its
// platform half, made by VelUIDrawingImpFactory. A pane's DrawSelf makes a VelUIDrawing on the
// stack, calls Begin, draws and calls End; the platform half that paints a pane makes its
// target known for the time of the paint with a VelUIPaintScope.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include <cstdint>
#include <memory>
#include <string>

namespace VelUI {

class VelUIPane;
class VelUIDrawingBaseImp;
class VelUIDrawingImp;
class VelUIDrawingImage;

class VelUIDrawingBase {
public:
  using Matrix = VelSys::TemplateMatrix<double>;
  using Point = VelSys::TemplatePoint<double>;
  using RectD = VelSys::TemplateRectangle<double>;
  using RectI = VelSys::TemplateRectangle<int>;

  enum OriginLocation : std::int32_t {
    kOriginBottomLeft = 0,  // y upwards
    kOriginBottomRight = 1, // x leftwards, y upwards
    kOriginTopLeft = 2,     // y downwards: what panes use
    kOriginTopRight = 3,    // x leftwards, y downwards
  };
  // A bit set.
  enum DrawMode : std::uint32_t {
    kDrawStroke = 1,
    kDrawFill = 2,   // non-zero winding
    kDrawEOFill = 4, // even-odd
  };
  // 0 non-zero winding, any other value even-odd.
  enum FillMode : std::int32_t { kFillNonZero = 0, kFillEvenOdd = 1 };
  // 1 dashed (2 on, 2 off), any other value solid.
  enum PenStyle : std::int32_t { kPenSolid = 0, kPenDashed = 1 };
  // Handed to the half with BeginPath; nothing depends on its value.
  using PaintOperatorHint = std::int32_t;
  enum TextAlign : std::int32_t { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };
  // Other values are treated as small.
  enum TextSize : std::int32_t { kTextSizeNormal = 0, kTextSizeSmall = 1, kTextSizeMini = 2 };
  // Any value but 0 is bold; there is no bold mini.
  enum TextWeight : std::int32_t { kTextWeightNormal = 0, kTextWeightBold = 1 };
  enum TextTruncate : std::int32_t { kTextTruncateNone = 0, kTextTruncateMiddle = 1, kTextTruncateEnd = 2 };

  // The half comes from VelUIDrawingImpFactory::CreateDrawingBaseImp.
  explicit VelUIDrawingBase(const Matrix& base);
  // Takes the given half.
  VelUIDrawingBase(const Matrix& base, VelUIDrawingBaseImp* half);
  VelUIDrawingBase(const VelUIDrawingBase&) = delete;
  VelUIDrawingBase& operator=(const VelUIDrawingBase&) = delete;
  virtual ~VelUIDrawingBase();

  // Whether the platform could start or end drawing.
  bool Begin();
  bool End();

  void Save();
  // The half restores; the transform is then read back from it.
  void Restore();

  void Scale(double s) { Scale(s, s); }
  // In the base frame, after the transforms given before.
  void Scale(double sx, double sy);
  // The matrix acts in the base frame, after the transforms given before.
  void ConcatTransform(const Matrix& matrix);
  // The matrix acts first, in the current drawing coordinates.
  void PrecatTransform(const Matrix& matrix);
  // Moves the origin by the offsets, in the current drawing coordinates.
  void Translate(double horizontal, double vertical) { PrecatTransform(Matrix::Translation(horizontal, vertical)); }
  const Matrix& GetCTM() const { return mCurrent; }
  const Matrix& GetBaseTransform() const { return mBase; }

  void BeginPath(PaintOperatorHint hint = 0);
  void MoveTo(const Point& point);
  void MoveTo(double x, double y) { MoveTo(Point(y, x)); }
  void LineTo(const Point& point);
  void LineTo(double x, double y) { LineTo(Point(y, x)); }
  void CurveTo(const Point& control1, const Point& control2, const Point& end);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
  {
    CurveTo(Point(y1, x1), Point(y2, x2), Point(y3, x3));
  }
  void ArcTo(const Point& first, const Point& second, double radius);
  void ArcTo(double x1, double y1, double x2, double y2, double radius) { ArcTo(Point(y1, x1), Point(y2, x2), radius); }
  void AngleArc(const Point& centre, double radius, double startAngle, double endAngle);
  void ClosePath();
  void EndPath();

  void StrokePath();
  void FillPath(FillMode mode = kFillNonZero);
  void Draw(DrawMode mode);

  void SetEnableAntialiasing(bool enable);
  void SetFillColor(const VelUIRGBColor& color, double alpha = 1.0);
  void SetStrokeColor(const VelUIRGBColor& color, double alpha = 1.0);
  void SetStrokeWidth(double width);
  void SetStrokeStyle(PenStyle style);

  void StrokeRectangle(const RectI& rectangle) { StrokeRectangle(RectD(rectangle)); }
  void StrokeRectangle(const RectD& rectangle);
  void FillRectangle(const RectI& rectangle) { FillRectangle(RectD(rectangle)); }
  void FillRectangle(const RectD& rectangle);
  void SetClipRectangle(const RectI& rectangle) { SetClipRectangle(RectD(rectangle)); }
  void SetClipRectangle(const RectD& rectangle);
  RectD GetClipRectangle() const;

  void SetTextPosition(const Point& point);
  void SetTextPosition(double x, double y) { SetTextPosition(Point(y, x)); }
  Point GetTextPosition() const;
  void SetFontSize(double size);
  void SelectFontByName(const char* name);
  // 8-bit text is UTF-8.
  void ShowText(const char* text);
  void ShowText(const std::string& text) { ShowText(text.c_str()); }
  void ShowText(const Uni16String& text);
  // Zero-terminated.
  void ShowText(const Uni16Char* text);
  void ShowTextBox(const Uni16String& text, const RectI& box, TextAlign align, TextSize size, TextWeight weight,
                   TextTruncate truncate)
  {
    ShowTextBox(text, RectD(box), align, size, weight, truncate);
  }
  void ShowTextBox(const Uni16String& text, const RectD& box, TextAlign align, TextSize size, TextWeight weight,
                   TextTruncate truncate);
  RectD GetTextExtent(const Uni16String& text) const;

  // An invalid image is skipped.
  void DrawImage(const VelUIDrawingImage& image);
  void DrawImage(const VelUIDrawingImage& image, const RectI& rectangle) { DrawImage(image, RectD(rectangle)); }
  void DrawImage(const VelUIDrawingImage& image, const RectD& rectangle);

  // The platform's frame of a list box, drawn inside `frame` in its active or inactive look.
  void DrawListBoxFrame(const RectI& frame, bool active);

  VelUIDrawingBaseImp* GetImp() const { return mImp.get(); }

private:
  void PushTransform();

  Matrix mCurrent;
  Matrix mBase;
  std::unique_ptr<VelUIDrawingBaseImp> mImp;
};

constexpr VelUIDrawingBase::DrawMode operator|(VelUIDrawingBase::DrawMode a, VelUIDrawingBase::DrawMode b)
{
  return static_cast<VelUIDrawingBase::DrawMode>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr VelUIDrawingBase::DrawMode operator&(VelUIDrawingBase::DrawMode a, VelUIDrawingBase::DrawMode b)
{
  return static_cast<VelUIDrawingBase::DrawMode>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr VelUIDrawingBase::DrawMode operator~(VelUIDrawingBase::DrawMode a)
{
  return static_cast<VelUIDrawingBase::DrawMode>(~static_cast<std::uint32_t>(a));
}

// The platform half of a drawing, for the platform layer.
VelUIDrawingBaseImp* GetDrawingBaseImp(const VelUIDrawingBase& drawing);

// Pane-local coordinates to bottom-up window coordinates for the origin location; the identity
// for a null pane or an unknown location.
VelUIDrawingBase::Matrix CalculateTransformationMatrixBasedOnPane(const VelUIPane* pane,
                                                                   VelUIDrawingBase::OriginLocation origin);

// Makes `context`'s half the target that drawings of `pane` (a pane with a native element) and
// of its lightweight descendants draw into, until the scope ends. Scopes nest; the innermost one
// for a pane wins.
class VelUIPaintScope {
public:
  VelUIPaintScope(const VelUIPane& pane, VelUIDrawingBase& context);
  VelUIPaintScope(const VelUIPaintScope&) = delete;
  VelUIPaintScope& operator=(const VelUIPaintScope&) = delete;
  ~VelUIPaintScope();

  // The target of the pane's nearest ancestor with a native element (the pane included), or null.
  static VelUIDrawingBaseImp* FindTarget(const VelUIPane* pane);
};

// A drawing into a pane during its paint. Its half draws into the target of the pane's nearest
// ancestor with a native element; Begin answers false outside a paint, and then nothing is drawn.
class VelUIDrawing : public VelUIDrawingBase {
public:
  explicit VelUIDrawing(const VelUIPane* pane, OriginLocation origin = kOriginTopLeft);
  VelUIDrawing(const VelUIPane* pane, OriginLocation origin, VelUIDrawingImp* half);
  ~VelUIDrawing() override;

  // Whether there is a target to draw into now.
  bool IsValid() const;
  const VelUIPane* GetPane() const { return mPane; }
  VelUIDrawingImp* GetDrawingImp() const { return mDrawingImp; }

private:
  const VelUIPane* mPane;
  VelUIDrawingImp* mDrawingImp;
};

} // namespace VelUI
