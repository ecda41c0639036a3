/*
 * Records creation and the status reporter: the arguments go to fields, and the call's name is
 * appended to calls.
 */
#include "VelUI/Testing/VelUIRecordingWebViewImps.h"

namespace VelUI {

bool VelUIRecordingWebViewImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  createParent = parent;
  createBounds = bounds;
  calls.push_back("Create");
  return true;
}

void VelUIRecordingWebViewImp::SetStatusReporter(VelSys::StatusReporting* reporter)
{
  statusReporter = reporter;
  calls.push_back("SetStatusReporter");
}

} // namespace VelUI
