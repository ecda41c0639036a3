#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindowTransfer.h"

#include "ProcessorSetupUI/Private/Source/ActivityTree.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The windows whose step lists have a handler (once per handler): the only places a dragged
// step address may be found in.
std::multiset<ProcessorSetupWindow*>& LiveWindows()
{
  static std::multiset<ProcessorSetupWindow*> windows;
  return windows;
}

bool IsLiveStep(const WorkflowStep* step)
{
  return std::any_of(LiveWindows().begin(), LiveWindows().end(),
                     [step](const ProcessorSetupWindow* window) { return window->HoldsStep(step); });
}

// Counts that tell one drag of steps from the next, and whether any window's steps changed.
unsigned long sStepDrags = 0;
unsigned long sStepListChanges = 0;

// What the drag in progress carries, decided once for all its moves: each move of a long drag
// would otherwise look every address up again. A new drag, other data, or a change of any
// window's steps (one may have gone) decides anew.
struct DragDecision {
  unsigned long drag = 0;
  unsigned long changes = 0;
  const VelUI::VelUIMimeData* data = nullptr;
  std::vector<WorkflowStep*> steps;
};

DragDecision& LastDecision()
{
  static DragDecision decision;
  return decision;
}

WorkflowStep* StepAt(const VelUI::VelUIListModel& model, int row)
{
  if (row < 0 || row >= model.GetNumberOfItems())
    return nullptr;
  return dynamic_cast<WorkflowStep*>(model.GetItem(row));
}

} // namespace

// Clipboard ---------------------------------------------------------------------------------------

VelUI::VelUIDefaultListModel& ProcessorSetupWindow::ClipboardWorkflowSteps()
{
  // Made on first use and destroyed at exit with the copies it holds; the copies belong to no
  // window and outlive the one they came from.
  static VelUI::VelUIDefaultListModel clipboard;
  return clipboard;
}

void ProcessorSetupWindow::CopyToClipboard()
{
  VelUI::VelUIDefaultListModel& clipboard = ClipboardWorkflowSteps();
  clipboard.Clear();
  VelUI::VelUIListSelection* selection = GetStepSelection();
  if (!selection)
    return;
  // The elements are copied as they stand: edits in the shown pane since its last commit are
  // not part of the copy.
  for (auto row = selection->Begin(); row != selection->End(); ++row)
    if (const WorkflowStep* step = StepAt(mSteps, *row))
      clipboard.PushBackItem(new WorkflowStep(*step));
}

void ProcessorSetupWindow::PasteFromClipboard()
{
  VelUI::VelUIDefaultListModel& clipboard = ClipboardWorkflowSteps();
  VelUI::VelUIListSelection* selection = GetStepSelection();
  if (!selection || clipboard.GetNumberOfItems() == 0)
    return;
  std::vector<WorkflowStep*> sources;
  for (int index = 0; index < clipboard.GetNumberOfItems(); ++index)
    if (WorkflowStep* step = StepAt(clipboard, index))
      sources.push_back(step);
  const int first = mSteps.GetNumberOfItems();
  InsertWorkflowSteps(first, {sources.begin(), sources.end()});
  // What stood before a cut step in its file goes with it into the list, once: a copied step has
  // none, and a second paste of the same steps gets none.
  for (std::size_t index = 0; index < sources.size(); ++index)
    if (!sources[index]->GetLeadingNodes().empty())
      static_cast<WorkflowStep*>(mSteps.GetItem(first + static_cast<int>(index)))
        ->SetLeadingNodes(sources[index]->TakeLeadingNodes());
  if (mSteps.GetNumberOfItems() > 0)
    selection->SetSelected(mSteps.GetNumberOfItems() - 1, true);
}

// Drag data ---------------------------------------------------------------------------------------

const std::string ProcessorSetupWindow::WorkflowStepMimeData::sMimeType = "application/vnd.vexo.workflowstep";

ProcessorSetupWindow::WorkflowStepMimeData::WorkflowStepMimeData() : VelUI::VelUIMimeData(sMimeType) {}

std::vector<unsigned char> ProcessorSetupWindow::WorkflowStepMimeData::GetData() const
{
  static_assert(sizeof(WorkflowStep*) == 8, "the drag data holds 8 address bytes a step");
  std::vector<unsigned char> bytes(mSteps.size() * 8);
  for (std::size_t i = 0; i < mSteps.size(); ++i)
    std::memcpy(bytes.data() + i * 8, &mSteps[i], 8);
  return bytes;
}

void ProcessorSetupWindow::WorkflowStepMimeData::SetData(const std::vector<unsigned char>& data)
{
  mSteps.clear();
  for (std::size_t offset = 0; offset + 8 <= data.size(); offset += 8) {
    WorkflowStep* step = nullptr;
    std::memcpy(&step, data.data() + offset, 8);
    mSteps.push_back(step);
  }
}

// Transfer handler --------------------------------------------------------------------------------

ProcessorSetupWindow::ListModelHandler::ListModelHandler(ProcessorSetupWindow* window) : mWindow(window)
{
  if (mWindow)
    LiveWindows().insert(mWindow);
}

ProcessorSetupWindow::ListModelHandler::~ListModelHandler()
{
  if (auto found = LiveWindows().find(mWindow); found != LiveWindows().end())
    LiveWindows().erase(found);
  NoteStepsChanged();
}

void ProcessorSetupWindow::ListModelHandler::NoteStepsChanged() { ++sStepListChanges; }

const std::vector<WorkflowStep*>& ProcessorSetupWindow::ListModelHandler::FindLiveSteps(const VelUI::VelUIDataObject& data)
{
  static const std::vector<WorkflowStep*> none;
  const VelUI::VelUIMimeData* mime = data.GetMimeData(WorkflowStepMimeData::sMimeType);
  if (!mime || !ProcessorSetupUI::IsDragFromThisProcess())
    return none;
  DragDecision& decision = LastDecision();
  if (decision.drag == sStepDrags && decision.changes == sStepListChanges && decision.data == mime)
    return decision.steps;
  WorkflowStepMimeData read;
  read.SetData(mime->GetData());
  decision = {sStepDrags, sStepListChanges, mime, read.GetSteps()};
  // The addresses are compared, never followed, until each is known to be a live step.
  if (!std::all_of(decision.steps.begin(), decision.steps.end(), IsLiveStep))
    decision.steps.clear();
  return decision.steps;
}

bool ProcessorSetupWindow::ListModelHandler::CanCreateData(const VelUI::VelUIListModel&,
                                                           const VelUI::VelUIListSelection&) const
{
  return true;
}

VelUI::VelUIDataObject* ProcessorSetupWindow::ListModelHandler::CreateData(const VelUI::VelUIListModel& model,
                                                                            const VelUI::VelUIListSelection& selection) const
{
  ++sStepDrags;
  auto* data = new VelUI::VelUIDataObject;
  auto* steps = new WorkflowStepMimeData;
  // The first fetch through the window commits the shown step, so the copies made at the drop
  // hold its latest edits; once is enough, as nothing changes while the data is made.
  bool committed = false;
  for (auto row = selection.Begin(); row != selection.End(); ++row)
    if (*row >= 0 && *row < model.GetNumberOfItems()) {
      WorkflowStep* step = committed ? static_cast<WorkflowStep*>(model.GetItem(*row)) : mWindow->GetWorkflowStep(*row);
      committed = true;
      if (step)
        steps->AddStep(step);
    }
  data->AddMimeData(steps);
  return data;
}

VelUI::TransferAction ProcessorSetupWindow::ListModelHandler::GetAllowedActions() const
{
  return VelUI::kTransferCopy;
}

bool ProcessorSetupWindow::ListModelHandler::CanAcceptData(const VelUI::VelUIListModel&,
                                                           const VelUI::VelUIDataObject& data, int) const
{
  return ProcessorSetupUI::DroppedActivity(data) != nullptr || !FindLiveSteps(data).empty();
}

VelUI::TransferAction ProcessorSetupWindow::ListModelHandler::GetSupportedActions(const VelUI::VelUIListModel& model,
                                                                                  const VelUI::VelUIDataObject& data,
                                                                                  int index) const
{
  return CanAcceptData(model, data, index) ? VelUI::kTransferCopy : VelUI::kTransferNone;
}

void ProcessorSetupWindow::ListModelHandler::AcceptData(VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data,
                                                        int index, VelUI::TransferAction)
{
  const int row = std::clamp(index, 0, model.GetNumberOfItems());
  if (StepKernel::Activity* prototype = ProcessorSetupUI::DroppedActivity(data)) {
    mWindow->InsertWorkflowStep(row, prototype);
  } else if (data.HasFormat(WorkflowStepMimeData::sMimeType)) {
    const std::vector<WorkflowStep*> steps = FindLiveSteps(data);
    if (!steps.empty() && mWindow->GetStepSelection())
      mWindow->InsertWorkflowSteps(row, {steps.begin(), steps.end()});
  }
  mWindow->SwitchActionParameters();
}
