/*
 * A push button that also offers a popup menu: a quick click acts as a plain push, while holding
 * the press brings up the menu. A press starts a countdown shared by the menu buttons, and a
 * release or the mouse leaving cancels it; if it runs out, the menu opens and a made-up release
 * then ends the press. The menu is either one set beforehand and owned by the button, or one built
 * afresh for each showing by listeners to a message. Each look is kept with and without the menu
 * indicator, so showing or hiding the indicator needs no reloading.
 */
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIImageComposition.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIOneShotTimer.h"

namespace VelUI {

namespace {

// The countdown shared by every menu button; it shows the menu of its target.
class ShowMenuTimer : public VelUIOneShotTimer {
public:
  ShowMenuTimer() : VelUIOneShotTimer(0.3) {}
  VelUIPaneImageMenuButton* target = nullptr;

protected:
  void ExecuteSelf() override
  {
    VelUIPaneImageMenuButton* button = target;
    // Cleared before the menu opens, since ShowMenu may delete the button, and the hit made inside
    // it then finds no countdown of its own to abort.
    target = nullptr;
    if (button)
      button->ShowMenu();
  }
};

ShowMenuTimer* gShowMenuTimer = nullptr;

ShowMenuTimer& Timer()
{
  // The global is filled on first use, so the destructor and AbortOwnCountdown can test it without
  // creating a timer.
  static ShowMenuTimer* timer = gShowMenuTimer = new ShowMenuTimer; // lives to the end of the process
  return *timer;
}

} // namespace

VelUIPaneImageMenuButton::VelUIPaneImageMenuButton(VelUIPane* parent, unsigned int id) : VelUIPaneImagePushButton(parent, id) {}

VelUIPaneImageMenuButton::VelUIPaneImageMenuButton(VelUIPane* parent, unsigned int id, const std::string& name)
    : VelUIPaneImageMenuButton(parent, id, name, std::string())
{
}

VelUIPaneImageMenuButton::VelUIPaneImageMenuButton(VelUIPane* parent, unsigned int id, const std::string& name,
                                                   const std::string& prefix)
    : VelUIPaneImagePushButton(parent, id)
{
  // Loaded here and not through the base constructor, where the virtual SetImageSelf would still
  // resolve to the push button's version and compose no indicator.
  if (!name.empty())
    SetImage(name, prefix);
}

VelUIPaneImageMenuButton::~VelUIPaneImageMenuButton()
{
  if (gShowMenuTimer && gShowMenuTimer->target == this) {
    gShowMenuTimer->Abort();
    gShowMenuTimer->target = nullptr;
  }
}

unsigned int VelUIPaneImageMenuButton::GetClassID() const { return VelSys::FourCC("immb"); }

VelUIOneShotTimer& VelUIPaneImageMenuButton::GetShowMenuTimer() { return Timer(); }

void VelUIPaneImageMenuButton::AbortOwnCountdown()
{
  // The timer may be counting for another button, whose countdown must go on.
  if (gShowMenuTimer && gShowMenuTimer->target == this) {
    if (gShowMenuTimer->IsCountingDown())
      gShowMenuTimer->Abort();
    gShowMenuTimer->target = nullptr;
  }
}

void VelUIPaneImageMenuButton::SetMenuIndicatorVisible(bool visible)
{
  if (visible == mIndicatorVisible)
    return;
  mIndicatorVisible = visible;
  // The standard image has just switched between its two variants, which may differ in size.
  UpdateImageSize();
}

void VelUIPaneImageMenuButton::DropShownMenu()
{
  mBuiltMenu.reset();
  mShownMenu = nullptr;
  mSelectedItem = nullptr;
}

void VelUIPaneImageMenuButton::SetPopupMenu(VelUIPopupMenu* menu)
{
  // Must come before the reset, because the shown menu and selected item may point into the menu
  // being deleted.
  DropShownMenu();
  mPopupMenu.reset(menu);
}

VelUIPopupMenu* VelUIPaneImageMenuButton::DoSetupPopupMenu()
{
  if (mPopupMenu)
    return mPopupMenu.get();
  auto* menu = new VelUIPopupMenu;
  DoSetupPopupMenuSelf(*menu);
  return menu;
}

void VelUIPaneImageMenuButton::DoSetupPopupMenuSelf(VelUIPopupMenu& menu)
{
  // ShowMenu counts the items right after this returns, so a listener must fill the menu during
  // the send.
  BroadcastSetupPopupMenuParameters parameters(menu, 0);
  DoSendMessage(kSetupPopupMenuMessage, &parameters);
}

void VelUIPaneImageMenuButton::DoExecutePopupMenuSelf(VelUIMenuItem* item)
{
  BroadcastPopupMenuItemParameter parameter(item);
  DoSendMessage(kExecutePopupMenuMessage, &parameter);
}

void VelUIPaneImageMenuButton::ShowMenu()
{
  mButtonClick = false;
  // A menu built for the previous showing differs from the set one (null if none) and is dropped
  // here; a set menu shown before matches and stays.
  if (mShownMenu != mPopupMenu.get())
    DropShownMenu();
  mSelectedItem = nullptr;
  if (mPopupMenu) {
    mShownMenu = mPopupMenu.get();
  } else {
    mBuiltMenu = std::make_unique<VelUIPopupMenu>();
    DoSetupPopupMenuSelf(*mBuiltMenu);
    mShownMenu = mBuiltMenu.get();
  }
  // An empty menu ends here, with no popup, release or execution.
  if (mShownMenu->GetNrMenuItems() == 0)
    return;
  const Rectangle& global = GetGlobalBounds();
  // The menu's loop, the release's hit and the chosen item may each delete the button.
  const std::weak_ptr<const void> alive = GetLifeToken();
  mSelectedItem = mShownMenu->Popup(VelSys::TemplatePoint<int>(global.bottom, global.left));
  if (alive.expired())
    return;
  // End the press as a release in the middle of the button, which makes the hit.
  const Rectangle& clip = GetClipRect();
  MouseButtonActionParameters release;
  release.down = false;
  // The middle of the visible part: a clip from 10 to 30 gives 20.
  release.vertical = (clip.top + clip.bottom) / 2;
  release.horizontal = (clip.left + clip.right) / 2;
  release.modifiers = 0;
  release.button = 1;
  release.clickCount = 1;
  DoMouseButtonAction(release);
  if (alive.expired())
    return;
  // Read from the member again, because a hit handler that calls SetPopupMenu clears it along with
  // the menu that owned the item.
  if (mSelectedItem)
    DoExecutePopupMenu(mSelectedItem);
  if (!alive.expired())
    Invalidate();
}

void VelUIPaneImageMenuButton::DoClickActionSelf(const ClickActionParameters&)
{
  if (mDelayDisabled) {
    ShowMenu();
    return;
  }
  mButtonClick = true;
  ShowMenuTimer& timer = Timer();
  // A countdown still running for any button is dropped, so the latest press takes over the timer.
  if (timer.IsCountingDown())
    timer.Abort();
  timer.target = this;
  timer.Start();
  mSelectedItem = nullptr;
}

void VelUIPaneImageMenuButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  // A release before the countdown ends leaves just the push button's click.
  AbortOwnCountdown();
  VelUIPaneImagePushButton::DoHitActionSelf(parameters);
}

void VelUIPaneImageMenuButton::MouseExitedSelf(bool buttonHeld, unsigned int modifiers)
{
  AbortOwnCountdown();
  VelUIPaneImagePushButton::MouseExitedSelf(buttonHeld, modifiers);
}

const VelUIDrawingImage* VelUIPaneImageMenuButton::SetImageSelf(const std::string& name, const std::string& prefix)
{
  const VelUIDrawingImage* icon = VelUIPaneImagePushButton::SetImageSelf(name, prefix);
  if (!icon)
    return nullptr;
  mStandardPlain = mHoverPlain = mPressedPlain = mDisabledPlain = nullptr;
  if (!LookUp("ForegroundMenuButton", "VelUI")) {
    // No indicator to compose: without it the button looks like a push button either way.
    mStandardPlain = mStandard;
    mHoverPlain = mHover;
    mPressedPlain = mPressed;
    mDisabledPlain = mDisabled;
    return icon;
  }
  struct Look {
    // References to the members, so assigning through a Look changes the button's own pointers.
    const VelUIDrawingImage*& withIndicator;
    const VelUIDrawingImage*& plain;
    const char* suffix;
  };
  Look looks[] = {{mStandard, mStandardPlain, "_MenuButton_Off"},
                  {mHover, mHoverPlain, "_MenuButton_Over"},
                  {mPressed, mPressedPlain, "_MenuButton_Pressed"}};
  for (Look& look : looks) {
    // Copied before the member is overwritten; both the plain look and the composition start from
    // the push button's image. For the name "Save" the first composed look is stored as
    // "Save_MenuButton_Off", and an image already found under that name is used instead.
    const VelUIDrawingImage* pushImage = look.withIndicator;
    look.plain = pushImage;
    look.withIndicator = LookUpOrStore(name, look.suffix, prefix,
                                       [pushImage] { return pushImage ? CreateImageWithMenu(pushImage) : nullptr; });
  }
  // Taken after the loop, so the disabled look is made from the standard image that already
  // carries the indicator.
  const VelUIDrawingImage* standard = mStandard;
  mDisabled = LookUpOrStore(name, "_MenuButton_DisabledOff", prefix, [standard] { return CreateDisabledImage(standard); });
  const VelUIDrawingImage* standardPlain = mStandardPlain;
  mDisabledPlain = LookUpOrStore(name, "_MenuButton_NoIndicator_DisabledOff", prefix,
                                 [standardPlain] { return CreateDisabledImage(standardPlain); });
  return icon;
}

const VelUIDrawingImage* VelUIPaneImageMenuButton::GetStandardImageSelf() const
{
  return mIndicatorVisible ? mStandard : mStandardPlain;
}

const VelUIDrawingImage* VelUIPaneImageMenuButton::GetPressedImageSelf() const
{
  return mIndicatorVisible ? mPressed : mPressedPlain;
}

const VelUIDrawingImage* VelUIPaneImageMenuButton::GetHoverImageSelf() const
{
  return mIndicatorVisible ? mHover : mHoverPlain;
}

const VelUIDrawingImage* VelUIPaneImageMenuButton::GetDisabledImageSelf() const
{
  return mIndicatorVisible ? mDisabled : mDisabledPlain;
}

} // namespace VelUI
