/*
 * Checks the Qt clipboard, the find pasteboard and drag and drop from both sides: what VelUI
 * objects hand over and what Qt sees, and the reverse. Text travels as raw UTF-16 bytes in data
 * objects, so results are compared byte for byte. The drag tests put an accepting and a refusing
 * pane side by side in one window, send Qt drag events to the window's widget, and then read what
 * the panes recorded. Dragging out of a pane runs through a static hook that answers in place of a
 * real drag, so it must be set before the mouse moves.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Core/VelUIClipboard.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstring>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;
using Bytes = std::vector<unsigned char>;

// Copies the UTF-16 units in memory order with no terminator: the five units of "Grüße" become 10
// bytes. Expected values are built the same way, so the byte order of the machine cancels out.
Bytes TextBytes(const Uni16String& text)
{
  Bytes bytes(text.size() * sizeof(Uni16Char));
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

VelUIDataObject* TextData(const Uni16String& text)
{
  auto* data = new VelUIDataObject;
  data->AddMimeData(new VelUIPersistentMimeData(TextBytes(text), kMimeTypeUnicodeText));
  return data;
}

// A null object and a missing format both give an empty vector, so an empty result cannot tell an
// absent format from one without content.
Bytes BytesOf(const VelUIDataObject* data, const std::string& format)
{
  const VelUIMimeData* mime = data ? data->GetMimeData(format) : nullptr;
  return mime ? mime->GetData() : Bytes{};
}

using ClipboardQtTest = QtFixture;

TEST_F(ClipboardQtTest, TextAndFileListsMakeTheRoundTripThroughTheSystemClipboard)
{
  VelUIClipboardImpQt clipboard(QClipboard::Clipboard);
  clipboard.SetData(TextData(u"Grüße"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Grüße"));
  VelUIDataObject* read = clipboard.GetData();
  EXPECT_EQ(BytesOf(read, kMimeTypeUnicodeText), TextBytes(u"Grüße"));
  EXPECT_EQ(clipboard.GetData(), read); // the same object while the content stays

  auto* files = new VelUIDataObject;
  // The space is written as %20, which QUrl decodes for the local path and which must be encoded
  // again on the way back. The newline after the last entry does not survive: the list read back
  // ends at "c.pal".
  const std::string list = "file:///tmp/a%20b.pal\nfile:///tmp/c.pal\n";
  files->AddMimeData(new VelUIPersistentMimeData(Bytes(list.begin(), list.end()), kMimeTypeUriList));
  clipboard.SetData(files);
  const QList<QUrl> urls = QGuiApplication::clipboard()->mimeData()->urls();
  ASSERT_EQ(urls.size(), 2);
  EXPECT_EQ(urls[0].toLocalFile(), QStringLiteral("/tmp/a b.pal"));
  const Bytes back = BytesOf(clipboard.GetData(), kMimeTypeUriList);
  EXPECT_EQ(std::string(back.begin(), back.end()), "file:///tmp/a%20b.pal\nfile:///tmp/c.pal");

  // Another program's copy is read afresh.
  QGuiApplication::clipboard()->setText(QStringLiteral("outside"));
  // The outside copy may be noticed only once events have run, so this polls. The object set
  // before was given just a URI list, so text turning up is the sign that the new content has
  // arrived.
  ASSERT_TRUE(WaitUntil([&] { return !BytesOf(clipboard.GetData(), kMimeTypeUnicodeText).empty(); }));
  EXPECT_EQ(BytesOf(clipboard.GetData(), kMimeTypeUnicodeText), TextBytes(u"outside"));
  EXPECT_FALSE(clipboard.GetData()->HasFormat(kMimeTypeUriList));

  clipboard.ClearPasteboard();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ClipboardQtTest, TheFactoryGivesTheClipboardsTheirQtHalvesAndTheFindPasteboardIsNeverCleared)
{
  EXPECT_NE(dynamic_cast<VelUIClipboardImpQt*>(factory->CreateClipboardImp().get()), nullptr);
  auto find = factory->CreateFindPasteboardImp();
  ASSERT_NE(find, nullptr);
  find->SetData(TextData(u"needle"));
  // Clearing must leave the find text in place. Setting a null object does empty the pasteboard,
  // and GetData then still returns an object, one with no formats.
  find->ClearPasteboard();
  EXPECT_EQ(BytesOf(find->GetData(), kMimeTypeUnicodeText), TextBytes(u"needle"));
  find->SetData(nullptr);
  EXPECT_EQ(find->GetData()->GetNumberOfFormats(), 0u);
}

// Accepts drops when asked to and records the hooks.
class DropPane : public VelUIPaneCustom {
public:
  DropPane(VelUIPane* parent, const Rect& bounds, bool accepts) : VelUIPaneCustom(parent, bounds), mAccepts(accepts)
  {
    // The refusing pane takes drops too as far as this switch goes; it says no in its enter and
    // hover hooks. That way a test can see that it was asked.
    SetAcceptDrops(true);
  }
  void DrawSelf(const Rect&) override {}
  std::vector<std::string> calls;
  // Points are built vertical first, like the rectangles, which run top, left, bottom, right.
  // QPoint is the other way round, x before y.
  VelSys::TemplatePoint<double> dropPoint;
  TransferAction dropAction = kTransferNone;
  Bytes dropped;
  bool hadPointer = false;
  TransferAction startActions = kTransferCopy | kTransferMove;

protected:
  bool DragEnterSelf(VelUIDragParameter&) override
  {
    calls.push_back("enter");
    return mAccepts;
  }
  bool DragHoverSelf(VelUIDragParameter&) override
  {
    calls.push_back("hover");
    return mAccepts;
  }
  void DragLeaveSelf() override { calls.push_back("leave"); }
  bool DropSelf(VelUIDropParameter& parameter) override
  {
    calls.push_back("drop");
    dropPoint = parameter.GetMouseLocation();
    dropAction = parameter.GetDropAction();
    dropped = BytesOf(parameter.GetDataObject(), kMimeTypeUnicodeText);
    hadPointer = parameter.GetDataObject()->HasFormat(kMimeTypePointer);
    return true;
  }
  void DragStartSelf(VelUIDragStartParameter& parameter) override
  {
    parameter.SetDataObject(TextData(u"dragged"));
    parameter.SetAllowedActions(startActions);
  }

private:
  bool mAccepts;
};

class DragDropQtTest : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    RegisterMimeType(kMimeTypePointer);
    window = new VelUIWindow(0x1101, FourCC("drop"), nullptr);
    GetWindowImpQt(window)->SetWindowRectangle({100, 100, 400, 500});
    // Both panes span 10 to 110 vertically; this one covers x from 10 to 110 and the refusing one
    // x from 200 to 300. A drag can therefore cross from one to the other by changing x alone.
    accepting = new DropPane(window->GetWindowPane(), {10, 10, 110, 110}, true);
    refusing = new DropPane(window->GetWindowPane(), {10, 200, 110, 300}, false);
    window->Show(nullptr);
    widget = GetWindowImpQt(window)->GetWidget();
  }
  void TearDown() override
  {
    // The hook is static and the drag test's lambda captures that test's locals by reference. Left
    // in place, it would refer to variables that are gone once the test body has returned.
    VelUIDragSourceImpQt::SetDragHook(nullptr);
    delete window;
    QtFixture::TearDown();
  }
  // Sends a drag event of `type` at the window widget's point; answers whether it was accepted.
  bool Send(QEvent::Type type, const QPoint& at, QMimeData& mime, Qt::DropActions actions,
            Qt::KeyboardModifiers modifiers = {})
  {
    // A leave event has no position, data or action, so the other arguments are ignored,
    // lastAction keeps its former value and the answer is a plain true.
    if (type == QEvent::DragLeave) {
      QDragLeaveEvent leave;
      QCoreApplication::sendEvent(widget, &leave);
      return true;
    }
    if (type == QEvent::Drop) {
      QDropEvent drop(at, actions, &mime, Qt::LeftButton, modifiers);
      QCoreApplication::sendEvent(widget, &drop);
      lastAction = drop.dropAction();
      return drop.isAccepted();
    }
    // The event type is passed in, so one class serves both entering and moving. sendEvent returns
    // after the handler has run, which is why the action and the acceptance can be read from the
    // event on the stack.
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, modifiers, type);
    QCoreApplication::sendEvent(widget, &move);
    lastAction = move.dropAction();
    return move.isAccepted();
  }

  VelUIWindow* window = nullptr;
  DropPane* accepting = nullptr;
  DropPane* refusing = nullptr;
  QWidget* widget = nullptr;
  Qt::DropAction lastAction = Qt::IgnoreAction;
};

TEST_F(DragDropQtTest, ADropIsDeliveredToThePaneUnderItInItsContentCoordinates)
{
  QMimeData mime;
  mime.setText(QStringLiteral("hello"));
  mime.setData(kMimeTypePointer, QByteArray(8, '\1')); // from another program: not trusted
  EXPECT_TRUE(Send(QEvent::DragEnter, {40, 30}, mime, Qt::CopyAction | Qt::MoveAction));
  EXPECT_EQ(lastAction, Qt::CopyAction); // entering allows copy
  EXPECT_TRUE(Send(QEvent::DragMove, {41, 31}, mime, Qt::CopyAction | Qt::MoveAction));
  EXPECT_EQ(lastAction, Qt::MoveAction);
  EXPECT_TRUE(Send(QEvent::DragMove, {42, 32}, mime, Qt::CopyAction | Qt::MoveAction, Qt::AltModifier));
  EXPECT_EQ(lastAction, Qt::CopyAction); // Option copies
  EXPECT_TRUE(Send(QEvent::Drop, {42, 32}, mime, Qt::CopyAction | Qt::MoveAction));
  EXPECT_EQ(lastAction, Qt::MoveAction);
  // Three hovers for two moves: the drop asks the pane once more before it delivers, and the pane
  // is told to leave after the drop.
  EXPECT_EQ(accepting->calls, (std::vector<std::string>{"enter", "hover", "hover", "hover", "drop", "leave"}));
  // The drop at x 42, y 32 lies in a pane whose top left corner is at 10, 10, so the pane sees 22
  // down and 32 across.
  EXPECT_EQ(accepting->dropPoint, (VelSys::TemplatePoint<double>{32 - 10, 42 - 10}));
  EXPECT_EQ(accepting->dropAction, kTransferMove);
  EXPECT_EQ(accepting->dropped, TextBytes(u"hello"));
  EXPECT_FALSE(accepting->hadPointer);
  EXPECT_TRUE(refusing->calls.empty());
}

TEST_F(DragDropQtTest, ARefusingPaneIsAskedAgainAsTheDragMovesOnAndLeavingTellsIt)
{
  QMimeData mime;
  mime.setText(QStringLiteral("x"));
  // x 230 falls in the refusing pane. Its refusal on entering must not end the drag, or the move
  // that follows would record no "hover".
  Send(QEvent::DragEnter, {230, 40}, mime, Qt::CopyAction);
  EXPECT_EQ(lastAction, Qt::IgnoreAction);
  EXPECT_FALSE(Send(QEvent::DragMove, {231, 41}, mime, Qt::CopyAction));
  // Over the accepting pane the former one is left.
  EXPECT_TRUE(Send(QEvent::DragMove, {40, 40}, mime, Qt::CopyAction));
  Send(QEvent::DragLeave, {}, mime, Qt::CopyAction);
  EXPECT_EQ(refusing->calls, (std::vector<std::string>{"enter", "hover", "leave"}));
  EXPECT_EQ(accepting->calls, (std::vector<std::string>{"enter", "leave"}));
  // The point is over the accepting pane, but the leave event ended the drag there. A drop with no
  // new enter or move before it is refused.
  EXPECT_FALSE(Send(QEvent::Drop, {40, 40}, mime, Qt::CopyAction)); // no pane under the drag any more
}

TEST_F(DragDropQtTest, DraggingFromAPaneRunsAQDragWithItsDataAndActions)
{
  // The QDrag owns its mime data, so the text is copied inside the hook while the drag still
  // exists.
  QMimeData offered;
  Qt::DropActions supported;
  VelUIPane* sourceDuringDrag = nullptr;
  VelUIDragSourceImpQt::SetDragHook([&](QDrag& drag, Qt::DropActions actions) {
    offered.setText(drag.mimeData()->text());
    supported = actions;
    sourceDuringDrag = VelUIDragManager::Instance()->GetSource();
    return Qt::CopyAction;
  });
  QWidget* source = static_cast<QWidget*>(GetPaneImp(*accepting)->GetPlatformHandle());
  QTest::mousePress(source, Qt::LeftButton, {}, {20, 20});
  // Five pixels past the start distance, so the move counts as a drag and not as a shaky click.
  // With a distance of 10 the pointer goes from x 20 to x 35.
  QTest::mouseMove(source, {20 + QApplication::startDragDistance() + 5, 20});
  QTest::mouseRelease(source, Qt::LeftButton, {}, {20 + QApplication::startDragDistance() + 5, 20});
  EXPECT_EQ(offered.text(), QStringLiteral("dragged"));
  EXPECT_EQ(supported, Qt::CopyAction | Qt::MoveAction);
  EXPECT_EQ(sourceDuringDrag, accepting);
  // The manager names the source pane only while the drag runs; a source left behind would look
  // like a drag still under way.
  EXPECT_EQ(VelUIDragManager::Instance()->GetSource(), nullptr);
}

} // namespace
} // namespace VelUI::QtTests
