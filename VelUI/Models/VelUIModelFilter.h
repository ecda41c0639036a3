#pragma once
// List and tree views show only the items a filter accepts.

namespace VelUI {

class VelUIModel;

class VelUIModelFilter {
public:
  virtual ~VelUIModelFilter() = default;
  virtual bool Accept(const VelUIModel& model) = 0;
};

} // namespace VelUI
