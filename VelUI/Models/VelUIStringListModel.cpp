/*
 * Keeps texts as string model items in a list. Each new text is wrapped in an item whose ownership
 * passes to the list once the list has accepted it.
 */
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <memory>

namespace VelUI {

VelUIStringListModel::VelUIStringListModel(int count)
{
  // The count grows with each insertion, so every entry is appended.
  for (int i = 0; i < count; ++i)
    InsertString(GetNumberOfItems(), Uni16String());
}

VelUIStringListModel::~VelUIStringListModel() = default;

void VelUIStringListModel::AddString(const Uni16String& text)
{
  InsertString(GetNumberOfItems(), text);
}

Uni16String VelUIStringListModel::GetString(int index) const
{
  // The cast is unchecked: items added by other means must be string models too.
  return static_cast<const VelUIStringModel*>(GetItem(index))->GetString();
}

void VelUIStringListModel::SetString(int index, const Uni16String& text)
{
  // The list throws for an index outside it without taking the item.
  auto item = std::make_unique<VelUIPersistentStringModel>(text);
  SetItem(index, item.get());
  item.release();
}

void VelUIStringListModel::InsertString(int index, const Uni16String& text)
{
  auto item = std::make_unique<VelUIPersistentStringModel>(text);
  // If this throws, the unique_ptr still owns the item and deletes it.
  InsertItem(index, item.get());
  item.release();
}

void VelUIStringListModel::RemoveString(int index) { delete ExtractItem(index); }

} // namespace VelUI
