#pragma once
// The base of every visible element: a broadcaster of what the user does to it, a listener to
// scroll messages and a link of the command chain. A pane owns its children, its layout and its
// platform half, and keeps four rectangles that place it in its parent, its window and on the
// screen. Main thread only.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <cstddef>
#include <memory>
#include <vector>

namespace VelSys {
class PreferencesGroup;
}

namespace VelUI {

class VelUIDragEndParameter;
class VelUIDragParameter;
class VelUIDragStartParameter;
class VelUIDrawingImage;
class VelUIDropParameter;
class VelUILayout;
class VelUIMenu;
class VelUIMenuItem;
class VelUIPaneImp;
class VelUITheme;
class VelUIWindow;

class VelUIPane : public VelSys::Broadcaster, public VelSys::Listener, public VelUICommander {
public:
  using Rectangle = VelSys::TemplateRectangle<int>;

  // What a native control reports when pressed; part 0 for a plain button press.
  struct HitActionParameters {
    short part = 0;
    unsigned int modifiers = 0;
  };

  // A click, located in the clicked pane's content coordinates.
  class ClickActionParameters {
  public:
    ClickActionParameters(const VelSys::TemplatePoint<double>& location, unsigned int modifiers, unsigned int clickCount)
        : mLocation(location), mModifiers(modifiers), mClickCount(clickCount)
    {
    }
    const VelSys::TemplatePoint<double>& GetMouseLocation() const { return mLocation; }
    void SetMouseLocation(const VelSys::TemplatePoint<double>& location) { mLocation = location; }
    unsigned int GetModifiers() const { return mModifiers; }
    unsigned int GetClickCount() const { return mClickCount; }

  private:
    VelSys::TemplatePoint<double> mLocation;
    unsigned int mModifiers;
    unsigned int mClickCount;
  };

  // Parameters of the messages a pane broadcasts; each holds a copy of what it reports.
  class BroadcastHitActionParameters : public VelSys::BroadcastParameter {
  public:
    explicit BroadcastHitActionParameters(const HitActionParameters& p) : part(p.part), modifiers(p.modifiers) {}
    short part;
    unsigned int modifiers;
  };
  class BroadcastClickActionParameters : public VelSys::BroadcastParameter {
  public:
    explicit BroadcastClickActionParameters(const ClickActionParameters& p) : mClick(p) {}
    const VelSys::TemplatePoint<double>& GetMouseLocation() const { return mClick.GetMouseLocation(); }
    unsigned int GetModifiers() const { return mClick.GetModifiers(); }
    unsigned int GetClickCount() const { return mClick.GetClickCount(); }

  private:
    ClickActionParameters mClick;
  };
  class BroadcastPaneMouseEnterExitParameters : public VelSys::BroadcastParameter {
  public:
    BroadcastPaneMouseEnterExitParameters(bool dragging, unsigned int modifiers) : dragging(dragging), modifiers(modifiers) {}
    bool dragging;
    unsigned int modifiers;
  };
  class BroadcastSetupContextMenuParameters : public VelSys::BroadcastParameter {
  public:
    BroadcastSetupContextMenuParameters(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) : menu(menu), point(point) {}
    VelUIMenu* menu;
    VelSys::TemplatePoint<int> point;
  };
  class BroadcastExecuteContextMenuParameters : public VelSys::BroadcastParameter {
  public:
    explicit BroadcastExecuteContextMenuParameters(VelUIMenuItem* item) : item(item) {}
    VelUIMenuItem* item;
  };

  // A root pane: `bounds` are its place on the screen.
  VelUIPane(const Rectangle& bounds, std::unique_ptr<VelUIPaneImp> imp);
  // A child of `parent` (not null) at `bounds` in the parent's content coordinates.
  VelUIPane(VelUIPane* parent, const Rectangle& bounds, std::unique_ptr<VelUIPaneImp> imp);
  // The constructor of controls: a 5 by 5 child of `parent` (may be null) with the identifier,
  // 0 for a generated one.
  VelUIPane(VelUIPane* parent, unsigned int id, std::unique_ptr<VelUIPaneImp> imp);
  // Deletes the children last-first, leaves the parent and reports a lost focus first.
  ~VelUIPane() override;

  // Makes the pane usable once its subclass is complete: initialises the half, enables the pane.
  void InitPane();

  // Identity. Generated identifiers start at 'zzzz'; identifiers need not be unique.
  unsigned int GetID() const { return mID; }
  void SetID(unsigned int id);
  bool IsIDGenerated() const { return mIDGenerated; }
  virtual unsigned int GetClassID() const;
  static unsigned int GetFreeRangeOfPaneIDs(unsigned int lowest);
  static unsigned int GetHighestPaneIDInUseRecursive() { return msHighestIDInUse; }
  static unsigned int msHighestIDInUse;

  // The tree.
  void AddSubPane(VelUIPane* child);
  // The child is no longer owned; the caller deletes or re-adds it.
  void RemoveSubPane(VelUIPane* child);
  VelUIPane* GetParent() const { return mParent; }
  VelUIPane* GetWindowPane();
  const VelUIPane* GetWindowPane() const;
  unsigned int GetNrSubPanes() const { return static_cast<unsigned int>(mSubPanes.size()); }
  VelUIPane* GetSubPane(unsigned int index);
  const VelUIPane* GetSubPane(unsigned int index) const;
  VelUIPane* GetSibling();
  const VelUIPane* GetSibling() const;
  // Direct children first, then each child's subtree in turn; the pane itself is not compared.
  VelUIPane* GetSubPaneByIDRecursive(unsigned int id);
  const VelUIPane* GetSubPaneByIDRecursive(unsigned int id) const;
  VelUIPane* GetAnyPaneByID(unsigned int id);
  const VelUIPane* GetAnyPaneByID(unsigned int id) const;
  // Depth-first pre-order.
  void GetAllSubPanes(std::vector<VelUIPane*>& panes) const;
  void GetAllSubPanesByClassID(std::vector<VelUIPane*>& panes, unsigned int classID) const;
  // Hides the pane, leaves its parent and deletes it later from the main loop; once.
  void DelayedDelete();
  bool IsDeletePending() const { return mDeletePending; }
  // Expires when the pane is deleted: an action may run a modal loop that delivers a posted
  // deletion, so a caller that goes on with the pane after one checks it first.
  std::weak_ptr<const void> GetLifeToken() const;

  VelUIWindow* GetWindow() const { return mWindow; }
  void SetWindow(VelUIWindow* window);
  unsigned int GetThemeID() const { return mThemeID; }
  VelUITheme* GetTheme() const { return mTheme; }
  // Theme ID 0 takes the parent's theme; the children that do are updated too.
  void SetThemeID(unsigned int themeID, VelUITheme* theme);
  // The state the theme draws the pane with; set on the pane and every descendant.
  void SetThemeOptions(const VelUIThemeOptions& options);
  const VelUIThemeOptions& GetThemeOptions() const { return mThemeOptions; }

  Uni16String GetText() const { return GetTextSelf(); }
  void SetText(const Uni16String& text);

  // The window's localised texts (its context and table); empty without a window. `capacity`
  // units including the terminator.
  void GetLocalizedString(unsigned int key, Uni16Char* out, std::size_t capacity) const;
  void GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity) const;
  template <std::size_t N>
  void GetLocalizedString(const char* key, Uni16Char (&out)[N]) const
  {
    GetLocalizedString(key, out, N);
  }
  Uni16String GetLocalizedStringAsUni16String(const char* key) const;

  // The four rectangles: local (in the parent's content coordinates; a root pane's on the
  // screen), window, global (screen) and content (relative to the pane's top-left corner; its
  // negated top-left is the scroll position). The clip rectangle is the visible part, relative
  // to the window-bounds origin.
  const Rectangle& GetLocalBounds() const { return mLocalBounds; }
  void GetLocalBounds(Rectangle& out) const { out = mLocalBounds; }
  const Rectangle& GetWindowBounds() const { return mWindowBounds; }
  void GetWindowBounds(Rectangle& out) const { out = mWindowBounds; }
  const Rectangle& GetGlobalBounds() const { return mGlobalBounds; }
  void GetGlobalBounds(Rectangle& out) const { out = mGlobalBounds; }
  const Rectangle& GetContentBounds() const { return mContentBounds; }
  void GetContentBounds(Rectangle& out) const { out = mContentBounds; }
  const Rectangle& GetClipRect() const { return mClipRect; }
  bool IsClipped() const { return mClipped; }
  void SetLocalBounds(const Rectangle& bounds);
  // Geometry changes. Each invalidates the pane in its old place, changes the local bounds,
  // updates every rectangle and then tells MoveBordersSelf how far each border moved (positive:
  // outward); a request that changes nothing does nothing.
  void MoveBorders(int left, int top, int right, int bottom);
  void MoveBy(int horizontal, int vertical);
  void SetOrigin(int horizontal, int vertical);
  void SetSize(unsigned int width, unsigned int height);
  // The same for layouts and containers placing their children: MoveBordersSelf hears that it
  // is a rearrangement. The last argument of RearrangeMoveBorders is not used.
  void RearrangeMoveBy(int horizontal, int vertical);
  void RearrangeMoveBorders(int left, int top, int right, int bottom, bool unused);
  void RearrangeSetSize(unsigned int width, unsigned int height);
  void RearrangeSetLocalBounds(const Rectangle& bounds);
  // Brings every rectangle of the pane and its subtree up to date; every geometry change ends here.
  void UpdateAllBounds();
  Rectangle GetContentAdjustedLocalBounds() const;
  void GetContentAdjustedLocalBounds(Rectangle& out) const { out = GetContentAdjustedLocalBounds(); }
  Rectangle GetContentUnadjustedWindowBounds() const;
  void GetContentUnadjustedWindowBounds(Rectangle& out) const { out = GetContentUnadjustedWindowBounds(); }

  // Coordinate conversions in place.
  template <class T>
  void WindowToContentCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, Negated(WindowContentOrigin())); }
  void WindowToContentCoordinates(Rectangle& rectangle) const;
  template <class T>
  void ContentToWindowCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, WindowContentOrigin()); }
  template <class T>
  void GlobalToPaneCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, Negated(mGlobalBounds.GetTopLeft())); }
  template <class T>
  void GlobalToContentCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, Negated(GlobalContentOrigin())); }
  template <class T>
  void ContentToGlobalCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, GlobalContentOrigin()); }
  template <class T>
  void ContentToPaneCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, mContentBounds.GetTopLeft()); }
  template <class T>
  void PaneToContentCoordinates(VelSys::TemplatePoint<T>& point) const { Offset(point, Negated(mContentBounds.GetTopLeft())); }
  template <class T>
  void WindowToLocalCoordinates(VelSys::TemplatePoint<T>& point) const
  {
    Offset(point, mLocalBounds.GetTopLeft() - mWindowBounds.GetTopLeft());
  }
  void WindowToLocalCoordinates(Rectangle& rectangle) const;

  // The layout is owned; a different one replaces (and deletes) the present one.
  void SetLayout(VelUILayout* layout);
  VelUILayout* GetLayout() const { return mLayout.get(); }

  // Content and scrolling (horizontal first).
  void SetContentSize(unsigned int width, unsigned int height);
  void SetDefaultContentSize();
  bool HasDefaultContentSize() const { return mDefaultContentSize; }
  // Both answer whether the position changed.
  bool ScrollTo(int horizontal, int vertical) { return ScrollToSelf(horizontal, vertical); }
  bool ScrollBy(int horizontal, int vertical) { return ScrollBySelf(horizontal, vertical); }
  void SetScrollStep(unsigned int horizontal, unsigned int vertical);
  void GetScrollStep(unsigned int& horizontal, unsigned int& vertical) const;
  void SetScrollSnap(unsigned int horizontal, unsigned int vertical);
  void GetScrollSnap(unsigned int& horizontal, unsigned int& vertical) const;
  // Scrolls the panes that enabled, visible scroll bars scroll, from this pane upward, until
  // this pane is no longer clipped.
  void ScrollIntoView();
  // Auto-scroll and wheel settings are stored here for the scroll views.
  void SetAutoScrollExtends(const Rectangle& extents) { mAutoScrollExtents = extents; }
  const Rectangle& GetAutoScrollExtends() const { return mAutoScrollExtents; }
  void SetAutoScrollEnabled(bool enabled) { mAutoScrollEnabled = enabled; }
  bool IsAutoScrollEnabled() const { return mAutoScrollEnabled; }
  void SetMouseWheelScrollable(bool scrollable) { mMouseWheelScrollable = scrollable; }
  bool IsMouseWheelScrollable() const { return mMouseWheelScrollable; }
  bool HandleAutoScrollEvent(const AutoScrollParameters& parameters) { return HandleAutoScrollEventSelf(parameters); }
  // During a drag over the pane (location in its coordinates): offers the location to the pane
  // and then each ancestor, converted, until one scrolls; answers whether one did.
  bool OnAutoScroll(const AutoScrollParameters& parameters);
  void SetPreferedSize(unsigned int width, unsigned int height);
  void GetPreferedSize(unsigned int& width, unsigned int& height) const;
  void SetMinimumSize(unsigned int width, unsigned int height);
  void GetMinimumSize(unsigned int& width, unsigned int& height) const;
  void SetMaximumSize(unsigned int width, unsigned int height);
  void GetMaximumSize(unsigned int& width, unsigned int& height) const;
  void GetStandardSize(unsigned int& width, unsigned int& height) const { GetStandardSizeSelf(width, height); }
  // The platform half's natural size alone.
  void GetDefaultStandardSize(unsigned int& width, unsigned int& height) const;
  // Resizes the pane and then, recursively, its children to their standard sizes, keeping each
  // top-left corner; broadcasts 'pgeo' even when nothing changed.
  void AdjustToStandardSize();
  Rectangle GetInsets() const { return GetInsetsSelf(); }
  bool HasHeightForWidth() const { return HasHeightForWidthSelf(); }
  // -1 for none.
  int GetHeightForWidth(int width) const;
  // Lays the children out with the layout.
  void UpdateGeometry() { UpdateGeometrySelf(); }
  // The window bounds widened to hold the window bounds of every descendant.
  void GetWindowEnclosingBoxOfSubPanes(Rectangle& box) const;
  void AdjustToEncloseSubPanes();
  void AdjustToEncloseSubPanesRecursive();

  // Tooltips. The text does not depend on the enabled flag, which the platform reads.
  void SetTooltip(const Uni16String& tooltip) { mTooltip = tooltip; }
  void SetTooltip(Uni16String&& tooltip) { mTooltip = std::move(tooltip); }
  // The tooltip text; without one, the pane's own text when it is cut off on the screen.
  Uni16String GetTooltip() const;
  // What GetTooltip answers without a tooltip text.
  Uni16String GetDefaultTooltip() const;
  bool IsTooltipEnabled() const { return mTooltipEnabled; }
  void SetTooltipEnabled(bool enabled) { mTooltipEnabled = enabled; }
  void EnableTooltip() { mTooltipEnabled = true; }
  void DisableTooltip() { mTooltipEnabled = false; }

  // Saved layout state: the children first, then the pane itself unless its identifier was
  // generated; restoring runs the other way round.
  void SaveLayout();
  void RestoreLayout();
  // Where a pane keeps its state: the group "Pane ID=<identifier in decimal>" in its window's
  // preferences group. Reading only looks it up; writing adds what is missing. Null without a
  // window or user settings, or, reading, when nothing was saved.
  std::shared_ptr<VelSys::PreferencesGroup> GetPanePreferencesGroup(bool forReading) const;

  // Contextual menus. Set-up runs from this pane (point in its content coordinates) up to the
  // root and then the window, each adding items; the choice travels the same way.
  void DoSetupContextualMenu(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point);
  void DoExecuteContextualMenu(VelUIMenuItem* item);
  void SetClickAndHoldDoesContextualMenu(bool enabled) { mClickAndHoldDoesContextualMenu = enabled; }
  bool GetClickAndHoldDoesContextualMenu() const { return mClickAndHoldDoesContextualMenu; }

  // Iterators over the children (optionally of one class identifier, 0: all) and the subtree.
  VelUISubPaneIterator GetFirstSubPane(unsigned int classID = 0);
  VelUISubPaneIterator GetLastSubPane(unsigned int classID = 0);
  VelUISubPaneIteratorRecursive GetFirstSubPaneRecursive(unsigned int classID = 0);

  // Drawing; invalidation asks the half only while VelUIApplication::sDoInvalidate is on.
  void Invalidate();
  void Invalidate(const Rectangle& area);
  void DrawNow();
  // Draws the pane and then its visible lightweight children, in child order; only in a window.
  void Draw(const Rectangle& area);
  VelUIDrawingImage* CreateImageOfPane() const;

  // Visibility and enabling. The deep forms also ask every ancestor.
  void Show() { SetVisible(true); }
  // Remembers the current size as the preferred one, then hides.
  void Hide();
  void SetVisible(bool visible);
  bool IsVisible() const { return mVisible; }
  bool IsDeepVisible() const;
  bool IsOnScreen() const;
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled; }
  bool IsDeepEnabled() const;
  // Shows the deep enabling on the native controls of the pane and its subtree.
  void UpdateEnabledState();

  // Focus: the platform owns it. SetFocus and RemoveFocus ask the half (or the focus delegate);
  // the change comes back as 'foin' or 'foou'.
  void SetFocus();
  void RemoveFocus();
  bool HasFocus() const;
  void GainedFocus();
  void LostFocus();
  // Links the window, its root pane and the panes down to the focused pane.
  void UpdatePaneCommandChain();
  // Bit 1: the pane takes the focus when clicked; bit 2: Tab reaches it.
  void SetFocusPolicy(unsigned int policy);
  unsigned int GetFocusPolicy() const { return mFocusPolicy; }
  void SetFocusFrameEnabled(bool enabled) { mFocusFrameEnabled = enabled; }
  bool IsFocusFrameEnabled() const { return mFocusFrameEnabled; }
  void SetFocusDelegate(VelUIPane* delegate) { mFocusDelegate = delegate; }
  VelUIPane* GetFocusDelegate() const { return mFocusDelegate; }

  // Events and keys.
  void HandleEvent(VelUIEvent& event) override;
  bool HandleRawKeyDown(const KeyboardActionParameters& parameters) { return HandleRawKeyDownSelf(parameters); }
  bool HandleUnicodeTextInput(const UnicodeTextInputParameters& parameters) { return HandleUnicodeTextInputSelf(parameters); }
  bool HandleKeyModifiersPress(unsigned int modifiers) { return HandleKeyModifiersPressSelf(modifiers); }
  bool HandleMouseWheelEvent(const MouseWheelActionParameters& parameters) { return HandleMouseWheelEventSelf(parameters); }

  // Actions the platform reports from native controls.
  void DoActivate(bool active) { DoActivateSelf(active); }
  void DoValueFieldChanged() { DoValueFieldChangedSelf(); }
  void DoValueFieldAccepted() { DoValueFieldAcceptedSelf(); }
  void DoTrackAction(short part) { DoTrackActionSelf(part); }
  // A field's typed text that it has not accepted yet. Commands that act on what the field
  // edits commit it first (VelUIApplication::CommitFocusedEdit).
  bool HasPendingEdit() const { return HasPendingEditSelf(); }
  // Accepts a pending edit as leaving the field does; true when there was none. False when the
  // field refused the text: it shows its value again, selected, and keeps the focus.
  bool CommitPendingEdit() { return CommitPendingEditSelf(); }
  void DoHitAction(const HitActionParameters& parameters);
  // Reaches every ancestor, each broadcasting 'pclc' when it is deep-enabled and deep-visible.
  void DoClickAction(const ClickActionParameters& parameters);

  // Mouse input from the window; locations as each operation says.
  void DoMouseButtonAction(const MouseButtonActionParameters& parameters);
  void DoTrackMouseAction(const TrackMouseActionParameters& parameters);
  void EnableMouseEvents(bool constrained);
  void DisableMouseEvents() { mWantsMouseEvents = false; }
  bool DoesWantMouseEvents() const { return mWantsMouseEvents; }
  bool AreMouseEventsConstrainedToPane() const { return mMouseEventsConstrained; }
  bool DragStartedInsidePane() const;
  // The pane under a point in window coordinates: the last-added child first.
  VelUIPane* GetPaneHitBy(const VelSys::TemplatePoint<int>& point);
  const VelUIPane* GetPaneHitBy(const VelSys::TemplatePoint<int>& point) const;
  void MouseEntered(bool dragging, unsigned int modifiers);
  void MouseExited(bool dragging, unsigned int modifiers);
  // The nearest deep-enabled pane upwards with a cursor of its own sets it; else the window.
  void SetCursor(unsigned int modifiers);
  void SetCursorID(unsigned int id) { mCursorID = id; }
  unsigned int GetCursorID() const { return mCursorID; }

  void SetAcceptDrops(bool accept) { SetAcceptDropsSelf(accept); }
  bool IsAcceptingDrops() const { return IsAcceptingDropsSelf(); }
  // Drag and drop as the platform drives it (VelUIDragSource, VelUIDragManager); each calls its
  // hook. Enter, hover and drop answer whether the pane takes the drag or the drop.
  void DragStart(VelUIDragStartParameter& parameter) { DragStartSelf(parameter); }
  bool DragEnter(VelUIDragParameter& parameter) { return DragEnterSelf(parameter); }
  bool DragHover(VelUIDragParameter& parameter) { return DragHoverSelf(parameter); }
  void DragLeave() { DragLeaveSelf(); }
  bool Drop(VelUIDropParameter& parameter) { return DropSelf(parameter); }
  void DragEnd(const VelUIDragEndParameter& parameter) { DragEndSelf(parameter); }
  // The hook's picture, else the half's picture of the pane; the caller owns it.
  VelUIDrawingImage* MakeDragImage(VelUIDrawingBase::OriginLocation origin) const;

  // The pane's platform half.
  VelUIPaneImp* GetImp() const { return mImp.get(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void StartModalModeSelf() override;
  void EndModalModeSelf() override;
  VelUIWindow* DoShowModalWindowSelf(VelUIModalizerObject* modal) override;

  virtual void RestoreLayoutSelf();
  virtual void SaveLayoutSelf();
  // After the pane's own rectangles are updated and before its children's.
  virtual void UpdateAllBoundsSelf();
  virtual void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const;
  virtual Rectangle GetInsetsSelf() const;
  virtual bool HasHeightForWidthSelf() const;
  virtual int GetHeightForWidthSelf(int width) const;
  // Positive moves move a border outward; `rearranging` is true for the Rearrange forms.
  virtual void MoveBordersSelf(int left, int top, int right, int bottom, bool rearranging);
  virtual void UpdateGeometrySelf();
  // Both answer whether the position changed.
  virtual bool ScrollToSelf(int horizontal, int vertical);
  virtual bool ScrollBySelf(int horizontal, int vertical);
  virtual void SetVisibleSelf(bool visible);
  virtual void EnableSelf();
  virtual void DisableSelf();
  bool ExecuteMenuItemDelegate(VelUIMenuItem& item) override;
  bool UpdateMenuItemDelegate(VelUIMenuItem& item) override;
  virtual void DrawSelf(const Rectangle& area);
  virtual void SetIDSelf(unsigned int id);
  virtual Uni16String GetTextSelf() const;
  // Answers false when the text is unchanged.
  virtual bool SetTextSelf(const Uni16String& text);
  bool HandleRawKeyDownSelf(const KeyboardActionParameters& parameters) override;
  bool HandleUnicodeTextInputSelf(const UnicodeTextInputParameters& parameters) override;
  virtual bool HandleKeyModifiersPressSelf(unsigned int modifiers);
  virtual bool HandleMouseWheelEventSelf(const MouseWheelActionParameters& parameters);
  virtual bool HandleAutoScrollEventSelf(const AutoScrollParameters& parameters);
  virtual void DoActivateSelf(bool active);
  virtual void DoValueFieldChangedSelf();
  virtual void DoValueFieldAcceptedSelf();
  virtual bool HasPendingEditSelf() const;
  virtual bool CommitPendingEditSelf();
  virtual void DoHitActionSelf(const HitActionParameters& parameters);
  virtual void DoTrackActionSelf(short part);
  virtual void DoClickActionSelf(const ClickActionParameters& parameters);
  virtual void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters);
  virtual void DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters);
  virtual void MouseEnteredSelf(bool dragging, unsigned int modifiers);
  virtual void MouseExitedSelf(bool dragging, unsigned int modifiers);
  virtual void GainedFocusSelf();
  virtual void LostFocusSelf();
  virtual void DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point);
  virtual void DoExecuteContextualMenuSelf(VelUIMenuItem* item);
  virtual void SetAcceptDropsSelf(bool accept);
  virtual bool IsAcceptingDropsSelf() const;
  // Base: no data (no drag), refuse the drag and the drop, no picture of its own.
  virtual void DragStartSelf(VelUIDragStartParameter& parameter);
  virtual bool DragEnterSelf(VelUIDragParameter& parameter);
  virtual bool DragHoverSelf(VelUIDragParameter& parameter);
  virtual void DragLeaveSelf();
  virtual bool DropSelf(VelUIDropParameter& parameter);
  virtual void DragEndSelf(const VelUIDragEndParameter& parameter);
  virtual VelUIDrawingImage* MakeDragImageSelf(VelUIDrawingBase::OriginLocation origin) const;

private:
  // The shared first step of the constructors.
  VelUIPane(VelUIPane* parent, unsigned int id);
  void CreatePane();
  void JoinParent(VelUIPane* parent);
  void LeaveWindow();
  void SetGeneratedID();
  static void RaiseHighestID(unsigned int id);
  VelSys::TemplatePoint<int> WindowContentOrigin() const;
  VelSys::TemplatePoint<int> GlobalContentOrigin() const;
  static VelSys::TemplatePoint<int> Negated(const VelSys::TemplatePoint<int>& point) { return {-point.v, -point.h}; }
  template <class T>
  static void Offset(VelSys::TemplatePoint<T>& point, const VelSys::TemplatePoint<int>& by)
  {
    point.v += by.v;
    point.h += by.h;
  }
  // The last member of the focus-delegate chain (the pane itself without a delegate).
  const VelUIPane* LastFocusDelegate() const;
  bool IsBelowOrSelf(const VelUIPane* ancestor) const;
  void RememberCurrentSizeAsPreferred();
  void ChangeLocalBounds(const Rectangle& bounds, bool rearranging);
  void ResizeKeepingOrigin(unsigned int width, unsigned int height, bool rearranging);

  unsigned int mID = 0;
  bool mIDGenerated = false;
  VelUIPane* mParent = nullptr;
  std::vector<VelUIPane*> mSubPanes; // owned
  unsigned int mMinimumWidth = 0, mMinimumHeight = 0;
  unsigned int mMaximumWidth = 32000, mMaximumHeight = 32000;
  unsigned int mPreferredWidth = 0, mPreferredHeight = 0;
  Rectangle mLocalBounds;
  Rectangle mWindowBounds;
  Rectangle mGlobalBounds;
  Rectangle mContentBounds;
  unsigned int mScrollStepH = 10, mScrollStepV = 10;
  unsigned int mScrollSnapH = 1, mScrollSnapV = 1;
  bool mDefaultContentSize = true;
  bool mWantsMouseEvents = false;
  bool mMouseEventsConstrained = true;
  unsigned int mThemeID = 0;
  VelUITheme* mTheme = nullptr;
  VelUIThemeOptions mThemeOptions;
  unsigned int mCursorID = 0;
  Uni16String mTooltip;
  bool mTooltipEnabled = true;
  bool mClickAndHoldDoesContextualMenu = false;
  Rectangle mClipRect;
  bool mClipped = false;
  std::unique_ptr<VelUILayout> mLayout;
  VelUIWindow* mWindow = nullptr;
  bool mVisible = true;
  bool mEnabled = false;
  unsigned int mFocusPolicy = 0;
  VelUIPane* mFocusDelegate = nullptr;
  bool mFocusFrameEnabled = false;
  bool mHasFocus = false;
  bool mAcceptingDrops = false;
  Rectangle mAutoScrollExtents{10, 10, 10, 10};
  bool mAutoScrollEnabled = true;
  bool mMouseWheelScrollable = false;
  bool mDeletePending = false;
  std::unique_ptr<VelUIPaneImp> mImp;
  mutable std::shared_ptr<const void> mLifeToken; // made on the first request
};

// The pane behind a broadcaster; null for null or for any other broadcaster.
VelUIPane* BroadcasterToPane(const VelSys::Broadcaster* broadcaster);

// The pane's platform half, and whether it has no native element (the toolkit draws it).
VelUIPaneImp* GetPaneImp(const VelUIPane& pane);
bool IsPaneLightweight(const VelUIPane& pane);

} // namespace VelUI
