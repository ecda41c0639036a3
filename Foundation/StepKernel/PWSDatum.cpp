/*
 * Holds one value whose type can change: mType tells which storage members count, and the typed
 * getters answer 0, an empty text or null for a kind they do not fit. PWSList and PWSRecord add no
 * storage; they work on the inherited members and, before adding to them, turn the datum into
 * their own kind through MakeList or MakeRecord. Pointers and references handed out point into the
 * item and field vectors, so a change to those vectors can leave them dangling.
 */
#include "StepKernel/PWSDatum.h"

#include <bit>
#include <cmath>
#include <limits>

PWSDatum::PWSDatum() = default;
PWSDatum::PWSDatum(int value) : mType(kInteger), mInteger(value) {}
// The 32 bits of the code are kept in the signed mInteger and GetEnumeration casts them back, so a
// code with its top bit set survives, though GetInteger shows it as negative.
PWSDatum::PWSDatum(unsigned code) : mType(kEnumeration), mInteger(static_cast<int32_t>(code)) {}
PWSDatum::PWSDatum(bool value) : mType(kBoolean), mInteger(value ? 1 : 0) {}
PWSDatum::PWSDatum(double value) : mType(kReal), mReal(value) {}
PWSDatum::PWSDatum(const char* text) : mType(kText), mText(text ? text : "") {}
PWSDatum::PWSDatum(const std::string& text) : mType(kText), mText(text) {}
PWSDatum::PWSDatum(std::string&& text) : mType(kText), mText(std::move(text)) {}
PWSDatum::PWSDatum(const Uni16String& text) : mType(kText), mWide(true), mText16(text) {}
PWSDatum::PWSDatum(const PWSDatum& other) = default;
PWSDatum& PWSDatum::operator=(const PWSDatum& other) = default;
PWSDatum::PWSDatum(PWSDatum&& other) noexcept = default;
PWSDatum& PWSDatum::operator=(PWSDatum&& other) noexcept = default;
PWSDatum::~PWSDatum() = default;

PWSDatum PWSDatum::MakeEnumeration(uint32_t code)
{
  PWSDatum datum;
  datum.mType = kEnumeration;
  datum.mInteger = static_cast<int32_t>(code);
  return datum;
}

// Assigning a fresh datum resets the item identity and the storage of other types too, so nothing
// of the old value outlives a change of type.
void PWSDatum::Reinitialise()
{
  *this = PWSDatum();
}

void PWSDatum::ForgetItemIds()
{
  mItemId = 0;
  for (PWSDatum& item : mItems)
    item.ForgetItemIds();
  for (Field& field : mFields)
    field.value.ForgetItemIds();
}

void PWSDatum::MakeList()
{
  if (mType == kList)
    return;
  // The call is qualified because Reinitialise is virtual: on a PWSList it would lead through
  // Initialise back to MakeList with the type still none, and recurse without end. MakeRecord does
  // the same for PWSRecord.
  PWSDatum::Reinitialise();
  mType = kList;
}

void PWSDatum::MakeRecord()
{
  if (mType == kRecord)
    return;
  PWSDatum::Reinitialise();
  mType = kRecord;
}

int32_t PWSDatum::GetInteger() const
{
  switch (mType) {
  case kInteger:
  case kEnumeration:
  case kBoolean:
    return mInteger;
  case kReal:
    // NaN must be caught first, since it fails both limit tests below. Those tests come before the
    // cast because converting a real outside the int32 range is undefined: 3e9 gives 2147483647,
    // while -2.9 reaches the cast and gives -2.
    if (std::isnan(mReal))
      return 0;
    if (mReal >= 2147483647.0)
      return std::numeric_limits<int32_t>::max();
    if (mReal <= -2147483648.0)
      return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(mReal);
  default:
    return 0;
  }
}

double PWSDatum::GetDouble() const
{
  if (mType == kReal)
    return mReal;
  return GetInteger();
}

std::string PWSDatum::GetString() const
{
  if (mType != kText)
    return {};
  return mWide ? VelSys::UTF8FromUni16String(mText16) : mText;
}

Uni16String PWSDatum::GetUni16String() const
{
  if (mType != kText)
    return {};
  return mWide ? mText16 : VelSys::Uni16StringFromUTF8(mText);
}

int32_t PWSDatum::CountRecordKeys() const
{
  return mType == kRecord ? static_cast<int32_t>(mFields.size()) : 0;
}

bool PWSDatum::operator==(const PWSDatum& other) const
{
  if (mType != other.mType)
    return false;
  switch (mType) {
  case kNone:
    return true;
  case kInteger:
  case kEnumeration:
  case kBoolean:
    return mInteger == other.mInteger;
  case kReal:
    // Comparing the bits keeps 0.0 and -0.0 apart and lets a NaN equal one with the same bits,
    // which == on reals would not.
    return std::bit_cast<uint64_t>(mReal) == std::bit_cast<uint64_t>(other.mReal);
  case kText:
    return mWide == other.mWide && (mWide ? mText16 == other.mText16 : mText == other.mText);
  case kList:
    return mItems == other.mItems;
  case kRecord:
    if (mFields.size() != other.mFields.size())
      return false;
    for (std::size_t i = 0; i < mFields.size(); ++i)
      if (mFields[i].key != other.mFields[i].key || mFields[i].value != other.mFields[i].value)
        return false;
    return true;
  default:
    return false;
  }
}

PWSList::PWSList()
{
  MakeList();
}

PWSList& PWSList::operator=(const PWSDatum& datum)
{
  PWSDatum::operator=(datum);
  return *this;
}

void PWSList::Initialise()
{
  // MakeList alone returns early on a datum that is already a list and would keep its items, so
  // the reset has to come first.
  PWSDatum::Reinitialise();
  MakeList();
}

const PWSDatum* PWSDatum::GetListItem(int32_t index) const
{
  // The count is 0 for a datum that is not a list, so this range test also turns away other types.
  if (index < 1 || index > CountListItems())
    return nullptr;
  return &mItems[static_cast<std::size_t>(index - 1)];
}

std::vector<PWSDatum> PWSDatum::TakeListItems()
{
  std::vector<PWSDatum> items;
  if (mType == kList)
    items.swap(mItems);
  return items;
}

uint32_t PWSDatum::GetRecordKeyAt(int32_t index) const
{
  if (index < 1 || index > CountRecordKeys())
    return 0;
  return mFields[static_cast<std::size_t>(index - 1)].key;
}

const PWSDatum* PWSDatum::GetRecordValue(uint32_t key) const
{
  if (mType != kRecord)
    return nullptr;
  for (const Field& field : mFields)
    if (field.key == key)
      return &field.value;
  return nullptr;
}

const PWSDatum* PWSDatum::GetRecordValueAt(int32_t index) const
{
  if (index < 1 || index > CountRecordKeys())
    return nullptr;
  return &mFields[static_cast<std::size_t>(index - 1)].value;
}

int32_t PWSList::CountItems() const
{
  return CountListItems();
}

const PWSDatum* PWSList::GetItem(int32_t index) const
{
  return GetListItem(index);
}

bool PWSList::GetItem(int32_t index, PWSDatum& item) const
{
  if (const PWSDatum* found = GetItem(index)) {
    item.PWSDatum::operator=(*found);
    return true;
  }
  // This clears the type as well: a PWSList or PWSRecord passed as the item ends up as none, not
  // as an empty list or record.
  item.PWSDatum::operator=(PWSDatum());
  return false;
}

void PWSList::AppendItem(const PWSDatum& item)
{
  // A datum of another type loses its value and identity here; a list keeps its items.
  MakeList();
  mItems.push_back(item);
}

void PWSList::AppendItem(PWSDatum&& item)
{
  MakeList();
  mItems.push_back(std::move(item));
}

void PWSList::ReserveItems(std::size_t count)
{
  MakeList();
  mItems.reserve(count);
}

PWSRecord::PWSRecord()
{
  MakeRecord();
}

PWSRecord& PWSRecord::operator=(const PWSDatum& datum)
{
  PWSDatum::operator=(datum);
  return *this;
}

void PWSRecord::Reinitialise()
{
  PWSDatum::Reinitialise();
  MakeRecord();
}

void PWSRecord::SetKey(uint32_t key, const PWSDatum& value)
{
  MakeRecord();
  for (Field& field : mFields) {
    // With A=1 and B=2 set, setting A to 3 gives A=3, B=2: the order stays, which matters because
    // equality compares fields by position.
    if (field.key == key) {
      field.value = value;
      return;
    }
  }
  mFields.push_back(Field{key, value});
}

void PWSRecord::AppendNewKey(uint32_t key, PWSDatum&& value)
{
  MakeRecord();
  // A duplicate key added here would be hidden, since GetRecordValue stops at the first match.
  mFields.push_back(Field{key, std::move(value)});
}

void PWSRecord::ReserveKeys(std::size_t count)
{
  MakeRecord();
  mFields.reserve(count);
}

PWSDatum& PWSRecord::AppendNewKey(uint32_t key)
{
  MakeRecord();
  return mFields.emplace_back(key).value;
}

PWSDatum& PWSRecord::ValueAt(int32_t index)
{
  // There is no range check: the caller must keep the index within 1..CountKeys.
  return mFields[static_cast<std::size_t>(index - 1)].value;
}

void PWSRecord::RemoveLastKey()
{
  if (!mFields.empty())
    mFields.pop_back();
}

const PWSDatum* PWSRecord::GetKey(uint32_t key) const
{
  return GetRecordValue(key);
}

bool PWSRecord::GetKey(uint32_t key, PWSDatum& value) const
{
  if (const PWSDatum* found = GetKey(key)) {
    value.PWSDatum::operator=(*found);
    return true;
  }
  value.PWSDatum::operator=(PWSDatum());
  return false;
}

bool PWSRecord::RemoveKey(uint32_t key)
{
  for (auto it = mFields.begin(); it != mFields.end(); ++it) {
    if (it->key == key) {
      // Later fields move down one position, so a loop over GetKeyAt must allow for that.
      // Returning at once also avoids using the iterator that erase has invalidated.
      mFields.erase(it);
      return true;
    }
  }
  return false;
}

int32_t PWSRecord::CountKeys() const
{
  return CountRecordKeys();
}

uint32_t PWSRecord::GetKeyAt(int32_t index) const
{
  return GetRecordKeyAt(index);
}
