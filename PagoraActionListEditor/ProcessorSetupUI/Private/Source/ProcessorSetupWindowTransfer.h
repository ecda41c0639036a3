#pragma once
// The step list's transfer handler and the drag data of steps. Both stay inside the process:
// the data carries step addresses, and a drop is only followed when it comes from a drag of
// this process and names steps that still live in an editor window.
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"

#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUIListModelTransferHandler.h"

#include <string>
#include <vector>

class ProcessorSetupWindow::WorkflowStepMimeData : public VelUI::VelUIMimeData {
public:
  static const std::string sMimeType;

  WorkflowStepMimeData();
  // The step addresses, 8 bytes each in the machine's order.
  std::vector<unsigned char> GetData() const override;
  // One address per whole group of 8 bytes; a shorter tail is ignored.
  void SetData(const std::vector<unsigned char>& data) override;

  void AddStep(WorkflowStep* step) { mSteps.push_back(step); }
  // Not owned, and only addresses: check them with FindLiveSteps before following them.
  const std::vector<WorkflowStep*>& GetSteps() const { return mSteps; }

private:
  std::vector<WorkflowStep*> mSteps;
};

class ProcessorSetupWindow::ListModelHandler : public VelUI::VelUIListModelTransferHandler {
public:
  explicit ListModelHandler(ProcessorSetupWindow* window);
  ~ListModelHandler() override;
  ListModelHandler(const ListModelHandler&) = delete;
  ListModelHandler& operator=(const ListModelHandler&) = delete;

  bool CanCreateData(const VelUI::VelUIListModel& model, const VelUI::VelUIListSelection& selection) const override;
  VelUI::VelUIDataObject* CreateData(const VelUI::VelUIListModel& model,
                                     const VelUI::VelUIListSelection& selection) const override;
  VelUI::TransferAction GetAllowedActions() const override;
  bool CanAcceptData(const VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data, int index) const override;
  void AcceptData(VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data, int index,
                  VelUI::TransferAction action) override;
  VelUI::TransferAction GetSupportedActions(const VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data,
                                            int index) const override;

  // The steps the data names, in order, when it came from a drag of this process and every
  // address is a step of a live editor window; empty otherwise. Decided once for a drag's
  // data while no window's steps change; valid until the next call.
  static const std::vector<WorkflowStep*>& FindLiveSteps(const VelUI::VelUIDataObject& data);
  // A window's steps changed: what a drag carries is decided anew.
  static void NoteStepsChanged();

private:
  ProcessorSetupWindow* mWindow;
};
