#pragma once
// The clipboard and find pasteboard on QClipboard, the drag source on QDrag and the drop side of
// a window, all through the data-type convertors (VelUIMimeConvertorQt).
#include "VelUI/Core/VelUIClipboardImp.h"
#include "VelUI/Core/VelUIDragSourceImp.h"
#include <QClipboard>
#include <Qt>
#include <functional>
#include <memory>

class QDrag;
class QDropEvent;
class QMimeData;
class QPoint;

namespace VelUI {

class VelUIDataObject;
class VelUIWindow;

// The general clipboard, or the find buffer. Where the system has no find buffer, the find
// pasteboard keeps its data in the process.
class VelUIClipboardImpQt : public VelUIClipboardImp {
public:
  explicit VelUIClipboardImpQt(QClipboard::Mode mode);
  ~VelUIClipboardImpQt() override;

  void SetData(const VelUIDataObject* data) override;
  // The same object while the content stays the same.
  VelUIDataObject* GetData() const override;
  // Clears the general clipboard; the find pasteboard is never cleared.
  void ClearPasteboard() const override;
  // The QClipboard; null without a Qt application or for an in-process find pasteboard.
  void* GetPasteboard() const override;

private:
  bool UsesSystem() const;

  QClipboard::Mode mMode;
  std::unique_ptr<const VelUIDataObject> mWritten;
  std::unique_ptr<QMimeData> mInProcess; // the find pasteboard without a system find buffer
  mutable std::unique_ptr<VelUIDataObject> mRead;
  mutable bool mReadStale = true;
  std::unique_ptr<QObject> mWatcher;
};

// A drag of a pane's data with QDrag; it runs until the drop, inside StartDrag.
class VelUIDragSourceImpQt : public VelUIDragSourceImp {
public:
  explicit VelUIDragSourceImpQt(VelUIPane* source);
  ~VelUIDragSourceImpQt() override;

  // False when the source pane shows in no widget or no Qt application runs.
  bool StartDrag(TransferAction actions) override;
  void SetData(const VelUIDataObject* data) override;

  // Runs in place of QDrag::exec while set (tests): gets the prepared drag and the actions it
  // allows, and answers the action performed. Null restores the native drag.
  using DragHook = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions supported)>;
  static void SetDragHook(DragHook hook);

private:
  std::unique_ptr<const VelUIDataObject> mData;
};

Qt::DropActions ToDropActions(TransferAction actions);
TransferAction ToTransferActions(Qt::DropActions actions);

// A drag over, away from, or dropped on a window's root pane; the position is in the client
// area's coordinates. Each answers the Qt action and accepts or ignores the event.
void HandleDragMove(VelUIWindow& window, QDropEvent& event, const QPoint& clientPosition);
void HandleDragLeave();
void HandleDrop(QDropEvent& event, const QPoint& clientPosition);

} // namespace VelUI
