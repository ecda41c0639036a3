#pragma once
// The theme identifier of a tree view's row for its model.

namespace VelUI {

class VelUIModel;

class VelUIThemeProvider {
public:
  virtual ~VelUIThemeProvider() = default;
  virtual unsigned int GetThemeID(const VelUIModel& model) const = 0;
};

} // namespace VelUI
