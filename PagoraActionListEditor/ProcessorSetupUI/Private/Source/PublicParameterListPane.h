#pragma once
// The list of the public parameters of the selected steps (of all steps when none is selected):
// one row per public "Preference" element, with the parameter's name and its step's action name.
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <vector>

namespace Halix {
class PaneListView;
}
namespace VelUI {
class VelUIListSelection;
}
namespace Xml {
class Element;
}
class WorkflowStep;

// One row: a public parameter element of a step (neither owned).
class PublicParameterModel : public VelUI::VelUIStringModel {
public:
  PublicParameterModel(Xml::Element* parameter, WorkflowStep* step) : mParameter(parameter), mStep(step) {}
  // "LocalizedName", else "Name", else empty.
  Uni16String GetString() const override;
  void SetString(const Uni16String&) override {}
  Xml::Element* GetParameter() const { return mParameter; }
  WorkflowStep* GetStep() const { return mStep; }
  // The step's 16-bit action name.
  Uni16String GetActionName() const;

private:
  Xml::Element* mParameter;
  WorkflowStep* mStep;
};

class PublicParameterListPane : public VelUI::VelUIPaneContaining {
public:
  // Column 1 shows the action name of each row's step.
  static constexpr int kActionColumn = 1;

  class ActionFormatter : public VelUI::VelUIModelFormatter {
  public:
    Uni16String GetString(const VelUI::VelUIModel& model) const override;
  };
  class PublicParameterComparator : public VelUI::VelUIModelComparator {
  public:
    bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;
  };
  // By action name, then by parameter name.
  class ActionComparator : public VelUI::VelUIModelComparator {
  public:
    bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;
  };

  explicit PublicParameterListPane(VelUI::VelUIPane* parent, unsigned int id = 0);
  ~PublicParameterListPane() override;

  // Refills the list from the selected steps (all steps when nothing is selected).
  void SetPublicParameters(const VelUI::VelUIListSelection& selection, const VelUI::VelUIDefaultListModel& steps);
  void AddPublicParameters(WorkflowStep* step);
  // Empties the list; the window calls it before anything can replace the steps' elements.
  void Clear();

  Halix::PaneListView* GetListView() const { return mListView; }
  VelUI::VelUIDefaultListModel& GetListModel() { return mListModel; }
  VelUI::VelUIListSelection* GetSelection() const;
  bool HasSelectedRows() const;
  // True when the list (or the pane) holds the keyboard focus.
  bool HasListFocus() const;
  // The selected rows, in ascending order.
  std::vector<int> GetSelectedRows() const;

private:
  Halix::PaneListView* mListView = nullptr;
  VelUI::VelUIDefaultListModel mListModel;
};
