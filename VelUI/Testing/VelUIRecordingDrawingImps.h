#pragma once
// Drawing halves that record what they are told as lines of text, for tests of the neutral
// drawing: a paint target, and a factory whose offscreen and on-image halves record too.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIDrawingBaseImp.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include <string>
#include <vector>

namespace VelUI {

// Numbers are written with up to six significant digits: "FillRectangle 0 0 10 20".
class VelUIRecordingDrawingBaseImp : public VelUIDrawingStateImp {
public:
  VelUIRecordingDrawingBaseImp(VelUIDrawingBase& drawing, std::vector<std::string>& operations)
      : VelUIDrawingStateImp(drawing), mOperations(operations)
  {
  }

  static std::string Text(double value);
  static std::string Text(const VelUIDrawingBase::Matrix& matrix);
  static std::string Text(const VelUIDrawingBase::RectD& rectangle);
  static std::string Text(const VelUIDrawingBase::Point& point);

  bool Begin() override;
  bool End() override;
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
  void EndPath() override;
  void SetFillColor(const VelUIRGBColor& color, double alpha) override;
  void SetStrokeColor(const VelUIRGBColor& color, double alpha) override;
  void SetStrokeWidth(double width) override;
  void SetStrokeStyle(VelUIDrawingBase::PenStyle style) override;
  void SetEnableAntialiasing(bool enable) override;
  void Draw(VelUIDrawingBase::DrawMode mode) override;
  void StrokeRectangle(const VelUIDrawingBase::RectD& rectangle) override;
  void FillRectangle(const VelUIDrawingBase::RectD& rectangle) override;
  void SetClipRectangle(const VelUIDrawingBase::RectD& rectangle) override;
  void DrawText(const Uni16String& text) override;
  void DrawTextBox(const Uni16String& text, const VelUIDrawingBase::RectD& box, VelUIDrawingBase::TextAlign align,
                   VelUIDrawingBase::TextSize size, VelUIDrawingBase::TextWeight weight,
                   VelUIDrawingBase::TextTruncate truncate) override;
  // Eight units a character, twelve high.
  VelUIDrawingBase::RectD GetTextExtent(const Uni16String& text) override;
  void DrawImage(const VelUIDrawingImage& image, const VelUIDrawingBase::RectD* rectangle) override;
  void DrawListBoxFrame(const VelUIDrawingBase::RectD& frame, bool active) override;

private:
  void Record(const std::string& operation) { mOperations.push_back(operation); }

  std::vector<std::string>& mOperations;
};

// Operations recorded by a drawing; a base of its own so that they exist before the drawing.
struct VelUIRecordedOperations {
  std::vector<std::string> operations;
};

// A paint target for VelUIPaintScope that records into `operations`.
class VelUIRecordingDrawingContext : public VelUIRecordedOperations, public VelUIDrawingBase {
public:
  VelUIRecordingDrawingContext();
};

// Every half it makes records into `operations`; pane drawings keep the toolkit's own half.
class VelUIRecordingDrawingImpFactory : public VelUIDrawingImpFactory {
public:
  VelUIDrawingBaseImp* CreateDrawingBaseImp(VelUIDrawingBase* drawing) override;
  VelUIDrawingBaseImp* CreateDrawingOffscreenImp(VelUIDrawingOffscreen* drawing,
                                                 const VelSys::TemplateRectangle<int>& rectangle) override;
  VelUIDrawingBaseImp* CreateDrawingOnImageImp(VelUIDrawingOnImage* drawing, VelUIDrawingImage* image) override;
  VelUIRGBColor GetHighlightBackground() const override { return highlight; }

  std::vector<std::string> operations;
  VelUIRGBColor highlight{0.25f, 0.5f, 0.75f};
};

} // namespace VelUI
