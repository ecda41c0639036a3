#pragma once
// The kind interface of a web view's platform half (made by the factory's CreateWebViewImp): the
// half shows pages in its native view and takes the four browser actions.
#include "VelSys/Geometry.h"
#include <string>

namespace VelSys {
class StatusReporting;
}

namespace VelUI {

class VelUIPane;

class VelUIPaneWebViewImp {
public:
  virtual ~VelUIPaneWebViewImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Not owned; may be null.
  virtual void SetStatusReporter(VelSys::StatusReporting* reporter) = 0;
  virtual void Load(const std::string& url) = 0;
  virtual void Stop() = 0;
  virtual void Reload() = 0;
  virtual void Back() = 0;
  virtual void Forward() = 0;
};

} // namespace VelUI
