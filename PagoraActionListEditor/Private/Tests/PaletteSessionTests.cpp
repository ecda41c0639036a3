// The editor under a dark desktop palette (the Fusion style with a dark colour scheme), as an
// operator with a dark desktop meets it: every text stands out from what it is drawn on, and
// the lists take their backgrounds from the palette.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

QPalette DarkPalette()
{
  QPalette palette(QColor(53, 53, 53), QColor(53, 53, 53)); // button and window; texts turn light
  palette.setColor(QPalette::Base, QColor(35, 35, 35));
  palette.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

double Lightness(QRgb pixel) { return qGray(pixel) / 255.0; }

// The darkest and lightest pixels of an area of the picture.
struct Range {
  double darkest = 1.0;
  double lightest = 0.0;
  double Contrast() const { return lightest - darkest; }
};

Range RangeOf(const QImage& picture, const QRect& area)
{
  Range range;
  const QRect inside = area.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const double lightness = Lightness(picture.pixel(x, y));
      range.darkest = std::min(range.darkest, lightness);
      range.lightest = std::max(range.lightest, lightness);
    }
  return range;
}

// Where a widget lies in its window's picture.
QRect AreaOf(const QWidget* widget)
{
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QLabel* VisibleLabel(QWidget* top, const QString& text)
{
  for (QLabel* label : top->findChildren<QLabel*>())
    if (label->text() == text && label->isVisible())
      return label;
  return nullptr;
}

QWidget* FrameWidget(const VelUI::VelUIPaneListView* list)
{
  return WidgetOf(static_cast<const VelUI::VelUIPane*>(list->GetFrame()));
}

TEST(PaletteSession, UnderADarkPaletteStepsHeadersAndTheLibraryStayReadable)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "dark" / "three steps.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"CreF", "SelF", "CloF"}));
  QImage picture;
  QRect stepRow, stepText, selectedText, stepHeader, libraryRow, libraryText;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    // The application lives for the whole test process: the next runs get their look back.
    struct LookKeeper {
      QString style = QApplication::style()->name();
      QPalette palette = QApplication::palette();
      ~LookKeeper()
      {
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
      }
    } keeper;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 3);
    QWidget* top = WidgetOf(window);
    top->resize(1360, 700);
    QApplication::setActiveWindow(top);
    WaitForConnectionSheets();

    // The second step selected as a user selects it.
    VelUI::VelUIPaneListView* steps = window->GetStepList();
    QWidget* stepFrame = FrameWidget(steps);
    const int height = steps->GetFrame()->GetRowHeight();
    QTest::mouseClick(stepFrame, Qt::LeftButton, {}, QPoint(40, height + height / 2));
    ASSERT_TRUE(WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(1); }));
    ASSERT_TRUE(DeliverPostedEvents()); // laid out and painted
    picture = top->grab().toImage();
    VelUI::QtTests::KeepPicture(picture, QStringLiteral("dark-palette"));

    const QPoint frameAt = stepFrame->mapTo(top, QPoint(0, 0));
    stepRow = QRect(frameAt.x() + stepFrame->width() - 12, frameAt.y() + 2, 8, height - 4);
    QLabel* first = VisibleLabel(top, QStringLiteral("step 1"));
    QLabel* second = VisibleLabel(top, QStringLiteral("step 2"));
    QLabel* header = VisibleLabel(top, QStringLiteral("Selected Actions"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(header, nullptr);
    stepText = AreaOf(first);
    selectedText = AreaOf(second);
    stepHeader = AreaOf(header);

    VelUI::VelUIPaneListView* actions = window->GetLibraryPane()->GetActionList();
    QWidget* actionFrame = FrameWidget(actions);
    const int actionHeight = actions->GetFrame()->GetRowHeight();
    const QPoint actionsAt = actionFrame->mapTo(top, QPoint(0, 0));
    libraryRow = QRect(actionsAt.x() + actionFrame->width() - 10, actionsAt.y() + 2, 6, actionHeight - 4);
    libraryText = QRect(actionsAt.x(), actionsAt.y(), actionFrame->width(), actionHeight * 3);
  });
  ASSERT_FALSE(picture.isNull());

  // The lists are dark like the palette's base, not light.
  EXPECT_LT(RangeOf(picture, stepRow).lightest, 0.3);
  EXPECT_LT(RangeOf(picture, libraryRow).lightest, 0.35);
  // Texts stand out: in the rows, on the selection and in the header bar.
  for (const auto& [name, area] : {std::pair{"step label", stepText}, std::pair{"selected step", selectedText},
                                   std::pair{"header", stepHeader}, std::pair{"library", libraryText}}) {
    const Range range = RangeOf(picture, area);
    EXPECT_GT(range.Contrast(), 0.45) << name << ": " << range.darkest << " to " << range.lightest;
  }
  EXPECT_GT(RangeOf(picture, stepText).lightest, 0.7) << "light text on the dark rows";
}

} // namespace
