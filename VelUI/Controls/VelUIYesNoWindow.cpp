/*
 * Carries a dialog from showing to its answer. The button row broadcasts a press,
 * ListenToMessageSelf turns it into a virtual hook, and the answering hooks go through Answer,
 * which stores the result, closes the window and schedules its deletion. Windows of kind 8 start
 * the modal loop after showing and quit it when a close is taken. A refused edit adds a line above
 * the buttons; while a mouse button is down its placement waits, and the window listens to the
 * operator's input until the release.
 */
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIRefusalLine.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

namespace {

constexpr unsigned int kApplicationModalKind = 8;
constexpr unsigned int kKeyEscape = 53;
constexpr unsigned int kModifierKeys = 0x1B00;

// A hidden button counts as absent, so a No or Cancel that exists but is not shown does not keep
// Escape from pressing Yes.
bool Offered(const VelUIPaneButton* button) { return button && button->IsDeepVisible(); }

} // namespace

void VelUIYesNoWindow::HandleEvent(VelUIEvent& event)
{
  auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == VelSys::FourCC("keyd") && key->GetKey() == kKeyEscape &&
      (key->GetModifiers() & kModifierKeys) == 0 && GetRejectPaneID() == 0 && !Offered(GetNoButton()) &&
      !Offered(GetCancelButton())) {
    VelUIPaneButton* yes = GetYesButton();
    // With Yes disabled or hidden the key stays unhandled here and goes on to the base window.
    if (yes && yes->IsDeepEnabled() && yes->IsDeepVisible()) {
      yes->DoHitAction({0, key->GetModifiers()});
      event.Handled();
      return;
    }
  }
  VelUIWindow::HandleEvent(event);
}

VelUIYesNoWindow::VelUIYesNoWindow(unsigned int layer, unsigned int keyword, unsigned int id, const char* table)
    : VelUIWindow(layer, id, table), mModalLoop(std::make_unique<VelUIApplicationModalLoop>(this))
{
  SetModalModeKeyword(keyword);
  mYesNo = new VelUIPaneYesNo(GetWindowPane(), 0);
  mLayout = new VelUIBorderLayout(16, 12);
  mLayout->SetBottom(mYesNo, kSizeHintFill, kSizeHintStandard);
  GetWindowPane()->SetLayout(mLayout);
  mYesNo->AddListener(this);
}

VelUIYesNoWindow::~VelUIYesNoWindow()
{
  // Ends the listening while the window is still whole. The modal loop was made with a pointer to
  // this window, so it goes before the base class is destroyed.
  StopWaitingForTheRelease();
  mModalLoop.reset();
}

void VelUIYesNoWindow::SetContent(VelUILayout* content)
{
  mLayout->SetCenter(content);
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::SetContent(VelUIPane* content, SizeHint horizontal, SizeHint vertical)
{
  mLayout->SetCenter(content, horizontal, vertical);
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::SetYesButton(const Uni16String& title, bool accept)
{
  mYesNo->SetYesButton(title);
  // The button has to exist before its ID can be read, so the row is set first. Passing false
  // leaves an accept pane set earlier as it is.
  if (accept)
    SetAcceptPaneID(mYesNo->GetYesButton()->GetID());
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::SetCancelButton(const Uni16String& title, bool reject)
{
  mYesNo->SetCancelButton(title);
  if (reject)
    SetRejectPaneID(mYesNo->GetCancelButton()->GetID());
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::SetYesToAllButton(const Uni16String& title)
{
  mYesNo->SetYesToAllButton(title);
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::SetNoButton(const Uni16String& title)
{
  mYesNo->SetNoButton(title);
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::SetApplyButton(const Uni16String& title)
{
  mYesNo->SetApplyButton(title);
  GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::ShowForAllCheckBox()
{
  mYesNo->ShowForAllCheckBox();
  GetWindowPane()->UpdateGeometry();
}

VelUIPaneButton* VelUIYesNoWindow::AddButton(const Uni16String& title, VelUIPaneYesNo::ButtonType type)
{
  VelUIPaneButton* button = mYesNo->AddButton(title, type);
  GetWindowPane()->UpdateGeometry();
  return button;
}

bool VelUIYesNoWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                           VelSys::BroadcastParameter* parameter)
{
  // Input messages taken while waiting end here and reach neither the row nor the base class.
  // FitRefusalLine checks the mouse button itself, so a message that comes with the button still
  // down just prolongs the wait.
  if (mWaitsForTheRelease && gApplication && sender == &gApplication->GetOperatorInputBroadcaster()) {
    if (message == kOperatorInputMessage)
      FitRefusalLine();
    return true;
  }
  if (sender && sender == mYesNo)
    DispatchYesNoRowMessage(message, parameter,
                            {[this] {
                               if (!AnswerStopped(GetYesButton()))
                                 YesSelf();
                             },
                             [this] { NoSelf(); }, [this] { CancelSelf(); },
                             [this] {
                               // Without a Yes to all button, the Yes button stands in for the
                               // check.
                               if (!AnswerStopped(GetYesToAllButton() ? GetYesToAllButton() : GetYesButton()))
                                 YesToAllSelf();
                             },
                             [this] { NoToAllSelf(); },
                             [this] {
                               if (!AnswerStopped(GetApplyButton()))
                                 ApplySelf();
                             }});
  // Still valid after an answer: Answer deletes the window later and not during the call.
  return VelUIWindow::ListenToMessageSelf(sender, message, parameter);
}

void VelUIYesNoWindow::EditRefused(VelUIPane& field, const VelUIEditRefusal& refusal)
{
  if (!mRefusalLine) {
    mRefusalLine = new VelUIRefusalLine(GetWindowPane());
    mRefusalLine->Hide(); // until it has its place
  }
  mRefusalLine->Refused(field, refusal);
  FitRefusalLine();
}

bool VelUIYesNoWindow::AnswerStopped(const VelUIPaneButton* button)
{
  // Before the first refusal there is no line and the answer passes. After that the line decides,
  // from the title of the button.
  if (!mRefusalLine || !mRefusalLine->StopsAnswer(button ? button->GetText() : Uni16String()))
    return false;
  FitRefusalLine();
  return true;
}

// Nothing of the dialog moves while a mouse button is down: a press on OK takes the focus from
// the field, which refuses its text then, and a line placed at once grew the dialog and moved OK
// from under the pointer, so that the release clicked nothing. The line takes its place once the
// button is up (at the click, which comes with the release, or after a release elsewhere).
void VelUIYesNoWindow::FitRefusalLine()
{
  if (gApplication && gApplication->IsMouseButtonDown()) {
    // Keeps a second refusal under the same press from adding the listener twice.
    if (!mWaitsForTheRelease) {
      mWaitsForTheRelease = true;
      gApplication->GetOperatorInputBroadcaster().AddListener(this);
    }
    return;
  }
  StopWaitingForTheRelease();
  // Done once: the button row goes from the bottom slot into a vertical box below the line, and
  // the box takes the slot. Later calls go straight to the size.
  if (!mRefusalLinePlaced) {
    mRefusalLinePlaced = true;
    auto* bottom = new VelUIBoxLayout(kVertical, 0, 8);
    bottom->AddItem(mRefusalLine, 0, kSizeHintFill, kSizeHintStandard);
    bottom->AddItem(mYesNo, 0, kSizeHintFill, kSizeHintStandard);
    mLayout->SetBottom(bottom);
    mRefusalLine->Show();
  }
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  unsigned int standardWidth = 0, standardHeight = 0;
  GetWindowPane()->GetStandardSize(standardWidth, standardHeight);
  // The window grows and does not shrink: 400 by 200 with a standard size of 360 by 230 becomes
  // 400 by 230.
  if (standardWidth > width || standardHeight > height)
    SetSize(std::max(width, standardWidth), std::max(height, standardHeight));
  else
    GetWindowPane()->UpdateGeometry();
}

void VelUIYesNoWindow::StopWaitingForTheRelease()
{
  if (!mWaitsForTheRelease)
    return;
  mWaitsForTheRelease = false;
  if (gApplication)
    gApplication->GetOperatorInputBroadcaster().RemoveListener(this);
}

void VelUIYesNoWindow::Answer(ExtendedYesNoAnswers answer)
{
  // Stored before the close, because closing a kind 8 dialog quits the modal loop and lets the
  // caller read the answer.
  mAnswer = answer;
  if (DoClose())
    DelayedDelete();
}

void VelUIYesNoWindow::YesSelf() { Answer(kAnswerYes); }
void VelUIYesNoWindow::YesToAllSelf() { Answer(kAnswerYesToAll); }
void VelUIYesNoWindow::NoSelf() { Answer(kAnswerNo); }
void VelUIYesNoWindow::NoToAllSelf() { Answer(kAnswerNoToAll); }
void VelUIYesNoWindow::CancelSelf() { Answer(kAnswerCancel); }
void VelUIYesNoWindow::ApplySelf() {}

void VelUIYesNoWindow::ShowSelfAfter()
{
  VelUIWindow::ShowSelfAfter();
  if (GetWindowKind() == kApplicationModalKind)
    mModalLoop->StartModalLoop();
}

bool VelUIYesNoWindow::DoCloseSelf()
{
  const bool closes = VelUIWindow::DoCloseSelf();
  // Quitting on a refused close would let the caller go on while the dialog is still open.
  if (closes && GetWindowKind() == kApplicationModalKind)
    mModalLoop->QuitModalLoop();
  return closes;
}

} // namespace VelUI
