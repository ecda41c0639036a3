#include "VelUI/Controls/VelUIMessagePane.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include <algorithm>

namespace VelUI {

namespace {

const Uni16String kNewLine = u"__NEWLINE__";
constexpr float kGrey = 200.0f / 255.0f;

} // namespace

VelUIMessagePane::VelUIMessagePane(VelUIPane* parent) : VelUIPaneCustom(parent, 0u) {}

VelUIMessagePane::~VelUIMessagePane() = default;

std::vector<Uni16String> VelUIMessagePane::SplitLines(const Uni16String& text)
{
  std::vector<Uni16String> lines;
  Uni16String::size_type start = 0;
  for (;;) {
    const Uni16String::size_type found = text.find(kNewLine, start);
    if (found == Uni16String::npos)
      break;
    lines.push_back(text.substr(start, found - start));
    start = found + kNewLine.size();
  }
  lines.push_back(text.substr(start));
  return lines;
}

bool VelUIMessagePane::SetTextSelf(const Uni16String& text)
{
  mLines = SplitLines(text);
  return true;
}

void VelUIMessagePane::DrawSelf(const Rectangle&)
{
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const Rectangle& bounds = GetLocalBounds();
  const double width = bounds.GetWidth();
  const double height = bounds.GetHeight();
  const VelUIRGBColor base = Colors::System(SystemColor::kBase);
  drawing.SetFillColor(base, 1.0);
  drawing.FillRectangle(VelUIDrawingBase::RectD(0, 0, height, width));
  if (!mLines.empty()) {
    drawing.SelectFontByName("Helvetica");
    drawing.SetFontSize(1.0);
    // A faint text: most of the way from the text colour to the background.
    drawing.SetFillColor(Colors::Mix(Colors::System(SystemColor::kText), base, kGrey), 1.0);
    std::vector<double> lineWidths;
    std::vector<double> lineHeights;
    double blockWidth = 0;
    double blockHeight = 0;
    for (const Uni16String& line : mLines) {
      const VelUIDrawingBase::RectD extent = drawing.GetTextExtent(line);
      lineWidths.push_back(extent.GetWidth());
      lineHeights.push_back(extent.GetHeight());
      blockWidth = std::max(blockWidth, extent.GetWidth());
      blockHeight += extent.GetHeight();
    }
    // A block without width or height (empty lines) has no size to scale to.
    if (blockWidth > 0 && blockHeight > 0) {
      const double n = static_cast<double>(mLines.size());
      const double gap = 1.25 * blockHeight / n;
      const double total = blockHeight + (n - 1) * gap;
      const double size = std::min((height / total) / 3.0, (width / blockWidth) * 0.5);
      drawing.SetFontSize(size);
      double y = (height + total * size) / 2.0;
      for (size_t i = mLines.size(); i-- > 0;) {
        if (i + 1 < mLines.size())
          y -= (lineHeights[i + 1] + gap) * size;
        drawing.SetTextPosition((width - lineWidths[i] * size) / 2.0, y);
        drawing.ShowText(mLines[i]);
      }
    }
  }
  drawing.End();
}

} // namespace VelUI
