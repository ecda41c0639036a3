#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneSegmentedButtonImp.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIPaneImp.h"

namespace VelUI {

VelUIPaneSegmentedButtonImp::~VelUIPaneSegmentedButtonImp() = default;

VelUIPaneSegmentedButton::VelUIPaneSegmentedButton(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateSegmentedButtonImp(this))
{
  mSegmentedImp = RequireKindImp<VelUIPaneSegmentedButtonImp>(*this, "a segmented control");
  mSegmentedImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneSegmentedButton::~VelUIPaneSegmentedButton() = default;

unsigned int VelUIPaneSegmentedButton::GetClassID() const { return VelSys::FourCC("sgmt"); }

void VelUIPaneSegmentedButton::SetNumberOfSegments(int count) { mSegmentedImp->SetNumberOfSegments(count); }
void VelUIPaneSegmentedButton::SetLabel(int segment, const Uni16String& label) { mSegmentedImp->SetLabel(segment, label); }
void VelUIPaneSegmentedButton::SetImage(int segment, const VelUIDrawingImage* image) { mSegmentedImp->SetImage(segment, image); }
void VelUIPaneSegmentedButton::SetImage(int segment, const std::string& name, const std::string& prefix)
{
  mSegmentedImp->SetImage(segment, name, prefix);
}
void VelUIPaneSegmentedButton::SetBehavior(int segment, Behavior behavior) { mSegmentedImp->SetBehavior(segment, behavior); }
void VelUIPaneSegmentedButton::SetTooltip(int segment, const Uni16String& tooltip) { mSegmentedImp->SetTooltip(segment, tooltip); }
void VelUIPaneSegmentedButton::SetEnabled(int segment, bool enabled) { mSegmentedImp->SetEnabled(segment, enabled); }
void VelUIPaneSegmentedButton::Set(int segment, bool set) { mSegmentedImp->Set(segment, set); }
bool VelUIPaneSegmentedButton::IsEnabled(int segment) const { return mSegmentedImp->IsEnabled(segment); }
bool VelUIPaneSegmentedButton::IsSet(int segment) const { return mSegmentedImp->IsSet(segment); }

std::unique_ptr<VelUIPopupMenu> VelUIPaneSegmentedButton::CreatePopupMenu(int segment) const
{
  auto menu = std::make_unique<VelUIPopupMenu>();
  SetupPopupMenuSelf(*menu, segment);
  return menu;
}

void VelUIPaneSegmentedButton::SetupPopupMenuSelf(VelUIPopupMenu& menu, int segment) const
{
  BroadcastSetupPopupMenuParameters parameters(menu, segment);
  DoSendMessage(kSetupPopupMenuMessage, &parameters);
}

void VelUIPaneSegmentedButton::ExecutePopupMenuItemSelf(VelUIMenuItem& item)
{
  BroadcastPopupMenuItemParameter parameter(&item);
  DoSendMessage(kExecutePopupMenuMessage, &parameter);
}

} // namespace VelUI
