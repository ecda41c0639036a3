#pragma once
// The list panes of the selection criteria: separation matches (name, overprint and a value or
// a range) and layer matches (matching, name), edited in place in their cells.
#include "PanelKitLib/DynamicListPane.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUITristateModel.h"

namespace VelUI {
class VelUIDefaultListModel;
class VelUIShownValue;
}

namespace Halix {

// The overprint flag of a separation match; the mixed state is ignored.
class OverPrintConvertor : public VelUI::VelUITristateConvertor {
public:
  VelUI::VelUITristateModel::Tristate GetState(const VelUI::VelUIModel& model) const override;
  void SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state) override;
};

// The matching flag of a layer match; the mixed state is ignored.
class MatchLayerConvertor : public VelUI::VelUITristateConvertor {
public:
  VelUI::VelUITristateModel::Tristate GetState(const VelUI::VelUIModel& model) const override;
  void SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state) override;
};

// The overprint cells carry the column's title as their tooltip.
class MatchColorOverprintRenderer : public VelUI::VelUICheckBoxRenderer {
public:
  MatchColorOverprintRenderer();
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
};

// A value of a separation match as text: six significant digits, the shorter of fixed and
// exponent form. A typed text must be one decimal number of paint, 0 to 100, with blanks around
// it and an optional '%' after it; anything else ("abc", "12abc", "", "inf", "-10", "150") is
// refused, so the cell keeps its value and the focus and the command that committed it stops.
// Nothing is clamped. A value typed as the cell showed the row's value before anything was typed
// into it, or as it shows the current one, keeps that value (VelUI::WriteKeptValue).
class DoubleStringConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
  bool CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const override;
  VelUI::VelUITextRefusal ExplainRefusal(const VelUI::VelUIModel& model, const Uni16String& text) const override;

protected:
  virtual double Get(const VelUI::VelUIModel& model) const = 0;
  virtual void Set(VelUI::VelUIModel& model, double value) const = 0;
  // What the cells showed of the value; null for a model of another kind.
  virtual const VelUI::VelUIShownValue* Shown(const VelUI::VelUIModel& model) const = 0;
};

class StartOfRangeConvertor : public DoubleStringConvertor {
protected:
  double Get(const VelUI::VelUIModel& model) const override;
  void Set(VelUI::VelUIModel& model, double value) const override;
  const VelUI::VelUIShownValue* Shown(const VelUI::VelUIModel& model) const override;
};

class EndOfRangeConvertor : public DoubleStringConvertor {
protected:
  double Get(const VelUI::VelUIModel& model) const override;
  void Set(VelUI::VelUIModel& model, double value) const override;
  const VelUI::VelUIShownValue* Shown(const VelUI::VelUIModel& model) const override;
};

class MatchColorPane : public DynamicListPane {
public:
  // `items` holds separation matches; with `range` a start and an end column, otherwise one
  // "VALUE" column (the start).
  MatchColorPane(VelUI::VelUIPane* parent, VelUI::VelUIDefaultListModel& items, ParameterLinkModel* link, bool range);
  ~MatchColorPane() override;

protected:
  // A match named by "NAME", 0 to 100, no overprint, at the end.
  void AddItemSelf() override;

private:
  VelUI::VelUIDefaultListModel& mItems;
};

class MatchLayerPane : public DynamicListPane {
public:
  MatchLayerPane(VelUI::VelUIPane* parent, VelUI::VelUIDefaultListModel& items, ParameterLinkModel* link);
  ~MatchLayerPane() override;

protected:
  // A matching layer named by "SelO/wind/NAME DEFAULT", at the end.
  void AddItemSelf() override;

private:
  VelUI::VelUIDefaultListModel& mItems;
};

} // namespace Halix
