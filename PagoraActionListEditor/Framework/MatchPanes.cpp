#include "Framework/MatchPanes.h"

#include "Framework/MatchColorSeparationModel.h"
#include "Framework/MatchLayerModel.h"
#include "PanelKitLib/PaneListView.h"
#include "VelGenLib/Numbers.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

#include <charconv>
#include <optional>
#include <string>

namespace Halix {

namespace {

using PagoraProcessor::MatchColorSeparationModel;
using PagoraProcessor::MatchLayerModel;

Uni16String Text(const char* key) { return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string()); }

// The item's name.
class NameConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    if (const auto* item = dynamic_cast<const MatchColorSeparationModel*>(&model))
      return item->GetString();
    if (const auto* item = dynamic_cast<const MatchLayerModel*>(&model))
      return item->GetString();
    return Uni16String();
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    if (auto* item = dynamic_cast<MatchColorSeparationModel*>(&model))
      item->SetString(text);
    else if (auto* item = dynamic_cast<MatchLayerModel*>(&model))
      item->SetString(text);
  }
};

void SetupList(PaneListView& view, int columns, int rows)
{
  view.SetInnerDragAndDropEnabled(true);
  view.SetAcceptDrops(true);
  view.SetNumberOfColumns(columns);
  view.SetShowHeader(true);
  for (int column = 0; column < columns; ++column)
    view.SetColumnSelectable(column, false);
  view.GetFrame()->SetPreferedSize(0, static_cast<unsigned int>(rows * view.GetRowHeight()));
}

} // namespace

VelUI::VelUITristateModel::Tristate OverPrintConvertor::GetState(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const MatchColorSeparationModel*>(&model);
  return item != nullptr && item->GetOverprint() ? VelUI::VelUITristateModel::kOn : VelUI::VelUITristateModel::kOff;
}

void OverPrintConvertor::SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state)
{
  auto* item = dynamic_cast<MatchColorSeparationModel*>(&model);
  if (item != nullptr && state != VelUI::VelUITristateModel::kMixed)
    item->SetOverprint(state == VelUI::VelUITristateModel::kOn);
}

VelUI::VelUITristateModel::Tristate MatchLayerConvertor::GetState(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const MatchLayerModel*>(&model);
  return item != nullptr && item->IsMatching() ? VelUI::VelUITristateModel::kOn : VelUI::VelUITristateModel::kOff;
}

void MatchLayerConvertor::SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state)
{
  auto* item = dynamic_cast<MatchLayerModel*>(&model);
  if (item != nullptr && state != VelUI::VelUITristateModel::kMixed)
    item->SetMatching(state == VelUI::VelUITristateModel::kOn);
}

MatchColorOverprintRenderer::MatchColorOverprintRenderer()
    : VelUI::VelUICheckBoxRenderer(new OverPrintConvertor, nullptr, nullptr)
{
}

VelUI::VelUIPane* MatchColorOverprintRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  VelUI::VelUIPane* pane = VelUI::VelUICheckBoxRenderer::CreatePane(parent);
  const Uni16String tooltip = Text("SelO/wind/OVERPRINT");
  pane->SetTooltip(tooltip);
  for (VelUI::VelUISubPaneIterator child(pane, 0); *child != nullptr; ++child)
    (*child)->SetTooltip(tooltip);
  return pane;
}

// A stream's default form (six significant digits), with a '.' whatever the locale.
namespace {

// A match value as its cell shows it.
Uni16String ShownMatchValue(double value)
{
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return VelSys::Uni16StringFromUTF8(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

} // namespace

Uni16String DoubleStringConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const double value = Get(model);
  if (const VelUI::VelUIShownValue* shown = Shown(model))
    shown->NoteShownValue(value);
  return ShownMatchValue(value);
}

namespace {

// One decimal number with blanks around it and an optional '%' after it, with a '.' whatever the
// locale.
bool ReadRangeValue(const Uni16String& text, double& value)
{
  std::string utf8 = VelSys::UTF8FromUni16String(text);
  const std::size_t end = utf8.find_last_not_of(" \t\n\v\f\r");
  if (end != std::string::npos && utf8[end] == '%')
    utf8.erase(end);
  return VelGen::strtodou(utf8.c_str(), &value) == 0;
}

// The amount of paint a match value stands for.
const VelUI::VelUIValueLimits kMatchValueLimits{0.0, 100.0, false, 2, ""};

bool IsMatchValue(double value) { return value >= *kMatchValueLimits.minimum && value <= *kMatchValueLimits.maximum; }

} // namespace

void DoubleStringConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  double value = 0.0;
  if (!ReadRangeValue(text, value) || !IsMatchValue(value))
    return;
  const VelUI::VelUIShownValue* shown = Shown(model);
  if (shown == nullptr)
    return;
  const auto shownAs = [](double kept) -> std::optional<double> {
    double read = 0.0;
    return ReadRangeValue(ShownMatchValue(kept), read) ? std::optional<double>(read) : std::nullopt;
  };
  VelUI::WriteKeptValue(*shown, value, Get(model), shownAs, [&](double kept) { Set(model, kept); });
}

bool DoubleStringConvertor::CanSetString(const VelUI::VelUIModel&, const Uni16String& text) const
{
  double value = 0.0;
  return ReadRangeValue(text, value) && IsMatchValue(value);
}

VelUI::VelUITextRefusal DoubleStringConvertor::ExplainRefusal(const VelUI::VelUIModel&, const Uni16String& text) const
{
  double value = 0.0;
  return ReadRangeValue(text, value) ? VelUI::OutOfRange(kMatchValueLimits) : VelUI::VelUITextRefusal{};
}

double StartOfRangeConvertor::Get(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const MatchColorSeparationModel*>(&model);
  return item != nullptr ? item->GetStart() : 0.0;
}

void StartOfRangeConvertor::Set(VelUI::VelUIModel& model, double value) const
{
  if (auto* item = dynamic_cast<MatchColorSeparationModel*>(&model))
    item->SetStart(value);
}

const VelUI::VelUIShownValue* StartOfRangeConvertor::Shown(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const MatchColorSeparationModel*>(&model);
  return item != nullptr ? &item->GetShownStart() : nullptr;
}

double EndOfRangeConvertor::Get(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const MatchColorSeparationModel*>(&model);
  return item != nullptr ? item->GetEnd() : 0.0;
}

void EndOfRangeConvertor::Set(VelUI::VelUIModel& model, double value) const
{
  if (auto* item = dynamic_cast<MatchColorSeparationModel*>(&model))
    item->SetEnd(value);
}

const VelUI::VelUIShownValue* EndOfRangeConvertor::Shown(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const MatchColorSeparationModel*>(&model);
  return item != nullptr ? &item->GetShownEnd() : nullptr;
}

MatchColorPane::MatchColorPane(VelUI::VelUIPane* parent, VelUI::VelUIDefaultListModel& items, ParameterLinkModel* link,
                               bool range)
    : DynamicListPane(parent, true, link), mItems(items)
{
  PaneListView& view = *GetListView();
  const int columns = range ? 4 : 3;
  SetupList(view, columns, 4);
  view.SetColumnName(0, Text("SelO/wind/SEPARATION"));
  view.SetColumnName(1, Text("SelO/wind/OVERPRINT"));
  view.SetColumnName(2, Text(range ? "SelO/wind/START" : "SelO/wind/VALUE"));
  if (range)
    view.SetColumnName(3, Text("SelO/wind/END"));
  view.SetColumnProportion(0, 1);
  for (int column = 1; column < columns; ++column) {
    view.SetColumnProportion(column, 0);
    view.SetColumnMinimumWidth(column, 80);
  }
  auto* names = new VelUI::VelUIEditEntryRenderer(new NameConvertor, nullptr);
  names->SetPrototypeText(u"The Separation Name");
  view.SetRenderer(0, names);
  view.SetRenderer(1, new MatchColorOverprintRenderer);
  view.SetRenderer(2, new VelUI::VelUIEditEntryRenderer(new StartOfRangeConvertor, nullptr));
  if (range)
    view.SetRenderer(3, new VelUI::VelUIEditEntryRenderer(new EndOfRangeConvertor, nullptr));
  SetListModel(&mItems);
}

MatchColorPane::~MatchColorPane() { SetListModel(nullptr); }

void MatchColorPane::AddItemSelf()
{
  mItems.InsertItem(mItems.GetNumberOfItems(), new MatchColorSeparationModel(Text("NAME"), 0.0, 100.0, false));
}

MatchLayerPane::MatchLayerPane(VelUI::VelUIPane* parent, VelUI::VelUIDefaultListModel& items, ParameterLinkModel* link)
    : DynamicListPane(parent, true, link), mItems(items)
{
  PaneListView& view = *GetListView();
  SetupList(view, 2, 2);
  view.SetColumnName(0, Text("SelO/wind/MATCHING"));
  view.SetColumnName(1, Text("SelO/wind/LAYER NAME"));
  view.SetColumnProportion(0, 0);
  view.SetColumnMinimumWidth(0, 80); // room for its title
  view.SetColumnProportion(1, 1);
  view.SetRenderer(0, new VelUI::VelUICheckBoxRenderer(new MatchLayerConvertor, nullptr, nullptr));
  view.SetRenderer(1, new VelUI::VelUIEditEntryRenderer(new NameConvertor, nullptr));
  SetListModel(&mItems);
}

MatchLayerPane::~MatchLayerPane() { SetListModel(nullptr); }

void MatchLayerPane::AddItemSelf()
{
  mItems.InsertItem(mItems.GetNumberOfItems(), new MatchLayerModel(Text("SelO/wind/NAME DEFAULT"), true));
}

} // namespace Halix
