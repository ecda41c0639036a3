#pragma once
// The window that shows a file copy: the application's icon beside a progress pane that the
// copier reports to from its worker.
#include "VelUI/Core/VelUIWindow.h"

namespace VelSys {
class StatusReporting;
} // namespace VelSys

namespace VelUI {

class VelUIPaneProgress;

namespace FileCopier {

class FileCopierWindow : public VelUIWindow {
public:
  // A sheet on its parent window, or an application-modal dialog centred on the screen.
  FileCopierWindow(bool sheet, unsigned int modalKeyword);

  VelSys::StatusReporting& GetStatusReporting();
  VelUIPaneProgress* GetProgressPane() const { return mProgress; }

private:
  VelUIPaneProgress* mProgress = nullptr; // child pane
};

} // namespace FileCopier
} // namespace VelUI
