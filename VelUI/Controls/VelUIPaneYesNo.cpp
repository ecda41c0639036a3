/*
 * Builds a row of answer buttons on demand and turns their presses into answer messages. The
 * public setters share SetButton, which makes a button, has the layout place it and listens to it.
 * ListenToMessageSelf then compares the sender of a 'phit' with the stored buttons and broadcasts
 * the answer or the apply message. On the receiving side, DispatchYesNoRowMessage unpacks such a
 * message and calls the owner's matching hook.
 */
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

namespace {

// The answer buttons are a kind of their own, so that they are told apart from added buttons.
class VelUIYesNoAnswerButton : public VelUIPaneButton {
public:
  using VelUIPaneButton::VelUIPaneButton;
};

} // namespace

VelUIPaneYesNo::VelUIPaneYesNo(VelUIPane* parent, unsigned int id) : VelUIPaneContaining(parent, id)
{
  mLayout = new VelUIYesNoLayout();
  SetLayout(mLayout);
}

VelUIPaneYesNo::~VelUIPaneYesNo() = default;

unsigned int VelUIPaneYesNo::GetClassID() const { return VelSys::FourCC("ynca"); }

// The pointer is taken by reference, so a new button lands straight in the caller's member, such
// as mYes; `place` is the layout method for that button.
void VelUIPaneYesNo::SetButton(VelUIPaneButton*& button, const Uni16String& title,
                               void (VelUIYesNoLayout::*place)(VelUIPane*))
{
  if (button) {
    button->SetText(title);
  } else {
    button = new VelUIYesNoAnswerButton(this, 0, title);
    (mLayout->*place)(button);
    // Done only on creation, so that a later title change does not register the row again.
    button->AddListener(this);
  }
  UpdateGeometry();
}

void VelUIPaneYesNo::SetYesButton(const Uni16String& title) { SetButton(mYes, title, &VelUIYesNoLayout::SetYesButton); }

void VelUIPaneYesNo::SetYesToAllButton(const Uni16String& title)
{
  SetButton(mYesToAll, title, &VelUIYesNoLayout::SetYesToAllButton);
}

void VelUIPaneYesNo::SetNoButton(const Uni16String& title) { SetButton(mNo, title, &VelUIYesNoLayout::SetNoButton); }

void VelUIPaneYesNo::SetCancelButton(const Uni16String& title)
{
  SetButton(mCancel, title, &VelUIYesNoLayout::SetCancelButton);
}

void VelUIPaneYesNo::SetApplyButton(const Uni16String& title)
{
  SetButton(mApply, title, &VelUIYesNoLayout::SetApplyButton);
}

void VelUIPaneYesNo::ShowForAllCheckBox()
{
  if (!mForAll)
    mForAll = new VelUIPaneCheckBox(
        this, 0, VelUILocalization::GetString(VelSys::FourCC("pane"), VelSys::FourCC("ynca"), "APPLY TO ALL", "VelUIFramework"));
  // The row does not listen to the check box; its state is read when an answer button is pressed.
  mLayout->SetForAllCheckBox(mForAll);
  UpdateGeometry();
}

VelUIPaneButton* VelUIPaneYesNo::AddButton(const Uni16String& title, ButtonType type)
{
  auto* button = new VelUIPaneButton(this, 0, title);
  mLayout->AddButton(button, type);
  UpdateGeometry();
  return button;
}

bool VelUIPaneYesNo::ForAllSelected() const { return mForAll && mForAll->IsSelected(); }

// With the check box selected, a press of No sends kAnswerNoToAll (4) instead of kAnswerNo (1);
// Yes to all sends 3 either way.
bool VelUIPaneYesNo::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                         VelSys::BroadcastParameter* parameter)
{
  if (message == VelSys::FourCC("phit") && sender) {
    bool answered = true;
    ExtendedYesNoAnswers answer = kAnswerCancel;
    if (mYes && sender == mYes)
      answer = ForAllSelected() ? kAnswerYesToAll : kAnswerYes;
    else if (mYesToAll && sender == mYesToAll)
      answer = kAnswerYesToAll;
    else if (mNo && sender == mNo)
      answer = ForAllSelected() ? kAnswerNoToAll : kAnswerNo;
    else if (mCancel && sender == mCancel)
      answer = kAnswerCancel;
    else
      answered = false;
    if (answered) {
      // The parameter lives on the stack, so listeners must read the answer during the broadcast
      // and not keep the pointer.
      VelSys::BroadcastSingleParameter<ExtendedYesNoAnswers> sent(answer);
      DoSendMessage(VelSys::FourCC("ynca"), &sent);
    } else if (mApply && sender == mApply) {
      DoSendMessage(VelSys::FourCC("ynpa"));
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void DispatchYesNoRowMessage(unsigned long message, VelSys::BroadcastParameter* parameter, const YesNoRowHooks& hooks)
{
  const std::function<void()>* hook = nullptr;
  if (message == VelSys::FourCC("ynpa")) {
    hook = &hooks.apply;
  } else if (message == VelSys::FourCC("ynca")) {
    // A 'ynca' whose parameter is null or of another type fails this cast and calls no hook.
    if (auto* answer = dynamic_cast<VelSys::BroadcastSingleParameter<ExtendedYesNoAnswers>*>(parameter)) {
      switch (answer->GetValue()) {
      case kAnswerYes:
        hook = &hooks.yes;
        break;
      case kAnswerNo:
        hook = &hooks.no;
        break;
      case kAnswerCancel:
        hook = &hooks.cancel;
        break;
      case kAnswerYesToAll:
        hook = &hooks.yesToAll;
        break;
      case kAnswerNoToAll:
        hook = &hooks.noToAll;
        break;
      }
    }
  }
  // Two tests: a hook must have been chosen, and it must not be empty, since calling an empty
  // std::function throws.
  if (hook && *hook)
    (*hook)();
}

} // namespace VelUI
