#pragma once
// Whether a list header shows its column titles whole, read from a grab of its widget: each
// title's pixels in its section against the same title drawn alone in the header's font. A title
// cut at its end ("Conv...") differs in its last letters.
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace VelUI::QtTests {

// How much of each pixel column of `image` from `left` to `right` (excluded) the text covers, in
// pixels: each pixel's darkness between the lightest pixel of its row there (the background)
// and the text's grey. The blank columns at either end are left out.
inline std::vector<double> InkColumns(const QImage& image, int left, int right, int textGrey)
{
  left = std::max(0, left);
  right = std::min(right, image.width());
  std::vector<double> ink(static_cast<std::size_t>(std::max(0, right - left)), 0.0);
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    int background = 0;
    for (int x = left; x < right; ++x)
      background = std::max(background, qGray(image.pixel(x, y)));
    if (background - textGrey < 64)
      continue; // a line of the section, not a row of the title
    ++rows;
    for (int x = left; x < right; ++x)
      ink[static_cast<std::size_t>(x - left)] +=
        std::clamp(static_cast<double>(background - qGray(image.pixel(x, y))) / (background - textGrey), 0.0, 1.0);
  }
  // A column dark from top to bottom is an edge of the section (a sunken one's frame), not a
  // letter; what the emptiest other column holds is the section's pattern (a sunken one's
  // dither), under every letter too.
  double pattern = rows;
  for (double covered : ink)
    if (covered <= 0.9 * rows)
      pattern = std::min(pattern, covered);
  for (double& covered : ink)
    covered = covered > 0.9 * rows ? 0.0 : covered - pattern;
  while (!ink.empty() && ink.back() < 0.5)
    ink.pop_back();
  ink.erase(ink.begin(), std::find_if(ink.begin(), ink.end(), [](double covered) { return covered >= 0.5; }));
  return ink;
}

// The titles of the header's shown columns that its widget does not draw whole, each as
// "<title> in <section width>"; "<no header shown>" when the header is not on screen.
inline std::vector<std::string> CutHeaderTitles(const VelUIPaneListHeader& header)
{
  auto* widget = static_cast<QWidget*>(GetPaneImp(header)->GetPlatformHandle());
  if (widget == nullptr || !widget->isVisible())
    return {"<no header shown>"};
  const QImage shot = widget->grab().toImage();
  const double ratio = shot.devicePixelRatio();
  const QFontMetricsF metrics(widget->font(), widget);
  const QColor text = widget->palette().color(QPalette::ButtonText);
  const int textGrey = qGray(text.rgb());
  std::vector<std::string> cut;
  int left = 0;
  for (int visual = 0; visual < header.GetNumberOfColumns(); ++visual) {
    const int column = header.GetLogicalIndex(visual);
    if (!header.IsColumnVisible(column))
      continue;
    const int width = header.GetColumnWidth(column);
    const QString title = ToQString(header.GetColumnName(column));
    // The section without its edges, whose lines are not the title's.
    const std::vector<double> shown = InkColumns(shot, static_cast<int>(std::lround((left + 2) * ratio)),
                                                 static_cast<int>(std::lround((left + width - 2) * ratio)), textGrey);
    QImage alone(QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(title))) + 20, widget->height()) * ratio,
                 QImage::Format_RGB32);
    alone.setDevicePixelRatio(ratio);
    alone.fill(Qt::white);
    {
      QPainter painter(&alone);
      painter.setFont(widget->font());
      painter.setPen(text);
      painter.drawText(QRect(4, 1, alone.width(), widget->height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    const std::vector<double> whole = InkColumns(alone, 0, alone.width(), textGrey);
    // The title leads the section's pixels (a sort arrow may follow). A cut title ends in the
    // dots of its ellipsis, where the whole one has its last letters.
    bool same = shown.size() >= whole.size();
    double largest = 0;
    for (std::size_t x = 0; same && x < whole.size(); ++x)
      largest = std::max(largest, std::abs(shown[x] - whole[x]));
    if (!same || largest > 0.5)
      cut.push_back(title.toStdString() + " in " + std::to_string(width));
    left += width;
  }
  return cut;
}

} // namespace VelUI::QtTests
