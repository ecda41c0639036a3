#include "VelUI/Core/VelUICursor.h"

namespace VelUI {

namespace {
unsigned int sCurrentCursor = 0;
} // namespace

void VelUICursor::InitCursors(const VelUICursorTableInfo*) {}

bool VelUICursor::SetCursor(unsigned int id)
{
  if (id == 0)
    return false;
  sCurrentCursor = id;
  return true;
}

void VelUICursor::RefreshCursor() {}

unsigned int VelUICursor::GetCurrentCursorID() { return sCurrentCursor; }

} // namespace VelUI
