#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDesktop.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Qt/VelUIFocusChainQt.h"
#include "VelUI/Qt/VelUIInputQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelUI/Controls/VelUIAboutWindow.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Core/VelUIBroadcastMoveWindowParameters.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace VelUI {

using VelSys::FourCC;

// The native window: hands what happens to it to its half.
class VelUIWindowWidgetQt : public QWidget {
public:
  VelUIWindowWidgetQt(VelUIWindowImpQt& half, Qt::WindowFlags flags) : QWidget(nullptr, flags), mHalf(&half) {}

  // Cleared when the half finalises or goes.
  VelUIWindowImpQt* mHalf;

  void CallWhenDrawn(std::function<void()> task)
  {
    mWhenDrawn.push_back(std::move(task));
    if (mDrawn)
      RunWhenDrawn();
  }

protected:
  // The native window's first exposure paints the widgets before the loop goes on.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (!mDrawn && event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
      mDrawn = true;
      RunWhenDrawn();
    }
    return QWidget::eventFilter(watched, event);
  }
  void moveEvent(QMoveEvent* event) override
  {
    QWidget::moveEvent(event);
    // The client area's place: the event's position is the frame's.
    if (mHalf && isWindow())
      mHalf->OnNativeMoved(geometry().topLeft());
  }
  void resizeEvent(QResizeEvent* event) override
  {
    QWidget::resizeEvent(event);
    if (mHalf)
      mHalf->PlaceBars();
    if (mHalf)
      mHalf->OnNativeResized(event->size());
  }
  // Tab and Shift+Tab walk a list's cells, else follow the window's visual order.
  bool focusNextPrevChild(bool next) override
  {
    return MoveFocusAmongListCells(this, next) || MoveFocusAlongTabChain(this, next) ||
           QWidget::focusNextPrevChild(next);
  }
  // Keys that no widget of the window took go to the toolkit.
  void keyPressEvent(QKeyEvent* event) override
  {
    if (mHalf && mHalf->GetLiveWindow() && DispatchKeyEvent(*event))
      event->accept();
    else
      event->ignore();
  }
  void keyReleaseEvent(QKeyEvent* event) override
  {
    if (mHalf && mHalf->GetLiveWindow() && DispatchKeyEvent(*event))
      event->accept();
    else
      event->ignore();
  }
  // Moves over the window and drags that its widgets pass on.
  void mouseMoveEvent(QMouseEvent* event) override
  {
    if (VelUIWindow* window = mHalf ? mHalf->GetLiveWindow() : nullptr)
      DispatchMouseMove(*window, *event);
    event->accept();
  }
  void wheelEvent(QWheelEvent* event) override
  {
    if (VelUIWindow* window = mHalf ? mHalf->GetLiveWindow() : nullptr)
      DispatchWheel(*window, *event, mWheelRemainder[0], mWheelRemainder[1]);
    event->accept();
  }
  // A right click (or the menu key) on a pane that has a contextual menu.
  void contextMenuEvent(QContextMenuEvent* event) override
  {
    VelUIWindow* window = mHalf ? mHalf->GetLiveWindow() : nullptr;
    if (window && ShowContextualMenu(*window, event->globalPos()))
      event->accept();
    else
      event->ignore();
  }
  // The window stays the drag's target even while the pane under it refuses (Qt sends no moves
  // to a widget that ignored the enter): the refusal is the drop action.
  void dragEnterEvent(QDragEnterEvent* event) override
  {
    dragMoveEvent(event);
    event->accept();
  }
  void dragMoveEvent(QDragMoveEvent* event) override
  {
    if (VelUIWindow* window = mHalf ? mHalf->GetLiveWindow() : nullptr)
      HandleDragMove(*window, *event, ClientPoint(event->position()));
    else
      event->ignore();
  }
  void dragLeaveEvent(QDragLeaveEvent*) override { HandleDragLeave(); }
  void dropEvent(QDropEvent* event) override
  {
    if (mHalf && mHalf->GetLiveWindow())
      HandleDrop(*event, ClientPoint(event->position()));
    else
      event->ignore();
  }
  void closeEvent(QCloseEvent* event) override
  {
    if (!mHalf || mHalf->OnNativeCloseRequest())
      event->accept();
    else
      event->ignore();
  }
  void hideEvent(QHideEvent* event) override
  {
    QWidget::hideEvent(event);
    if (mHalf && !event->spontaneous())
      mHalf->OnNativeHidden();
  }
  void changeEvent(QEvent* event) override
  {
    QWidget::changeEvent(event);
    if (mHalf && event->type() == QEvent::WindowStateChange && event->spontaneous())
      mHalf->OnNativeZoom(static_cast<QWindowStateChangeEvent*>(event)->oldState());
  }
  bool event(QEvent* event) override
  {
    if (mHalf && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
      mHalf->OnNativeActivation(event->type() == QEvent::WindowActivate);
    if (mHalf && event->type() == QEvent::ChildRemoved)
      mHalf->OnChildRemoved(static_cast<QChildEvent*>(event)->child());
    // Showing made the native window; its exposure comes after this.
    if (event->type() == QEvent::Show && !mWatchesExposure && windowHandle()) {
      mWatchesExposure = true;
      windowHandle()->installEventFilter(this);
    }
    return QWidget::event(event);
  }

private:
  QPoint ClientPoint(const QPointF& position) const
  {
    return position.toPoint() - QPoint(0, mHalf ? mHalf->GetClientTop() : 0);
  }

  // From the loop, so after the exposure's paint and flush.
  void RunWhenDrawn()
  {
    if (mWhenDrawn.empty())
      return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          std::vector<std::function<void()>> tasks;
          tasks.swap(mWhenDrawn);
          for (auto& task : tasks)
            task();
        },
        Qt::QueuedConnection);
  }

  double mWheelRemainder[2] = {0, 0};
  bool mDrawn = false;
  bool mWatchesExposure = false;
  std::vector<std::function<void()>> mWhenDrawn;
};

namespace {

// The window Qt activated last whose activation the toolkit has not heard yet.
QPointer<VelUIWindowWidgetQt> sActivationDue;

bool IsListedWindow(const VelUIWindow* window)
{
  const std::vector<VelUIWindow*> windows = VelUIWindowList::GetWindowList();
  return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace

Qt::WindowFlags WindowFlagsForLayer(unsigned int layer)
{
  const unsigned int kind = layer & 0xF;
  Qt::WindowFlags flags;
  switch (kind) {
  case 1:
  case 2:
    flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint;
    break;
  case 3:
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint;
    break;
  case 9:
    flags = Qt::Window | Qt::FramelessWindowHint;
    break;
  default:
    flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    break;
  }
  if (kind != 9 && (layer & 0x2000))
    flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
  return flags;
}

VelUIWindowImpQt* GetWindowImpQt(const VelUIWindow* window)
{
  return window ? dynamic_cast<VelUIWindowImpQt*>(window->GetImp()) : nullptr;
}

VelUIWindow* GetWindowHitByQt(const VelSys::TemplatePoint<int>& screenPoint)
{
  QWidget* hit = QApplication::topLevelAt(QPoint(screenPoint.h, screenPoint.v));
  if (!hit)
    return nullptr;
  for (VelUIWindow* window : VelUIWindowList::GetWindowList()) {
    VelUIWindowImpQt* half = GetWindowImpQt(window);
    if (half && half->GetWidget() == hit)
      return window;
  }
  return nullptr;
}

VelUIWindowImpQt::VelUIWindowImpQt(VelUIWindow& window) : VelUIWindowImp(window) {}

VelUIWindowImpQt::~VelUIWindowImpQt()
{
  EndSheet();
  if (mWidget) {
    mWidget->mHalf = nullptr;
    // Sheets on this window keep their own native windows.
    for (QObject* child : mWidget->children()) {
      if (auto* sheet = dynamic_cast<VelUIWindowWidgetQt*>(child)) {
        if (sheet->mHalf)
          sheet->mHalf->mSheetParent = nullptr;
        sheet->hide();
        sheet->setParent(nullptr, sheet->windowFlags());
        sheet->setWindowModality(Qt::NonModal);
      }
    }
    ReleaseToolbarBar();
    delete mWidget.data();
  }
}

void VelUIWindowImpQt::Create(unsigned int layer, const Rectangle& clientBounds)
{
  if (mWidget)
    return;
  mLayer = layer;
  mWidget = new VelUIWindowWidgetQt(*this, WindowFlagsForLayer(layer));
  mWidget->setAttribute(Qt::WA_DeleteOnClose, false);
  mWidget->setFocusPolicy(Qt::NoFocus);
  mWidget->setMouseTracking(true);
  mWidget->setAcceptDrops(true);
  mMoveEnd = new QTimer(mWidget);
  mMoveEnd->setSingleShot(true);
  mMoveEnd->setTimerType(Qt::PreciseTimer);
  QObject::connect(mMoveEnd, &QTimer::timeout, mWidget, [this] { OnMoveMayHaveEnded(); });
  mResizeEnd = new QTimer(mWidget);
  mResizeEnd->setSingleShot(true);
  mResizeEnd->setTimerType(Qt::PreciseTimer);
  QObject::connect(mResizeEnd, &QTimer::timeout, mWidget, [this] { OnResizeMayHaveEnded(); });
  const QRect geometry = ToQRect(clientBounds);
  mKnownPosition = geometry.topLeft();
  mKnownSize = geometry.size();
  mWidget->setGeometry(geometry);
  ApplyResizePolicy();
  UpdateMenuBar();
  UpdateToolbarPlace();
}

void VelUIWindowImpQt::UpdateMenuBar()
{
  if (!mWidget)
    return;
  const unsigned int kind = mLayer & 0xF;
  const bool wanted = !mFinalized && (kind == 1 || kind == 2) && HasMainMenuBarQt();
  if (wanted && !mMenuBar) {
    mMenuBar = new QMenuBar(mWidget);
    mMenuBar->setNativeMenuBar(false);
  }
  int height = 0;
  if (mMenuBar) {
    if (wanted && FillMenuBarQt(*mMenuBar)) {
      height = std::max(mMenuBar->sizeHint().height(), 1);
      mMenuBar->show();
    } else {
      delete mMenuBar.data();
    }
  }
  SetTopHeights(height, mToolbarHeight);
}

void VelUIWindowImpQt::UpdateToolbarPlace()
{
  if (!mWidget)
    return;
  const bool shown =
    !mFinalized && mToolbar && mToolbarVisible && mToolbarBar && mToolbarBar->parentWidget() == mWidget;
  SetTopHeights(mMenuBarHeight, shown ? std::max(mToolbarBar->sizeHint().height(), 1) : 0);
}

void VelUIWindowImpQt::PlaceBars()
{
  if (!mWidget)
    return;
  if (mMenuBar)
    mMenuBar->setGeometry(0, 0, mWidget->width(), mMenuBarHeight);
  if (mToolbarBar && mToolbarBar->parentWidget() == mWidget) {
    mToolbarBar->setGeometry(0, mMenuBarHeight, mWidget->width(), mToolbarHeight);
    mToolbarBar->setVisible(mToolbarHeight > 0);
  }
}

void VelUIWindowImpQt::SetTopHeights(int menuBarHeight, int toolbarHeight)
{
  const int oldTop = GetClientTop();
  if (menuBarHeight != mMenuBarHeight || toolbarHeight != mToolbarHeight) {
    // The client area stays where it is: the window grows or shrinks above it.
    const QRect client(mWidget->geometry().topLeft() + QPoint(0, oldTop), mWidget->size() - QSize(0, oldTop));
    mMenuBarHeight = menuBarHeight;
    mToolbarHeight = toolbarHeight;
    if (GetClientTop() != oldTop) {
      const QRect geometry = client.adjusted(0, -GetClientTop(), 0, 0);
      mKnownPosition = geometry.topLeft();
      mKnownSize = geometry.size();
      mWidget->setMinimumSize(0, 0);
      mWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      mWidget->setGeometry(geometry);
      ApplyResizePolicy();
    }
  }
  PlaceBars();
  if (GetClientTop() == oldTop)
    return;
  if (VelUIPane* root = GetWindow().GetWindowPane())
    if (VelUIPaneImpQt* half = GetPaneImpQt(*root); half && half->GetWidget())
      half->GetWidget()->move(0, GetClientTop());
  if (!mFinalized)
    GetWindow().SetOuterBoundingBox(GetWindowRectangle());
}

void VelUIWindowImpQt::ReleaseToolbarBar()
{
  QPointer<QWidget> bar = mToolbarBar;
  mToolbarBar = nullptr;
  if (bar && mWidget && bar->parentWidget() == mWidget) {
    // The caller places the bars again.
    mReleasingToolbarBar = true;
    bar->hide();
    bar->setParent(nullptr);
    mReleasingToolbarBar = false;
  }
}

void VelUIWindowImpQt::OnChildRemoved(QObject* child)
{
  // A bar being deleted is null already when the window hears of it.
  if (mFinalized || mReleasingToolbarBar)
    return;
  if (mToolbarHeight > 0 && (!mToolbarBar || child == mToolbarBar.data())) {
    mToolbarBar = nullptr;
    UpdateToolbarPlace();
  }
}

void VelUIWindowImpQt::Initialize() {}

void VelUIWindowImpQt::Finalize()
{
  mFinalized = true;
  EndSheet();
  delete mMenuBar.data();
  // The toolbar outlives the window: its bar is given back.
  ReleaseToolbarBar();
  if (mWidget) {
    mMoveEnd->stop();
    mResizeEnd->stop();
    mWidget->mHalf = nullptr;
  }
}

void* VelUIWindowImpQt::GetPlatformHandle() const { return mWidget.data(); }

void VelUIWindowImpQt::CallWhenDrawn(std::function<void()> task)
{
  if (mWidget)
    mWidget->CallWhenDrawn(std::move(task));
}

QWidget* VelUIWindowImpQt::GetWidget() const { return mWidget.data(); }

VelSys::TemplateRectangle<int> VelUIWindowImpQt::GetClientRectangle() const
{
  if (!mWidget)
    return {};
  return ToRectangle(QRect(mWidget->mapToGlobal(QPoint(0, GetClientTop())), mWidget->size() - QSize(0, GetClientTop())));
}

VelSys::TemplateRectangle<int> VelUIWindowImpQt::GetWindowRectangle() const
{
  return mWidget ? ToRectangle(mWidget->frameGeometry()) : Rectangle{};
}

void VelUIWindowImpQt::ApplyResizePolicy()
{
  if (!mWidget)
    return;
  if (mLayer & 0x1000) {
    // The limits are the client area's; the bars come on top.
    const QSize bar(0, GetClientTop());
    mWidget->setMinimumSize(mMinimumSize.isNull() ? mMinimumSize : mMinimumSize + bar);
    mWidget->setMaximumSize(mMaximumSize + bar);
  } else {
    // Not resizable by the user: only code changes the size.
    mWidget->setFixedSize(mWidget->size());
  }
}

void VelUIWindowImpQt::ApplyGeometry(const QRect& clientArea)
{
  if (!mWidget)
    return;
  // The widget holds the bars above the client area.
  const QRect widgetGeometry = clientArea.adjusted(0, -GetClientTop(), 0, 0);
  const QPoint oldPosition = mWidget->isWindow() ? mWidget->geometry().topLeft() : mKnownPosition;
  const QSize oldSize = mWidget->size();
  mKnownPosition = widgetGeometry.topLeft();
  mKnownSize = widgetGeometry.size();
  if (!(mLayer & 0x1000)) {
    mWidget->setMinimumSize(0, 0);
    mWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  mWidget->setGeometry(widgetGeometry);
  ApplyResizePolicy();
  PlaceBars();
  mKnownSize = mWidget->size();
  if (oldPosition != widgetGeometry.topLeft() || oldSize != mWidget->size())
    BoundsChanged();
  if (oldPosition != widgetGeometry.topLeft()) {
    // A move made by code starts and ends at once.
    const Rectangle client = GetClientRectangle();
    Send(FourCC("mwis"), client);
    Send(FourCC("mwie"), client);
  }
}

void VelUIWindowImpQt::SetClientRectangle(const Rectangle& rectangle)
{
  if (!mWidget)
    return;
  ApplyGeometry(QRect(mWidget->geometry().topLeft() + QPoint(0, GetClientTop()), ToQRect(rectangle).size()));
}

void VelUIWindowImpQt::SetWindowRectangle(const Rectangle& rectangle)
{
  if (!mWidget)
    return;
  // The frame around the client area keeps its thickness.
  const QRect frame = mWidget->frameGeometry();
  const QRect client = mWidget->geometry().adjusted(0, GetClientTop(), 0, 0);
  const QRect wanted = ToQRect(rectangle);
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  ApplyGeometry(wanted.marginsRemoved(margins));
}

void VelUIWindowImpQt::SetMinimumAndMaximumSize(unsigned int minWidth, unsigned int minHeight, unsigned int maxWidth,
                                                unsigned int maxHeight)
{
  const auto clamp = [](unsigned int value) { return static_cast<int>(std::min(value, 32000u)); };
  mMinimumSize = minWidth && minHeight ? QSize(clamp(minWidth), clamp(minHeight)) : QSize(0, 0);
  mMaximumSize = maxWidth && maxHeight ? QSize(clamp(maxWidth), clamp(maxHeight)) : QSize(32000, 32000);
  ApplyResizePolicy();
}

void VelUIWindowImpQt::Show(VelUIWindow* parent)
{
  if (!mWidget)
    return;
  const unsigned int kind = mLayer & 0xF;
  // Alerts and dialogs without a title of their own carry the program's name.
  if (mTitle.empty() && kind >= 4 && kind <= 8)
    mWidget->setWindowTitle(QGuiApplication::applicationDisplayName());
  // The splash stays above the windows that start-up opens behind it.
  if (kind == 9 && dynamic_cast<VelUISplashScreenWindow*>(&GetWindow()) &&
      !mWidget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    mWidget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  VelUIWindowImpQt* parentHalf = parent && parent != &GetWindow() ? GetWindowImpQt(parent) : nullptr;
  if (kind >= 6 && kind <= 8 && parentHalf && parentHalf->GetWidget()) {
    QWidget* parentWidget = parentHalf->GetWidget();
    if (mSheetParent != parent) {
      EndSheet();
      if (mWidget->parentWidget() != parentWidget) {
        const Qt::WindowFlags flags = mWidget->windowFlags();
        mWidget->hide();
        mWidget->setParent(parentWidget, flags);
      }
      mWidget->setWindowModality(Qt::WindowModal);
      mSheetParent = parent;
      parent->StartModalMode();
    }
    // Top-centre on the parent's content.
    const QRect parentClient = ToQRect(parentHalf->GetClientRectangle());
    const QSize size = mWidget->size() - QSize(0, GetClientTop());
    ApplyGeometry(QRect(QPoint(parentClient.left() + (parentClient.width() - size.width()) / 2, parentClient.top()),
                        size));
    mWidget->show();
    mWidget->raise();
    mWidget->activateWindow();
    return;
  }
  EndSheet();
  if (mWidget->parentWidget()) {
    const Qt::WindowFlags flags = mWidget->windowFlags();
    mWidget->setParent(nullptr, flags);
    mWidget->setWindowModality(Qt::NonModal);
  }
  // An application-modal dialog is modal from its first showing: Qt applies a modality only when
  // a window shows, and a window hidden again before the window manager has mapped it may stay
  // unmapped on X11 while it takes the input away from every other window. So is any window that
  // the application shows modally (About): no other window takes a key or a click meanwhile.
  if ((kind == 8 || IsShownModallyForTheApplication()) && !mWidget->isVisible())
    mWidget->setWindowModality(Qt::ApplicationModal);
  const bool becomesActive = TakesTheKeyboard();
  mWidget->setAttribute(Qt::WA_ShowWithoutActivating, !becomesActive);
  mWidget->show();
  mWidget->raise();
  if (becomesActive)
    mWidget->activateWindow();
}

bool VelUIWindowImpQt::TakesTheKeyboard() const
{
  const unsigned int kind = mLayer & 0xF;
  // Every window the operator asks for: documents, plain windows, dialogs and whatever is shown
  // modally (the About window). Tool windows and a borderless window shown by itself (the
  // splash) leave the keyboard where it is.
  return kind == 1 || kind == 2 || (kind >= 6 && kind <= 8) || GetWindow().GetModalModeHandler() != nullptr;
}

void VelUIWindowImpQt::Hide()
{
  if (mWidget && mWidget->isVisible())
    mWidget->hide();
  EndSheet();
  // Modal for the time it shows so; a dialog of kind 8 is modal whenever it shows.
  if (mWidget && (mLayer & 0xF) != 8 && mWidget->windowModality() == Qt::ApplicationModal)
    mWidget->setWindowModality(Qt::NonModal);
}

bool VelUIWindowImpQt::IsShownModallyForTheApplication() const
{
  const VelUIModalizableObject* handler = GetWindow().GetModalModeHandler();
  return handler && handler == static_cast<const VelUIModalizableObject*>(gApplication);
}

bool VelUIWindowImpQt::IsVisible() const { return mWidget && mWidget->isVisible(); }

bool VelUIWindowImpQt::IsMinimized() const { return mWidget && mWidget->isMinimized(); }

namespace {

// A window of the program shown but not yet put on the screen by the window manager.
bool AnotherWindowIsBeingMapped(const QWidget* window)
{
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [window](const QWidget* other) {
    const Qt::WindowType type = other->windowType();
    return other != window && other->isVisible() && type != Qt::Popup && type != Qt::ToolTip
           && other->windowHandle() && !other->windowHandle()->isExposed();
  });
}

} // namespace

void VelUIWindowImpQt::ForceFocus()
{
  if (!mWidget)
    return;
  mWidget->show();
  mWidget->raise();
  mWidget->activateWindow();
  // On X11 the window manager puts a window it maps on top and gives it the keyboard: this one
  // is brought in front again once the windows shown just before it are mapped, for two seconds
  // at most.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !AnotherWindowIsBeingMapped(mWidget))
    return;
  auto* poll = new QTimer(mWidget);
  QObject::connect(poll, &QTimer::timeout, mWidget, [widget = mWidget, poll, tries = 100]() mutable {
    if (AnotherWindowIsBeingMapped(widget) && --tries > 0)
      return;
    poll->stop();
    poll->deleteLater();
    if (!widget->isVisible())
      return;
    widget->raise();
    widget->activateWindow();
  });
  poll->start(20);
}

void VelUIWindowImpQt::MoveToFront()
{
  if (!mWidget || !mWidget->isVisible())
    return;
  mWidget->raise();
  if (TakesTheKeyboard())
    mWidget->activateWindow();
}

void VelUIWindowImpQt::MoveToBack()
{
  if (mWidget)
    mWidget->lower();
}

void VelUIWindowImpQt::SetText(const Uni16String& text)
{
  mTitle = text;
  if (!mWidget)
    return;
  // "[*]" marks where the dirty mark goes; a literal one in the title is doubled.
  QString title = ToShownText(text);
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  mWidget->setWindowTitle(title + QStringLiteral("[*]"));
}

Uni16String VelUIWindowImpQt::GetText() const { return mTitle; }

void VelUIWindowImpQt::SetDirty(bool dirty)
{
  if (!mWidget)
    return;
  if (!mWidget->windowTitle().contains(QStringLiteral("[*]")))
    SetText(mTitle);
  mWidget->setWindowModified(dirty);
}

void VelUIWindowImpQt::SetDocumentFileSpec(const VelSys::FileSpec& file)
{
  mHasDocumentFile = file.IsValid();
  if (mWidget)
    mWidget->setWindowFilePath(mHasDocumentFile ? QString::fromStdString(file.GetPath()) : QString());
}

void VelUIWindowImpQt::SetToolbar(VelUIToolbar* toolbar)
{
  ReleaseToolbarBar();
  mToolbar = toolbar;
  auto* toolbarHalf = toolbar ? dynamic_cast<VelUIToolbarImpQt*>(toolbar->GetImp()) : nullptr;
  QWidget* bar = toolbarHalf ? toolbarHalf->GetBar() : nullptr;
  if (mWidget && !mFinalized && bar && bar->parentWidget() != mWidget) {
    // Taken from the window that showed it before, which gives its space back.
    bar->hide();
    bar->setParent(mWidget);
  }
  mToolbarBar = mWidget && !mFinalized ? bar : nullptr;
  UpdateToolbarPlace();
}

void VelUIWindowImpQt::SetToolbarVisible(bool visible)
{
  mToolbarVisible = visible;
  UpdateToolbarPlace();
}

bool VelUIWindowImpQt::IsToolbarVisible() const { return mToolbar && mToolbarVisible; }

bool VelUIWindowImpQt::GetActiveState() const { return mWidget && mWidget->isActiveWindow(); }

void VelUIWindowImpQt::BoundsChanged()
{
  if (mFinalized)
    return;
  GetWindow().OnWindowBoundsChanged();
  GetWindow().SetOuterBoundingBox(GetWindowRectangle());
}

void VelUIWindowImpQt::Send(unsigned int message, const Rectangle& rectangle)
{
  if (mFinalized)
    return;
  BroadcastMoveWindowParameters parameters(&GetWindow(), rectangle);
  GetWindow().DoSendMessage(message, &parameters);
}

void VelUIWindowImpQt::OnNativeMoved(const QPoint& position)
{
  if (position == mKnownPosition)
    return; // the move the code made
  mKnownPosition = position;
  BoundsChanged();
  const Rectangle client = GetClientRectangle();
  if (!mUserMoving) {
    mUserMoving = true;
    Send(FourCC("mwis"), client);
  }
  // A listener (the desktop) may hold the window back, on the screen or beside another one.
  BroadcastMoveWindowParameters parameters(&GetWindow(), client);
  if (!mFinalized)
    GetWindow().DoSendMessage(FourCC("mwim"), &parameters);
  if (mWidget && !mFinalized && parameters.rectangle.GetTopLeft() != client.GetTopLeft()) {
    const QRect corrected(QPoint(parameters.rectangle.left, parameters.rectangle.top - GetClientTop()), mWidget->size());
    mKnownPosition = corrected.topLeft();
    mWidget->setGeometry(corrected);
    BoundsChanged();
  }
  if (mMoveEnd)
    mMoveEnd->start(kGestureEndMilliseconds);
}

void VelUIWindowImpQt::OnMoveMayHaveEnded()
{
  if (!mUserMoving)
    return;
  if (QGuiApplication::mouseButtons() != Qt::NoButton) {
    mMoveEnd->start(kGestureEndMilliseconds);
    return;
  }
  mUserMoving = false;
  Send(FourCC("mwie"), GetClientRectangle());
}

void VelUIWindowImpQt::OnNativeResized(const QSize& size)
{
  if (size == mKnownSize)
    return; // the resize the code made
  mKnownSize = size;
  if (!mUserResizing) {
    mUserResizing = true;
    const QRect frame = mWidget->frameGeometry();
    const QRect client = mWidget->geometry().adjusted(0, GetClientTop(), 0, 0);
    Send(FourCC("mwss"), ToRectangle(QRect(client.topLeft() - frame.topLeft(), client.size())));
  }
  Send(FourCC("mwsi"), GetWindowRectangle());
  BoundsChanged();
  mResizeEnd->start(kGestureEndMilliseconds);
}

void VelUIWindowImpQt::OnResizeMayHaveEnded()
{
  if (!mUserResizing)
    return;
  if (QGuiApplication::mouseButtons() != Qt::NoButton) {
    mResizeEnd->start(kGestureEndMilliseconds);
    return;
  }
  mUserResizing = false;
  Send(FourCC("mwse"), Rectangle{});
}

void VelUIWindowImpQt::OnNativeActivation(bool active)
{
  if (mFinalized || !gApplication)
    return;
  if (!active) {
    mFocusAtResign = mWidget ? mWidget->focusWidget() : nullptr;
    VelUIPointerEvent<VelUIWindow> event(FourCC("dacw"), &GetWindow());
    gApplication->HandleEvent(event);
    return;
  }
  // Qt activates the new window before it deactivates the old one: the activation waits for
  // the turn of the loop, so that the toolkit hears the old window resign first. A key that
  // comes before that turn brings it forward (DeliverDueActivation).
  sActivationDue = mWidget;
  QTimer::singleShot(0, mWidget, [] { DeliverDueActivation(); });
}

void VelUIWindowImpQt::KeepFocusGivenBack()
{
  // The toolkit gives an activated window's focus to the pane that last reported taking it. A
  // widget that is no pane's (the preferences' page buttons) reports nothing: after Tab from a
  // field to it, and an alert that the field's change brought up, the field would take the
  // keyboard back with its text selected, and the next key would replace the text unseen.
  const QPointer<QWidget> resigned = std::exchange(mFocusAtResign, nullptr);
  QWidget* focus = mWidget ? mWidget->focusWidget() : nullptr;
  if (!focus || focus != resigned)
    return;
  VelUIPane* pane = GetWindow().GetDefaultFocusedPane();
  const VelUIPaneImp* half = pane ? GetPaneImp(*pane) : nullptr;
  const auto* paneWidget = half ? static_cast<const QWidget*>(half->GetPlatformHandle()) : nullptr;
  if (!paneWidget || paneWidget == focus || paneWidget->isAncestorOf(focus) || paneWidget->focusProxy() == focus)
    return;
  GetWindow().SetDefaultFocusedPane(nullptr);
}

void DeliverDueActivation()
{
  const QPointer<VelUIWindowWidgetQt> widget = sActivationDue;
  sActivationDue = nullptr;
  if (!widget || !widget->mHalf || !gApplication || !widget->isActiveWindow())
    return;
  if (VelUIWindow* window = widget->mHalf->GetLiveWindow()) {
    widget->mHalf->KeepFocusGivenBack();
    VelUIPointerEvent<VelUIWindow> event(FourCC("actw"), window);
    gApplication->HandleEvent(event);
  }
}

bool VelUIWindowImpQt::OnNativeCloseRequest()
{
  if (mFinalized)
    return true;
  // The close box of a window held by a dialog waits for its answer, as the main bar's commands
  // do: an application-modal window holds every other window, a sheet only the window it is
  // shown on. The dialog comes in front and nothing closes.
  QWidget* modal = UnansweredApplicationModalWindow();
  if (modal == mWidget)
    modal = nullptr;
  if (!modal)
    modal = SheetOn(mWidget);
  if (modal) {
    BringModalWindowToFront(modal);
    return false;
  }
  if (!GetWindow().DoClose())
    return false;
  // Deleted after the close has finished, never inside it; a half finalised meanwhile keeps
  // the window from being deleted twice.
  QPointer<VelUIWindowWidgetQt> widget(mWidget);
  VelUIWindow* window = &GetWindow();
  QTimer::singleShot(0, QCoreApplication::instance(), [widget, window] {
    if (widget && widget->mHalf && IsListedWindow(window) && GetWindowImpQt(window) == widget->mHalf)
      delete window;
  });
  return true;
}

void VelUIWindowImpQt::OnNativeHidden() { EndSheet(); }

void VelUIWindowImpQt::OnNativeZoom(Qt::WindowStates oldState)
{
  if (mFinalized || !mWidget)
    return;
  const bool zoomChanged = (oldState & Qt::WindowMaximized) != (mWidget->windowState() & Qt::WindowMaximized);
  if (!zoomChanged || !VelUIDesktop::sInstance)
    return;
  // The desktop decides first; when it takes the zoom itself the platform's is undone.
  if (!VelUIDesktop::sInstance->DoZoomWindow(&GetWindow()))
    mWidget->setWindowState(oldState);
}

void VelUIWindowImpQt::EndSheet()
{
  VelUIWindow* parent = mSheetParent;
  if (!parent)
    return;
  mSheetParent = nullptr;
  // The native window stays a child of the parent's until it is shown elsewhere.
  if (mWidget && !mWidget->isVisible())
    mWidget->setWindowModality(Qt::NonModal);
  if (IsListedWindow(parent))
    parent->EndModalMode();
}

} // namespace VelUI
