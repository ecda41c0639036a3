#pragma once
// Whether two items belong to one group (tree views, the popup list view).

namespace VelUI {

class VelUIModel;

class VelUIModelGrouper {
public:
  virtual ~VelUIModelGrouper() = default;
  virtual bool Group(const VelUIModel& a, const VelUIModel& b) const = 0;
};

} // namespace VelUI
