#pragma once
// A key pressed ('keyd') or released ('keyu').
#include "VelUI/Core/VelUIEvent.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIKeyboardEvent : public VelUIEvent {
public:
  // `key` is the virtual key code (49 the space bar); `modifiers` holds Command 0x100,
  // Shift 0x200, Option 0x800, Control 0x1000 and bit 31 while the space bar is held;
  // `character` is the layout's character for the key, `characters` the text typed.
  VelUIKeyboardEvent(unsigned int type, unsigned int key, unsigned int modifiers, Uni16Char character,
                     const Uni16String& characters);

  unsigned int GetKey() const { return mKey; }
  unsigned int GetModifiers() const { return mModifiers; }
  Uni16Char GetChar() const { return mChar; }
  Uni16String GetString() const { return mString; }
  // Keys that edit or move rather than type: Return, Tab, Delete, Escape, Enter, the page,
  // home and end keys and the arrows.
  bool IsControlChar() const;

private:
  unsigned int mKey;
  unsigned int mModifiers;
  Uni16Char mChar;
  Uni16String mString;
};

} // namespace VelUI
