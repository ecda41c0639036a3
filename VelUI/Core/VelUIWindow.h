#pragma once
// The top-level window: a link of the command chain and a modal window candidate that owns its
// root pane and its platform half, stands in the window list while it lives, and is described
// by a window-layer word, a four-character identifier and a string table. Main thread only.
//
// The window-layer word: bits 0x000F the kind (1 document window, 8 application-modal dialog;
// 6, 7 and 8 open as a sheet on the parent given to Show); 0x0F00 the layer (0x100 normal, 0x200
// floating, 0x300 alerts and dialogs); 0x1000 resizable; 0x2000 can be minimised; 0x4000 shows
// a toolbar button; 0x8000 shading collapses the width instead of the height. A floating window
// hides instead of closing, ignores the 'clos' command, saves and restores its layout from the
// start and uses the small theme variant.
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIModalizerObject.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace VelSys {
class FileSpec;
class PreferencesGroup;
} // namespace VelSys

namespace VelUI {

class VelUIDocument;
class VelUIMenu;
class VelUIMenuItem;
class VelUIModalizableObject;
class VelUIPane;
class VelUIToolbar;
class VelUIWindowImp;

class VelUIWindow : public VelSys::Listener,
                    public VelSys::Broadcaster,
                    public VelUIModalizerObject,
                    public VelUICommander {
public:
  using Rectangle = VelSys::TemplateRectangle<int>;
  using Point = VelSys::TemplatePoint<int>;
  using PreferencesGroupRef = std::shared_ptr<VelSys::PreferencesGroup>;

  // Options of the saved layout (a bit set).
  using RestoreWindowLayout = uint32_t;
  static constexpr RestoreWindowLayout kRestoreLayoutOneGroup = 0x001;  // no numbered group per window
  static constexpr RestoreWindowLayout kRestoreLayoutNotOnRemove = 0x010; // not saved when leaving the list
  static constexpr RestoreWindowLayout kRestoreLayoutSize = 0x100;       // the size too
  static constexpr RestoreWindowLayout kRestoreLayoutEnabled = 0x200;    // origin and state only

  struct LocalizationStackItem {
    unsigned int context;
    const char* table;
  };

  // Makes the half (the factory's), creates the native window at 50, 50 (200 by 200) and
  // initialises the window; `table` is kept, not copied, and may be null.
  VelUIWindow(unsigned int layer, unsigned int id, const char* table);
  // The same on a half the caller made.
  VelUIWindow(unsigned int layer, unsigned int id, const char* table, std::unique_ptr<VelUIWindowImp> half);
  // Only keeps the half: identifier 'null', layer 0, nothing created, not in the window list
  // until Create.
  explicit VelUIWindow(std::unique_ptr<VelUIWindowImp> half);
  // Leaves the window list (which saves the layout), hides, finalises the half, then deletes
  // the root pane and the half.
  ~VelUIWindow() override;

  // The native window and the rest of the construction, for a window made on a half alone.
  void Create();
  // The second half of construction: the root pane on the client rectangle, its theme, the
  // window list, the half's Initialize, the size, 'cwin'.
  void InitWindow();

  // Showing and hiding. Show, Hide, Reveal and the clean desktop run the hooks, synchronise the
  // Window menu and relink the window part of the command chain.
  void Show(VelUIWindow* parent);
  void Hide();
  // Shows a hidden window, then brings it to the front.
  void Reveal();
  // Runs the task from the loop once the window has first been drawn on the screen (at once
  // where the platform does not say).
  void CallWhenDrawn(std::function<void()> task);
  void DoCleanDesktop();
  void DoRestoreCleanDesktop();
  bool IsHiddenByCleanDesktop() const { return mHiddenByCleanDesktop; }
  bool IsVisible() const;
  bool IsMinimized() const;
  void MoveToFront();
  void MoveToBack();
  void ForceFocus();
  // Whether this window stands in front of the other in the window list; a window not in the
  // list is behind every other.
  bool IsInFrontOf(const VelUIWindow* other) const;

  // Closing. DoClose answers true when the caller is to delete the window (it has no document);
  // a refused close, a hide-on-close window and a window with a document answer false.
  bool DoClose();
  bool CheckIfWindowCanClose();
  void SetHideOnClose(bool hide) { mHideOnClose = hide; }
  bool GetHideOnClose() const { return mHideOnClose; }
  // Hides the window, stops its listening and deletes it later from the main loop; once.
  void DelayedDelete();
  bool IsDeletePending() const { return mDeletePending; }
  // A modal loop of this window's own runs (VelUIApplicationModalLoop): a deletion that comes
  // meanwhile waits until the loop has returned.
  void EnterModalLoop() { ++mModalLoopDepth; }
  void LeaveModalLoop();

  // Content. The root pane is owned; replacing it deletes the former one.
  VelUIPane* GetWindowPane() const { return mWindowPane.get(); }
  void SetWindowPane(std::unique_ptr<VelUIPane> pane);
  VelUIPane* GetSubPaneByIDRecursive(unsigned int id) const;
  unsigned int GetFreeRangeOfPaneIDs(unsigned int first) const;
  void AdjustToStandardSize();
  // Does nothing: the panes draw themselves.
  void Draw() {}

  // The title: an equal one changes nothing.
  void SetText(const Uni16String& text);
  void SetText(Uni16String&& text);
  const Uni16String& GetText() const { return mTitle; }
  void SetDirty(bool dirty);
  bool IsDirty() const { return mDirty; }
  // The focused pane's pending edit when that pane is in this window (see VelUIPane): a command
  // of this window neither commits nor stops at a field of another one.
  bool HasFocusedEdit() const;
  bool CommitFocusedEdit();
  void SetDocumentFileSpec(const VelSys::FileSpec& file);

  // The document (not owned). Setting one leaves the former document, joins the new one, takes
  // over its dirty state and links it into the chain when this window belongs there.
  void SetDocument(VelUIDocument* document);
  VelUIDocument* GetDocument() const { return mDocument; }
  void UpdateCommandChain();

  unsigned int GetID() const { return mID; }
  void SetID(unsigned int id) { mID = id; }
  unsigned int GetWindowLayer() const { return mLayer; }
  unsigned int GetWindowKind() const { return mLayer & 0xF; }
  // 0 by default, 2 (small) for a floating window.
  unsigned int GetThemeVariant() const { return mThemeVariant; }
  // 0 regular, 2 small, 3 mini; panes read it when they draw.
  void SetThemeVariant(unsigned int variant) { mThemeVariant = variant; }
  // 1 for the active window.
  int GetActiveState() const;
  void SetCursorID(unsigned int id) { mCursorID = id; }
  unsigned int GetCursorID() const { return mCursorID; }
  // The window's own cursor, then the application's, which takes precedence when it has one.
  void SetCursor(unsigned int modifiers);

  // Not owned.
  VelUIPane* GetDefaultFocusedPane() const { return mDefaultFocusedPane; }
  void SetDefaultFocusedPane(VelUIPane* pane) { mDefaultFocusedPane = pane; }
  // Return and keypad Enter press the accept pane, Escape and Command-period the reject pane;
  // a push button among them is shown as the default or cancel button.
  void SetAcceptPaneID(unsigned int id);
  unsigned int GetAcceptPaneID() const { return mAcceptPaneID; }
  void SetRejectPaneID(unsigned int id);
  unsigned int GetRejectPaneID() const { return mRejectPaneID; }

  // The toolbar, shared with its owner; its visibility is the half's. UpdateToolbar lets the
  // command chain update its items; after a modal window closed, an idle repeater does it once.
  class ToolbarUpdater;
  void SetToolbar(std::shared_ptr<VelUIToolbar> toolbar);
  void UpdateToolbar();
  bool IsToolbarUpdatePending() const;
  std::shared_ptr<VelUIToolbar> GetToolbar() const { return mToolbar; }
  void SetToolbarVisible(bool visible);
  bool IsToolbarVisible() const;

  // Localisation: keys are looked up under the current context ("<context>/wind/<key>") in the
  // current table, or the default table without one.
  void SetLocalizationSetup(unsigned int context, const char* table);
  void PushLocalizationSetup(unsigned int context, const char* table);
  void PopLocalizationSetup();
  // The context from before the first push, even while another is pushed.
  unsigned int GetLocalizationContext() const;
  const char* GetLocalizationTable() const { return mTable; }
  // `capacity` units including the terminator.
  void GetLocalizedString(unsigned int key, Uni16Char* out, std::size_t capacity) const;
  void GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity) const;
  template <std::size_t N>
  void GetLocalizedString(const char* key, Uni16Char (&out)[N]) const
  {
    GetLocalizedString(key, out, N);
  }
  Uni16String GetLocalizedStringAsUni16String(const char* key) const;

  // Mouse input from the half, in global coordinates. The wheel answers whether a pane took it;
  // the others answer false.
  bool OnMouseDown(const MouseButtonActionParameters& parameters);
  bool OnMouseUp(const MouseButtonActionParameters& parameters);
  bool OnMouseMoved(const TrackMouseActionParameters& parameters);
  bool OnMouseDragged(const TrackMouseActionParameters& parameters);
  bool OnMouseWheelMoved(const MouseWheelActionParameters& parameters);
  // In window coordinates: the hook, then the root pane (and the mouse trackers when tracking).
  void DoMouseButtonAction(const MouseButtonActionParameters& parameters);
  void DoTrackMouseAction(const TrackMouseActionParameters& parameters);
  void MouseEntered(bool dragging, unsigned int modifiers) { MouseEnteredSelf(dragging, modifiers); }
  void MouseExited(bool dragging, unsigned int modifiers) { MouseExitedSelf(dragging, modifiers); }
  // The pane hit by the last primary-button press; null after the release.
  VelUIPane* GetDragStartPane() const { return mDragStartPane; }
  void SetDragStartPane(VelUIPane* pane) { mDragStartPane = pane; }

  // The end of every pane's contextual-menu chain (point in the root pane's content
  // coordinates), and the menu of the title's path.
  void DoSetupContextualMenu(VelUIMenu* menu, const Point& point) { DoSetupContextualMenuSelf(menu, point); }
  void DoExecuteContextualMenu(VelUIMenuItem* item) { DoExecuteContextualMenuSelf(item); }
  void DoSetupWindowPathPopUpMenu(VelUIMenu* menu) { DoSetupWindowPathPopUpMenuSelf(menu); }
  void DoExecuteWindowPathPopUpMenu(VelUIMenuItem* item) { DoExecuteWindowPathPopUpMenuSelf(item); }

  void HandleEvent(VelUIEvent& event) override;

  // Geometry. Sizes are the client area's; a requested dimension of 0 stays 0, others are held
  // within the non-zero minimum and maximum.
  void GetSize(unsigned int& width, unsigned int& height) const;
  void SetSize(unsigned int width, unsigned int height);
  void SetMinAndMaxSize(unsigned int minWidth, unsigned int minHeight, unsigned int maxWidth, unsigned int maxHeight);
  void GetMinAndMaxSize(unsigned int& minWidth, unsigned int& minHeight, unsigned int& maxWidth,
                        unsigned int& maxHeight) const;
  // Ignored unless every non-zero limit admits it.
  void SetIdealSize(unsigned int width, unsigned int height);
  void GetIdealSize(unsigned int& width, unsigned int& height) const;
  // The root pane's standard size, at least the minimum.
  void Pack();
  // True leaves the zoom to the platform.
  bool DoZoomWindow() { return DoZoomWindowSelf(); }
  bool IsWindowShaded() const;
  void DoWindowShade();
  void DoRestoreWindowShade();
  void GetOrigin(Point& point) const;
  void SetOrigin(const Point& point);
  void MoveBy(int horizontal, int vertical);
  // The client rectangle on the screen, as the half reports it.
  virtual void GetContentBoundingBox(Rectangle& box) const;
  void GetOuterBoundingBox(Rectangle& box) const;
  void SetOuterBoundingBox(const Rectangle& box);
  // The frame's margins around the client rectangle.
  Rectangle GetInsets() const;
  // Between screen and window coordinates, with the client rectangle last synchronised.
  void GlobalToWindowLocation(Point& point) const;
  void WindowToGlobalLocation(Point& point) const;
  // Centres the window horizontally on the parent's frame, or on the active display without
  // one, with a third of the free height above it.
  void Place(VelUIWindow* parent);
  // Moves the window onto the screens as far as it fits, the top-left corner first; a window
  // not shown yet keeps room for the frame the window manager will give it.
  void KeepOnScreens();
  // Corrects a proposed move so that the window stays reachable on the screens; answers
  // whether it did.
  bool ConstrainMoveToScreen(int& horizontal, int& vertical) const;
  // Takes the half's client rectangle and places the root pane on it.
  void SyncWithPlatformWindow();
  void OnWindowBoundsChanged() { SyncWithPlatformWindow(); }

  // Saved layout, under "VelUIPreferences" / "Windows" / the identifier's four characters / the
  // number of windows of this kind (unless the options say one group serves them all).
  void SetRestoreWindowLayoutOptions(RestoreWindowLayout options) { mRestoreOptions = options; }
  RestoreWindowLayout GetRestoreWindowLayoutOptions() const { return mRestoreOptions; }
  // Answers false when nothing is restored (no enabling option or nothing saved).
  bool RestoreLayout();
  void SaveLayout();
  // Reading only looks the group up (the first window's group when this one's is missing);
  // writing adds what is missing. Null without user settings or, reading, when nothing was saved.
  PreferencesGroupRef GetPreferencesGroup(bool forReading) const;
  PreferencesGroupRef AddPreferencesGroup() const { return GetPreferencesGroup(false); }
  // The same state in the sub-group "Geometry" of a group the caller keeps.
  bool RestoreGeometry(const PreferencesGroupRef& group);
  void SaveGeometry(const PreferencesGroupRef& group);

  VelUIWindowImp* GetImp() const { return mImp.get(); }

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  bool HandleRawKeyDownSelf(const KeyboardActionParameters& parameters) override;
  virtual bool DoZoomWindowSelf();
  virtual void ShowSelfBefore();
  virtual void ShowSelfAfter();
  virtual void HideSelfBefore();
  virtual void HideSelfAfter();
  virtual void SaveLayoutSelf();
  virtual void RestoreLayoutSelf();
  virtual void HideSelf();
  virtual void ShowSelf(VelUIWindow* parent);
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;
  virtual bool DoCloseSelf();
  virtual bool CheckIfWindowCanCloseSelf();
  virtual void DoSetupContextualMenuSelf(VelUIMenu* menu, const Point& point);
  virtual void DoExecuteContextualMenuSelf(VelUIMenuItem* item);
  virtual void DoSetupWindowPathPopUpMenuSelf(VelUIMenu* menu);
  virtual void DoExecuteWindowPathPopUpMenuSelf(VelUIMenuItem* item);
  bool NeedsToBeInCommandChainSelf() const override;
  void StartModalModeSelf() override;
  void EndModalModeSelf() override;
  VelUIWindow* DoShowModalWindowSelf(VelUIModalizerObject* modal) override;
  void DoCloseModalWindowSelf(VelUIModalizerObject* modal) override;
  virtual void SetDocumentSelf(VelUIDocument* document);
  virtual void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters);
  virtual void DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters);
  virtual void MouseEnteredSelf(bool dragging, unsigned int modifiers);
  virtual void MouseExitedSelf(bool dragging, unsigned int modifiers);

private:
  // Posts the 'deld' event that deletes the window.
  void PostDeletion();
  void RunShowSequence(VelUIWindow* parent);
  void RunHideSequence();
  void WindowStateChanged();
  void LeaveDocument();
  VelUIPane* FindUsablePane(unsigned int id) const;
  void MarkButton(unsigned int id, bool accept, bool on) const;
  void Clamp(unsigned int& width, unsigned int& height) const;
  bool ShadesWidth() const { return (mLayer & 0x8000) != 0; }
  // The correction of the screen rule for the frame moved by the offsets.
  Point ScreenRuleCorrection(int horizontal, int vertical) const;
  void ApplyScreenRule();
  void WriteGeometry(VelSys::PreferencesGroup& group, const char* xKey, const char* yKey, bool withSize) const;
  template <class Event>
  Event Relative(const Event& parameters) const;

  unsigned int mSizeBeforeShading = 0;
  bool mHiddenByCleanDesktop = false;
  unsigned int mLocalizationContext = 0;
  const char* mTable = nullptr;
  unsigned int mThemeVariant = 0;
  VelUIDocument* mDocument = nullptr;
  unsigned int mLayer = 0;
  unsigned int mID = 0;
  Uni16String mTitle;
  std::unique_ptr<VelUIPane> mWindowPane;
  Rectangle mClientRectangle;
  unsigned int mMinWidth = 0, mMinHeight = 0, mMaxWidth = 0, mMaxHeight = 0;
  unsigned int mIdealWidth = 0, mIdealHeight = 0;
  bool mDirty = false;
  unsigned int mCursorID = 0;
  unsigned int mAcceptPaneID = 0;
  unsigned int mRejectPaneID = 0;
  VelUIPane* mDefaultFocusedPane = nullptr;
  bool mHideOnClose = false;
  RestoreWindowLayout mRestoreOptions = 0;
  std::shared_ptr<VelUIToolbar> mToolbar;
  std::unique_ptr<ToolbarUpdater> mToolbarUpdater;
  // The updater that finished: kept until the next one is made or the window goes, since it is
  // still in its own timer tick when it finishes.
  std::unique_ptr<ToolbarUpdater> mFinishedToolbarUpdater;
  std::vector<LocalizationStackItem> mLocalizationStack;
  bool mDeletePending = false;
  int mModalLoopDepth = 0;
  bool mDeleteAfterModalLoop = false;
  // Lives as long as the window: a posted delete that arrives after someone else deleted the
  // window finds it gone.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
  VelUIPane* mDragStartPane = nullptr;
  std::unique_ptr<VelUIWindowImp> mImp;
};

// The window whose broadcaster this is; null for null or any other broadcaster.
VelUIWindow* BroadcasterToWindow(const VelSys::Broadcaster* broadcaster);

// The window as the object that shows a dialog on it, with the layer word of an alert-layer
// dialog that opens as a sheet (0x307).
std::pair<VelUIModalizableObject*, unsigned int> GetModalizableObjectAndLayer(VelUIWindow* window);

} // namespace VelUI
