#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include "VelUI/Controls/VelUIDrawingOffscreen.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include <sstream>

namespace VelUI {

namespace {
std::string Join(std::initializer_list<std::string> parts)
{
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty())
      text += ' ';
    text += part;
  }
  return text;
}

std::string Narrow(const Uni16String& text) { return std::string(text.begin(), text.end()); }
} // namespace

std::string VelUIRecordingDrawingBaseImp::Text(double value)
{
  std::ostringstream out;
  out << (value == 0 ? 0.0 : value); // no "-0"
  return out.str();
}

std::string VelUIRecordingDrawingBaseImp::Text(const VelUIDrawingBase::Matrix& m)
{
  return Join({Text(m.m00), Text(m.m01), Text(m.m10), Text(m.m11), Text(m.tx), Text(m.ty)});
}

std::string VelUIRecordingDrawingBaseImp::Text(const VelUIDrawingBase::RectD& r)
{
  return Join({Text(r.top), Text(r.left), Text(r.bottom), Text(r.right)});
}

std::string VelUIRecordingDrawingBaseImp::Text(const VelUIDrawingBase::Point& p) { return Join({Text(p.h), Text(p.v)}); }

bool VelUIRecordingDrawingBaseImp::Begin()
{
  Record("Begin");
  return true;
}

bool VelUIRecordingDrawingBaseImp::End()
{
  Record("End");
  return true;
}

void VelUIRecordingDrawingBaseImp::Save()
{
  Record("Save");
  VelUIDrawingStateImp::Save();
}

void VelUIRecordingDrawingBaseImp::Restore()
{
  Record("Restore");
  VelUIDrawingStateImp::Restore();
}

void VelUIRecordingDrawingBaseImp::Scale(double sx, double sy)
{
  Record(Join({"Scale", Text(sx), Text(sy)}));
  VelUIDrawingStateImp::Scale(sx, sy);
}

void VelUIRecordingDrawingBaseImp::SetCTM(const VelUIDrawingBase::Matrix& matrix)
{
  Record("SetCTM " + Text(matrix));
  VelUIDrawingStateImp::SetCTM(matrix);
}

void VelUIRecordingDrawingBaseImp::BeginPath(VelUIDrawingBase::PaintOperatorHint hint)
{
  Record("BeginPath " + std::to_string(hint));
}
void VelUIRecordingDrawingBaseImp::MoveTo(const VelUIDrawingBase::Point& point) { Record("MoveTo " + Text(point)); }
void VelUIRecordingDrawingBaseImp::LineTo(const VelUIDrawingBase::Point& point) { Record("LineTo " + Text(point)); }
void VelUIRecordingDrawingBaseImp::CurveTo(const VelUIDrawingBase::Point& control1,
                                           const VelUIDrawingBase::Point& control2, const VelUIDrawingBase::Point& end)
{
  Record(Join({"CurveTo", Text(control1), Text(control2), Text(end)}));
}
void VelUIRecordingDrawingBaseImp::ArcTo(const VelUIDrawingBase::Point& first, const VelUIDrawingBase::Point& second,
                                         double radius)
{
  Record(Join({"ArcTo", Text(first), Text(second), Text(radius)}));
}
void VelUIRecordingDrawingBaseImp::AngleArc(const VelUIDrawingBase::Point& centre, double radius, double start, double end)
{
  Record(Join({"AngleArc", Text(centre), Text(radius), Text(start), Text(end)}));
}
void VelUIRecordingDrawingBaseImp::ClosePath() { Record("ClosePath"); }
void VelUIRecordingDrawingBaseImp::EndPath() { Record("EndPath"); }
void VelUIRecordingDrawingBaseImp::SetFillColor(const VelUIRGBColor& c, double alpha)
{
  Record(Join({"SetFillColor", Text(c.red), Text(c.green), Text(c.blue), Text(alpha)}));
}
void VelUIRecordingDrawingBaseImp::SetStrokeColor(const VelUIRGBColor& c, double alpha)
{
  Record(Join({"SetStrokeColor", Text(c.red), Text(c.green), Text(c.blue), Text(alpha)}));
}
void VelUIRecordingDrawingBaseImp::SetStrokeWidth(double width) { Record("SetStrokeWidth " + Text(width)); }
void VelUIRecordingDrawingBaseImp::SetStrokeStyle(VelUIDrawingBase::PenStyle style)
{
  Record("SetStrokeStyle " + std::to_string(style));
}
void VelUIRecordingDrawingBaseImp::SetEnableAntialiasing(bool enable)
{
  Record(std::string("SetEnableAntialiasing ") + (enable ? "1" : "0"));
}
void VelUIRecordingDrawingBaseImp::Draw(VelUIDrawingBase::DrawMode mode) { Record("Draw " + std::to_string(mode)); }
void VelUIRecordingDrawingBaseImp::StrokeRectangle(const VelUIDrawingBase::RectD& r) { Record("StrokeRectangle " + Text(r)); }
void VelUIRecordingDrawingBaseImp::FillRectangle(const VelUIDrawingBase::RectD& r) { Record("FillRectangle " + Text(r)); }
void VelUIRecordingDrawingBaseImp::SetClipRectangle(const VelUIDrawingBase::RectD& r)
{
  Record("SetClipRectangle " + Text(r));
}
void VelUIRecordingDrawingBaseImp::DrawText(const Uni16String& text) { Record("DrawText " + Narrow(text)); }
void VelUIRecordingDrawingBaseImp::DrawTextBox(const Uni16String& text, const VelUIDrawingBase::RectD& box,
                                               VelUIDrawingBase::TextAlign align, VelUIDrawingBase::TextSize size,
                                               VelUIDrawingBase::TextWeight weight,
                                               VelUIDrawingBase::TextTruncate truncate)
{
  Record(Join({"DrawTextBox", Narrow(text), Text(box), std::to_string(align), std::to_string(size),
               std::to_string(weight), std::to_string(truncate)}));
}
VelUIDrawingBase::RectD VelUIRecordingDrawingBaseImp::GetTextExtent(const Uni16String& text)
{
  return {0, 0, 12, 8.0 * static_cast<double>(text.size())};
}
void VelUIRecordingDrawingBaseImp::DrawImage(const VelUIDrawingImage& image, const VelUIDrawingBase::RectD* rectangle)
{
  Record(Join({"DrawImage", std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()),
               rectangle ? Text(*rectangle) : std::string("at its size")}));
}
void VelUIRecordingDrawingBaseImp::DrawListBoxFrame(const VelUIDrawingBase::RectD& frame, bool active)
{
  Record(std::string(active ? "ActiveFrame " : "InactiveFrame ") + Text(frame));
}

VelUIRecordingDrawingContext::VelUIRecordingDrawingContext()
    : VelUIDrawingBase(Matrix(), new VelUIRecordingDrawingBaseImp(*this, operations))
{
  operations.clear(); // the transform handed down at construction
}

VelUIDrawingBaseImp* VelUIRecordingDrawingImpFactory::CreateDrawingBaseImp(VelUIDrawingBase* drawing)
{
  return new VelUIRecordingDrawingBaseImp(*drawing, operations);
}

VelUIDrawingBaseImp* VelUIRecordingDrawingImpFactory::CreateDrawingOffscreenImp(VelUIDrawingOffscreen* drawing,
                                                                                const VelSys::TemplateRectangle<int>&)
{
  return new VelUIRecordingDrawingBaseImp(*static_cast<VelUIDrawingBase*>(drawing), operations);
}

VelUIDrawingBaseImp* VelUIRecordingDrawingImpFactory::CreateDrawingOnImageImp(VelUIDrawingOnImage* drawing,
                                                                              VelUIDrawingImage*)
{
  return new VelUIRecordingDrawingBaseImp(*static_cast<VelUIDrawingBase*>(drawing), operations);
}

} // namespace VelUI
