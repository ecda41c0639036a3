#pragma once
// What the editor window lends the saving and loading of its list. The window implements it;
// its SaveWorkflowSteps and LoadWorkflowSteps only hand themselves to ActionListFile.
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include <vector>

class ActionListHost {
public:
  virtual ~ActionListHost() = default;

  // The steps in the order of the list.
  virtual std::vector<const WorkflowStep*> GetWorkflowSteps() const = 0;
  // The step shown in the parameter area, or null.
  virtual WorkflowStep* GetShownStep() const = 0;
  // Lets the activity pane of the shown step, when there is one, commit its pending edits.
  virtual void CommitShownPane() = 0;
  // Empties the list and appends `steps`, in one batch of the list model ('bega' ... 'enda').
  virtual void ReplaceWorkflowSteps(WorkflowStepList steps) = 0;
  // What the list's file holds around its steps, kept from the load to the save.
  virtual const ActionListFrame& GetFrame() const = 0;
  virtual void SetFrame(ActionListFrame frame) = 0;
  // Selects the first row, which shows that step's parameters.
  virtual void SelectFirstStep() = 0;
  // Makes `file` the window's file (and retitles the window).
  virtual void SetFileSpec(const VelSys::FileSpec& file) = 0;
  virtual void SetDirty(bool dirty) = 0;
  // The save-failure alert; the window, its file and its dirty flag stay as they were.
  virtual void ShowSaveFailedAlert(const ActionListSaveResult& result) = 0;
};
