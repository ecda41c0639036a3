#include "QtTestSupport.h"
#include "VelUI/Qt/VelUIStyleQt.h"
#include <QFile>
#include <QLineEdit>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <memory>

namespace VelUI::QtTests {
namespace {

// Whether Qt has loaded any image-format plug-in into this process.
bool ImageFormatPluginLoaded()
{
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// The threads of this process, whatever started them and whatever they are called.
int Threads()
{
  return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

using StyleQtTest = QtFixture;

TEST_F(StyleQtTest, PaintingATallListStartsAtMostOneThread)
{
  // A long list shows a tall scroll bar, which the style fills with a gradient; the painter hands
  // fills of that height to the pool.
  QListWidget list;
  for (int row = 0; row < 400; ++row)
    list.addItem(QStringLiteral("Row %1").arg(row));
  list.resize(300, 700);
  const int before = Threads();
  for (int paint = 0; paint < 3; ++paint)
    list.grab();
  // The pool's one thread may be there already, from an earlier paint.
  EXPECT_LE(Threads() - before, 1);
}

TEST_F(StyleQtTest, BarsAndFieldsAreMadeWithoutImagePluginsAndTheirIconsAreTheBaseStyles)
{
  auto* style = dynamic_cast<VelUIStyleQt*>(QApplication::style());
  ASSERT_NE(style, nullptr) << "the application half puts the style in place";
  // Another test of this process may have read a picture through Qt already.
  const bool loadedBefore = ImageFormatPluginLoaded();
  {
    QMenuBar menuBar;
    QToolBar toolBar;
    QLineEdit field;
    field.setClearButtonEnabled(true);
    if (!loadedBefore) {
      EXPECT_FALSE(ImageFormatPluginLoaded()) << "making the widgets read their icons";
    }
  }

  // Read once drawn, the icons are the desktop style's own, in either direction.
  const std::unique_ptr<QStyle> base(QStyleFactory::create(style->baseStyle()->name()));
  ASSERT_NE(base, nullptr);
  for (const QStyle::StandardPixmap icon : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                            QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_LineEditClearButton}) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QStyleOption option;
      option.direction = direction;
      const QIcon ours = style->standardIcon(icon, &option);
      const QIcon theirs = base->standardIcon(icon, &option);
      for (const int side : {16, 32}) {
        SCOPED_TRACE(testing::Message() << "icon " << icon << ", direction " << direction << ", side " << side);
        const QImage expected = theirs.pixmap(side).toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(ours.pixmap(side).toImage(), expected);
        EXPECT_EQ(ours.actualSize(QSize(side, side)), theirs.actualSize(QSize(side, side)));
      }
    }
  }
}

} // namespace
} // namespace VelUI::QtTests
