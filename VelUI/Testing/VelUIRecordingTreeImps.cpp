/*
 * Supplies recording selectors through a maker function registered with VelUIPlatformTreeSelector,
 * and notes the one made last in gLast so that a test can reach it. Each mouse or key call stores
 * the rows and a line of text, then returns the preset answer.
 */
#include "VelUI/Testing/VelUIRecordingTreeImps.h"
#include "VelUI/Controls/VelUITreeSelectors.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include <memory>

namespace VelUI {

namespace {

VelUIRecordingTreeSelectorImp* gLast = nullptr;

std::unique_ptr<VelUIPlatformTreeSelectorImp> MakeRecordingHalf(VelUITreeSelection* selection)
{
  return std::make_unique<VelUIRecordingTreeSelectorImp>(selection);
}

} // namespace

VelUIRecordingTreeSelectorImp::VelUIRecordingTreeSelectorImp(VelUITreeSelection* selection) : selection(selection)
{
  gLast = this;
}

VelUIRecordingTreeSelectorImp::~VelUIRecordingTreeSelectorImp()
{
  // Destroying an older half leaves Last() unchanged; destroying the newest gives null, not the
  // one made before it.
  if (gLast == this)
    gLast = nullptr;
}

bool VelUIRecordingTreeSelectorImp::OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                                                const VelUIPane::ClickActionParameters&)
{
  lastRows = rows;
  calls.push_back("mouse " + std::to_string(row));
  return answer;
}

bool VelUIRecordingTreeSelectorImp::OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event)
{
  lastRows = rows;
  calls.push_back("key " + std::to_string(event.GetKey()) + " " + std::to_string(row));
  return answer;
}

void VelUIRecordingTreeSelectorImp::Install() { VelUIPlatformTreeSelector::SetImpMaker(&MakeRecordingHalf); }

void VelUIRecordingTreeSelectorImp::Uninstall() { VelUIPlatformTreeSelector::SetImpMaker(nullptr); }

VelUIRecordingTreeSelectorImp* VelUIRecordingTreeSelectorImp::Last() { return gLast; }

} // namespace VelUI
