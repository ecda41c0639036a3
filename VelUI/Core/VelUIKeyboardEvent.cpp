#include "VelUI/Core/VelUIKeyboardEvent.h"

namespace VelUI {

VelUIKeyboardEvent::VelUIKeyboardEvent(unsigned int type, unsigned int key, unsigned int modifiers,
                                       Uni16Char character, const Uni16String& characters)
    : VelUIEvent(type), mKey(key), mModifiers(modifiers), mChar(character), mString(characters)
{
}

bool VelUIKeyboardEvent::IsControlChar() const
{
  switch (mKey) {
  case 36:  // Return
  case 47:
  case 48:  // Tab
  case 51:  // Delete
  case 53:  // Escape
  case 76:  // keypad Enter
  case 115: // Home
  case 116: // Page Up
  case 117: // forward Delete
  case 119: // End
  case 121: // Page Down
  case 123: // arrows
  case 124:
  case 125:
  case 126:
    return true;
  default:
    return false;
  }
}

} // namespace VelUI
