#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Qt/VelUIDialogsQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;

// Decides commands through the chain: 'on  ' enabled, 'off ' disabled; records executions.
class MenuApplication : public VelUIApplication {
public:
  std::vector<unsigned int> executed;
  std::map<unsigned int, bool> enabled;

protected:
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override
  {
    executed.push_back(item.GetCommandID());
    return true;
  }
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override
  {
    auto found = enabled.find(item.GetCommandID());
    if (found == enabled.end())
      return false;
    item.SetEnabled(found->second);
    return true;
  }
};

// Run as the program's loop runs: the windows are in the command chain, whose changes update
// the main bar.
class MenuQtTest : public QtWindowFixture {
protected:
  std::unique_ptr<VelUIApplication> MakeApplication() override { return std::make_unique<MenuApplication>(); }
  MenuApplication& App() { return static_cast<MenuApplication&>(*application); }
  void TearDown() override
  {
    delete window;
    window = nullptr;
    delete bar; // stops being the main bar first
    bar = nullptr;
    QtWindowFixture::TearDown();
  }

  VelUIMenuItem* AddItem(VelUIMenu& menu, const char16_t* text, unsigned int command)
  {
    auto* item = new VelUIMenuItem(Uni16String(text), &menu, nullptr);
    item->SetCommandID(command);
    return item;
  }
  // A main bar with one menu "Edit" and a visible document window.
  VelUIMenu* MakeMainBarAndWindow()
  {
    bar = new VelUIMenuBar;
    auto* menu = new VelUIMenu(Uni16String(u"Edit"));
    bar->AppendMenu(menu);
    VelUIMenuBar::SetMainMenuBar(bar);
    window = new VelUIWindow(0x1101, FourCC("menu"), nullptr);
    GetWindowImpQt(window)->SetWindowRectangle({100, 100, 400, 500});
    window->Show(nullptr);
    QWidget* widget = GetWindowImpQt(window)->GetWidget();
    widget->activateWindow();
    QApplication::setActiveWindow(widget);
    EXPECT_TRUE(WaitUntil([widget] { return widget->isActiveWindow(); }));
    return menu;
  }
  static QStringList Texts(const QList<QAction*>& actions)
  {
    QStringList texts;
    for (QAction* action : actions)
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }

  VelUIMenuBar* bar = nullptr;
};

// A menu item naming a URL (a recent folder, a window's title) shows no password.
TEST_F(MenuQtTest, AnItemShowsNoURLsPassword)
{
  VelUIMenu menu(Uni16String(u"Window"));
  auto* item = new VelUIMenuItem(Uni16String(u"smb://ann:Sekr1t@host/jobs"), &menu, nullptr);
  EXPECT_EQ(GetQAction(item)->text(), QStringLiteral("smb://ann:***@host/jobs"));
  item->SetText(Uni16String(u"afp://bob:Sekr1t&x@host/"));
  EXPECT_EQ(GetQAction(item)->text(), QStringLiteral("afp://bob:***@host/"));
  EXPECT_EQ(item->GetText(), Uni16String(u"afp://bob:Sekr1t&x@host/")) << "the text set is kept";
}

TEST_F(MenuQtTest, TheQtFactoryMakesMenusWhoseItemsMirrorTheNeutralOnes)
{
  ASSERT_EQ(VelUIMenuImpFactory::Find(), dynamic_cast<VelUIMenuImpFactory*>(factory.get()));
  VelUIMenu menu(Uni16String(u"Tools & More"));
  QMenu* qmenu = GetQMenu(&menu);
  ASSERT_NE(qmenu, nullptr);
  EXPECT_EQ(menu.GetText(), Uni16String(u"Tools & More"));

  VelUIMenuItem* last = AddItem(menu, u"Last", FourCC("last"));
  VelUIMenuItem* first = new VelUIMenuItem(Uni16String(u"Cut & Paste"), &menu, last);
  new VelUIMenuItemSeparator(&menu, last);
  EXPECT_EQ(Texts(qmenu->actions()), (QStringList{"Cut && Paste", "-", "Last"}));
  EXPECT_EQ(menu.GetNrOSMenuItems(), 3);

  first->SetCommandKey('P', 0x100 | 0x200);
  EXPECT_EQ(GetQAction(first)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  first->SetMark(VelUIMenuItem::kCheckMark);
  EXPECT_TRUE(GetQAction(first)->isChecked());
  first->SetMark(0);
  EXPECT_FALSE(GetQAction(first)->isChecked());
  first->SetVisibility(VelUIMenuItem::kHidden);
  EXPECT_FALSE(GetQAction(first)->isVisible());
  first->SetVisibility(7); // not the toolkit's: the item stays hidden
  EXPECT_FALSE(GetQAction(first)->isVisible());

  auto* submenu = new VelUIMenu(Uni16String(u"More"));
  VelUIMenuItem* holder = menu.AppendHierarchicalMenu(submenu);
  EXPECT_EQ(GetQAction(holder)->menu<QMenu*>(), GetQMenu(submenu));

  delete last;
  EXPECT_EQ(Texts(qmenu->actions()), (QStringList{"Cut && Paste", "-", "More"}));
}

TEST_F(MenuQtTest, AMenuValidatesItsItemsThroughTheChainAsItOpensAndExecutesTheChoice)
{
  App().enabled = {{FourCC("on  "), true}, {FourCC("off "), false}};
  VelUIMenu menu(Uni16String(u"File"));
  VelUIMenuItem* on = AddItem(menu, u"On", FourCC("on  "));
  VelUIMenuItem* off = AddItem(menu, u"Off", FourCC("off "));
  VelUIMenuItem* nobody = AddItem(menu, u"Nobody", FourCC("nobo"));
  on->Disable();
  QMenu* qmenu = GetQMenu(&menu);
  qmenu->popup(QPoint(10, 10));
  ASSERT_TRUE(WaitUntil([&] { return qmenu->isVisible(); }));
  EXPECT_TRUE(GetQAction(on)->isEnabled());
  EXPECT_FALSE(GetQAction(off)->isEnabled());
  EXPECT_FALSE(GetQAction(nobody)->isEnabled()); // nobody handled it: the menu's unhandled state

  QTest::mouseClick(qmenu, Qt::LeftButton, {}, qmenu->actionGeometry(GetQAction(on)).center());
  ASSERT_TRUE(WaitUntil([&] { return !App().executed.empty(); }));
  EXPECT_EQ(App().executed, std::vector<unsigned int>{FourCC("on  ")});
}

TEST_F(MenuQtTest, APopupAnswersTheChosenItemWithoutExecutingItAndNullWhenDismissed)
{
  VelUIPopupMenu menu;
  AddItem(menu, u"One", FourCC("one "));
  VelUIMenuItem* two = AddItem(menu, u"Two", FourCC("two "));
  SetModalHook([&](QWidget* modal) {
    auto* qmenu = qobject_cast<QMenu*>(modal);
    ASSERT_NE(qmenu, nullptr);
    QTest::mouseClick(qmenu, Qt::LeftButton, {}, qmenu->actionGeometry(GetQAction(two)).center());
  });
  EXPECT_EQ(menu.Popup({50, 60}), two);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(App().executed.empty());

  SetModalHook([](QWidget* modal) { modal->close(); });
  EXPECT_EQ(menu.Popup({50, 60}), nullptr);
}

TEST_F(MenuQtTest, DocumentWindowsShowTheMainBarThenHelpKeepingTheirClientArea)
{
  bar = new VelUIMenuBar;
  auto* edit = new VelUIMenu(Uni16String(u"Edit"));
  bar->AppendMenu(edit);
  window = new VelUIWindow(0x1101, FourCC("menu"), nullptr);
  VelUIWindowImpQt* half = GetWindowImpQt(window);
  half->SetWindowRectangle({100, 100, 400, 500});
  const VelSys::TemplateRectangle<int> client = half->GetClientRectangle();
  EXPECT_EQ(half->GetQMenuBar(), nullptr);

  VelUIMenuBar::SetMainMenuBar(bar);
  QMenuBar* qbar = half->GetQMenuBar();
  ASSERT_NE(qbar, nullptr);
  EXPECT_GT(half->GetMenuBarHeight(), 0);
  EXPECT_EQ(half->GetClientRectangle(), client);
  const QWidget* root = static_cast<QWidget*>(GetPaneImp(*window->GetWindowPane())->GetPlatformHandle());
  EXPECT_EQ(root->y(), half->GetMenuBarHeight());
  // Sizes set by code are the client area's, below the bar.
  half->SetClientRectangle({0, 0, 250, 320});
  EXPECT_EQ(half->GetClientRectangle().GetHeight(), 250);
  EXPECT_EQ(half->GetClientRectangle().top, client.top);
  EXPECT_EQ(half->GetWidget()->height(), 250 + half->GetMenuBarHeight());
  half->SetClientRectangle({0, 0, client.GetHeight(), client.GetWidth()});
  // Without a File menu of its own the bar gets one for Quit; Help ends the bar. Titles take
  // the first letter no title before them has as their Alt mnemonic.
  ASSERT_EQ(qbar->actions().size(), 3);
  EXPECT_EQ(qbar->actions()[1]->menu<QMenu*>(), GetQMenu(edit));
  EXPECT_EQ(qbar->actions()[2]->menu<QMenu*>(), GetHelpMenuQt());
  EXPECT_EQ(Texts(qbar->actions()), (QStringList{"&File", "&Edit", "&Help"}));
  EXPECT_EQ(edit->GetText(), Uni16String(u"Edit"));

  auto* view = new VelUIMenu(Uni16String(u"View"));
  bar->InsertMenu(view, edit);
  auto* fax = new VelUIMenu(Uni16String(u"Fax & Phone"));
  bar->AppendMenu(fax);
  EXPECT_EQ(Texts(qbar->actions()), (QStringList{"&File", "&View", "&Edit", "F&ax && Phone", "&Help"}));
  bar->RemoveMenu(fax);
  delete fax;
  bar->RemoveMenu(edit);
  delete edit;
  ASSERT_TRUE(DeliverPostedEvents());
  // Preferences had lived in Edit: a bar without one gets an Edit menu of its own.
  EXPECT_EQ(Texts(qbar->actions()), (QStringList{"&File", "&Edit", "&View", "&Help"}));

  // A panel shows no menu bar.
  VelUIWindow panel(0x1103, FourCC("pane"), nullptr);
  EXPECT_EQ(GetWindowImpQt(&panel)->GetQMenuBar(), nullptr);

  // About, Preferences and Quit run through the chain: About in Help, Preferences last in Edit,
  // Quit last in File.
  const auto lastOf = [&](int menu) { return qbar->actions()[menu]->menu<QMenu*>()->actions().constLast(); };
  QList<QAction*> applicationItems{GetHelpMenuQt()->actions().constFirst(), lastOf(1), lastOf(0)};
  EXPECT_EQ(Texts(applicationItems).mid(1), (QStringList{"Preferences…", "Quit"}));
  EXPECT_EQ(applicationItems[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
  EXPECT_EQ(applicationItems[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  bar->SetPreferencesCommandKey(';', 0x100 | 0x800);
  EXPECT_EQ(applicationItems[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Semicolon));
  bar->SetPreferencesCommandKey(',', 0x100); // the application menu's key outlives the bar
  applicationItems[0]->trigger();
  applicationItems[1]->trigger();
  ASSERT_TRUE(WaitUntil([&] { return App().executed.size() == 2; }));
  EXPECT_EQ(App().executed, (std::vector<unsigned int>{FourCC("abou"), FourCC("pref")}));

  delete bar; // stops being the main bar
  bar = nullptr;
  EXPECT_EQ(half->GetQMenuBar(), nullptr);
  EXPECT_EQ(half->GetMenuBarHeight(), 0);
  EXPECT_EQ(half->GetClientRectangle(), client);
}

TEST_F(MenuQtTest, AltAndATitlesLetterOpenItsMenuWhoseShownItemsTakeTheirOwnLetters)
{
  VelUIMenu* menu = MakeMainBarAndWindow();
  AddItem(*menu, u"Reload", FourCC("relo"));
  AddItem(*menu, u"Remove", FourCC("remo"))->SetVisibility(VelUIMenuItem::kHidden);
  AddItem(*menu, u"Rename", FourCC("rena"));
  AddItem(*menu, u"Cut & Paste", FourCC("cupa"));
  App().enabled = {{FourCC("relo"), true}, {FourCC("rena"), true}, {FourCC("cupa"), true}};
  // A field has the focus, which leaves it for the menu as the menu opens.
  auto* field = new VelUIPaneEditEntry(window->GetWindowPane(), FourCC("fild"));
  field->SetLocalBounds({10, 10, 32, 200});
  ASSERT_TRUE(User::Click(static_cast<QWidget*>(GetPaneImp(*field)->GetPlatformHandle())));
  ASSERT_TRUE(field->HasFocus());
  ASSERT_TRUE(User::Chord(Qt::Key_Alt, Qt::AltModifier, Qt::Key_E));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(shown, GetQMenu(menu));
  // A hidden item takes no letter; an ampersand of the text shows as itself; Preferences, last in
  // Edit, takes its first letter too.
  const QStringList texts = Texts(shown->actions());
  ASSERT_GE(texts.size(), 5);
  EXPECT_EQ(texts.mid(0, 4), (QStringList{"&Reload", "Remove", "R&ename", "&Cut && Paste"}));
  EXPECT_EQ(texts.constLast(), QStringLiteral("&Preferences…"));
  ASSERT_TRUE(User::Type(QStringLiteral("e")));
  ASSERT_TRUE(WaitUntil([&] { return !App().executed.empty(); }));
  EXPECT_EQ(App().executed, (std::vector<unsigned int>{FourCC("rena")}));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Alt with a letter that no menu of the window takes types nothing into a field: in a dialog,
// which has no menu bar (Alt+F there typed an "f"), and in a document window beside its bar's
// own letters, which still open their menus.
TEST_F(MenuQtTest, AltWithALetterThatNoMenuTakesTypesNothingIntoAField)
{
  VelUIMenu* menu = MakeMainBarAndWindow();
  AddItem(*menu, u"Reload", FourCC("relo"));
  App().enabled = {{FourCC("relo"), true}};
  auto* inWindow = new VelUIPaneEditEntry(window->GetWindowPane(), FourCC("wfld"));
  inWindow->SetLocalBounds({10, 10, 32, 200});
  auto* dialog = new VelUIYesNoWindow(0x1104, FourCC("dlog"), FourCC("dlog"), nullptr);
  auto* inDialog = new VelUIPaneEditEntry(dialog->GetWindowPane(), FourCC("dfld"));
  dialog->SetContent(inDialog, kSizeHintFill, kSizeHintStandard);
  dialog->SetYesButton(Uni16String(u"OK"), true);
  dialog->Show(nullptr);
  const auto widgetOf = [](VelUIPane* pane) { return static_cast<QWidget*>(GetPaneImp(*pane)->GetPlatformHandle()); };

  struct Case {
    VelUIPaneEditEntry* field;
    Qt::Key key;
  };
  for (const Case& c : {Case{inDialog, Qt::Key_F}, Case{inDialog, Qt::Key_E}, Case{inDialog, Qt::Key_1},
                        Case{inWindow, Qt::Key_Z}, Case{inWindow, Qt::Key_K}}) {
    const std::string what = (c.field == inDialog ? "dialog, Alt+" : "window, Alt+") + QKeySequence(c.key).toString().toStdString();
    ASSERT_TRUE(User::Retype(widgetOf(c.field), QStringLiteral("OP10A"), Qt::Key_unknown)) << what;
    ASSERT_TRUE(User::Chord(Qt::Key_Alt, Qt::AltModifier, c.key)) << what;
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(c.field->GetText(), Uni16String(u"OP10A")) << what;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << what;
  }

  // The bar's letter opens its menu, the field's text untouched.
  ASSERT_TRUE(User::Click(widgetOf(inWindow)));
  ASSERT_TRUE(User::Chord(Qt::Key_Alt, Qt::AltModifier, Qt::Key_E));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), GetQMenu(menu));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_EQ(inWindow->GetText(), Uni16String(u"OP10A"));
  delete dialog;
}

TEST_F(MenuQtTest, AShortcutIsValidatedThroughTheChainBeforeItFires)
{
  VelUIMenu* menu = MakeMainBarAndWindow();
  VelUIMenuItem* item = AddItem(*menu, u"Reload", FourCC("relo"));
  item->SetCommandKey('R', 0x100 | 0x200);
  item->Disable(); // stale: the chain enables it
  App().enabled[FourCC("relo")] = true;
  ASSERT_TRUE(User::PressIn(GetWindowImpQt(window)->GetWidget(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_TRUE(WaitUntil([&] { return !App().executed.empty(); }));
  EXPECT_EQ(App().executed, std::vector<unsigned int>{FourCC("relo")});

  App().executed.clear();
  App().enabled[FourCC("relo")] = false;
  ASSERT_TRUE(User::PressIn(GetWindowImpQt(window)->GetWidget(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(App().executed.empty());
}

TEST_F(MenuQtTest, AHiddenItemKeepsItsShortcutAlsoInsideAHiddenSubmenuButNotInModalMode)
{
  VelUIMenu* menu = MakeMainBarAndWindow();
  App().enabled = {{FourCC("hide"), true}, {FourCC("deep"), true}};
  VelUIMenuItem* hidden = AddItem(*menu, u"Hidden", FourCC("hide"));
  hidden->SetCommandKey('H', 0x100 | 0x200);
  hidden->SetVisibility(VelUIMenuItem::kHidden);
  auto* submenu = new VelUIMenu(Uni16String(u"Sub"));
  VelUIMenuItem* deep = AddItem(*submenu, u"Deep", FourCC("deep"));
  deep->SetCommandKey('J', 0x100);
  deep->SetVisibility(VelUIMenuItem::kHidden);
  menu->AppendHierarchicalMenu(submenu)->SetVisibility(VelUIMenuItem::kHidden);
  QWidget* widget = GetWindowImpQt(window)->GetWidget();

  ASSERT_TRUE(User::PressIn(widget, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_TRUE(User::PressIn(widget, Qt::Key_J, Qt::ControlModifier));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(App().executed, (std::vector<unsigned int>{FourCC("hide"), FourCC("deep")}));

  // Under an application-modal window no hidden shortcut fires.
  App().executed.clear();
  QMessageBox box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
  ASSERT_TRUE(User::PressIn(&box, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(App().executed.empty());
}

// A menu that enables some of its items itself, before the chain is asked, as a program's File
// menu does for the commands that make and open lists.
class MenuEnablingItsOwn : public VelUIMenu {
public:
  explicit MenuEnablingItsOwn(std::vector<unsigned int> own) : VelUIMenu(Uni16String(u"File")), mOwn(std::move(own)) {}

protected:
  bool UpdateSelf(VelUIMenuItem& item) override
  {
    if (std::find(mOwn.begin(), mOwn.end(), item.GetCommandID()) == mOwn.end())
      return VelUIMenu::UpdateSelf(item);
    item.Enable();
    return true;
  }

private:
  std::vector<unsigned int> mOwn;
};

// While a file dialog shows, the other windows are blocked: no key, shortcut or click of theirs
// runs a command of the bar, whoever enables it (the menu itself, the chain, or nobody, as for
// Preferences and Quit).
TEST_F(MenuQtTest, WhileAFileDialogShowsNoCommandOfAnotherWindowRunsByItsKeysOrItsMenus)
{
  VelUIMenu* edit = MakeMainBarAndWindow();
  AddItem(*edit, u"Reload", FourCC("relo"))->SetCommandKey('R', 0x100 | 0x200);
  App().enabled[FourCC("relo")] = true;
  auto* file = new MenuEnablingItsOwn({FourCC("newd"), FourCC("Open")});
  bar->InsertMenu(file, edit);
  AddItem(*file, u"New", FourCC("newd"))->SetCommandKey('N', 0x100);
  AddItem(*file, u"Open", FourCC("Open"))->SetCommandKey('O', 0x100);
  QWidget* widget = GetWindowImpQt(window)->GetWidget();
  auto* menuBar = widget->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  // Each command runs by its key while nothing modal shows.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    unsigned int command;
  } keys[] = {{Qt::Key_N, Qt::ControlModifier, FourCC("newd")},
              {Qt::Key_O, Qt::ControlModifier, FourCC("Open")},
              {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, FourCC("relo")},
              {Qt::Key_Comma, Qt::ControlModifier, FourCC("pref")},
              {Qt::Key_Q, Qt::ControlModifier, FourCC("quit")}};
  for (const auto& key : keys) {
    App().executed.clear();
    ASSERT_TRUE(User::PressIn(widget, key.key, key.modifiers));
    EXPECT_TRUE(WaitUntil([&] { return App().executed == std::vector<unsigned int>{key.command}; }))
        << QKeySequence(QKeyCombination(key.modifiers, key.key)).toString().toStdString();
  }

  App().executed.clear();
  VelUIDialogImpFactoryQt::Install();
  VelUIFileBrowser browser(FourCC("open"));
  bool blocked = false, noMenuOpened = false;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == dialog; }));
    for (const auto& key : keys)
      EXPECT_TRUE(User::Press(key.key, key.modifiers));
    // Also while a popup of the dialog is open, which Qt lets every window's shortcuts through.
    auto* lookIn = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_TRUE(User::Click(lookIn));
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    for (const auto& key : keys)
      EXPECT_TRUE(User::Press(key.key, key.modifiers));
    ASSERT_TRUE(DeliverPostedEvents());
    if (QApplication::activePopupWidget()) {
      EXPECT_TRUE(User::Press(Qt::Key_Escape));
    }
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    // The other window's menu: a click on its first title opens nothing.
    QTest::mouseClick(widget->windowHandle(), Qt::LeftButton, {},
                      menuBar->mapTo(widget, menuBar->actionGeometry(menuBar->actions().constFirst()).center()));
    ASSERT_TRUE(DeliverPostedEvents());
    noMenuOpened = QApplication::activePopupWidget() == nullptr;
    blocked = QApplication::activeModalWidget() == dialog;
    dialog->reject();
  });
  browser.ShowDialogToChooseFileForOpen(u"Open a list", VelSys::FileSpec(), nullptr, nullptr);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(noMenuOpened);
  EXPECT_TRUE(App().executed.empty());

  // Once the dialog is gone, the keys work again.
  ASSERT_TRUE(User::PressIn(widget, Qt::Key_Q, Qt::ControlModifier));
  EXPECT_TRUE(WaitUntil([&] { return App().executed == std::vector<unsigned int>{FourCC("quit")}; }));
}

// While a sheet shows on the window, no key of the main bar runs a command: not with the sheet's
// focus, nor while a combo box's list of the sheet is open (Qt then lets every window's
// application shortcuts through), nor while a menu opened from nothing is. Once the sheet is
// gone, the keys work again.
TEST_F(MenuQtTest, WhileASheetShowsNoKeyOfTheMainBarRunsAlsoWithAPopupOfItOpen)
{
  VelUIMenu* edit = MakeMainBarAndWindow();
  AddItem(*edit, u"Reload", FourCC("relo"))->SetCommandKey('R', 0x100 | 0x200);
  App().enabled[FourCC("relo")] = true;
  auto* file = new MenuEnablingItsOwn({FourCC("newd")});
  bar->InsertMenu(file, edit);
  AddItem(*file, u"New", FourCC("newd"))->SetCommandKey('N', 0x100);
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_N, Qt::ControlModifier},
                                                            {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
                                                            {Qt::Key_Comma, Qt::ControlModifier},
                                                            {Qt::Key_Q, Qt::ControlModifier}};
  auto* sheet = new VelUIWindow(0x307, FourCC("shee"), nullptr);
  GetWindowImpQt(sheet)->SetClientRectangle({0, 0, 120, 240});
  QWidget* sheetWidget = GetWindowImpQt(sheet)->GetWidget();
  auto* combo = new QComboBox(sheetWidget);
  combo->addItems({"one", "two"});
  combo->setGeometry(10, 10, 150, 30);
  combo->setFocusPolicy(Qt::StrongFocus);
  sheet->Show(window);
  ASSERT_EQ(sheetWidget->windowModality(), Qt::WindowModal);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == sheetWidget; }));
  ASSERT_TRUE(User::Click(combo));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
  const auto pressAll = [&](const char* state) {
    SCOPED_TRACE(state);
    for (const auto& [key, modifiers] : keys)
      EXPECT_TRUE(User::Press(key, modifiers));
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_TRUE(App().executed.empty());
    EXPECT_TRUE(sheetWidget->isVisible());
  };
  pressAll("the sheet has the focus");
  ASSERT_TRUE(User::Press(Qt::Key_Down, Qt::AltModifier));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  pressAll("its combo box's list is open");
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
  QMenu free;
  free.addAction(QStringLiteral("Anything"));
  free.popup(sheetWidget->mapToGlobal(QPoint(20, 60)));
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == &free; }));
  pressAll("a menu opened from nothing is open");
  free.close();
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));

  delete sheet;
  ASSERT_TRUE(User::PressIn(GetWindowImpQt(window)->GetWidget(), Qt::Key_N, Qt::ControlModifier));
  EXPECT_TRUE(WaitUntil([&] { return App().executed == std::vector<unsigned int>{FourCC("newd")}; }));
}

// A sheet holds only the window it is shown on: another window's keys, menus, hidden keys and
// close box run as with no sheet up, and the keys typed there next stay there (the sheet does not
// take the keyboard). The close box of the sheet's own window closes nothing and brings the sheet
// in front.
TEST_F(MenuQtTest, WhileASheetShowsAnotherWindowsKeysMenusAndCloseBoxWorkAsWithoutIt)
{
  VelUIMenu* edit = MakeMainBarAndWindow();
  App().enabled = {{FourCC("hide"), true}, {FourCC("quit"), true}};
  VelUIMenuItem* hidden = AddItem(*edit, u"Hidden", FourCC("hide"));
  hidden->SetCommandKey('H', 0x100 | 0x200);
  hidden->SetVisibility(VelUIMenuItem::kHidden);
  auto* file = new MenuEnablingItsOwn({FourCC("newd")});
  bar->InsertMenu(file, edit);
  AddItem(*file, u"New", FourCC("newd"))->SetCommandKey('N', 0x100);
  QPointer<QWidget> windowWidget = GetWindowImpQt(window)->GetWidget();
  auto* sheet = new VelUIWindow(0x307, FourCC("shee"), nullptr);
  GetWindowImpQt(sheet)->SetClientRectangle({0, 0, 120, 240});
  window->DoShowModalWindow(sheet);
  QWidget* sheetWidget = GetWindowImpQt(sheet)->GetWidget();
  ASSERT_TRUE(WaitUntil([&] { return sheetWidget->isActiveWindow(); }));
  auto* other = new VelUIWindow(0x1101, FourCC("othr"), nullptr);
  GetWindowImpQt(other)->SetWindowRectangle({150, 450, 450, 850});
  other->Show(nullptr);
  QPointer<QWidget> otherWidget = GetWindowImpQt(other)->GetWidget();
  auto* otherBar = otherWidget->findChild<QMenuBar*>();
  ASSERT_NE(otherBar, nullptr);

  const struct {
    const char* what;
    std::function<void()> give;
    unsigned int runs;
  } cases[] = {
    {"Ctrl+N", [&] { EXPECT_TRUE(User::PressIn(otherWidget, Qt::Key_N, Qt::ControlModifier)); }, FourCC("newd")},
    {"a hidden item's key", [&] {
       EXPECT_TRUE(User::PressIn(otherWidget, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier));
     }, FourCC("hide")},
    {"Ctrl+Q (the application decides)", [&] { EXPECT_TRUE(User::PressIn(otherWidget, Qt::Key_Q, Qt::ControlModifier)); },
     FourCC("quit")},
    {"File > New", [&] {
       QAction* title = otherBar->actions().constFirst();
       ASSERT_TRUE(User::Click(otherBar, otherBar->actionGeometry(title).center()));
       QMenu* menu = title->menu();
       ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
       QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().constFirst()).center());
     }, FourCC("newd")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    App().executed.clear();
    c.give();
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_TRUE(WaitUntil([&] { return App().executed == std::vector<unsigned int>{c.runs}; }));
    EXPECT_TRUE(sheetWidget->isVisible());
    // The next keys are the active window's.
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == otherWidget; }))
        << "the keyboard left the window the command came from";
  }

  // The sheet's own window keeps it: its close box closes nothing and brings the sheet in front.
  windowWidget->close();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(windowWidget && windowWidget->isVisible());
  EXPECT_TRUE(sheetWidget->isVisible());
  EXPECT_TRUE(WaitUntil([&] { return sheetWidget->isActiveWindow(); })) << "the sheet did not come in front";

  ASSERT_TRUE(User::ActivateWindowOf(otherWidget));
  otherWidget->close();
  EXPECT_TRUE(WaitUntil([&] { return VelUIWindowList::GetWindowIndex(other) < 0; })) << "the close box did not close";
  EXPECT_TRUE(sheetWidget->isVisible());
  sheet->DoClose();
  delete sheet;
}

// A command whose key was pressed just before an application-modal window showed does not run
// inside that window's loop, nor after it.
TEST_F(MenuQtTest, ACommandChosenJustBeforeAModalWindowShowsDoesNotRunBehindIt)
{
  VelUIMenu* menu = MakeMainBarAndWindow();
  AddItem(*menu, u"Reload", FourCC("relo"))->SetCommandKey('R', 0x100 | 0x200);
  App().enabled[FourCC("relo")] = true;
  // The key goes to the focus widget as the keyboard gives it, but without turning the loop
  // after it (as the user helpers do): the command is chosen, and its run waits for the loop.
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_EQ(focus ? focus->window() : nullptr, GetWindowImpQt(window)->GetWidget());
  QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(App().executed.empty());
  QMessageBox box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(App().executed.empty());
  box.close();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(App().executed.empty());
}

// Quit and Preferences ask the chain before their shortcut fires, as the bar's items do: a state
// left from the last time their menu opened decides nothing.
TEST_F(MenuQtTest, QuitAndPreferencesAreValidatedThroughTheChainBeforeTheirShortcutFires)
{
  MakeMainBarAndWindow();
  QWidget* widget = GetWindowImpQt(window)->GetWidget();
  auto* menuBar = widget->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  for (auto [command, key] : {std::pair{FourCC("quit"), Qt::Key_Q}, std::pair{FourCC("pref"), Qt::Key_Comma}}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    // The menus open while the chain disables the command, which leaves its action disabled.
    App().enabled[command] = false;
    for (QAction* title : menuBar->actions()) {
      if (QMenu* shown = title->menu()) {
        shown->popup(QPoint(10, 10));
        ASSERT_TRUE(WaitUntil([&] { return shown->isVisible(); }));
        shown->close();
      }
    }
    App().enabled[command] = true;
    App().executed.clear();
    ASSERT_TRUE(User::PressIn(widget, key, Qt::ControlModifier));
    EXPECT_TRUE(WaitUntil([&] { return App().executed == std::vector<unsigned int>{command}; }));

    App().enabled[command] = false;
    App().executed.clear();
    ASSERT_TRUE(User::PressIn(widget, key, Qt::ControlModifier));
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_TRUE(App().executed.empty());
    App().enabled.erase(command);
  }
}

// Deletes a pane when the model it listens to changes, as a pane rebuilt from its model would
// delete its fields.
class DeletesOnChange : public VelSys::Listener {
public:
  VelUIPane* pane = nullptr;

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == FourCC("modc") && pane)
      delete std::exchange(pane, nullptr);
    return true;
  }
};

// A command commits the focused field's typing first; a commit whose change deletes the field
// leaves the command to run, and nothing touches the field once it is gone.
TEST_F(MenuQtTest, ACommandWhoseCommitDeletesTheFocusedFieldRunsWithTheTypedTextWritten)
{
  VelUIMenu* menu = MakeMainBarAndWindow();
  AddItem(*menu, u"Reload", FourCC("relo"))->SetCommandKey('R', 0x100 | 0x200);
  App().enabled[FourCC("relo")] = true;
  const std::pair<const char*, std::function<VelUIPane*(VelUIModel&)>> fields[] = {
      {"edit entry", [this](VelUIModel& model) {
         auto* entry = new VelUIPaneEditEntry(window->GetWindowPane(), FourCC("fild"));
         entry->SetModel(&model);
         return static_cast<VelUIPane*>(entry);
       }},
      {"combo box", [this](VelUIModel& model) {
         auto* combo = new VelUIPaneComboBox(window->GetWindowPane(), FourCC("fild"));
         combo->SetModel(&model);
         return static_cast<VelUIPane*>(combo);
       }}};
  for (const auto& [kind, make] : fields) {
    SCOPED_TRACE(kind);
    VelUIPersistentStringModel model(u"old");
    DeletesOnChange deleter;
    deleter.pane = make(model);
    deleter.pane->SetLocalBounds({10, 10, 32, 200});
    model.AddListener(&deleter);
    App().executed.clear();
    ASSERT_TRUE(User::Click(static_cast<QWidget*>(GetPaneImp(*deleter.pane)->GetPlatformHandle())));
    ASSERT_TRUE(deleter.pane->HasFocus());
    ASSERT_TRUE(User::Press(Qt::Key_End));
    ASSERT_TRUE(User::Type("er"));
    ASSERT_TRUE(User::Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(WaitUntil([&] { return !App().executed.empty(); }));
    EXPECT_EQ(deleter.pane, nullptr) << "the commit did not write the model";
    EXPECT_EQ(model.GetString(), u"older");
    EXPECT_EQ(App().executed, std::vector<unsigned int>{FourCC("relo")});
    delete deleter.pane;
  }
}

} // namespace
} // namespace VelUI::QtTests
