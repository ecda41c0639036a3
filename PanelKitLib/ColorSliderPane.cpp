/*
 * Paints one ink's gradient strip with a triangular marker under it and lets the user drag that
 * marker. The gradient is kept as a row of 256 pixels that DrawSelf stretches over the strip, so
 * painting computes no colours. A press near the marker starts a drag, each tracking step turns
 * the pointer's place into a position and broadcasts it, and the release ends the drag.
 */
#include "PanelKitLib/ColorSliderPane.h"

#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIDrawingImage.h"

#include <algorithm>
#include <cmath>

namespace PanelKitLib {

ColorSliderPane::ColorSliderPane(VelUI::VelUIPane* parent) : VelUI::VelUIPaneCustom(parent, 0)
{
  mGradient = MakeColorGradient(0, 0, 0, 0, 0, 0, 0, 0);
}

void ColorSliderPane::SetColorLimits(int c0, int m0, int y0, int k0, int c1, int m1, int y1, int k1)
{
  mGradient = MakeColorGradient(c0, m0, y0, k0, c1, m1, y1, k1);
}

void ColorSliderPane::DrawSelf(const Rectangle&)
{
  VelUI::VelUIDrawing drawing(this, VelUI::VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.IsValid())
    return;
  const Rectangle bounds = GetContentAdjustedLocalBounds();
  const double width = bounds.GetWidth();
  const double height = bounds.GetHeight();

  VelUI::VelUIDrawingImage strip;
  strip.SetImagePixels(mGradient.data(), mGradient.size(), VelUI::VelUIDrawingImage::kFormatARGB, 256, 1);
  drawing.DrawImage(strip, VelUI::VelUIDrawingBase::RectD(10.5, 3, height - 10.5, width - 6.5));

  // The marker: a triangle whose tip touches the strip's lower edge.
  const double tip = (width - 9.5) * mPosition / 100.0 + 3;
  drawing.BeginPath(4);
  drawing.MoveTo(tip, height - 10.5);
  drawing.LineTo(tip + 3, height - 4.5);
  drawing.LineTo(tip - 3, height - 4.5);
  drawing.ClosePath();
  drawing.SetStrokeColor(VelUI::VelUIRGBColor(0.0f, 0.0f, 0.0f), 1.0);
  drawing.SetStrokeWidth(1);
  drawing.StrokePath();
}

void ColorSliderPane::DoMouseButtonActionSelf(const VelUI::MouseButtonActionParameters& parameters)
{
  if (!parameters.down) {
    mDragging = false;
    return;
  }
  // Mouse locations come in window coordinates.
  const Rectangle& bounds = GetWindowBounds();
  const double width = bounds.GetWidth();
  const double height = bounds.GetHeight();
  const double marker = (width - 6) * mPosition / 100.0 + 3;
  const double x = parameters.horizontal - bounds.left;
  const double y = parameters.vertical - bounds.top;
  // Only a press close to the marker, in the band along the lower edge, starts a drag; a press
  // elsewhere on the strip changes nothing.
  if (y >= height - 12 && y <= height - 2 && std::abs(x - marker) <= 5)
    mDragging = true;
}

void ColorSliderPane::DoTrackMouseActionSelf(const VelUI::TrackMouseActionParameters& parameters)
{
  if (!parameters.dragging || !mDragging)
    return;
  const Rectangle& bounds = GetWindowBounds();
  const double span = bounds.GetWidth() - 6;
  // A pane 6 wide or narrower has no track, and the division below needs a positive span.
  if (span <= 0)
    return;
  // With a width of 206 the span is 200, so a pointer 103 from the left edge gives 50. The clamp
  // comes before the cast because a drag can leave the pane.
  const double position = std::trunc((parameters.horizontal - bounds.left - 3) * 100 / span);
  mPosition = static_cast<int>(std::clamp(position, 0.0, 100.0));
  Invalidate();
  ValueChangedParameter parameter(mPosition);
  DoSendMessage(VelSys::FourCC("pvlu"), &parameter);
}

} // namespace PanelKitLib
