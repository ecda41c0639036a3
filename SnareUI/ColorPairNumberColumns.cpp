#include "SnareUI/ColorPairNumberColumns.h"
#include "SnareUI/PaneStringView.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"

namespace SnareUI {

using ChromaDuoLib::ColorPairs::ColorPairModel;
using ChromaDuoLib::ColorPairs::Property;

// Value adapters --------------------------------------------------------------------------------

RowValueUnitModelAdapter::RowValueUnitModelAdapter(const VelSys::Unit& unit, VelUI::VelUIModel* row, ColorPairModel* pair,
                                                   IgnoreTest ignore, Property property, double value)
    : VelUIUnitModel(unit), mPair(pair), mRow(row), mIgnore(std::move(ignore)), mProperty(property), mValue(value)
{
}

RowValueUnitModelAdapter::~RowValueUnitModelAdapter() = default;

void RowValueUnitModelAdapter::SetValue(double value)
{
  if (value == mValue)
    return;
  mValue = value;
  if (mChanged)
    mChanged(ToCallbackValue(value));
}

bool RowValueUnitModelAdapter::IsModified() const
{
  if (auto* hit = dynamic_cast<const EdgeModelAdapter*>(mRow))
    return hit->HasPropertyChanged(mProperty);
  if (auto* pair = dynamic_cast<const ColorPairModelAdapter*>(mRow))
    return AnyHitChanged(*pair, mIgnore, mProperty);
  return false;
}

DistanceUnitModelAdapter::DistanceUnitModelAdapter(EdgeModelAdapter* hit)
    : RowValueUnitModelAdapter(VelSys::GetPointUnit(), hit, hit->GetColorPair(), nullptr, Property::TrapDistance,
                               hit->GetColorPair()->GetTrapDistance())
{
}

DistanceUnitModelAdapter::DistanceUnitModelAdapter(ColorPairModelAdapter* pair, IgnoreTest ignore)
    : RowValueUnitModelAdapter(VelSys::GetPointUnit(), pair, pair->GetColorPair(), std::move(ignore),
                               Property::TrapDistance, pair->GetColorPair()->GetTrapDistance())
{
}

IntensityUnitModelAdapter::IntensityUnitModelAdapter(EdgeModelAdapter* hit)
    : RowValueUnitModelAdapter(VelSys::GetPercentageUnit(), hit, hit->GetColorPair(), nullptr, Property::Opacity,
                               hit->GetColorPair()->GetOpacity() * 100.0)
{
}

IntensityUnitModelAdapter::IntensityUnitModelAdapter(ColorPairModelAdapter* pair, IgnoreTest ignore)
    : RowValueUnitModelAdapter(VelSys::GetPercentageUnit(), pair, pair->GetColorPair(), std::move(ignore),
                               Property::Opacity, pair->GetColorPair()->GetOpacity() * 100.0)
{
}

// Cells -----------------------------------------------------------------------------------------

ColorPairValuePane::ColorPairValuePane(VelUI::VelUIPane* parent, IgnoreTest ignore, ValueCallback changed)
    : VelUIPaneContaining(parent, 0u), mIgnore(std::move(ignore)), mChanged(std::move(changed))
{
}

ColorPairValuePane::~ColorPairValuePane()
{
  if (mText)
    mText->SetModel(nullptr);
}

void ColorPairValuePane::Build(PaneStringView* text)
{
  mText = text;
  mText->SetTextAlignment(VelUI::kTextAlignRight);
  mMark = new VelUI::VelUIPaneStaticTextLightweight(this, 0u);
  mMark->SetPrototypeText(Localize("COLOR PAIR DIALOG/MODIFICATION MARK"));
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  layout->AddItem(mText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  layout->AddItem(new VelUI::VelUIAreaLayout(2, 0), 0);
  layout->AddItem(mMark, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  layout->AddItem(new VelUI::VelUIAreaLayout(7, 0), 0);
  SetLayout(layout);
}

void ColorPairValuePane::SetModel(VelUI::VelUIModel* model)
{
  std::unique_ptr<RowValueUnitModelAdapter> old = std::move(mAdapter);
  mAdapter = MakeAdapter(model);
  if (mAdapter) {
    mAdapter->SetChangeCallback(mChanged);
    mMark->SetText(mAdapter->IsModified() ? Localize("COLOR PAIR DIALOG/MODIFICATION MARK") : Uni16String());
  } else {
    mMark->SetText(Uni16String());
  }
  mText->SetModel(mAdapter.get());
  // The adapter shown before goes once nothing shows it.
}

namespace {
VelUI::VelUIStringConvertor* LengthConvertor()
{
  const std::string& quantity = VelSys::GetLengthQuantityName();
  return new VelUI::VelUIDefaultStringConvertor(new VelUI::VelUIUnitModelFormatter(quantity, 2),
                                                new VelUI::VelUIUnitModelParser(quantity));
}
} // namespace

ColorPairDistancePane::ColorPairDistancePane(VelUI::VelUIPane* parent, IgnoreTest ignore, ValueCallback changed)
    : ColorPairValuePane(parent, std::move(ignore), std::move(changed))
{
  auto* text = new PaneStringView(this, 0u);
  text->SetConvertor(LengthConvertor());
  text->SetFormatter(new VelUI::VelUIUnitModelFormatter(VelSys::GetLengthQuantityName(), 2));
  text->SetPrototypeText(VelSys::Uni16StringFromUTF8("0.02 Pica Pt"));
  Build(text);
  VelSys::QuantityManager::Instance()->AddListener(this);
}

ColorPairDistancePane::~ColorPairDistancePane() { VelSys::QuantityManager::Instance()->RemoveListener(this); }

std::unique_ptr<RowValueUnitModelAdapter> ColorPairDistancePane::MakeAdapter(VelUI::VelUIModel* row) const
{
  if (auto* hit = dynamic_cast<EdgeModelAdapter*>(row))
    return std::make_unique<DistanceUnitModelAdapter>(hit);
  if (auto* pair = dynamic_cast<ColorPairModelAdapter*>(row))
    return std::make_unique<DistanceUnitModelAdapter>(pair, mIgnore);
  return nullptr;
}

bool ColorPairDistancePane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  if (message == VelSys::FourCC("QquC"))
    mText->SetModel(mAdapter.get());
  return ColorPairValuePane::ListenToMessageSelf(sender, message, parameter);
}

ColorPairIntensityPane::ColorPairIntensityPane(VelUI::VelUIPane* parent, IgnoreTest ignore, ValueCallback changed)
    : ColorPairValuePane(parent, std::move(ignore), std::move(changed))
{
  const VelSys::Unit& percent = VelSys::GetPercentageUnit();
  auto* text = new PaneStringView(this, 0u);
  text->SetConvertor(new VelUI::VelUIDefaultStringConvertor(new VelUI::VelUIUnitModelFormatter(percent, 0, 2),
                                                            new VelUI::VelUIUnitModelParser(percent)));
  text->SetFormatter(new VelUI::VelUIUnitModelFormatter(percent, 0, 2));
  text->SetPrototypeText(VelSys::Uni16StringFromUTF8("100.00 %"));
  Build(text);
}

std::unique_ptr<RowValueUnitModelAdapter> ColorPairIntensityPane::MakeAdapter(VelUI::VelUIModel* row) const
{
  if (auto* hit = dynamic_cast<EdgeModelAdapter*>(row))
    return std::make_unique<IntensityUnitModelAdapter>(hit);
  if (auto* pair = dynamic_cast<ColorPairModelAdapter*>(row))
    return std::make_unique<IntensityUnitModelAdapter>(pair, mIgnore);
  return nullptr;
}

VelUI::VelUIPane* ColorPairDistanceRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  return new ColorPairDistancePane(parent, mIgnore, mChanged);
}

void ColorPairDistanceRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  static_cast<ColorPairDistancePane&>(pane).SetModel(model);
}

VelUI::VelUIPane* ColorPairIntensityRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  return new ColorPairIntensityPane(parent, mIgnore, mChanged);
}

void ColorPairIntensityRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  static_cast<ColorPairIntensityPane&>(pane).SetModel(model);
}

// Hits and sorting --------------------------------------------------------------------------------

Uni16String ColorPairHitsFormatter::GetString(const VelUI::VelUIModel& model) const
{
  if (auto* pair = dynamic_cast<const ColorPairModelAdapter*>(&model))
    return VelSys::SInt32ToUni16String(mCount ? mCount(pair) : pair->GetCount());
  return Uni16String();
}

bool HitRowsLess(const VelUI::VelUIPaneTreeView& view, const EdgeModelAdapter& a, const EdgeModelAdapter& b)
{
  return (a.GetIndex() < b.GetIndex()) != view.IsSortInverted();
}

bool ColorPairHitsComparator::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  auto* pairA = dynamic_cast<const ColorPairModelAdapter*>(&a);
  auto* pairB = dynamic_cast<const ColorPairModelAdapter*>(&b);
  if (pairA && pairB)
    return mCount(pairA) < mCount(pairB);
  auto* hitA = dynamic_cast<const EdgeModelAdapter*>(&a);
  auto* hitB = dynamic_cast<const EdgeModelAdapter*>(&b);
  if (hitA && hitB)
    return HitRowsLess(*mView, *hitA, *hitB);
  return false;
}

bool ColorPairDistanceComparator::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  auto* pairA = dynamic_cast<const ColorPairModelAdapter*>(&a);
  auto* pairB = dynamic_cast<const ColorPairModelAdapter*>(&b);
  if (pairA && pairB) {
    auto distance = [](const ColorPairModel& pair) {
      return pair.HasProperty(Property::TrapDistance) ? pair.GetTrapDistance() : 0.0;
    };
    return distance(*pairA->GetColorPair()) < distance(*pairB->GetColorPair());
  }
  auto* hitA = dynamic_cast<const EdgeModelAdapter*>(&a);
  auto* hitB = dynamic_cast<const EdgeModelAdapter*>(&b);
  if (hitA && hitB)
    return HitRowsLess(*mView, *hitA, *hitB);
  return false;
}

} // namespace SnareUI
