/*
 * Checks how a window makes room for a toolbar. The rule throughout is that the client rectangle
 * stays put: the window grows above it by the bar's height and shrinks again when the bar goes,
 * while the root pane starts at the menu bar's height plus the toolbar's. A toolbar has a single
 * QToolBar, which is a child of the window that shows it and belongs to the toolbar again once
 * that window lets go.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QMenuBar>
#include <QToolBar>
#include <memory>

using namespace VelUI;
using namespace VelUI::QtTests;
using VelSys::FourCC;

namespace {

using Rect = VelSys::TemplateRectangle<int>;

class WindowToolbarQtTest : public QtFixture {
protected:
  // The base fixture comes first, before anything that creates widgets.
  void SetUp() override
  {
    QtFixture::SetUp();
    toolbar = std::make_shared<VelUIToolbar>(FourCC("main"));
    auto open = std::make_unique<VelUIToolbarIconButton>(FourCC("open"));
    open->SetCommandID(FourCC("opnf"));
    open->SetLabel(u"Open");
    toolbar->Add(std::move(open));
    // The set names buttons by the code they were created with, open, and not by their command,
    // opnf.
    toolbar->SetVisibleSet({FourCC("open")});
  }
  void TearDown() override
  {
    // Released before the base fixture is torn down, so that the bar does not outlive the Qt
    // set-up it was made in.
    toolbar.reset();
    QtFixture::TearDown();
  }
  // A resizable document window with a client area 300 wide and 400 high.
  static std::unique_ptr<VelUIWindow> MakeWindow()
  {
    auto window = std::make_unique<VelUIWindow>(0x1101, FourCC("docu"), nullptr);
    GetWindowImpQt(window.get())->SetClientRectangle({0, 0, 400, 300});
    return window;
  }
  static QToolBar* BarOf(const VelUIToolbar& toolbar)
  {
    // Expects a toolbar that already has its Qt half; the result of the cast is used unchecked.
    return dynamic_cast<VelUIToolbarImpQt*>(toolbar.GetImp())->GetBar();
  }
  static const QWidget* RootOf(VelUIWindow& window)
  {
    return static_cast<QWidget*>(GetPaneImp(*window.GetWindowPane())->GetPlatformHandle());
  }

  std::shared_ptr<VelUIToolbar> toolbar;
};

} // namespace

TEST_F(WindowToolbarQtTest, TheToolbarShowsAboveTheClientAreaAndHidingItGivesTheSpaceBack)
{
  auto window = MakeWindow();
  VelUIWindowImpQt* half = GetWindowImpQt(window.get());
  const Rect client = half->GetClientRectangle();
  // Taken before the toolbar is set and already includes a menu bar if there is one, so later
  // differences are due to the toolbar alone.
  const int plainHeight = half->GetWidget()->height();
  EXPECT_FALSE(window->IsToolbarVisible());

  window->SetToolbar(toolbar);
  QToolBar* bar = BarOf(*toolbar);
  ASSERT_GT(half->GetToolbarHeight(), 0);
  EXPECT_EQ(half->GetToolbarWidget(), bar);
  EXPECT_EQ(bar->parentWidget(), half->GetWidget());
  EXPECT_FALSE(bar->isHidden());
  // The bar spans the client width of 300 and starts directly under the menu bar.
  EXPECT_EQ(bar->geometry(), QRect(0, half->GetMenuBarHeight(), 300, half->GetToolbarHeight()));
  EXPECT_TRUE(window->IsToolbarVisible());
  // The client area stays; the window grows above it and the content sits below the bar.
  EXPECT_EQ(half->GetClientRectangle(), client);
  EXPECT_EQ(half->GetWidget()->height(), plainHeight + half->GetToolbarHeight());
  EXPECT_EQ(RootOf(*window)->y(), half->GetClientTop());
  EXPECT_EQ(half->GetClientTop(), half->GetMenuBarHeight() + half->GetToolbarHeight());

  // Sizes set by code are the client area's; the bar follows the width.
  half->SetClientRectangle({0, 0, 250, 320});
  const Rect resized = half->GetClientRectangle();
  EXPECT_EQ(resized.GetHeight(), 250);
  EXPECT_EQ(resized.GetWidth(), 320);
  EXPECT_EQ(resized.GetTopLeft(), client.GetTopLeft());
  // 250 is the client height alone, so the widget is taller by the menu bar and the toolbar.
  EXPECT_EQ(half->GetWidget()->height(), 250 + half->GetClientTop());
  EXPECT_EQ(bar->width(), 320);
  // Back to 300 by 400, because the checks below compare with client and plainHeight.
  half->SetClientRectangle({0, 0, 400, 300});

  // A hidden bar counts as no bar for the layout, but the window keeps its toolbar, so showing it
  // again needs no second SetToolbar.
  window->SetToolbarVisible(false);
  EXPECT_FALSE(window->IsToolbarVisible());
  EXPECT_EQ(half->GetToolbarHeight(), 0);
  EXPECT_EQ(half->GetToolbarWidget(), nullptr);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(half->GetClientRectangle(), client);
  EXPECT_EQ(half->GetWidget()->height(), plainHeight);
  EXPECT_EQ(RootOf(*window)->y(), half->GetMenuBarHeight());

  window->SetToolbarVisible(true);
  EXPECT_GT(half->GetToolbarHeight(), 0);
  EXPECT_EQ(half->GetClientRectangle(), client);

  window->SetToolbar(nullptr);
  EXPECT_FALSE(window->IsToolbarVisible());
  EXPECT_EQ(half->GetToolbarHeight(), 0);
  EXPECT_EQ(half->GetClientRectangle(), client);
  EXPECT_EQ(bar->parentWidget(), nullptr); // the toolbar keeps its bar
}

TEST_F(WindowToolbarQtTest, TheToolbarSitsBelowTheMenuBarAndShowsInTheLastWindowGivenIt)
{
  // Set before the windows are made, so that both of them have a menu bar from the start.
  auto* menuBar = new VelUIMenuBar;
  menuBar->AppendMenu(new VelUIMenu(Uni16String(u"Edit")));
  VelUIMenuBar::SetMainMenuBar(menuBar);
  auto first = MakeWindow();
  VelUIWindowImpQt* firstHalf = GetWindowImpQt(first.get());
  ASSERT_GT(firstHalf->GetMenuBarHeight(), 0);
  const Rect firstClient = firstHalf->GetClientRectangle();
  const int firstHeight = firstHalf->GetWidget()->height();

  first->SetToolbar(toolbar);
  QToolBar* bar = BarOf(*toolbar);
  EXPECT_EQ(firstHalf->GetQMenuBar()->geometry().top(), 0);
  EXPECT_EQ(bar->y(), firstHalf->GetMenuBarHeight());
  EXPECT_EQ(RootOf(*first)->y(), firstHalf->GetMenuBarHeight() + firstHalf->GetToolbarHeight());
  EXPECT_EQ(firstHalf->GetClientRectangle(), firstClient);

  // The bar moves to the next window; the first gives its space back.
  auto second = MakeWindow();
  // Nothing is called on the first window: giving the toolbar to another one is enough to take it
  // away there.
  second->SetToolbar(toolbar);
  VelUIWindowImpQt* secondHalf = GetWindowImpQt(second.get());
  EXPECT_EQ(bar->parentWidget(), secondHalf->GetWidget());
  EXPECT_GT(secondHalf->GetToolbarHeight(), 0);
  EXPECT_EQ(firstHalf->GetToolbarHeight(), 0);
  EXPECT_EQ(firstHalf->GetWidget()->height(), firstHeight);
  EXPECT_EQ(firstHalf->GetClientRectangle(), firstClient);
  EXPECT_EQ(RootOf(*first)->y(), firstHalf->GetMenuBarHeight());

  // A window that goes leaves the bar to its toolbar.
  second.reset();
  ASSERT_EQ(BarOf(*toolbar), bar);
  EXPECT_EQ(bar->parentWidget(), nullptr);

  // The window goes before the menu bar it shows.
  first.reset();
  delete menuBar;
}

TEST_F(WindowToolbarQtTest, AToolbarThatGoesFirstGivesTheSpaceBack)
{
  auto window = MakeWindow();
  VelUIWindowImpQt* half = GetWindowImpQt(window.get());
  const Rect client = half->GetClientRectangle();
  window->SetToolbar(toolbar);
  ASSERT_GT(half->GetToolbarHeight(), 0);
  // As when the toolbar's half goes while the window shows its bar.
  delete BarOf(*toolbar);
  EXPECT_EQ(half->GetToolbarHeight(), 0);
  EXPECT_EQ(half->GetClientRectangle(), client);
  EXPECT_EQ(RootOf(*window)->y(), half->GetMenuBarHeight());
}
