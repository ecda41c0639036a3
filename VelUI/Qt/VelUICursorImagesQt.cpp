#include "VelUI/Qt/VelUICursorImagesQt.h"
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace VelUI {

namespace {

// Each figure is drawn twice: a white outline first, then black on top, so that the cursor shows
// on dark and light backgrounds alike.
void Stroke(QPainter& painter, const QPainterPath& path, double width)
{
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
}

QPainterPath ResizeUpDown()
{
  QPainterPath path;
  path.moveTo(8, 2);
  path.lineTo(8, 14);
  path.moveTo(5, 5);
  path.lineTo(8, 2);
  path.lineTo(11, 5);
  path.moveTo(5, 11);
  path.lineTo(8, 14);
  path.lineTo(11, 11);
  path.moveTo(3, 8);
  path.lineTo(13, 8);
  return path;
}

// A magnifier whose lens is centred on the hot spot, with a plus or a minus in it.
QPainterPath Magnifier(bool plus)
{
  QPainterPath path;
  path.addEllipse(QPointF(8, 8), 5, 5);
  path.moveTo(11.5, 11.5);
  path.lineTo(15, 15);
  path.moveTo(6, 8);
  path.lineTo(10, 8);
  if (plus) {
    path.moveTo(8, 6);
    path.lineTo(8, 10);
  }
  return path;
}

} // namespace

QPixmap PaintCursorImage(unsigned int shape)
{
  if (shape < 13 || shape > 15 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QPixmap();
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Stroke(painter, shape == 13 ? ResizeUpDown() : Magnifier(shape == 14), 1.5);
  return pixmap;
}

} // namespace VelUI
