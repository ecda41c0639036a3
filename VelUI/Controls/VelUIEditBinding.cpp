#include "VelUI/Controls/VelUIEditBinding.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/UrlMasking.h"

namespace VelUI {

namespace {

// Tells the pane's window, when it listens for it, that the typed text was refused.
void TellRefused(VelUIPane& pane, const Uni16String& text, const VelUITextRefusal& why)
{
  auto* listener = dynamic_cast<VelUIEditRefusalListener*>(pane.GetWindow());
  if (!listener)
    return;
  VelUIEditRefusal refusal{text, why, {}};
  if (const VelUIMenuItem* command = GetCommandCommitting()) {
    // The platform may run an application command (Quit, Preferences) through an item of its
    // own that carries only the command: it is named as its standard item is.
    refusal.command = command->GetText();
    if (refusal.command.empty())
      refusal.command = VelUIStandardMenuItems::GetStandardMenuItemText(command->GetCommandID());
  }
  listener->EditRefused(pane, refusal);
}

} // namespace

VelUITypedTextCheck::~VelUITypedTextCheck() = default;

VelUIEditBinding::VelUIEditBinding(VelUIPane& pane)
    : mPane(pane), mConvertor(std::make_unique<VelUIDefaultStringConvertor>())
{
}

VelUIEditBinding::~VelUIEditBinding()
{
  if (mModel)
    mModel->RemoveListener(&mPane);
  mModel = nullptr;
  mValidator.reset();
  mConvertor.reset();
}

void VelUIEditBinding::SetModel(VelUIModel* model)
{
  mShowsModel = false;
  if (model != mModel) {
    if (mModel)
      mModel->RemoveListener(&mPane);
    mModel = model;
    if (mModel)
      mModel->AddListener(&mPane);
  }
  Update();
}

void VelUIEditBinding::Update()
{
  if (!mModel || !mConvertor)
    return;
  mModelText = mConvertor->GetString(*mModel);
  const Uni16String text = VelSys::MaskUrlPasswordInValue(mModelText);
  if (mValidator)
    mLastValidText = text;
  mShownText = text;
  mShowsModel = true;
  mEdited = false;
  mRefusalTold = false;
  mPane.SetText(text);
}

Uni16String VelUIEditBinding::TextToWrite() const
{
  const Uni16String text = mPane.GetText();
  return mShowsModel ? VelSys::KeepMaskedUrlPasswords(text, mModelText) : text;
}

bool VelUIEditBinding::HasEdit() const
{
  return !mShowsModel || mEdited || mPane.GetText() != mShownText;
}

void VelUIEditBinding::UpdateModel()
{
  if (!mModel || !mConvertor || !HasEdit())
    return;
  if (mCheck && mEdited && !mCheck->Accepts(mPane.GetText(), mModelText))
    return;
  mConvertor->SetString(*mModel, TextToWrite());
}

void VelUIEditBinding::SetConvertor(VelUIStringConvertor* convertor)
{
  if (convertor != mConvertor.get())
    mConvertor.reset(convertor);
  Update();
}

void VelUIEditBinding::SetValidator(VelUIValidator* validator)
{
  if (validator != mValidator.get())
    mValidator.reset(validator);
  Update();
}

void VelUIEditBinding::Edited()
{
  mEdited = true;
  mRefusalTold = false;
  if (!mValidator)
    return;
  const Uni16String text = mPane.GetText();
  if (mValidator->Validate(text) == VelUIValidator::kInvalid)
    mPane.SetText(mLastValidText);
  else
    mLastValidText = text;
}

VelUIEditBinding::Accepted VelUIEditBinding::Accept()
{
  const Uni16String text = mPane.GetText();
  if (mValidator && mValidator->Validate(text) != VelUIValidator::kAcceptable) {
    const bool typed = mEdited;
    // Asked before the field shows the model's text again: the model is still as it was.
    VelUITextRefusal why;
    if (typed)
      why = !mModel || !mConvertor || mConvertor->CanSetString(*mModel, text)
              ? mValidator->ExplainRefusal(text)
              : mConvertor->ExplainRefusal(*mModel, text);
    Revert();
    if (typed)
      TellRefused(mPane, text, why);
    return Accepted::kRefused;
  }
  if (!mModel || !mConvertor) {
    mEdited = false;
    return Accepted::kNothing;
  }
  // A field is accepted several times for one edit (the native field at Return, the key itself,
  // the focus leaving, a button's click): only the first writes. The model's own text shown
  // again is no edit: written back, a value finer than the text shows would be rounded to it.
  if (!HasEdit())
    return Accepted::kNothing;
  if (mCheck && mEdited && !mCheck->Accepts(text, mModelText)) {
    // Told once for the text (one Return accepts several times, and the alert taking the focus
    // accepts again), and for every command it stops.
    if (!mTelling && (!mRefusalTold || GetCommandCommitting())) {
      mRefusalTold = true;
      mTelling = true;
      const std::shared_ptr<const VelUITypedTextCheck> check = mCheck;
      const std::weak_ptr<const void> alive = mPane.GetLifeToken();
      check->TellRefused(mPane, text);
      if (alive.expired())
        return Accepted::kRefused;
      mTelling = false;
    }
    return Accepted::kRefused;
  }
  if (!mConvertor->CanSetString(*mModel, TextToWrite())) {
    const bool typed = mEdited;
    const VelUITextRefusal why = typed ? mConvertor->ExplainRefusal(*mModel, text) : VelUITextRefusal{};
    Update();
    if (typed)
      TellRefused(mPane, text, why);
    return Accepted::kRefused;
  }
  // Those who hear the model's change may take the field away (a pane built again from the
  // model): this binding goes with it, and nothing of it is touched after the write.
  const std::weak_ptr<const void> alive = mPane.GetLifeToken();
  mConvertor->SetString(*mModel, TextToWrite());
  if (alive.expired())
    return Accepted::kWritten;
  // The model may have gone while hearing its change.
  Update();
  return Accepted::kWritten;
}

bool VelUIEditBinding::SendCancelled(const VelUIPane& pane, bool tookBack)
{
  VelUICancelParameter parameter(VelUICancel{tookBack, false});
  pane.DoSendMessage(VelSys::FourCC("valc"), &parameter);
  return parameter.GetValue().taken;
}

void VelUIEditBinding::Revert()
{
  Update();
  mEdited = false;
}

bool VelUIEditBinding::HandleModelMessage(const VelSys::Broadcaster* sender, unsigned long message)
{
  if (!mModel || sender != mModel)
    return false;
  if (message == kModelChangedMessage) {
    Update();
    return true;
  }
  if (message == kModelDestroyedMessage) {
    mModel = nullptr;
    return true;
  }
  return false;
}

void VelUIPrototypeSize::Set(const VelUIPane& pane, unsigned int width)
{
  unsigned int naturalWidth = 0;
  pane.GetDefaultStandardSize(naturalWidth, mHeight);
  mWidth = width;
}

bool VelUIPrototypeSize::Get(unsigned int& width, unsigned int& height) const
{
  if (mWidth == 0 && mHeight == 0)
    return false;
  width = mWidth;
  height = mHeight;
  return true;
}

bool TextKeys::GetKeyPress(VelUIEvent& event, unsigned int& key)
{
  if (event.GetType() != VelSys::FourCC("keyd"))
    return false;
  auto* press = dynamic_cast<VelUIKeyboardEvent*>(&event);
  if (!press)
    return false;
  key = press->GetKey();
  return true;
}

} // namespace VelUI
