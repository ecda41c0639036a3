/*
 * Forwards a popup's strings, enabled states and selection to its half and keeps three vectors
 * (images, adoption flags, command codes) index for index with the half's strings. Insertions end
 * in InsertStringList, where the vectors grow together; Clear and RemoveLastItem shrink them, and
 * the item count is read from the command codes. A selection made by code goes through SelectItem,
 * which reports a change, while a user's choice arrives in DoValueFieldChangedSelf.
 * SelectStoredValue builds on these: it appends an item for an unlisted value and remembers its
 * index in mStoredExtra, so that a later value can replace it.
 */
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPanePopupImp.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/Uni16String.h"
#include <string>

namespace VelUI {

VelUIPanePopupImp::~VelUIPanePopupImp() = default;

VelUIPanePopup::VelUIPanePopup(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreatePopupImp(this))
{
  mPopupImp = RequireKindImp<VelUIPanePopupImp>(*this, "a popup");
  mPopupImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPanePopup::~VelUIPanePopup()
{
  // The half was handed the image pointers, so its items go before the images are deleted.
  mPopupImp->Clear();
  DeleteImages();
}

unsigned int VelUIPanePopup::GetClassID() const { return VelSys::FourCC("popp"); }

void VelUIPanePopup::DeleteImages()
{
  for (std::size_t i = 0; i < mImages.size(); ++i)
    if (mAdopted[i])
      delete mImages[i];
  mImages.clear();
  mAdopted.clear();
}

void VelUIPanePopup::CheckIndex(int index) const
{
  if (index < 0 || index >= GetNumberOfItems())
    throw std::out_of_range("no popup item at this index");
}

void VelUIPanePopup::SetBordered(bool bordered) { mPopupImp->SetBordered(bordered); }

void VelUIPanePopup::SetReportsRepeatedChoice(bool reports) { mPopupImp->SetReportsRepeatedChoice(reports); }

void VelUIPanePopup::Clear()
{
  // An index kept past this point could name an item of the next list, which SelectStoredValue
  // would then remove as the extra one.
  mStoredExtra = -1;
  mPopupImp->Clear();
  DeleteImages();
  mCommandIDs.clear();
  Invalidate();
}

// Images and command codes go with the old items, and since the popup is empty in between, the
// rule for filling an empty one applies.
void VelUIPanePopup::SetStringList(const std::vector<Uni16String>& strings)
{
  Clear();
  AddStringList(strings);
}

void VelUIPanePopup::AddStringList(const std::vector<Uni16String>& strings)
{
  InsertStringList(static_cast<int>(mPopupImp->GetStringList().size()), strings);
}

void VelUIPanePopup::InsertStringList(int index, const std::vector<Uni16String>& strings)
{
  if (index < 0 || index > GetNumberOfItems())
    throw std::out_of_range("popup insertion outside the items");
  // Must be read before mCommandIDs grows below.
  const bool wasEmpty = mCommandIDs.empty();
  if (index <= mStoredExtra)
    mStoredExtra = -1; // the extra item is no longer the last: it stays
  mPopupImp->InsertStringList(index, strings);
  // New items start without an image and with command code 0; all three vectors take the same
  // number of entries at the same place.
  mImages.insert(mImages.begin() + index, strings.size(), nullptr);
  mAdopted.insert(mAdopted.begin() + index, strings.size(), false);
  mCommandIDs.insert(mCommandIDs.begin() + index, strings.size(), 0u);
  if (wasEmpty && !strings.empty() && mPopupImp->GetSelectedItem() != 0 && mPopupImp->IsItemEnabled(0)) {
    mPopupImp->SelectItem(0);
    DoSendMessage(kPaneValueMessage);
  }
}

std::vector<Uni16String> VelUIPanePopup::GetStringList() const { return mPopupImp->GetStringList(); }

void VelUIPanePopup::AddString(const Uni16String& string, unsigned int commandID)
{
  InsertString(GetNumberOfItems(), string, commandID);
}

void VelUIPanePopup::InsertString(int index, const Uni16String& string, unsigned int commandID)
{
  InsertStringList(index, {string});
  SetCommandID(index, commandID);
}

Uni16String VelUIPanePopup::GetString(int index) const
{
  CheckIndex(index);
  return mPopupImp->GetStringList().at(static_cast<std::size_t>(index));
}

void VelUIPanePopup::SetImage(int index, const VelUIDrawingImage* image, bool adopt)
{
  CheckIndex(index);
  mPopupImp->SetImage(index, image);
  const auto i = static_cast<std::size_t>(index);
  // Setting the same image again must not delete it; only its ownership may change.
  if (mAdopted[i] && mImages[i] != image)
    delete mImages[i];
  mImages[i] = image;
  mAdopted[i] = adopt && image;
}

void VelUIPanePopup::SetItemEnabled(int index, bool enabled)
{
  // The selection moves while the item is still enabled. With no other enabled item it stays where
  // it is, and the item is disabled all the same.
  if (!enabled && index == mPopupImp->GetSelectedItem()) {
    for (int other = 0; other < GetNumberOfItems(); ++other)
      if (other != index && mPopupImp->IsItemEnabled(other)) {
        SelectItem(other);
        break;
      }
  }
  mPopupImp->SetItemEnabled(index, enabled);
}

bool VelUIPanePopup::IsItemEnabled(int index) const { return mPopupImp->IsItemEnabled(index); }

void VelUIPanePopup::SelectItem(int index)
{
  if (index == mPopupImp->GetSelectedItem())
    return;
  if (index != kNoSelection && !mPopupImp->IsItemEnabled(index))
    return;
  mPopupImp->SelectItem(index);
  DoSendMessage(kPaneValueMessage);
}

int VelUIPanePopup::GetSelectedItem() const { return mPopupImp->GetSelectedItem(); }

void VelUIPanePopup::SetCommandID(int index, unsigned int commandID)
{
  CheckIndex(index);
  mCommandIDs[static_cast<std::size_t>(index)] = commandID;
}

unsigned int VelUIPanePopup::GetCommandID(int index) const
{
  CheckIndex(index);
  return mCommandIDs[static_cast<std::size_t>(index)];
}

// Items never given a code carry 0, so a search for 0 finds the first of those.
int VelUIPanePopup::GetItem(unsigned int commandID) const
{
  for (std::size_t i = 0; i < mCommandIDs.size(); ++i)
    if (mCommandIDs[i] == commandID)
      return static_cast<int>(i);
  return -1;
}

void VelUIPanePopup::SelectStoredValue(unsigned int base, int32_t value)
{
  // Unsigned addition wraps, so negative values work: base 100 and value -1 give code 99.
  const unsigned int commandID = base + static_cast<unsigned int>(value);
  // The extra item of another value read before goes: it is no choice of this value's.
  const int last = GetNumberOfItems() - 1;
  if (mStoredExtra >= 0 && mStoredExtra == last && mCommandIDs.back() != commandID) {
    RemoveLastItem();
    mStoredExtra = -1;
  }
  // With base 100 and codes 100 to 102, value 7 gives 107, which no item has: item 3 is added,
  // titled "7". If value 1 follows, item 3 goes and item 1 is selected.
  int index = GetItem(commandID);
  if (index < 0) {
    AddString(StoredValueTitle(base, value), commandID);
    index = GetNumberOfItems() - 1;
    mStoredExtra = index;
  }
  SelectItem(index);
}

namespace {

bool IsFourCharacterCode(uint32_t code)
{
  for (int shift = 0; shift < 32; shift += 8)
    if (const uint32_t byte = (code >> shift) & 0xFFu; byte < 0x20u || byte > 0x7Eu)
      return false;
  return true;
}

} // namespace

// One listed value that is no character code is enough to make the title a number, and so is a
// popup with no listed values. Otherwise 0x41424344 becomes "ABCD", highest byte first.
Uni16String VelUIPanePopup::StoredValueTitle(unsigned int base, int32_t value) const
{
  const auto code = static_cast<uint32_t>(value);
  bool codes = IsFourCharacterCode(code);
  const std::vector<Uni16String> titles = mPopupImp->GetStringList();
  int listed = 0;
  for (std::size_t i = 0; i < titles.size() && i < mCommandIDs.size() && codes; ++i) {
    // Separators and an extra item already shown are no listed values.
    if (static_cast<int>(i) == mStoredExtra || titles[i].empty())
      continue;
    // Subtracting base undoes the addition in SelectStoredValue, wrapping included.
    codes = IsFourCharacterCode(mCommandIDs[i] - base);
    ++listed;
  }
  if (!codes || listed == 0)
    return VelSys::Uni16StringFromUTF8(std::to_string(value));
  std::string characters;
  for (int shift = 24; shift >= 0; shift -= 8)
    characters += static_cast<char>((code >> shift) & 0xFFu);
  return VelSys::Uni16StringFromUTF8(characters);
}

void VelUIPanePopup::RemoveLastItem()
{
  // The half is emptied and refilled to drop one item, so selection, strings and enabled states
  // are read out first.
  const int selected = mPopupImp->GetSelectedItem();
  std::vector<Uni16String> strings = mPopupImp->GetStringList();
  std::vector<bool> enabled;
  for (int i = 0; i + 1 < GetNumberOfItems(); ++i)
    enabled.push_back(mPopupImp->IsItemEnabled(i));
  strings.pop_back();
  if (mAdopted.back())
    delete mImages.back();
  mImages.pop_back();
  mAdopted.pop_back();
  mCommandIDs.pop_back();
  mPopupImp->Clear();
  mPopupImp->InsertStringList(0, strings);
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (mImages[i])
      mPopupImp->SetImage(static_cast<int>(i), mImages[i]);
    if (!enabled[i])
      mPopupImp->SetItemEnabled(static_cast<int>(i), false);
  }
  // Goes straight to the half, so no message is sent. If the removed item was selected, nothing is
  // restored and the caller selects next.
  if (selected >= 0 && selected < static_cast<int>(strings.size()))
    mPopupImp->SelectItem(selected);
}

void VelUIPanePopup::DoValueFieldChangedSelf()
{
  // SelectItem sends only the second message, so a listener can tell the user's choice from a
  // change made by code.
  DoSendMessage(kPaneUserValueMessage);
  DoSendMessage(kPaneValueMessage);
}

} // namespace VelUI
