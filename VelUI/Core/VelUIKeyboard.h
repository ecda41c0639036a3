#pragma once
// Characters of keys: the character a key types without modifiers, the private characters of
// the function keys F1 to F19 (0xE001 to 0xE013), and key names for shortcut displays.
#include "VelSys/Uni16String.h"

namespace VelUI {

// The character of the key code on the keyboard layout without modifiers (the US layout for
// letters, digits and punctuation), or the private character of a function key; 0 for a key
// that types nothing.
Uni16Char GetStrippedTranslatedChar(unsigned int keyCode);
// The private character of a function key code; 0 for any other code.
Uni16Char FunctionKeyCodeToChar(unsigned int keyCode);
bool IsFunctionKeyChar(Uni16Char character);
// The localised name of a function key ("F1"); else the character itself, empty for 0.
Uni16String LocalizeFunctionKeyChar(Uni16Char character);

} // namespace VelUI
