// The editor on a Linux desktop: windows that fit the screen, the menus, keys and dialogs as
// Linux programs have them, driven as an operator drives them.
#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "PanelKitLib/ActivityPane.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace EditorShellTests;
namespace User = VelUI::QtTests::User;
namespace fs = std::filesystem;

namespace {

QWidget* StepListWidget(ProcessorSetupWindow* window) { return WidgetOf(window->GetStepList()); }

// The widget's rectangle in its window's coordinates.
QRect InWindow(const QWidget* widget)
{
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Chooses an item of the window's menu bar as a click on it does.
::testing::AssertionResult ChooseMenuItem(ProcessorSetupWindow* window, const QString& text)
{
  auto* bar = WidgetOf(window)->findChild<QMenuBar*>();
  if (!bar)
    return ::testing::AssertionFailure() << "no menu bar";
  for (QAction* menu : bar->actions()) {
    if (!menu->menu())
      continue;
    emit menu->menu()->aboutToShow(); // the menu updates its items as it opens
    for (QAction* item : menu->menu()->actions())
      if (item->text() == text && item->isEnabled()) {
        item->trigger();
        return ::testing::AssertionSuccess();
      }
  }
  return ::testing::AssertionFailure() << "no enabled item " << text.toStdString();
}

} // namespace

// The window's sides at a width: every side shows at least `least` pixels and none lies past the
// window's right edge.
struct Sides {
  QRect library, steps, parameters;
};

Sides SidesOf(ProcessorSetupWindow* window)
{
  const auto rect = [](const VelUI::VelUIPane* pane) {
    QWidget* widget = WidgetOf(pane);
    return widget && widget->isVisible() ? InWindow(widget) : QRect();
  };
  return {rect(window->GetLibraryPane()), rect(window->GetStepList()),
          rect(window->GetShownPane() ? static_cast<const VelUI::VelUIPane*>(window->GetShownPane()) : nullptr)};
}

// The window as the window manager sizes it when the operator drags its edge.
void ResizeTo(QWidget* top, int width)
{
  top->resize(width, top->height());
  TurnLoop(100);
}

TEST(DesktopWindows, TheEditorWindowShrinksTo800PixelsWithTheLibraryShownOrHiddenAndFitsTheScreen)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "fit" / "wide.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"PDFo", "CreF"}));
  QImage at800;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    QWidget* top = WidgetOf(window);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->GetShownPane() != nullptr; }));
    // Placed on the screen, in device pixels too (QT_SCALE_FACTOR=2 doubles both).
    const QRect screen = top->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(top->frameGeometry())) << top->frameGeometry().width() << " on " << screen.width();
    EXPECT_LE(top->minimumWidth(), 800);

    for (const bool libraryShown : {true, false}) {
      if (!libraryShown) {
        ASSERT_TRUE(ChooseMenuItem(window, "Hide Library"));
        ASSERT_TRUE(WaitUntil([&] { return !SidesOf(window).library.isValid(); }));
      }
      for (const int width : {800, top->minimumWidth()}) {
        ResizeTo(top, width);
        ASSERT_EQ(top->width(), width);
        const Sides sides = SidesOf(window);
        const std::string at = std::to_string(width) + (libraryShown ? " with" : " without") + " the library";
        EXPECT_EQ(sides.library.isValid(), libraryShown) << at;
        if (libraryShown) {
          EXPECT_GE(sides.library.width(), 120) << at;
          EXPECT_LE(sides.library.right(), sides.steps.left()) << at;
        }
        EXPECT_GE(sides.steps.width(), 250) << at;
        EXPECT_LE(sides.steps.right(), width) << at;
        // The parameter pane keeps a usable part in view and scrolls to the rest.
        QWidget* pane = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetShownPane()));
        ASSERT_NE(pane, nullptr);
        const QRect seen = pane->visibleRegion().boundingRect();
        EXPECT_GE(seen.width(), 150) << at;
        EXPECT_LE(InWindow(pane).left() + seen.right(), width) << at;
        EXPECT_GT(sides.steps.right(), 0);
        if (width == 800 && libraryShown)
          at800 = top->grab().toImage();
      }
    }
  });
  ASSERT_FALSE(at800.isNull());
  at800.save(QString::fromStdString((fs::current_path() / "editor-window-800.png").string()));
  EXPECT_EQ(at800.width(), qRound(800 * at800.devicePixelRatio()));
}
