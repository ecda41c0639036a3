#include "VelUI/Models/VelUIStringTableModel.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <memory>

namespace VelUI {

VelUIStringTableModel::VelUIStringTableModel(int columns) : mColumns(columns) {}

VelUIStringTableModel::~VelUIStringTableModel() = default;

VelUIModel* VelUIStringTableModel::GetSubItem(VelUIModel* row, int column) const
{
  return static_cast<VelUIStringListModel*>(row)->GetItem(column);
}

Uni16String VelUIStringTableModel::GetString(int row, int column) const
{
  return static_cast<VelUIStringModel*>(GetSubItem(GetItem(row), column))->GetString();
}

void VelUIStringTableModel::SetString(int row, int column, const Uni16String& text)
{
  static_cast<VelUIStringListModel*>(GetItem(row))->SetString(column, text);
  NotifyItemsUpdated(row, row);
}

void VelUIStringTableModel::InsertRow(int index)
{
  auto row = std::make_unique<VelUIStringListModel>(GetNumberOfSubItems());
  InsertItem(index, row.get());
  row.release();
}

void VelUIStringTableModel::AddRow() { InsertRow(GetNumberOfItems()); }

void VelUIStringTableModel::RemoveRow(int index) { delete ExtractItem(index); }

} // namespace VelUI
