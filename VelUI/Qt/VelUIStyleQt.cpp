#include "VelUI/Qt/VelUIStyleQt.h"
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QStyleOption>
#include <memory>
#include <optional>

namespace VelUI {

namespace {

// Stands for the base style's icon, which it asks for the first time the icon is drawn or
// measured; the icon is the same, pixel for pixel.
class DeferredStandardIconEngine : public QIconEngine {
public:
  DeferredStandardIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                             const QWidget* widget)
      : mStyle(style), mWhich(which), mWidget(widget), mRightToLeft(widget && widget->isRightToLeft())
  {
    // Only the option's own fields are kept (its direction picks the picture of a few icons);
    // the object it names may be gone by the time the icon is read.
    if (option) {
      mOption = *option;
      mOption->styleObject = nullptr;
    }
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
  {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
  {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().availableSizes(mode, state);
  }
  QIconEngine* clone() const override
  {
    auto* copy = new DeferredStandardIconEngine(mStyle, mWhich, nullptr, mWidget);
    copy->mRightToLeft = mRightToLeft;
    copy->mOption = mOption;
    copy->mIcon = mIcon;
    copy->mRead = mRead;
    return copy;
  }
  QString key() const override { return QStringLiteral("VelUIDeferredStandardIcon"); }

private:
  const QIcon& Icon()
  {
    if (!mRead) {
      mRead = true;
      const QStyle* style = mStyle ? mStyle.data() : QApplication::style();
      // The widget's direction picks the picture of a few icons; without it, the application's.
      const QWidget* widget = mWidget && mWidget->isRightToLeft() == mRightToLeft ? mWidget.data() : nullptr;
      if (style)
        mIcon = style->standardIcon(mWhich, mOption ? &*mOption : nullptr, widget);
    }
    return mIcon;
  }

  QPointer<const QStyle> mStyle;
  QStyle::StandardPixmap mWhich;
  std::optional<QStyleOption> mOption;
  QPointer<const QWidget> mWidget;
  bool mRightToLeft = false;
  bool mRead = false;
  QIcon mIcon;
};

} // namespace

VelUIStyleQt::VelUIStyleQt(const QString& baseName) : QProxyStyle(baseName) {}

QIcon VelUIStyleQt::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
  switch (icon) {
  case SP_ToolBarHorizontalExtensionButton:
  case SP_ToolBarVerticalExtensionButton:
  case SP_LineEditClearButton:
    return QIcon(new DeferredStandardIconEngine(baseStyle(), icon, option, widget));
  default:
    break;
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

void VelUIStyleQt::Install()
{
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return;
  QStyle* current = QApplication::style();
  if (!current || dynamic_cast<VelUIStyleQt*>(current) || current->name().isEmpty())
    return;
  auto style = std::make_unique<VelUIStyleQt>(current->name());
  if (!style->baseStyle() || style->baseStyle()->name() != current->name())
    return;
  QApplication::setStyle(style.release());
}

} // namespace VelUI
