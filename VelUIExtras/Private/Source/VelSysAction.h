#pragma once
// One unit of work of the system library that reports through a status reporter. The worker
// helpers run it off the main thread.
#include "VelSys/StatusReporting.h"

namespace VelSys {

class Action {
public:
  virtual ~Action() = default;
  // Answers whether the work succeeded; may throw.
  virtual bool Execute(StatusReporting& reporter) = 0;
};

} // namespace VelSys
