#pragma once
// The Qt halves of menus: a QMenu per menu, a QAction per item, and the main menu bar, which
// every document and plain window shows as its own QMenuBar with a Help menu (About) last;
// Preferences ends the Edit menu and Quit the File menu. Titles take Alt mnemonics. Menus update their items through the command chain as they open;
// a chosen item executes on the next turn of the loop. Items hidden with visibility 1 keep their
// key equivalent, outside modal mode.
#include "VelUI/Core/VelUIMenuImp.h"
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <vector>

class QMenuBar;

namespace VelUI {

class VelUIMenuImpQt : public VelUIMenuImp {
public:
  explicit VelUIMenuImpQt(VelUIMenu& menu);
  ~VelUIMenuImpQt() override;

  // A QMenu titled "Untitled" until it is given a title.
  void Create() override;
  void Initialize() override;
  void Finalize() override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  void InsertMenuItem(int index, VelUIMenuItem* item) override;
  void RemoveMenuItem(int index) override;
  // Submenus hang on their item's half: nothing to do here.
  void InsertMenu(int index, VelUIMenu* menu) override;
  // Shows the menu at the screen point (the modal hook hears it once it shows) and answers the
  // chosen item without executing it; null when the menu was dismissed.
  VelUIMenuItem* Popup(const VelSys::TemplatePoint<int>& point) override;
  // The same with this menu's items below the items of `head` (a text field's editing items),
  // after a separator; a chosen item of `head` acts by itself.
  VelUIMenuItem* PopupBelow(QMenu& head, const QPoint& globalPoint);
  int GetNrOSMenuItems() const override;

  QMenu* GetQMenu() const { return mMenu.data(); }
  // An item of this menu was chosen: remembered; executed unless a popup is tracked.
  void OnItemChosen(VelUIMenuItem& item);

private:
  QPointer<QMenu> mMenu;
  std::vector<QPointer<QAction>> mActions; // in the neutral order; placeholders are owned here
  std::vector<bool> mPlaceholders;
  bool mFinalized = false;
  bool mCanExecute = true;
  VelUIMenuItem* mSelected = nullptr;
};

class VelUIMenuItemImpQt : public VelUIMenuItemImp {
public:
  explicit VelUIMenuItemImpQt(VelUIMenuItem& item);
  ~VelUIMenuItemImpQt() override;

  // Ampersands show as themselves.
  void SetText(const Uni16String& text) override;
  void SetImage(const VelUIDrawingImage* image) override;
  // A non-zero mark checks the item.
  void SetMark(short mark) override;
  // The key (0: none) with Ctrl for 0x100, Shift 0x200, Alt 0x800, Meta 0x1000.
  void SetCommandKey(unsigned short key, unsigned int modifiers) override;
  void SetCommandID(unsigned int command) override;
  // 0 shows the item, 1 hides it (its key still works); other values change nothing.
  void SetVisibility(VelUIMenuItemVisibility visibility) override;
  void SetHierarchicalMenu(VelUIMenu* menu) override;
  void SetEnabled(bool enabled) override;

  QAction* GetAction() const { return mAction.get(); }

protected:
  explicit VelUIMenuItemImpQt(VelUIMenuItem& item, bool separator);

private:
  void OnTriggered();
  std::unique_ptr<QAction> mAction;
};

class VelUIMenuItemSeparatorImpQt : public VelUIMenuItemSeparatorImp, public VelUIMenuItemImpQt {
public:
  explicit VelUIMenuItemSeparatorImpQt(VelUIMenuItem& item);
  void Update() override;
};

class VelUIMenuBarImpQt : public VelUIMenuBarImp {
public:
  explicit VelUIMenuBarImpQt(VelUIMenuBar& bar);
  ~VelUIMenuBarImpQt() override;

  void Create(int kind) override;
  // The main bar's changes reach every window's QMenuBar at once.
  void InsertMenu(int index, VelUIMenu* menu) override;
  void RemoveMenu(int index) override;
  void Update() override;
  // The key of the Preferences item (Ctrl+, at first).
  void SetPreferencesCommandKey(unsigned short key, unsigned int modifiers) override;
};

// The platform's side of making a bar the main one (null: none): every document and plain
// window shows the new bar, or no menu bar.
void SetMainMenuBarQt(VelUIMenuBar* bar);
// Fills a window's QMenuBar: the main bar's menus (after a File and an Edit menu of our own when
// the bar has none), then Help. False (and the bar left empty) when there is no main menu bar.
bool FillMenuBarQt(QMenuBar& menuBar);
// Whether a main menu bar exists, which document and plain windows show.
bool HasMainMenuBarQt();
// The Help menu (About) that ends every window's bar, while a main menu bar exists; null
// otherwise.
QMenu* GetHelpMenuQt();
// The QMenu of a menu's Qt half; null for none.
QMenu* GetQMenu(const VelUIMenu* menu);
// The QAction of an item's Qt half; null for none.
QAction* GetQAction(const VelUIMenuItem* item);
// A key shortcut of the toolkit: key character (any case) and modifier bits.
int ToQtKeyCombination(unsigned short key, unsigned int modifiers);
// Executes the hidden, enabled item of the main bar whose key equivalent is the key with the
// modifier bits (Command, Shift, Option, Control); a hidden item's submenu is searched too.
// Nothing in modal mode. Answers whether an item was found.
bool ExecuteHiddenKeyEquivalent(unsigned short key, unsigned int modifiers);

} // namespace VelUI
