#pragma once
// Drawing with QPainter: the Qt half of every drawing, the paint context of a pane widget, the
// offscreen and on-image halves, the image half, and the drawing factory of this layer.
//
// The neutral drawing hands the half its whole transform in the toolkit's platform space,
// whose y runs upwards: bottom-up window coordinates for panes, bitmap coordinates with the
// origin at the bottom left for images. The half keeps a device transform from that space to
// the painter's device and sets the painter's transform to the product.
#include "VelUI/Controls/VelUIDrawingBaseImp.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace VelUI {

class VelUIDrawingOffscreen;
class VelUIDrawingOnImage;

class VelUIDrawingBaseImpQt : public VelUIDrawingStateImp {
public:
  explicit VelUIDrawingBaseImpQt(VelUIDrawingBase& drawing);
  ~VelUIDrawingBaseImpQt() override;

  // Draws with the painter from now on; `widget` (optional) gives the style of platform frames.
  void Attach(QPainter* painter, const QTransform& device, QWidget* widget = nullptr);
  void Detach();
  QPainter* GetPainter() const { return mPainter; }

  void Save() override;
  void Restore() override;
  void Scale(double sx, double sy) override;
  void SetCTM(const VelUIDrawingBase::Matrix& matrix) override;
  void BeginPath(VelUIDrawingBase::PaintOperatorHint hint) override;
  void MoveTo(const VelUIDrawingBase::Point& point) override;
  void LineTo(const VelUIDrawingBase::Point& point) override;
  void CurveTo(const VelUIDrawingBase::Point& control1, const VelUIDrawingBase::Point& control2,
               const VelUIDrawingBase::Point& end) override;
  void ArcTo(const VelUIDrawingBase::Point& first, const VelUIDrawingBase::Point& second, double radius) override;
  void AngleArc(const VelUIDrawingBase::Point& centre, double radius, double start, double end) override;
  void ClosePath() override;
  void EndPath() override {}
  void SetFillColor(const VelUIRGBColor& color, double alpha) override;
  void SetStrokeColor(const VelUIRGBColor& color, double alpha) override;
  void SetStrokeWidth(double width) override;
  void SetStrokeStyle(VelUIDrawingBase::PenStyle style) override;
  void SetEnableAntialiasing(bool enable) override;
  void Draw(VelUIDrawingBase::DrawMode mode) override;
  void StrokeRectangle(const VelUIDrawingBase::RectD& rectangle) override;
  void FillRectangle(const VelUIDrawingBase::RectD& rectangle) override;
  void SetClipRectangle(const VelUIDrawingBase::RectD& rectangle) override;
  VelUIDrawingBase::RectD GetClipRectangle() const override;
  void DrawText(const Uni16String& text) override;
  void DrawTextBox(const Uni16String& text, const VelUIDrawingBase::RectD& box, VelUIDrawingBase::TextAlign align,
                   VelUIDrawingBase::TextSize size, VelUIDrawingBase::TextWeight weight,
                   VelUIDrawingBase::TextTruncate truncate) override;
  // The width is raised to a whole even number, the height (ascent and descent) to a whole one.
  VelUIDrawingBase::RectD GetTextExtent(const Uni16String& text) override;
  void DrawImage(const VelUIDrawingImage& image, const VelUIDrawingBase::RectD* rectangle) override;
  void DrawListBoxFrame(const VelUIDrawingBase::RectD& frame, bool active) override;

private:
  struct Style {
    QColor fill{0, 0, 0};
    QColor stroke{0, 0, 0};
    double width = 1.0;
    VelUIDrawingBase::PenStyle penStyle = VelUIDrawingBase::kPenSolid;
    bool antialias = true;
  };

  void ApplyTransform();
  QPen MakePen() const;
  // Runs `draw` in a frame mirrored about the horizontal line at `y` when the painter's
  // transform turns y upwards, so that text and images stand upright on the target.
  template <class Paint>
  void Upright(double y, Paint paint);

  QPainter* mPainter = nullptr;
  QWidget* mWidget = nullptr;
  QTransform mDevice;
  int mPainterSaves = 0; // the painter's saves made by this half since Attach
  QPainterPath mPath;
  std::vector<Style> mStyles{1};
};

// The drawing context of a widget's paint: draws in widget coordinates. Given the pane the
// widget shows, it also takes the pane's bottom-up window space from the pane drawings that
// draw into it (VelUIPaintScope).
class VelUIDrawingQt : public VelUIDrawingBase {
public:
  VelUIDrawingQt(QPainter& painter, QWidget* widget, const VelUIPane* pane = nullptr);
  ~VelUIDrawingQt() override;
};

// Draws into a QImage of pixels and writes them back into a toolkit image when it closes. The
// bitmap's own space has its origin at the bottom left and y upwards.
class VelUIDrawingBitmapImpQt : public VelUIDrawingBaseImpQt {
public:
  using VelUIDrawingBaseImpQt::VelUIDrawingBaseImpQt;

protected:
  bool IsOpen() const { return mTargetPainter != nullptr; }
  // Starts painting on the pixels with the drawing's current transform; false when Qt cannot.
  bool OpenTarget(QImage pixels);
  // Ends painting, writes the pixels into the image and updates its platform image.
  void CloseTarget(VelUIDrawingImage& image);

private:
  QImage mTarget;
  std::unique_ptr<QPainter> mTargetPainter;
};

// Draws into a new format-2 image of the rectangle's size.
class VelUIDrawingOffscreenImpQt : public VelUIDrawingOffscreenImp, public VelUIDrawingBitmapImpQt {
public:
  VelUIDrawingOffscreenImpQt(VelUIDrawingBase& drawing, const VelSys::TemplateRectangle<int>& rectangle);
  ~VelUIDrawingOffscreenImpQt() override;

  bool Begin() override;
  bool End() override;
  VelUIDrawingImage* ExtractImage() override;

private:
  VelSys::TemplateRectangle<int> mRectangle;
  std::unique_ptr<VelUIDrawingImage> mImage;
};

// Draws into an image's pixels: formats 1 and 2 keep their meaning (a format-1 image stays
// unpremultiplied), format 0 is drawn opaque.
class VelUIDrawingOnImageImpQt : public VelUIDrawingOnImageImp, public VelUIDrawingBitmapImpQt {
public:
  VelUIDrawingOnImageImpQt(VelUIDrawingBase& drawing, VelUIDrawingImage* image);
  ~VelUIDrawingOnImageImpQt() override;

  bool Begin() override;
  bool End() override;

private:
  VelUIDrawingImage* mImage;
};

// An image's platform half: a QImage converted from the pixels (the toolkit's byte order is not
// one Qt reads in place). Width or height 0 give one transparent pixel.
class VelUIDrawingImageImpQt : public VelUIDrawingImageImpBase {
public:
  using VelUIDrawingImageImpBase::VelUIDrawingImageImpBase;
  bool Create(const unsigned char* pixels, unsigned size, unsigned width, unsigned height, std::uint32_t format) override;
  void Release() override { mImage = QImage(); }
  bool IsValid() const override { return !mImage.isNull(); }
  const void* GetImageRef() const override { return &mImage; }
  const QImage& GetQImage() const { return mImage; }

private:
  QImage mImage;
};

class VelUIDrawingImpFactoryQt : public VelUIDrawingImpFactory {
public:
  static std::unique_ptr<VelUIDrawingImpFactory> Make();

  VelUIDrawingBaseImp* CreateDrawingBaseImp(VelUIDrawingBase* drawing) override;
  VelUIDrawingBaseImp* CreateDrawingOffscreenImp(VelUIDrawingOffscreen* drawing,
                                                 const VelSys::TemplateRectangle<int>& rectangle) override;
  VelUIDrawingBaseImp* CreateDrawingOnImageImp(VelUIDrawingOnImage* drawing, VelUIDrawingImage* image) override;
  VelUIRGBColor GetHighlightBackground() const override;
  VelUIRGBColor GetKeyboardFocusIndicatorColor() const override;
  VelUIRGBColor GetSystemColor(SystemColor role) const override;
  VelUIDrawingImage* CreateIconImage(const VelSys::FileSpec& file, const VelSys::TemplateRectangle<int>& rectangle) override;
};

// The image's pixels as a QImage (a copy): format 0 RGB888, 1 ARGB32, 2 ARGB32 premultiplied;
// null for images without pixels.
QImage ToQImage(const VelUIDrawingImage& image);
// Writes a QImage of the image's size into its pixels in the image's format (no UpdateImage).
void WritePixels(const QImage& source, VelUIDrawingImage& image);
// A new image of the picture in the format (0 to 2), its platform image made; caller owns it.
VelUIDrawingImage* CreateDrawingImage(const QImage& picture, VelUIDrawingImage::ImageFormat format);

} // namespace VelUI
