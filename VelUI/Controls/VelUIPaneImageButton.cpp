#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIImageComposition.h"
#include "VelUI/Controls/VelUIPaneImageButtonImp.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUITool.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Models/VelUIModel.h"
#include <algorithm>

namespace VelUI {

VelUIPaneImageButtonImp::~VelUIPaneImageButtonImp() = default;

namespace {

const VelUIDrawingImage* ImageLookUp(const std::string& name, const std::string& prefix)
{
  return VelUIResourceManager::Instance()->GetImage(name, prefix);
}

const VelUIDrawingImage* ImageLookUpOrBlend(const std::string& name, const char* suffix,
                                                             const std::string& prefix, const VelUIDrawingImage* icon,
                                                             const char* background, const VelUIDrawingImage* fallback)
{
  const std::string full = name + suffix;
  if (const VelUIDrawingImage* found = ImageLookUp(full, prefix))
    return found;
  const VelUIDrawingImage* backgroundImage = ImageLookUp(background, "VelUI");
  if (!backgroundImage)
    return fallback;
  VelUIDrawingImage* made = CreateBlendedImage(backgroundImage, icon);
  if (!made)
    return fallback;
  VelUIResourceManager::Instance()->CacheImage(made, full, prefix);
  return made;
}

const VelUIDrawingImage* ImageLookUpOrStore(const std::string& name, const char* suffix,
                                                             const std::string& prefix,
                                                             const std::function<VelUIDrawingImage*()>& make)
{
  const std::string full = name + suffix;
  if (const VelUIDrawingImage* found = ImageLookUp(full, prefix))
    return found;
  VelUIDrawingImage* made = make();
  if (made)
    VelUIResourceManager::Instance()->CacheImage(made, full, prefix);
  return made;
}

} // namespace

// ---- base -------------------------------------------------------------------------------

VelUIPaneImageButton::VelUIPaneImageButton(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateImageButtonImp(this))
{
  mImageButtonImp = RequireKindImp<VelUIPaneImageButtonImp>(*this, "an image button");
  mImageButtonImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  // Every press, release and move, so that a release outside ends the tracking.
  EnableMouseEvents(false);
}

VelUIPaneImageButton::~VelUIPaneImageButton() = default;

void VelUIPaneImageButton::SetImage(const std::string& name, const std::string& prefix)
{
  SetImageSelf(name, prefix);
  UpdateImageSize();
  Invalidate();
}

void VelUIPaneImageButton::UpdateImageSize()
{
  if (const VelUIDrawingImage* standard = GetStandardImageSelf()) {
    mImageWidth = standard->GetWidth();
    mImageHeight = standard->GetHeight();
  }
}

void VelUIPaneImageButton::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  width = mImageWidth;
  height = mImageHeight;
}

const VelUIDrawingImage* VelUIPaneImageButton::GetShownImage() const
{
  if (!IsDeepEnabled())
    return GetDisabledImageSelf();
  switch (mDrawState) {
  case kPressed:
    return GetPressedImageSelf();
  case kHover:
    return GetHoverImageSelf();
  case kNormal:
    return GetStandardImageSelf();
  default:
    return nullptr;
  }
}

void VelUIPaneImageButton::DrawSelf(const Rectangle&)
{
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const VelUIDrawingImage* image = GetShownImage();
  if (image && image->IsValid()) {
    drawing.DrawImage(*image);
  } else {
    const Rectangle& local = GetLocalBounds();
    const double width = local.right - local.left;
    const double height = local.bottom - local.top;
    drawing.BeginPath(4);
    drawing.MoveTo(0.5, 0.5);
    drawing.LineTo(width - 0.5, height - 0.5);
    drawing.MoveTo(width - 0.5, 0.5);
    drawing.LineTo(0.5, height - 0.5);
    drawing.EndPath();
    drawing.SetStrokeWidth(1.0);
    drawing.Draw(VelUIDrawingBase::kDrawStroke);
  }
  drawing.End();
}

void VelUIPaneImageButton::SetDrawState(std::uint32_t state)
{
  if (state == mDrawState)
    return;
  mDrawState = state;
  Invalidate();
}

void VelUIPaneImageButton::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  const Rectangle& clip = GetClipRect();
  const int vertical = static_cast<int>(parameters.vertical);
  const int horizontal = static_cast<int>(parameters.horizontal);
  const bool inside = vertical >= clip.top && vertical <= clip.bottom && horizontal >= clip.left &&
                      horizontal <= clip.right && IsDeepEnabled() && IsDeepVisible();
  if (!inside) {
    mTracking = false;
    return;
  }
  if (parameters.down) {
    SetDrawState(kPressed);
    mTracking = true;
  } else if (mTracking) {
    mDrawState = kHover;
    mTracking = false;
    const std::weak_ptr<const void> alive = GetLifeToken();
    DoHitAction({0, parameters.modifiers});
    if (!alive.expired())
      Invalidate();
  }
}

void VelUIPaneImageButton::MouseEnteredSelf(bool buttonHeld, unsigned int)
{
  if (!buttonHeld && mDrawState == kPressed) {
    // A press whose release never reached the button.
    mDrawState = kHover;
    mTracking = false;
    Invalidate();
  }
  if (IsEnabled())
    SetDrawState(mTracking ? kPressed : kHover);
}

void VelUIPaneImageButton::MouseExitedSelf(bool buttonHeld, unsigned int)
{
  if (!buttonHeld && mDrawState == kPressed) {
    mDrawState = kNormal;
    mTracking = false;
    Invalidate();
  }
  if (!IsEnabled())
    mDrawState = kNormal;
  else
    SetDrawState(kNormal);
}

void VelUIPaneImageButton::DoActivateSelf(bool) { Invalidate(); }
void VelUIPaneImageButton::EnableSelf() { Invalidate(); }
void VelUIPaneImageButton::DisableSelf() { Invalidate(); }

const VelUIDrawingImage* VelUIPaneImageButton::LookUp(const std::string& name, const std::string& prefix)
{
  return ImageLookUp(name, prefix);
}

const VelUIDrawingImage* VelUIPaneImageButton::LookUpOrBlend(const std::string& name, const char* suffix,
                                                             const std::string& prefix, const VelUIDrawingImage* icon,
                                                             const char* background, const VelUIDrawingImage* fallback)
{
  return ImageLookUpOrBlend(name, suffix, prefix, icon, background, fallback);
}

const VelUIDrawingImage* VelUIPaneImageButton::LookUpOrStore(const std::string& name, const char* suffix,
                                                             const std::string& prefix,
                                                             const std::function<VelUIDrawingImage*()>& make)
{
  return ImageLookUpOrStore(name, suffix, prefix, make);
}

// ---- push button ----------------------------------------------------------------------

VelUIPaneImagePushButton::VelUIPaneImagePushButton(VelUIPane* parent, unsigned int id) : VelUIPaneImageButton(parent, id) {}

VelUIPaneImagePushButton::VelUIPaneImagePushButton(VelUIPane* parent, unsigned int id, const std::string& name)
    : VelUIPaneImagePushButton(parent, id, name, std::string())
{
}

VelUIPaneImagePushButton::VelUIPaneImagePushButton(VelUIPane* parent, unsigned int id, const std::string& name,
                                                   const std::string& prefix)
    : VelUIPaneImageButton(parent, id)
{
  if (!name.empty())
    SetImage(name, prefix);
}

unsigned int VelUIPaneImagePushButton::GetClassID() const { return VelSys::FourCC("impb"); }

const VelUIDrawingImage* VelUIPaneImagePushButton::SetImageSelf(const std::string& name, const std::string& prefix)
{
  const VelUIDrawingImage* icon = LookUp(name, prefix);
  if (!icon)
    return nullptr;
  mStandard = LookUpOrBlend(name, "_Off", prefix, icon, "BackgroundOff", icon);
  mHover = LookUpOrBlend(name, "_Over", prefix, icon, "BackgroundOver", nullptr);
  mPressed = LookUpOrBlend(name, "_Pressed", prefix, icon, "BackgroundPressed", nullptr);
  const VelUIDrawingImage* standard = mStandard;
  mDisabled = LookUpOrStore(name, "_Disabled", prefix, [standard] { return CreateDisabledImage(standard); });
  return icon;
}

void VelUIPaneImagePushButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  if (gApplication)
    if (VelUIPane* focused = gApplication->GetFocusedPane())
      focused->DoValueFieldAccepted();
  DoSendMessage(kPaneUserValueMessage);
  VelUIPaneImageButton::DoHitActionSelf(parameters);
}

// ---- state images ---------------------------------------------------------------------

const VelUIDrawingImage* VelUIImageButtonStateImages::Load(const std::string& name, const std::string& prefix)
{
  const VelUIDrawingImage* icon = ImageLookUp(name, prefix);
  if (!icon)
    return nullptr;
  off = ImageLookUpOrBlend(name, "_Off", prefix, icon, "BackgroundOff", icon);
  hover = ImageLookUpOrBlend(name, "_Over", prefix, icon, "BackgroundOver", nullptr);
  pressed = ImageLookUpOrBlend(name, "_Pressed", prefix, icon, "BackgroundPressed", nullptr);
  on = ImageLookUpOrBlend(name, "_On", prefix, icon, "BackgroundOn", nullptr);
  const VelUIDrawingImage* offImage = off;
  const VelUIDrawingImage* onImage = on;
  mixed = ImageLookUpOrStore(name, "_Mixed", prefix, [=] { return CreateMixedImage(offImage, onImage); });
  const VelUIDrawingImage* mixedImage = mixed;
  disabledOff = ImageLookUpOrStore(name, "_DisabledOff", prefix, [=] { return CreateDisabledImage(offImage); });
  disabledOn = ImageLookUpOrStore(name, "_DisabledOn", prefix, [=] { return CreateDisabledImage(onImage); });
  disabledMixed = ImageLookUpOrStore(name, "_DisabledMixed", prefix, [=] { return CreateDisabledImage(mixedImage); });
  return icon;
}

const VelUIDrawingImage* VelUIImageButtonStateImages::Standard(std::uint32_t state) const
{
  const VelUIDrawingImage* const looks[] = {off, on, mixed};
  return state < 3 ? looks[state] : nullptr;
}

const VelUIDrawingImage* VelUIImageButtonStateImages::Hover(std::uint32_t state) const
{
  const VelUIDrawingImage* const looks[] = {hover, on, mixed};
  return state < 3 ? looks[state] : nullptr;
}

const VelUIDrawingImage* VelUIImageButtonStateImages::Disabled(std::uint32_t state) const
{
  const VelUIDrawingImage* const looks[] = {disabledOff, disabledOn, disabledMixed};
  return state < 3 ? looks[state] : nullptr;
}

// ---- radio button ---------------------------------------------------------------------

VelUIPaneImageRadioButton::VelUIPaneImageRadioButton(VelUIPane* parent, unsigned int id) : VelUIPaneImageButton(parent, id) {}

VelUIPaneImageRadioButton::VelUIPaneImageRadioButton(VelUIPane* parent, unsigned int id, const std::string& name)
    : VelUIPaneImageRadioButton(parent, id, name, std::string())
{
}

VelUIPaneImageRadioButton::VelUIPaneImageRadioButton(VelUIPane* parent, unsigned int id, const std::string& name,
                                                     const std::string& prefix)
    : VelUIPaneImageButton(parent, id)
{
  if (!name.empty())
    SetImage(name, prefix);
}

unsigned int VelUIPaneImageRadioButton::GetClassID() const { return VelSys::FourCC("imrb"); }

VelUIPaneImageRadioButton::Buttons VelUIPaneImageRadioButton::GetButtons() const
{
  Buttons buttons;
  const VelUIPane* parent = GetParent();
  if (!parent) {
    buttons.push_back(const_cast<VelUIPaneImageRadioButton*>(this));
    return buttons;
  }
  const unsigned int classID = GetClassID();
  for (unsigned int i = 0; i < parent->GetNrSubPanes(); ++i) {
    auto* child = const_cast<VelUIPane*>(parent->GetSubPane(i));
    if (child->GetClassID() == classID)
      if (auto* button = dynamic_cast<VelUIPaneImageRadioButton*>(child))
        buttons.push_back(button);
  }
  return buttons;
}

void VelUIPaneImageRadioButton::SetSelection(std::uint32_t state)
{
  if (state == mSelection)
    return;
  mSelection = state;
  Invalidate();
}

void VelUIPaneImageRadioButton::Select()
{
  if (IsSelected())
    return;
  for (VelUIPaneImageRadioButton* button : GetButtons())
    if (button != this) {
      button->SetSelection(kNotSelected);
      button->DeselectSelf();
    }
  mSelection = kSelected;
  Invalidate();
  SelectSelf();
  DoSendMessage(kPaneValueMessage);
}

void VelUIPaneImageRadioButton::Deselect()
{
  SetSelection(kNotSelected);
  DeselectSelf();
}

void VelUIPaneImageRadioButton::SetMixed() { SetSelection(kMixed); }

void VelUIPaneImageRadioButton::SelectByID(unsigned int id)
{
  for (VelUIPaneImageRadioButton* button : GetButtons())
    if (button->GetID() == id) {
      button->Select();
      return;
    }
}

void VelUIPaneImageRadioButton::SelectByIndex(unsigned int index)
{
  Buttons buttons = GetButtons();
  if (index < buttons.size())
    buttons[index]->Select();
}

void VelUIPaneImageRadioButton::ShowSeveral(const std::vector<bool>& listed)
{
  Buttons buttons = GetButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (listed[i]) {
      buttons[i]->SetSelection(kMixed);
    } else {
      buttons[i]->SetSelection(kNotSelected);
      buttons[i]->DeselectSelf();
    }
  }
  DoSendMessage(kPaneValueMessage);
}

void VelUIPaneImageRadioButton::SelectByID(const std::vector<unsigned int>& ids)
{
  if (ids.size() == 1) {
    SelectByID(ids.front());
    return;
  }
  ShowSeveral(ListedByID(GetButtons(), ids));
}

void VelUIPaneImageRadioButton::SelectByIndex(const std::vector<unsigned int>& indices)
{
  if (indices.size() == 1) {
    SelectByIndex(indices.front());
    return;
  }
  ShowSeveral(ListedByIndex(GetButtons().size(), indices));
}

int VelUIPaneImageRadioButton::GetIndexOfSelectedRadioButton() const
{
  Buttons buttons = GetButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->IsSelected())
      return static_cast<int>(i);
  return -1;
}

unsigned int VelUIPaneImageRadioButton::GetIDOfSelectedRadioButton() const
{
  for (VelUIPaneImageRadioButton* button : GetButtons())
    if (button->IsSelected())
      return button->GetID();
  return 0;
}

const VelUIDrawingImage* VelUIPaneImageRadioButton::SetImageSelf(const std::string& name, const std::string& prefix)
{
  return mImages.Load(name, prefix);
}

std::uint32_t VelUIPaneImageRadioButton::LookState() const
{
  switch (mSelection) {
  case kSelected:
    return 1;
  case kNotSelected:
    return 0;
  case kMixed:
    return 2;
  default:
    return 3;
  }
}

const VelUIDrawingImage* VelUIPaneImageRadioButton::GetStandardImageSelf() const { return mImages.Standard(LookState()); }

const VelUIDrawingImage* VelUIPaneImageRadioButton::GetHoverImageSelf() const { return mImages.Hover(LookState()); }

const VelUIDrawingImage* VelUIPaneImageRadioButton::GetDisabledImageSelf() const { return mImages.Disabled(LookState()); }

void VelUIPaneImageRadioButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  if (!IsSelected()) {
    Select();
    DoSendMessage(kPaneUserValueMessage);
  }
  VelUIPaneImageButton::DoHitActionSelf(parameters);
}

// ---- tool button ----------------------------------------------------------------------

VelUIPaneImageToolButton::VelUIPaneImageToolButton(VelUIPane* parent, unsigned int id) : VelUIPaneImageRadioButton(parent, id) {}

unsigned int VelUIPaneImageToolButton::GetClassID() const { return VelSys::FourCC("tlbt"); }

void VelUIPaneImageToolButton::SelectSelf() { VelUITool::SetCurrentTool(mTool); }

void VelUIPaneImageToolButton::HandleEvent(VelUIEvent& event)
{
  if (!mTool)
    return;
  if (event.GetType() == VelSys::FourCC("keyd"))
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event); key && mTool->IsCommandKey(*key)) {
      Select();
      event.Handled();
      return;
    }
  VelUIPaneImageRadioButton::HandleEvent(event);
}

// ---- toggle button --------------------------------------------------------------------

VelUIPaneImageToggleButton::VelUIPaneImageToggleButton(VelUIPane* parent, unsigned int id)
    : VelUIPaneImageToggleButton(parent, id, std::string(), std::string())
{
}

VelUIPaneImageToggleButton::VelUIPaneImageToggleButton(VelUIPane* parent, unsigned int id, const std::string& name)
    : VelUIPaneImageToggleButton(parent, id, name, std::string())
{
}

VelUIPaneImageToggleButton::VelUIPaneImageToggleButton(VelUIPane* parent, unsigned int id, const std::string& name,
                                                       const std::string& prefix)
    : VelUIPaneImageButton(parent, id), mConvertor(std::make_unique<VelUIDefaultTristateConvertor>())
{
  if (!name.empty())
    SetImage(name, prefix);
}

VelUIPaneImageToggleButton::~VelUIPaneImageToggleButton() = default;

unsigned int VelUIPaneImageToggleButton::GetClassID() const { return VelSys::FourCC("imtb"); }

void VelUIPaneImageToggleButton::UpdateSelectionState(SelectionState state)
{
  if (state == mSelection)
    return;
  mSelection = state;
  DoSendMessage(kPaneValueMessage);
  Invalidate();
}

void VelUIPaneImageToggleButton::SetSelectionState(SelectionState state)
{
  if (state == mSelection)
    return;
  UpdateSelectionState(state);
  UpdateModel();
}

void VelUIPaneImageToggleButton::UpdateModel()
{
  if (mConvertor && mModel)
    mConvertor->SetState(*mModel, VelUIPaneCheckBox::ToTristate(mSelection));
}

void VelUIPaneImageToggleButton::ReadModel()
{
  if (mConvertor && mModel)
    UpdateSelectionState(static_cast<SelectionState>(VelUIPaneCheckBox::FromTristate(mConvertor->GetState(*mModel))));
}

void VelUIPaneImageToggleButton::Update() { ReadModel(); }

void VelUIPaneImageToggleButton::SetModel(VelUIModel* model)
{
  if (model != mModel) {
    RebindModel(*this, mModel, model);
    mModel = model;
  }
  ReadModel();
}

void VelUIPaneImageToggleButton::SetConvertor(VelUITristateConvertor* convertor)
{
  if (ReplaceOwned(mConvertor, convertor))
    ReadModel();
}

bool VelUIPaneImageToggleButton::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                     VelSys::BroadcastParameter* parameter)
{
  if (message == kModelChangedMessage && mModel && sender == mModel)
    ReadModel();
  ForgetDestroyedModel(mModel, sender, message);
  return VelUIPaneImageButton::ListenToMessageSelf(sender, message, parameter);
}

const VelUIDrawingImage* VelUIPaneImageToggleButton::SetImageSelf(const std::string& name, const std::string& prefix)
{
  return mImages.Load(name, prefix);
}

const VelUIDrawingImage* VelUIPaneImageToggleButton::GetStandardImageSelf() const { return mImages.Standard(mSelection); }

const VelUIDrawingImage* VelUIPaneImageToggleButton::GetHoverImageSelf() const { return mImages.Hover(mSelection); }

const VelUIDrawingImage* VelUIPaneImageToggleButton::GetDisabledImageSelf() const { return mImages.Disabled(mSelection); }

void VelUIPaneImageToggleButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  if (mSelection == kOff)
    SetSelectionState(kOn);
  else if (mSelection == kOn || mSelection == kMixed)
    SetSelectionState(kOff);
  DoSendMessage(kPaneUserValueMessage);
  UpdateModel();
  VelUIPaneImageButton::DoHitActionSelf(parameters);
}

} // namespace VelUI
