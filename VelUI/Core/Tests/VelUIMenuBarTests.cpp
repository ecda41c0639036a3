/*
 * Checks menu bars, standard menus and standard items against recording halves in place of a real
 * platform. The fixture supplies an application, a main menu bar and the factory that makes the
 * halves; a test changes a bar or menu and then reads the half to see what was passed on. The main
 * menu bar is reached through static functions, and a change of it is broadcast as message codes
 * that a listener collects. Expected titles are read from the string table, so the tests do not
 * depend on its language.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;

namespace {

// Hears the main menu bar's messages.
class BarMessages : public VelSys::Listener {
public:
  BarMessages() { VelUIMenuBar::AddMainMenuBarListener(this); }
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    messages.push_back(static_cast<unsigned int>(message));
    return true;
  }
  std::vector<unsigned int> messages;
};

// The cast holds only while the recording factory is installed, because that factory made the
// bar's half.
VelUIRecordingMenuBarImp& HalfOf(const VelUIMenuBar& bar) { return static_cast<VelUIRecordingMenuBarImp&>(*bar.GetImp()); }

Uni16String StandardText(const char* key)
{
  return VelUILocalization::GetString(FourCC("menu"), FourCC("stdm"), key, "VelUIFramework");
}

} // namespace

TEST_F(ApplicationTest, TheMainMenuBarCannotBeTakenAwayWhileTheApplicationRuns)
{
  BarMessages heard;
  application->RunPre();
  // Null is refused while the application runs, and setting the bar that is already the main one
  // changes nothing, so neither call sends a message.
  VelUIMenuBar::SetMainMenuBar(nullptr);
  EXPECT_EQ(VelUIMenuBar::GetMainMenuBar(), &menuBar);
  VelUIMenuBar::SetMainMenuBar(&menuBar);
  EXPECT_TRUE(heard.messages.empty());

  VelUIMenuBar other(1);
  factory.mainMenuBars.clear();
  VelUIMenuBar::SetMainMenuBar(&other);
  EXPECT_EQ(heard.messages, (std::vector<unsigned int>{FourCC("ucmb"), FourCC("uomb")}));
  EXPECT_EQ(factory.mainMenuBars, std::vector<VelUIMenuBar*>{&other});
  application->RunPost();

  application.reset();
  heard.messages.clear();
  VelUIMenuBar::SetMainMenuBar(nullptr); // no application: allowed, and no 'uomb'
  EXPECT_EQ(heard.messages, std::vector<unsigned int>{FourCC("ucmb")});
  EXPECT_EQ(VelUIMenuBar::GetMainMenuBar(), nullptr);
}

TEST_F(ApplicationTest, ADyingMainMenuBarStopsBeingTheMainOneBeforeItsMenusGo)
{
  BarMessages heard;
  application.reset();
  {
    VelUIMenuBar bar(1);
    bar.AppendMenu(new VelUIMenu(u"File"));
    VelUIMenuBar::SetMainMenuBar(&bar);
    // Making this bar the main one has already sent messages; clearing them leaves only what its
    // destruction sends at the end of the block.
    heard.messages.clear();
  }
  EXPECT_EQ(heard.messages, std::vector<unsigned int>{FourCC("ucmb")});
  EXPECT_EQ(VelUIMenuBar::GetMainMenuBar(), nullptr);
  EXPECT_EQ(factory.mainMenuBars.back(), nullptr);
}

TEST_F(ApplicationTest, MenusEnterTheBarInPlaceAndTheHalfFollows)
{
  VelUIMenuBar bar(1);
  EXPECT_EQ(HalfOf(bar).kind, 1);
  auto* file = new VelUIMenu(u"File");
  auto* help = new VelUIMenu(u"Help");
  auto* edit = new VelUIMenu(u"Edit");
  bar.AppendMenu(file);
  bar.AppendMenu(help);
  // The second argument is the menu that will follow, so File, Help becomes File, Edit, Help.
  bar.InsertMenu(edit, help);
  bar.AppendMenu(nullptr);
  bar.AppendMenu(file); // already there
  EXPECT_EQ(std::vector<VelUIMenu*>(bar.Begin(), bar.End()), (std::vector<VelUIMenu*>{file, edit, help}));
  EXPECT_EQ(HalfOf(bar).menus, (std::vector<VelUIMenu*>{file, edit, help}));
  // Three menus really entered the bar, so there are three updates; the null and the repeated
  // append cause none.
  EXPECT_EQ(HalfOf(bar).updateCount, 3);

  VelUIMenu outside(u"Outside");
  bar.InsertMenu(new VelUIMenu(u"View"), &outside); // a following menu not in the bar appends
  EXPECT_EQ(HalfOf(bar).menus.back()->GetText(), u"View");

  // A removed menu belongs to the caller again, who deletes it below. Removing a menu the bar does
  // not hold changes nothing.
  bar.RemoveMenu(edit);
  bar.RemoveMenu(&outside);
  EXPECT_EQ(HalfOf(bar).menus, (std::vector<VelUIMenu*>(bar.Begin(), bar.End())));
  delete edit;

  bar.SetPreferencesCommandKey(',', 0x100);
  EXPECT_EQ(HalfOf(bar).preferencesKey, ',');
}

TEST_F(ApplicationTest, TheBarFindsItemsInMenuOrder)
{
  VelUIMenuBar bar(1);
  auto* first = new VelUIMenu(u"First");
  auto* second = new VelUIMenu(u"Second");
  bar.AppendMenu(first);
  bar.AppendMenu(second);
  // The item in the second menu is made first on purpose: once the first menu has one with the
  // same command, that one must win, although it is newer.
  auto* later = new VelUIMenuItem(u"Copy", second, nullptr);
  later->SetCommandID(FourCC("copy"));
  EXPECT_EQ(bar.GetMenuItemWithCommand(FourCC("copy")), later);
  auto* earlier = new VelUIMenuItem(u"Copy", first, nullptr);
  earlier->SetCommandID(FourCC("copy"));
  EXPECT_EQ(bar.GetMenuItemWithCommand(FourCC("copy")), earlier);
  EXPECT_TRUE(bar.IsItOurMenuItem(later));
  EXPECT_EQ(bar.GetMenuItemWithCommand(FourCC("quit")), nullptr);
}

TEST_F(ApplicationTest, StandardMenusAreTitledFromTheToolkitsTableAndFoundByTitle)
{
  VelUIMenuBar bar(1);
  VelUIMenu* window = VelUIStandardMenus::MakeNewStandardMenu(FourCC("wind"));
  EXPECT_EQ(window->GetText(), StandardText("WINDOW"));
  unsigned int module = 0;
  window->GetLocalizationSetup(module, nullptr);
  EXPECT_EQ(module, FourCC("wind"));

  Uni16String nearly = StandardText("WINDOW");
  // Raising the last unit by one gives a title of equal length that differs only at its end, so
  // the search has to compare the whole title.
  nearly.back() = nearly.back() + 1;
  auto* impostor = new VelUIMenu(nearly);
  bar.AppendMenu(impostor);
  // The real Window menu exists but is not in the bar yet, so only the impostor could be answered
  // here.
  EXPECT_EQ(VelUIStandardMenus::FindStandardMenu(FourCC("wind"), &bar), nullptr);
  bar.AppendMenu(window);
  EXPECT_EQ(VelUIStandardMenus::FindStandardMenu(FourCC("wind"), &bar), window);
  EXPECT_EQ(VelUIStandardMenus::FindStandardMenu(FourCC("wind"), nullptr), nullptr);
  // A code without a standard menu gets the text of a fixed fallback key.
  EXPECT_EQ(VelUIStandardMenus::GetStandardMenuTitle(FourCC("tool")), StandardText("UNKNOWN STANDARD MENU"));
}

TEST_F(ApplicationTest, StandardItemsExistOnlyForTheirCommandsAndAboutNamesTheApplication)
{
  // The application name is shared by the whole process, so the former one is kept and put back at
  // the end for the tests that follow.
  const Uni16String formerName = VelSys::FileSupport::GetApplicationName();
  VelSys::FileSupport::SetApplicationName(u"Pagora Editor");
  VelUIMenu menu(u"Menu");
  // A command without a standard item gives null and leaves the menu as it was.
  EXPECT_EQ(VelUIStandardMenuItems::MakeNewStandardMenuItem(FourCC("undo"), &menu), nullptr);
  EXPECT_EQ(menu.GetNrMenuItems(), 0u);

  VelUIMenuItem* about = VelUIStandardMenuItems::MakeNewStandardMenuItem(FourCC("abou"), &menu);
  Uni16String expected = StandardText("ABOUT");
  VelSys::ReplaceAllSubstrings(expected, u"__APPLICATION__", u"Pagora Editor");
  EXPECT_EQ(about->GetText(), expected);
  // If the table's text had no placeholder, the comparison above would pass without the name, so
  // the name is looked for as well.
  EXPECT_NE(about->GetText().find(u"Pagora Editor"), Uni16String::npos);
  EXPECT_EQ(about->GetCommandID(), FourCC("abou"));
  VelUIMenuItem* cut = VelUIStandardMenuItems::MakeNewStandardMenuItem(FourCC("cut "), &menu);
  EXPECT_EQ(cut->GetText(), StandardText("CUT"));
  unsigned int modifiers = 0;
  EXPECT_EQ(cut->GetCommandKey(modifiers), 0);
  EXPECT_EQ(menu.GetNrMenuItems(), 2u);
  VelSys::FileSupport::SetApplicationName(formerName);
}
