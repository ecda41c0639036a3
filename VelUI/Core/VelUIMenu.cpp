/*
 * Keeps an ordered list of owned items and repeats each insertion and removal in the platform
 * half, so that one index names the same item on both sides. A chosen item, or one to be updated,
 * goes first to the menu's virtual hook and then to the application; an update neither handles
 * falls back to the stored enabled state. Searches by command or by item descend through submenus.
 * The half must be created before any text or item reaches it, and must outlive the items'
 * removal.
 */
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

namespace {
// Titles are read into buffers of this many units, terminator included.
constexpr std::size_t kTitleCapacity = 256;
} // namespace

VelUIMenu::VelUIMenu() : mModule(FourCC("null")), mImp(VelUIMenuImpFactory::Instance()->CreateMenuImp(this))
{
  mImp->Create();
  mImp->Initialize();
}

VelUIMenu::VelUIMenu(const Uni16String& title)
    : mModule(FourCC("null")), mImp(VelUIMenuImpFactory::Instance()->CreateMenuImp(this))
{
  mImp->Create();
  mImp->SetText(title);
  mImp->Initialize();
}

VelUIMenu::VelUIMenu(const char* key, unsigned int module, const char* table)
    : mModule(module), mTable(table), mImp(VelUIMenuImpFactory::Instance()->CreateMenuImp(this))
{
  // The look-up below reads mModule and mTable, which the initialiser list has already set.
  mImp->Create();
  Uni16Char title[kTitleCapacity];
  mImp->SetText(GetLocalizedString(key, title));
  mImp->Initialize();
}

VelUIMenu::~VelUIMenu()
{
  // The order matters: the bar and the items are let go while mImp still exists, since Clear calls
  // into the half for each item. The half itself dies after this body, as a member.
  mImp->Finalize();
  LeaveMenuBar();
  Clear();
}

void VelUIMenu::InitMenu() { mImp->Initialize(); }

// InitMenu undoes only the first step; a menu that should show in a bar again has to be inserted
// there anew.
void VelUIMenu::ClearMenu()
{
  mImp->Finalize();
  LeaveMenuBar();
}

// The loop ends because RemoveMenu erases the very entry that made GetMenuBarOfMenu answer that
// bar.
void VelUIMenu::LeaveMenuBar()
{
  // Every bar that holds the menu lets it go, so that none keeps a dangling entry.
  while (VelUIMenuBar* bar = VelUIMenuBar::GetMenuBarOfMenu(this))
    bar->RemoveMenu(this);
}

void VelUIMenu::Clear()
{
  while (!mItems.empty()) {
    // The item leaves the list and the half before it is deleted, so neither holds a dead pointer.
    // The last item is read afresh each turn, so a list changed by a deletion does no harm.
    VelUIMenuItem* item = mItems.back();
    RemoveMenuItem(item);
    delete item;
  }
}

void VelUIMenu::SetText(const Uni16String& title) { mImp->SetText(title); }
Uni16String VelUIMenu::GetText() const { return mImp->GetText(); }

void VelUIMenu::SetLocalizationSetup(unsigned int module, const char* table)
{
  mModule = module;
  mTable = table;
}

void VelUIMenu::GetLocalizationSetup(unsigned int& module, const char** table) const
{
  module = mModule;
  if (table)
    *table = mTable;
}

Uni16Char* VelUIMenu::GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity) const
{
  return VelUILocalization::GetLocalizedString(FourCC("menu"), mModule, key, mTable, out, capacity);
}

Uni16Char* VelUIMenu::GetLocalizedString(unsigned int index, Uni16Char* out, std::size_t capacity) const
{
  return VelUILocalization::GetLocalizedString(FourCC("menu"), mModule, index, nullptr, mTable, out, capacity);
}

int VelUIMenu::IndexOf(const VelUIMenuItem* item) const
{
  auto found = std::find(mItems.begin(), mItems.end(), item);
  return found == mItems.end() ? -1 : static_cast<int>(found - mItems.begin());
}

void VelUIMenu::AppendMenuItem(VelUIMenuItem* item) { InsertMenuItem(item, nullptr); }

// With items A, B, C, inserting X before B gives index 1; with `before` null or foreign, the index
// is 3, the end.
void VelUIMenu::InsertMenuItem(VelUIMenuItem* item, VelUIMenuItem* before)
{
  // An item listed twice would be deleted twice.
  if (!item || IndexOf(item) >= 0)
    return;
  if (!item->GetMenu())
    item->SetMenu(this);
  // Only a true state is forced here; a false one leaves the item as it came.
  if (mUnhandledEnableState)
    item->Enable();
  const int found = before ? IndexOf(before) : -1;
  const int index = found >= 0 ? found : static_cast<int>(mItems.size());
  // The list changes first, so the half finds the item already at `index`. RemoveMenuItem goes the
  // other way round: the half is told while the item is still listed.
  mItems.insert(mItems.begin() + index, item);
  mImp->InsertMenuItem(index, item);
}

void VelUIMenu::RemoveMenuItem(VelUIMenuItem* item)
{
  const int index = IndexOf(item);
  if (index < 0)
    return;
  mImp->RemoveMenuItem(index);
  mItems.erase(mItems.begin() + index);
}

VelUIMenuItem* VelUIMenu::AppendHierarchicalMenu(VelUIMenu* submenu) { return InsertHierarchicalMenu(submenu, nullptr); }

VelUIMenuItem* VelUIMenu::InsertHierarchicalMenu(VelUIMenu* submenu, VelUIMenuItem* before)
{
  if (!submenu)
    return nullptr;
  // The item receives this menu and `before` through its constructor; no separate insertion
  // follows here.
  auto* item = new VelUIMenuItem(submenu->GetText(), this, before);
  item->SetHierarchicalMenu(submenu);
  return item;
}

VelUIMenuItem* VelUIMenu::InsertHierarchicalMenu(VelUIMenu* submenu)
{
  if (!submenu)
    return nullptr;
  const Uni16String title = submenu->GetText();
  for (VelUIMenuItem* item : mItems)
    if (item->GetText() == title) {
      item->SetHierarchicalMenu(submenu);
      return item;
    }
  return nullptr;
}

// A negative number passed as the index turns into a huge unsigned one and so reads null.
VelUIMenuItem* VelUIMenu::GetMenuItem(unsigned int index) { return index < mItems.size() ? mItems[index] : nullptr; }

const VelUIMenuItem* VelUIMenu::GetMenuItem(unsigned int index) const
{
  return index < mItems.size() ? mItems[index] : nullptr;
}

int VelUIMenu::GetNrOSMenuItems() const { return mImp->GetNrOSMenuItems(); }

VelUIMenuItem* VelUIMenu::GetMenuItemWithCommand(unsigned int command)
{
  // Casting const away is sound because this overload is called on a non-const menu; the search
  // itself lives in the const form.
  return const_cast<VelUIMenuItem*>(static_cast<const VelUIMenu*>(this)->GetMenuItemWithCommand(command));
}

const VelUIMenuItem* VelUIMenu::GetMenuItemWithCommand(unsigned int command) const
{
  for (const VelUIMenuItem* item : mItems) {
    // A submenu without a match does not end the search; the loop goes on with the next item.
    if (const VelUIMenu* submenu = item->GetHierarchicalMenu()) {
      if (const VelUIMenuItem* found = submenu->GetMenuItemWithCommand(command))
        return found;
    } else if (item->GetCommandID() == command) {
      return item;
    }
  }
  return nullptr;
}

bool VelUIMenu::IsItOurMenuItem(const VelUIMenuItem* item) const
{
  // The item that carries a submenu is ours too.
  for (const VelUIMenuItem* candidate : mItems) {
    // A null item answers false, because InsertMenuItem keeps null out of the list.
    if (candidate == item)
      return true;
    if (const VelUIMenu* submenu = candidate->GetHierarchicalMenu(); submenu && submenu->IsItOurMenuItem(item))
      return true;
  }
  return false;
}

bool VelUIMenu::HasEnabledMenuItems() const
{
  return std::any_of(mItems.begin(), mItems.end(), [](const VelUIMenuItem* item) { return item->IsEnabled(); });
}

VelUIMenu::Iterator VelUIMenu::First() { return Iterator(this, 0); }

VelUIMenuItem* VelUIMenu::Iterator::operator*() const
{
  return mMenu && mIndex >= 0 ? mMenu->GetMenuItem(static_cast<unsigned int>(mIndex)) : nullptr;
}

bool VelUIMenu::Execute(VelUIMenuItem& item)
{
  if (ExecuteSelf(item))
    return true;
  return gApplication && gApplication->ExecuteMenuItem(item);
}

bool VelUIMenu::Update(VelUIMenuItem& item)
{
  if (UpdateSelf(item))
    return true;
  if (gApplication && gApplication->UpdateMenuItem(item))
    return true;
  // This overwrites whatever state the item had, on each update that nobody handles.
  item.SetEnabled(mUnhandledEnableState);
  return false;
}

bool VelUIMenu::Update() { return UpdateSelf(); }

bool VelUIMenu::ExecuteSelf(VelUIMenuItem&) { return false; }

// Items added during the pass wait for the next one. IndexOf compares addresses only and is asked
// first, so an item removed and deleted by an earlier update is never dereferenced.
bool VelUIMenu::UpdateSelf()
{
  bool handled = false;
  // Copied: an update may change the list.
  for (VelUIMenuItem* item : Items(mItems))
    if (IndexOf(item) >= 0 && item->Update())
      handled = true;
  return handled;
}

bool VelUIMenu::UpdateSelf(VelUIMenuItem&) { return false; }

// The base constructor has already set module 'null'; replacing it affects only later look-ups.
VelUIPopupMenu::VelUIPopupMenu() { SetLocalizationSetup(FourCC("popm"), nullptr); }

VelUIMenuItem* VelUIPopupMenu::Popup(const VelSys::TemplatePoint<int>& point) { return GetImp()->Popup(point); }

// Answering true ends Update at once, so neither the application nor the fallback state touches
// the item.
bool VelUIPopupMenu::UpdateSelf(VelUIMenuItem&) { return true; }

VelUIContextualMenu::VelUIContextualMenu() { SetLocalizationSetup(FourCC("ctxm"), nullptr); }

VelUIWindowPathPopUpMenu::VelUIWindowPathPopUpMenu()
{
  SetLocalizationSetup(FourCC("wppm"), nullptr);
  // The hook below answers true, so the fallback in Update is not reached; here the flag serves to
  // enable items as they are inserted.
  SetUnhandleMenuItemEnableState(true);
}

bool VelUIWindowPathPopUpMenu::UpdateSelf(VelUIMenuItem&) { return true; }

} // namespace VelUI
