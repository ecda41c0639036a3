/*
 * Keeps a selected position in two parallel tables, plus an unlisted value that takes precedence
 * over the item's value while it is kept. SetSelection looks a value up and either passes the
 * position to SetSelectionIndex or keeps the value as unlisted, noting the miss in mMissed for
 * SelectChoiceValue. Members are updated before NotifyChanged runs, so slots see the new state.
 */
#include "VelGenLib/PopupDataModel.h"

#include <boost/signals2/signal.hpp>

namespace VelGen {

struct PopupDataModel::ChangeSignal {
  boost::signals2::signal<void()> signal;
};

PopupDataModel::PopupDataModel() = default;

PopupDataModel::PopupDataModel(int selection, const int32_t* values, const char* const* descriptions)
    : mSelection(selection), mValues(values), mDescriptions(descriptions)
{
}

PopupDataModel::PopupDataModel(const PopupDataModel& other)
    : StepKernel::ChoiceModel(other), mSelection(other.mSelection), mHasUnlisted(other.mHasUnlisted),
      mUnlisted(other.mUnlisted), mValues(other.mValues), mDescriptions(other.mDescriptions)
{
}

PopupDataModel& PopupDataModel::operator=(const PopupDataModel& other)
{
  if (this == &other)
    return *this;
  // Worked out before the members are overwritten. Tables are compared by address, so an equal
  // table elsewhere counts as a change.
  const bool changed = mSelection != other.mSelection || mValues != other.mValues
                       || mDescriptions != other.mDescriptions || mHasUnlisted != other.mHasUnlisted
                       || (mHasUnlisted && mUnlisted != other.mUnlisted);
  mSelection = other.mSelection;
  mHasUnlisted = other.mHasUnlisted;
  mUnlisted = other.mUnlisted;
  mValues = other.mValues;
  mDescriptions = other.mDescriptions;
  if (changed)
    NotifyChanged();
  return *this;
}

// Defaulted here, where ChangeSignal is complete, because the unique_ptr must be able to delete
// it.
PopupDataModel::~PopupDataModel() = default;

int PopupDataModel::CountItems() const
{
  int count = 0;
  if (mDescriptions)
    while (mDescriptions[count])
      ++count;
  return count;
}

const char* PopupDataModel::GetDescription(int position) const
{
  if (position < 0 || position >= CountItems())
    return nullptr;
  return mDescriptions[position];
}

int32_t PopupDataModel::GetItemValue(int position) const
{
  // The value table has no end mark, so it needs at least as many entries as there are
  // descriptions.
  if (!mValues || position < 0 || position >= CountItems())
    return 0;
  return mValues[position];
}

int32_t PopupDataModel::GetValue() const
{
  return mHasUnlisted ? mUnlisted : GetItemValue(mSelection);
}

void PopupDataModel::SetValue(int32_t value)
{
  SetSelection(value);
}

void PopupDataModel::SetSelection(int32_t value)
{
  mMissed = false;
  // Tested before the search so that, among items sharing a value, the selected one is not swapped
  // for the first. The position check matters because GetItemValue answers 0 outside the items,
  // which would match a value of 0.
  if (GetSelectedChoice() >= 0 && GetItemValue(mSelection) == value) {
    if (DropUnlisted())
      NotifyChanged();
    return;
  }
  const int position = FindChoiceValue(value);
  if (position >= 0) {
    SetSelectionIndex(position);
    return;
  }
  // Set before the early return, since a repeated unlisted value is a miss too.
  mMissed = true;
  if (mHasUnlisted && mUnlisted == value)
    return;
  mHasUnlisted = true;
  mUnlisted = value;
  NotifyChanged();
}

bool PopupDataModel::SetSelectionIndex(int position)
{
  if (position < 0 || position >= CountItems())
    return false;
  // Picking the item already selected still changes the model's value when an unlisted one was
  // kept, so that is announced as well.
  const bool dropped = DropUnlisted();
  if (position != mSelection || dropped) {
    mSelection = position;
    NotifyChanged();
  }
  return true;
}

bool PopupDataModel::DropUnlisted()
{
  const bool had = mHasUnlisted;
  mHasUnlisted = false;
  mUnlisted = 0;
  return had;
}

void PopupDataModel::SelectChoiceValue(int32_t value)
{
  // Cleared here too, because a derived SetValue may not reach SetSelection and an earlier miss
  // would then be taken for this one.
  mMissed = false;
  SetValue(value);
  // A derived model may have mapped the value to another that no item carries either: what
  // was stored is kept.
  if (!mMissed || (mHasUnlisted && mUnlisted == value))
    return;
  // If a derived model maps 7 to 9 and no item carries 9, SetSelection has kept 9; it is replaced
  // by 7 here and announced again.
  mHasUnlisted = true;
  mUnlisted = value;
  NotifyChanged();
}

bool PopupDataModel::GetStoredChoiceValue(int32_t& value) const
{
  if (mHasUnlisted) {
    value = mUnlisted;
    return true;
  }
  return StepKernel::ChoiceModel::GetStoredChoiceValue(value);
}

boost::signals2::connection PopupDataModel::ConnectChangeSignal(std::function<void()> slot)
{
  // Made on the first connection, so a model nobody listens to carries no signal.
  if (!mChangeSignal)
    mChangeSignal = std::make_unique<ChangeSignal>();
  return mChangeSignal->signal.connect(std::move(slot));
}

void PopupDataModel::NotifyChanged()
{
  if (mChangeSignal)
    mChangeSignal->signal();
}

int PopupDataModel::CountChoices() const
{
  return CountItems();
}

int32_t PopupDataModel::GetChoiceValue(int position) const
{
  return GetItemValue(position);
}

const char* PopupDataModel::GetChoiceDescription(int position) const
{
  return GetDescription(position);
}

int PopupDataModel::GetSelectedChoice() const
{
  // A model made with a position outside its items answers -1 here, while GetSelectionIndex still
  // gives the raw position.
  return mSelection >= 0 && mSelection < CountItems() ? mSelection : -1;
}

void PopupDataModel::SelectChoice(int position)
{
  // A position outside the items is refused and leaves the selection as it was; the caller gets no
  // sign of it.
  SetSelectionIndex(position);
}

} // namespace VelGen
