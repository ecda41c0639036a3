/*
 * Puts two text panes on top of their platform halves: calls go down to the half, while changes,
 * key presses and menu choices come back up as messages or edits. Each constructor has the factory
 * make the half, casts it to its kind interface, creates the native element and then initialises
 * the pane. The selection is asked of the half each time; the text view itself keeps only its
 * read-only flag and viewport size. Menu items carry four-character commands, which
 * ExecuteMenuItemSelf maps back to the edit calls.
 */
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIEditBinding.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

VelUIPaneEditTextImp::~VelUIPaneEditTextImp() = default;
VelUIPaneSearchFieldImp::~VelUIPaneSearchFieldImp() = default;

namespace {

constexpr unsigned int kCutCommand = VelSys::FourCC("cut ");
constexpr unsigned int kCopyCommand = VelSys::FourCC("copy");
constexpr unsigned int kPasteCommand = VelSys::FourCC("past");
// Handled below, though the contextual menu built here does not offer it.
constexpr unsigned int kFontPanelCommand = VelSys::FourCC("shfp");

// The item gets the menu as its parent and is neither kept nor deleted here. The command code, not
// the title, identifies it later.
void AddMenuItem(VelUIMenu& menu, const char* key, unsigned int command, bool enabled)
{
  const Uni16String title = VelUILocalization::GetString(VelSys::FourCC("menu"), VelSys::FourCC("stdm"), key, "VelUIFramework");
  auto* item = new VelUIMenuItem(title, &menu, nullptr);
  item->SetCommandID(command);
  item->SetEnabled(enabled);
}

} // namespace

// Multi-line text view.

VelUIPaneEditText::VelUIPaneEditText(VelUIPane* parent, unsigned int id, WrapMode wrap)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateEditTextImp(this))
{
  // GetImp() gives the generic half, and the cast reaches its edit-text side. A null result throws
  // before anything uses the pointer.
  mEditTextImp = dynamic_cast<VelUIPaneEditTextImp*>(GetImp());
  if (!mEditTextImp)
    throw std::logic_error("the half of an edit text lacks the edit-text interface");
  mEditTextImp->Create(parent, GetContentAdjustedLocalBounds(), wrap);
  InitPane();
  SetTooltipEnabled(false);
}

VelUIPaneEditText::~VelUIPaneEditText() = default;

unsigned int VelUIPaneEditText::GetClassID() const { return VelSys::FourCC("etxt"); }

// The pane keeps its own copy of the flag because the menu and CanPaste() consult it; an unchanged
// value never reaches the half.
void VelUIPaneEditText::SetReadOnly(bool readOnly)
{
  if (readOnly == mReadOnly)
    return;
  mReadOnly = readOnly;
  mEditTextImp->SetReadOnly(readOnly);
}

void VelUIPaneEditText::SetPosition(int position) { mEditTextImp->SetSelection(position, position); }
void VelUIPaneEditText::SetSelection(int start, int end) { mEditTextImp->SetSelection(start, end); }
void VelUIPaneEditText::InsertText(const Uni16String& text) { mEditTextImp->InsertText(text); }
void VelUIPaneEditText::Cut() { mEditTextImp->Cut(); }
void VelUIPaneEditText::Copy() { mEditTextImp->Copy(); }
void VelUIPaneEditText::Paste() { mEditTextImp->Paste(); }

// A bare insertion point counts as no selection: 3 to 7 gives true, while 5 to 5, as
// SetPosition(5) leaves it, gives false.
bool VelUIPaneEditText::HasSelection() const
{
  int start = 0, end = 0;
  mEditTextImp->GetSelection(start, end);
  return start != end;
}

bool VelUIPaneEditText::CanPaste() const { return !mReadOnly && mEditTextImp->CanPaste(); }

// Only stores the numbers; they count the next time the standard size is asked for.
void VelUIPaneEditText::SetViewportStandardSize(unsigned int width, unsigned int height)
{
  mViewportWidth = width;
  mViewportHeight = height;
}

void VelUIPaneEditText::InsertTextFromRTFFile(const VelSys::FileSpec& file) { mEditTextImp->InsertTextFromRTFFile(file); }

// Only the width gets the extra room: the default viewport of 100 by 100 gives 120 by 100.
void VelUIPaneEditText::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  width = mViewportWidth + 20;
  height = mViewportHeight;
}

// Return and Tab are among the keys marked handled, so they stay with the text. Unlike the search
// field, this pane passes the event to the base class in either case.
void VelUIPaneEditText::HandleEvent(VelUIEvent& event)
{
  unsigned int code = 0;
  if (TextKeys::GetKeyPress(event, code) && code != TextKeys::kEscape && code != TextKeys::kEnter && code != TextKeys::kF8)
    event.Handled();
  VelUIPane::HandleEvent(event);
}

void VelUIPaneEditText::DoValueFieldChangedSelf() { DoSendMessage(VelSys::FourCC("vale")); }

// Commands that cannot run are shown disabled, not left out. With text selected in a read-only
// view, only COPY is enabled.
void VelUIPaneEditText::DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point)
{
  if (menu) {
    const bool selection = HasSelection();
    AddMenuItem(*menu, "CUT", kCutCommand, selection && !mReadOnly);
    AddMenuItem(*menu, "COPY", kCopyCommand, selection);
    AddMenuItem(*menu, "PASTE", kPasteCommand, CanPaste());
  }
  VelUIPane::DoSetupContextualMenuSelf(menu, point);
}

// Sends the choice through the same dispatcher as other menu commands, so both act alike.
void VelUIPaneEditText::DoExecuteContextualMenuSelf(VelUIMenuItem* item)
{
  if (item)
    ExecuteMenuItemSelf(*item);
}

bool VelUIPaneEditText::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  switch (item.GetCommandID()) {
  case kCutCommand: Cut(); return true;
  case kCopyCommand: Copy(); return true;
  case kPasteCommand: Paste(); return true;
  // Breaks instead of returning, so the base class also sees the command and its answer is the
  // result.
  case kFontPanelCommand: mEditTextImp->ShowFontDialog(); break;
  default: break;
  }
  return VelUIPane::ExecuteMenuItemSelf(item);
}

// The font panel command is enabled even in a read-only view; the base class decides on the rest.
bool VelUIPaneEditText::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  if (item.GetCommandID() == kFontPanelCommand) {
    item.SetEnabled(true);
    return true;
  }
  return VelUIPane::UpdateMenuItemSelf(item);
}

// Search field.

VelUIPaneSearchField::VelUIPaneSearchField(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateSearchFieldImp(this))
{
  // The same cast and check as in the text view, for the search-field interface.
  mSearchFieldImp = dynamic_cast<VelUIPaneSearchFieldImp*>(GetImp());
  if (!mSearchFieldImp)
    throw std::logic_error("the half of a search field lacks the search-field interface");
  mSearchFieldImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  SetTooltipEnabled(false);
}

VelUIPaneSearchField::~VelUIPaneSearchField() = default;

unsigned int VelUIPaneSearchField::GetClassID() const { return VelSys::FourCC("srfd"); }

void VelUIPaneSearchField::SetHasMenu(bool hasMenu) { mSearchFieldImp->SetHasMenu(hasMenu); }
void VelUIPaneSearchField::SetDescriptiveText(const Uni16String& text) { mSearchFieldImp->SetDescriptiveText(text); }
void VelUIPaneSearchField::SetPrototypeText(const Uni16String& text) { mSearchFieldImp->SetPrototypeText(text); }
void VelUIPaneSearchField::SelectAll() { mSearchFieldImp->SelectAll(); }

void VelUIPaneSearchField::SetupPopupMenuSelf(VelUIPopupMenu& menu) const
{
  // The parameters live on the stack, so a listener must fill the menu during the send and not
  // keep the pointer.
  BroadcastSetupPopupMenuParameters parameters(menu, 0);
  DoSendMessage(VelSys::FourCC("pops"), &parameters);
}

// The item travels by pointer in a stack object too, so listeners should read it during the send.
void VelUIPaneSearchField::ExecutePopupMenuItemSelf(VelUIMenuItem& item)
{
  BroadcastPopupMenuItemParameter parameter(&item);
  DoSendMessage(VelSys::FourCC("pope"), &parameter);
}

void VelUIPaneSearchField::DoValueFieldChangedSelf() { DoSendMessage(VelSys::FourCC("vale")); }

void VelUIPaneSearchField::DoValueFieldAcceptedSelf()
{
  // Listeners hear of the accept before the base class does its part.
  DoSendMessage(VelSys::FourCC("vala"));
  VelUIPane::DoValueFieldAcceptedSelf();
}

// Accept and Escape act first; whether the key then travels on is a separate question. A key that
// does not pass through is marked handled and stops here, while one that does still reaches the
// base class.
void VelUIPaneSearchField::HandleEvent(VelUIEvent& event)
{
  unsigned int code = 0;
  if (TextKeys::GetKeyPress(event, code)) {
    if (TextKeys::IsAccept(code))
      DoValueFieldAccepted();
    else if (code == TextKeys::kEscape)
      SetText(Uni16String());
    if (!TextKeys::PassesThroughField(code)) {
      event.Handled();
      return;
    }
  }
  VelUIPane::HandleEvent(event);
}

} // namespace VelUI
