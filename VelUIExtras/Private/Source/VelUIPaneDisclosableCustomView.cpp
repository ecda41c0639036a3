/*
 * Arranges a disclosure button, a title cell and a content cell in a grid and shows the content
 * while the button is open. The button holds the open state itself, and IsDisclosed reads it from
 * there, so a change to the button must be followed by Update, which brings cell visibility,
 * geometry and listeners in line. SetDisclosed, a hit of the button and RestoreState all end in
 * Update. The state is saved and restored through the window's preferences, in a group named after
 * the pane identifier.
 */
#include "VelUIPaneDisclosableCustomView.h"

#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelSys/FourCharCode.h"

#include <string>

namespace VelUI {

namespace {

constexpr const char* kStateGroup = "DisclosableView";
constexpr const char* kStateKey = "Disclosed";

} // namespace

VelUIPaneDisclosableCustomView::VelUIPaneDisclosableCustomView(VelUIPane* parent, unsigned int id,
                                                               VelUIPaneFactory* titlePaneFactory)
    : VelUIPaneContaining(parent, id), mTitlePaneFactory(titlePaneFactory)
{
  mButton = new VelUIPaneDisclosureButton(this, 0);
  // SetItem takes the column before the row: the button sits at the top left, the title cell to
  // its right and the content below the title. Row 1 has proportion 1, so it takes the spare
  // height, while column 0 with proportion 0 stays as wide as the button.
  auto* grid = new VelUIGridLayout(2, 2, 0, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetRowProportion(1, 1);
  grid->SetItem(0, 0, mButton, kSizeHintFill, kSizeHintStandard);
  mTitleCell = new VelUIPaneLayout(nullptr, kSizeHintFill, kSizeHintFill);
  grid->SetItem(1, 0, mTitleCell);
  mContentCell = new VelUIPaneLayout(nullptr, kSizeHintFill, kSizeHintFill);
  mContentCell->SetVisible(false);
  grid->SetItem(1, 1, mContentCell);
  SetLayout(grid);
  mButton->AddListener(this);
}

VelUIPaneDisclosableCustomView::~VelUIPaneDisclosableCustomView() = default;

unsigned int VelUIPaneDisclosableCustomView::GetClassID() const { return VelSys::FourCC("dscv"); }

void VelUIPaneDisclosableCustomView::SetView(VelUIPane* pane)
{
  mContentCell->SetPane(pane);
  // The cell keeps its visibility; the new pane follows it.
  mContentCell->SetVisible(IsDisclosed());
  UpdateGeometry();
}

VelUIPane* VelUIPaneDisclosableCustomView::GetView() const { return mContentCell->GetPane(); }

bool VelUIPaneDisclosableCustomView::IsDisclosed() const { return mButton->IsDisclosed(); }

void VelUIPaneDisclosableCustomView::SetDisclosed(bool disclosed)
{
  if (disclosed == IsDisclosed())
    return;
  // The button changes first because Update reads the state back from it.
  mButton->SetDisclosed(disclosed);
  Update();
}

void VelUIPaneDisclosableCustomView::Update()
{
  mContentCell->SetVisible(IsDisclosed());
  UpdateGeometry();
  DoSendMessage(VelSys::FourCC("pval"), nullptr);
}

void VelUIPaneDisclosableCustomView::SetTitlePaneFactory(VelUIPaneFactory* factory)
{
  // Resetting the unique_ptr to the pointer it already holds would delete the factory and keep a
  // dangling pointer.
  if (factory == mTitlePaneFactory.get())
    return;
  mTitlePaneFactory.reset(factory);
  Update();
}

bool VelUIPaneDisclosableCustomView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                         VelSys::BroadcastParameter* parameter)
{
  // The button has already toggled when its hit arrives, so Update sees the new state. Listeners
  // get 'pval' from Update first, then 'pvlu'.
  if (message == VelSys::FourCC("phit") && sender == mButton) {
    Update();
    DoValueFieldChanged();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneDisclosableCustomView::DoValueFieldChangedSelf() { DoSendMessage(VelSys::FourCC("pvlu"), nullptr); }

std::string VelUIPaneDisclosableCustomView::GetStateGroupName() const
{
  // Identifier 7 gives "Pane ID=7". Panes with equal identifiers in one window share the group,
  // and the last one saved wins.
  return "Pane ID=" + std::to_string(static_cast<unsigned int>(GetID()));
}

void VelUIPaneDisclosableCustomView::SaveState(const VelSys::PreferencesGroupRef& group) const
{
  if (!group)
    return;
  group->AddSubGroup(kStateGroup)->SetBoolean(kStateKey, IsDisclosed());
}

void VelUIPaneDisclosableCustomView::RestoreState(const VelSys::PreferencesGroupRef& group)
{
  if (!group)
    return;
  VelSys::PreferencesGroupRef state = group->GetSubGroup(kStateGroup);
  if (!state)
    return;
  // The current state is the default, so a group without the key changes nothing.
  const bool disclosed = state->GetBoolean(kStateKey, IsDisclosed());
  if (disclosed != IsDisclosed()) {
    mButton->SetDisclosed(disclosed);
    Update();
  }
}

void VelUIPaneDisclosableCustomView::SaveLayoutSelf()
{
  VelUIWindow* window = GetWindow();
  if (!window)
    return;
  VelSys::PreferencesGroupRef group = window->GetPreferencesGroup(false);
  if (!group)
    return;
  SaveState(group->AddSubGroup(GetStateGroupName()));
}

void VelUIPaneDisclosableCustomView::RestoreLayoutSelf()
{
  VelUIWindow* window = GetWindow();
  if (!window)
    return;
  VelSys::PreferencesGroupRef group = window->GetPreferencesGroup(true);
  if (!group)
    return;
  // A null subgroup needs no check here, since RestoreState returns on it.
  RestoreState(group->GetSubGroup(GetStateGroupName()));
}

} // namespace VelUI
