/*
 * Drives toolbars through the public toolbar class and checks what their Qt half makes of them:
 * the actions in the QToolBar, their menus, and the commands they send. Updates go out through a
 * test window, which answers for one item and leaves the others unanswered; commands, item changes
 * and menu fills arrive at a recording commander that the fixture hangs below the application. The
 * tests add items before they choose the visible set, then reach the actions by position, so a
 * change to the set or to the number of segments shifts the indices. Menus are filled only when
 * they are about to show.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIToolbarEvents.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <QAction>
#include <algorithm>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace VelUI;
using namespace VelUI::QtTests;
using VelSys::FourCC;

namespace {

// Disables the 'save' button when its update comes by.
class ToolbarWindow : public VelUIWindow {
public:
  ToolbarWindow() : VelUIWindow(0x100 | 1, FourCC("tbwi"), nullptr) {}
  void HandleEvent(VelUIEvent& event) override
  {
    // Every item update ends here, but only the one for 'save' is marked as handled. The others
    // return unhandled, which leaves their enabled state to the command chain, and the base class
    // sees none of them.
    if (event.GetType() == FourCC("utbi")) {
      VelUIToolbarItem& item = static_cast<VelUIToolbarItemUpdateEvent&>(event).GetToolbarItem();
      if (item.GetID() == FourCC("save")) {
        item.SetEnabled(false);
        event.Handled();
      }
      return;
    }
    VelUIWindow::HandleEvent(event);
  }
};

// Executes every command offered and takes item changes.
class Chain : public VelUICommander {
public:
  // Events of other types are neither handled nor passed to the base class.
  void HandleEvent(VelUIEvent& event) override
  {
    if (event.GetType() == FourCC("tbch")) {
      changed.push_back(static_cast<VelUIToolbarItemChangedEvent&>(event).GetToolbarItem().GetID());
      event.Handled();
    } else if (event.GetType() == FourCC("utbm")) {
      // Fills a menu with one entry naming the item's part.
      auto& update = static_cast<VelUIToolbarItemMenuUpdateEvent&>(event);
      // Recorded before the entry is made, so a test can tell which segment a menu was filled for.
      // The entry's text takes the part as one digit: part 0 gives "Recent 0", and the scheme
      // holds only for parts 0 to 9.
      filled.emplace_back(update.GetToolbarItem().GetID(), update.GetPartID());
      auto* entry = new VelUIMenuItem(u"Recent " + Uni16String(1, u'0' + update.GetPartID()), &update.GetMenu(), nullptr);
      entry->SetCommandID(FourCC("rece"));
      event.Handled();
    }
  }
  // Both lists grow in order of arrival and are compared whole, so an extra or repeated command or
  // change fails a test. Clear them before checking a second step.
  std::vector<uint32_t> executed;
  std::vector<uint32_t> changed;
  std::vector<std::pair<uint32_t, int>> filled; // item and part of each menu filled

protected:
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override
  {
    executed.push_back(item.GetCommandID());
    return true;
  }
  // Takes every command but the refused ones.
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override
  {
    // Returning false leaves the item untouched and the command unclaimed; returning true after
    // enabling it claims the command.
    if (std::find(refused.begin(), refused.end(), item.GetCommandID()) != refused.end())
      return false;
    item.SetEnabled(true);
    return true;
  }

public:
  // Command identifiers, not item identifiers. Empty at the start, so each command is accepted
  // until a test names one here.
  std::vector<uint32_t> refused;
};

// Puts the recording chain below the application for the length of one test. It is attached after
// the base set-up and detached before the base tear-down, so the application does not keep a
// pointer to a member that is about to go.
class ToolbarQtTest : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    application->SetSubCommander(&chain);
  }
  void TearDown() override
  {
    application->SetSubCommander(nullptr);
    QtFixture::TearDown();
  }
  Chain chain;
};

} // namespace

TEST_F(ToolbarQtTest, TheRowShowsTheVisibleSetAndClicksRunTheirCommands)
{
  VelUIToolbar toolbar(FourCC("main"));
  auto* half = dynamic_cast<VelUIToolbarImpQt*>(toolbar.GetImp());
  ASSERT_NE(half, nullptr);
  auto open = std::make_unique<VelUIToolbarIconButton>(FourCC("open"));
  open->SetCommandID(FourCC("opnf"));
  open->SetLabel(u"Open");
  auto save = std::make_unique<VelUIToolbarIconButton>(FourCC("save"));
  save->SetCommandID(FourCC("savf"));
  auto view = std::make_unique<VelUIToolbarSegmentedButton>(FourCC("view"), 2);
  view->SetCommandID(0, FourCC("icon"));
  view->SetCommandID(1, FourCC("list"));
  view->SetLabel(1, u"List");
  toolbar.Add(std::move(open));
  toolbar.Add(std::move(save));
  toolbar.Add(std::move(view));
  toolbar.Add(std::make_unique<VelUIToolbarSearchField>(FourCC("find")));
  toolbar.Add(std::make_unique<VelUIToolbarFlexibleArea>());
  toolbar.Add(std::make_unique<VelUIToolbarDivider>());
  toolbar.SetVisibleSet({FourCC("open"), FourCC("divi"), FourCC("nope"), FourCC("fare"), FourCC("view"),
                         FourCC("save"), FourCC("find")});
  // Seven identifiers go in and five are expected back, in the order given: 'nope' belongs to no
  // item added, and 'divi' is left out although a divider was added.
  EXPECT_EQ(half->GetVisibleSet(), (VelUIToolbar::ItemIDs{FourCC("open"), FourCC("fare"), FourCC("view"),
                                                            FourCC("save"), FourCC("find")}));
  QToolBar* bar = half->GetBar();
  EXPECT_EQ(bar->objectName(), QStringLiteral("com.vexo.velui.toolbar.%1").arg(FourCC("main")));
  const QList<QAction*> actions = bar->actions();
  // The positions used below: 0 is 'open', 1 the flexible area, 2 and 3 the segments of 'view', 4
  // 'save' and 5 the search field.
  ASSERT_EQ(actions.size(), 6); // the segmented button has two
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
  EXPECT_EQ(actions[3]->text(), QStringLiteral("List"));

  // Action 3 is the second segment, so it sends that segment's own command, 'list'. Both commands
  // are expected at once, without a turn of the event loop.
  actions[0]->trigger();
  actions[3]->trigger();
  EXPECT_EQ(chain.executed, (std::vector<uint32_t>{FourCC("opnf"), FourCC("list")}));

  ToolbarWindow window;
  chain.refused = {FourCC("icon")};
  // The chain refuses only 'icon' and would accept 'savf', so 'save' ends up disabled because the
  // window's handled answer takes precedence over the chain.
  toolbar.Update(window);
  EXPECT_FALSE(actions[4]->isEnabled()); // 'save', disabled by the chain
  EXPECT_TRUE(actions[0]->isEnabled());
  // Nobody answers for the segmented button: each segment follows its command in the chain.
  EXPECT_FALSE(actions[2]->isEnabled());
  EXPECT_TRUE(actions[3]->isEnabled());
  chain.refused.clear();
  // A second update must work the state out afresh: the segment disabled a moment ago comes back
  // once its command is accepted.
  toolbar.Update(window);
  EXPECT_TRUE(actions[2]->isEnabled());

  auto* field = qobject_cast<QLineEdit*>(bar->widgetForAction(actions[5]));
  ASSERT_NE(field, nullptr);
  field->setFocus();
  field->insert(QStringLiteral("x")); // as typing: textEdited
  // One insertion gives exactly one change event, and the item already holds the new text.
  EXPECT_EQ(chain.changed, std::vector<uint32_t>{FourCC("find")});
  EXPECT_EQ(static_cast<VelUIToolbarSearchField*>(half->FindItem(FourCC("find")))->GetText(), u"x");

  toolbar.SetStyle(VelUIToolbar::kStyleLabelOnly);
  toolbar.SetSize(VelUIToolbar::kSizeSmall);
  EXPECT_EQ(toolbar.GetStyle(), VelUIToolbar::kStyleLabelOnly);
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextOnly);
  EXPECT_EQ(bar->iconSize(), QSize(24, 24));
}

namespace {

// An entry without text yields an empty string, so positions here match those in the menu's action
// list. Reading does not open the menu or fill it.
QStringList Texts(const QMenu* menu)
{
  QStringList texts;
  for (QAction* action : menu->actions())
    texts << action->text();
  return texts;
}

// Opens a menu as the user would before it shows: its contents are rebuilt then.
QMenu* Opened(QAction* action)
{
  // Gives null for a null action or one without a menu, which lets callers assert on the result.
  // Emitting the signal fills the menu without putting it on the screen.
  QMenu* menu = action ? action->menu() : nullptr;
  if (menu)
    emit menu->aboutToShow();
  return menu;
}

} // namespace

TEST_F(ToolbarQtTest, MenuButtonsAndSegmentMenusAreFilledByTheChainAndLabelsOnlyListTheSegments)
{
  VelUIToolbar toolbar(FourCC("menu"));
  auto* half = dynamic_cast<VelUIToolbarImpQt*>(toolbar.GetImp());
  ASSERT_NE(half, nullptr);
  auto history = std::make_unique<VelUIToolbarIconButton>(FourCC("hist"));
  history->SetBehavior(VelUIToolbarIconButton::kBehaviorMenu);
  history->SetLabel(u"History");
  auto view = std::make_unique<VelUIToolbarSegmentedButton>(FourCC("view"), 3);
  view->SetLabel(u"View");
  view->SetBehavior(0, VelUIToolbarSegmentedButton::kMomentaryMenu);
  view->SetCommandID(0, FourCC("sort"));
  view->SetLabel(0, u"Sort");
  view->SetBehavior(1, VelUIToolbarSegmentedButton::kSelectOne);
  view->SetCommandID(1, FourCC("list"));
  view->SetLabel(1, u"List");
  view->Set(1, true);
  view->SetCommandID(2, 0); // no command: not listed
  view->SetLabel(2, u"Spare");
  toolbar.Add(std::move(history));
  toolbar.Add(std::move(view));
  toolbar.SetVisibleSet({FourCC("hist"), FourCC("view")});
  QToolBar* bar = half->GetBar();
  QList<QAction*> actions = bar->actions();
  // One action for 'hist' and three for 'view': in the row even the segment without a command has
  // its place.
  ASSERT_EQ(actions.size(), 4);

  // The menu button opens its menu at once; the chain fills it and its entries run commands.
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(actions[0]));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
  QMenu* menu = Opened(actions[0]);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Texts(menu), QStringList{QStringLiteral("Recent 0")});
  // The chain adds an entry at each fill and removes none, so a count of 1 shows that the menu was
  // emptied first.
  Opened(actions[0]);
  EXPECT_EQ(Texts(menu).size(), 1) << "rebuilt, not added to, each time it opens";
  menu->actions()[0]->trigger();
  WaitUntil([&] { return !chain.executed.empty(); }); // it runs once Qt is done with the action
  EXPECT_EQ(chain.executed, std::vector<uint32_t>{FourCC("rece")});

  // Only the segment with a menu has one, filled for that segment.
  ASSERT_NE(Opened(actions[1]), nullptr);
  EXPECT_EQ(actions[2]->menu(), nullptr);
  EXPECT_EQ(chain.filled.back(), std::make_pair(FourCC("view"), 0));

  // With labels only the segmented button is one entry whose menu lists its segments.
  toolbar.SetStyle(VelUIToolbar::kStyleLabelOnly);
  // The style change lays the row out anew, so the list has to be fetched again: four actions
  // become two, and index 1 now stands for the whole segmented button.
  actions = bar->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[1]->text(), QStringLiteral("View"));
  QMenu* overflow = Opened(actions[1]);
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(Texts(overflow), (QStringList{QStringLiteral("Sort"), QStringLiteral("List")}));
  ASSERT_NE(overflow->actions()[0]->menu(), nullptr) << "the segment's menu is a submenu";
  // The submenu is read without being opened itself, so opening the outer menu must have filled
  // it.
  EXPECT_EQ(Texts(overflow->actions()[0]->menu()), QStringList{QStringLiteral("Recent 0")});
  EXPECT_TRUE(overflow->actions()[1]->isChecked());
  // Still holds 'rece' from the menu button; without clearing, the wait below would end at once
  // and the comparison would fail.
  chain.executed.clear();
  overflow->actions()[1]->trigger();
  WaitUntil([&] { return !chain.executed.empty(); });
  EXPECT_EQ(chain.executed, std::vector<uint32_t>{FourCC("list")});
}

TEST_F(ToolbarQtTest, ACustomisableToolbarsContextMenuSetsStyleSizeAndItemsAndSavesThem)
{
  // The settings live in memory during this test. The guard's destructor removes the handler even
  // when an assertion returns early, and because it is declared before the toolbars it runs after
  // they are destroyed.
  VelSys::Preferences::SetMemoryUserSettingsHandler();
  struct Settings {
    ~Settings() { VelSys::Preferences::RemoveUserSettingsHandler(); }
  } settings;
  VelUIToolbar fixed(FourCC("fixd"));
  EXPECT_EQ(dynamic_cast<VelUIToolbarImpQt*>(fixed.GetImp())->CreateCustomizationMenu(), nullptr);

  VelUIToolbar toolbar(FourCC("cust"));
  auto* half = dynamic_cast<VelUIToolbarImpQt*>(toolbar.GetImp());
  ASSERT_NE(half, nullptr);
  for (const auto& [id, label] : {std::pair{FourCC("open"), u"Open"}, std::pair{FourCC("save"), u"Save"},
                                  std::pair{FourCC("prnt"), u"Print"}}) {
    auto button = std::make_unique<VelUIToolbarIconButton>(id);
    button->SetLabel(label);
    button->SetCommandID(id);
    toolbar.Add(std::move(button));
  }
  toolbar.Add(std::make_unique<VelUIToolbarFlexibleArea>());
  toolbar.SetDefaultSet({FourCC("open"), FourCC("save")});
  toolbar.SetCustomizable(true);
  EXPECT_EQ(half->GetBar()->contextMenuPolicy(), Qt::CustomContextMenu);

  // Builds a new menu for each choice, so its check marks follow the current state, and deletes it
  // on return; the choice must have taken effect by then. A failed assertion leaves only the
  // lambda, not the test.
  const auto choose = [&](const QString& text) {
    std::unique_ptr<QMenu> menu(half->CreateCustomizationMenu());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text() == text) {
        action->trigger();
        return;
      }
    ADD_FAILURE() << text.toStdString() << " is not offered";
  };
  std::unique_ptr<QMenu> menu(half->CreateCustomizationMenu());
  // Styles, the size, then the named items (no space), then the default set.
  EXPECT_EQ(Texts(menu.get()), (QStringList{QStringLiteral("Icon Only"), QStringLiteral("Text Only"),
                                            QStringLiteral("Icon and Text"), QStringLiteral("Use Small Size"),
                                            QString(), QStringLiteral("Open"), QStringLiteral("Save"),
                                            QStringLiteral("Print"), QString(), QStringLiteral("Use Default Set")}));
  // The entries at 4 and 8 have no text, so 5 is 'Open', in the default set, and 7 is 'Print',
  // outside it.
  EXPECT_TRUE(menu->actions()[5]->isChecked());
  EXPECT_FALSE(menu->actions()[7]->isChecked());

  choose(QStringLiteral("Print"));
  choose(QStringLiteral("Open"));
  // From the default {open, save}, choosing Print adds it and choosing Open, which was checked,
  // takes it away, leaving {save, prnt}.
  EXPECT_EQ(half->GetVisibleSet(), (VelUIToolbar::ItemIDs{FourCC("save"), FourCC("prnt")}));
  choose(QStringLiteral("Open")); // back where the items' order puts it
  EXPECT_EQ(half->GetVisibleSet(), (VelUIToolbar::ItemIDs{FourCC("open"), FourCC("save"), FourCC("prnt")}));
  choose(QStringLiteral("Icon and Text"));
  choose(QStringLiteral("Use Small Size"));
  EXPECT_EQ(toolbar.GetStyle(), VelUIToolbar::kStyleIconAndLabel);
  EXPECT_EQ(toolbar.GetSize(), VelUIToolbar::kSizeSmall);

  // What the user set is saved: a toolbar of the same identifier restores it.
  VelUIToolbar again(FourCC("cust"));
  for (const uint32_t id : {FourCC("open"), FourCC("save"), FourCC("prnt")})
    again.Add(std::make_unique<VelUIToolbarIconButton>(id));
  // The items are added first, and this toolbar is given no set, style or size of its own, so the
  // values expected below must come from the restored state.
  again.RestoreState();
  EXPECT_EQ(again.GetImp()->GetVisibleSet(), (VelUIToolbar::ItemIDs{FourCC("open"), FourCC("save"), FourCC("prnt")}));
  EXPECT_EQ(again.GetStyle(), VelUIToolbar::kStyleIconAndLabel);
  EXPECT_EQ(again.GetSize(), VelUIToolbar::kSizeSmall);

  choose(QStringLiteral("Use Default Set"));
  EXPECT_EQ(half->GetVisibleSet(), (VelUIToolbar::ItemIDs{FourCC("open"), FourCC("save")}));
}
