#pragma once
// Linked check boxes: over an int member of the activity (1 shows as on, 0 as off, any other
// value as mixed) or over an integer model (every non-zero value shows as on). A click marks the
// linked activity dirty.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Models/VelUITristateModel.h"

namespace VelUI {
class VelUIIntModel;
}

// An integer model as a check state: non-zero is on; mixed writes nothing.
class BooleanConvertor : public VelUI::VelUITristateConvertor {
public:
  VelUI::VelUITristateModel::Tristate GetState(const VelUI::VelUIModel& model) const override;
  void SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state) override;
};

class HalixCheckBox : public VelUI::VelUIPaneCheckBox, public Halix::ParameterLinkMixin {
public:
  // An int member as a check state: 1 is on, 0 off, anything else mixed (a value stored by
  // another version or by hand, kept until the operator clicks the box); on stores 1, off 0.
  class Model : public VelUI::VelUITristateModel {
  public:
    explicit Model(int& value) : mValue(value) {}
    Tristate GetState() const override;
    void SetState(Tristate state) override;

  private:
    int& mValue;
  };

  HalixCheckBox(VelUI::VelUIPane* parent, VelUI::VelUIIntModel& model, Halix::ParameterLinkModel* link);
  HalixCheckBox(VelUI::VelUIPane* parent, VelUI::VelUIIntModel& model, const Uni16String& title,
                Halix::ParameterLinkModel* link);
  HalixCheckBox(VelUI::VelUIPane* parent, int& value, Halix::ParameterLinkModel* link);
  HalixCheckBox(VelUI::VelUIPane* parent, int& value, const Uni16String& title, Halix::ParameterLinkModel* link);
  ~HalixCheckBox() override;

  // After the pane changed the int member itself: shows it again and marks the activity dirty.
  void UpdateCheck();

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;

private:
  Model* mModel = nullptr; // owned; null over an integer model
};
