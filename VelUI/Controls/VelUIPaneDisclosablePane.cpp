/*
 * Builds a section with a triangle, a title row and a view that is shown or hidden with the
 * triangle. The button holds the open state, and FollowButton copies it to the view and its layout
 * item, lays out the panes around and sends 'pval'. A click reaches it through the button's 'phit'
 * message, a call through SetDisclosed, and restored preferences through SetDisclosed as well.
 * Code that changes the button directly has to call Update afterwards, or the view stays as it
 * was.
 */
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIDisclosablePaneLayout.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Controls/VelUIPaneStateGroups.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <vector>

namespace VelUI {

VelUIPaneDisclosablePane::VelUIPaneDisclosablePane(VelUIPane* parent, bool fullWidthView)
    : VelUIPaneContaining(parent, 0u)
{
  mButton = new VelUIPaneDisclosureButton(this, 0);
  mImage = new VelUIPaneImage(this, 0);
  auto* title = new VelUIPaneStaticText(this, 0);
  title->SetTruncateMode(kTruncateEnd);
  mTitle = title;
  mBusy = new VelUIPaneBusyIndicator(this, 0);
  mButton->AddListener(this);

  // Only the title has a proportion, 1, so it takes the width the other items leave and is cut at
  // its end when that is too little. The image and busy items start hidden and are shown by
  // SetImage and SetBusy.
  auto* titleRow = new VelUIBoxLayout(kHorizontal, 0, 5);
  mImageLayout = new VelUIPaneLayout(mImage, kSizeHintStandard, kSizeHintStandard);
  mImageLayout->SetVisible(false);
  titleRow->AddItem(mImageLayout, 0);
  mTitleLayout = new VelUIPaneLayout(mTitle, kSizeHintFill, kSizeHintStandard);
  titleRow->AddItem(mTitleLayout, 1);
  mBusyLayout = new VelUIPaneLayout(mBusy, kSizeHintStandard, kSizeHintStandard);
  mBusyLayout->SetVisible(false);
  titleRow->AddItem(mBusyLayout, 0);
  titleRow->AddItem(new VelUIAreaLayout(5, 5), 0);
  mViewLayout = new VelUIDisclosablePaneLayout();

  VelUIGridLayout* grid = nullptr;
  if (fullWidthView) {
    // Column 1 and row 1 hold nothing but the 5 by 5 spacer and so form the gaps; column 2 and row
    // 2 take the spare room. The view's range runs from column 0 to column 2 in row 2, which puts
    // it under the triangle too.
    grid = new VelUIGridLayout(3, 3, 0, 0);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    grid->SetColumnProportion(2, 1);
    grid->SetRowProportion(0, 0);
    grid->SetRowProportion(1, 0);
    grid->SetRowProportion(2, 1);
    grid->SetItem(0, 0, mButton, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(2, 0, titleRow);
    grid->SetItem(1, 1, new VelUIAreaLayout(5, 5));
    grid->SetItemOnRange(0, 2, 2, 2, mViewLayout);
  } else {
    grid = new VelUIGridLayout(2, 2, 0, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetRowProportion(1, 1);
    grid->SetItem(0, 0, mButton, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 0, titleRow);
    // Column 1 is the title's column, so the view starts to the right of the triangle.
    grid->SetItem(1, 1, mViewLayout);
  }
  SetLayout(grid);
}

VelUIPaneDisclosablePane::~VelUIPaneDisclosablePane() = default;

unsigned int VelUIPaneDisclosablePane::GetClassID() const { return VelSys::FourCC("dscp"); }

void VelUIPaneDisclosablePane::SetTitle(const Uni16String& title) { mTitle->SetText(title); }

void VelUIPaneDisclosablePane::SetTitlePane(VelUIPane* title)
{
  if (title == mTitle)
    return;
  // The layout item lets go of the old title before the delete, so that it never points to a
  // deleted pane.
  mTitleLayout->SetPane(nullptr);
  delete mTitle;
  mTitle = title;
  mTitleLayout->SetPane(title);
  UpdateGeometry();
}

void VelUIPaneDisclosablePane::SetImage(VelUIDrawingImage* image, bool owned)
{
  mImageLayout->SetVisible(image != nullptr);
  mImage->SetImage(image, owned);
  UpdateGeometry();
}

void VelUIPaneDisclosablePane::SetBusy(bool busy)
{
  // Even SetBusy(false) shows the item. From then on only the indicator inside it is switched, and
  // the item itself is not hidden again.
  mBusyLayout->SetVisible(true);
  mBusy->Animate();
  mBusy->SetVisible(busy);
  UpdateGeometry();
}

void VelUIPaneDisclosablePane::SetView(VelUIPane* view)
{
  mViewLayout->SetView(view);
  // A view set while the section is closed must start hidden, as FollowButton runs only at the
  // next change.
  if (view)
    view->SetVisible(mViewLayout->IsDisclosed());
  UpdateGeometry();
}

VelUIPane* VelUIPaneDisclosablePane::GetView() const { return mViewLayout->GetView(); }

bool VelUIPaneDisclosablePane::IsDisclosed() const { return mButton->IsDisclosed(); }

void VelUIPaneDisclosablePane::FollowButton()
{
  const bool disclosed = mButton->IsDisclosed();
  mViewLayout->SetDisclosed(disclosed);
  if (VelUIPane* view = mViewLayout->GetView())
    view->SetVisible(disclosed);
  // The view changes this pane's standard size, which only the panes around can give it room
  // for: each, from the window's down to this one, lays itself out again, also where its place
  // stays the same (a layout pass leaves a pane whose place is unchanged as it is, so a scroll
  // view whose content follows its pane's standard size would not grow, and the view would
  // get what the other items leave).
  std::vector<VelUIPane*> around;
  // Collected from the inside out and then walked in reverse: for a window W holding A holding
  // this pane, the list is A, W and the layout order is W, A, this pane.
  for (VelUIPane* up = GetParent(); up; up = up->GetParent())
    around.push_back(up);
  for (auto pane = around.rbegin(); pane != around.rend(); ++pane)
    (*pane)->UpdateGeometry();
  UpdateGeometry();
  // Sent last, so that listeners find the new layout in place.
  DoSendMessage(VelSys::FourCC("pval"));
}

void VelUIPaneDisclosablePane::SetDisclosed(bool disclosed)
{
  // An unchanged state costs no layout pass and sends no 'pval'.
  if (mButton->IsDisclosed() == disclosed)
    return;
  mButton->SetDisclosed(disclosed);
  // The button sends no message when it is set by a call, so the rest has to be brought along
  // here.
  FollowButton();
}

void VelUIPaneDisclosablePane::Update() { FollowButton(); }

bool VelUIPaneDisclosablePane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                   VelSys::BroadcastParameter* parameter)
{
  // The triangle has already turned when the hit arrives. FollowButton sends 'pval' first and the
  // value change then leads to 'pvlu', so a listener to 'pvlu' finds the view already shown or
  // hidden.
  if (message == VelSys::FourCC("phit") && sender == mButton) {
    FollowButton();
    DoValueFieldChanged();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneDisclosablePane::DoValueFieldChangedSelf() { DoSendMessage(VelSys::FourCC("pvlu")); }

void VelUIPaneDisclosablePane::SaveState(VelSys::PreferencesGroup* group) const
{
  if (group)
    group->AddSubGroup("DisclosableView")->SetBoolean("Disclosed", mButton->IsDisclosed());
}

void VelUIPaneDisclosablePane::RestoreState(VelSys::PreferencesGroup* group)
{
  if (!group)
    return;
  // Without the subgroup nothing changes. The current state serves as the default, so a missing
  // "Disclosed" entry makes SetDisclosed return at once.
  if (const VelSys::PreferencesGroupRef state = group->GetSubGroup("DisclosableView"))
    SetDisclosed(state->GetBoolean("Disclosed", mButton->IsDisclosed()));
}

void VelUIPaneDisclosablePane::SaveLayoutSelf() { SaveStateInPaneGroup(*this); }

void VelUIPaneDisclosablePane::RestoreLayoutSelf() { RestoreStateFromPaneGroup(*this); }

} // namespace VelUI
