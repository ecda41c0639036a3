#pragma once
// A second base of list and tree models whose rows have columns; views cross-cast their model
// to it. The number of sub-items is the number of columns.

namespace VelUI {

class VelUIModel;

class VelUICompositeModel {
public:
  virtual ~VelUICompositeModel() = default;
  virtual int GetNumberOfSubItems() const = 0;
  // The model shown in the cell of `item`'s row and `column`; not owned by the caller.
  virtual VelUIModel* GetSubItem(VelUIModel* item, int column) const = 0;
};

} // namespace VelUI
