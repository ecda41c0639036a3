/*
 * Translates Qt key, mouse-move, wheel and context-menu input into the toolkit's own parameters
 * and passes them to the application, the window or the pane under the pointer. A key first
 * becomes a platform-neutral code through two tables; the event built from that code is routed
 * through the application, and only if nobody handles it does it go on as a raw key. Pointer input
 * goes to the window in global coordinates. The functions keep no state of their own: the
 * fractions of wheel lines left over between events live in variables the caller owns and must
 * pass again.
 */
#include "VelUI/Qt/VelUIInputQt.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIKeyboard.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <cmath>

namespace VelUI {

using VelSys::FourCC;

namespace {

// Maps a Qt key to a toolkit key code. Several Qt keys may share one code, because Qt names the
// shifted symbol where the code means the physical key: Key_1 and Key_Exclam both give 18.
struct KeyEntry {
  int key;
  unsigned int code;
};

// Keys whose code does not depend on the keypad.
constexpr KeyEntry kKeys[] = {
    {Qt::Key_A, 0},           {Qt::Key_S, 1},          {Qt::Key_D, 2},           {Qt::Key_F, 3},
    {Qt::Key_H, 4},           {Qt::Key_G, 5},          {Qt::Key_Z, 6},           {Qt::Key_X, 7},
    {Qt::Key_C, 8},           {Qt::Key_V, 9},          {Qt::Key_B, 11},          {Qt::Key_Q, 12},
    {Qt::Key_W, 13},          {Qt::Key_E, 14},         {Qt::Key_R, 15},          {Qt::Key_Y, 16},
    {Qt::Key_T, 17},          {Qt::Key_O, 31},         {Qt::Key_U, 32},          {Qt::Key_I, 34},
    {Qt::Key_P, 35},          {Qt::Key_L, 37},         {Qt::Key_J, 38},          {Qt::Key_K, 40},
    {Qt::Key_N, 45},          {Qt::Key_M, 46},         {Qt::Key_Equal, 24},      {Qt::Key_Plus, 24},
    {Qt::Key_Minus, 27},      {Qt::Key_Underscore, 27}, {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30},
    {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33}, {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39},
    {Qt::Key_Semicolon, 41},  {Qt::Key_Colon, 41},     {Qt::Key_Backslash, 42},  {Qt::Key_Bar, 42},
    {Qt::Key_Comma, 43},      {Qt::Key_Less, 43},      {Qt::Key_Slash, 44},      {Qt::Key_Question, 44},
    {Qt::Key_Period, 47},     {Qt::Key_Greater, 47},   {Qt::Key_QuoteLeft, 50},  {Qt::Key_AsciiTilde, 50},
    {Qt::Key_1, 18},          {Qt::Key_Exclam, 18},    {Qt::Key_2, 19},          {Qt::Key_At, 19},
    {Qt::Key_3, 20},          {Qt::Key_NumberSign, 20}, {Qt::Key_4, 21},         {Qt::Key_Dollar, 21},
    {Qt::Key_6, 22},          {Qt::Key_AsciiCircum, 22}, {Qt::Key_5, 23},        {Qt::Key_Percent, 23},
    {Qt::Key_9, 25},          {Qt::Key_ParenLeft, 25}, {Qt::Key_7, 26},          {Qt::Key_Ampersand, 26},
    {Qt::Key_8, 28},          {Qt::Key_Asterisk, 28},  {Qt::Key_0, 29},          {Qt::Key_ParenRight, 29},
    {Qt::Key_Return, 36},     {Qt::Key_Tab, 48},       {Qt::Key_Backtab, 48},    {Qt::Key_Space, 49},
    {Qt::Key_Backspace, 51},  {Qt::Key_Escape, 53},    {Qt::Key_Enter, 76},      {Qt::Key_Help, 114},
    {Qt::Key_Insert, 114},    {Qt::Key_Home, 115},     {Qt::Key_PageUp, 116},    {Qt::Key_Delete, 117},
    {Qt::Key_End, 119},       {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123},      {Qt::Key_Right, 124},
    {Qt::Key_Down, 125},      {Qt::Key_Up, 126},       {Qt::Key_Clear, 71},
    {Qt::Key_F1, 122},        {Qt::Key_F2, 120},       {Qt::Key_F3, 99},         {Qt::Key_F4, 118},
    {Qt::Key_F5, 96},         {Qt::Key_F6, 97},        {Qt::Key_F7, 98},         {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},        {Qt::Key_F10, 109},      {Qt::Key_F11, 103},       {Qt::Key_F12, 111},
    {Qt::Key_F13, 105},       {Qt::Key_F14, 107},      {Qt::Key_F15, 113},       {Qt::Key_F16, 106},
    {Qt::Key_F17, 64},        {Qt::Key_F18, 79},       {Qt::Key_F19, 80},
};

// The keypad's keys.
constexpr KeyEntry kKeypadKeys[] = {
    {Qt::Key_Period, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Slash, 75}, {Qt::Key_Enter, 76},
    {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81},    {Qt::Key_0, 82},    {Qt::Key_1, 83},     {Qt::Key_2, 84},
    {Qt::Key_3, 85},      {Qt::Key_4, 86},        {Qt::Key_5, 87},    {Qt::Key_6, 88},     {Qt::Key_7, 89},
    {Qt::Key_8, 91},      {Qt::Key_9, 92},        {Qt::Key_Comma, 65},
};

// True for text that carries no printable character. Only the first character is examined, and the
// empty test must come first because at(0) needs a non-empty string.
bool IsControlText(const QString& text) { return text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F; }

} // namespace

unsigned int KeyCodeFromQtKey(int key, Qt::KeyboardModifiers modifiers)
{
  // The keypad table is searched first, since the same Qt key has another code there: Key_1 is 83
  // with the keypad modifier and 18 without. A keypad key missing from it, such as Key_Home with
  // Num Lock off, falls through to the general table and gets 115.
  if (modifiers & Qt::KeypadModifier)
    for (const KeyEntry& entry : kKeypadKeys)
      if (entry.key == key)
        return entry.code;
  for (const KeyEntry& entry : kKeys)
    if (entry.key == key)
      return entry.code;
  return kUnknownKeyCode;
}

// Gives the character that stands for a key in a shortcut, or 0 when the key has none here.
// Function keys take consecutive values from 0xE001, so F1 is 0xE001 and F19 is 0xE013.
unsigned short ShortcutCharacterOfKey(int key)
{
  if (key >= Qt::Key_F1 && key <= Qt::Key_F19)
    return static_cast<unsigned short>(0xE001 + (key - Qt::Key_F1));
  // Letters must be caught before the printable range below, which contains them too and would
  // return them in upper case. Key_A gives 'a'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<unsigned short>('a' + (key - Qt::Key_A));
  if (key > 0x20 && key < 0x7F)
    return static_cast<unsigned short>(key);
  switch (key) {
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Tab: return 9;
  case Qt::Key_Return: return 13;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Delete: return 0x7F;
  default: return 0;
  }
}

// The result doubles as a test: 0 means the key is no modifier, and DispatchKeyEvent then treats
// it as an ordinary key.
unsigned int ModifierBitOfKey(int key)
{
  switch (key) {
  case Qt::Key_Control: return 0x100;
  case Qt::Key_Shift: return 0x200;
  case Qt::Key_Alt:
  case Qt::Key_AltGr: return 0x800;
  case Qt::Key_Meta: return 0x1000;
  default: return 0;
  }
}

std::unique_ptr<VelUIKeyboardEvent> MakeKeyboardEvent(const QKeyEvent& event)
{
  const unsigned int type = event.type() == QEvent::KeyPress ? FourCC("keyd") : FourCC("keyu");
  const unsigned int code = KeyCodeFromQtKey(event.key(), event.modifiers());
  const unsigned int modifiers = ToModifierBits(event.modifiers()) & kModifierMask;
  // Looked up from the key code, not taken from Qt's text, so it is still available when Ctrl has
  // turned that text into a control character.
  const Uni16Char character = GetStrippedTranslatedChar(code);
  QString text = event.text();
  // With Ctrl held Qt reports a control character; the toolkit wants the key's own.
  if ((event.modifiers() & Qt::ControlModifier) && IsControlText(text) && character >= 0x20 && character < 0x7F) {
    // Ctrl+Shift with the character 'a' arrives from Qt as 0x01 and leaves here as "A"; without
    // Shift it stays "a".
    text = QString(QChar(character));
    if (event.modifiers() & Qt::ShiftModifier)
      text = text.toUpper();
  }
  return std::make_unique<VelUIKeyboardEvent>(type, code, modifiers, character, ToUni16String(text));
}

// Answers whether the key was consumed. Modifier keys are reported to the application but answered
// with false, so the caller can let Qt process them as well.
bool DispatchKeyEvent(const QKeyEvent& event)
{
  if (!gApplication)
    return false;
  const bool press = event.type() == QEvent::KeyPress;
  // Qt sends a release before each repeated press of a held key. These are swallowed as handled,
  // so the toolkit sees repeated presses and one final release.
  if (!press && event.isAutoRepeat())
    return true;
  if (const unsigned int bit = ModifierBitOfKey(event.key())) {
    // The state after the change: Qt reports the modifiers from before it on some platforms.
    unsigned int modifiers = ToModifierBits(event.modifiers()) & ~bit;
    // The key's own bit is cleared first and set again only on a press, so the result is right
    // whichever state Qt reported. A Shift release that still reports 0x200 gives 0.
    if (press)
      modifiers |= bit;
    gApplication->OnRawKeyModifiersChanged(modifiers & kModifierMask);
    return false;
  }
  std::unique_ptr<VelUIKeyboardEvent> keyEvent = MakeKeyboardEvent(event);
  gApplication->RouteEvent(*keyEvent);
  // The pointer is tested again because a handler run by RouteEvent may have ended the
  // application. Characters from 0x80 up do not fit the raw key's char and are passed as 0.
  if (!keyEvent->IsHandled() && gApplication) {
    const KeyboardActionParameters parameters(keyEvent->GetKey(), keyEvent->GetModifiers(),
                                              static_cast<char>(keyEvent->GetChar() < 0x80 ? keyEvent->GetChar() : 0));
    return press ? gApplication->OnRawKeyDown(parameters) : gApplication->OnRawKeyUp(parameters);
  }
  return keyEvent->IsHandled();
}

void DispatchMouseMove(VelUIWindow& window, const QMouseEvent& event)
{
  const QPointF global = event.globalPosition();
  TrackMouseActionParameters parameters;
  parameters.vertical = global.y();
  parameters.horizontal = global.x();
  parameters.modifiers = ToModifierBits(event.modifiers()) & kModifierMask;
  // The held buttons decide, since a move event names no button of its own. A drag ends any
  // pending click-and-hold wait and goes to the window alone; a plain move goes to the window and
  // then to the application.
  if (event.buttons() != Qt::NoButton) {
    if (ClickAndHoldHelper* helper = ClickAndHoldHelper::ExistingInstance())
      helper->AbortClickAndHoldWait();
    parameters.dragging = true;
    // With several buttons held, left wins over right, and right over the others, which all count
    // as 2.
    parameters.button = (event.buttons() & Qt::LeftButton) ? 0 : (event.buttons() & Qt::RightButton) ? 1 : 2;
    window.OnMouseDragged(parameters);
    return;
  }
  window.OnMouseMoved(parameters);
  if (gApplication)
    gApplication->OnMouseMoved(parameters);
}

// Picks one axis for the step, 1 for vertical and 0 for horizontal, after dropping fractions
// towards zero. A tie goes to vertical, so 2.7 and -2.1 lines give axis 1 and delta -2.
WheelStep ComputeWheelStep(double horizontalLines, double verticalLines)
{
  const int horizontal = static_cast<int>(horizontalLines);
  const int vertical = static_cast<int>(verticalLines);
  if (std::abs(horizontal) <= std::abs(vertical))
    return {1, vertical};
  return {0, horizontal};
}

bool DispatchWheel(VelUIWindow& window, const QWheelEvent& event, double& horizontalRemainder,
                   double& verticalRemainder)
{
  // One notch is 120 eighths of a degree: as many lines as the desktop says.
  QPoint angle = event.angleDelta();
  // Undoes the reversed direction that Qt flags, so that the delta follows the wheel's physical
  // movement.
  if (event.inverted())
    angle = -angle;
  const double lines = QApplication::wheelScrollLines();
  const double horizontal = horizontalRemainder + angle.x() / 120.0 * lines;
  const double vertical = verticalRemainder + angle.y() / 120.0 * lines;
  // Keeps the fraction so that small movements of a fine wheel or touchpad add up. At 3 lines a
  // notch, an angle of 30 is 0.75 lines and scrolls nothing; the next 30 makes 1.5, which scrolls
  // one line and leaves 0.5. The cast truncates towards zero, so this works alike in both
  // directions.
  horizontalRemainder = horizontal - static_cast<int>(horizontal);
  verticalRemainder = vertical - static_cast<int>(vertical);
  const WheelStep step = ComputeWheelStep(horizontal, vertical);
  if (step.delta == 0)
    return false;
  const QPointF global = event.globalPosition();
  MouseWheelActionParameters parameters;
  parameters.vertical = global.y();
  parameters.horizontal = global.x();
  parameters.axis = step.axis;
  parameters.delta = step.delta;
  parameters.modifiers = ToModifierBits(event.modifiers()) & kModifierMask;
  return window.OnMouseWheelMoved(parameters);
}

// Answers true once a menu has been shown, even when nothing was chosen from it, and false when
// there is no pane at the point or nothing to offer.
bool ShowContextualMenu(VelUIWindow& window, const QPoint& globalPoint)
{
  VelUIPane* root = window.GetWindowPane();
  if (!root || !VelUIMenuImpFactory::Find())
    return false;
  // Toolkit points take the vertical coordinate first, hence y before x. The conversion changes
  // the point in place.
  VelSys::TemplatePoint<int> windowPoint(globalPoint.y(), globalPoint.x());
  window.GlobalToWindowLocation(windowPoint);
  VelUIPane* pane = root->GetPaneHitBy(windowPoint);
  if (!pane)
    return false;
  VelSys::TemplatePoint<int> point = windowPoint;
  pane->WindowToContentCoordinates(point);
  VelUIContextualMenu menu;
  pane->DoSetupContextualMenu(&menu, point);
  // A text field offers its standard editing items first, the pane's own below them.
  QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(QApplication::widgetAt(globalPoint));
  // Null when the menu's half is not the Qt one; the text field branch is then skipped and the
  // pane's menu is shown alone.
  auto* half = dynamic_cast<VelUIMenuImpQt*>(menu.GetImp());
  if (field && half) {
    QPointer<QMenu> standard = field->createStandardContextMenu();
    VelUIMenuItem* chosen = menu.GetNrMenuItems() > 0 ? half->PopupBelow(*standard, globalPoint) : nullptr;
    if (menu.GetNrMenuItems() == 0) {
      // Must be queued before exec, which blocks: the timer fires inside the menu's own event
      // loop, when the menu is already visible.
      QTimer::singleShot(0, standard, [standard] {
        if (standard && standard->isVisible())
          RunModalHook(standard);
      });
      standard->exec(globalPoint);
    }
    // The guarded pointer turns null if the menu was destroyed while its event loop ran, and
    // deleting null does nothing.
    delete standard.data();
    if (chosen)
      pane->DoExecuteContextualMenu(chosen);
    return true;
  }
  if (menu.GetNrMenuItems() == 0)
    return false;
  VelUIMenuItem* chosen = menu.Popup({globalPoint.y(), globalPoint.x()});
  if (chosen)
    pane->DoExecuteContextualMenu(chosen);
  return true;
}

} // namespace VelUI
