#include "PanelKitLib/UnitEdits.h"

#include "VelSys/QuantityManager.h"
#include "VelSys/VelMath.h"
#include "VelUI/Models/VelUIStringConvertor.h"

namespace {

// Format flag 2 of the unit formatter; the unit formatter passes it on unread.
constexpr int kUnitFormatFlags = 2;

} // namespace

UnitEditBase::UnitEditBase(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link, std::string quantity,
                           std::unique_ptr<VelUI::VelUIUnitModel> model)
    : Halix::PaneEditEntry(parent, link, kModeNormal), mQuantity(std::move(quantity)), mModel(std::move(model))
{
  UpdateUnit();
  SetModel(mModel.get());
  VelSys::QuantityManager::Instance()->AddListener(this);
}

UnitEditBase::~UnitEditBase() { SetModel(nullptr); }

void UnitEditBase::UpdateString() { mModel->NotifyModelChanged(); }

void UnitEditBase::UpdateUnit()
{
  const VelSys::QuantityManager& quantities = *VelSys::QuantityManager::Instance();
  const VelSys::Unit unit = quantities.GetUnit(mQuantity);
  const int precision = quantities.GetPrecision(mQuantity);
  const unsigned int decimals = precision >= 0 ? static_cast<unsigned int>(precision) : 1;
  SetConvertor(new VelUI::VelUIDefaultStringConvertor(
      new VelUI::VelUIUnitModelFormatter(unit, decimals, kUnitFormatFlags),
      new VelUI::VelUIUnitModelArithmeticParser(unit)));
}

bool UnitEditBase::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                       VelSys::BroadcastParameter* parameter)
{
  if (message == VelSys::kQuantityChangedMessage) {
    const auto* name = dynamic_cast<const VelSys::BroadcastSingleParameter<std::string>*>(parameter);
    if (name != nullptr && name->GetValue() == mQuantity) {
      UpdateUnit();
      return true;
    }
  }
  return Halix::PaneEditEntry::ListenToMessageSelf(sender, message, parameter);
}

TextUnitEdit::TextUnitEdit(VelUI::VelUIPane* parent, int& value, Halix::ParameterLinkModel* link)
    : UnitEditBase(parent, link, VelSys::GetFontSizeQuantityName(), std::make_unique<DistanceModel>(value, false))
{
}

void TextUnitEdit::SetMinValue(double value)
{
  static_cast<DistanceModel&>(GetUnitModel()).SetMinimum(VelSys::iround(value));
}

UnitDistanceEdit::UnitDistanceEdit(VelUI::VelUIPane* parent, int& value, Halix::ParameterLinkModel* link, bool none)
    : UnitEditBase(parent, link, VelSys::GetLengthQuantityName(), std::make_unique<DistanceModel>(value, none))
{
}

void UnitDistanceEdit::SetMinValue(double value)
{
  static_cast<DistanceModel&>(GetUnitModel()).SetMinimum(VelSys::iround(value));
}

void UnitDistanceEdit::SetMaxValue(double value)
{
  static_cast<DistanceModel&>(GetUnitModel()).SetMaximum(VelSys::iround(value));
}

UnitDistanceDoubleEdit::UnitDistanceDoubleEdit(VelUI::VelUIPane* parent, double& value, const VelSys::Unit& unit,
                                               Halix::ParameterLinkModel* link)
    : UnitEditBase(parent, link, VelSys::GetLengthQuantityName(), std::make_unique<DistanceDoubleModel>(value, unit))
{
}

void UnitDistanceDoubleEdit::SetMinValue(double value)
{
  static_cast<DistanceDoubleModel&>(GetUnitModel()).SetMinimum(value);
}
