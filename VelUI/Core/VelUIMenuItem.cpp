/*
 * Holds a menu item's state in the object itself and mirrors it into the platform half when there
 * is one; an item built from a command ID alone has none, so each use of mImp is guarded. Execute
 * first has the application accept the focused field's text, then asks the item's hook and its
 * menu, or the application when no menu holds the item. Update lets a submenu decide first. The
 * destructor takes the item out of its menu before it deletes what the item owns.
 */
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include <stdexcept>
#include <utility>

namespace VelUI {

namespace {
constexpr std::size_t kTextCapacity = 256;
} // namespace

VelUIMenuItem::VelUIMenuItem() : mImp(VelUIMenuImpFactory::Instance()->CreateMenuItemImp(this)) {}

VelUIMenuItem::VelUIMenuItem(unsigned int commandID) : mCommandID(commandID) {}

VelUIMenuItem::VelUIMenuItem(std::unique_ptr<VelUIMenuItemImp> half) : mImp(std::move(half)) {}

VelUIMenuItem::VelUIMenuItem(const Uni16String& text, VelUIMenu* menu, VelUIMenuItem* before)
    : mImp(VelUIMenuImpFactory::Instance()->CreateMenuItemImp(this))
{
  // The half exists by now, because members are built before the constructor body runs, so
  // InsertInto can pass the title on to it.
  InsertInto(text, menu, before);
}

VelUIMenuItem::VelUIMenuItem(const Uni16String& text, VelUIMenu* menu, VelUIMenuItem* before,
                             std::unique_ptr<VelUIMenuItemImp> half)
    : mImp(std::move(half))
{
  InsertInto(text, menu, before);
}

VelUIMenuItem::VelUIMenuItem(const char* key, VelUIMenu* menu, VelUIMenuItem* before)
    : mImp(VelUIMenuImpFactory::Instance()->CreateMenuItemImp(this))
{
  // Checked here as well as in InsertInto, because the title is looked up through the menu before
  // InsertInto is called.
  if (!menu)
    throw std::invalid_argument("a menu item titled by key needs its menu");
  Uni16Char text[kTextCapacity];
  InsertInto(menu->GetLocalizedString(key, text), menu, before);
}

void VelUIMenuItem::InsertInto(const Uni16String& text, VelUIMenu* menu, VelUIMenuItem* before)
{
  if (!menu)
    throw std::invalid_argument("a menu item made for a menu needs the menu");
  mText = text;
  // The half gets the title before the item goes into the menu, so the menu takes an item that is
  // already titled.
  if (mImp)
    mImp->SetText(mText);
  menu->InsertMenuItem(this, before);
}

VelUIMenuItem::~VelUIMenuItem()
{
  // The item leaves first, while it is still whole, so the menu keeps no pointer to a deleted
  // item.
  if (mMenu)
    mMenu->RemoveMenuItem(this);
  delete mHierarchicalMenu;
  // An image set by resource name is marked as not owned and is left alone here.
  if (mImageOwned)
    delete mImage;
}

Uni16Char* VelUIMenuItem::GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity,
                                             const VelUIMenu* menu) const
{
  // The item's own menu wins over the argument, so `menu` counts only for an item that is in no
  // menu.
  const VelUIMenu* source = mMenu ? mMenu : menu;
  return source ? source->GetLocalizedString(key, out, capacity) : nullptr;
}

Uni16Char* VelUIMenuItem::GetLocalizedString(unsigned int index, Uni16Char* out, std::size_t capacity,
                                             const VelUIMenu* menu) const
{
  const VelUIMenu* source = mMenu ? mMenu : menu;
  return source ? source->GetLocalizedString(index, out, capacity) : nullptr;
}

namespace {

// The item whose Execute is waiting for CommitFocusedEdit; null outside that call.
const VelUIMenuItem* sCommandCommitting = nullptr;

} // namespace

const VelUIMenuItem* GetCommandCommitting() { return sCommandCommitting; }

bool VelUIMenuItem::Execute()
{
  // A command acts on what the focused field shows: its typed text is accepted first, and a text
  // the field refuses stops the command (the field keeps the focus to be put right).
  if (gApplication) {
    // The former value is kept and put back, so an Execute nested inside the commit leaves the
    // outer item in place when it returns.
    const VelUIMenuItem* outer = std::exchange(sCommandCommitting, this);
    const bool committed = gApplication->CommitFocusedEdit();
    sCommandCommitting = outer;
    // A refused text counts as handled, so the caller does not offer the command to anybody else.
    if (!committed)
      return true;
  }
  if (ExecuteSelf())
    return true;
  // An item in a menu leaves the rest of the route to that menu, and its answer is final; the
  // application is asked directly only for an item without a menu.
  if (mMenu)
    return mMenu->Execute(*this);
  return gApplication && gApplication->ExecuteMenuItem(*this);
}

bool VelUIMenuItem::Update()
{
  // The submenu is updated before its items are counted, so the count sees their fresh states. A
  // submenu with no enabled item does not disable this item here; the decision falls through to
  // the hook and the menu.
  if (mHierarchicalMenu && mHierarchicalMenu->Update() && mHierarchicalMenu->HasEnabledMenuItems()) {
    SetEnabled(true);
    return true;
  }
  if (UpdateSelf())
    return true;
  return mMenu && mMenu->Update(*this);
}

bool VelUIMenuItem::ExecuteSelf() { return false; }
bool VelUIMenuItem::UpdateSelf() { return false; }

void VelUIMenuItem::SetText(const Uni16String& text)
{
  mText = text;
  if (mImp)
    mImp->SetText(mText);
}

void VelUIMenuItem::SetCommandID(unsigned int commandID)
{
  mCommandID = commandID;
  if (mImp)
    mImp->SetCommandID(commandID);
}

void VelUIMenuItem::SetCommandKey(unsigned short key, unsigned int modifiers)
{
  mCommandKey = key;
  mCommandKeyModifiers = modifiers;
  if (mImp)
    mImp->SetCommandKey(key, modifiers);
}

unsigned short VelUIMenuItem::GetCommandKey(unsigned int& modifiers) const
{
  modifiers = mCommandKeyModifiers;
  return mCommandKey;
}

void VelUIMenuItem::SetMark(short mark)
{
  mMark = mark;
  if (mImp)
    mImp->SetMark(mark);
}

void VelUIMenuItem::SetEnabled(bool enabled)
{
  mEnabled = enabled;
  if (mImp)
    mImp->SetEnabled(enabled);
}

void VelUIMenuItem::SetVisibility(Visibility visibility)
{
  // The half is told before the field changes, so GetVisibility still gives the former value
  // during that call.
  if (mImp)
    mImp->SetVisibility(visibility);
  mVisibility = visibility;
}

void VelUIMenuItem::SetImage(const VelUIDrawingImage* image, bool owned)
{
  // Setting the same image again must not delete it; in that case only the ownership flag changes.
  if (mImageOwned && mImage != image)
    delete mImage;
  mImage = image;
  mImageOwned = image && owned;
  if (mImp)
    mImp->SetImage(image);
}

void VelUIMenuItem::SetImage(const std::string& name, const std::string& prefix)
{
  SetImage(VelUIResourceManager::Instance()->GetImage(name, prefix), false);
}

void VelUIMenuItem::SetHierarchicalMenu(VelUIMenu* menu)
{
  // Without this test, setting the current submenu again would delete it and keep a dangling
  // pointer.
  if (menu == mHierarchicalMenu)
    return;
  delete mHierarchicalMenu;
  mHierarchicalMenu = menu;
  if (mImp)
    mImp->SetHierarchicalMenu(menu);
}

VelUIMenuItemSeparator::VelUIMenuItemSeparator()
    : VelUIMenuItem(VelUIMenuImpFactory::Instance()->CreateMenuItemSeparatorImp(this))
{
  // Runs after the base constructor has stored the half, so the half is disabled along with the
  // item.
  Disable();
}

VelUIMenuItemSeparator::VelUIMenuItemSeparator(VelUIMenu* menu, VelUIMenuItem* before)
    : VelUIMenuItem(Uni16String(), menu, before, VelUIMenuImpFactory::Instance()->CreateMenuItemSeparatorImp(this))
{
  Disable();
}

VelUIMenuItemSeparator::~VelUIMenuItemSeparator() = default;

} // namespace VelUI
