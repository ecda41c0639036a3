#pragma once
// The sort order of list and tree views.

namespace VelUI {

class VelUIModel;

class VelUIModelComparator {
public:
  virtual ~VelUIModelComparator() = default;
  // True when `a` sorts before `b`.
  virtual bool Less(const VelUIModel& a, const VelUIModel& b) = 0;
};

} // namespace VelUI
