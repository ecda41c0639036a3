/*
 * Runs a one-line text field whose typing is judged by an exchangeable checker. An edit marks the
 * text as typed, runs the checker and sends 'vale'. Return, loss of focus or a commit of pending
 * typing leads to the accept, which lets the checker settle the text and sends 'vala', while
 * Escape cancels the edit. The flag mTyped ties these paths together: it tells a commit whether
 * there is anything to accept and Escape whether there was typing to take back.
 */
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUICheckDataEntry.h"
#include "VelUI/Models/VelUICheckDataValue.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

// The factory hands back a generic half, so the cast looks for its data-entry side, and a half
// without one ends construction with a logic_error. The native field is created before the first
// checker is set, because SetDataChecker reads the pane's text. Any mode other than kModeNormal
// makes the field secure.
VelUIPaneDataEntry::VelUIPaneDataEntry(VelUIPane* parent, unsigned int id, Mode mode)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateDataEntryImp(this)), mSecure(mode != kModeNormal)
{
  mDataEntryImp = dynamic_cast<VelUIPaneDataEntryImp*>(GetImp());
  if (!mDataEntryImp)
    throw std::logic_error("the half of a data entry lacks the data-entry interface");
  SetCursorID(5);
  mDataEntryImp->Create(parent, GetContentAdjustedLocalBounds(), mSecure);
  SetDataChecker(new VelUICheckDataEntry(this));
  InitPane();
}

// Defined here, where the checker's type is complete, as the unique_ptr needs it to delete the
// checker.
VelUIPaneDataEntry::~VelUIPaneDataEntry() = default;

unsigned int VelUIPaneDataEntry::GetClassID() const { return VelSys::FourCC("nter"); }

void VelUIPaneDataEntry::SetDataChecker(VelUICheckDataEntry* checker)
{
  // Resetting the unique_ptr to the pointer it already holds would delete that checker and keep a
  // dangling pointer.
  if (!checker || checker == mChecker.get())
    return;
  mChecker.reset(checker);
  mChecker->AcceptText(GetText());
}

int VelUIPaneDataEntry::GetState() const { return mChecker ? mChecker->GetState() : 1; }

// Null without a checker and also with one that is not numeric; the value and limit methods rest
// on this answer.
VelUICheckDataValue* VelUIPaneDataEntry::ValueChecker() const
{
  return dynamic_cast<VelUICheckDataValue*>(mChecker.get());
}

bool VelUIPaneDataEntry::SetIntValue(int value)
{
  VelUICheckDataValue* checker = ValueChecker();
  return checker && checker->SetIntValue(value);
}

bool VelUIPaneDataEntry::SetFloatValue(double value)
{
  VelUICheckDataValue* checker = ValueChecker();
  return checker && checker->SetFloatValue(value);
}

int VelUIPaneDataEntry::GetIntValue() const
{
  const VelUICheckDataValue* checker = ValueChecker();
  return checker ? checker->GetIntValue() : 0;
}

double VelUIPaneDataEntry::GetFloatValue() const
{
  const VelUICheckDataValue* checker = ValueChecker();
  return checker ? checker->GetFloatValue() : 0.0;
}

void VelUIPaneDataEntry::SetMinValue(double minimum)
{
  if (VelUICheckDataValue* checker = ValueChecker())
    checker->SetMinValue(minimum);
}

void VelUIPaneDataEntry::SetMaxValue(double maximum)
{
  if (VelUICheckDataValue* checker = ValueChecker())
    checker->SetMaxValue(maximum);
}

double VelUIPaneDataEntry::GetMinValue() const
{
  const VelUICheckDataValue* checker = ValueChecker();
  return checker ? checker->GetMinValue() : 0.0;
}

double VelUIPaneDataEntry::GetMaxValue() const
{
  const VelUICheckDataValue* checker = ValueChecker();
  return checker ? checker->GetMaxValue() : 0.0;
}

void VelUIPaneDataEntry::SetSelection(int start, int end) { mDataEntryImp->SetSelection(start, end); }

void VelUIPaneDataEntry::GetSelection(int& start, int& end) const { mDataEntryImp->GetSelection(start, end); }

// A password never leaves a secure field.
void VelUIPaneDataEntry::Cut()
{
  if (!mSecure)
    mDataEntryImp->Cut();
}

void VelUIPaneDataEntry::Copy()
{
  if (!mSecure)
    mDataEntryImp->Copy();
}

// Open to a secure field too, since pasting takes no text out of it.
void VelUIPaneDataEntry::Paste() { mDataEntryImp->Paste(); }

bool VelUIPaneDataEntry::CanCut() const
{
  if (mSecure)
    return false;
  // Equal ends are a bare insertion point: 3 and 3 leave nothing to cut, 3 and 5 do.
  int start = 0, end = 0;
  mDataEntryImp->GetSelection(start, end);
  return start != end;
}

bool VelUIPaneDataEntry::CanCopy() const { return CanCut(); }

bool VelUIPaneDataEntry::CanPaste() const { return mDataEntryImp->CanPaste(); }

void VelUIPaneDataEntry::SetFontWeight(FontWeight weight)
{
  mDataEntryImp->SetFontWeight(weight);
  Invalidate();
}

void VelUIPaneDataEntry::SetPrototypeText(const Uni16String& text)
{
  // Only the length counts: any two texts of eight code units ask for the same width.
  mPrototype.Set(*this, GetTextFieldPrototypeWidth(*mDataEntryImp, text.size()));
}

void VelUIPaneDataEntry::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  if (!mPrototype.Get(width, height))
    VelUIPane::GetStandardSizeSelf(width, height);
}

void VelUIPaneDataEntry::DoValueFieldChangedSelf()
{
  if (mStretchToFitWidth != 0) {
    unsigned int width = 0, height = 0;
    GetDefaultStandardSize(width, height);
    // With a limit of 200, a default width of 120 gives 127, and 198 gives 205, cut to 200.
    // Deleting text narrows the field again in the same way.
    SetSize(std::min(width + 7, mStretchToFitWidth), height);
  }
  mTyped = true;
  if (mChecker)
    mChecker->CheckEditEntry();
  DoSendMessage(VelSys::FourCC("vale"));
}

void VelUIPaneDataEntry::DoValueFieldAcceptedSelf()
{
  // Cleared first, so that a commit asked for while the checker or a listener runs does not accept
  // the same text again.
  mTyped = false;
  if (mChecker) {
    mChecker->AcceptEditEntry();
    // A field that keeps the focus goes on being edited, so the next edit starts from the text
    // just accepted.
    mChecker->StartEditEntry();
  }
  mDataEntryImp->DoValueFieldAccepted();
  DoSendMessage(VelSys::FourCC("vala"));
}

bool VelUIPaneDataEntry::CommitPendingEditSelf()
{
  // Without typing no accept takes place and no 'vala' goes out; the answer is true whatever the
  // checker made of the text.
  if (mTyped)
    DoValueFieldAccepted();
  return true;
}

void VelUIPaneDataEntry::GainedFocusSelf()
{
  if (mChecker)
    mChecker->StartEditEntry();
  mDataEntryImp->SetSelection(0, -1);
  VelUIPane::GainedFocusSelf();
}

void VelUIPaneDataEntry::LostFocusSelf()
{
  // Asked for without a look at mTyped, unlike in CommitPendingEditSelf.
  DoValueFieldAccepted();
  mDataEntryImp->DoValueFieldAccepted();
  VelUIPane::LostFocusSelf();
}

void VelUIPaneDataEntry::HandleEvent(VelUIEvent& event)
{
  unsigned int code = 0;
  if (TextKeys::GetKeyPress(event, code)) {
    if (TextKeys::IsAccept(code)) {
      DoValueFieldAccepted();
      mDataEntryImp->SetSelection(0, -1);
    } else if (code == TextKeys::kEscape) {
      // Typing taken back is all the key does; without typing it is the window's.
      const bool tookBack = mTyped;
      mTyped = false;
      if (mChecker)
        mChecker->CancelEditEntry();
      // The checker has cancelled the edit by now, so a listener to the message meets the field
      // after the cancel; tookBack keeps the value mTyped had before it was cleared.
      const bool taken = VelUIEditBinding::SendCancelled(*this, tookBack);
      if (mChecker)
        mChecker->StartEditEntry();
      mDataEntryImp->SetSelection(0, -1);
      if (taken || tookBack || ListTakesEscape(*this)) {
        event.Handled();
        return;
      }
    }
    // Other keys end here, so that typing does not reach the panes around as commands.
    if (!TextKeys::PassesThroughField(code)) {
      event.Handled();
      return;
    }
  }
  VelUIPane::HandleEvent(event);
}

} // namespace VelUI
