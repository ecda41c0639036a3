/*
 * Routes a pane's input to whichever tool is current at the moment of each event. The tool is
 * looked up anew each time and not stored, so a change of tool takes effect at the next event, and
 * each handler copes with there being none. Entering the pane ties the tool to it, and the
 * destructor unties it.
 */
#include "VelUI/Core/VelUIPaneTool.h"
#include "VelUI/Core/VelUITool.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIPaneTool::VelUIPaneTool(VelUIPane* parent) : VelUIPaneCustom(parent, 0u) {}

VelUIPaneTool::~VelUIPaneTool()
{
  VelUITool* tool = VelUITool::GetCurrentTool();
  // Another pane may have taken the tool over since, and that tie must stay.
  if (tool && tool->GetSlavePane() == this)
    tool->SetSlavePane(nullptr);
}

unsigned int VelUIPaneTool::GetClassID() const { return VelSys::FourCC("pato"); }

bool VelUIPaneTool::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                        VelSys::BroadcastParameter* parameter)
{
  // The flag is true for vertical scrolling. The message still goes on to the base class
  // afterwards.
  if (message == VelSys::FourCC("scrh") || message == VelSys::FourCC("scrv"))
    if (VelUITool* tool = VelUITool::GetCurrentTool())
      tool->SlavePaneScrolled(message == VelSys::FourCC("scrv"));
  return VelUIPaneCustom::ListenToMessageSelf(sender, message, parameter);
}

bool VelUIPaneTool::HandleKeyModifiersPressSelf(unsigned int modifiers)
{
  VelUITool* tool = VelUITool::GetCurrentTool();
  return tool ? tool->DoModifiersChanged(modifiers) : false;
}

void VelUIPaneTool::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  if (VelUITool* tool = VelUITool::GetCurrentTool())
    tool->DoMouseButton(parameters);
}

void VelUIPaneTool::DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters)
{
  if (VelUITool* tool = VelUITool::GetCurrentTool())
    tool->DoTrackMouse(parameters);
}

void VelUIPaneTool::MouseEnteredSelf(bool dragging, unsigned int modifiers)
{
  VelUITool* tool = VelUITool::GetCurrentTool();
  // During a drag the tool keeps its pane and the cursor is left alone, so a drag begun in another
  // pane is not taken over halfway.
  if (!dragging && tool) {
    SetCursorID(tool->GetCursorID());
    tool->SetSlavePane(this);
  }
  VelUIPaneCustom::MouseEnteredSelf(dragging, modifiers);
}

bool VelUIPaneTool::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  // With a current tool the answer is just its busy state, and VelUICommander is asked only when
  // there is no tool.
  if (VelUITool* tool = VelUITool::GetCurrentTool())
    return tool->IsBusy();
  return VelUICommander::ExecuteMenuItemSelf(item);
}

} // namespace VelUI
