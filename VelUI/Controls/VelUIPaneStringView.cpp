/*
 * Shows a cell's value as static text and swaps in an editor when the cell is opened. Both lie on
 * cards of one layout and share the model; a convertor serves both, but a formatter, when set,
 * replaces it for the static text. The base class holds the cards and the open or closed state,
 * while the two views supply a text field or a combo box and pass settings on to it. A click or
 * SetEditModeActive opens the cell, and messages from the editor close it.
 */
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringViewProxies.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <memory>

namespace VelUI {

using StringViewProxies::ConvertorProxy;
using StringViewProxies::FormatterAdaptor;
using StringViewProxies::FormatterProxy;

VelUIPaneStringViewBase::VelUIPaneStringViewBase(VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  mEditorCard = new VelUIPaneContaining(this, 0u);
  mStaticCard = new VelUIPaneContaining(this, 0u);
  mStaticText = new VelUIPaneStaticText(mStaticCard, 0u);
  mStaticText->SetTruncateMode(kTruncateEnd);
}

// The children's forwarders refer to the convertor and formatter, which go before the children:
// each view takes its editor's forwarder away in its own destructor (an editor that loses the
// focus while the children go accepts its text), the base the static text's.
VelUIPaneStringViewBase::~VelUIPaneStringViewBase() { mStaticText->SetFormatter(nullptr); }

// Called by the derived constructors once their editor member is set, because SetConvertor ends in
// their SetEditorConvertor, which uses that member; from the base constructor the call would not
// reach the override. Listening to the editor is what lets ListenToMessageSelf close the cell.
void VelUIPaneStringViewBase::SetEditor(VelUIPane* editor, int card, bool editorOnTheLeft)
{
  mEditor = editor;
  mEditorCardID = card;
  auto* staticLayout = new VelUIBorderLayout(2, 0);
  staticLayout->SetCenter(mStaticText, kSizeHintFill, kSizeHintStandard);
  auto* editorLayout = new VelUIBorderLayout(2, 0);
  if (editorOnTheLeft)
    editorLayout->SetLeft(editor, kSizeHintStandard, kSizeHintStandard);
  else
    editorLayout->SetCenter(editor, kSizeHintFill, kSizeHintStandard);
  mCardLayout = new VelUICardLayout();
  mCardLayout->AddCard(card, mEditorCard);
  mCardLayout->AddCard(kStringViewStaticCard, mStaticCard);
  mStaticCard->SetLayout(staticLayout);
  mEditorCard->SetLayout(editorLayout);
  SetLayout(mCardLayout);
  SetConvertor(new VelUIDefaultStringConvertor());
  EnableMouseEvents(true);
  editor->AddListener(this);
}

void VelUIPaneStringViewBase::SetEditorFillsCard()
{
  auto* editorLayout = new VelUIBorderLayout(2, 0);
  editorLayout->SetCenter(mEditor, kSizeHintFill, kSizeHintStandard);
  mEditorCard->SetLayout(editorLayout);
  mEditorCard->UpdateGeometry();
}

// A rebound cell starts closed, so an open edit is not carried over to the new model. The static
// card is shown directly because SetEditModeActive(false) does nothing on a cell already marked
// closed.
void VelUIPaneStringViewBase::SetModel(VelUIModel* model)
{
  SetEditorModel(model);
  mStaticText->SetModel(model);
  mEditModeActive = false;
  ShowStaticCard();
}

// The formatter takes precedence over the convertor; with neither, the static text has no
// formatter and is empty. The static text owns the wrapper, but the wrapper only refers to the
// object behind it, which has to outlive it.
void VelUIPaneStringViewBase::GiveStaticTextItsFormatter()
{
  if (mFormatter)
    mStaticText->SetFormatter(new FormatterProxy(*mFormatter));
  else
    mStaticText->SetFormatter(mConvertor ? new FormatterAdaptor(*mConvertor) : nullptr);
}

void VelUIPaneStringViewBase::SetConvertor(VelUIStringConvertor* convertor)
{
  if (convertor == mConvertor.get())
    return;
  // The old convertor lives until this method returns, because the forwarders in the static text
  // and the editor refer to it until they are replaced below. With a formatter set, the static
  // text does not depend on the convertor and keeps its forwarder.
  std::unique_ptr<VelUIStringConvertor> old = std::move(mConvertor);
  mConvertor.reset(convertor);
  if (!mFormatter)
    GiveStaticTextItsFormatter();
  SetEditorConvertor(convertor ? new ConvertorProxy(*convertor) : nullptr);
}

void VelUIPaneStringViewBase::SetFormatter(VelUIModelFormatter* formatter)
{
  if (formatter == mFormatter.get())
    return;
  // Kept to the end for the same reason as the old convertor in SetConvertor. A null formatter
  // brings the static text back to the convertor; the editor is not affected.
  std::unique_ptr<VelUIModelFormatter> old = std::move(mFormatter);
  mFormatter.reset(formatter);
  GiveStaticTextItsFormatter();
}

void VelUIPaneStringViewBase::SetValidator(VelUIValidator* validator) { SetEditorValidator(validator); }

void VelUIPaneStringViewBase::SetTruncateMode(VelUITextTruncateMode mode) { mStaticText->SetTruncateMode(mode); }

void VelUIPaneStringViewBase::SetFontWeight(VelUITextFontWeight weight) { mStaticText->SetFontWeight(weight); }

void VelUIPaneStringViewBase::EnterEditMode()
{
  // Card, layout, focus in this order, so that the keyboard goes to an editor already shown and
  // placed.
  mCardLayout->ShowCard(mEditorCardID);
  mEditorCard->UpdateGeometry();
  mEditor->SetFocus();
}

void VelUIPaneStringViewBase::ShowStaticCard() { mCardLayout->ShowCard(kStringViewStaticCard); }

// Opens the cell whatever mEditable and the selection say; those are checked only for clicks.
void VelUIPaneStringViewBase::SetEditModeActive(bool active)
{
  if (active == mEditModeActive)
    return;
  mEditModeActive = active;
  if (active)
    EnterEditMode();
  else
    ShowStaticCard();
}

// Applies the current state again without re-reading the model; in an open cell the editor also
// gets the focus again.
void VelUIPaneStringViewBase::Update()
{
  if (mEditModeActive)
    EnterEditMode();
  else
    ShowStaticCard();
}

void VelUIPaneStringViewBase::DoClickActionSelf(const ClickActionParameters& parameters)
{
  // A double click on a row not yet selected opens it too: its first click selected the row.
  const unsigned int clicks = parameters.GetClickCount();
  if (GetThemeOptions().IsSelected() && mEditable && (clicks == 1 || clicks == 2) && parameters.GetModifiers() == 0 &&
      !mEditModeActive) {
    // Set before EnterEditMode, so that a message the editor sends while taking the focus finds
    // the cell open.
    mEditModeActive = true;
    EnterEditMode();
  }
  VelUIPaneContaining::DoClickActionSelf(parameters);
}

bool VelUIPaneStringViewBase::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                  VelSys::BroadcastParameter* parameter)
{
  if (mEditor && sender == static_cast<const VelSys::Broadcaster*>(mEditor)) {
    // A text refused while the editor keeps the focus (Return, a command committing it) leaves the
    // cell open, showing its value again, for the keys that come next; a refused text kept for the
    // user to mend (an alert took the focus meanwhile) too.
    const bool refused = message == VelSys::FourCC("vala") && EditorRefusedItsText() &&
                         (mEditor->HasFocus() || mEditor->HasPendingEdit());
    // 'valc' closes an open cell even after a refusal, 'vala' only if `refused` is false: a
    // refused text whose editor has neither the focus nor a pending edit still closes it. The flag
    // drops before the card changes, so another such message sent meanwhile does nothing.
    if ((message == VelSys::FourCC("vala") || message == VelSys::FourCC("valc")) && mEditModeActive && !refused) {
      mEditModeActive = false;
      ShowStaticCard();
    } else if (message == VelSys::FourCC("vale")) {
      mEditorCard->UpdateGeometry();
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// String view.

void VelUIPaneStringView::EditText::HandleEvent(VelUIEvent& event)
{
  // Handling the event can end in the destruction of this field. The token tells so, and no member
  // may be touched once it has expired.
  const std::weak_ptr<const void> alive = GetLifeToken();
  VelUIPaneEditEntry::HandleEvent(event);
  if (alive.expired())
    return;
  if (event.GetType() == VelSys::FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event)) {
      const bool accept = key->GetKey() == TextKeys::kReturn || key->GetKey() == TextKeys::kEnter;
      // The cell stays open on a text it refused: the keyboard stays with it.
      if (accept && WasLastAcceptRefused() && GetDataEntryImp())
        GetDataEntryImp()->KeepFocusAfterReturn();
      // Escape too: it cancels the cell's edit, not the window around the list.
      if (accept || key->GetKey() == TextKeys::kEscape) {
        event.Handled();
        if (!alive.expired())
          KeepKeyboardInList(*this);
      }
    }
  }
}

void VelUIPaneStringView::EditText::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  // The 16 is added before the cap to the parent's width: a default of 60 asks for 76, or for 70
  // in a parent 70 wide. A parent with inverted bounds counts as 0 wide.
  GetDefaultStandardSize(width, height);
  width += 16;
  if (const VelUIPane* parent = GetParent()) {
    const Rectangle& bounds = parent->GetLocalBounds();
    const int parentWidth = std::max(0, bounds.right - bounds.left);
    width = std::min(width, static_cast<unsigned int>(parentWidth));
  }
}

VelUIPaneStringView::VelUIPaneStringView(VelUIPane* parent) : VelUIPaneStringViewBase(parent)
{
  mEditField = new EditText(GetEditorCard());
  SetEditor(mEditField, kStringViewEditCard, true);
}

// This has to happen here: the convertor, a base member, is still alive, and in the base
// destructor the virtual call would no longer reach this class's override.
VelUIPaneStringView::~VelUIPaneStringView() { SetEditorConvertor(nullptr); }

unsigned int VelUIPaneStringView::GetClassID() const { return VelSys::FourCC("strv"); }

void VelUIPaneStringView::SetTextAlignment(VelUITextAlignment alignment) { GetStaticText()->SetTextAlignment(alignment); }

void VelUIPaneStringView::SetPrototypeText(const Uni16String& text) { GetStaticText()->SetPrototypeText(text); }

void VelUIPaneStringView::SetEditorModel(VelUIModel* model) { mEditField->SetModel(model); }

bool VelUIPaneStringView::EditorRefusedItsText() const { return mEditField->WasLastAcceptRefused(); }

void VelUIPaneStringView::SetEditorConvertor(VelUIStringConvertor* convertor) { mEditField->SetConvertor(convertor); }

void VelUIPaneStringView::SetEditorValidator(VelUIValidator* validator) { mEditField->SetValidator(validator); }

// String combo view.

namespace {
const Uni16String& ComboSuffix()
{
  static const Uni16String suffix = VelSys::Uni16StringFromUTF8("   (v)");
  return suffix;
}
} // namespace

VelUIPaneStringComboView::VelUIPaneStringComboView(VelUIPane* parent) : VelUIPaneStringViewBase(parent)
{
  mComboBox = new VelUIPaneComboBox(GetEditorCard(), 0u);
  SetEditor(mComboBox, kStringViewComboCard, false);
}

VelUIPaneStringComboView::~VelUIPaneStringComboView() { SetEditorConvertor(nullptr); }

void VelUIPaneStringComboView::SetStringListModel(VelUIStringListModel* model) { mComboBox->SetStringListModel(model); }

void VelUIPaneStringComboView::Clear() { mComboBox->Clear(); }

void VelUIPaneStringComboView::AddString(const Uni16String& text) { mComboBox->AddString(text); }

void VelUIPaneStringComboView::SetStringList(const std::vector<Uni16String>& strings) { mComboBox->SetStringList(strings); }

void VelUIPaneStringComboView::SetPrototypeText(const Uni16String& text)
{
  // The suffix's 6 characters count for the width only and are not shown: a prototype of 4
  // characters makes the static text 10 characters wide.
  GetStaticText()->SetPrototypeText(text + ComboSuffix());
}

void VelUIPaneStringComboView::SetEditorModel(VelUIModel* model) { mComboBox->SetModel(model); }

void VelUIPaneStringComboView::SetEditorConvertor(VelUIStringConvertor* convertor) { mComboBox->SetConvertor(convertor); }

void VelUIPaneStringComboView::SetEditorValidator(VelUIValidator* validator) { mComboBox->SetValidator(validator); }

} // namespace VelUI
