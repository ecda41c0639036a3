// Draws the editor's own images into the resource folder:
//
//   DrawEditorImages <Resources folder>
//
// PagoraActionListEditor_Splash.png   the splash and About picture (660 by 300)
// Action_ParameterPublic.png          the mark of a step with public parameters (16 by 16)
//
// The pictures are drawn here, from shapes and text, so that this file is their source.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Three step cards joined by arrows, as an action list runs them.
void DrawSteps(QPainter& painter, QPointF origin)
{
  const QColor card(255, 255, 255, 235);
  const QColor accents[] = {QColor(0xF2, 0xA9, 0x3B), QColor(0x4F, 0xC3, 0xA1), QColor(0x6C, 0x9E, 0xF8)};
  for (int i = 0; i < 3; ++i) {
    const QRectF box(origin.x(), origin.y() + i * 58, 190, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(box, 7, 7);
    painter.setBrush(accents[i]);
    painter.drawRoundedRect(QRectF(box.left() + 8, box.top() + 10, 20, 20), 4, 4);
    painter.setBrush(QColor(0x9A, 0xA8, 0xBC));
    painter.drawRoundedRect(QRectF(box.left() + 38, box.top() + 12, 110 - i * 18, 6), 3, 3);
    painter.drawRoundedRect(QRectF(box.left() + 38, box.top() + 23, 70 + i * 14, 5), 2.5, 2.5);
    if (i < 2) {
      QPen arrow(QColor(255, 255, 255, 200), 2.5);
      painter.setPen(arrow);
      const double x = box.center().x();
      painter.drawLine(QPointF(x, box.bottom() + 3), QPointF(x, box.bottom() + 14));
      painter.drawLine(QPointF(x - 5, box.bottom() + 9), QPointF(x, box.bottom() + 14));
      painter.drawLine(QPointF(x + 5, box.bottom() + 9), QPointF(x, box.bottom() + 14));
    }
  }
}

bool DrawSplash(const QString& file)
{
  QImage image(660, 300, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 660, 300);
  background.setColorAt(0, QColor(0x1B, 0x2E, 0x4B));
  background.setColorAt(1, QColor(0x2D, 0x5B, 0x88));
  painter.fillRect(image.rect(), background);
  // A soft band behind the cards.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 18));
  painter.drawEllipse(QPointF(540, 150), 170, 170);
  DrawSteps(painter, QPointF(420, 68));

  painter.setPen(Qt::white);
  QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
  painter.setFont(title);
  painter.drawText(QRectF(36, 92, 380, 46), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pagora"));
  QFont subtitle(QStringLiteral("DejaVu Sans"), 17);
  painter.setFont(subtitle);
  painter.drawText(QRectF(36, 138, 380, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Action List Editor"));
  painter.setPen(QColor(255, 255, 255, 170));
  QFont line(QStringLiteral("DejaVu Sans"), 10);
  painter.setFont(line);
  painter.drawText(QRectF(36, 176, 380, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Prepress steps for the workflow server"));
  painter.end();
  return image.save(file, "PNG");
}

// A small blue badge with a white ring: this step has parameters the server may set.
bool DrawParameterPublic(const QString& file)
{
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2F, 0x6F, 0xD6));
  painter.drawEllipse(QRectF(1, 1, 14, 14));
  painter.setPen(QPen(Qt::white, 1.6));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(6.8, 6.8, 2.4, 2.4));
  painter.end();
  return image.save(file, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: DrawEditorImages <Resources folder>\n");
    return 2;
  }
  QApplication application(argc, argv); // fonts need it
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool drawn = DrawSplash(folder + "/PagoraActionListEditor_Splash.png") &&
                     DrawParameterPublic(folder + "/Action_ParameterPublic.png");
  if (!drawn)
    std::fprintf(stderr, "could not write the images into %s\n", argv[1]);
  return drawn ? 0 : 1;
}
