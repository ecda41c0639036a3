/*
 * Checks menus and their items: how a chosen item and an update travel from the item's hook to its
 * menu and then to the command chain, how items are placed and searched, and where titles, halves
 * and images come from. Logging subclasses and a logging commander write each hook call to one
 * shared log, whose order the tests compare. The recording halves show what was passed on to the
 * platform side. Items made with new join their menu in the constructor and are deleted with it;
 * an item that a test removes is deleted by that test.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include "VelSys/FourCharCode.h"
#include <memory>
#include <string>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;

namespace {

// Valid only for menus whose half came from the recording factory.
VelUIRecordingMenuImp& HalfOf(const VelUIMenu& menu) { return static_cast<VelUIRecordingMenuImp&>(*menu.GetImp()); }
VelUIRecordingMenuItemImp& HalfOf(const VelUIMenuItem& item)
{
  return static_cast<VelUIRecordingMenuItemImp&>(*item.GetImp());
}

// Logs "<name>.Execute"/"<name>.Update" from its menu hooks; each `takes` flag answers true.
class LoggingMenu : public VelUIMenu {
public:
  // The title is the same for each logging menu; the name serves only the log. The log is held by
  // reference and must outlive the menu.
  LoggingMenu(std::string name, Log& log) : VelUIMenu(u"Menu"), name(std::move(name)), log(log) {}
  std::string name;
  Log& log;
  bool takesExecute = false;
  bool takesUpdate = false;

protected:
  // The comma operator logs first and then yields the flag, so a hook that declines is recorded as
  // well.
  bool ExecuteSelf(VelUIMenuItem&) override { return log.push_back(name + ".Execute"), takesExecute; }
  bool UpdateSelf(VelUIMenuItem& item) override { return log.push_back(name + ".Update"), takesUpdate; }
};

class LoggingItem : public VelUIMenuItem {
public:
  LoggingItem(const Uni16String& text, VelUIMenu* menu, Log& log) : VelUIMenuItem(text, menu, nullptr), log(log) {}
  Log& log;
  bool takesExecute = false;
  bool takesUpdate = false;

protected:
  bool ExecuteSelf() override { return log.push_back("item.Execute"), takesExecute; }
  bool UpdateSelf() override { return log.push_back("item.Update"), takesUpdate; }
};

class MenuTest : public ApplicationTest {
protected:
  // Links a logging commander below the application, so an item that neither its own hook nor its
  // menu takes leaves "chain." entries in the log.
  MenuTest() { application->AppendSubCommander(&chain); }
  // The commander is a member of this class and is destroyed before the base class with its
  // application, so it has to leave the chain first.
  ~MenuTest() override { chain.RemoveFromCommandChain(); }

  LoggingCommander chain{"chain", log};
};

std::vector<Uni16String> Texts(const VelUIMenu& menu)
{
  std::vector<Uni16String> texts;
  for (auto item = menu.Begin(); item != menu.End(); ++item)
    texts.push_back((*item)->GetText());
  return texts;
}

} // namespace

TEST_F(MenuTest, AChosenItemAsksItsHookThenItsMenuThenTheChain)
{
  LoggingMenu menu("menu", log);
  auto* item = new LoggingItem(u"Copy", &menu, log);
  log.clear();
  EXPECT_FALSE(item->Execute());
  // The item is offered to the nearest taker first, and the first that accepts ends the way and
  // makes Execute answer true. The three runs therefore log four entries, then two, then one.
  EXPECT_EQ(log, (Log{"item.Execute", "menu.Execute", "chain.ExecuteSelf", "chain.ExecuteDelegate"}));

  log.clear();
  menu.takesExecute = true;
  EXPECT_TRUE(item->Execute());
  EXPECT_EQ(log, (Log{"item.Execute", "menu.Execute"}));

  log.clear();
  item->takesExecute = true;
  EXPECT_TRUE(item->Execute());
  EXPECT_EQ(log, (Log{"item.Execute"}));

  // A scratch item without menu or half goes to the chain.
  VelUIMenuItem scratch(FourCC("pref"));
  chain.takesMenuItems = true;
  EXPECT_TRUE(scratch.Execute());
  // Executing the item must not have created a half on the way.
  EXPECT_EQ(scratch.GetImp(), nullptr);
}

TEST_F(MenuTest, AnUnhandledUpdateTakesTheMenusUnhandledState)
{
  VelUIMenu plain(u"Plain");
  auto* item = new VelUIMenuItem(u"Item", &plain, nullptr);
  EXPECT_FALSE(item->Update());
  EXPECT_FALSE(item->IsEnabled());
  EXPECT_FALSE(HalfOf(*item).enabled);

  plain.SetUnhandleMenuItemEnableState(true);
  EXPECT_FALSE(item->Update());
  // Update still answered false: its result tells whether somebody handled the item, not whether
  // the item is enabled.
  EXPECT_TRUE(item->IsEnabled());

  // The chain decides when a link handles the item.
  chain.enablesMenuItems = true;
  item->Disable();
  // The menu would enable an unhandled item as well, so it is the true answer here that shows the
  // chain decided.
  EXPECT_TRUE(item->Update());
  EXPECT_TRUE(item->IsEnabled());

  // The window path menu answers for its items: they keep their state.
  chain.enablesMenuItems = false;
  VelUIWindowPathPopUpMenu path;
  auto* pathItem = new VelUIMenuItem(u"Folder", &path, nullptr);
  pathItem->Disable();
  EXPECT_TRUE(pathItem->Update());
  EXPECT_FALSE(pathItem->IsEnabled());
  unsigned int module = 0;
  path.GetLocalizationSetup(module, nullptr);
  EXPECT_EQ(module, FourCC("wppm"));
}

TEST_F(MenuTest, ASubmenuItemIsEnabledByItsSubmenuWithoutAskingItsHook)
{
  VelUIMenu menu(u"Outer");
  auto* carrier = new LoggingItem(u"Recent", &menu, log);
  auto* submenu = new LoggingMenu("sub", log);
  new VelUIMenuItem(u"One", submenu, nullptr);
  new VelUIMenuItem(u"Two", submenu, nullptr);
  carrier->SetHierarchicalMenu(submenu);
  carrier->Disable();
  submenu->takesUpdate = true; // handles its items and leaves them enabled
  log.clear();
  EXPECT_TRUE(carrier->Update());
  EXPECT_TRUE(carrier->IsEnabled());
  // One entry for each of the submenu's two items and none from the carrier, whose hook is not
  // needed once the submenu has an enabled item.
  EXPECT_EQ(log, (Log{"sub.Update", "sub.Update"}));

  // A submenu whose items are all disabled leaves the decision to the carrier's own hook.
  for (auto item = submenu->Begin(); item != submenu->End(); ++item)
    (*item)->Disable();
  // The submenu has to go on taking the updates: its items then keep their disabled state instead
  // of getting the menu's unhandled one.
  submenu->takesUpdate = true;
  carrier->takesUpdate = true;
  log.clear();
  EXPECT_TRUE(carrier->Update());
  EXPECT_EQ(log.back(), "item.Update");
}

TEST_F(MenuTest, FindsCommandsDepthFirstAndNeverTheSubmenuCarrier)
{
  VelUIMenu menu(u"Outer");
  auto* carrier = new VelUIMenuItem(u"Sub", &menu, nullptr);
  carrier->SetCommandID(FourCC("copy"));
  auto* submenu = new VelUIMenu(u"Sub");
  auto* inner = new VelUIMenuItem(u"Inner", submenu, nullptr);
  inner->SetCommandID(FourCC("copy"));
  carrier->SetHierarchicalMenu(submenu);
  auto* later = new VelUIMenuItem(u"Later", &menu, nullptr);
  later->SetCommandID(FourCC("copy"));

  // All three items carry 'copy'. The carrier is passed over and its submenu is searched before
  // the next item, so Inner wins over Later.
  EXPECT_EQ(menu.GetMenuItemWithCommand(FourCC("copy")), inner);
  EXPECT_EQ(menu.GetMenuItemWithCommand(FourCC("past")), nullptr);
  EXPECT_TRUE(menu.IsItOurMenuItem(inner));
  // Membership is wider than the command search: the carrier belongs to the menu although the
  // search does not answer it.
  EXPECT_TRUE(menu.IsItOurMenuItem(carrier));
  // It shares the command but has no menu, so membership must go by the item itself and not by its
  // code.
  VelUIMenuItem stranger(FourCC("copy"));
  EXPECT_FALSE(menu.IsItOurMenuItem(&stranger));

  delete inner; // leaves its submenu
  EXPECT_EQ(menu.GetMenuItemWithCommand(FourCC("copy")), later);
}

TEST_F(MenuTest, InsertionPlacesItemsAndTheHalfMirrorsThePositions)
{
  VelUIMenu menu(u"Menu"), other(u"Other");
  auto* a = new VelUIMenuItem(u"A", &menu, nullptr);
  auto* c = new VelUIMenuItem(u"C", &menu, nullptr);
  // The third argument is the item that will follow, so B lands between A and C although it is
  // made last.
  new VelUIMenuItem(u"B", &menu, c);
  auto* elsewhere = new VelUIMenuItem(u"X", &other, nullptr);
  new VelUIMenuItem(u"D", &menu, elsewhere); // a following item of another menu appends
  EXPECT_EQ(Texts(menu), (std::vector<Uni16String>{u"A", u"B", u"C", u"D"}));
  EXPECT_EQ(HalfOf(menu).items, std::vector<VelUIMenuItem*>(menu.Begin(), menu.End()));
  EXPECT_EQ(menu.GetNrOSMenuItems(), 4);

  menu.RemoveMenuItem(a);
  menu.RemoveMenuItem(a); // not held any more: nothing
  EXPECT_EQ(Texts(menu), (std::vector<Uni16String>{u"B", u"C", u"D"}));
  EXPECT_EQ(HalfOf(menu).items, std::vector<VelUIMenuItem*>(menu.Begin(), menu.End()));
  // An item leaves its menu when it is deleted, so the link is cut first. After the removal the
  // item is the test's to delete.
  a->SetMenu(nullptr);
  delete a;

  // Three items are left, with indexes 0 to 2; an index past them answers null.
  EXPECT_EQ(menu.GetMenuItem(3), nullptr);
  VelUIMenuItemIterator iterator = menu.First();
  EXPECT_EQ(*iterator, menu.GetMenuItem(0));
  // Three steps from the first of three items lead past the end, where the iterator yields null,
  // as a default one does.
  ++iterator, ++iterator, ++iterator;
  EXPECT_EQ(*iterator, nullptr);
  EXPECT_EQ(*VelUIMenuItemIterator(), nullptr);

  menu.Clear();
  EXPECT_EQ(menu.GetNrMenuItems(), 0u);
  EXPECT_TRUE(HalfOf(menu).items.empty());
}

TEST_F(MenuTest, ASeparatorEndsDisabledEvenInAMenuThatEnablesItsItems)
{
  VelUIMenu menu(u"Menu");
  // Gives the separator a reason to come up enabled, without which the check below would prove
  // little.
  menu.SetUnhandleMenuItemEnableState(true);
  auto* item = new VelUIMenuItem(u"Item", &menu, nullptr);
  item->Disable();
  menu.AppendMenuItem(new VelUIMenuItem(u"Enabled", &menu, nullptr)); // already held: ignored
  auto* separator = new VelUIMenuItemSeparator(&menu, nullptr);
  EXPECT_FALSE(separator->IsEnabled());
  EXPECT_TRUE(separator->GetText().empty());
  EXPECT_EQ(factory.CountCreations("CreateMenuItemSeparatorImp"), 1);
  EXPECT_NE(dynamic_cast<VelUIMenuItemSeparatorImp*>(separator->GetImp()), nullptr);
  // Two plain items and the separator; the repeated append added nothing.
  EXPECT_EQ(menu.GetNrMenuItems(), 3u);
}

TEST_F(MenuTest, HierarchicalMenusHangOnNewOrTitledItems)
{
  VelUIMenu menu(u"Menu");
  auto* first = new VelUIMenuItem(u"Recent", &menu, nullptr);
  auto* second = new VelUIMenuItem(u"Recent", &menu, nullptr);
  auto* recent = new VelUIMenu(u"Recent");
  // Without a following item the menu hangs on an existing item with its title. The first match is
  // taken and the second stays free.
  EXPECT_EQ(menu.InsertHierarchicalMenu(recent), first);
  EXPECT_EQ(first->GetHierarchicalMenu(), recent);
  EXPECT_EQ(second->GetHierarchicalMenu(), nullptr);
  EXPECT_EQ(HalfOf(*first).submenu, recent);

  auto orphan = std::make_unique<VelUIMenu>(u"Nowhere");
  EXPECT_EQ(menu.InsertHierarchicalMenu(orphan.get()), nullptr); // still ours to delete

  auto* tools = new VelUIMenu(u"Tools");
  // With a following item a new carrier is made and titled after the menu, which gives the order
  // Recent, Tools, Recent.
  VelUIMenuItem* carrier = menu.InsertHierarchicalMenu(tools, second);
  EXPECT_EQ(carrier->GetText(), u"Tools");
  EXPECT_EQ(menu.GetMenuItem(1), carrier);
  EXPECT_EQ(menu.AppendHierarchicalMenu(new VelUIMenu(u"Last"))->GetText(), u"Last");
}

TEST_F(MenuTest, ItemStateIsKeptAndMirroredIntoTheHalf)
{
  VelUIMenu menu(u"Menu");
  auto* item = new VelUIMenuItem(u"Save", &menu, nullptr);
  unsigned int modifiers = 0;
  EXPECT_EQ(item->GetCommandKey(modifiers), 0);
  // The modifiers are written even when there is no key: the 0 put in comes back as 0x100.
  EXPECT_EQ(modifiers, 0x100u);

  item->SetCommandID(FourCC("save"));
  item->SetCommandKey('S', 0x300);
  item->SetMark(VelUIMenuItem::kCheckMark);
  item->SetVisibility(VelUIMenuItem::kHidden);
  item->SetText(u"Save As");
  // The values set above must be in the half without an Update in between.
  const auto& half = HalfOf(*item);
  EXPECT_EQ(half.commandID, FourCC("save"));
  EXPECT_EQ(half.commandKey, 'S');
  EXPECT_EQ(half.commandKeyModifiers, 0x300u);
  // Written as plain numbers, 18 for kCheckMark and 1 for kHidden, so a change of either constant
  // is noticed.
  EXPECT_EQ(half.mark, 18);
  EXPECT_EQ(half.visibility, 1);
  EXPECT_EQ(half.text, u"Save As");
  EXPECT_EQ(item->GetCommandKey(modifiers), 'S');
  EXPECT_EQ(modifiers, 0x300u);
  EXPECT_EQ(item->GetMenu(), &menu);
}

TEST_F(MenuTest, TitlesAndItemTextsComeFromTheMenusTableAndAreBounded)
{
  VelUIMenu menu("FILE", FourCC("stdm"), "VelUIFramework");
  EXPECT_EQ(menu.GetText(), VelUILocalization::GetString(FourCC("menu"), FourCC("stdm"), "FILE", "VelUIFramework"));
  auto* item = new VelUIMenuItem("COPY", &menu, nullptr);
  // The item is given no module or table of its own and takes both from its menu.
  EXPECT_EQ(item->GetText(), VelUILocalization::GetString(FourCC("menu"), FourCC("stdm"), "COPY", "VelUIFramework"));

  Uni16Char text[16];
  VelUIMenuItem free;
  // Without a menu the item has no table to ask and answers null; with a menu passed in, it
  // answers the caller's buffer.
  EXPECT_EQ(free.GetLocalizedString("COPY", text, 16), nullptr);
  EXPECT_EQ(free.GetLocalizedString("COPY", text, 16, &menu), text);

  // A key without text answers the composed key, cut to the title buffer of 256 units.
  const std::string longKey(400, 'K');
  VelUIMenu bounded(longKey.c_str(), FourCC("none"), "VelUIFramework");
  // The composed key is "none/menu/" and 400 letters, 410 units in all. The buffer keeps 255 of
  // them and the terminating zero.
  EXPECT_EQ(bounded.GetText().size(), 255u);
}

TEST_F(MenuTest, DeletingAMenuHeldByABarTakesItOutOfTheBarFirst)
{
  VelUIMenuBar bar(1);
  auto* menu = new VelUIMenu(u"File");
  new VelUIMenuItem(u"Open", menu, nullptr);
  bar.AppendMenu(menu);
  // This half belongs to the bar and not to the menu, so the reference stays valid after the menu
  // is deleted.
  auto& barHalf = static_cast<VelUIRecordingMenuBarImp&>(*bar.GetImp());
  EXPECT_EQ(barHalf.menus, std::vector<VelUIMenu*>{menu});
  EXPECT_EQ(VelUIMenuBar::GetMenuBarOfMenu(menu), &bar);
  delete menu;
  EXPECT_TRUE(barHalf.menus.empty());
  EXPECT_EQ(bar.Begin(), bar.End());
  EXPECT_EQ(VelUIMenuBar::GetMenuBarOfMenu(menu), nullptr);
}

TEST(VelUIMenuImpFactory, ComesFromTheImplementationFactoryOrARegisteredOne)
{
  VelUIImpFactory::SetInstance(nullptr);
  // The instance and the default maker are both cleared so that no factory can be found. The maker
  // is kept to be put back at the end, since later tests share it.
  const auto maker = VelUIImpFactory::GetDefaultFactoryMaker();
  VelUIImpFactory::SetDefaultFactoryMaker(nullptr);
  EXPECT_EQ(VelUIMenuImpFactory::Find(), nullptr);
  // Without a factory there is no half, and the constructor throws instead of leaving a menu
  // without one.
  EXPECT_THROW(VelUIMenu(u"No platform"), std::logic_error);
  {
    VelUIRecordingImpFactory implementation;
    VelUIImpFactory::SetInstance(&implementation);
    EXPECT_EQ(VelUIMenuImpFactory::Instance(), &implementation);
    VelUIRecordingImpFactory menus;
    // A factory registered for menus goes before the implementation factory, so the new menu is
    // counted as 1 here and 0 there.
    VelUIMenuImpFactory::SetInstance(&menus);
    VelUIMenu menu(u"Menu");
    EXPECT_EQ(menus.CountCreations("CreateMenuImp"), 1);
    EXPECT_EQ(implementation.CountCreations("CreateMenuImp"), 0);
    // The factory lives on the stack and ends with this block, so the shared pointer to it is
    // cleared first.
    VelUIImpFactory::SetInstance(nullptr);
  }
  EXPECT_EQ(VelUIMenuImpFactory::Find(), nullptr); // the registered one died
  VelUIImpFactory::SetDefaultFactoryMaker(maker);
}

TEST_F(MenuTest, APopupMenuAnswersTheChosenItemWithoutExecutingIt)
{
  VelUIContextualMenu menu;
  unsigned int module = 0;
  menu.GetLocalizationSetup(module, nullptr);
  EXPECT_EQ(module, FourCC("ctxm"));
  auto* item = new LoggingItem(u"Public", &menu, log);
  item->Disable();
  EXPECT_TRUE(menu.Update());
  EXPECT_FALSE(item->IsEnabled()); // never asks the chain
  // Sets what the recording half will answer as the user's choice.
  HalfOf(menu).popupAnswer = item;
  log.clear();
  EXPECT_EQ(menu.Popup({40, 30}), item);
  EXPECT_EQ(HalfOf(menu).popups.size(), 1u);
  EXPECT_TRUE(log.empty());

  VelUIPopupMenu popup;
  popup.GetLocalizationSetup(module, nullptr);
  EXPECT_EQ(module, FourCC("popm"));
  // No answer was set in this menu's half, which counts as nothing chosen.
  EXPECT_EQ(popup.Popup({0, 0}), nullptr);
}

TEST_F(MenuTest, AnOwnedImageGoesWithItsItemOrItsReplacement)
{
  VelUIMenu menu(u"Menu");
  auto* item = new VelUIMenuItem(u"Item", &menu, nullptr);
  auto* owned = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 2, 2);
  item->SetImage(owned, true);
  EXPECT_EQ(HalfOf(*item).image, owned);
  // This image lives on the stack, so it is passed as not owned; the item must not delete it.
  VelUIDrawingImage kept;
  item->SetImage(&kept, false); // deletes the owned one (the sanitizer sees a leak otherwise)
  EXPECT_EQ(item->GetImage(), &kept);
  // A name that cannot be read still replaces the image set before it.
  item->SetImage("NoSuchImage", "VelUI"); // unreadable: none
  EXPECT_EQ(item->GetImage(), nullptr);
  item->SetImage(new VelUIDrawingImage, true);
  delete item; // and its owned image
}
