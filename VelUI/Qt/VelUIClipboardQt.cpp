#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIMimeConvertorQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <algorithm>

namespace VelUI {

namespace {

VelUIDragSourceImpQt::DragHook& Hook()
{
  static VelUIDragSourceImpQt::DragHook hook;
  return hook;
}

QClipboard* SystemClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

// Whether the drag comes from this process and its source pane still exists.
bool IsTrusted(const QDropEvent& event)
{
  return event.source() != nullptr && VelUIDragManager::Instance()->GetSource() != nullptr;
}

// The drop's data; an in-process pointer only from a trusted drag.
std::unique_ptr<VelUIDataObject> DropData(const QDropEvent& event)
{
  const QMimeData* mime = event.mimeData();
  if (!mime)
    return std::make_unique<VelUIDataObject>();
  const QString pointer = QString::fromLatin1(kMimeTypePointer);
  if (IsTrusted(event) || !mime->hasFormat(pointer))
    return ReadMimeData(*mime);
  QMimeData filtered;
  for (const QString& format : mime->formats())
    if (format != pointer)
      filtered.setData(format, mime->data(format));
  return ReadMimeData(filtered);
}

// The data of the drag over the windows, converted when it enters a window and handed to every
// move and the drop from there: a move of a long drag costs no copy of what it carries. A new
// enter (a new drag, or this one back over a window) converts it again, and so does a drag
// whose source pane went meanwhile: its pointer is no longer handed on.
struct DragOver {
  QPointer<const QMimeData> mime;
  bool trusted = false;
  std::unique_ptr<VelUIDataObject> data;
};

DragOver& CurrentDrag()
{
  static DragOver drag;
  return drag;
}

const VelUIDataObject* DragData(const QDropEvent& event)
{
  DragOver& drag = CurrentDrag();
  const bool trusted = IsTrusted(event);
  if (event.type() == QEvent::DragEnter || !drag.data || !drag.mime || drag.mime != event.mimeData() ||
      drag.trusted != trusted) {
    drag.data = DropData(event);
    drag.mime = event.mimeData();
    drag.trusted = trusted;
  }
  return drag.data.get();
}

void ForgetDragData() { CurrentDrag().data.reset(); }

VelSys::TemplatePoint<int> WindowPoint(const QPoint& clientPosition)
{
  return {clientPosition.y(), clientPosition.x()};
}

void Answer(QDropEvent& event, TransferAction action)
{
  const Qt::DropActions actions = ToDropActions(action);
  if (action == kTransferNone || actions == Qt::IgnoreAction) {
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
    return;
  }
  event.setDropAction(actions & Qt::MoveAction ? Qt::MoveAction : actions & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
  event.accept();
}

} // namespace

Qt::DropActions ToDropActions(TransferAction actions)
{
  Qt::DropActions out = Qt::IgnoreAction;
  if (actions & kTransferMove)
    out |= Qt::MoveAction;
  if (actions & kTransferCopy)
    out |= Qt::CopyAction;
  if (actions & kTransferLink)
    out |= Qt::LinkAction;
  return out;
}

TransferAction ToTransferActions(Qt::DropActions actions)
{
  TransferAction out = kTransferNone;
  if (actions & Qt::MoveAction)
    out |= kTransferMove;
  if (actions & Qt::CopyAction)
    out |= kTransferCopy;
  if (actions & Qt::LinkAction)
    out |= kTransferLink;
  return out;
}

// Clipboard ----------------------------------------------------------------------------------------

VelUIClipboardImpQt::VelUIClipboardImpQt(QClipboard::Mode mode) : mMode(mode)
{
  if (QClipboard* clipboard = UsesSystem() ? SystemClipboard() : nullptr) {
    mWatcher = std::make_unique<QObject>();
    QObject::connect(clipboard, &QClipboard::changed, mWatcher.get(), [this](QClipboard::Mode changed) {
      if (changed == mMode)
        mReadStale = true;
    });
  }
}

VelUIClipboardImpQt::~VelUIClipboardImpQt() = default;

bool VelUIClipboardImpQt::UsesSystem() const
{
  QClipboard* clipboard = SystemClipboard();
  if (!clipboard)
    return false;
  return mMode != QClipboard::FindBuffer || clipboard->supportsFindBuffer();
}

void VelUIClipboardImpQt::SetData(const VelUIDataObject* data)
{
  ClearPasteboard();
  if (data != mWritten.get())
    mWritten.reset(data);
  auto mime = std::make_unique<QMimeData>();
  if (mWritten)
    WriteMimeData(*mWritten, *mime);
  mReadStale = true;
  if (QClipboard* clipboard = UsesSystem() ? SystemClipboard() : nullptr)
    clipboard->setMimeData(mime.release(), mMode); // the clipboard owns it
  else
    mInProcess = std::move(mime);
}

VelUIDataObject* VelUIClipboardImpQt::GetData() const
{
  if (mRead && !mReadStale)
    return mRead.get();
  const QMimeData* mime = nullptr;
  if (QClipboard* clipboard = UsesSystem() ? SystemClipboard() : nullptr)
    mime = clipboard->mimeData(mMode);
  else
    mime = mInProcess.get();
  mRead = mime ? ReadMimeData(*mime) : std::make_unique<VelUIDataObject>();
  mReadStale = false;
  return mRead.get();
}

void VelUIClipboardImpQt::ClearPasteboard() const
{
  if (mMode == QClipboard::FindBuffer)
    return;
  if (QClipboard* clipboard = SystemClipboard())
    clipboard->clear(mMode);
}

void* VelUIClipboardImpQt::GetPasteboard() const { return UsesSystem() ? SystemClipboard() : nullptr; }

// Drag source --------------------------------------------------------------------------------------

VelUIDragSourceImpQt::VelUIDragSourceImpQt(VelUIPane* source) : VelUIDragSourceImp(source) {}

VelUIDragSourceImpQt::~VelUIDragSourceImpQt() = default;

void VelUIDragSourceImpQt::SetDragHook(DragHook hook) { Hook() = std::move(hook); }

void VelUIDragSourceImpQt::SetData(const VelUIDataObject* data)
{
  if (data != mData.get())
    mData.reset(data);
}

namespace {

// The smallest rectangle holding every pixel of the picture that is not fully clear.
QRect DrawnArea(const QImage& picture)
{
  if (picture.isNull() || !picture.hasAlphaChannel())
    return picture.rect();
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  int top = argb.height(), bottom = -1, left = argb.width(), right = -1;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) == 0)
        continue;
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool VelUIDragSourceImpQt::StartDrag(TransferAction actions)
{
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return false;
  // The nearest widget of the pane and its ancestors (lightweight panes have none).
  QWidget* widget = nullptr;
  for (VelUIPane* pane = GetSource(); pane && !widget; pane = pane->GetParent())
    if (VelUIPaneImpQt* half = GetPaneImpQt(*pane))
      widget = half->GetWidget();
  if (!widget)
    return false;
  auto* drag = new QDrag(widget);
  auto* mime = new QMimeData;
  if (mData)
    WriteMimeData(*mData, *mime);
  drag->setMimeData(mime);
  const QPoint hotSpot = widget->mapFromGlobal(QCursor::pos());
  if (std::unique_ptr<VelUIDrawingImage> image{CreateDragImage(VelUIDrawingBase::kOriginTopLeft)}) {
    const QImage picture = ToQImage(*image);
    // The picture covers the whole source, of which a list draws the dragged rows only. Without a
    // compositing window manager the clear rest would show as a large opaque block: the pointer
    // carries the drawn part alone, held where it was.
    const QRect drawn = DrawnArea(picture);
    if (!drawn.isEmpty()) {
      drag->setPixmap(QPixmap::fromImage(picture.copy(drawn)));
      drag->setHotSpot(hotSpot - drawn.topLeft());
    }
  }
  const Qt::DropActions allowed = ToDropActions(actions);
  QPointer<QDrag> guard(drag);
  const Qt::DropAction defaultAction =
    allowed & Qt::MoveAction ? Qt::MoveAction : allowed & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
  if (Hook())
    Hook()(*drag, allowed);
  else
    drag->exec(allowed == Qt::IgnoreAction ? Qt::CopyAction : allowed, defaultAction);
  // A drop outside the toolkit's windows leaves no source behind.
  VelUIDragManager* manager = VelUIDragManager::Instance();
  if (manager->GetSource() == GetSource())
    manager->SetSource(nullptr);
  if (guard)
    guard->deleteLater();
  return true;
}

// Drop side ----------------------------------------------------------------------------------------

void HandleDragMove(VelUIWindow& window, QDropEvent& event, const QPoint& clientPosition)
{
  const VelUIDataObject* data = DragData(event);
  const TransferAction action =
    VelUIDragManager::Instance()->TrackDragOver(window.GetWindowPane(), WindowPoint(clientPosition), data,
                                                ToTransferActions(event.possibleActions()),
                                                ToModifierBits(event.modifiers()) & kModifierMask);
  Answer(event, action);
}

void HandleDragLeave()
{
  VelUIDragManager::Instance()->TrackDragLeave();
  ForgetDragData();
}

void HandleDrop(QDropEvent& event, const QPoint& clientPosition)
{
  const VelUIDataObject* data = DragData(event);
  const TransferAction action =
    VelUIDragManager::Instance()->TrackDrop(WindowPoint(clientPosition), data,
                                            ToTransferActions(event.possibleActions()),
                                            ToModifierBits(event.modifiers()) & kModifierMask);
  ForgetDragData();
  Answer(event, action);
}

} // namespace VelUI
