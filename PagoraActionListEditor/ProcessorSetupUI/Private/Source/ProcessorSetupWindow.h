#pragma once
// The editor window of one action list: the activity library on the left, the ordered steps in
// the middle and the parameters of the selected step (or the public parameters) on the right.
//
// Its parts live in several source files: ProcessorSetupWindow.cpp (pane tree, title,
// commands, keys, closing and saving, server check), ProcessorSetupWindowSteps.cpp (step list
// and parameter area), ProcessorSetupWindowTransfer.cpp (clipboard, drag and drop of steps).
#include "ProcessorSetupUI/Private/Source/ActionListHost.h"
#include "StepKernel/Activity.h"
#include "VelSys/FileSpec.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

#include <boost/signals2/connection.hpp>

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace VelSys {
class Timer;
}
namespace VelUI {
class VelUIAlertWindow;
class VelUICardLayout;
class VelUIFileBrowser;
class VelUIListSelection;
class VelUIMenuItem;
class VelUIModalizerObject;
class VelUILayout;
class VelUIPaneContaining;
class VelUIPaneImage;
class VelUIPaneListView;
class VelUIPaneSplitView;
class VelUIPaneStaticText;
class VelUISaveChangesAlertWindow;
} // namespace VelUI
namespace Halix {
class ActivityPane;
}
namespace ProcessorSetupUI {
class ActivityTreeModel;
class ActivityTreeContainerPane;
} // namespace ProcessorSetupUI
class PublicParameterListPane;
class WorkflowStep;
struct ActionListReadResult;

class ProcessorSetupWindow : public VelUI::VelUIWindow, public ActionListHost, public VelUI::VelUIEditRefusalListener {
public:
  class ListModelHandler;      // transfer handler of the step list
  class WorkflowStepMimeData;  // steps carried by a drag
  class PublicModelImager;     // the public mark of a step's row
  class PublicTooltipFormatter;
  class InfoPaneFactory;       // what the empty step list shows

  // Cards of the parameter area.
  static constexpr int kEmptyCard = 0;
  static constexpr int kActivityCard = 1;
  static constexpr int kPublicCard = 2;

  // Builds the window; it is not shown (callers reveal it).
  ProcessorSetupWindow();
  ~ProcessorSetupWindow() override;

  // Steps copied by any editor window of the process.
  static VelUI::VelUIDefaultListModel& ClipboardWorkflowSteps();

  // The list's file; invalid for a list never saved.
  const VelSys::FileSpec& GetFileSpec() const { return mFile; }
  void SetFileSpec(const VelSys::FileSpec& file) override;
  // "UNTITLED" followed by ".pal".
  Uni16String GetDefaultName() const;

  // Whole-file work (delegates to ActionListFile through ActionListHost). A save to the window's
  // own file that another program changed since the window read or saved it writes nothing and
  // asks whether to overwrite it (answers false).
  bool SaveWorkflowSteps(const VelSys::FileSpec& file);
  bool LoadWorkflowSteps(const VelSys::FileSpec& file, ActionListReadResult* failure = nullptr);

  // Step list and parameter area.
  void SwitchActionParameters();
  void InsertWorkflowStep(int row, StepKernel::Activity* prototype);
  void InsertWorkflowStep(int row, const WorkflowStep& step, bool clearSelection);
  // Copies of the steps, each with a new unique identifier, inserted from `row` on in one
  // batch and selected in place of the selection: the list and the selection report once.
  void InsertWorkflowSteps(int row, const std::vector<const WorkflowStep*>& steps);
  // The address is a step of this window's list; it is compared, never followed.
  bool HoldsStep(const WorkflowStep* step) const;
  // The step at `row` after committing the shown step.
  WorkflowStep* GetWorkflowStep(int row) const;
  int GetNumberOfWorkflowSteps() const { return mSteps.GetNumberOfItems(); }
  void DeleteSelection();
  // Takes the selected steps out as DeleteSelection does and puts them on the clipboard, their
  // elements moved over rather than copied.
  void CutSelection();

  // Step transfer.
  void CopyToClipboard();
  void PasteFromClipboard();

  // Public parameters.
  void DeletePublicParameters();

  void ToggleViewLibrary();
  void ToggleViewPublicParameters();
  // Opens the save dialog on `proposal`, or on the name ProposedSaveFile gives for none.
  void StartSaveBrowser(const VelSys::FileSpec& proposal = VelSys::FileSpec());
  // The one-time server check: asks for a check on the first tick with the window visible,
  // and tells its outcome once it has come, the window staying usable meanwhile.
  void CheckConnectionToServer();
  // The one-time server check has run and its outcome was told, when it needed telling.
  bool IsServerChecked() const { return mServerChecked; }
  // The line at the foot of the window that says what the connection to the server is.
  VelUI::VelUIPaneStaticText* GetServerStatus() const { return mServerStatus; }
  // What the status line says of a field's refused text, while it stands; empty otherwise.
  const Uni16String& GetEditMessage() const { return mEditMessage; }
  // "Led_Green", "Led_Orange" while connecting, or "Led_Red", as its lamp shows it.
  const std::string& GetServerLampName() const { return mServerLampName; }
  // Seconds from showing the window to its server check (1 unless a test changes it).
  static void SetServerCheckInterval(double seconds);

  // Parts of the window that tests and the transfer code reach.
  VelUI::VelUIDefaultListModel& GetStepListModel() { return mSteps; }
  VelUI::VelUIPaneListView* GetStepList() const { return mStepList; }
  VelUI::VelUIListSelection* GetStepSelection() const { return mStepSelection; }
  Halix::ActivityPane* GetShownPane() const { return mShownPane; }
  VelUI::VelUIPaneStaticText* GetParameterTitle() const { return mParameterTitle; }
  ProcessorSetupUI::ActivityTreeContainerPane* GetLibraryPane() const { return mLibraryPane; }
  PublicParameterListPane* GetPublicParameterPane() const { return mPublicParameterPane; }
  bool IsPublicMode() const { return mPublicMode; }
  bool IsLibraryShown() const;

  // ActionListHost.
  std::vector<const WorkflowStep*> GetWorkflowSteps() const override;
  WorkflowStep* GetShownStep() const override { return mShownStep; }
  void CommitShownPane() override;
  void ReplaceWorkflowSteps(WorkflowStepList steps) override;
  const ActionListFrame& GetFrame() const override { return mFrame; }
  void SetFrame(ActionListFrame frame) override { mFrame = std::move(frame); }
  void SelectFirstStep() override;
  void SetDirty(bool dirty) override;
  void ShowSaveFailedAlert(const ActionListSaveResult& result) override;

  // VelUIEditRefusalListener: the status line says why, until the field is edited again.
  void EditRefused(VelUI::VelUIPane& field, const VelUI::VelUIEditRefusal& refusal) override;

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  void HandleEvent(VelUI::VelUIEvent& event) override;
  void ShowSelfBefore() override;
  void ShowSelfAfter() override;
  bool ExecuteMenuItemSelf(VelUI::VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUI::VelUIMenuItem& item) override;
  bool DoCloseSelf() override;
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* closed) override;
  // A dialog or sheet was answered: what it changed is checked once its answer has been handled.
  void EndModalModeSelf() override;

private:
  // Commits the shown pane's edits and, when its values differ from those its element holds,
  // rebuilds the shown step's element.
  void CommitShownStep() const;
  // Forgets the shown step without committing it (before it may be deleted).
  void ForgetShownStep();
  // Takes the selected steps out in one batch, hands them to `take` (which owns them from then
  // on) and selects the row where they began.
  void RemoveSelection(const std::function<void(const std::vector<VelUI::VelUIModel*>&)>& take);
  // Card 1 and its pane go (the pane later: it may be on the call stack).
  void RemoveShownPane();
  void ShowStepPane(WorkflowStep& step);
  // The shown step's values as its pane holds them now become its baseline.
  void TakeShownStepBaseline();
  // Checks the shown step's values once the events waiting now have run (one check for many
  // requests).
  void RequestValueCheck();
  // Compares the shown step's values with those read or saved and sets the changed mark. While
  // a dialog or sheet is up, or a field holds typing, the check waits, unless `evenWhileModal`.
  void CheckShownStepValues(bool evenWhileModal);
  // The window is changed while the list itself or any of its steps is.
  void UpdateDirtyMark();
  // Whether a step other than the shown one is changed; kept until the list or the shown step
  // changes, so that a check costs what the shown step costs.
  bool OtherStepsChanged();

  // Shrinks the packed window to the usable part of the screen, not below its minimum.
  void FitOnScreen();
  // A new window lies a step below and right of the front editor window, as large, on the
  // screen; the first one comes back where and as large as the last one closed was.
  void TakePlace();
  void CascadeFrom(const VelUI::VelUIWindow& last);
  // The front-most other editor window that shows; null when none does.
  ProcessorSetupWindow* FrontEditorWindow() const;
  void LoadCatalogue();
  void BuildStepSide(VelUI::VelUIPaneSplitView* inner);
  void BuildParameterSide(VelUI::VelUIPaneSplitView* inner);
  void SetUpStepList();
  void SetStepListRows(int rows);
  VelUI::VelUILayout* BuildServerStatus(VelUI::VelUIPane* root);
  void UpdateServerStatus();
  // The status line shows the connection again; the refused field is no longer followed.
  void ClearEditMessage();
  void InstallStepTransferHandler();
  bool CanDeleteOrCopy() const;
  // What the save browser proposes; invalid when only the default name can be proposed.
  VelSys::FileSpec ProposedSaveFile() const;
  // Saves to the file chosen in the save browser, or first asks (a sheet) when the list would
  // replace an existing ".pal" file that the dialog did not ask about.
  void SaveToChosenFile(const VelSys::FileSpec& chosen);
  void CloseAfterAnswer();
  // The question before the window's file, changed by another program, is overwritten.
  void AskBeforeOverwriting();

  std::unique_ptr<ProcessorSetupUI::ActivityTreeModel> mActivityTreeModel; // null without catalogue
  VelUI::VelUIDefaultListModel mSteps;                    // owns the steps
  StepKernel::acteditpartyp mPaneParameters;
  VelUI::VelUIPaneSplitView* mSplitView = nullptr;
  ProcessorSetupUI::ActivityTreeContainerPane* mLibraryPane = nullptr;
  VelUI::VelUIPaneListView* mStepList = nullptr;
  VelUI::VelUIListSelection* mStepSelection = nullptr;
  VelUI::VelUIPaneContaining* mCardHost = nullptr;
  Halix::ActivityPane* mShownPane = nullptr;
  VelUI::VelUICardLayout* mCardLayout = nullptr;
  WorkflowStep* mShownStep = nullptr;
  boost::signals2::scoped_connection mShownStepDirtyConnection;
  unsigned long mShowings = 0;        // counts the panes shown, so a late event knows its own
  bool mValueCheckPosted = false;
  bool mComparing = false;            // the shown pane commits for a comparison
  enum class Known { kNo, kUnchanged, kChanged };
  Known mOtherStepsChanged = Known::kNo;
  // Lives as long as the window: a posted check that arrives later finds it gone.
  std::shared_ptr<int> mCheckGuard = std::make_shared<int>(0);
  VelUI::VelUIPaneStaticText* mParameterTitle = nullptr;
  VelUI::VelUIPaneImage* mServerLamp = nullptr;
  VelUI::VelUIPaneStaticText* mServerStatus = nullptr;
  std::string mServerLampName;
  Uni16String mEditMessage;                      // why a field's text was refused, while it stands
  VelUI::VelUIPane* mRefusedField = nullptr;     // that field, followed until it is edited
  bool mFollowsRefusedField = false;             // the window listens to it for that
  bool mCommittingToClose = false;               // a close commits the focused field
  bool mDiscardingChanges = false;               // the save question was answered "don't save"
  bool mGoing = false;                           // the destructor runs
  PublicParameterListPane* mPublicParameterPane = nullptr;
  bool mPublicMode = false;
  // Steps added, moved, removed or relabelled (or the list imported) since it was saved or read.
  bool mListChanged = false;
  ActionListFrame mFrame; // what the list's file holds around its steps; empty for a new list
  VelSys::FileSpec mFile;
  std::unique_ptr<VelSys::Timer> mTimer;
  VelUI::VelUIFileBrowser* mSaveBrowser = nullptr;
  VelUI::VelUISaveChangesAlertWindow* mSaveAlert = nullptr;
  VelUI::VelUIAlertWindow* mReplaceAlert = nullptr; // open while it asks
  VelSys::FileSpec mFileToReplace;                   // the chosen file it asks about
  // The window's file as it read or last wrote it; none for a new list or when unknown.
  std::optional<VelSys::FileIdentity> mFileIdentity;
  VelUI::VelUIAlertWindow* mChangedAlert = nullptr; // asks before a file changed meanwhile is overwritten
  bool mCloseAfterChangedAlert = false;              // asked for the close question's Save
  bool mServerCheckAsked = false;
  bool mShownOnce = false; // the step list took the keyboard at the first show
  bool mServerChecked = false;
  // The addresses of the listed steps, made when a drag asks and dropped when the list changes.
  mutable std::unordered_set<const WorkflowStep*> mStepAddresses;
  mutable bool mStepAddressesKept = false;
};
