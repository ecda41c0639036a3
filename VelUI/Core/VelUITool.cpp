#include "VelUI/Core/VelUITool.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include <cwctype>

namespace VelUI {

namespace {

VelUITool* gCurrentTool = nullptr;

Uni16Char Lower(Uni16Char character) { return static_cast<Uni16Char>(std::towlower(static_cast<wint_t>(character))); }

} // namespace

VelUITool::VelUITool(Uni16Char commandKey, unsigned int modifiers) : mCommandKey(Lower(commandKey)), mModifiers(modifiers) {}

VelUITool::~VelUITool()
{
  if (gCurrentTool == this)
    gCurrentTool = nullptr;
}

bool VelUITool::IsCommandKey(const VelUIKeyboardEvent& event) const
{
  return mCommandKey != 0 && Lower(event.GetChar()) == mCommandKey && event.GetModifiers() == mModifiers;
}

void VelUITool::SetCurrentTool(VelUITool* tool)
{
  if (gCurrentTool) {
    gCurrentTool->mActive = false;
    gCurrentTool->DeactivateSelf();
  }
  gCurrentTool = tool;
  if (tool) {
    tool->mActive = true;
    tool->ActivateSelf();
  }
}

VelUITool* VelUITool::GetCurrentTool() { return gCurrentTool; }

} // namespace VelUI
