/*
 * Drives real toolkit windows and compares the two sides of each: the QWidget that Qt sees, and
 * the neutral window with its messages, rectangles and active state. A test makes its window
 * through the fixture, acts on it by code or as a user would, and then turns the event loop before
 * it checks, because much of the work arrives as posted events. DeliverPostedEvents drains what is
 * pending, while WaitUntil polls for a state that may need several turns. Rectangles are written
 * top, left, bottom, right, so {0, 0, 120, 330} is 330 wide and 120 high.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIAboutWindow.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Core/VelUIBroadcastMoveWindowParameters.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

// Records the move and resize messages with the time each came.
class MoveLog : public VelSys::Listener {
public:
  // The rectangle is copied on arrival, because a listener may change the one in the parameter
  // while the message is being sent. A message whose parameter is of another type, or null, adds
  // no rectangle, so an index into rectangles matches one into messages only while each logged
  // message has carried one.
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    const auto code = static_cast<unsigned int>(message);
    // mwis, mwim and mwie are the start, step and end of a move; mwss, mwsi and mwse are the same
    // for a resize. Other messages are left out so that tests can compare the whole list for
    // equality.
    if (code == FourCC("mwis") || code == FourCC("mwim") || code == FourCC("mwie") || code == FourCC("mwss") ||
        code == FourCC("mwsi") || code == FourCC("mwse")) {
      messages.push_back(code);
      times.push_back(std::chrono::steady_clock::now());
      if (auto* move = dynamic_cast<BroadcastMoveWindowParameters*>(parameter))
        rectangles.push_back(move->rectangle);
    }
    return true;
  }
  std::vector<unsigned int> messages;
  // Grows together with messages, so times[i] is the arrival of messages[i].
  std::vector<std::chrono::steady_clock::time_point> times;
  std::vector<Rect> rectangles;
};

class WindowQtTest : public QtFixture {
protected:
  // Owned by the window list's clean-up unless a test deletes it.
  VelUIWindow* MakeWindow(unsigned int layer)
  {
    auto* window = new VelUIWindow(layer, FourCC("test"), nullptr);
    windows.push_back(window);
    return window;
  }
  VelUIWindowImpQt& Half(VelUIWindow* window)
  {
    VelUIWindowImpQt* half = GetWindowImpQt(window);
    EXPECT_NE(half, nullptr);
    return *half;
  }
  // A resizable window, shown and settled, whose messages the log hears from now on.
  VelUIWindow* ShownWindowHeardBy(MoveLog& log)
  {
    // 0x1101 differs from the fixed-size 0x101 only in the 0x1000 bit.
    VelUIWindow* window = MakeWindow(0x1101);
    window->Show(nullptr);
    EXPECT_TRUE(DeliverPostedEvents()); // what the showing posted has arrived
    // Adding the log only now keeps messages caused by the first showing out of it; the tests that
    // compare exact lists depend on an empty start.
    window->AddListener(&log);
    return window;
  }
  // A test, or the loop after a user's close, may already have deleted some of these windows. Each
  // pointer is therefore looked up in the window list first, which compares the address without
  // touching the object. The list is fetched again for each pointer because every delete can
  // change it. The base fixture is torn down last, after the widgets are gone.
  void TearDown() override
  {
    for (VelUIWindow* window : windows) {
      const auto list = VelUIWindowList::GetWindowList();
      if (std::find(list.begin(), list.end(), window) != list.end())
        delete window;
    }
    QtFixture::TearDown();
  }
  // Entries may outlive their windows, so look one up in the window list before using it outside
  // the test that made it.
  std::vector<VelUIWindow*> windows;
};

// In these layers the last hex digit goes with the kind: 3 is a tool window, 9 a frameless one, 7
// a dialog and 1 an ordinary window. 0x3101 adds only the 0x2000 bit to 0x1101, and that bit
// brings both the minimise and the maximise button.
TEST(WindowFlags, FollowTheKindAndTheMinimiseBit)
{
  // Qt's window types share bits, as Qt::Tool and Qt::Dialog both contain Qt::Window. The type is
  // masked out and compared whole, since testFlag(Qt::Window) would be true for all three.
  EXPECT_EQ(WindowFlagsForLayer(0x103) & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(WindowFlagsForLayer(0x109).testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(WindowFlagsForLayer(0x307) & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(WindowFlagsForLayer(0x307).testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(WindowFlagsForLayer(0x101) & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(WindowFlagsForLayer(0x101).testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(WindowFlagsForLayer(0x1101).testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(WindowFlagsForLayer(0x1101).testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(WindowFlagsForLayer(0x3101).testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(WindowFlagsForLayer(0x3101).testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(WindowQtTest, EachWindowGetsATopLevelWidgetOfItsKind)
{
  VelUIWindow* tool = MakeWindow(0x103);
  VelUIWindow* frameless = MakeWindow(0x109);
  QWidget* toolWidget = Half(tool).GetWidget();
  ASSERT_NE(toolWidget, nullptr);
  EXPECT_TRUE(toolWidget->isWindow());
  EXPECT_EQ(toolWidget->windowType(), Qt::Tool);
  EXPECT_TRUE(Half(frameless).GetWidget()->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(Half(tool).GetPlatformHandle(), toolWidget);
  // The root pane's widget fills the client area.
  QWidget* root = static_cast<QWidget*>(GetPaneImp(*tool->GetWindowPane())->GetPlatformHandle());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parentWidget(), toolWidget);
  // A child's geometry is relative to its parent, so origin (0, 0) with the parent's full size
  // leaves no strip uncovered.
  EXPECT_EQ(root->geometry(), QRect(QPoint(0, 0), toolWidget->size()));
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override
  {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    // False passes the event on, so the watched widget still paints.
    return false;
  }
  int paints = 0;
};

TEST_F(WindowQtTest, ATaskForWhenTheWindowIsDrawnRunsFromTheLoopAfterItsFirstPaint)
{
  VelUIWindow* window = MakeWindow(0x1101);
  auto* root = static_cast<QWidget*>(GetPaneImp(*window->GetWindowPane())->GetPlatformHandle());
  ASSERT_NE(root, nullptr);
  PaintCounter counter;
  root->installEventFilter(&counter);
  int runs = 0;
  // -1 tells a task that never ran apart from one that ran before a paint, which would store 0.
  int paintsSeen = -1;
  window->CallWhenDrawn([&] {
    ++runs;
    paintsSeen = counter.paints;
  });
  EXPECT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(runs, 0) << "a hidden window is not drawn";
  window->Show(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return runs == 1; }));
  EXPECT_GT(paintsSeen, 0) << "the window's panes were painted first";
  // Once drawn, a task still waits for the loop.
  window->CallWhenDrawn([&] { ++runs; });
  // Checked before the loop turns again: a task run inside CallWhenDrawn would already have made
  // this 2.
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(WaitUntil([&] { return runs == 2; }));
  root->removeEventFilter(&counter);
}

TEST_F(WindowQtTest, MinimumAndMaximumWithAZeroAreNoLimit)
{
  VelUIWindow* window = MakeWindow(0x1101);
  QWidget* widget = Half(window).GetWidget();
  // The order is minimum width and height, then maximum width and height. A pair with a zero in it
  // is dropped whole, so the minimum width of 100 has no effect while the height is 0. Without a
  // maximum the widget gets 32000 each way.
  Half(window).SetMinimumAndMaximumSize(100, 0, 0, 0);
  EXPECT_EQ(widget->minimumSize(), QSize(0, 0));
  EXPECT_EQ(widget->maximumSize(), QSize(32000, 32000));
  Half(window).SetMinimumAndMaximumSize(100, 50, 400, 300);
  EXPECT_EQ(widget->minimumSize(), QSize(100, 50));
  EXPECT_EQ(widget->maximumSize(), QSize(400, 300));
}

TEST_F(WindowQtTest, AWindowThatIsNotResizableKeepsTheSizeTheCodeGives)
{
  VelUIWindow* window = MakeWindow(0x101);
  Half(window).SetClientRectangle({0, 0, 120, 330});
  QWidget* widget = Half(window).GetWidget();
  EXPECT_EQ(widget->size(), QSize(330, 120));
  // Equal limits pin the widget at 330 by 120, so a user cannot drag it to another size.
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
}

TEST_F(WindowQtTest, SetClientRectangleKeepsTheTopLeftCorner)
{
  VelUIWindow* window = MakeWindow(0x1101);
  Half(window).SetWindowRectangle({80, 60, 280, 360});
  // Read back instead of worked out from 80 and 60, because the width of the frame depends on the
  // platform.
  const Rect before = Half(window).GetClientRectangle();
  // Only the size counts here: 1000 - 700 gives a width of 300 and 650 - 500 a height of 150,
  // while the corner at 500, 700 is ignored.
  Half(window).SetClientRectangle({500, 700, 650, 1000});
  const Rect after = Half(window).GetClientRectangle();
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.GetWidth(), 300);
  EXPECT_EQ(after.GetHeight(), 150);
  // The neutral window and its root pane follow.
  Rect content;
  window->GetContentBoundingBox(content);
  EXPECT_EQ(content, after);
  EXPECT_EQ(window->GetWindowPane()->GetGlobalBounds(), after);
}

// A move by code is complete when the call returns, so it sends a start and an end with no mwim
// between them, and both are in the log before the loop turns.
TEST_F(WindowQtTest, AMoveByCodeStartsAndEndsAtOnce)
{
  VelUIWindow* window = MakeWindow(0x1101);
  window->Show(nullptr);
  MoveLog log;
  window->AddListener(&log);
  Half(window).SetWindowRectangle({100, 100, 300, 400});
  const Rect client = Half(window).GetClientRectangle();
  ASSERT_EQ(log.messages, (std::vector<unsigned int>{FourCC("mwis"), FourCC("mwie")}));
  // Index 1 belongs to the end message. It carries the client rectangle, not the outer one passed
  // to SetWindowRectangle.
  EXPECT_EQ(log.rectangles[1], client);
  // The native move that follows is the code's own and says nothing more.
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(log.messages.size(), 2u);
  // A resize without a move sends no move messages.
  Half(window).SetClientRectangle({0, 0, 50, 50});
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(log.messages.size(), 2u);
}

// The half cannot be told when a user lets go, so the end is taken from a pause: mwie comes once
// no further step has arrived for kGestureEndMilliseconds. Three moves must give one start, three
// steps and a single end.
TEST_F(WindowQtTest, AUsersMoveReportsEachStepAndEndsOnceShortlyAfterTheLast)
{
  MoveLog log;
  VelUIWindow* window = ShownWindowHeardBy(log);
  QWidget* widget = Half(window).GetWidget();
  // Offsets are counted from this place, so the steps lie 10, 20 and 30 pixels to the right and 5,
  // 10 and 15 down.
  const QPoint start = widget->pos();
  for (int step = 1; step <= 3; ++step) {
    // The window manager moves the window: a move the half did not make. The steps are
    // delivered at once, without waiting, so that a busy machine cannot end the move between them.
    widget->move(start + QPoint(10 * step, 5 * step));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // The empty check has to come first, as back() on an empty vector is undefined.
  ASSERT_TRUE(WaitUntil([&] { return !log.messages.empty() && log.messages.back() == FourCC("mwie"); }));
  ASSERT_TRUE(DeliverPostedEvents()); // nothing follows the end
  ASSERT_EQ(log.messages, (std::vector<unsigned int>{FourCC("mwis"), FourCC("mwim"), FourCC("mwim"), FourCC("mwim"),
                                                     FourCC("mwie")}));
  // The end follows the last step after the gesture delay, which is within 0.1 s; the measured
  // delay can only be longer on a loaded machine, never shorter.
  static_assert(VelUIWindowImpQt::kGestureEndMilliseconds <= 100);
  // The log holds the start at 0, the steps at 1 to 3 and the end at 4, so this is the time from
  // the last step to the end.
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(log.times[4] - log.times[3]);
  // The 5 ms of slack allow for a timer that fires slightly early and for duration_cast dropping
  // the fraction.
  EXPECT_GE(delay.count(), VelUIWindowImpQt::kGestureEndMilliseconds - 5);
}

// Holds a dragged window at one left edge, as the desktop does at the screen's border.
class LeftEdgeHolder : public VelSys::Listener {
public:
  explicit LeftEdgeHolder(int left) : mLeft(left) {}
  // Corrects the move by changing the rectangle inside the parameter, which the sender reads after
  // the broadcast. With the edge held at 100 and a proposed left of 140, the shift is 100 - 140 =
  // -40; the vertical part stays as the user made it.
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("mwim")) {
      // The unchecked cast relies on mwim carrying a BroadcastMoveWindowParameters.
      auto* move = static_cast<BroadcastMoveWindowParameters*>(parameter);
      move->rectangle.MoveBy(mLeft - move->rectangle.left, 0);
    }
    return true;
  }

private:
  int mLeft;
};

TEST_F(WindowQtTest, AMoveAListenerCorrectsTakesTheWindowToTheCorrectedPlace)
{
  MoveLog log;
  VelUIWindow* window = ShownWindowHeardBy(log);
  const Rect before = Half(window).GetClientRectangle();
  LeftEdgeHolder holder(before.left);
  window->AddListener(&holder);
  QWidget* widget = Half(window).GetWidget();
  widget->move(widget->pos() + QPoint(40, 30));
  // Searches the whole log and not just its last entry, because the end message may already have
  // followed the step.
  ASSERT_TRUE(WaitUntil([&] { return std::find(log.messages.begin(), log.messages.end(), FourCC("mwim")) != log.messages.end(); }));
  ASSERT_TRUE(DeliverPostedEvents()); // the corrected place is taken
  const Rect after = Half(window).GetClientRectangle();
  EXPECT_EQ(after.left, before.left);
  // Of the move by (40, 30) only the vertical part survives the holder.
  EXPECT_EQ(after.top, before.top + 30);
  Rect content;
  // The neutral window must record the corrected place too, not the one the native move first
  // reported.
  window->GetContentBoundingBox(content);
  EXPECT_EQ(content, after);
}

TEST_F(WindowQtTest, AUsersResizeStartsStepsAndEnds)
{
  MoveLog log;
  VelUIWindow* window = ShownWindowHeardBy(log);
  QWidget* widget = Half(window).GetWidget();
  widget->resize(widget->size() + QSize(20, 10));
  ASSERT_TRUE(WaitUntil([&] { return !log.messages.empty() && log.messages.back() == FourCC("mwse"); }));
  EXPECT_EQ(log.messages, (std::vector<unsigned int>{FourCC("mwss"), FourCC("mwsi"), FourCC("mwse")}));
  // The last rectangle logged for a resize is a default one, so a listener must ask the window for
  // its final size instead of reading it from the message.
  EXPECT_EQ(log.rectangles.back(), Rect());
}

TEST_F(WindowQtTest, ADialogWithAParentIsAWindowModalSheetTopCentreOnIt)
{
  VelUIWindow* parent = MakeWindow(0x1101);
  // The parent is 600 wide and 400 high on the outside, and the sheet below is 200 wide and 100
  // high.
  Half(parent).SetWindowRectangle({100, 100, 500, 700});
  parent->Show(nullptr);
  VelUIWindow* sheet = MakeWindow(0x307);
  Half(sheet).SetClientRectangle({0, 0, 100, 200});
  sheet->Show(parent);
  QWidget* sheetWidget = Half(sheet).GetWidget();
  EXPECT_EQ(sheetWidget->parentWidget(), Half(parent).GetWidget());
  // A parent normally makes a QWidget an embedded child. The sheet must keep its window type when
  // it is given one, or it would be drawn inside the parent.
  EXPECT_TRUE(sheetWidget->isWindow());
  EXPECT_EQ(sheetWidget->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(parent->IsModalModeActive());
  const Rect parentClient = Half(parent).GetClientRectangle();
  const Rect sheetClient = Half(sheet).GetClientRectangle();
  EXPECT_EQ(sheetClient.top, parentClient.top);
  // With a parent client 600 wide the sheet starts (600 - 200) / 2 = 200 to the right of the
  // parent's left edge.
  EXPECT_EQ(sheetClient.left, parentClient.left + (parentClient.GetWidth() - 200) / 2);
  sheet->Hide();
  // The parent's modal mode lasts only as long as the sheet shows; left on, it would outlive the
  // sheet that caused it.
  EXPECT_FALSE(parent->IsModalModeActive());

  // Without a parent the same dialog is a window of its own.
  VelUIWindow* alone = MakeWindow(0x307);
  alone->Show(nullptr);
  EXPECT_EQ(Half(alone).GetWidget()->parentWidget(), nullptr);
  EXPECT_EQ(Half(alone).GetWidget()->windowModality(), Qt::NonModal);
}

// Qt deletes child widgets along with their parent, so the sheet's widget has to be detached
// before the parent's widget is destroyed. It also loses its modality, as there is no longer a
// window for it to block.
TEST_F(WindowQtTest, AParentThatGoesFirstLeavesItsSheetAWindowOfItsOwn)
{
  VelUIWindow* parent = MakeWindow(0x1101);
  parent->Show(nullptr);
  VelUIWindow* sheet = MakeWindow(0x307);
  sheet->Show(parent);
  delete parent;
  ASSERT_NE(Half(sheet).GetWidget(), nullptr);
  EXPECT_EQ(Half(sheet).GetWidget()->parentWidget(), nullptr);
  EXPECT_EQ(Half(sheet).GetSheetParent(), nullptr);
  EXPECT_EQ(Half(sheet).GetWidget()->windowModality(), Qt::NonModal);
}

TEST_F(WindowQtTest, AWindowTheUserClosesIsDeletedOnTheNextTurnOfTheLoop)
{
  VelUIWindow* window = MakeWindow(0x1101);
  window->Show(nullptr);
  QWidget* widget = Half(window).GetWidget();
  // True means the close event was accepted, although the window object still exists at this
  // point.
  EXPECT_TRUE(widget->close());
  // Looks for the address alone and never follows the pointer, so it can still be called after the
  // window is deleted.
  auto listed = [&] {
    const auto list = VelUIWindowList::GetWindowList();
    return std::find(list.begin(), list.end(), window) != list.end();
  };
  EXPECT_TRUE(listed()) << "never deleted inside the close";
  EXPECT_TRUE(WaitUntil([&] { return !listed(); }));
}

namespace {

// A document with a location whose saves succeed and are counted.
class CountingDocument : public VelUIDocument {
public:
  // The counter belongs to the caller, so it can be read whether or not the document still exists.
  explicit CountingDocument(int& saves) : VelUIDocument(u"Plan"), mSaves(saves) {}

protected:
  bool IsSpecifiedSelf() const override { return true; }
  // The comma operator counts the call and then yields true, which reports a successful save.
  bool DoSaveSelf() override { return ++mSaves, true; }

private:
  int& mSaves;
};

// Only a visible alert counts, so one that has been answered and hidden is treated as gone even
// while it is still in the window list.
VelUISaveChangesAlertWindow* OpenSaveChangesAlert()
{
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    if (auto* alert = dynamic_cast<VelUISaveChangesAlertWindow*>(window); alert && alert->IsVisible())
      return alert;
  return nullptr;
}

} // namespace

// The close is refused at once and the question left open; the answer then decides whether the
// window goes. Each case clicks the real push button, so the path from Qt's click through the pane
// to the document is covered.
TEST_F(WindowQtTest, ClosingTheLastWindowOfAChangedDocumentAsksWhetherToSave)
{
  struct Case {
    const char* answer;
    // A pointer to a member function, so that one loop body can fetch a different button from the
    // alert in each case.
    VelUIPaneButton* (VelUIYesNoWindow::*button)() const;
    bool closes;
    int saves;
  };
  for (const Case& c : {Case{"Save", &VelUIYesNoWindow::GetYesButton, true, 1},
                        Case{"Don't save", &VelUIYesNoWindow::GetNoButton, true, 0},
                        Case{"Cancel", &VelUIYesNoWindow::GetCancelButton, false, 0}}) {
    int saves = 0;
    auto* document = new CountingDocument(saves);
    VelUIWindow* window = MakeWindow(0x1101);
    window->SetDocument(document);
    document->SetDirty(true);
    window->Show(nullptr);
    // QPointer turns null when the widget is deleted. A closed window may be hidden or already
    // destroyed by the time it is checked, and the tests for !widget cover the second.
    QPointer<QWidget> widget = Half(window).GetWidget();
    EXPECT_FALSE(widget->close()) << c.answer << ": the question comes first";
    VelUISaveChangesAlertWindow* alert = OpenSaveChangesAlert();
    ASSERT_NE(alert, nullptr) << c.answer;
    EXPECT_NE(alert->GetMessage().find(u"Plan"), Uni16String::npos);
    VelUIPaneButton* button = (alert->*c.button)();
    ASSERT_NE(button, nullptr) << c.answer;
    auto* pushButton = dynamic_cast<QPushButton*>(static_cast<QWidget*>(GetPaneImp(*button)->GetPlatformHandle()));
    ASSERT_NE(pushButton, nullptr) << c.answer;
    QTest::mouseClick(pushButton, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return OpenSaveChangesAlert() == nullptr; })) << c.answer;
    // A further turn of the loop shows that the answer is final: no second question may open once
    // the first has gone.
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(OpenSaveChangesAlert(), nullptr) << c.answer;
    EXPECT_EQ(saves, c.saves) << c.answer;
    EXPECT_EQ(!widget || !widget->isVisible(), c.closes) << c.answer;
    if (!c.closes) {
      EXPECT_TRUE(document->IsDirty());
      // Cancel leaves the document changed, so the mark is cleared before the second close;
      // otherwise the question would open again and stay behind after the test.
      document->SetDirty(false);
      widget->close(); // now it closes without asking
      EXPECT_TRUE(WaitUntil([&] { return !widget || !widget->isVisible(); }));
      ASSERT_TRUE(DeliverPostedEvents());
      EXPECT_EQ(OpenSaveChangesAlert(), nullptr);
      EXPECT_TRUE(!widget || !widget->isVisible());
    }
  }
}

TEST_F(WindowQtTest, AWindowThatHidesOnCloseStays)
{
  VelUIWindow* window = MakeWindow(0x1101);
  // This flag is the only difference from the window that is deleted after a user's close; here
  // the same close() must end in hiding.
  window->SetHideOnClose(true);
  window->Show(nullptr);
  Half(window).GetWidget()->close();
  EXPECT_TRUE(WaitUntil([&] { return !window->IsVisible(); }));
  ASSERT_TRUE(DeliverPostedEvents()); // a deletion would have been posted
  const auto list = VelUIWindowList::GetWindowList();
  EXPECT_NE(std::find(list.begin(), list.end(), window), list.end());
  EXPECT_FALSE(window->IsVisible());
}

// Points are written vertical first, like the rectangles. The probe 10 inside the top left corner
// must find the window only while it shows, and a probe 50 beyond the bottom right corner must
// find nothing.
TEST_F(WindowQtTest, TheHitTestFindsTheToolkitWindowUnderAPoint)
{
  VelUIWindow* window = MakeWindow(0x1101);
  Half(window).SetWindowRectangle({200, 300, 400, 600});
  window->Show(nullptr);
  ASSERT_TRUE(DeliverPostedEvents()); // the shown window has its place
  const Rect frame = Half(window).GetWindowRectangle();
  EXPECT_TRUE(WaitUntil([&] { return VelUIWindowList::GetWindowHitBy({frame.top + 10, frame.left + 10}) == window; }));
  EXPECT_EQ(VelUIWindowList::GetWindowHitBy({frame.bottom + 50, frame.right + 50}), nullptr);
  window->Hide();
  EXPECT_TRUE(WaitUntil([&] { return VelUIWindowList::GetWindowHitBy({frame.top + 10, frame.left + 10}) == nullptr; }));
  EXPECT_EQ(VelUIWindowList::GetWindowHitBy({frame.top + 10, frame.left + 10}), nullptr);
}

TEST_F(WindowQtTest, TitleDirtyMarkAndActivation)
{
  VelUIWindow* window = MakeWindow(0x1101);
  window->SetText(u"Plan [*] A");
  QWidget* widget = Half(window).GetWidget();
  EXPECT_EQ(Half(window).GetText(), u"Plan [*] A");
  window->SetDirty(true);
  EXPECT_TRUE(widget->isWindowModified());
  // Qt reads [*] in a title as the place for the modified mark, and a doubled [*][*] as the
  // literal text. The half therefore doubles the one in "Plan [*] A" and appends its own at the
  // end, while GetText still returns the text as it was set.
  EXPECT_EQ(widget->windowTitle(), "Plan [*][*] A[*]");
  window->Show(nullptr);
  EXPECT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
  EXPECT_EQ(window->GetActiveState(), 1);
}

// Every window the operator asks for takes the keyboard: shown, brought forward again or shown
// modally (the About window). The splash leaves it where it is.
TEST_F(WindowQtTest, WindowsTheOperatorAsksForBecomeActiveAndTheSplashDoesNot)
{
  struct Case {
    const char* name;
    std::function<VelUIWindow*(VelUIWindow* active)> bring; // shows a window over the active one
    bool takesTheKeyboard;
  };
  const Case cases[] = {
    {"a plain window shown", [&](VelUIWindow*) {
       VelUIWindow* plain = MakeWindow(0x1102);
       plain->Show(nullptr);
       return plain;
     }, true},
    {"a plain window behind brought forward", [&](VelUIWindow* active) {
       VelUIWindow* plain = MakeWindow(0x1102);
       plain->Show(nullptr);
       // The window has to be active first and then lose that to the other one; revealing a window
       // that was active all along would prove nothing.
       EXPECT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == plain; }));
       EXPECT_TRUE(User::ActivateWindowOf(Half(active).GetWidget())); // the operator clicks the other one
       EXPECT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == active && Half(active).GetActiveState(); }));
       EXPECT_TRUE(DeliverPostedEvents());
       plain->Reveal();
       return plain;
     }, true},
    {"a borderless window shown modally", [&](VelUIWindow*) {
       VelUIWindow* about = MakeWindow(0x309);
       // Returns while the window is still open, so the modal mode it starts must be ended further
       // down.
       application->DoShowModalWindow(about, nullptr);
       return about;
     }, true},
    {"the splash", [&](VelUIWindow*) {
       auto* splash = new VelUISplashScreenWindow(0);
       // Registered by hand, since MakeWindow creates only plain windows.
       windows.push_back(splash);
       splash->Begin();
       return splash;
     }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelUIWindow* document = MakeWindow(0x1101);
    document->Show(nullptr);
    ASSERT_TRUE(User::ActivateWindowOf(Half(document).GetWidget()));
    ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == document; }));
    VelUIWindow* brought = c.bring(document);
    EXPECT_TRUE(brought->IsVisible());
    VelUIWindow* expected = c.takesTheKeyboard ? brought : document;
    // Qt activates the new window before it deactivates the old one; the toolkit must still end
    // with the right one active.
    EXPECT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == expected && Half(expected).GetActiveState(); }));
    ASSERT_TRUE(DeliverPostedEvents()); // and it stays so
    EXPECT_EQ(application->GetActiveWindow(), expected);
    // Modal mode must end before its window is deleted below, or it would carry over into the next
    // case.
    if (application->IsModalModeActive())
      application->DoCloseModalWindow(brought);
    // Each case starts without the windows of the one before, so an old window cannot take the
    // activation. The list is then cleared because its pointers no longer lead to windows.
    for (VelUIWindow* window : windows)
      delete window;
    windows.clear();
  }
}

// A window the operator comes back to has the keyboard where it was: on a widget that is no
// pane's (reached by Tab, as the preferences' page buttons are) as on a field.
TEST_F(WindowQtTest, AWindowActivatedAgainHasTheKeyboardWhereItWas)
{
  VelUIWindow* window = MakeWindow(0x1101);
  Half(window).SetWindowRectangle({100, 100, 300, 400});
  auto* first = new VelUIPaneEditEntry(window->GetWindowPane(), FourCC("frst"));
  first->SetLocalBounds({10, 10, 32, 200});
  auto* second = new VelUIPaneEditEntry(window->GetWindowPane(), FourCC("scnd"));
  second->SetLocalBounds({40, 10, 62, 200});
  auto* content = static_cast<QWidget*>(GetPaneImp(*window->GetWindowPane())->GetPlatformHandle());
  ASSERT_NE(content, nullptr);
  // Put straight into the root pane's widget with no pane of its own, so the toolkit's record of a
  // focused pane cannot describe it.
  auto* plain = new QPushButton(QStringLiteral("Page"), content);
  plain->setGeometry(10, 100, 80, 24);
  // Qt::TabFocus means a click does not give it the focus, so it has to be reached with the Tab
  // key.
  plain->setFocusPolicy(Qt::TabFocus);
  plain->show();
  auto* firstEdit = static_cast<QLineEdit*>(GetPaneImp(*first)->GetPlatformHandle());
  auto* secondEdit = static_cast<QLineEdit*>(GetPaneImp(*second)->GetPlatformHandle());
  window->Show(nullptr);
  ASSERT_TRUE(User::ActivateWindowOf(Half(window).GetWidget()));
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
  ASSERT_TRUE(DeliverPostedEvents());

  VelUIWindow* other = MakeWindow(0x1101);
  other->Show(nullptr);
  // Each activation is awaited before the next is asked for, so that the window really loses the
  // keyboard before it gets it back. A failed ASSERT leaves only this lambda, not the test around
  // it.
  const auto leaveAndComeBack = [&] {
    ASSERT_TRUE(User::ActivateWindowOf(Half(other).GetWidget()));
    ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == other; }));
    ASSERT_TRUE(User::ActivateWindowOf(Half(window).GetWidget()));
    ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
    ASSERT_TRUE(DeliverPostedEvents()); // the toolkit hears of the activation on the next turn
  };
  leaveAndComeBack();
  ASSERT_TRUE(User::Click(firstEdit));
  ASSERT_TRUE(User::TabTo(plain));
  leaveAndComeBack();
  EXPECT_EQ(QApplication::focusWidget(), plain) << User::Describe(QApplication::focusWidget()).toStdString();
  // Typing shows where keys really go: had one of the fields kept the input, it would now hold the
  // x.
  ASSERT_TRUE(User::Type(QStringLiteral("x")));
  EXPECT_TRUE(firstEdit->text().isEmpty());
  EXPECT_TRUE(secondEdit->text().isEmpty());

  ASSERT_TRUE(User::Click(firstEdit));
  leaveAndComeBack();
  EXPECT_EQ(QApplication::focusWidget(), firstEdit);
}

// The splash stays above the windows that start-up opens behind it, without taking the focus;
// an alert without a title of its own carries the program's display name.
TEST_F(WindowQtTest, TheSplashStaysOnTopAndUntitledAlertsCarryTheProgramsName)
{
  // Deleted in this test, so it is not added to the fixture's list.
  auto* splash = new VelUISplashScreenWindow(0);
  splash->Begin();
  QWidget* widget = GetWindowImpQt(splash)->GetWidget();
  EXPECT_TRUE(widget->isVisible());
  EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
  delete splash;

  // The display name is shared by the whole application, so it is put back at the end for the
  // tests that follow.
  const QString former = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Pagora Test Editor"));
  auto* alert = new VelUIAlertWindow(0x307, 0, u"Done.", u"OK");
  alert->Show(nullptr);
  EXPECT_EQ(GetWindowImpQt(alert)->GetWidget()->windowTitle(), "Pagora Test Editor");
  delete alert;
  QGuiApplication::setApplicationDisplayName(former);
}

} // namespace
} // namespace VelUI::QtTests
