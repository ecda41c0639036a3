#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneComboBoxImp.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

VelUIPaneComboBoxImp::~VelUIPaneComboBoxImp() = default;
void VelUIPaneComboBoxImp::SetVisibleItemCount(int) {}
void VelUIPaneComboBoxImp::DoValueFieldAccepted() {}

VelUIPaneComboBox::VelUIPaneComboBox(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateComboBoxImp(this)), mBinding(*this)
{
  mComboImp = dynamic_cast<VelUIPaneComboBoxImp*>(GetImp());
  if (!mComboImp)
    throw std::logic_error("the half of a combo box lacks the combo-box interface");
  mComboImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneComboBox::~VelUIPaneComboBox()
{
  if (mStringListModel)
    mStringListModel->RemoveListener(this);
}

unsigned int VelUIPaneComboBox::GetClassID() const { return VelSys::FourCC("cbox"); }

void VelUIPaneComboBox::SetStringListModel(VelUIStringListModel* model)
{
  if (model == mStringListModel)
    return;
  if (mStringListModel)
    mStringListModel->RemoveListener(this);
  mStringListModel = model;
  if (mStringListModel) {
    mStringListModel->AddListener(this);
    mSuspendCount = 0;
  }
  UpdateStringList();
}

void VelUIPaneComboBox::UpdateStringList()
{
  if (!mStringListModel || mSuspendCount != 0)
    return;
  std::vector<Uni16String> strings;
  const int count = mStringListModel->GetNumberOfItems();
  strings.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int index = 0; index < count; ++index)
    strings.push_back(mStringListModel->GetString(index));
  mComboImp->SetStringList(strings);
  Invalidate();
}

void VelUIPaneComboBox::ResumeStringListUpdating()
{
  // An unmatched resume must not leave the count below zero, which would stop updates for good.
  if (mSuspendCount > 0)
    --mSuspendCount;
  UpdateStringList();
}

void VelUIPaneComboBox::ShowStrings()
{
  mComboImp->SetStringList(mStrings);
  Invalidate();
}

void VelUIPaneComboBox::AddString(const Uni16String& text)
{
  mStrings.push_back(text);
  ShowStrings();
}

void VelUIPaneComboBox::Clear()
{
  mStrings.clear();
  ShowStrings();
}

void VelUIPaneComboBox::SetStringList(const std::vector<Uni16String>& strings)
{
  mStrings = strings;
  ShowStrings();
}

void VelUIPaneComboBox::SetStringList(std::vector<Uni16String>&& strings)
{
  mStrings = std::move(strings);
  ShowStrings();
}

void VelUIPaneComboBox::SetVisibleItemCount(int count) { mComboImp->SetVisibleItemCount(count); }

void VelUIPaneComboBox::SetPrototypeText(const Uni16String& text)
{
  mPrototype.Set(*this, static_cast<unsigned int>(9 * text.size() + 13));
}

void VelUIPaneComboBox::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  if (!mPrototype.Get(width, height))
    VelUIPane::GetStandardSizeSelf(width, height);
}

void VelUIPaneComboBox::DoValueFieldChangedSelf()
{
  mBinding.Edited();
  DoSendMessage(VelSys::FourCC("vale"));
  VelUIPane::DoValueFieldChangedSelf();
}

void VelUIPaneComboBox::DoValueFieldAcceptedSelf()
{
  // As in the edit entry: the model's write may take this field away.
  const std::weak_ptr<const void> alive = GetLifeToken();
  const VelUIEditBinding::Accepted accepted = mBinding.Accept();
  if (alive.expired())
    return;
  mLastAccept = accepted;
  mComboImp->DoValueFieldAccepted();
  DoSendMessage(VelSys::FourCC("vala"));
  if (!alive.expired())
    VelUIPane::DoValueFieldAcceptedSelf();
}

bool VelUIPaneComboBox::HasPendingEditSelf() const { return mBinding.HasTypedEdit(); }

bool VelUIPaneComboBox::CommitPendingEditSelf()
{
  if (!HasPendingEdit())
    return true;
  const std::weak_ptr<const void> alive = GetLifeToken();
  DoValueFieldAccepted();
  return alive.expired() || mLastAccept != VelUIEditBinding::Accepted::kRefused;
}

void VelUIPaneComboBox::LostFocusSelf()
{
  DoValueFieldAccepted();
  mComboImp->DoValueFieldAccepted();
  VelUIPane::LostFocusSelf();
}

void VelUIPaneComboBox::HandleEvent(VelUIEvent& event)
{
  unsigned int code = 0;
  if (TextKeys::GetKeyPress(event, code)) {
    if (TextKeys::IsAccept(code)) {
      DoValueFieldAccepted();
      mComboImp->DoValueFieldAccepted();
      if (ListTakesReturn(*this)) {
        event.Handled();
        return;
      }
    } else if (code == TextKeys::kEscape) {
      // As in the edit entry: typing taken back is all the key does.
      const bool tookBack = HasPendingEdit() && GetModel();
      mBinding.Revert();
      if (VelUIEditBinding::SendCancelled(*this, tookBack) || tookBack || ListTakesEscape(*this)) {
        event.Handled();
        return;
      }
    }
    if (!TextKeys::PassesThroughField(code)) {
      event.Handled();
      return;
    }
  }
  VelUIPane::HandleEvent(event);
}

bool VelUIPaneComboBox::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  if (mStringListModel && sender == mStringListModel) {
    if (message == kBeginActionMessage) {
      ++mSuspendCount;
    } else if (message == kEndActionMessage) {
      ResumeStringListUpdating();
    } else if (message == kModelChangedMessage || message == kListModelChangedMessage) {
      // The list model reports added, removed and replaced strings with 'limc'.
      UpdateStringList();
    } else if (message == kModelDestroyedMessage) {
      mStringListModel = nullptr;
    }
  } else {
    mBinding.HandleModelMessage(sender, message);
  }
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
