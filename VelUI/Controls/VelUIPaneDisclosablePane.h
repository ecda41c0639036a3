#pragma once
// A section the user opens and closes with a disclosure triangle (class identifier 'dscp'): a
// title row (the triangle, an optional image, a title, an optional busy indicator) above a view
// shown only while the section is disclosed. 'pval' follows every change of the disclosed state, 'pvlu' the user's
// toggles. The open state is kept in the window's preferences ("DisclosableView" /
// "Disclosed").
#include "VelUI/Core/VelUIPaneContaining.h"

namespace VelUI {

class VelUIDisclosablePaneLayout;
class VelUIDrawingImage;
class VelUIPaneBusyIndicator;
class VelUIPaneDisclosureButton;
class VelUIPaneImage;
class VelUIPaneLayout;

class VelUIPaneDisclosablePane : public VelUIPaneContaining {
public:
  // `fullWidthView`: the view lies under the whole title row; otherwise it lines up under the
  // title, indented past the triangle.
  VelUIPaneDisclosablePane(VelUIPane* parent, bool fullWidthView);
  ~VelUIPaneDisclosablePane() override;

  unsigned int GetClassID() const override;

  void SetTitle(const Uni16String& title);
  // Replaces (and deletes) the title pane by a child the caller made.
  void SetTitlePane(VelUIPane* title);
  VelUIPane* GetTitlePane() const { return mTitle; }
  // Null hides the image item.
  void SetImage(VelUIDrawingImage* image, bool owned);
  // A child the caller made; shown only while disclosed.
  void SetView(VelUIPane* view);
  VelUIPane* GetView() const;
  void SetDisclosed(bool disclosed);
  bool IsDisclosed() const;
  // Brings the view and the layout in line with the triangle and broadcasts 'pval'.
  void Update();
  // The busy item joins the title row for good; the indicator shows while busy.
  void SetBusy(bool busy);
  VelUIPaneBusyIndicator* GetBusyIndicator() const { return mBusy; }
  VelUIPaneDisclosureButton* GetDisclosureButton() const { return mButton; }
  VelUIPaneImage* GetImagePane() const { return mImage; }

  // "DisclosableView" / "Disclosed" in the group; a null group is ignored.
  void SaveState(VelSys::PreferencesGroup* group) const;
  void RestoreState(VelSys::PreferencesGroup* group);

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  // Broadcasts 'pvlu'.
  void DoValueFieldChangedSelf() override;
  void SaveLayoutSelf() override;
  void RestoreLayoutSelf() override;

private:
  // The view and the layout follow the triangle; then a new layout pass and 'pval'.
  void FollowButton();

  VelUIPaneDisclosureButton* mButton = nullptr;
  VelUIPaneImage* mImage = nullptr;
  VelUIPane* mTitle = nullptr;
  VelUIPaneBusyIndicator* mBusy = nullptr;
  VelUIDisclosablePaneLayout* mViewLayout = nullptr; // owned by the pane's layout tree
  VelUIPaneLayout* mImageLayout = nullptr;
  VelUIPaneLayout* mTitleLayout = nullptr;
  VelUIPaneLayout* mBusyLayout = nullptr;
};

} // namespace VelUI
