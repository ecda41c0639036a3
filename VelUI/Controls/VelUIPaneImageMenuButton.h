#pragma once
// The image menu button ('immb'): an image push button with a popup menu. A quick click acts as
// a push button; holding it pressed for 0.3 s (or pressing it, with the delay disabled) opens
// the menu below the button. Its images carry the menu indicator "ForegroundMenuButton"
// (prefix "VelUI") at their right unless the indicator is hidden.
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include <memory>

namespace VelUI {

class VelUIMenuItem;
class VelUIOneShotTimer;
class VelUIPopupMenu;

class VelUIPaneImageMenuButton : public VelUIPaneImagePushButton {
public:
  VelUIPaneImageMenuButton(VelUIPane* parent, unsigned int id);
  VelUIPaneImageMenuButton(VelUIPane* parent, unsigned int id, const std::string& name);
  VelUIPaneImageMenuButton(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);
  // A countdown running for this button is stopped, so the menu of a dead button never shows.
  ~VelUIPaneImageMenuButton() override;

  unsigned int GetClassID() const override;

  // Takes the standard size again from the standard image on a change; no redraw.
  void SetMenuIndicatorVisible(bool visible);
  bool IsMenuIndicatorVisible() const { return mIndicatorVisible; }
  void DisableShowMenuDelay(bool disable) { mDelayDisabled = disable; }
  bool IsShowMenuDelayDisabled() const { return mDelayDisabled; }

  // Owned; replaces (and deletes) the one held and a menu the button built itself.
  void SetPopupMenu(VelUIPopupMenu* menu);
  // The popup menu (still the button's) when there is one; otherwise a new menu filled by
  // DoSetupPopupMenuSelf, which the caller owns.
  VelUIPopupMenu* DoSetupPopupMenu();
  void DoExecutePopupMenu(VelUIMenuItem* item) { DoExecutePopupMenuSelf(item); }

  // While 'pvlu' and 'phit' are sent: a plain click (true) or the end of a menu showing.
  bool HitActionWasButtonClick() const { return mButtonClick; }
  VelUIMenuItem* GetSelectedPopupMenuItem() const { return mSelectedItem; }

  // Shows the menu now, as the shared timer does when it fires.
  void ShowMenu();
  // The timer shared by all menu buttons (made on first use, 0.3 s).
  static VelUIOneShotTimer& GetShowMenuTimer();

protected:
  // Broadcasts 'pops' with the menu and part 0.
  virtual void DoSetupPopupMenuSelf(VelUIPopupMenu& menu);
  // Broadcasts 'pope' with the item.
  virtual void DoExecutePopupMenuSelf(VelUIMenuItem* item);

  const VelUIDrawingImage* SetImageSelf(const std::string& name, const std::string& prefix) override;
  const VelUIDrawingImage* GetStandardImageSelf() const override;
  const VelUIDrawingImage* GetPressedImageSelf() const override;
  const VelUIDrawingImage* GetHoverImageSelf() const override;
  const VelUIDrawingImage* GetDisabledImageSelf() const override;
  void DoClickActionSelf(const ClickActionParameters& parameters) override;
  void DoHitActionSelf(const HitActionParameters& parameters) override;
  void MouseExitedSelf(bool buttonHeld, unsigned int modifiers) override;

private:
  void AbortOwnCountdown();
  void DropShownMenu();

  const VelUIDrawingImage* mStandardPlain = nullptr;
  const VelUIDrawingImage* mPressedPlain = nullptr;
  const VelUIDrawingImage* mHoverPlain = nullptr;
  const VelUIDrawingImage* mDisabledPlain = nullptr;
  std::unique_ptr<VelUIPopupMenu> mPopupMenu;
  VelUIPopupMenu* mShownMenu = nullptr;
  std::unique_ptr<VelUIPopupMenu> mBuiltMenu; // a shown menu the button made itself
  VelUIMenuItem* mSelectedItem = nullptr;
  bool mButtonClick = false;
  bool mDelayDisabled = false;
  bool mIndicatorVisible = true;
};

} // namespace VelUI
