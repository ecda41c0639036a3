/*
 * Runs a window as two halves: a platform half (mImp) that holds the native frame, and a tree of
 * panes that takes the input. Creation makes the native window, then the root pane, lists the
 * window and restores its saved layout. Geometry changes go to the platform half first and are
 * read back by SyncWithPlatformWindow, so mClientRectangle and the root pane follow what the
 * platform granted. Closing is separate from deletion: DelayedDelete hides the window and posts a
 * 'deld' event, and HandleEvent deletes it, later still if its own modal loop is running. Code
 * that calls out and may lose the window meanwhile watches mAlive.
 */
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Core/VelUIIdleRepeater.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIDesktop.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIPlatform.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIRunningModalLoops.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <algorithm>
#include <string>

namespace VelUI {

using VelSys::FourCC;

namespace {

// The mask picks out bits 8 to 11 of the layer, and the other bits do not matter to the test:
// 0x1207 & 0xF00 is 0x200, so such a layer counts as floating.
constexpr unsigned int kLayerMask = 0xF00;
constexpr unsigned int kFloatingLayer = 0x200;
// Modifier bits that make a key "with modifiers": Command, Shift, Option, Control, space bar.
constexpr unsigned int kModifierMask = 0x80001B00u;
constexpr unsigned int kCommand = 0x100;
constexpr unsigned int kKeyReturn = 36;
constexpr unsigned int kKeyEnter = 76;
constexpr unsigned int kKeyEscape = 53;
constexpr unsigned int kKeyPeriod = 47;
// One of these bits is enough to turn on SaveLayout and RestoreLayout; with none of them set both
// return at once.
constexpr VelUIWindow::RestoreWindowLayout kEnablingOptions =
    VelUIWindow::kRestoreLayoutOneGroup | VelUIWindow::kRestoreLayoutSize | VelUIWindow::kRestoreLayoutEnabled;
// Where the screens of the application lie: all of them, and the active one.
constexpr int kAllScreens = -2;
constexpr int kActiveScreen = -3;
// The room a window manager's frame takes around a window that is not shown yet, which has none.
constexpr int kAssumedTitleHeight = 32;
constexpr int kAssumedBorder = 8;

// Moves the frame onto the screens: the far edges first, so that the top-left corner wins when
// it does not fit.
void MoveOntoScreens(VelSys::TemplateRectangle<int>& frame)
{
  // With screens from 0 to 1000 across, a frame from 900 to 2100 first moves by -1100 to
  // -200..1000, then by 200 to 0..1200. It keeps its size and hangs over on the right.
  const VelSys::TemplateRectangle<int> screens = VelUIScreen::GetApplicationUsableBounds(kAllScreens);
  // Empty bounds would pull the frame to a meaningless place, so it stays where it is.
  if (screens.IsEmpty())
    return;
  if (frame.right > screens.right)
    frame.MoveBy(screens.right - frame.right, 0);
  if (frame.bottom > screens.bottom)
    frame.MoveBy(0, screens.bottom - frame.bottom);
  if (frame.left < screens.left)
    frame.MoveBy(screens.left - frame.left, 0);
  if (frame.top < screens.top)
    frame.MoveBy(0, screens.top - frame.top);
}

// The highest byte becomes the first character: 0x41424344 gives "ABCD". The result names the
// window's group in the preferences, so changing this would lose the saved layouts.
std::string FourCharName(unsigned int code)
{
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code)};
}

// A stored dimension: 0 (and a damaged negative value) keeps the current one.
unsigned int StoredDimension(int stored, int current)
{
  // With a current 200, a stored 300 gives 300, and a stored 0 or -5 gives 200. A negative current
  // value becomes 0, since the cast would turn it into a huge number.
  return static_cast<unsigned int>(stored > 0 ? stored : std::max(current, 0));
}

// Takes the rectangle by value, so the caller's own stays unmoved.
VelSys::TemplateRectangle<int> Moved(VelSys::TemplateRectangle<int> rectangle, int horizontal, int vertical)
{
  rectangle.MoveBy(horizontal, vertical);
  return rectangle;
}

} // namespace

// Updates the toolbar once the window is out of modal mode, at the next idle moment.
class VelUIWindow::ToolbarUpdater : public VelUIIdleRepeater {
public:
  // Keeps a plain reference to the window. The window owns the updater and resets it in its
  // destructor, so the reference stays good.
  explicit ToolbarUpdater(VelUIWindow& window) : VelUIIdleRepeater(0.1), mWindow(window) {}

protected:
  void ExecuteSelf() override
  {
    // Returning without Stop keeps the repeater going, so the update is tried again on a later
    // turn.
    if (mWindow.IsModalModeActive())
      return;
    mWindow.UpdateToolbar();
    Stop();
    // The window owns this object, and freeing it here would destroy it in the middle of its own
    // call. Parking it in mFinishedToolbarUpdater keeps it alive; the next EndModalModeSelf or the
    // window's destructor frees it.
    mWindow.mFinishedToolbarUpdater = std::move(mWindow.mToolbarUpdater);
  }

private:
  VelUIWindow& mWindow;
};

// Construction and destruction -------------------------------------------------------------------

VelUIWindow::VelUIWindow(unsigned int layer, unsigned int id, const char* table)
    : VelUIWindow(layer, id, table, VelUIImpFactory::Instance()->CreateWindowImp(this))
{
}

// The identifier serves as the first localisation context as well. Create runs inside the
// constructor, so the hooks it reaches are this class's own and not those of a derived class.
VelUIWindow::VelUIWindow(unsigned int layer, unsigned int id, const char* table, std::unique_ptr<VelUIWindowImp> half)
    : VelUIModalizerObject(FourCC("null")), mLocalizationContext(id), mTable(table), mLayer(layer), mID(id),
      mImp(std::move(half))
{
  Create();
}

// Leaves out Create: after this constructor the window has no native window made here, no root
// pane and no place in the window list.
VelUIWindow::VelUIWindow(std::unique_ptr<VelUIWindowImp> half)
    : VelUIModalizerObject(FourCC("null")), mLocalizationContext(FourCC("null")), mID(FourCC("null")),
      mImp(std::move(half))
{
}

// The native window has to exist before InitWindow, which reads its client rectangle. The starting
// rectangle is top, left, bottom, right, so 200 by 200, until the layout or a later call changes
// it.
void VelUIWindow::Create()
{
  if (mImp)
    mImp->Create(mLayer, Rectangle(50, 50, 250, 250));
  InitWindow();
  // A floating window is hidden when closed, so it can be shown again. It uses one saved group for
  // its identifier, and RestoreLayout may already show it here if it was saved as visible.
  if ((mLayer & kLayerMask) == kFloatingLayer) {
    mHideOnClose = true;
    mRestoreOptions = kRestoreLayoutOneGroup | kRestoreLayoutSize;
    RestoreLayout();
  } else if (!(mRestoreOptions & kRestoreLayoutNotOnRemove)) {
    RestoreLayout();
  }
}

void VelUIWindow::InitWindow()
{
  if ((mLayer & kLayerMask) == kFloatingLayer)
    mThemeVariant = 2;
  mClientRectangle = mImp ? mImp->GetClientRectangle() : Rectangle();
  mWindowPane = std::make_unique<VelUIPaneWindowPane>(this, mClientRectangle);
  mWindowPane->SetThemeID(FourCC(GetWindowKind() == 1 ? "docu" : "dlog"), nullptr);
  // Listed before Initialize and the 'cwin' message, so code that these reach already finds the
  // window in the list.
  VelUIWindowList::AddWindow(this);
  try {
    if (mImp)
      mImp->Initialize();
    const Rectangle& paneBounds = mWindowPane->GetLocalBounds();
    // Takes the larger of the platform's client area and the pane: a client width of 200 and a
    // pane width of 320 give 320. The 0 keeps a negative width from becoming huge in the cast.
    const unsigned int width = static_cast<unsigned int>(std::max({mClientRectangle.GetWidth(), paneBounds.GetWidth(), 0}));
    const unsigned int height =
        static_cast<unsigned int>(std::max({mClientRectangle.GetHeight(), paneBounds.GetHeight(), 0}));
    mWindowPane->SetSize(width, height);
    SetSize(width, height);
    DoSendMessage(FourCC("cwin"));
  } catch (...) {
    // A window that failed to come about must not stay listed: the list would keep a dangling pointer.
    VelUIWindowList::ForgetWindow(this);
    // The destructor does not run for an object whose constructor throws, so the unlisting could
    // not be left to it.
    throw;
  }
}

VelUIWindow::~VelUIWindow()
{
  // The application's pointer to the window last under the mouse would otherwise outlive the
  // window.
  if (VelUIApplication::sPreviousWindowUnderMouse == this)
    VelUIApplication::sPreviousWindowUnderMouse = nullptr;
  VelUIWindowList::RemoveWindow(this);
  if (mImp) {
    mHiddenByCleanDesktop = false;
    // The derived part is already gone here, so the hide hooks that run are this class's own.
    // DelayedDelete hides the window earlier, while the object is still whole.
    if (IsVisible())
      RunHideSequence();
    mImp->Finalize();
  }
  // Both updaters hold a reference to this window, so they go before the parts they might use.
  mToolbarUpdater.reset();
  mFinishedToolbarUpdater.reset();
  // A document still holding this window forgets it rather than reach it later.
  if (mDocument)
    mDocument->ForgetWindow(this);
  // The panes still ask this window about its default focused pane while they go.
  mWindowPane.reset();
  // The half goes after the panes, so a call they make into the window on their way out still
  // finds it.
  mImp.reset();
}

// Showing and hiding ------------------------------------------------------------------------------

void VelUIWindow::Show(VelUIWindow* parent) { RunShowSequence(parent); }

void VelUIWindow::Hide()
{
  // Cleared even when the window is already hidden: an explicit hide must not be undone by
  // DoRestoreCleanDesktop.
  mHiddenByCleanDesktop = false;
  RunHideSequence();
}

void VelUIWindow::RunShowSequence(VelUIWindow* parent)
{
  // Showing a visible window does nothing, so the before and after hooks run once for a real
  // change and not for a repeated call.
  if (IsVisible())
    return;
  ShowSelfBefore();
  mHiddenByCleanDesktop = false;
  ShowSelf(parent);
  WindowStateChanged();
  ShowSelfAfter();
}

void VelUIWindow::RunHideSequence()
{
  if (!IsVisible())
    return;
  HideSelfBefore();
  HideSelf();
  WindowStateChanged();
  HideSelfAfter();
}

void VelUIWindow::WindowStateChanged()
{
  // Runs after the native window has changed state, because a floating window's place in the
  // command chain depends on IsVisible. Called earlier, it would work with the old answer.
  if (VelUIDesktop::sInstance)
    VelUIDesktop::sInstance->SynchronizeWindowMenu();
  VelUIWindowList::UpdateWindowCommandChain();
}

void VelUIWindow::Reveal()
{
  // The show sequence does nothing for a visible window, so moving to the front is a separate step
  // that happens in both cases.
  RunShowSequence(nullptr);
  if (mImp)
    mImp->MoveToFront();
}

// Without a platform half there is no drawing to wait for, and the task runs before this returns.
void VelUIWindow::CallWhenDrawn(std::function<void()> task)
{
  if (mImp)
    mImp->CallWhenDrawn(std::move(task));
  else
    task();
}

void VelUIWindow::DoCleanDesktop()
{
  // The mark goes to a window that this call hides itself. One that was already hidden loses it,
  // so DoRestoreCleanDesktop will not show it.
  if (IsVisible()) {
    RunHideSequence();
    mHiddenByCleanDesktop = true;
  } else {
    mHiddenByCleanDesktop = false;
  }
}

void VelUIWindow::DoRestoreCleanDesktop()
{
  if (IsVisible() || !mHiddenByCleanDesktop)
    return;
  mHiddenByCleanDesktop = false;
  RunShowSequence(nullptr);
}

// A window without a platform half counts as hidden, so the hide sequence is skipped for it.
bool VelUIWindow::IsVisible() const { return mImp && mImp->IsVisible(); }
bool VelUIWindow::IsMinimized() const { return mImp && mImp->IsMinimized(); }

void VelUIWindow::MoveToFront()
{
  if (mImp)
    mImp->MoveToFront();
}

void VelUIWindow::MoveToBack()
{
  if (mImp)
    mImp->MoveToBack();
}

void VelUIWindow::ForceFocus()
{
  if (!mImp)
    return;
  mImp->MoveToFront();
  mImp->ForceFocus();
}

bool VelUIWindow::IsInFrontOf(const VelUIWindow* other) const
{
  // A higher index in the window list means nearer to the front.
  return VelUIWindowList::GetWindowIndex(this) > VelUIWindowList::GetWindowIndex(other);
}

void VelUIWindow::ShowSelf(VelUIWindow* parent)
{
  if (mImp)
    mImp->Show(parent);
}

void VelUIWindow::HideSelf()
{
  if (mImp)
    mImp->Hide();
}

void VelUIWindow::ShowSelfBefore() {}
void VelUIWindow::ShowSelfAfter() {}
void VelUIWindow::HideSelfBefore() {}
void VelUIWindow::HideSelfAfter() {}

// Closing -----------------------------------------------------------------------------------------

bool VelUIWindow::DoClose()
{
  if (mDocument && !mDocument->CheckIfWindowCanClose(this))
    return false;
  // DoCloseSelf passes the close to the modal handler first, and the modal state is asked
  // afterwards; a window still in modal mode then stays open.
  if (!DoCloseSelf() || IsModalModeActive())
    return false;
  if (mHideOnClose) {
    mHiddenByCleanDesktop = false;
    RunHideSequence();
    return false;
  }
  // True tells the caller to delete the window, as ExecuteMenuItemSelf does through DelayedDelete.
  // False covers a refusal, a mere hide and a window just taken out of its document.
  if (!mDocument)
    return true;
  VelUIDocument* document = mDocument;
  // Cleared before RemoveWindow, so whatever the document calls back in the meantime sees a window
  // without a document.
  mDocument = nullptr;
  document->RemoveWindow(this);
  if (document->IsInCommandChain())
    document->RemoveFromCommandChain();
  SetDocumentSelf(nullptr);
  return false;
}

bool VelUIWindow::DoCloseSelf()
{
  if (VelUIModalizableObject* handler = GetModalModeHandler())
    handler->DoCloseModalWindow(this);
  return true;
}

// Asks without closing: the document may refuse first, then the window's own hook. Unlike DoClose
// it changes nothing here.
bool VelUIWindow::CheckIfWindowCanClose()
{
  if (mDocument && !mDocument->CheckIfWindowCanClose(this))
    return false;
  return CheckIfWindowCanCloseSelf();
}

bool VelUIWindow::CheckIfWindowCanCloseSelf() { return true; }

void VelUIWindow::DelayedDelete()
{
  // A second request is ignored, so one deletion is under way at a time.
  if (mDeletePending)
    return;
  mDeletePending = true;
  mHiddenByCleanDesktop = false;
  // Deleted inside its own modal loop without an answer (its owner went): the loop would run on
  // for a window that is gone, and the one that showed it would stay in modal mode.
  const bool unanswered = QuitUnansweredModalLoops(this);
  // The window disappears at once although the object lives until the event arrives. Hiding here
  // also lets a derived class's hooks take part.
  RunHideSequence();
  StopListening();
  if (unanswered) {
    const std::weak_ptr<int> alive = mAlive;
    if (VelUIModalizableObject* handler = GetModalModeHandler())
      handler->DoCloseModalWindow(this);
    if (alive.expired())
      return; // the one told of the close deleted the window
  }
  PostDeletion();
}

void VelUIWindow::PostDeletion()
{
  // The handler captures a weak pointer beside the raw one. If the window was deleted before the
  // event comes round, the pointer has expired and the event is dropped instead of reaching freed
  // memory.
  if (gApplication)
    gApplication->PostEvent(new VelUIEvent(FourCC("deld")), [this, alive = std::weak_ptr<int>(mAlive)](VelUIEvent& event) {
      if (!alive.expired())
        HandleEvent(event);
    });
}

void VelUIWindow::LeaveModalLoop()
{
  // Loops may be nested: going from 2 to 1 does nothing, and going from 1 to 0 posts again the
  // deletion that HandleEvent put off. Each call must match one earlier increase of the depth.
  if (--mModalLoopDepth == 0 && mDeleteAfterModalLoop) {
    mDeleteAfterModalLoop = false;
    PostDeletion();
  }
}

bool VelUIWindow::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  if (item.GetCommandID() != FourCC("clos") || (mLayer & kLayerMask) == kFloatingLayer)
    return false;
  if (DoClose())
    DelayedDelete();
  // The command counts as handled even when the close was refused, so it is not offered to another
  // commander.
  return true;
}

bool VelUIWindow::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  // The same test as in ExecuteMenuItemSelf. The two must stay alike, or the item would be enabled
  // for a window that does not carry it out.
  if (item.GetCommandID() != FourCC("clos") || (mLayer & kLayerMask) == kFloatingLayer)
    return false;
  item.Enable();
  return true;
}

// Content -----------------------------------------------------------------------------------------

void VelUIWindow::SetWindowPane(std::unique_ptr<VelUIPane> pane)
{
  // The window owns the pane, and the previous tree is destroyed by this assignment. Null leaves
  // the window without content, which is why other methods test mWindowPane.
  mWindowPane = std::move(pane);
  if (mWindowPane)
    mWindowPane->SetWindow(this);
}

VelUIPane* VelUIWindow::GetSubPaneByIDRecursive(unsigned int id) const
{
  return mWindowPane ? mWindowPane->GetSubPaneByIDRecursive(id) : nullptr;
}

unsigned int VelUIWindow::GetFreeRangeOfPaneIDs(unsigned int first) const
{
  return mWindowPane ? VelUIPane::GetFreeRangeOfPaneIDs(first) : first;
}

void VelUIWindow::AdjustToStandardSize()
{
  if (mWindowPane)
    mWindowPane->AdjustToStandardSize();
}

// The copy is a temporary, which selects the moving overload below, so comparing and passing on
// the title is written once.
void VelUIWindow::SetText(const Uni16String& text) { SetText(Uni16String(text)); }

void VelUIWindow::SetText(Uni16String&& text)
{
  if (text == mTitle)
    return;
  mTitle = std::move(text);
  // Passes mTitle and not the parameter, whose content has just been moved away.
  if (mImp)
    mImp->SetText(mTitle);
}

namespace {

// The focused pane when it lies in the window.
VelUIPane* FocusedPaneIn(const VelUIWindow& window)
{
  // The application keeps one focused pane for all windows, so a pane that belongs to another
  // window counts as none here.
  VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
  return focused && focused->GetWindow() == &window ? focused : nullptr;
}

} // namespace

bool VelUIWindow::HasFocusedEdit() const
{
  const VelUIPane* focused = FocusedPaneIn(*this);
  return focused && focused->HasPendingEdit();
}

bool VelUIWindow::CommitFocusedEdit()
{
  VelUIPane* focused = FocusedPaneIn(*this);
  // Nothing focused means nothing to commit and counts as success, so a caller can simply go on
  // when the answer is true.
  return !focused || focused->CommitPendingEdit();
}

void VelUIWindow::SetDirty(bool dirty)
{
  if (dirty == mDirty)
    return;
  mDirty = dirty;
  if (mImp)
    mImp->SetDirty(dirty);
}

void VelUIWindow::SetDocumentFileSpec(const VelSys::FileSpec& file)
{
  if (mImp)
    mImp->SetDocumentFileSpec(file);
}

void VelUIWindow::LeaveDocument()
{
  VelUIDocument* former = mDocument;
  if (!former)
    return;
  // The pointer is cleared before the document is told, as in DoClose. The document is used again
  // after RemoveWindow, so it has to outlive that call.
  mDocument = nullptr;
  former->RemoveWindow(this);
  if (former->IsInCommandChain())
    former->RemoveFromCommandChain();
}

void VelUIWindow::SetDocument(VelUIDocument* document)
{
  // The old document is left first even when the new one is the same. With null the window just
  // stays without a document, and SetDocumentSelf is still told.
  LeaveDocument();
  mDocument = document;
  if (document) {
    document->AddWindow(this);
    // The window takes over the changed mark of the document it joins.
    SetDirty(document->IsDirty());
    if (NeedsToBeInCommandChainSelf())
      VelUIDocumentList::UpdateDocumentCommandChain(document);
  }
  SetDocumentSelf(document);
}

void VelUIWindow::UpdateCommandChain()
{
  if (mDocument && NeedsToBeInCommandChainSelf())
    VelUIDocumentList::UpdateDocumentCommandChain(mDocument);
}

void VelUIWindow::SetDocumentSelf(VelUIDocument*) {}

int VelUIWindow::GetActiveState() const { return mImp && mImp->GetActiveState() ? 1 : 0; }

void VelUIWindow::SetCursor(unsigned int modifiers)
{
  // An identifier of 0 means the window has no cursor of its own. The application is asked in both
  // cases, after the window.
  if (mCursorID != 0)
    VelUICursor::SetCursor(mCursorID);
  if (gApplication)
    gApplication->SetCursor(modifiers);
}

VelUIPane* VelUIWindow::FindUsablePane(unsigned int id) const
{
  VelUIPane* pane = GetSubPaneByIDRecursive(id);
  // A disabled or hidden pane counts as not found, so a key cannot trigger a button that the mouse
  // could not.
  return pane && pane->IsDeepEnabled() && pane->IsDeepVisible() ? pane : nullptr;
}

void VelUIWindow::MarkButton(unsigned int id, bool accept, bool on) const
{
  if (id == 0)
    return;
  // An identifier that belongs to no pane, or to a pane that is not a button, is passed over.
  if (auto* button = dynamic_cast<VelUIPaneButton*>(GetSubPaneByIDRecursive(id))) {
    if (accept)
      button->MakeAcceptButton(on);
    else
      button->MakeRejectButton(on);
  }
}

void VelUIWindow::SetAcceptPaneID(unsigned int id)
{
  // The old button is unmarked before the identifier changes, since afterwards it could no longer
  // be found. Setting the same identifier again switches the mark off and on.
  MarkButton(mAcceptPaneID, true, false);
  mAcceptPaneID = id;
  MarkButton(mAcceptPaneID, true, true);
}

void VelUIWindow::SetRejectPaneID(unsigned int id)
{
  MarkButton(mRejectPaneID, false, false);
  mRejectPaneID = id;
  MarkButton(mRejectPaneID, false, true);
}

void VelUIWindow::SetToolbar(std::shared_ptr<VelUIToolbar> toolbar)
{
  // The platform half changes over while mToolbar still holds the old toolbar, so that one is not
  // freed while the half is letting go of it.
  if (mImp)
    mImp->SetToolbar(toolbar.get());
  mToolbar = std::move(toolbar);
}

void VelUIWindow::UpdateToolbar()
{
  if (mToolbar)
    mToolbar->Update(*this);
}

// The updater moves itself out of mToolbarUpdater once it has done its work, so an empty pointer
// also means that nothing is pending.
bool VelUIWindow::IsToolbarUpdatePending() const { return mToolbarUpdater && mToolbarUpdater->IsRepeating(); }

void VelUIWindow::SetToolbarVisible(bool visible)
{
  if (mImp)
    mImp->SetToolbarVisible(visible);
}

bool VelUIWindow::IsToolbarVisible() const { return mImp && mImp->IsToolbarVisible(); }

// Localisation ------------------------------------------------------------------------------------

void VelUIWindow::SetLocalizationSetup(unsigned int context, const char* table)
{
  // Keeps the pointer to the table name and not a copy, so the string must live as long as this
  // setup is in use or on the stack.
  mLocalizationContext = context;
  mTable = table;
}

void VelUIWindow::PushLocalizationSetup(unsigned int context, const char* table)
{
  // Saves the setup in force and then replaces it; the stack holds the earlier setups, not the
  // current one.
  mLocalizationStack.push_back({mLocalizationContext, mTable});
  SetLocalizationSetup(context, table);
}

void VelUIWindow::PopLocalizationSetup()
{
  // A pop without a matching push leaves the setup as it is.
  if (mLocalizationStack.empty())
    return;
  const LocalizationStackItem item = mLocalizationStack.back();
  mLocalizationStack.pop_back();
  SetLocalizationSetup(item.context, item.table);
}

unsigned int VelUIWindow::GetLocalizationContext() const
{
  // Gives the context from before the first push, while the string lookups use the current one.
  // With context 1, after pushing 2 and then 3, the stack holds 1 and 2; this answers 1 and the
  // lookups use 3.
  return mLocalizationStack.empty() ? mLocalizationContext : mLocalizationStack.front().context;
}

void VelUIWindow::GetLocalizedString(unsigned int key, Uni16Char* out, std::size_t capacity) const
{
  VelUILocalization::GetLocalizedString(FourCC("wind"), mLocalizationContext, key, nullptr, mTable, out, capacity);
}

void VelUIWindow::GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity) const
{
  VelUILocalization::GetLocalizedString(FourCC("wind"), mLocalizationContext, key ? key : "", mTable, out, capacity);
}

Uni16String VelUIWindow::GetLocalizedStringAsUni16String(const char* key) const
{
  return VelUILocalization::GetString(FourCC("wind"), mLocalizationContext, key ? key : "", mTable ? mTable : "");
}

// Events and commands -----------------------------------------------------------------------------

void VelUIWindow::HandleEvent(VelUIEvent& event)
{
  const unsigned int type = event.GetType();
  if (type == FourCC("actw")) {
    // An activated window gives the focus back to the pane that 'foin' last recorded.
    if (mDefaultFocusedPane)
      mDefaultFocusedPane->SetFocus();
    if (mWindowPane)
      mWindowPane->Invalidate();
  } else if (type == FourCC("dacw")) {
    if (mWindowPane)
      mWindowPane->Invalidate();
  } else if (type == FourCC("deld")) {
    event.Handled();
    // Delivered inside the window's own modal loop (the loop turns once more after its answer):
    // the code that showed the window reads the answer once the loop has returned.
    if (mModalLoopDepth > 0) {
      mDeleteAfterModalLoop = true;
      return;
    }
    // Nothing of the window may be touched after this, so the code returns at once instead of
    // going on to the base class's HandleEvent.
    delete this;
    return;
  } else if (type == FourCC("foin")) {
    auto* paneEvent = dynamic_cast<VelUIPointerEvent<VelUIPane>*>(&event);
    VelUIPane* pane = paneEvent ? paneEvent->GetPointer() : nullptr;
    // An event without a pane pointer stores null, so the next activation moves no focus.
    // Listeners hear of the change through 'pgfo' in either case.
    mDefaultFocusedPane = pane;
    VelSys::BroadcastSingleParameter<VelUIPane*> parameter(pane);
    DoSendMessage(FourCC("pgfo"), &parameter);
  } else if (type == FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event)) {
      // Modifier bits outside the mask are dropped, so they do not stop Return or Escape from
      // working.
      const unsigned int modifiers = key->GetModifiers() & kModifierMask;
      bool chosen = false;
      unsigned int id = 0;
      if (modifiers == 0 && (key->GetKey() == kKeyReturn || key->GetKey() == kKeyEnter))
        chosen = true, id = mAcceptPaneID;
      else if ((modifiers == 0 && key->GetKey() == kKeyEscape) || (modifiers == kCommand && key->GetKey() == kKeyPeriod))
        chosen = true, id = mRejectPaneID;
      // With no pane identifier set, the key goes on to the base class. With one set, the key is
      // used up even if the pane is not usable at the moment, so nothing else reacts to it.
      if (chosen && id != 0) {
        if (VelUIPane* pane = FindUsablePane(id))
          pane->DoHitAction({0, key->GetModifiers()});
        event.Handled();
        return;
      }
    }
  }
  VelUICommander::HandleEvent(event);
}

bool VelUIWindow::ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long, VelSys::BroadcastParameter*)
{
  return true;
}

bool VelUIWindow::HandleRawKeyDownSelf(const KeyboardActionParameters&) { return false; }

bool VelUIWindow::NeedsToBeInCommandChainSelf() const
{
  // A floating window keeps its place while a clean desktop hides it. Other windows must be active
  // and outside modal mode.
  if ((mLayer & kLayerMask) == kFloatingLayer)
    return IsVisible() || mHiddenByCleanDesktop;
  return GetActiveState() == 1 && !IsModalModeActive();
}

void VelUIWindow::StartModalModeSelf() { UpdateCommandChain(); }

void VelUIWindow::EndModalModeSelf()
{
  ReactivateCommander();
  UpdateCommandChain();
  // Frees the updater parked by the previous round. The new one then replaces an updater that is
  // still waiting, so at most one is pending.
  mFinishedToolbarUpdater.reset();
  mToolbarUpdater = std::make_unique<ToolbarUpdater>(*this);
  mToolbarUpdater->Start();
}

VelUIWindow* VelUIWindow::DoShowModalWindowSelf(VelUIModalizerObject*) { return this; }
void VelUIWindow::DoCloseModalWindowSelf(VelUIModalizerObject*) {}

void VelUIWindow::DoSetupContextualMenuSelf(VelUIMenu*, const Point&) {}
void VelUIWindow::DoExecuteContextualMenuSelf(VelUIMenuItem*) {}
void VelUIWindow::DoSetupWindowPathPopUpMenuSelf(VelUIMenu*) {}
void VelUIWindow::DoExecuteWindowPathPopUpMenuSelf(VelUIMenuItem*) {}

// Mouse -------------------------------------------------------------------------------------------

template <class Event>
Event VelUIWindow::Relative(const Event& parameters) const
{
  // Asks the platform half for the current rectangle, as mClientRectangle is a copy taken at the
  // last synchronisation. With the client area at left 100, a pointer at 130 becomes 30.
  const Rectangle client = mImp ? mImp->GetClientRectangle() : mClientRectangle;
  Event relative = parameters;
  relative.vertical -= client.top;
  relative.horizontal -= client.left;
  return relative;
}

bool VelUIWindow::OnMouseDown(const MouseButtonActionParameters& parameters)
{
  const MouseButtonActionParameters relative = Relative(parameters);
  const Point at{static_cast<int>(relative.vertical), static_cast<int>(relative.horizontal)};
  VelUIPane* hit = mWindowPane ? mWindowPane->GetPaneHitBy(at) : nullptr;
  // Remembered before the hooks run, so they can already see where a drag would begin.
  if (parameters.button == 0)
    mDragStartPane = hit;
  // The hooks may delete the window; mAlive expires with it, and no member may be read after that.
  const std::weak_ptr<int> alive = mAlive;
  DoMouseButtonAction(relative);
  if (alive.expired())
    return false;
  // The hooks may have removed the pane; look again.
  hit = mWindowPane ? mWindowPane->GetPaneHitBy(at) : nullptr;
  // Waiting for a held click starts for a plain single click on a pane below the root. The helper
  // gets the original position and not the one relative to the window.
  if (parameters.modifiers == 0 && parameters.button == 0 && parameters.clickCount == 1 && hit && hit != mWindowPane.get())
    ClickAndHoldHelper::Instance()->MouseDownOnPane(
        hit, {static_cast<int>(parameters.vertical), static_cast<int>(parameters.horizontal)});
  return false;
}

bool VelUIWindow::OnMouseUp(const MouseButtonActionParameters& parameters)
{
  // Uses an existing helper and creates none just to cancel a wait that cannot be running.
  if (ClickAndHoldHelper* helper = ClickAndHoldHelper::ExistingInstance())
    helper->AbortClickAndHoldWait();
  const std::weak_ptr<int> alive = mAlive;
  DoMouseButtonAction(Relative(parameters));
  if (alive.expired())
    return false;
  // Cleared after the action, so the hooks can still read the pane where the drag began.
  if (parameters.button == 0)
    mDragStartPane = nullptr;
  return false;
}

bool VelUIWindow::OnMouseMoved(const TrackMouseActionParameters& parameters)
{
  DoTrackMouseAction(Relative(parameters));
  return false;
}

bool VelUIWindow::OnMouseDragged(const TrackMouseActionParameters& parameters) { return OnMouseMoved(parameters); }

bool VelUIWindow::OnMouseWheelMoved(const MouseWheelActionParameters& parameters)
{
  if (!mWindowPane)
    return false;
  MouseWheelActionParameters relative = parameters;
  relative.vertical = static_cast<int>(parameters.vertical) - mClientRectangle.top;
  relative.horizontal = static_cast<int>(parameters.horizontal) - mClientRectangle.left;
  const Point at{static_cast<int>(relative.vertical), static_cast<int>(relative.horizontal)};
  // Goes from the innermost pane hit up through its parents until one takes the wheel. A pane
  // whose ScrollBy answers false passes the movement on to the pane around it.
  for (VelUIPane* pane = mWindowPane->GetPaneHitBy(at); pane; pane = pane->GetParent()) {
    if (pane->HandleMouseWheelEvent(relative))
      return true;
    if (pane->IsMouseWheelScrollable()) {
      unsigned int stepH = 0, stepV = 0;
      pane->GetScrollStep(stepH, stepV);
      // The movement is the negated delta times the pane's step: a delta of 2 with a step of 16
      // scrolls by -32. The step is unsigned, and the cast keeps the product signed.
      const bool scrolled = relative.axis == 1 ? pane->ScrollBy(0, -relative.delta * static_cast<int>(stepV))
                                               : pane->ScrollBy(-relative.delta * static_cast<int>(stepH), 0);
      if (scrolled)
        return true;
    }
  }
  return false;
}

void VelUIWindow::DoMouseButtonAction(const MouseButtonActionParameters& parameters)
{
  const std::weak_ptr<int> alive = mAlive;
  DoMouseButtonActionSelf(parameters);
  // The expiry test must come first, because reading mWindowPane would already touch a deleted
  // window.
  if (!alive.expired() && mWindowPane)
    mWindowPane->DoMouseButtonAction(parameters);
}

void VelUIWindow::DoTrackMouseAction(const TrackMouseActionParameters& parameters)
{
  DoTrackMouseActionSelf(parameters);
  if (mWindowPane)
    mWindowPane->DoTrackMouseAction(parameters);
  // The trackers are numbered from 0 and the first null ends the loop. They get the same
  // window-relative position as the panes.
  for (unsigned int i = 0; VelUIMouseTracker* tracker = VelUIGetMouseTracker(i); ++i)
    tracker->DoTrack(parameters);
}

void VelUIWindow::DoMouseButtonActionSelf(const MouseButtonActionParameters&) {}
void VelUIWindow::DoTrackMouseActionSelf(const TrackMouseActionParameters&) {}
void VelUIWindow::MouseEnteredSelf(bool, unsigned int) {}
void VelUIWindow::MouseExitedSelf(bool, unsigned int) {}

// Geometry ----------------------------------------------------------------------------------------

void VelUIWindow::GetSize(unsigned int& width, unsigned int& height) const
{
  Rectangle client;
  GetContentBoundingBox(client);
  width = static_cast<unsigned int>(std::max(client.GetWidth(), 0));
  height = static_cast<unsigned int>(std::max(client.GetHeight(), 0));
}

void VelUIWindow::Clamp(unsigned int& width, unsigned int& height) const
{
  auto clamp = [](unsigned int value, unsigned int minimum, unsigned int maximum) {
    // A size of 0 stays 0, since it marks a shaded window, and a limit of 0 means no limit. With
    // limits 100 and 400, 50 becomes 100, 900 becomes 400 and 0 stays 0.
    if (value == 0)
      return 0u;
    if (minimum != 0 && value < minimum)
      value = minimum;
    if (maximum != 0 && value > maximum)
      value = maximum;
    return value;
  };
  width = clamp(width, mMinWidth, mMaxWidth);
  height = clamp(height, mMinHeight, mMaxHeight);
}

void VelUIWindow::SetSize(unsigned int width, unsigned int height)
{
  if (!mImp)
    return;
  // The limits are applied before the comparison, so a request beyond them does nothing when the
  // window is already at the limit. The top-left corner of the client area stays in place.
  Clamp(width, height);
  Rectangle client = mImp->GetClientRectangle();
  if (client.GetWidth() == static_cast<int>(width) && client.GetHeight() == static_cast<int>(height))
    return;
  client.right = client.left + static_cast<int>(width);
  client.bottom = client.top + static_cast<int>(height);
  mImp->SetClientRectangle(client);
  SyncWithPlatformWindow();
}

void VelUIWindow::SetMinAndMaxSize(unsigned int minWidth, unsigned int minHeight, unsigned int maxWidth,
                                   unsigned int maxHeight)
{
  // Stored before the resize below, because SetSize clamps against these fields.
  mMinWidth = minWidth;
  mMinHeight = minHeight;
  mMaxWidth = maxWidth;
  mMaxHeight = maxHeight;
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  // A shaded window has a size of 0 in one direction; without this test setting a minimum would
  // unfold it.
  if (!IsWindowShaded() && (width < minWidth || height < minHeight))
    SetSize(std::max(width, minWidth), std::max(height, minHeight));
  if (mImp)
    mImp->SetMinimumAndMaximumSize(minWidth, minHeight, maxWidth, maxHeight);
}

void VelUIWindow::GetMinAndMaxSize(unsigned int& minWidth, unsigned int& minHeight, unsigned int& maxWidth,
                                   unsigned int& maxHeight) const
{
  minWidth = mMinWidth;
  minHeight = mMinHeight;
  maxWidth = mMaxWidth;
  maxHeight = mMaxHeight;
}

void VelUIWindow::SetIdealSize(unsigned int width, unsigned int height)
{
  auto admits = [](unsigned int value, unsigned int minimum, unsigned int maximum) {
    return (minimum == 0 || minimum <= value) && (maximum == 0 || value <= maximum);
  };
  // An ideal size outside the limits is ignored and the earlier one stays. A limit of 0 admits any
  // value on that side.
  if (!admits(width, mMinWidth, mMaxWidth) || !admits(height, mMinHeight, mMaxHeight))
    return;
  mIdealWidth = width;
  mIdealHeight = height;
}

void VelUIWindow::GetIdealSize(unsigned int& width, unsigned int& height) const
{
  width = mIdealWidth;
  height = mIdealHeight;
}

bool VelUIWindow::DoZoomWindowSelf()
{
  // True says that no ideal size is set and nothing was done here; false says that the window has
  // taken its ideal size.
  if (mIdealWidth == 0 || mIdealHeight == 0)
    return true;
  SetSize(mIdealWidth, mIdealHeight);
  return false;
}

void VelUIWindow::Pack()
{
  if (!mWindowPane)
    return;
  unsigned int width = 0, height = 0;
  mWindowPane->GetStandardSize(width, height);
  // Raised to the minimum here although SetSize clamps too: Clamp leaves a 0 alone, so an empty
  // content would otherwise shade the window.
  width = std::max(width, mMinWidth);
  height = std::max(height, mMinHeight);
  unsigned int oldWidth = 0, oldHeight = 0;
  GetSize(oldWidth, oldHeight);
  SetSize(width, height);
  // The content may have changed within the same size (a message that takes a second line
  // beside a taller picture): lay it out again, which the unchanged size does not.
  unsigned int newWidth = 0, newHeight = 0;
  GetSize(newWidth, newHeight);
  if (newWidth == oldWidth && newHeight == oldHeight)
    mWindowPane->UpdateGeometry();
}

bool VelUIWindow::IsWindowShaded() const
{
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  // There is no separate flag: a window is shaded when its size is 0 in the direction in which it
  // folds.
  return (ShadesWidth() ? width : height) == 0;
}

void VelUIWindow::DoWindowShade()
{
  if (!mImp || IsWindowShaded())
    return;
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  // Remembers the size in the folding direction for DoRestoreWindowShade and for saving. A window
  // of 300 by 200 that folds its height keeps 200 here and becomes 300 by 0.
  mSizeBeforeShading = ShadesWidth() ? width : height;
  (ShadesWidth() ? width : height) = 0;
  Clamp(width, height);
  Rectangle client = mImp->GetClientRectangle();
  const Rectangle shaded(client.top, client.left, client.top + static_cast<int>(height),
                         client.left + static_cast<int>(width));
  if (shaded == client)
    return;
  mImp->SetClientRectangle(shaded);
  SyncWithPlatformWindow();
}

void VelUIWindow::DoRestoreWindowShade()
{
  if (!IsWindowShaded())
    return;
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  // Only the folded direction comes from memory. The other is read from the window as it is now,
  // so a change made while it was shaded is kept.
  if (ShadesWidth())
    SetSize(mSizeBeforeShading, height);
  else
    SetSize(width, mSizeBeforeShading);
}

void VelUIWindow::GetOrigin(Point& point) const
{
  Rectangle client;
  GetContentBoundingBox(client);
  point = client.GetTopLeft();
}

void VelUIWindow::SetOrigin(const Point& point)
{
  if (!mImp)
    return;
  const Rectangle client = mImp->GetClientRectangle();
  if (point == client.GetTopLeft())
    return;
  // The point is meant for the client area, but the whole frame moves, by the difference. With the
  // client at left 108 and a point at 208, the frame moves by 100 and its borders keep their
  // width.
  mImp->SetWindowRectangle(Moved(mImp->GetWindowRectangle(), point.h - client.left, point.v - client.top));
  SyncWithPlatformWindow();
}

void VelUIWindow::MoveBy(int horizontal, int vertical)
{
  if (!mImp)
    return;
  mImp->SetWindowRectangle(Moved(mImp->GetWindowRectangle(), horizontal, vertical));
  SyncWithPlatformWindow();
}

void VelUIWindow::GetContentBoundingBox(Rectangle& box) const
{
  box = mImp ? mImp->GetClientRectangle() : mClientRectangle;
}

// Without a platform half the frame equals the client area, so GetInsets gives four zeros.
void VelUIWindow::GetOuterBoundingBox(Rectangle& box) const { box = mImp ? mImp->GetWindowRectangle() : mClientRectangle; }

void VelUIWindow::SetOuterBoundingBox(const Rectangle& box)
{
  if (!mImp)
    return;
  mImp->SetWindowRectangle(box);
  SyncWithPlatformWindow();
}

VelUIWindow::Rectangle VelUIWindow::GetInsets() const
{
  Rectangle client, frame;
  GetContentBoundingBox(client);
  GetOuterBoundingBox(frame);
  // The rectangle carries four thicknesses and not a position: with the frame's top at 100 and the
  // client's at 122, its top is 22.
  return {client.top - frame.top, client.left - frame.left, frame.bottom - client.bottom, frame.right - client.right};
}

void VelUIWindow::GlobalToWindowLocation(Point& point) const { point -= mClientRectangle.GetTopLeft(); }
void VelUIWindow::WindowToGlobalLocation(Point& point) const { point += mClientRectangle.GetTopLeft(); }

void VelUIWindow::Place(VelUIWindow* parent)
{
  if (!mImp)
    return;
  Rectangle reference;
  if (parent)
    parent->GetOuterBoundingBox(reference);
  else
    reference = VelUIScreen::GetApplicationUsableBounds(kActiveScreen);
  Rectangle frame = mImp->GetWindowRectangle();
  // A third of the free height goes above the window and half of the free width to its left. In a
  // reference 900 high, a frame of 300 starts 200 below the top. A frame larger than the reference
  // gives a negative offset, which MoveOntoScreens then corrects.
  const int top = reference.top + (reference.GetHeight() - frame.GetHeight()) / 3;
  const int left = reference.left + (reference.GetWidth() - frame.GetWidth()) / 2;
  frame.MoveTo({top, left});
  MoveOntoScreens(frame);
  mImp->SetWindowRectangle(frame);
  SyncWithPlatformWindow();
}

void VelUIWindow::KeepOnScreens()
{
  if (!mImp)
    return;
  Rectangle frame = mImp->GetWindowRectangle();
  if (!IsVisible()) {
    const Rectangle client = mImp->GetClientRectangle();
    // The assumed room can only widen the frame: where the platform already reports a larger one,
    // min and max keep it.
    frame = Rectangle(std::min(frame.top, client.top - kAssumedTitleHeight), std::min(frame.left, client.left - kAssumedBorder),
                      std::max(frame.bottom, client.bottom + kAssumedBorder), std::max(frame.right, client.right + kAssumedBorder));
  }
  Rectangle onScreens = frame;
  MoveOntoScreens(onScreens);
  // Moves by the difference and does not set the rectangle, which for a hidden window contains
  // assumed borders and would change its size.
  if (onScreens.left != frame.left || onScreens.top != frame.top)
    MoveBy(onScreens.left - frame.left, onScreens.top - frame.top);
}

VelUIWindow::Point VelUIWindow::ScreenRuleCorrection(int horizontal, int vertical) const
{
  const Rectangle screens = VelUIScreen::GetApplicationUsableBounds(kAllScreens);
  // Without known screens there is nothing to keep the window on.
  if (screens.IsEmpty())
    return {0, 0};
  Rectangle frame;
  GetOuterBoundingBox(frame);
  frame.MoveBy(horizontal, vertical);
  Point correction{0, 0};
  // Keeps at least 10 of the window's width on the screens. With a right edge of 1000 and a frame
  // that starts at 1050, the correction is 990 - 1050 = -60.
  if (frame.left > screens.right - 10)
    correction.h = screens.right - 10 - frame.left;
  else if (frame.right < screens.left + 10)
    correction.h = screens.left + 10 - frame.right;
  // The top edge is held more strictly than the sides: it may not lie above the screens, and at
  // least 20 must remain below it.
  if (frame.top < screens.top)
    correction.v = screens.top - frame.top;
  else if (frame.top > screens.bottom - 20)
    correction.v = screens.bottom - 20 - frame.top;
  return correction;
}

bool VelUIWindow::ConstrainMoveToScreen(int& horizontal, int& vertical) const
{
  // The distances go in as the wanted move and come out as the allowed one; true says that they
  // were changed.
  const Point correction = ScreenRuleCorrection(horizontal, vertical);
  horizontal += correction.h;
  vertical += correction.v;
  return correction.h != 0 || correction.v != 0;
}

void VelUIWindow::ApplyScreenRule()
{
  const Point correction = ScreenRuleCorrection(0, 0);
  if (correction.h != 0 || correction.v != 0)
    MoveBy(correction.h, correction.v);
}

void VelUIWindow::SyncWithPlatformWindow()
{
  if (mImp)
    mClientRectangle = mImp->GetClientRectangle();
  if (!mWindowPane)
    return;
  const Rectangle& pane = mWindowPane->GetLocalBounds();
  if (pane.GetWidth() == mClientRectangle.GetWidth() && pane.GetHeight() == mClientRectangle.GetHeight()) {
    // A pure move: nothing to redraw.
    const bool invalidate = VelUIApplication::sDoInvalidate;
    VelUIApplication::sDoInvalidate = false;
    mWindowPane->SetLocalBounds(mClientRectangle);
    // Puts back the earlier value and not simply true, as the flag is shared by the whole
    // application and a caller may have switched it off already.
    VelUIApplication::sDoInvalidate = invalidate;
  } else {
    mWindowPane->RearrangeSetLocalBounds(mClientRectangle);
  }
}

// Saved layout ------------------------------------------------------------------------------------

VelUIWindow::PreferencesGroupRef VelUIWindow::GetPreferencesGroup(bool forReading) const
{
  PreferencesGroupRef group = GetVelUISettingsBaseGroup();
  // The path is "Windows", then the identifier as four characters, then a number. Reading looks
  // groups up and stops at a missing one, while writing adds them.
  for (const std::string& name : {std::string("Windows"), FourCharName(mID)}) {
    if (!group)
      return {};
    group = forReading ? group->GetSubGroup(name) : group->AddSubGroup(name);
  }
  if (!group || (mRestoreOptions & kRestoreLayoutOneGroup))
    return group;
  // A window not (or no longer) listed counts as the first of its kind.
  const int number = std::max(VelUIWindowList::CountWindowsOfType(this), 1);
  if (!forReading)
    return group->AddSubGroup(number);
  // A window without a group of its own starts from the first one's layout: a third window finds
  // no group 3 and reads group 1.
  if (PreferencesGroupRef numbered = group->GetSubGroup(number))
    return numbered;
  return group->GetSubGroup(1);
}

void VelUIWindow::WriteGeometry(VelSys::PreferencesGroup& group, const char* xKey, const char* yKey, bool withSize) const
{
  Rectangle client;
  GetContentBoundingBox(client);
  // The position saved is that of the client area, not of the frame, and the restoring methods
  // compare it with the client area again.
  group.SetInteger(xKey, client.left);
  group.SetInteger(yKey, client.top);
  if (withSize) {
    unsigned int width = 0, height = 0;
    GetSize(width, height);
    // A shaded window keeps the size it will have again.
    if (IsWindowShaded())
      (ShadesWidth() ? width : height) = mSizeBeforeShading;
    group.SetInteger("Width", static_cast<int32_t>(width));
    group.SetInteger("Height", static_cast<int32_t>(height));
  }
}

void VelUIWindow::SaveLayout()
{
  if (!(mRestoreOptions & kEnablingOptions))
    return;
  const PreferencesGroupRef group = GetPreferencesGroup(false);
  if (!group)
    return;
  if (mWindowPane)
    mWindowPane->SaveLayout();
  WriteGeometry(*group, "OriginX", "OriginY", (mRestoreOptions & kRestoreLayoutSize) != 0);
  group->SetBoolean("Visible", IsVisible());
  if (mToolbar)
    group->SetBoolean("ToolbarVisible", IsToolbarVisible());
  group->SetBoolean("WindowShaded", IsWindowShaded());
  SaveLayoutSelf();
}

bool VelUIWindow::RestoreLayout()
{
  if (!(mRestoreOptions & kEnablingOptions))
    return false;
  const PreferencesGroupRef group = GetPreferencesGroup(true);
  if (!group)
    return false;
  // The toolbar is switched before the client rectangle is read, so position and size are worked
  // out with the toolbar as it will be. A missing or wrongly typed value shows it.
  if (mToolbar)
    SetToolbarVisible(group->GetValueType("ToolbarVisible") == VelSys::kPrefBoolean ? group->GetBoolean("ToolbarVisible")
                                                                                     : true);
  Rectangle client;
  GetContentBoundingBox(client);
  // A coordinate that was not saved keeps the current one, rather than moving to 0.
  const int x = group->GetInteger("OriginX", client.left);
  const int y = group->GetInteger("OriginY", client.top);
  if (x != client.left || y != client.top)
    MoveBy(x - client.left, y - client.top);
  if (mRestoreOptions & kRestoreLayoutSize) {
    GetContentBoundingBox(client);
    SetSize(StoredDimension(group->GetInteger("Width"), client.GetWidth()),
            StoredDimension(group->GetInteger("Height"), client.GetHeight()));
  }
  // Comes after the move and the resize, since the rule judges the final frame, and the screens
  // may differ from those at the time of saving.
  ApplyScreenRule();
  if ((mLayer & kLayerMask) == kFloatingLayer) {
    // Shaded after SetSize, so the size remembered for unfolding is the restored one.
    if (group->GetBoolean("WindowShaded"))
      DoWindowShade();
    if (group->GetBoolean("Visible")) {
      RunShowSequence(nullptr);
    } else {
      mHiddenByCleanDesktop = false;
      RunHideSequence();
    }
  }
  if (mWindowPane)
    mWindowPane->RestoreLayout();
  RestoreLayoutSelf();
  return true;
}

bool VelUIWindow::RestoreGeometry(const PreferencesGroupRef& group)
{
  const PreferencesGroupRef geometry = group ? group->GetSubGroup("Geometry") : PreferencesGroupRef();
  if (!geometry)
    return false;
  if (mToolbar)
    SetToolbarVisible(geometry->GetValueType("ToolbarVisible") == VelSys::kPrefBoolean
                          ? geometry->GetBoolean("ToolbarVisible")
                          : true);
  Point origin;
  GetOrigin(origin);
  // The point takes the vertical value first. A missing coordinate keeps the current one.
  SetOrigin({geometry->GetInteger("Y", origin.v), geometry->GetInteger("X", origin.h)});
  // SaveGeometry writes the size for any window, but it is applied to those of kind 1 or with this
  // layer bit; the others keep their current size.
  if (GetWindowKind() == 1 || (mLayer & 0x1000)) {
    Rectangle client;
    GetContentBoundingBox(client);
    SetSize(StoredDimension(geometry->GetInteger("Width"), client.GetWidth()),
            StoredDimension(geometry->GetInteger("Height"), client.GetHeight()));
  }
  if (geometry->GetBoolean("WindowShaded"))
    DoWindowShade();
  ApplyScreenRule();
  return true;
}

void VelUIWindow::SaveGeometry(const PreferencesGroupRef& group)
{
  if (!group)
    return;
  const PreferencesGroupRef geometry = group->AddSubGroup("Geometry");
  WriteGeometry(*geometry, "X", "Y", true);
  geometry->SetBoolean("WindowShaded", IsWindowShaded());
  if (mToolbar)
    geometry->SetBoolean("ToolbarVisible", IsToolbarVisible());
}

void VelUIWindow::SaveLayoutSelf() {}
void VelUIWindow::RestoreLayoutSelf() {}

// Free functions ----------------------------------------------------------------------------------

VelUIWindow* BroadcasterToWindow(const VelSys::Broadcaster* broadcaster)
{
  // Answers null when the broadcaster is null or not a window. The const_cast gives callers a
  // window they can change, though the broadcaster came in as const.
  return const_cast<VelUIWindow*>(dynamic_cast<const VelUIWindow*>(broadcaster));
}

std::pair<VelUIModalizableObject*, unsigned int> GetModalizableObjectAndLayer(VelUIWindow* window)
{
  // The layer is the same for any window; 0x307 & 0xF00 is 0x300, so it does not count as
  // floating.
  return {window, 0x307};
}

} // namespace VelUI
