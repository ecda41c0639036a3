#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIInputQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace VelUI {

using VelSys::FourCC;

namespace {

constexpr unsigned int kCommandKey = 0x100;
constexpr unsigned int kShiftKey = 0x200;
constexpr unsigned int kOptionKey = 0x800;
constexpr unsigned int kControlKey = 0x1000;
constexpr unsigned int kShortcutModifiers = kCommandKey | kShiftKey | kOptionKey | kControlKey;

VelUIMenuImpQt* MenuHalf(const VelUIMenu* menu) { return menu ? dynamic_cast<VelUIMenuImpQt*>(menu->GetImp()) : nullptr; }

VelUIMenuItemImpQt* ItemHalf(const VelUIMenuItem* item)
{
  return item ? dynamic_cast<VelUIMenuItemImpQt*>(item->GetImp()) : nullptr;
}

// The main bar, while there is one, and the items that the Mac keeps in its application menu:
// About in a Help menu of our own, Preferences last in the Edit menu, Quit last in the File
// menu, as Linux programs place them. A bar without a File or Edit menu gets one of its own.
struct MainMenuState {
  VelUIMenuBar* bar = nullptr;
  QPointer<QMenu> helpMenu; // owns the three actions and their separators
  QPointer<QMenu> ownFileMenu;
  QPointer<QMenu> ownEditMenu;
  QAction* about = nullptr;
  QAction* preferences = nullptr;
  QAction* quit = nullptr;
  QAction* preferencesSeparator = nullptr;
  QAction* quitSeparator = nullptr;
  QMetaObject::Connection preferencesUpdate;
  QMetaObject::Connection quitUpdate;
  int preferencesKey = ToQtKeyCombination(',', kCommandKey);
};

MainMenuState& State()
{
  static MainMenuState state;
  return state;
}

Uni16String StandardMenuText(const char* key)
{
  Uni16String text = VelUILocalization::GetString(FourCC("menu"), FourCC("stdm"), key, "VelUIFramework");
  VelSys::ReplaceAllSubstrings(text, VelSys::Uni16StringFromUTF8("__APPLICATION__"),
                               ToUni16String(QGuiApplication::applicationDisplayName()));
  return text;
}

QString MenuText(const Uni16String& text)
{
  QString out = ToShownText(text);
  out.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return out;
}

void MarkItemMnemonicsOnShow(QMenu& menu);

// Each shown item of a menu of the bar takes a mnemonic as the titles do, among the items above
// it: the menu opens with them underlined and the letter chooses the item. The texts are set
// as the menu opens, after the chain has updated them; submenus follow when they open.
void MarkItemMnemonics(QMenu& menu)
{
  QString used;
  for (QAction* action : menu.actions()) {
    const QVariant plain = action->property("velText");
    if (action->isSeparator() || !action->isVisible() || !plain.isValid())
      continue;
    const QString text = TextWithMnemonic(plain.toString(), used);
    if (action->text() != text)
      action->setText(text);
    if (QMenu* submenu = action->menu())
      MarkItemMnemonicsOnShow(*submenu);
  }
}

void MarkItemMnemonicsOnShow(QMenu& menu)
{
  if (menu.property("velMnemonics").toBool())
    return;
  menu.setProperty("velMnemonics", true);
  QMenu* shown = &menu;
  QObject::connect(shown, &QMenu::aboutToShow, shown, [shown] { MarkItemMnemonics(*shown); });
}

using ModalWindows = std::vector<QPointer<QWindow>>;

// The application-modal windows that show: the toolkit's modal loops and dialogs show theirs so.
ModalWindows ApplicationModalWindows()
{
  ModalWindows shown;
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window->isVisible() && window->modality() == Qt::ApplicationModal)
      shown.emplace_back(window);
  return shown;
}

// A chosen command runs on the next turn of the loop, once Qt has finished with its action (the
// command may delete the item, its action or its menu). Not when an application-modal window
// came up meanwhile: a key pressed just before a dialog showed would otherwise run its command
// inside the dialog's loop, and open a second dialog behind the first or act on a window the
// first blocks. A command of the main bar never runs while an application-modal window that does
// not carry the bar shows: Qt lets the shortcuts of blocked windows through while a popup of the
// modal window is open (a field's completion list); that window comes in front instead, for its
// answer. A sheet holds only its own window, whose keys and bar Qt and the key filter keep from
// running: the other windows' commands run as with no sheet up (a quit, which walks every window,
// stops at the sheet by itself).
void RunChosenLater(std::function<void()> run, bool ofTheMainBar)
{
  QTimer::singleShot(0, QCoreApplication::instance(), [run = std::move(run), ofTheMainBar, before = ApplicationModalWindows()] {
    for (const QPointer<QWindow>& now : ApplicationModalWindows())
      if (std::find(before.begin(), before.end(), now) == before.end())
        return;
    if (ofTheMainBar) {
      if (QWidget* modal = UnansweredApplicationModalWindow()) {
        BringModalWindowToFront(modal);
        return;
      }
    }
    run();
  });
}

bool HoldsMenu(const VelUIMenu& menu, const VelUIMenu* wanted)
{
  if (&menu == wanted)
    return true;
  for (auto entry = menu.Begin(); entry != menu.End(); ++entry)
    if (const VelUIMenu* submenu = (*entry)->GetHierarchicalMenu(); submenu && HoldsMenu(*submenu, wanted))
      return true;
  return false;
}

bool IsMainBarItem(const VelUIMenuItem& item)
{
  VelUIMenuBar* bar = State().bar;
  if (!bar || !item.GetMenu())
    return false;
  for (auto menu = bar->Begin(); menu != bar->End(); ++menu)
    if (HoldsMenu(**menu, item.GetMenu()))
      return true;
  return false;
}

// A chosen item, run later as above while its action still belongs to it.
bool TypeIntoField(const QAction& action);

void ExecuteItemLater(VelUIMenuItem& item)
{
  QPointer<QAction> action(GetQAction(&item));
  VelUIMenuItem* chosen = &item;
  RunChosenLater(
      [action, chosen] {
        if (action && GetQAction(chosen) == action.data() && !TypeIntoField(*action))
          chosen->Execute();
      },
      IsMainBarItem(item));
}

// Application-menu commands run through the command chain as a scratch item.
void ExecuteCommand(unsigned int command)
{
  if (!gApplication)
    return;
  VelUIMenuItem item(command);
  item.Enable();
  item.Execute();
}

bool CommandEnabled(unsigned int command)
{
  if (!gApplication)
    return false;
  VelUIMenuItem item(command);
  item.Enable();
  // Nobody deciding leaves it enabled: these items always work.
  return !gApplication->UpdateMenuItem(item) || item.IsEnabled();
}

void MakeApplicationItems(MainMenuState& state)
{
  if (state.helpMenu)
    return;
  state.helpMenu = new QMenu;
  const auto make = [&](const char* key, unsigned int command) {
    auto* action = new QAction(MenuText(StandardMenuText(key)), state.helpMenu);
    action->setProperty("velText", ToQString(StandardMenuText(key)));
    action->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(action, &QAction::triggered, action,
                     [command] { RunChosenLater([command] { ExecuteCommand(command); }, true); });
    return action;
  };
  state.about = make("ABOUT", FourCC("abou"));
  state.helpMenu->addAction(state.about);
  state.preferences = make("PREFERENCES", FourCC("pref"));
  state.preferences->setShortcut(QKeySequence(state.preferencesKey));
  state.quit = make("QUIT", FourCC("quit"));
  state.quit->setShortcut(QKeySequence(ToQtKeyCombination('q', kCommandKey)));
  state.preferencesSeparator = new QAction(state.helpMenu);
  state.preferencesSeparator->setSeparator(true);
  state.quitSeparator = new QAction(state.helpMenu);
  state.quitSeparator->setSeparator(true);
  const auto update = [](QAction* action, unsigned int command) {
    if (action)
      action->setEnabled(CommandEnabled(command));
  };
  QObject::connect(state.helpMenu, &QMenu::aboutToShow, state.helpMenu,
                   [&state, update] { update(state.about, FourCC("abou")); });
  state.preferences->setProperty("velCommand", FourCC("pref"));
  state.quit->setProperty("velCommand", FourCC("quit"));
}

// Preferences and Quit are validated through the chain before their shortcut may fire, as the
// bar's items are. Their state is otherwise set only as their menu opens, and a menu opened
// under a modal window would leave them disabled after it closed.
void UpdateApplicationItemWithKey(int combination)
{
  const QKeySequence keys(combination);
  for (QAction* action : {State().preferences, State().quit})
    if (action && action->shortcut() == keys)
      action->setEnabled(CommandEnabled(action->property("velCommand").toUInt()));
}

// The neutral menu of the bar made with the module code (File, Edit) or titled as the standard
// menu is, or null.
VelUIMenu* BarMenuWithModule(unsigned int module, const Uni16String& standardTitle)
{
  VelUIMenuBar* bar = State().bar;
  if (!bar)
    return nullptr;
  for (auto menu = bar->Begin(); menu != bar->End(); ++menu) {
    unsigned int code = 0;
    const char* table = nullptr;
    (*menu)->GetLocalizationSetup(code, &table);
    if ((code == module || (*menu)->GetText() == standardTitle) && GetQMenu(*menu))
      return *menu;
  }
  return nullptr;
}

// Puts the item last in the host menu after a separator, out of the menu that held it before;
// the host updates it through the chain when it opens.
void PlaceLast(QMenu* host, QAction* separator, QAction* action, QMetaObject::Connection& update)
{
  for (QAction* moved : {separator, action})
    for (QObject* holder : moved->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu != host)
        menu->removeAction(moved);
  if (!host || (host->actions().size() >= 2 && host->actions().constLast() == action))
    return;
  host->removeAction(separator);
  host->removeAction(action);
  host->addAction(separator);
  host->addAction(action);
  const unsigned int command = action->property("velCommand").toUInt();
  QObject::disconnect(update);
  update = QObject::connect(host, &QMenu::aboutToShow, action,
                            [action, command] { action->setEnabled(CommandEnabled(command)); });
}

// A File or Edit menu of our own when the bar has none with that module code.
QMenu* HostMenu(unsigned int module, QPointer<QMenu>& own, const char* titleKey)
{
  if (VelUIMenu* menu = BarMenuWithModule(module, StandardMenuText(titleKey))) {
    delete own.data();
    return GetQMenu(menu);
  }
  if (!own) {
    own = new QMenu;
    own->setProperty("velTitle", ToQString(StandardMenuText(titleKey)));
  }
  return own.data();
}

void PlaceApplicationItems(MainMenuState& state)
{
  if (!state.helpMenu)
    return;
  state.helpMenu->setProperty("velTitle", ToQString(StandardMenuText("HELP")));
  PlaceLast(HostMenu(FourCC("File"), state.ownFileMenu, "FILE"), state.quitSeparator, state.quit, state.quitUpdate);
  PlaceLast(HostMenu(FourCC("Edit"), state.ownEditMenu, "EDIT"), state.preferencesSeparator, state.preferences,
            state.preferencesUpdate);
}

void RefreshWindowMenuBars()
{
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    if (VelUIWindowImpQt* half = GetWindowImpQt(window))
      half->UpdateMenuBar();
}

// The items of `menu` with the key equivalent, depth first; `hiddenOnly` searches hidden, enabled
// items and the submenus of hidden items only.
VelUIMenuItem* FindKeyEquivalent(VelUIMenu& menu, unsigned short key, unsigned int modifiers, bool hiddenOnly)
{
  for (auto entry = menu.Begin(); entry != menu.End(); ++entry) {
    VelUIMenuItem* item = *entry;
    if (hiddenOnly && (item->GetVisibility() != VelUIMenuItem::kHidden || !item->IsEnabled()))
      continue;
    unsigned int itemModifiers = 0;
    const unsigned short itemKey = item->GetCommandKey(itemModifiers);
    if (itemKey && std::tolower(itemKey) == std::tolower(key) && (itemModifiers & kShortcutModifiers) == modifiers)
      return item;
    if (VelUIMenu* submenu = item->GetHierarchicalMenu())
      if (VelUIMenuItem* found = FindKeyEquivalent(*submenu, key, modifiers, hiddenOnly))
        return found;
  }
  return nullptr;
}

VelUIMenuItem* FindInMainBar(unsigned short key, unsigned int modifiers, bool hiddenOnly)
{
  VelUIMenuBar* bar = State().bar;
  if (!bar || !key)
    return nullptr;
  for (auto menu = bar->Begin(); menu != bar->End(); ++menu)
    if (VelUIMenuItem* found = FindKeyEquivalent(**menu, key, modifiers, hiddenOnly))
      return found;
  return nullptr;
}

bool IsTextInput(const QObject* object)
{
  return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
         qobject_cast<const QTextEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

// The keys with which a text field edits its text, which no menu key takes from it.
bool IsTextEditingKey(const QKeyEvent& key)
{
  static const QKeySequence::StandardKey editing[] = {
    QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
    QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
    QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
    QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument};
  for (const QKeySequence::StandardKey standard : editing)
    if (key.matches(standard))
      return true;
  return key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
}

// The text field with the keyboard focus, or null.
QWidget* FocusedTextInput()
{
  QWidget* focus = QApplication::focusWidget();
  return focus && IsTextInput(focus) && focus->isEnabled() ? focus : nullptr;
}

// The keys that delete after the cursor, and before it.
bool DeletesForward(const QKeyEvent& key)
{
  return key.matches(QKeySequence::Delete) || key.matches(QKeySequence::DeleteEndOfWord) || key.key() == Qt::Key_Delete;
}

bool DeletesBackward(const QKeyEvent& key)
{
  return key.matches(QKeySequence::Backspace) || key.matches(QKeySequence::DeleteStartOfWord) ||
         key.key() == Qt::Key_Backspace;
}

// Whether the key does anything in the field now: the standard editing keys as Qt's fields
// take them (a cut needs a selection, a paste text on the clipboard, ...).
bool TextKeyActs(QWidget& field, QKeyCombination combination)
{
  const QKeyEvent key(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
  bool editable = true, selection = false, password = false, undo = false, redo = false, canPaste = false;
  qsizetype cursor = 0, length = 0, selected = 0;
  // The plain and the rich text field answer alike.
  auto readDocument = [&](const auto& edit) {
    const QTextCursor text = edit.textCursor();
    editable = !edit.isReadOnly();
    selection = text.hasSelection();
    undo = edit.document()->isUndoAvailable();
    redo = edit.document()->isRedoAvailable();
    canPaste = edit.canPaste();
    cursor = text.position();
    length = edit.document()->characterCount() - 1;
    selected = text.selectionEnd() - text.selectionStart();
  };
  if (auto* line = qobject_cast<QLineEdit*>(&field)) {
    editable = !line->isReadOnly();
    selection = line->hasSelectedText();
    password = line->echoMode() != QLineEdit::Normal;
    undo = line->isUndoAvailable();
    redo = line->isRedoAvailable();
    canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    cursor = line->cursorPosition();
    length = line->text().size();
    selected = line->selectedText().size();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
    readDocument(*plain);
  } else if (auto* rich = qobject_cast<QTextEdit*>(&field)) {
    readDocument(*rich);
  } else {
    return true; // a spin box: its field is its own
  }
  if (key.matches(QKeySequence::Cut))
    return editable && selection && !password;
  if (key.matches(QKeySequence::Copy))
    return selection && !password;
  if (key.matches(QKeySequence::Paste))
    return editable && canPaste;
  if (key.matches(QKeySequence::Undo))
    return editable && undo;
  if (key.matches(QKeySequence::Redo))
    return editable && redo;
  if (key.matches(QKeySequence::SelectAll))
    return selected < length;
  if (DeletesForward(key))
    return editable && (selection || cursor < length);
  if (DeletesBackward(key))
    return editable && (selection || cursor > 0);
  return length > 0; // the moves and selections
}

// The key of an item whose key equivalent the focused text field keeps for itself (Ctrl+X, C,
// V and A, Ctrl+Backspace): the item is then the field's, enabled as the key would act there
// and choosing it types the key into the field. Otherwise the Edit menu would grey Paste and
// Select All while their keys work in the field, and cut or delete the window's selected steps
// while Ctrl+X and Ctrl+Backspace edit the field's text.
std::optional<QKeyCombination> FieldKey(const QAction& action)
{
  if (action.shortcut().isEmpty() || !FocusedTextInput())
    return std::nullopt;
  const QKeyCombination combination = action.shortcut()[0];
  if (!IsTextEditingKey(QKeyEvent(QEvent::KeyPress, combination.key(), combination.keyboardModifiers())))
    return std::nullopt;
  return combination;
}

// Removes the field's selected text; answers whether it had any.
bool RemoveSelectedText(QWidget& field)
{
  if (auto* line = qobject_cast<QLineEdit*>(&field); line && line->hasSelectedText() && !line->isReadOnly()) {
    line->del();
    return true;
  }
  auto remove = [](auto& edit) {
    QTextCursor cursor = edit.textCursor();
    if (!cursor.hasSelection() || edit.isReadOnly())
      return false;
    cursor.removeSelectedText();
    edit.setTextCursor(cursor);
    return true;
  };
  if (auto* plain = qobject_cast<QPlainTextEdit*>(&field))
    return remove(*plain);
  if (auto* rich = qobject_cast<QTextEdit*>(&field))
    return remove(*rich);
  return false;
}

// Chooses an item that is the focused field's, as its key does there; answers whether it was.
// A deletion removes the selected text first (Qt's Ctrl+Backspace only moves a selection's end
// back a word), as Delete in an Edit menu does.
bool TypeIntoField(const QAction& action)
{
  const std::optional<QKeyCombination> key = FieldKey(action);
  if (!key)
    return false;
  QPointer<QWidget> field(FocusedTextInput());
  const QKeyEvent probe(QEvent::KeyPress, key->key(), key->keyboardModifiers());
  if ((DeletesForward(probe) || DeletesBackward(probe)) && RemoveSelectedText(*field))
    return true;
  QKeyEvent press(QEvent::KeyPress, key->key(), key->keyboardModifiers());
  QCoreApplication::sendEvent(field, &press);
  if (field) {
    QKeyEvent release(QEvent::KeyRelease, key->key(), key->keyboardModifiers());
    QCoreApplication::sendEvent(field, &release);
  }
  return true;
}

// Validates an item through the chain just before its shortcut may fire, and runs the
// shortcuts of hidden items, which Qt does not. A focused text field keeps its editing keys;
// a menu key wins over its other bindings (X11's Ctrl+U would erase the field's line).
class KeyEquivalentFilter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Shortcut)
      return !ShortcutMayFire(*watched);
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
      return false;
    if (!watched->isWidgetType())
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const unsigned short character = ShortcutCharacterOfKey(key->key());
    const unsigned int modifiers = ToModifierBits(key->modifiers()) & kShortcutModifiers;
    if (!character || !(modifiers & (kCommandKey | kOptionKey | kControlKey)))
      return false;
    if (event->type() == QEvent::ShortcutOverride) {
      VelUIMenuItem* item = FindInMainBar(character, modifiers, false);
      if (item)
        item->Update();
      else
        UpdateApplicationItemWithKey(ToQtKeyCombination(character, modifiers));
      if (!IsTextInput(watched) || watched != QApplication::focusWidget())
        return false;
      if (IsTextEditingKey(*key)) {
        key->accept();
        return true;
      }
      QAction* action = GetQAction(item);
      if (item && item->IsEnabled() && action && action->isVisible()) {
        key->ignore();
        return true;
      }
      return false;
    }
    if (event == mBare)
      return false;
    if (IsTextInput(watched) && watched == QApplication::focusWidget() && IsTextEditingKey(*key))
      return false;
    // A key press that no shortcut took: the hidden items' turn, once per press (a press that
    // its receiver ignores passes here again for each parent).
    const bool propagated = event == mLastPress && mLastReceiver && IsStrictAncestor(watched, mLastReceiver);
    mLastPress = event;
    mLastReceiver = watched;
    if (propagated)
      return false;
    if (ExecuteHiddenKeyEquivalent(character, modifiers))
      return true;
    return modifiers == kOptionKey || modifiers == (kOptionKey | kShiftKey) ? SendWithoutText(*watched, *key) : false;
  }

private:
  // While a modal window takes the keys, only its own shortcuts fire. Qt lets every window's
  // application shortcuts through while a popup is open (a combo box's list, a menu), also the
  // main bar's of the windows the modal one blocks: the key then goes nowhere.
  static bool ShortcutMayFire(QObject& owner)
  {
    QWidget* modal = ModalWindowTakingTheKeys();
    if (!modal)
      return true;
    const auto ownedThere = [modal](QObject* object) {
      auto* widget = qobject_cast<QWidget*>(object);
      return widget && OwnerWindow(widget) == modal;
    };
    if (auto* action = qobject_cast<QAction*>(&owner)) {
      const QObjectList objects = action->associatedObjects();
      return std::any_of(objects.begin(), objects.end(), ownedThere);
    }
    return ownedThere(owner.isWidgetType() ? &owner : owner.parent());
  }

  // Alt and a key that no menu, mnemonic or button took came to a field, which would type its
  // letter: the field gets the key without its text, and whoever handles Alt keys still sees it.
  bool SendWithoutText(QObject& field, const QKeyEvent& key)
  {
    auto* combo = qobject_cast<QComboBox*>(&field);
    if (key.text().isEmpty() || !(IsTextInput(&field) || (combo && combo->isEditable())))
      return false;
    QKeyEvent bare(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), QString(), key.isAutoRepeat(), static_cast<quint16>(key.count()));
    mBare = &bare;
    QCoreApplication::sendEvent(&field, &bare);
    mBare = nullptr;
    return true;
  }

  static bool IsStrictAncestor(const QObject* ancestor, const QObject* object)
  {
    for (const QObject* parent = object->parent(); parent; parent = parent->parent())
      if (parent == ancestor)
        return true;
    return false;
  }

  const QEvent* mLastPress = nullptr;
  QPointer<QObject> mLastReceiver;
  const QEvent* mBare = nullptr; // the key SendWithoutText sends
};

void InstallKeyEquivalentFilter()
{
  static QPointer<QObject> filter;
  if (filter || !QCoreApplication::instance())
    return;
  filter = new KeyEquivalentFilter;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

// Key equivalents given as control characters (Command-Backspace is character 8) name keys.
int QtKeyOfControlCharacter(unsigned short key)
{
  switch (key) {
  case 8: return Qt::Key_Backspace;
  case 9: return Qt::Key_Tab;
  case 13: return Qt::Key_Return;
  case 27: return Qt::Key_Escape;
  case 0x7F: return Qt::Key_Delete;
  default: return 0;
  }
}

} // namespace

int ToQtKeyCombination(unsigned short key, unsigned int modifiers)
{
  if (!key)
    return 0;
  int combination = 0;
  if (key >= 0xE001 && key <= 0xE013)
    combination = Qt::Key_F1 + (key - 0xE001);
  else if (const int named = QtKeyOfControlCharacter(key))
    combination = named;
  else if (key < 0x80)
    combination = std::toupper(key);
  else
    combination = key;
  if (modifiers & kCommandKey)
    combination |= Qt::ControlModifier;
  if (modifiers & kShiftKey)
    combination |= Qt::ShiftModifier;
  if (modifiers & kOptionKey)
    combination |= Qt::AltModifier;
  if (modifiers & kControlKey)
    combination |= Qt::MetaModifier;
  return combination;
}

bool ExecuteHiddenKeyEquivalent(unsigned short key, unsigned int modifiers)
{
  // A sheet holds only its own window: the hidden items work in the others.
  if (!ApplicationModalWindows().empty() || ModalWindowTakingTheKeys() || QApplication::activePopupWidget())
    return false;
  VelUIMenuItem* item = FindInMainBar(key, modifiers & kShortcutModifiers, true);
  if (!item)
    return false;
  item->Update();
  if (item->IsEnabled())
    item->Execute();
  return true;
}

QMenu* GetQMenu(const VelUIMenu* menu)
{
  VelUIMenuImpQt* half = MenuHalf(menu);
  return half ? half->GetQMenu() : nullptr;
}

QAction* GetQAction(const VelUIMenuItem* item)
{
  VelUIMenuItemImpQt* half = ItemHalf(item);
  return half ? half->GetAction() : nullptr;
}

bool HasMainMenuBarQt() { return State().bar && State().helpMenu; }

QMenu* GetHelpMenuQt() { return State().bar ? State().helpMenu.data() : nullptr; }

// Menus ------------------------------------------------------------------------------------------

VelUIMenuImpQt::VelUIMenuImpQt(VelUIMenu& menu) : VelUIMenuImp(menu) {}

VelUIMenuImpQt::~VelUIMenuImpQt()
{
  for (std::size_t i = 0; i < mActions.size(); ++i)
    if (mPlaceholders[i])
      delete mActions[i].data();
  delete mMenu.data();
}

void VelUIMenuImpQt::Create()
{
  if (mMenu)
    return;
  mMenu = new QMenu;
  mMenu->setTitle(QStringLiteral("Untitled"));
  mMenu->setProperty("velTitle", QStringLiteral("Untitled"));
  // The neutral menu updates its items through the command chain before it opens.
  QObject::connect(mMenu, &QMenu::aboutToShow, mMenu, [this] {
    if (!mFinalized)
      GetMenu().Update();
  });
}

void VelUIMenuImpQt::Initialize() { mFinalized = false; }

void VelUIMenuImpQt::Finalize() { mFinalized = true; }

void VelUIMenuImpQt::SetText(const Uni16String& text)
{
  if (!mMenu)
    return;
  mMenu->setProperty("velTitle", ToQString(text));
  mMenu->setTitle(MenuText(text));
  // The main bar's titles carry their mnemonics.
  if (State().bar)
    RefreshWindowMenuBars();
}

Uni16String VelUIMenuImpQt::GetText() const
{
  if (!mMenu)
    return {};
  return ToUni16String(mMenu->property("velTitle").toString());
}

void VelUIMenuImpQt::InsertMenuItem(int index, VelUIMenuItem* item)
{
  if (!mMenu || index < 0 || index > static_cast<int>(mActions.size()))
    return;
  QAction* action = GetQAction(item);
  const bool placeholder = !action;
  if (placeholder) {
    // An item without a Qt half still takes its place, so that indices stay in step.
    action = new QAction;
    action->setVisible(false);
  }
  QAction* before = index < static_cast<int>(mActions.size()) ? mActions[index].data() : nullptr;
  if (!before) {
    // Appended items go before the actions placed after them (Quit, Preferences).
    const QList<QAction*> shown = mMenu->actions();
    const qsizetype last = mActions.empty() ? -1 : shown.indexOf(mActions.back().data());
    if (last + 1 < shown.size())
      before = shown[last + 1];
  }
  mMenu->insertAction(before, action);
  mActions.insert(mActions.begin() + index, action);
  mPlaceholders.insert(mPlaceholders.begin() + index, placeholder);
}

void VelUIMenuImpQt::RemoveMenuItem(int index)
{
  if (index < 0 || index >= static_cast<int>(mActions.size()))
    return;
  QAction* action = mActions[index].data();
  if (mMenu && action)
    mMenu->removeAction(action);
  if (mPlaceholders[index])
    delete action;
  mActions.erase(mActions.begin() + index);
  mPlaceholders.erase(mPlaceholders.begin() + index);
}

void VelUIMenuImpQt::InsertMenu(int, VelUIMenu*) {}

VelUIMenuItem* VelUIMenuImpQt::Popup(const VelSys::TemplatePoint<int>& point)
{
  if (!mMenu)
    return nullptr;
  mSelected = nullptr;
  mCanExecute = false;
  QPointer<QMenu> menu(mMenu);
  // The modal hook hears the menu once it shows (tests choose through it).
  QTimer::singleShot(0, menu, [menu] {
    if (menu && menu->isVisible())
      RunModalHook(menu);
  });
  menu->exec(QPoint(point.h, point.v));
  if (!menu)
    return nullptr; // the half went while the menu was open
  mCanExecute = true;
  return mSelected;
}

VelUIMenuItem* VelUIMenuImpQt::PopupBelow(QMenu& head, const QPoint& globalPoint)
{
  if (!mMenu)
    return nullptr;
  mSelected = nullptr;
  mCanExecute = false;
  QPointer<QMenu> own(mMenu);
  QPointer<QMenu> shown(&head);
  QAction* separator = head.addSeparator();
  const QList<QAction*> items = mMenu->actions();
  head.addActions(items);
  QTimer::singleShot(0, shown, [shown] {
    if (shown && shown->isVisible())
      RunModalHook(shown);
  });
  head.exec(globalPoint);
  if (!shown || !own)
    return nullptr; // the menus went while the menu was open
  for (QAction* item : items)
    head.removeAction(item);
  delete separator;
  mCanExecute = true;
  return mSelected;
}

int VelUIMenuImpQt::GetNrOSMenuItems() const { return mMenu ? static_cast<int>(mMenu->actions().size()) : 0; }

void VelUIMenuImpQt::OnItemChosen(VelUIMenuItem& item)
{
  if (mFinalized)
    return;
  mSelected = &item;
  if (mCanExecute)
    ExecuteItemLater(item);
}

// Items ------------------------------------------------------------------------------------------

VelUIMenuItemImpQt::VelUIMenuItemImpQt(VelUIMenuItem& item) : VelUIMenuItemImpQt(item, false) {}

VelUIMenuItemImpQt::VelUIMenuItemImpQt(VelUIMenuItem& item, bool separator)
    : VelUIMenuItemImp(item), mAction(std::make_unique<QAction>())
{
  mAction->setSeparator(separator);
  // One action per item, in every window's menu bar: the shortcut works in any window of the
  // application that is not blocked by a modal one.
  mAction->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(mAction.get(), &QAction::triggered, mAction.get(), [this] { OnTriggered(); });
}

VelUIMenuItemImpQt::~VelUIMenuItemImpQt() = default;

void VelUIMenuItemImpQt::OnTriggered()
{
  VelUIMenuItem& item = GetItem();
  if (VelUIMenuImpQt* menu = MenuHalf(item.GetMenu())) {
    menu->OnItemChosen(item);
    return;
  }
  // A free-standing item runs through the chain itself.
  ExecuteItemLater(item);
}

void VelUIMenuItemImpQt::SetText(const Uni16String& text)
{
  mAction->setProperty("velText", ToShownText(text));
  mAction->setText(MenuText(text));
}

void VelUIMenuItemImpQt::SetImage(const VelUIDrawingImage* image)
{
  const QImage picture = image ? ToQImage(*image) : QImage();
  mAction->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

void VelUIMenuItemImpQt::SetMark(short mark)
{
  mAction->setCheckable(mark != 0);
  mAction->setChecked(mark != 0);
}

void VelUIMenuItemImpQt::SetCommandKey(unsigned short key, unsigned int modifiers)
{
  mAction->setShortcut(QKeySequence(ToQtKeyCombination(key, modifiers)));
}

void VelUIMenuItemImpQt::SetCommandID(unsigned int) {}

void VelUIMenuItemImpQt::SetVisibility(VelUIMenuItemVisibility visibility)
{
  if (visibility == VelUIMenuItem::kVisible || visibility == VelUIMenuItem::kHidden)
    mAction->setVisible(visibility == VelUIMenuItem::kVisible);
}

void VelUIMenuItemImpQt::SetHierarchicalMenu(VelUIMenu* menu) { mAction->setMenu(GetQMenu(menu)); }

void VelUIMenuItemImpQt::SetEnabled(bool enabled)
{
  const std::optional<QKeyCombination> key = FieldKey(*mAction);
  mAction->setEnabled(key ? TextKeyActs(*FocusedTextInput(), *key) : enabled);
}

VelUIMenuItemSeparatorImpQt::VelUIMenuItemSeparatorImpQt(VelUIMenuItem& item) : VelUIMenuItemImpQt(item, true) {}

void VelUIMenuItemSeparatorImpQt::Update() {}

// Menu bars --------------------------------------------------------------------------------------

VelUIMenuBarImpQt::VelUIMenuBarImpQt(VelUIMenuBar& bar) : VelUIMenuBarImp(bar) {}

VelUIMenuBarImpQt::~VelUIMenuBarImpQt()
{
  if (State().bar == &GetMenuBar())
    SetMainMenuBarQt(nullptr);
}

void VelUIMenuBarImpQt::Create(int) {}

void VelUIMenuBarImpQt::InsertMenu(int, VelUIMenu*)
{
  if (State().bar != &GetMenuBar())
    return;
  PlaceApplicationItems(State());
  RefreshWindowMenuBars();
}

void VelUIMenuBarImpQt::RemoveMenu(int index)
{
  if (State().bar != &GetMenuBar())
    return;
  // The neutral list still holds the menu: take its QMenu out of every window's bar.
  int position = 0;
  for (auto menu = GetMenuBar().Begin(); menu != GetMenuBar().End(); ++menu, ++position) {
    if (position != index)
      continue;
    if (QMenu* qmenu = GetQMenu(*menu)) {
      for (VelUIWindow* window : VelUIWindowList::GetWindowList())
        if (VelUIWindowImpQt* half = GetWindowImpQt(window); half && half->GetQMenuBar())
          half->GetQMenuBar()->removeAction(qmenu->menuAction());
      // Quit and Preferences leave with their host and find a new one once the menu has gone
      // from the neutral bar.
      MainMenuState& state = State();
      for (QAction* action : {state.quitSeparator, state.quit, state.preferencesSeparator, state.preferences})
        if (action)
          qmenu->removeAction(action);
      VelUIMenuBar* bar = &GetMenuBar();
      QTimer::singleShot(0, state.helpMenu, [bar] {
        if (State().bar != bar)
          return;
        PlaceApplicationItems(State());
        RefreshWindowMenuBars();
      });
    }
  }
}

void VelUIMenuBarImpQt::Update()
{
  if (State().bar != &GetMenuBar())
    return;
  PlaceApplicationItems(State());
  RefreshWindowMenuBars();
}

void VelUIMenuBarImpQt::SetPreferencesCommandKey(unsigned short key, unsigned int modifiers)
{
  MainMenuState& state = State();
  state.preferencesKey = ToQtKeyCombination(key, modifiers);
  if (state.preferences)
    state.preferences->setShortcut(QKeySequence(state.preferencesKey));
}

void SetMainMenuBarQt(VelUIMenuBar* bar)
{
  MainMenuState& state = State();
  state.bar = bar;
  if (bar && QCoreApplication::instance()) {
    MakeApplicationItems(state);
    PlaceApplicationItems(state);
    InstallKeyEquivalentFilter();
  }
  RefreshWindowMenuBars();
  if (!bar) {
    delete state.helpMenu.data();
    delete state.ownFileMenu.data();
    delete state.ownEditMenu.data();
    state.about = state.preferences = state.quit = nullptr;
    state.preferencesSeparator = state.quitSeparator = nullptr;
  }
}

bool FillMenuBarQt(QMenuBar& menuBar)
{
  MainMenuState& state = State();
  if (!state.bar || !state.helpMenu) {
    menuBar.clear();
    return false;
  }
  std::vector<QMenu*> menus;
  for (QMenu* own : {state.ownFileMenu.data(), state.ownEditMenu.data()})
    if (own)
      menus.push_back(own);
  for (auto menu = state.bar->Begin(); menu != state.bar->End(); ++menu)
    if (QMenu* qmenu = GetQMenu(*menu))
      menus.push_back(qmenu);
  menus.push_back(state.helpMenu.data());
  // Alt and the underlined letter open a menu: the first letter of each title that no title
  // before it has taken.
  QString used;
  QList<QAction*> titles;
  for (QMenu* menu : menus) {
    menu->setTitle(TextWithMnemonic(menu->property("velTitle").toString(), used));
    MarkItemMnemonicsOnShow(*menu);
    titles << menu->menuAction();
  }
  // Filled again only when its menus changed: clearing the bar closes the menu it has open, and
  // the bar is updated as a menu opens (the focus leaves for the menu and the chain changes).
  if (menuBar.actions() == titles)
    return true;
  menuBar.clear();
  menuBar.addActions(titles);
  return true;
}

} // namespace VelUI
