#pragma once
// Keyboard and mouse input from Qt into the toolkit: the toolkit's key codes for Qt's keys (the
// US layout's virtual key codes), keyboard events, the modifier keys, mouse moves and drags,
// the wheel and contextual menus, for the window and pane widgets of the Qt layer.
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include <Qt>
#include <memory>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QPoint;
class QWheelEvent;

namespace VelUI {

class VelUIWindow;

// What no key code stands for.
inline constexpr unsigned int kUnknownKeyCode = 0xFFFF;

// The toolkit's key code of a Qt key (36 Return, 76 keypad Enter, 53 Escape, 51 Backspace, 117
// forward Delete, 123 to 126 the arrows, the function keys, the US layout for the rest; shifted
// symbols give their key's code); kUnknownKeyCode for a key it does not know.
unsigned int KeyCodeFromQtKey(int key, Qt::KeyboardModifiers modifiers);
// The character of a key for comparing key equivalents: lower-case letters, digits, punctuation,
// the private characters of F1 to F19, the control characters of Backspace (8), Tab, Return,
// Escape and forward Delete (0x7F); 0 for others.
unsigned short ShortcutCharacterOfKey(int key);
// The toolkit bit of a modifier key (Ctrl 0x100, Shift 0x200, Alt 0x800, Meta 0x1000); 0 for
// any other key.
unsigned int ModifierBitOfKey(int key);

// A 'keyd' or 'keyu' event: key code, modifier bits, the layout's character for the key
// (GetStrippedTranslatedChar) and the typed text; with Ctrl held the text is the key's own
// character, not Qt's control character.
std::unique_ptr<VelUIKeyboardEvent> MakeKeyboardEvent(const QKeyEvent& event);

// Hands a key to the toolkit: a modifier key changes the raw modifiers; any other key goes along
// the command chain and, when nobody handled it, to the application's raw key handler. Answers
// whether the toolkit took it. Auto-repeated releases are ignored.
bool DispatchKeyEvent(const QKeyEvent& event);

// A move of the mouse over a toolkit window: with a button held a drag (it ends a click-and-hold
// wait first), else a move, which the application hears too.
void DispatchMouseMove(VelUIWindow& window, const QMouseEvent& event);

// The wheel's turn in lines, truncated per axis: the larger one decides (vertical on a tie).
struct WheelStep {
  int axis = 1; // 1 vertical, 0 horizontal
  int delta = 0;
};
WheelStep ComputeWheelStep(double horizontalLines, double verticalLines);
// The wheel over a window; `remainder` (in lines, per axis) keeps what did not make a full line.
// Answers whether a pane took it.
bool DispatchWheel(VelUIWindow& window, const QWheelEvent& event, double& horizontalRemainder,
                   double& verticalRemainder);

// The contextual menu of the pane under the global point: filled by the pane and shown when it
// has items; the choice goes back to the pane. Answers whether a menu was shown.
bool ShowContextualMenu(VelUIWindow& window, const QPoint& globalPoint);

} // namespace VelUI
