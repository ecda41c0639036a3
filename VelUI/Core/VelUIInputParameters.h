#pragma once
// The plain input records that the platform layer hands to the application and the panes.
// Locations are screen coordinates unless a receiver says otherwise, vertical first.
#include "VelSys/Uni16String.h"
#include <cstdint>

namespace VelUI {

// A raw key: the virtual key code, the modifier bits and the key's 8-bit character.
class KeyboardActionParameters {
public:
  KeyboardActionParameters(unsigned int keyCode, unsigned int modifiers, char charCode)
      : mKeyCode(keyCode), mModifiers(modifiers), mCharCode(charCode)
  {
  }

  unsigned int GetKeyCode() const { return mKeyCode; }
  unsigned int GetModifiers() const { return mModifiers; }
  // Widened with its sign, as a plain char is.
  int GetCharCode() const { return static_cast<signed char>(mCharCode); }

private:
  unsigned int mKeyCode;
  unsigned int mModifiers;
  char mCharCode;
};

struct MouseButtonActionParameters {
  bool down = false;           // false for a release
  double vertical = 0;
  double horizontal = 0;
  uint32_t modifiers = 0;
  int32_t button = 0;          // 0 the primary button
  uint32_t clickCount = 0;
};

struct TrackMouseActionParameters {
  bool dragging = false;       // a button is held
  double vertical = 0;
  double horizontal = 0;
  uint32_t modifiers = 0;
  int32_t button = 0;
};

// Text typed while a link of the command chain is in text input mode.
struct UnicodeTextInputParameters {
  Uni16String text;
};

struct MouseWheelActionParameters {
  double vertical = 0;
  double horizontal = 0;
  int32_t axis = 0;            // 1 vertical, 0 horizontal
  int32_t delta = 0;           // lines of the larger axis, positive towards the start
  uint32_t modifiers = 0;
};

// The pointer position in the receiving pane's coordinates.
struct AutoScrollParameters {
  double vertical = 0;
  double horizontal = 0;
};

} // namespace VelUI
