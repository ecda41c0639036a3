#pragma once
// The window's Qt half: one top-level QWidget per window, styled by the window kind; dialogs
// that open as sheets become window-modal on their parent. The half reports activation,
// closing, moves and resizes back to the neutral window; X11 gives no start and end of a
// user's move or resize, so they are synthesised from the moves and resizes themselves.
#include "VelUI/Core/VelUIWindowImp.h"
#include "VelSys/FileSpec.h"
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QTimer;

namespace VelUI {

class VelUIToolbar;
class VelUIWindow;
class VelUIWindowWidgetQt;

// The window flags of a layer word: kind 3 a tool window, 4 to 8 and 0, 10 to 15 dialogs with
// a title only, 9 frameless, 1 and 2 ordinary windows with a close button; 0x2000 adds the
// minimise and maximise buttons.
Qt::WindowFlags WindowFlagsForLayer(unsigned int layer);

class VelUIWindowImpQt : public VelUIWindowImp {
public:
  explicit VelUIWindowImpQt(VelUIWindow& window);
  // Deletes the native window unless it went already.
  ~VelUIWindowImpQt() override;

  void Create(unsigned int layer, const Rectangle& clientBounds) override;
  void Initialize() override;
  // The native window forgets the neutral one: nothing reaches it any more.
  void Finalize() override;
  void* GetPlatformHandle() const override;
  // On the screen, top-down.
  Rectangle GetClientRectangle() const override;
  Rectangle GetWindowRectangle() const override;
  // Only the size is used: the top-left corner stays.
  void SetClientRectangle(const Rectangle& rectangle) override;
  void SetWindowRectangle(const Rectangle& rectangle) override;
  // A pair with a 0 is no limit: no minimum, a maximum of 32000 by 32000.
  void SetMinimumAndMaximumSize(unsigned int minWidth, unsigned int minHeight, unsigned int maxWidth,
                                        unsigned int maxHeight) override;
  // Kinds 6 to 8 with a parent become window-modal sheets, top-centre on the parent; kind 8
  // without one, and any window the application shows modally, is application-modal. Windows
  // that take the keyboard (TakesTheKeyboard) become active; the others only come to the front.
  void Show(VelUIWindow* parent) override;
  void Hide() override;
  bool IsVisible() const override;
  bool IsMinimized() const override;
  void ForceFocus() override;
  // Raises the window, and activates one that takes the keyboard.
  void MoveToFront() override;
  void MoveToBack() override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  void SetDirty(bool dirty) override;
  void SetDocumentFileSpec(const VelSys::FileSpec& file) override;
  // The toolbar's bar shows below the menu bar, above the client area, while it is visible; as
  // with the menu bar, the client area stays where it is and the window grows by the bar's
  // height. The toolbar has one bar: it shows in the last window given the toolbar.
  void SetToolbar(VelUIToolbar* toolbar) override;
  void SetToolbarVisible(bool visible) override;
  bool IsToolbarVisible() const override;
  bool GetActiveState() const override;
  void CallWhenDrawn(std::function<void()> task) override;

  // Null before Create and once the native window is gone.
  QWidget* GetWidget() const;
  unsigned int GetLayer() const { return mLayer; }
  bool HasDocumentFile() const { return mHasDocumentFile; }
  // The window this one is a sheet on, while it is.
  VelUIWindow* GetSheetParent() const { return mSheetParent; }
  // Documents and plain windows show the main menu bar above the client area while there is
  // one; the client area stays where it is and the window grows by the bar's height.
  void UpdateMenuBar();
  QMenuBar* GetQMenuBar() const { return mMenuBar.data(); }
  // The height of the menu bar above the client area; 0 without one.
  int GetMenuBarHeight() const { return mMenuBarHeight; }
  // The toolbar's bar while this window shows it, else null; its height, 0 while none shows.
  QWidget* GetToolbarWidget() const { return mToolbarHeight > 0 ? mToolbarBar.data() : nullptr; }
  int GetToolbarHeight() const { return mToolbarHeight; }
  // Where the client area starts in the native window: below the menu bar and the toolbar.
  int GetClientTop() const { return mMenuBarHeight + mToolbarHeight; }
  // Places both bars at the window's width.
  void PlaceBars();
  // The toolbar's bar left the window (another window took it, or it went).
  void OnChildRemoved(QObject* child);
  // Documents, plain windows, dialogs and windows shown modally become active when shown or
  // brought to the front; tool windows and a borderless window shown by itself do not.
  bool TakesTheKeyboard() const;
  // Shown by the application's DoShowModalWindow: application-modal, whatever its kind.
  bool IsShownModallyForTheApplication() const;
  // The neutral window while the half is not finalised, else null.
  VelUIWindow* GetLiveWindow() const { return mFinalized ? nullptr : &GetWindow(); }

  // From the native window.
  void OnNativeMoved(const QPoint& position);
  void OnNativeResized(const QSize& size);
  void OnNativeActivation(bool active);
  // Before the toolkit hears of an activation: when Qt gave the keyboard back to the widget that
  // had it as the window resigned, and that widget is no part of the pane the window would give
  // the focus to, the window gives it to no pane and the keyboard stays there.
  void KeepFocusGivenBack();
  // Whether the user may close the window; when yes, the neutral window is deleted on the
  // next turn of the loop.
  bool OnNativeCloseRequest();
  void OnNativeHidden();
  // The user zoomed the window (maximised it or back): the desktop may take the zoom over.
  void OnNativeZoom(Qt::WindowStates oldState);

  // How long after the last move or resize step a user's move or resize counts as ended.
  static constexpr int kGestureEndMilliseconds = 75;

private:
  void ApplyGeometry(const QRect& clientGeometry);
  void UpdateToolbarPlace();
  void SetTopHeights(int menuBarHeight, int toolbarHeight);
  void ReleaseToolbarBar();
  void ApplyResizePolicy();
  void BoundsChanged();
  void Send(unsigned int message, const Rectangle& rectangle);
  void EndSheet();
  void OnMoveMayHaveEnded();
  void OnResizeMayHaveEnded();

  unsigned int mLayer = 0;
  QPointer<VelUIWindowWidgetQt> mWidget;
  QPoint mKnownPosition;
  QSize mKnownSize;
  bool mUserMoving = false;
  bool mUserResizing = false;
  QTimer* mMoveEnd = nullptr;   // child of the widget
  QTimer* mResizeEnd = nullptr; // child of the widget
  QSize mMinimumSize{0, 0};
  QSize mMaximumSize{32000, 32000};
  Uni16String mTitle;
  bool mHasDocumentFile = false;
  VelUIToolbar* mToolbar = nullptr;
  bool mToolbarVisible = true;
  VelUIWindow* mSheetParent = nullptr;
  bool mFinalized = false;
  QPointer<QMenuBar> mMenuBar; // child of the widget
  int mMenuBarHeight = 0;
  QPointer<QWidget> mToolbarBar; // the toolbar's, a child of the widget while shown here
  int mToolbarHeight = 0;
  bool mReleasingToolbarBar = false;
  QPointer<QWidget> mFocusAtResign; // the widget's focus widget when the window last resigned
};

// Tells the toolkit of the window Qt activated last, when it has not heard of it yet (it hears
// on the next turn of the loop). Qt has had the old window resign by then; a key that comes
// before that turn, typed ahead as a window closed, goes to the new window this way.
void DeliverDueActivation();

// The window's Qt half; null for none, a window without a half or with another kind of half.
VelUIWindowImpQt* GetWindowImpQt(const VelUIWindow* window);

// The toolkit window of the front-most top-level window at the screen point; null when that
// window is none of the toolkit's or no window is there.
VelUIWindow* GetWindowHitByQt(const VelSys::TemplatePoint<int>& screenPoint);

} // namespace VelUI
