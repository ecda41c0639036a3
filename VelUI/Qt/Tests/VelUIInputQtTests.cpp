/*
 * Checks how Qt's key, wheel, mouse and context menu events become the toolkit's own and which
 * pane or hook receives them. The conversion functions are called directly with tables of inputs;
 * the other tests share a fixture that shows a window holding a recording pane, under an
 * application that records raw keys. They send events to the Qt widgets behind the window and the
 * pane, then compare what was recorded. The key lists are compared whole, so a key delivered twice
 * or to the wrong place fails too. Focus and activation are settled before keys are sent, because
 * they decide where a key goes.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIInputQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

TEST(KeyCodesQt, QtKeysBecomeTheToolkitsKeyCodes)
{
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    unsigned int code;
  };
  // The code names the key, not what it types: an exclamation mark typed with Shift gives 18 like
  // a plain 1, and Backtab gives 48 like Tab. The keypad modifier does count, so 1 turns from 18
  // into 83. A key without a code of its own gives kUnknownKeyCode.
  const Case cases[] = {
      {Qt::Key_A, {}, 0},          {Qt::Key_Z, {}, 6},        {Qt::Key_Return, {}, 36},
      {Qt::Key_Enter, Qt::KeypadModifier, 76}, {Qt::Key_Escape, {}, 53}, {Qt::Key_Backspace, {}, 51},
      {Qt::Key_Delete, {}, 117},   {Qt::Key_Left, {}, 123},   {Qt::Key_Right, {}, 124},
      {Qt::Key_Down, {}, 125},     {Qt::Key_Up, {}, 126},     {Qt::Key_F1, {}, 122},
      {Qt::Key_F19, {}, 80},       {Qt::Key_Exclam, Qt::ShiftModifier, 18}, {Qt::Key_1, {}, 18},
      {Qt::Key_1, Qt::KeypadModifier, 83}, {Qt::Key_Space, {}, 49}, {Qt::Key_Tab, {}, 48},
      {Qt::Key_Backtab, Qt::ShiftModifier, 48}, {Qt::Key_Comma, {}, 43}, {Qt::Key_VolumeUp, {}, kUnknownKeyCode},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyCodeFromQtKey(c.key, c.modifiers), c.code) << "Qt key " << std::hex << c.key;
}

TEST(KeyCodesQt, AKeyWithCtrlCarriesItsOwnCharacterNotAControlCharacter)
{
  // The event's text is the control character 3, so the expected letter c has to come from the key
  // rather than from the text.
  const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
  std::unique_ptr<VelUIKeyboardEvent> event = MakeKeyboardEvent(copy);
  EXPECT_EQ(event->GetType(), FourCC("keyd"));
  EXPECT_EQ(event->GetKey(), 8u);
  EXPECT_EQ(event->GetModifiers(), 0x100u);
  EXPECT_EQ(event->GetChar(), u'c');
  EXPECT_EQ(event->GetString(), Uni16String(u"c"));

  // A key without text still carries a character, here 0xE002 from Unicode's private use area.
  // Shift is 0x200, as the modifier key test below also expects, which leaves 0x800 for Alt and
  // makes 0xA00 together.
  const QKeyEvent release(QEvent::KeyRelease, Qt::Key_F2, Qt::ShiftModifier | Qt::AltModifier);
  event = MakeKeyboardEvent(release);
  EXPECT_EQ(event->GetType(), FourCC("keyu"));
  EXPECT_EQ(event->GetKey(), 120u);
  EXPECT_EQ(event->GetModifiers(), 0xA00u);
  EXPECT_EQ(event->GetChar(), 0xE002);
}

TEST(WheelQt, TheLargerTruncatedAxisDecidesAndATieIsVertical)
{
  struct Case {
    double dx, dy;
    int axis, delta;
  };
  // Both values are cut towards zero before they are compared by size. 4.2 and -3.7 become 4 and
  // -3, so the horizontal axis 0 wins with 4. 3.7 and -3.2 become 3 and -3, a tie, so the vertical
  // axis 1 gives -3 although 3.7 was the larger. 0.5 and 0.4 both become 0, again a tie, and give
  // a vertical step of 0.
  const Case cases[] = {{4.2, -3.7, 0, 4}, {2, -2.5, 1, -2}, {3.7, -3.2, 1, -3}, {0.5, 0.4, 1, 0}, {-1, 0, 0, -1}};
  for (const Case& c : cases) {
    const WheelStep step = ComputeWheelStep(c.dx, c.dy);
    EXPECT_EQ(step.axis, c.axis) << c.dx << ", " << c.dy;
    EXPECT_EQ(step.delta, c.delta) << c.dx << ", " << c.dy;
  }
}

// Records what reaches it.
class InputPane : public VelUIPaneCustom {
public:
  InputPane(VelUIPane* parent, const Rect& bounds) : VelUIPaneCustom(parent, bounds) { SetFocusPolicy(1); }
  void DrawSelf(const Rect&) override {}
  void HandleEvent(VelUIEvent& event) override
  {
    // With takeKeys off, a key event is neither recorded nor marked as handled here; it goes to
    // the base class like any other event. The tests use this to see where an unwanted key ends
    // up.
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event); key && takeKeys) {
      keys.push_back({key->GetType(), key->GetKey()});
      event.Handled();
      return;
    }
    VelUIPaneCustom::HandleEvent(event);
  }
  bool takeKeys = true;
  std::vector<std::pair<unsigned int, unsigned int>> keys;
  std::vector<MouseWheelActionParameters> wheels;
  int entered = 0;
  VelSys::TemplatePoint<int> menuPoint;
  // Set only while a contextual menu is being built and when an item of it is chosen. The pane
  // does not own the items, so after the menu has run the test compares the two pointers without
  // following them.
  VelUIMenuItem* offered = nullptr;
  VelUIMenuItem* chosen = nullptr;

protected:
  bool HandleMouseWheelEventSelf(const MouseWheelActionParameters& parameters) override
  {
    wheels.push_back(parameters);
    return true;
  }
  void MouseEnteredSelf(bool, unsigned int) override { ++entered; }
  void DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override
  {
    menuPoint = point;
    // The item is made with the menu it belongs to, and its pointer is kept so that the test can
    // find the matching Qt action and click it.
    offered = new VelUIMenuItem(Uni16String(u"Reset"), menu, nullptr);
  }
  void DoExecuteContextualMenuSelf(VelUIMenuItem* item) override { chosen = item; }
};

class RawKeyApplication : public VelUIApplication {
public:
  // Codes of key presses only; nothing is recorded here for a release.
  std::vector<unsigned int> rawKeys;

protected:
  bool HandleRawKeyDownSelf(const KeyboardActionParameters& parameters) override
  {
    rawKeys.push_back(parameters.GetKeyCode());
    return true;
  }
};

class InputQtTest : public QtWindowFixture {
protected:
  // The tests cast the fixture's application to RawKeyApplication without a check, so this has to
  // go on returning that type.
  std::unique_ptr<VelUIApplication> MakeApplication() override { return std::make_unique<RawKeyApplication>(); }
  void SetUp() override
  {
    // The order matters: the base fixture comes first, MakeWindow supplies the root the pane is
    // put into, and the widgets are looked up once the window is shown. The pane's rectangle reads
    // top, left, bottom, right, so its corner lies at x 30, y 20 of the client area.
    QtWindowFixture::SetUp();
    MakeWindow(0x1101, FourCC("inpt"), {100, 100, 400, 500});
    pane = new InputPane(root, {20, 30, 120, 230});
    ShowWindow();
    widget = GetWindowImpQt(window)->GetWidget();
    paneWidget = static_cast<QWidget*>(GetPaneImp(*pane)->GetPlatformHandle());
  }

  InputPane* pane = nullptr;
  QWidget* widget = nullptr;
  QWidget* paneWidget = nullptr;
};

TEST_F(InputQtTest, KeysGoAlongTheChainToTheFocusedPaneAndElseToTheRawKeyHandler)
{
  pane->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return application->GetFocusedPane() == pane; }));
  ASSERT_TRUE(User::IsFocusIn(paneWidget));
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  EXPECT_EQ(pane->keys, (std::vector<std::pair<unsigned int, unsigned int>>{{FourCC("keyd"), 125}, {FourCC("keyu"), 125}}));

  // From here the pane declines keys, so Escape has to travel on to the application's raw key
  // hook.
  pane->takeKeys = false;
  ASSERT_TRUE(User::KeyAction(QTest::Press, Qt::Key_Escape));
  // 53 stands alone in the list, which also shows that the Down key handled by the pane above
  // never reached the hook.
  EXPECT_EQ(static_cast<RawKeyApplication&>(*application).rawKeys, std::vector<unsigned int>{53});
  ASSERT_TRUE(User::KeyAction(QTest::Release, Qt::Key_Escape));
}

// While an application-modal window is up its focused pane gets the keys through the chain; the
// window behind it, in modal mode, gets none, nor does the application's raw key hook. Closing the
// modal window gives the keys back.
TEST_F(InputQtTest, AnApplicationModalWindowsPanesGetTheKeysAndTheWindowBehindNone)
{
  auto* modal = new VelUIWindow(0x1308, FourCC("modl"), nullptr);
  GetWindowImpQt(modal)->SetWindowRectangle({150, 150, 300, 400});
  auto* modalPane = new InputPane(modal->GetWindowPane(), {20, 30, 120, 230});
  application->DoShowModalWindow(modal);
  // Modal mode is on for the application and the window behind, but not for the modal window
  // itself, whose panes must go on getting keys.
  ASSERT_TRUE(application->IsModalModeActive());
  ASSERT_TRUE(window->IsModalModeActive());
  ASSERT_FALSE(modal->IsModalModeActive());
  auto* modalWidget = static_cast<QWidget*>(GetPaneImp(*modalPane)->GetPlatformHandle());
  ASSERT_TRUE(WaitUntil([&] { return modalWidget->isVisible(); }));
  ASSERT_TRUE(User::Click(modalWidget));
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == modal; }));
  ASSERT_TRUE(User::IsFocusIn(modalWidget));
  ASSERT_TRUE(User::Press(Qt::Key_End));
  EXPECT_EQ(modalPane->keys,
            (std::vector<std::pair<unsigned int, unsigned int>>{{FourCC("keyd"), 119}, {FourCC("keyu"), 119}}));
  // The same declined Escape that reaches the raw key hook in the test above must stop short of it
  // here.
  modalPane->takeKeys = false;
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_TRUE(static_cast<RawKeyApplication&>(*application).rawKeys.empty()) << "the application is in modal mode";
  EXPECT_TRUE(pane->keys.empty()) << "the window behind gets no key";

  // The modal window is closed before it is deleted, so that modal mode ends while the window
  // still exists. modalPane and modalWidget must not be used after this.
  application->DoCloseModalWindow(modal);
  delete modal;
  ASSERT_FALSE(window->IsModalModeActive());
  ASSERT_TRUE(User::Click(paneWidget));
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  // Exactly one press and one release: the keys come back, and none sent during the modal phase
  // arrives late.
  EXPECT_EQ(pane->keys, (std::vector<std::pair<unsigned int, unsigned int>>{{FourCC("keyd"), 125}, {FourCC("keyu"), 125}}));
}

// A key typed ahead as the window manager hands the focus to another window (the one a closing
// dialog leaves in front) goes to that window, though the toolkit hears of the activation only
// on the next turn of the loop, which has not come yet.
TEST_F(InputQtTest, AKeyTypedAheadGoesToTheWindowJustActivated)
{
  auto* other = new VelUIWindow(0x1101, FourCC("othr"), nullptr);
  GetWindowImpQt(other)->SetWindowRectangle({150, 600, 400, 900});
  auto* otherPane = new InputPane(other->GetWindowPane(), {20, 30, 120, 230});
  other->Show(nullptr);
  auto* otherWidget = static_cast<QWidget*>(GetPaneImp(*otherPane)->GetPlatformHandle());
  ASSERT_TRUE(WaitUntil([&] { return otherWidget->isVisible(); }));
  // Each pane had the focus of its window; the fixture's window is in front.
  ASSERT_TRUE(User::Click(otherWidget));
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == other && User::IsFocusIn(otherWidget); }));
  ASSERT_TRUE(User::Click(paneWidget));
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window && User::IsFocusIn(paneWidget); }));
  // Empties the queue, so that no activation left over from the clicks above can blur what the
  // next switch does.
  ASSERT_TRUE(DeliverPostedEvents());

  // Nothing may run the event loop between this call and the key press. Otherwise the toolkit
  // would already know of the new window and the case would not be tested.
  QApplication::setActiveWindow(GetWindowImpQt(other)->GetWidget());
  ASSERT_TRUE(User::IsFocusIn(otherWidget));
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  EXPECT_EQ(otherPane->keys,
            (std::vector<std::pair<unsigned int, unsigned int>>{{FourCC("keyd"), 125}, {FourCC("keyu"), 125}}));
  EXPECT_TRUE(pane->keys.empty()) << "the key went to the window that was in front before";
  // The key alone has brought the toolkit's active window up to date; the activation that is
  // delivered afterwards must not change it again.
  EXPECT_EQ(application->GetActiveWindow(), other);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(application->GetActiveWindow(), other);
  delete other;
}

TEST_F(InputQtTest, ModifierKeysChangeTheRawModifiersAndTheSpaceBarIsAPseudoModifier)
{
  pane->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return User::IsFocusIn(paneWidget); }));
  ASSERT_TRUE(User::KeyAction(QTest::Press, Qt::Key_Shift));
  EXPECT_EQ(VelUIApplication::sKeyModifiers & 0xFFFFu, 0x200u);
  // The release still carries the Shift modifier, while the press above carried none. The expected
  // 0x200 and then 0 therefore have to follow from the key and its direction, not from the event's
  // modifiers.
  ASSERT_TRUE(User::KeyAction(QTest::Release, Qt::Key_Shift, Qt::ShiftModifier));
  EXPECT_EQ(VelUIApplication::sKeyModifiers & 0xFFFFu, 0u);

  pane->takeKeys = false;
  ASSERT_TRUE(User::KeyAction(QTest::Press, Qt::Key_Space));
  // The space bar has the top bit to itself, which the 0xFFFF mask above leaves out. It is set
  // only while the bar is down; as sKeyModifiers is static, the release also keeps the bit from
  // staying set for later tests.
  EXPECT_NE(VelUIApplication::sKeyModifiers & 0x80000000u, 0u);
  ASSERT_TRUE(User::KeyAction(QTest::Release, Qt::Key_Space));
  EXPECT_EQ(VelUIApplication::sKeyModifiers & 0x80000000u, 0u);
}

TEST_F(InputQtTest, MovesReachTheApplicationsMouseTrackingAndTheWheelThePaneUnderIt)
{
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), QPointF(paneWidget->mapToGlobal(QPoint(60, 40))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(paneWidget, &move);
  EXPECT_EQ(VelUIApplication::sPreviousPaneUnderMouse, pane);
  EXPECT_EQ(pane->entered, 1);

  // As a wheel over the pane reaches the window: Qt passes on only the platform's own events.
  // A notch is as many lines as the desktop says.
  const int lines = QApplication::wheelScrollLines();
  QApplication::setWheelScrollLines(3);
  const QPointF inside(30 + 50, 20 + 50);
  // An angle delta of 120 is one notch, so -240 is two notches, which at three lines each makes
  // the step of -6 expected below.
  QWheelEvent wheel(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &wheel);
  // Half a notch of one line waits for the other half.
  QApplication::setWheelScrollLines(1);
  QWheelEvent half(inside, widget->mapToGlobal(inside), QPoint(), QPoint(60, 0), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  // Each event is worth 60/120 of a single line. The first must not produce a step of 0; the
  // second completes one line, so both together add one entry to the list.
  QCoreApplication::sendEvent(widget, &half);
  QCoreApplication::sendEvent(widget, &half);
  // The setting belongs to the whole application, so it is put back before the first assertion
  // that could leave the test early.
  QApplication::setWheelScrollLines(lines);
  ASSERT_EQ(pane->wheels.size(), 2u);
  EXPECT_EQ(pane->wheels[0].axis, 1);
  EXPECT_EQ(pane->wheels[0].delta, -6);
  EXPECT_EQ(pane->wheels[1].axis, 0);
  EXPECT_EQ(pane->wheels[1].delta, 1);
  // Pane coordinates: the window's client area, then the pane's place in it.
  EXPECT_EQ(pane->wheels[0].vertical, 20 + 50);
  EXPECT_EQ(pane->wheels[0].horizontal, 30 + 50);
}

TEST_F(InputQtTest, MovingWithTheButtonHeldIsADragThatEndsTheClickAndHoldWait)
{
  QTest::mousePress(paneWidget, Qt::LeftButton, {}, {10, 10});
  ClickAndHoldHelper* helper = ClickAndHoldHelper::Instance();
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), pane);
  // Qt reports a move with no button of its own and the held one in the set of buttons, which is
  // what makes this a drag. Two pixels, from x 10 to 12, are enough to end the wait.
  QMouseEvent drag(QEvent::MouseMove, QPointF(12, 10), QPointF(paneWidget->mapToGlobal(QPoint(12, 10))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(paneWidget, &drag);
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  QTest::mouseRelease(paneWidget, Qt::LeftButton, {}, {12, 10});
}

TEST_F(InputQtTest, ARightClickShowsThePanesContextualMenuAndHandsItTheChoice)
{
  // The hook is set before the event is sent, because the choice has to be made while the menu is
  // up. It reads pane->offered only when it runs, after the pane has filled the menu. A failed
  // ASSERT in it leaves the hook alone, not the test.
  SetModalHook([&](QWidget* modal) {
    auto* menu = qobject_cast<QMenu*>(modal);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(GetQAction(pane->offered)).center());
  });
  const QPoint local(15, 25);
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, paneWidget->mapToGlobal(local));
  QCoreApplication::sendEvent(paneWidget, &event);
  // The toolkit's point takes the vertical value first, so x 15, y 25 in the widget becomes {25,
  // 15}.
  EXPECT_EQ(pane->menuPoint, (VelSys::TemplatePoint<int>{25, 15}));
  ASSERT_NE(pane->offered, nullptr);
  EXPECT_EQ(pane->chosen, pane->offered);
}

} // namespace
} // namespace VelUI::QtTests
