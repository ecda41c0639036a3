#pragma once
// Makes new items for the dynamic list view: the add button of a row asks it with the row's item.

namespace VelUI {

class VelUIModel;

class VelUIModelFactory {
public:
  virtual ~VelUIModelFactory() = default;
  virtual bool CanCreateModel(const VelUIModel* item) = 0;
  // A new model owned by the caller, or null.
  virtual VelUIModel* CreateModel(const VelUIModel* item) = 0;
};

} // namespace VelUI
