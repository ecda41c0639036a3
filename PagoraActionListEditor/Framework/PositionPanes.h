#pragma once
// Three small panes that activity panes place in their layouts: the nine reference points of a
// rectangle, the four start corners, and the choice between all objects and the current
// selections. Each writes its choice straight into the activity member it was given and marks
// the activity dirty; its link (may be null, owned) gives the public-parameter menu. Beside the
// last, the APPLY_ON label and row that activity panes place with it.
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <vector>

namespace VelGen {
class PopupDataModel;
}
namespace VelUI {
class VelUIBoxLayout;
class VelUIPaneImageRadioButton;
}
namespace Halix {
class Label;
class PaneRadioButton;
}

// Base of the two corner groups: image radio buttons whose identifiers are a base plus the
// value of their popup item.
class PositionRadioGroup : public VelUI::VelUIPaneContaining, public Halix::ParameterLinkMixin {
public:
  ~PositionRadioGroup() override;

  // Selects the button of the model's current value; none when no button carries it.
  void UpdateUI();
  const std::vector<VelUI::VelUIPaneImageRadioButton*>& GetButtons() const { return mButtons; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  PositionRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link,
                     unsigned int idBase);
  // Item i of the model gets the image names[i], placed at cells[i] of a 3 by 3 grid.
  void BuildButtons(const std::vector<const char*>& names, const std::vector<std::pair<int, int>>& cells);

  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;

private:
  VelGen::PopupDataModel& mModel;
  unsigned int mIdBase;
  std::vector<VelUI::VelUIPaneImageRadioButton*> mButtons;
};

// Nine points: TopLeft ... BottomRight, in the model's item order.
class OriginRadioGroup : public PositionRadioGroup {
public:
  OriginRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link);
};

// Four corners: TopLeft, TopRight, BottomLeft, BottomRight. Selects nothing until UpdateUI.
class StartRadioGroup : public PositionRadioGroup {
public:
  StartRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link);
};

// 1: all objects, 0: the current selections only (any other value shows as all objects).
class RunModePane : public VelUI::VelUIPaneContaining, public Halix::ParameterLinkMixin {
public:
  RunModePane(VelUI::VelUIPane* parent, int& runMode, Halix::ParameterLinkModel* link);
  ~RunModePane() override;

  Halix::PaneRadioButton* GetAllButton() const { return mAll; }
  Halix::PaneRadioButton* GetSelectionsButton() const { return mSelections; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;

private:
  int& mRunMode;
  Halix::PaneRadioButton* mAll = nullptr;
  Halix::PaneRadioButton* mSelections = nullptr;
};

// The APPLY_ON label of a run-mode choice; its link may be null (owned).
Halix::Label* CreateApplyOnLabel(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link);

// A horizontal row of the APPLY_ON label and a run-mode pane over applyOnAll, both in pane and
// both linked to 'AAll'. The caller adds the row to its layout.
VelUI::VelUIBoxLayout* CreateApplyOnRow(Halix::ActivityPane* pane, int& applyOnAll, unsigned int border);

// The whole pane of a step whose only choice is its run mode ('AAll'): the APPLY_ON label
// beside the run-mode choice.
class RunModeActivityPane : public Halix::ActivityPane {
public:
  RunModeActivityPane(VelUI::VelUIPane* parent, StepKernel::Activity& activity, int& applyOnAll,
                      const StepKernel::acteditpartyp* edit);
};
