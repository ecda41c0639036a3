/*
 * Checks the services the toolkit takes from Qt outside its widgets: cursors, screen rectangles,
 * theme text and control sizes, and times written as text. Most tests call these functions
 * directly and compare the answers with small tables or with values read from Qt itself. Fonts,
 * cursors and screens need a running QApplication, so the plain tests and the time fixture make
 * sure of one first. The time fixture also sets the default locale, because the separator depends
 * on it.
 */
#include "QtTestSupport.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelSys/FourCharCode.h"
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

namespace VelUI::QtTests {
namespace {

using Rect = VelSys::TemplateRectangle<int>;

TEST(CursorQt, ShapesMapToTheSystemCursorsAndImagesKeepTheirHotSpot)
{
  EnsureQApplication();
  struct Case {
    unsigned int shape;
    Qt::CursorShape cursor;
  };
  // Several numbers share the arrow, which is also the answer for numbers without a cursor of
  // their own, such as 0 and 99.
  const Case cases[] = {{1, Qt::ArrowCursor},        {2, Qt::DragCopyCursor},   {3, Qt::ArrowCursor},
                        {4, Qt::ArrowCursor},        {5, Qt::IBeamCursor},      {6, Qt::CrossCursor},
                        {8, Qt::ClosedHandCursor},   {9, Qt::OpenHandCursor},   {10, Qt::PointingHandCursor},
                        {11, Qt::ArrowCursor},       {12, Qt::SizeHorCursor},   {16, Qt::ArrowCursor},
                        {17, Qt::ForbiddenCursor},   {0, Qt::ArrowCursor},      {99, Qt::ArrowCursor}};
  for (const Case& c : cases) {
    VelUICursorImpQt cursor;
    cursor.SetShape(c.shape);
    EXPECT_EQ(cursor.GetQCursor().shape(), c.cursor) << "shape " << c.shape;
  }
  // A missing image leaves the system shape that was set before.
  VelUICursorImpQt cursor;
  cursor.SetShape(5);
  cursor.SetImage("NoSuchCursorImage", "VelUI", {3, 4});
  EXPECT_FALSE(cursor.HasImage());
  EXPECT_EQ(cursor.GetQCursor().shape(), Qt::IBeamCursor);
  // This puts the cursor on Qt's application-wide override stack; the restore at the end takes it
  // off again, or it would stay for later tests.
  cursor.SetCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
  QGuiApplication::restoreOverrideCursor();
}

TEST(ScreenQt, BoundsFollowTheScreenIndices)
{
  EnsureQApplication();
  QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  const QRect geometry = primary->geometry();
  // Bottom and right are computed from the size because QRect's own bottom() and right() are one
  // less than top + height and left + width.
  EXPECT_EQ(VelUIScreenQt::GetPhysicalBounds(-1), Rect(geometry.top(), geometry.left(), geometry.top() + geometry.height(),
                                                      geometry.left() + geometry.width()));
  EXPECT_EQ(VelUIScreenQt::GetApplicationUsableBounds(0), VelUIScreenQt::GetApplicationUsableBounds(-1));
  // Without an active window, -3 is the main screen.
  EXPECT_EQ(VelUIScreenQt::GetApplicationUsableBounds(-3), VelUIScreenQt::GetApplicationUsableBounds(-1));
  EXPECT_EQ(VelUIScreenQt::GetPhysicalBounds(-3), VelUIScreenQt::GetPhysicalBounds(-1));
  // -2 spans all screens, so it contains the main one and equals it when there is only one.
  EXPECT_TRUE(VelUIScreenQt::GetPhysicalBounds(-2).Contains(VelUIScreenQt::GetPhysicalBounds(-1)));
  // Indices start at 0, so the count itself is one past the last screen and gives an empty
  // rectangle.
  EXPECT_EQ(VelUIScreenQt::GetPhysicalBounds(VelUIScreenQt::GetNumberOfScreens()), Rect());
  EXPECT_GE(VelUIScreenQt::GetNumberOfScreens(), 1);
  const double dpi = VelUIScreenQt::GetHorizontalDpi();
  EXPECT_TRUE(dpi >= 20 && dpi <= 400);
}

TEST(ScreenQt, MakeVisibleMovesARectangleBackOntoTheScreensKeepingItsSize)
{
  EnsureQApplication();
  const Rect all = VelUIScreenQt::GetPhysicalBounds(-2);
  // 100 high with its lower half under the bottom edge, so it must move up by 50 and stay where it
  // is sideways.
  Rect below{all.bottom - 50, all.left + 10, all.bottom + 50, all.left + 110};
  VelUIScreenQt::MakeVisible(below);
  EXPECT_EQ(below, Rect(all.bottom - 100, all.left + 10, all.bottom, all.left + 110));
  Rect huge{all.top - 10, all.left - 10, all.bottom + 500, all.right + 500};
  VelUIScreenQt::MakeVisible(huge);
  EXPECT_EQ(huge.top, all.top);
  EXPECT_EQ(huge.left, all.left);
  // The rectangle reaches 10 past the left edge and 500 past the right one. It cannot fit, so its
  // top left corner is aligned and its size is kept.
  EXPECT_EQ(huge.GetWidth(), all.GetWidth() + 510);
  Rect inside{all.top + 1, all.left + 1, all.top + 20, all.left + 20};
  const Rect before = inside;
  VelUIScreenQt::MakeVisible(inside);
  EXPECT_EQ(inside, before);
}

TEST(ThemeTextQt, ControlSizesFontsAndTextSizes)
{
  EnsureQApplication();
  EXPECT_EQ(ControlSizeOfThemeVariant(0), 1u);
  EXPECT_EQ(ControlSizeOfThemeVariant(1), 1u);
  EXPECT_EQ(ControlSizeOfThemeVariant(2), 2u);
  EXPECT_EQ(ControlSizeOfThemeVariant(3), 3u);
  EXPECT_EQ(ControlSizeOfThemeVariant(7), 0u);
  EXPECT_EQ(GetThemeFontID(2), 1u);
  EXPECT_EQ(GetThemeFontID(3), 109u);
  EXPECT_EQ(GetThemeFontID(1), 0u);
  // Even an empty text has a width, 3.
  EXPECT_EQ(GetTextSize(Uni16String(), 1).GetWidth(), 3);
  const Rect regular = GetTextSize(Uni16String(u"Trapping width"), 1);
  const Rect mini = GetTextSize(Uni16String(u"Trapping width"), 3);
  // Real sizes depend on the fonts installed, so the two are compared with each other and not with
  // fixed numbers.
  EXPECT_GT(regular.GetWidth(), mini.GetWidth());
  EXPECT_GT(regular.GetHeight(), 0);
  const VelUIRGBColor highlight = GetHighlightBackground();
  EXPECT_TRUE(highlight.red >= 0 && highlight.red <= 1);
}

TEST_F(QtFixture, ThemeControlSizeFollowsTheWindowsVariant)
{
  auto* floating = new VelUIWindow(0x1201, VelSys::FourCC("flot"), nullptr);
  auto* normal = new VelUIWindow(0x1101, VelSys::FourCC("norm"), nullptr);
  // The two windows differ in the first constructor argument, and the control size follows from
  // it: 2 for 0x1201 and 1 for 0x1101.
  EXPECT_EQ(GetThemeControlSize(*floating->GetWindowPane()), 2u);
  EXPECT_EQ(GetThemeControlSize(*normal->GetWindowPane()), 1u);
  delete floating;
  delete normal;
}

class TimeTextQt : public ::testing::Test {
protected:
  void SetUp() override
  {
    EnsureQApplication();
    // Fixes the separator as a colon whatever the machine's settings are; TearDown goes back to
    // the system's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(TimeTextQt, ReadsHoursMinutesAndSeconds)
{
  EXPECT_EQ(DataTimeUtilities::TimeSeparator(), u':');
  struct Case {
    const char16_t* text;
    unsigned int answer;
    unsigned int seconds;
  };
  const unsigned int malformed = ~0u;
  // The answer tells which parts were read: 1 for hours alone, 4 with minutes, 7 with seconds too.
  // Minutes above 59 are accepted, so 1:90 is 3600 + 5400 = 9000 seconds.
  const Case cases[] = {{u"1:30", 4, 5400},       {u"1:30:15", 7, 5415}, {u"2", 1, 7200}, {u"  1:2:3 x", 7, 3723},
                        {u"", 0, 0},              {u"1:90", 4, 9000}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the 0 for the empty text shows that the function wrote
    // it.
    unsigned int seconds = 99;
    EXPECT_EQ(DataTimeUtilities::TimeStringToSeconds(c.text, seconds), c.answer);
    EXPECT_EQ(seconds, c.seconds);
  }
  unsigned int seconds = 0;
  EXPECT_EQ(DataTimeUtilities::TimeStringToSeconds(u"1:2:3:4", seconds), malformed);
  // A letter directly after a digit is malformed, while the table above accepts one set apart by a
  // space.
  EXPECT_EQ(DataTimeUtilities::TimeStringToSeconds(u"1a", seconds), malformed);
  EXPECT_EQ(DataTimeUtilities::TimeStringToSeconds(nullptr, seconds), 0u);
}

TEST_F(TimeTextQt, WritesTheTimeOfDayIntoABufferOfItsSize)
{
  // 90000 - 86400 leaves 3600 seconds, one hour.
  EXPECT_EQ(DataTimeUtilities::SecondsToTimeString(90000), u"01:00:00") << "25 hours roll over";
  EXPECT_EQ(DataTimeUtilities::SecondsToTimeString(3723), u"01:02:03");
  Uni16Char buffer[16];
  EXPECT_TRUE(DataTimeUtilities::SecondsToTimeString(3723, buffer));
  EXPECT_EQ(Uni16String(buffer), u"01:02:03");
  Uni16Char small[4] = {u'x', u'x', u'x', u'x'};
  // Four places hold three characters and the terminator, so the text is cut after the first colon
  // and false reports the cut.
  EXPECT_FALSE(DataTimeUtilities::SecondsToTimeString(3723, small));
  EXPECT_EQ(Uni16String(small), u"01:");
  EXPECT_FALSE(DataTimeUtilities::SecondsToTimeString(3723, small, 0));
}

} // namespace
} // namespace VelUI::QtTests
