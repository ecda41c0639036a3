#pragma once
// Linked edit fields for lengths and font sizes: the caller's variable, stored in one unit, is
// shown and typed in the unit and precision the user chose for the quantity ("FontSize", or
// the length quantity); a change of that quantity redraws the field, the value stays.
#include "PanelKitLib/DistanceModel.h"
#include "PanelKitLib/PaneEditEntry.h"

#include <memory>
#include <string>

// Common to the three: the quantity, the model and the convertor built from the quantity.
class UnitEditBase : public Halix::PaneEditEntry {
public:
  ~UnitEditBase() override;

  // Makes the model announce a change, so the field reads the variable again.
  void UpdateString();
  // Rebuilds the convertor from the quantity's current unit and precision.
  void UpdateUnit();
  const std::string& GetQuantity() const { return mQuantity; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  UnitEditBase(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link, std::string quantity,
               std::unique_ptr<VelUI::VelUIUnitModel> model);
  VelUI::VelUIUnitModel& GetUnitModel() const { return *mModel; }

private:
  std::string mQuantity;
  std::unique_ptr<VelUI::VelUIUnitModel> mModel;
};

// A font size in internal units, in the user's font-size unit.
class TextUnitEdit : public UnitEditBase {
public:
  TextUnitEdit(VelUI::VelUIPane* parent, int& value, Halix::ParameterLinkModel* link);
  // In internal units, rounded.
  void SetMinValue(double value);
};

// A distance in internal units, in the user's length unit; `none`: INT_MIN stands for no value.
class UnitDistanceEdit : public UnitEditBase {
public:
  UnitDistanceEdit(VelUI::VelUIPane* parent, int& value, Halix::ParameterLinkModel* link, bool none);
  // In internal units, rounded.
  void SetMinValue(double value);
  void SetMaxValue(double value);
};

// A double distance in `unit`, in the user's length unit; no upper limit.
class UnitDistanceDoubleEdit : public UnitEditBase {
public:
  UnitDistanceDoubleEdit(VelUI::VelUIPane* parent, double& value, const VelSys::Unit& unit,
                         Halix::ParameterLinkModel* link);
  // In `unit`, unchanged.
  void SetMinValue(double value);
};
