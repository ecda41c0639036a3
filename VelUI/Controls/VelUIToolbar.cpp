#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIToolbarImp.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <string>

namespace VelUI {

using VelSys::FourCC;
using VelSys::PreferencesGroup;

VelUIToolbarItem::~VelUIToolbarItem() = default;

VelUIToolbarArea::VelUIToolbarArea() : VelUIToolbarItem(FourCC("tare"), FourCC("area")) {}
std::unique_ptr<VelUIToolbarItem> VelUIToolbarArea::Clone() const { return std::make_unique<VelUIToolbarArea>(*this); }

VelUIToolbarFlexibleArea::VelUIToolbarFlexibleArea() : VelUIToolbarItem(FourCC("tfar"), FourCC("fare")) {}
std::unique_ptr<VelUIToolbarItem> VelUIToolbarFlexibleArea::Clone() const
{
  return std::make_unique<VelUIToolbarFlexibleArea>(*this);
}

VelUIToolbarDivider::VelUIToolbarDivider() : VelUIToolbarItem(FourCC("tdiv"), FourCC("divi")) {}
std::unique_ptr<VelUIToolbarItem> VelUIToolbarDivider::Clone() const { return std::make_unique<VelUIToolbarDivider>(*this); }

VelUIToolbar::VelUIToolbar(uint32_t id) : mID(id), mImp(VelUIImpFactory::Instance()->CreateToolbarImp(this)) {}

VelUIToolbar::~VelUIToolbar() = default;

void VelUIToolbar::SetStyle(Style style)
{
  if (mImp)
    mImp->SetStyle(style);
}

void VelUIToolbar::SetSize(Size size)
{
  if (mImp)
    mImp->SetSize(size);
}

void VelUIToolbar::SetCustomizable(bool customizable)
{
  if (mImp)
    mImp->SetCustomizable(customizable);
}

void VelUIToolbar::Add(std::unique_ptr<VelUIToolbarItem> item)
{
  if (mImp && item)
    mImp->Add(std::move(item));
}

void VelUIToolbar::SetDefaultSet(const ItemIDs& ids)
{
  if (mImp)
    mImp->SetDefaultSet(ids);
}

void VelUIToolbar::SetVisibleSet(const ItemIDs& ids)
{
  if (mImp)
    mImp->SetVisibleSet(ids);
}

void VelUIToolbar::Update(VelUIWindow& window)
{
  if (mImp)
    mImp->Update(window);
}

VelUIToolbar::Style VelUIToolbar::GetStyle() const { return mImp ? mImp->GetStyle() : kStyleIconOnly; }

VelUIToolbar::Size VelUIToolbar::GetSize() const { return mImp ? mImp->GetSize() : kSizeNormal; }

VelUIToolbarImp* GetToolbarImp(const VelUIToolbar& toolbar) { return toolbar.GetImp(); }

// Saved state ----------------------------------------------------------------------------------

namespace {

const char* const kToolbarsGroup = "Toolbars";
const char* const kToolbarGroup = "Toolbar";
const char* const kStyleKey = "Style";
const char* const kSizeKey = "Size";
const char* const kIDKey = "ID";

std::string FourCharacters(uint32_t code)
{
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code)};
}

std::string PositionGroupName(std::size_t position) { return "Index=" + std::to_string(position); }

VelUIToolbar::Style StyleFromText(const std::string& text)
{
  if (text == "IconOnly")
    return VelUIToolbar::kStyleIconOnly;
  if (text == "LabelOnly")
    return VelUIToolbar::kStyleLabelOnly;
  return VelUIToolbar::kStyleIconAndLabel;
}

const char* TextFromStyle(VelUIToolbar::Style style)
{
  switch (style) {
  case VelUIToolbar::kStyleIconOnly:
    return "IconOnly";
  case VelUIToolbar::kStyleLabelOnly:
    return "LabelOnly";
  default:
    return "IconAndLabel";
  }
}

} // namespace

std::shared_ptr<PreferencesGroup> VelUIToolbar::GetPreferencesGroup(bool lookUpOnly) const
{
  std::shared_ptr<PreferencesGroup> group = GetVelUISettingsBaseGroup();
  for (const std::string& name : {std::string(kToolbarsGroup), FourCharacters(mID)}) {
    if (!group)
      break;
    group = lookUpOnly ? group->GetSubGroup(name) : group->AddSubGroup(name);
  }
  return group;
}

void VelUIToolbar::RestoreState() { RestoreState(GetPreferencesGroup(true)); }

void VelUIToolbar::RestoreState(const std::shared_ptr<PreferencesGroup>& group)
{
  const std::shared_ptr<PreferencesGroup> toolbar = group ? group->GetSubGroup(kToolbarGroup) : nullptr;
  if (!toolbar)
    return;
  ItemIDs ids;
  for (std::size_t position = 0;; ++position) {
    const std::shared_ptr<PreferencesGroup> entry = toolbar->GetSubGroup(PositionGroupName(position));
    if (!entry)
      break;
    ids.push_back(static_cast<uint32_t>(entry->GetInteger(kIDKey)));
  }
  SetVisibleSet(ids);
  SetStyle(StyleFromText(toolbar->GetString(kStyleKey)));
  SetSize(toolbar->GetString(kSizeKey) == "Small" ? kSizeSmall : kSizeNormal);
}

void VelUIToolbar::SaveState() const { SaveState(GetPreferencesGroup(false)); }

void VelUIToolbar::SaveState(const std::shared_ptr<PreferencesGroup>& group) const
{
  if (!group)
    return;
  const ItemIDs ids = mImp ? mImp->GetVisibleSet() : ItemIDs();
  // Emptied first, so that no position of an earlier, longer row survives.
  group->RemoveSubGroup(kToolbarGroup);
  const std::shared_ptr<PreferencesGroup> toolbar = group->AddSubGroup(kToolbarGroup);
  toolbar->SetString(kStyleKey, TextFromStyle(GetStyle()));
  toolbar->SetString(kSizeKey, GetSize() == kSizeSmall ? "Small" : "Normal");
  for (std::size_t position = 0; position < ids.size(); ++position)
    toolbar->AddSubGroup(PositionGroupName(position))->SetInteger(kIDKey, static_cast<int32_t>(ids[position]));
}

} // namespace VelUI
