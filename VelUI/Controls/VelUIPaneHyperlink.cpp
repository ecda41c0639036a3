#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneHyperlinkImp.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Models/VelUIBoolModel.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Launcher.h"

namespace VelUI {

VelUIPaneHyperlinkImp::~VelUIPaneHyperlinkImp() = default;
VelUIPaneIconButtonImp::~VelUIPaneIconButtonImp() = default;
VelUIPaneBusyIndicatorImp::~VelUIPaneBusyIndicatorImp() = default;

// ---- hyperlink ------------------------------------------------------------------------

VelUIPaneHyperlink::VelUIPaneHyperlink(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateHyperlinkImp(this))
{
  mHyperlinkImp = RequireKindImp<VelUIPaneHyperlinkImp>(*this, "a hyperlink");
  mHyperlinkImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  SetCursorID(10); // the pointing hand
}

VelUIPaneHyperlink::VelUIPaneHyperlink(VelUIPane* parent, unsigned int id, const Uni16String& text)
    : VelUIPaneHyperlink(parent, id, text, std::string())
{
}

VelUIPaneHyperlink::VelUIPaneHyperlink(VelUIPane* parent, unsigned int id, const Uni16String& text, const std::string& url)
    : VelUIPaneHyperlink(parent, id)
{
  SetText(text);
  mUrl = url;
}

VelUIPaneHyperlink::~VelUIPaneHyperlink() = default;

unsigned int VelUIPaneHyperlink::GetClassID() const { return VelSys::FourCC("hype"); }

void VelUIPaneHyperlink::SetColor(const VelUIRGBColor& color)
{
  mColor = color;
  mHyperlinkImp->UpdateColor();
}

void VelUIPaneHyperlink::DoHitActionSelf(const HitActionParameters& parameters)
{
  VelSys::Launcher::OpenURL(VelSys::FileSpecURL(mUrl));
  VelUIPane::DoHitActionSelf(parameters);
}

// ---- icon button ----------------------------------------------------------------------

VelUIPaneIconButton::VelUIPaneIconButton(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateIconButtonImp(this))
{
  mIconImp = RequireKindImp<VelUIPaneIconButtonImp>(*this, "an icon button");
  mIconImp->Create(parent, GetContentAdjustedLocalBounds(), VelUIResourceManager::Instance()->GetImage(name, prefix));
  InitPane();
}

VelUIPaneIconButton::~VelUIPaneIconButton() = default;

unsigned int VelUIPaneIconButton::GetClassID() const { return VelSys::FourCC("icob"); }

void VelUIPaneIconButton::SetImage(const std::string& name, const std::string& prefix)
{
  mIconImp->SetImage(VelUIResourceManager::Instance()->GetImage(name, prefix));
}

void VelUIPaneIconButton::SetBehavior(Behavior behavior) { mIconImp->SetBehavior(behavior); }
void VelUIPaneIconButton::SetSelectionState(bool selected) { mIconImp->SetSelectionState(selected); }
bool VelUIPaneIconButton::GetSelectionState() const { return mIconImp->GetSelectionState(); }

std::unique_ptr<VelUIPopupMenu> VelUIPaneIconButton::CreatePopupMenu() const { return std::make_unique<VelUIPopupMenu>(); }

void VelUIPaneIconButton::SetupPopupMenuSelf(VelUIPopupMenu& menu) const
{
  BroadcastSetupPopupMenuParameters parameters(menu, 0);
  DoSendMessage(kSetupPopupMenuMessage, &parameters);
}

void VelUIPaneIconButton::ExecutePopupMenuItemSelf(VelUIMenuItem* item)
{
  BroadcastPopupMenuItemParameter parameter(item);
  DoSendMessage(kExecutePopupMenuMessage, &parameter);
}

// ---- busy indicator -------------------------------------------------------------------

VelUIPaneBusyIndicator::VelUIPaneBusyIndicator(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateBusyIndicatorImp(this)),
      mAlive(std::make_shared<std::atomic<bool>>(true))
{
  mBusyImp = RequireKindImp<VelUIPaneBusyIndicatorImp>(*this, "a busy indicator");
  mBusyImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneBusyIndicator::~VelUIPaneBusyIndicator() { mAlive->store(false); }

unsigned int VelUIPaneBusyIndicator::GetClassID() const { return VelSys::FourCC("busy"); }

void VelUIPaneBusyIndicator::Animate() { mBusyImp->Animate(); }

namespace {

constexpr unsigned int kBusyReadoutEventType = VelSys::FourCC("busr");

// What a report asks of the indicator, read on the reporting thread.
class BusyReadoutEvent : public VelUIEvent {
public:
  BusyReadoutEvent(bool setup, bool busy) : VelUIEvent(kBusyReadoutEventType), setup(setup), busy(busy) {}
  const bool setup;
  const bool busy;
};

} // namespace

void VelUIPaneBusyIndicator::HandleEvent(VelUIEvent& event)
{
  if (auto* readout = dynamic_cast<BusyReadoutEvent*>(&event)) {
    if (readout->setup)
      SetVisible(readout->busy);
    if (readout->setup || readout->busy)
      Animate();
    event.Handled();
    return;
  }
  VelUIPane::HandleEvent(event);
}

void VelUIPaneBusyIndicator::DoSetupStatusReadoutSelf()
{
  SendOrPostPaneEvent(*this, mAlive, new BusyReadoutEvent(true, GetCurrentProgressRecord().busy));
}

void VelUIPaneBusyIndicator::DoUpdateStatusReadoutSelf()
{
  if (GetCurrentProgressRecord().busy)
    SendOrPostPaneEvent(*this, mAlive, new BusyReadoutEvent(false, true));
}

// ---- bool image toggle view -----------------------------------------------------------

VelUIBoolImageToggleView::VelUIBoolImageToggleView(VelUIPane* parent, unsigned int id, const std::string& name)
    : VelUIBoolImageToggleView(parent, id, name, std::string(), Uni16String())
{
}

VelUIBoolImageToggleView::VelUIBoolImageToggleView(VelUIPane* parent, unsigned int id, const std::string& name,
                                                   const std::string& prefix)
    : VelUIBoolImageToggleView(parent, id, name, prefix, Uni16String())
{
}

VelUIBoolImageToggleView::VelUIBoolImageToggleView(VelUIPane* parent, unsigned int id, const std::string& name,
                                                   const std::string& prefix, const Uni16String& tooltip)
    : VelUIPaneContaining(parent, id)
{
  auto* layout = new VelUIBorderLayout(5, 5);
  mButton = new VelUIPaneImageToggleButton(this, 0, name, prefix);
  mButton->SetTooltip(tooltip);
  layout->SetCenter(mButton, kSizeHintStandard, kSizeHintStandard);
  SetLayout(layout);
}

VelUIBoolImageToggleView::~VelUIBoolImageToggleView() = default;

void VelUIBoolImageToggleView::SetConvertor(VelUIBoolConvertor* convertor)
{
  if (convertor == mConvertor)
    return;
  delete mConvertor;
  mConvertor = convertor;
}

void VelUIBoolImageToggleView::SetModel(VelUIModel* model)
{
  mModel = model;
  UpdateView();
}

void VelUIBoolImageToggleView::UpdateView()
{
  using State = VelUIPaneImageToggleButton::SelectionState;
  if (!mModel) {
    mButton->SetSelectionState(State::kMixed);
    return;
  }
  const bool value = mConvertor ? mConvertor->GetBool(*mModel) : static_cast<const VelUIBoolModel&>(*mModel).GetBool();
  mButton->SetSelectionState(value ? State::kOn : State::kOff);
}

void VelUIBoolImageToggleView::UpdateModel()
{
  if (!mModel)
    return;
  const bool value = mButton->IsSelected();
  if (mConvertor)
    mConvertor->SetBool(*mModel, value);
  else
    static_cast<VelUIBoolModel&>(*mModel).SetBool(value);
}

bool VelUIBoolImageToggleView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                   VelSys::BroadcastParameter* parameter)
{
  if (sender == mButton && message == kPaneValueMessage) {
    UpdateModel();
    return true;
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
