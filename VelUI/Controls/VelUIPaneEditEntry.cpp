/*
 * Implements a text field whose typing reaches the bound model only on an accept, which comes from
 * Return, from losing the focus or from a command that commits pending edits. mBinding decides
 * whether the text is written or refused and takes typing back on Escape, while mDataEntryImp
 * drives the native field. Each accept leaves its outcome in mLastAccept, which the commit path
 * reads to tell its caller whether to go on. Since the model's write can destroy the field, the
 * Return and commit paths hold a life token across the accept.
 */
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

VelUIPaneDataEntryImp::~VelUIPaneDataEntryImp() = default;
// This hook and the ones below have harmless defaults, so the entry can call them on a half that
// doesn't override them.
void VelUIPaneDataEntryImp::DoValueFieldAccepted() {}
void VelUIPaneDataEntryImp::KeepFocusAfterReturn() {}
int VelUIPaneDataEntryImp::GetEditTextWhitespace() const { return 0; }
int VelUIPaneDataEntryImp::GetEditTextFrameOutset() const { return 0; }
// Estimate used unless a half overrides it: 9 per string element, so five elements give 45.
int VelUIPaneDataEntryImp::GetTextWidth(const Uni16String& text) const { return 9 * static_cast<int>(text.size()); }

unsigned int GetTextFieldPrototypeWidth(const VelUIPaneDataEntryImp& half, std::size_t characters)
{
  // The frame is counted once for each side: 10 characters with whitespace 3 and outset 2 give 90
  // + 2 * 5 = 100.
  const int frame = half.GetEditTextWhitespace() + half.GetEditTextFrameOutset();
  return static_cast<unsigned int>(9 * characters) + static_cast<unsigned int>(2 * frame);
}

VelUIPaneEditEntry::VelUIPaneEditEntry(VelUIPane* parent, unsigned int id, Mode mode)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateDataEntryImp(this)),
      mSecure(mode != kModeNormal),
      mBinding(*this)
{
  mDataEntryImp = dynamic_cast<VelUIPaneDataEntryImp*>(GetImp());
  // Tested once here, so the other methods use mDataEntryImp without a null check.
  if (!mDataEntryImp)
    throw std::logic_error("the half of an edit entry lacks the data-entry interface");
  SetCursorID(5);
  mDataEntryImp->Create(parent, GetContentAdjustedLocalBounds(), mSecure);
  InitPane();
}

VelUIPaneEditEntry::~VelUIPaneEditEntry() = default;

unsigned int VelUIPaneEditEntry::GetClassID() const { return VelSys::FourCC("edte"); }

void VelUIPaneEditEntry::SetSelection(int start, int end) { mDataEntryImp->SetSelection(start, end); }

void VelUIPaneEditEntry::GetSelection(int& start, int& end) const { mDataEntryImp->GetSelection(start, end); }

void VelUIPaneEditEntry::SetPrototypeText(const Uni16String& text)
{
  mPrototype.Set(*this, GetTextFieldPrototypeWidth(*mDataEntryImp, text.size()));
}

void VelUIPaneEditEntry::SetPrototypeText(const std::string& text)
{
  mPrototype.Set(*this, GetTextFieldPrototypeWidth(*mDataEntryImp, text.size()));
}

void VelUIPaneEditEntry::SetWidestTexts(const std::vector<Uni16String>& texts)
{
  // Takes the half's text widths instead of 9 per character: widths 40 and 63 with a frame of 4
  // give 63 + 8 = 71. An empty list leaves just the frame.
  int widest = 0;
  for (const Uni16String& text : texts)
    widest = std::max(widest, mDataEntryImp->GetTextWidth(text));
  const int frame = mDataEntryImp->GetEditTextWhitespace() + mDataEntryImp->GetEditTextFrameOutset();
  mPrototype.Set(*this, static_cast<unsigned int>(widest + 2 * frame));
}

void VelUIPaneEditEntry::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  if (!mPrototype.Get(width, height))
    VelUIPane::GetStandardSizeSelf(width, height);
}

void VelUIPaneEditEntry::DoValueFieldChangedSelf()
{
  // The binding learns of the edit before 'vale' goes out, so a listener that asks for a pending
  // edit gets the current answer.
  mBinding.Edited();
  DoSendMessage(VelSys::FourCC("vale"));
  VelUIPane::DoValueFieldChangedSelf();
}

void VelUIPaneEditEntry::DoValueFieldAcceptedSelf()
{
  // The model's write may take this field away (VelUIEditBinding::Accept).
  const std::weak_ptr<const void> alive = GetLifeToken();
  const VelUIEditBinding::Accepted accepted = mBinding.Accept();
  if (alive.expired())
    return;
  // Stored only after the life test, because mLastAccept is a member and would be gone with the
  // field.
  mLastAccept = accepted;
  if (mLastAccept == VelUIEditBinding::Accepted::kWritten)
    ModelWrittenSelf();
  // However the accept came (Return, a button's click), the native field must not accept the
  // same edit again when its editing ends.
  mDataEntryImp->DoValueFieldAccepted();
  DoSendMessage(VelSys::FourCC("vala"));
  // A listener to 'vala' may also delete the field, hence the second test.
  if (!alive.expired())
    VelUIPane::DoValueFieldAcceptedSelf();
}

bool VelUIPaneEditEntry::HasPendingEditSelf() const { return mBinding.HasTypedEdit(); }

bool VelUIPaneEditEntry::CommitPendingEditSelf()
{
  // Nothing typed counts as success, and no accept is sent.
  if (!HasPendingEdit())
    return true;
  const std::weak_ptr<const void> alive = GetLifeToken();
  DoValueFieldAccepted();
  // Gone with its write: the text was taken, and the command goes on.
  if (alive.expired() || mLastAccept != VelUIEditBinding::Accepted::kRefused)
    return true;
  // Reached only on a refusal: the field still exists, and false tells the caller that the edit
  // was not committed.
  mDataEntryImp->SetSelection(0, -1);
  return false;
}

void VelUIPaneEditEntry::GainedFocusSelf()
{
  mDataEntryImp->SetSelection(0, -1);
  VelUIPane::GainedFocusSelf();
}

void VelUIPaneEditEntry::LostFocusSelf()
{
  DoValueFieldAccepted();
  mDataEntryImp->DoValueFieldAccepted();
  VelUIPane::LostFocusSelf();
}

void VelUIPaneEditEntry::HandleEvent(VelUIEvent& event)
{
  unsigned int code = 0;
  if (TextKeys::GetKeyPress(event, code)) {
    if (TextKeys::IsAccept(code)) {
      const std::weak_ptr<const void> alive = GetLifeToken();
      DoValueFieldAccepted();
      if (alive.expired())
        return;
      // A text refused and kept for the user to mend keeps the keyboard too.
      if (WasLastAcceptRefused() && mBinding.HasTypedEdit())
        mDataEntryImp->KeepFocusAfterReturn();
      mDataEntryImp->SetSelection(0, -1);
      if (ListTakesReturn(*this))
        event.Handled();
    } else if (code == TextKeys::kEscape) {
      // Typing taken back is all the key does; without typing it is the window's (a dialog's
      // Cancel), except in a list's cell. A field without a model has nothing to take back.
      const bool tookBack = HasPendingEdit() && GetModel();
      mBinding.Revert();
      mDataEntryImp->SetSelection(0, -1);
      // SendCancelled stands first so that it runs on every Escape; the later tests could
      // otherwise short-circuit past it.
      if (VelUIEditBinding::SendCancelled(*this, tookBack) || tookBack || ListTakesEscape(*this))
        event.Handled();
    }
    // Applies to Return and Escape too, after their own handling above.
    if (!TextKeys::PassesThroughField(code))
      event.Handled();
  }
  VelUIPane::HandleEvent(event);
}

bool VelUIPaneEditEntry::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  // A settings change refreshes the binding; any other message is offered to it as a possible
  // model message. The base class gets both kinds.
  if (message == kSystemSettingsChangedMessage)
    mBinding.Update();
  else
    mBinding.HandleModelMessage(sender, message);
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
