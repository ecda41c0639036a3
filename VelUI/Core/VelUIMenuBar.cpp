/*
 * Keeps menu bars with the menus they own, a shared list of the living bars, and the one bar that
 * is the main one. Menus enter and leave a bar's list and its platform half by the same index. A
 * dying menu finds its holders through the shared list, so a bar must stay listed until its menus
 * are gone. Listeners hear of a change of main bar through a shared broadcaster. The standard
 * menus and items are built on top, with texts from one fixed table.
 */
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

using VelSys::FourCC;

namespace {

VelUIMenuBar* sMainMenuBar = nullptr;

// Built on first use, so a bar constructed during static initialisation already finds its list.
// The order is that of construction.
std::vector<VelUIMenuBar*>& AllMenuBars()
{
  static std::vector<VelUIMenuBar*> bars;
  return bars;
}

VelSys::Broadcaster& MainMenuBarBroadcaster()
{
  static VelSys::Broadcaster broadcaster;
  return broadcaster;
}

constexpr const char* kStandardTable = "VelUIFramework";
constexpr std::size_t kTitleCapacity = 256;

// The text is copied into the returned string, so the local buffer may go out of scope.
Uni16String StandardText(const char* key)
{
  Uni16Char text[kTitleCapacity];
  return VelUILocalization::GetLocalizedString(FourCC("menu"), FourCC("stdm"), key, kStandardTable, text);
}

// Null marks a command as not standard; both the text and the item makers test for it.
const char* StandardItemKey(unsigned int command)
{
  switch (command) {
  case FourCC("abou"): return "ABOUT";
  case FourCC("copy"): return "COPY";
  case FourCC("cut "): return "CUT";
  case FourCC("past"): return "PASTE";
  case FourCC("pref"): return "PREFERENCES";
  case FourCC("quit"): return "QUIT";
  default: return nullptr;
  }
}

} // namespace

VelUIMenuBar::VelUIMenuBar(int kind) : mImp(VelUIMenuImpFactory::Instance()->CreateMenuBarImp(this))
{
  mImp->Create(kind);
  // Joining comes last: if Create throws, the destructor does not run, and no dead bar stays
  // listed.
  AllMenuBars().push_back(this);
}

VelUIMenuBar::~VelUIMenuBar()
{
  if (sMainMenuBar == this) {
    // Sent while the bar is still the main one and its menus still exist, so listeners can let go
    // of them.
    MainMenuBarBroadcaster().DoSendMessage(FourCC("ucmb"));
    sMainMenuBar = nullptr;
    VelUIMenuBarImp::SetMainMenuBar(nullptr);
  }
  while (!mMenus.empty()) {
    VelUIMenu* menu = mMenus.back();
    delete menu; // leaves this bar as it dies
    // With menus A and B, deleting B makes it call RemoveMenu here, which leaves A at the back,
    // and nothing more is popped. The pop serves only an entry that the deletion left behind,
    // which would otherwise be deleted again.
    if (!mMenus.empty() && mMenus.back() == menu)
      mMenus.pop_back();
  }
  auto& bars = AllMenuBars();
  bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

void VelUIMenuBar::AppendMenu(VelUIMenu* menu) { InsertMenu(menu, nullptr); }

void VelUIMenuBar::InsertMenu(VelUIMenu* menu, VelUIMenu* before)
{
  // A null entry would never leave the list, and a menu listed twice would be deleted twice.
  if (!menu || IsMenuInMenuBar(menu))
    return;
  auto position = std::find(mMenus.begin(), mMenus.end(), before);
  if (!before)
    position = mMenus.end();
  // The index is taken before the insertion, which may invalidate `position`. With two menus,
  // inserting before the second gives 1; a `before` that is not found gives 2, the end.
  const int index = static_cast<int>(position - mMenus.begin());
  mMenus.insert(position, menu);
  mImp->InsertMenu(index, menu);
  mImp->Update();
}

void VelUIMenuBar::RemoveMenu(VelUIMenu* menu)
{
  auto found = std::find(mMenus.begin(), mMenus.end(), menu);
  if (found == mMenus.end())
    return;
  mImp->RemoveMenu(static_cast<int>(found - mMenus.begin()));
  // Searched again, so that the erasure does not rely on an iterator from before the call into the
  // half.
  mMenus.erase(std::find(mMenus.begin(), mMenus.end(), menu));
}

void VelUIMenuBar::Update() { mImp->Update(); }

bool VelUIMenuBar::IsMenuInMenuBar(const VelUIMenu* menu) const
{
  return std::find(mMenus.begin(), mMenus.end(), menu) != mMenus.end();
}

VelUIMenuItem* VelUIMenuBar::GetMenuItemWithCommand(unsigned int command)
{
  return const_cast<VelUIMenuItem*>(static_cast<const VelUIMenuBar*>(this)->GetMenuItemWithCommand(command));
}

const VelUIMenuItem* VelUIMenuBar::GetMenuItemWithCommand(unsigned int command) const
{
  for (const VelUIMenu* menu : mMenus)
    if (const VelUIMenuItem* item = menu->GetMenuItemWithCommand(command))
      return item;
  return nullptr;
}

bool VelUIMenuBar::IsItOurMenuItem(const VelUIMenuItem* item) const
{
  return std::any_of(mMenus.begin(), mMenus.end(), [item](const VelUIMenu* menu) { return menu->IsItOurMenuItem(item); });
}

void VelUIMenuBar::SetPreferencesCommandKey(unsigned short key, unsigned int modifiers)
{
  mImp->SetPreferencesCommandKey(key, modifiers);
}

void VelUIMenuBar::SetMainMenuBar(VelUIMenuBar* bar)
{
  // The destructor clears the main bar itself and so is not held back by this test.
  if (!bar && gApplication && gApplication->IsRunning())
    return;
  if (bar == sMainMenuBar)
    return;
  // Going from bar A to bar B, listeners get 'ucmb' while GetMainMenuBar answers A, and 'uomb'
  // once it answers B. Going to null, they get 'ucmb' alone.
  if (sMainMenuBar) {
    MainMenuBarBroadcaster().DoSendMessage(FourCC("ucmb"));
    sMainMenuBar = nullptr;
  }
  sMainMenuBar = bar;
  VelUIMenuBarImp::SetMainMenuBar(bar);
  if (sMainMenuBar)
    MainMenuBarBroadcaster().DoSendMessage(FourCC("uomb"));
}

VelUIMenuBar* VelUIMenuBar::GetMainMenuBar() { return sMainMenuBar; }

void VelUIMenuBar::AddMainMenuBarListener(VelSys::Listener* listener) { MainMenuBarBroadcaster().AddListener(listener); }

void VelUIMenuBar::RemoveMainMenuBarListener(VelSys::Listener* listener)
{
  MainMenuBarBroadcaster().RemoveListener(listener);
}

VelUIMenuBar* VelUIMenuBar::GetMenuBarOfMenu(const VelUIMenu* menu)
{
  for (VelUIMenuBar* bar : AllMenuBars())
    if (bar->IsMenuInMenuBar(menu))
      return bar;
  return nullptr;
}

Uni16String VelUIStandardMenus::GetStandardMenuTitle(Name name)
{
  switch (name) {
  case FourCC("file"): return StandardText("FILE");
  case FourCC("edit"): return StandardText("EDIT");
  case FourCC("wind"): return StandardText("WINDOW");
  case FourCC("help"): return StandardText("HELP");
  default: return StandardText("UNKNOWN STANDARD MENU");
  }
}

VelUIMenu* VelUIStandardMenus::MakeNewStandardMenu(Name name)
{
  auto* menu = new VelUIMenu(GetStandardMenuTitle(name));
  // The title came from module 'stdm'; from here on the item texts are looked up under the menu's
  // own name, such as 'edit'.
  menu->SetLocalizationSetup(name, nullptr);
  return menu;
}

VelUIMenu* VelUIStandardMenus::FindStandardMenu(Name name, VelUIMenuBar* bar)
{
  if (!bar)
    return nullptr;
  // The match is by title alone, so a standard menu that was retitled is not found.
  const Uni16String title = GetStandardMenuTitle(name);
  for (auto menu = bar->Begin(); menu != bar->End(); ++menu)
    if ((*menu)->GetText() == title)
      return *menu;
  return nullptr;
}

Uni16String VelUIStandardMenuItems::GetStandardMenuItemText(unsigned int command)
{
  const char* key = StandardItemKey(command);
  if (!key)
    return {};
  Uni16String text = StandardText(key);
  if (command == FourCC("abou"))
    VelSys::ReplaceAllSubstrings(text, VelSys::Uni16StringFromUTF8("__APPLICATION__"),
                                 VelSys::FileSupport::GetApplicationName());
  return text;
}

VelUIMenuItem* VelUIStandardMenuItems::MakeNewStandardMenuItem(unsigned int command, VelUIMenu* menu)
{
  // Tested before the menu, so an unknown command answers null even without a menu instead of
  // throwing.
  if (!StandardItemKey(command))
    return nullptr;
  if (!menu)
    throw std::invalid_argument("a standard menu item needs its menu");
  auto* item = new VelUIMenuItem(GetStandardMenuItemText(command), menu, nullptr);
  item->SetCommandID(command);
  return item;
}

} // namespace VelUI
