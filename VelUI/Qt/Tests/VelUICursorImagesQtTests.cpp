/*
 * Checks the cursors of the Qt port: shapes 13 to 15, which are painted as pictures, and the
 * cursor half the factory makes, which reaches the application through Qt's override cursor. Each
 * test creates the QApplication first, since Qt cannot build pixmaps or cursors without one.
 */
#include "QtTestSupport.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Qt/VelUICursorImagesQt.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include <QImage>

namespace VelUI::QtTests {
namespace {

TEST(CursorImagesQt, TheShapesWithoutASystemCursorArePaintedWithTheHotSpotAtTheCentre)
{
  EnsureQApplication();
  for (unsigned int shape : {13u, 14u, 15u}) {
    VelUICursorImpQt cursor;
    cursor.SetShape(shape);
    ASSERT_TRUE(cursor.HasImage()) << shape;
    const QCursor shown = cursor.GetQCursor();
    EXPECT_EQ(shown.hotSpot(), QPoint(8, 8)) << shape;
    const QImage picture = shown.pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(16, 16)) << shape;
    // Counts the pixels that are more than half opaque among the 256; an empty picture gives 0 and
    // a filled square 256, so both fall outside the bounds.
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        opaque += qAlpha(picture.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 10) << shape;
    EXPECT_LT(opaque, 200) << shape; // a figure, not a filled square
  }
  // Zoom in and zoom out differ (the plus has a vertical bar); other shapes are not painted.
  EXPECT_NE(PaintCursorImage(14).toImage(), PaintCursorImage(15).toImage());
  EXPECT_TRUE(PaintCursorImage(12).isNull());
}

TEST(CursorImagesQt, TheQtFactoryMakesCursorHalvesThatSetTheOverrideCursor)
{
  EnsureQApplication();
  VelUIDefaultImpFactory factory;
  std::unique_ptr<VelUICursorImp> half = factory.CreateCursorImp();
  ASSERT_NE(dynamic_cast<VelUICursorImpQt*>(half.get()), nullptr);
  half->SetShape(10);
  VelUICursorImp::SetCursor(*half);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  // Qt stacks override cursors for the whole application, so the one set above must be popped.
  QGuiApplication::restoreOverrideCursor();
}

} // namespace
} // namespace VelUI::QtTests
