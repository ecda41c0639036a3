#pragma once
// A table of texts: rows of texts, each row a string list with one entry per column.
#include "VelUI/Models/VelUICompositeModel.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIStringTableModel : public VelUIDefaultListModel, public VelUICompositeModel {
public:
  // No rows.
  explicit VelUIStringTableModel(int columns);
  ~VelUIStringTableModel() override;

  int GetNumberOfSubItems() const override { return mColumns; }
  // The text model of `row`'s column; `row` is one of this table's rows.
  VelUIModel* GetSubItem(VelUIModel* row, int column) const override;

  Uni16String GetString(int row, int column) const;
  // The row sends its update of the column, then the table its update of the row.
  void SetString(int row, int column, const Uni16String& text);
  // A row of empty texts, one per column; 0 <= index <= the number of rows.
  void InsertRow(int index);
  void AddRow();
  void RemoveRow(int index);

private:
  int mColumns;
};

} // namespace VelUI
