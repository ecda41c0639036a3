// The step list and the parameter area of the editor window: which pane shows for which
// selection, committing the shown step, inserting, fetching and deleting steps, and the
// window's messages.
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"

#include "Private/Source/ServerControl.h"

#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindowTransfer.h"
#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"
#include "ProcessorSetupUI/Private/Source/VelUIDeleteItems.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "PanelKitLib/ActivityPane.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"

#include <algorithm>
#include <memory>
#include <vector>

using VelSys::FourCC;

namespace {

constexpr const char* kTable = "ProcessorSetupUI";

Uni16String TitleText(const char* key, const Uni16String& actionName)
{
  Uni16String text = VelSys::Localization::GetString(key, kTable);
  const Uni16String marker = VelSys::Uni16StringFromUTF8("__ACTION_NAME__");
  for (std::size_t at = text.find(marker); at != Uni16String::npos; at = text.find(marker, at + actionName.size()))
    text.replace(at, marker.size(), actionName);
  return text;
}

// The container of card 1. It keeps the editing instance that its pane works on once the step
// has let go of it, and deletes the pane before the instance: the pane's controls may still
// reach their parameters while they go.
class ActivityPaneHost : public VelUI::VelUIPaneContaining {
public:
  explicit ActivityPaneHost(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0u) {}

  ~ActivityPaneHost() override
  {
    // A deleted pane leaves its parent, so the first child is always the next one.
    while (VelUI::VelUIPane* child = *VelUI::VelUISubPaneIterator(this, 0))
      delete child;
    mActivity.reset();
  }

  void Keep(std::unique_ptr<StepKernel::Activity> activity) { mActivity = std::move(activity); }

private:
  std::unique_ptr<StepKernel::Activity> mActivity;
};

// The viewport of the parameter area's scroll view. Its content is as large as the shown pane's
// standard size or as the visible part, whichever is larger: a pane that needs more room than
// the window gives it scrolls instead of being cut off, and a smaller one grows with the window.
class ActivityPaneViewport : public VelUI::VelUIPaneContaining {
public:
  explicit ActivityPaneViewport(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0u) {}

protected:
  void UpdateGeometrySelf() override
  {
    unsigned int width = 0, height = 0;
    GetStandardSize(width, height);
    const Rectangle& local = GetLocalBounds();
    SetContentSize(std::max(width, static_cast<unsigned int>(std::max(0, local.GetWidth()))),
                   std::max(height, static_cast<unsigned int>(std::max(0, local.GetHeight()))));
    VelUI::VelUIPaneContaining::UpdateGeometrySelf();
  }
};

} // namespace

// Committing and switching -----------------------------------------------------------------

void ProcessorSetupWindow::CommitShownStep() const
{
  if (!mShownStep)
    return;
  if (mShownPane)
    mShownPane->CommitChanges();
  // Only changed values are written back, whatever changed them: an element rebuilt from
  // unchanged ones would lose the stored form of its values.
  if (mShownStep->IsEditing())
    mShownStep->CommitValues();
}

void ProcessorSetupWindow::ForgetShownStep()
{
  mShownStepDirtyConnection.disconnect();
  // The shown step joins the others.
  mOtherStepsChanged = Known::kNo;
  if (mShownStep) {
    std::unique_ptr<StepKernel::Activity> instance = mShownStep->TakeEditingInstance();
    if (auto* host = dynamic_cast<ActivityPaneHost*>(mCardLayout ? mCardLayout->GetPane(kActivityCard) : nullptr))
      host->Keep(std::move(instance));
  }
  mShownStep = nullptr;
}

void ProcessorSetupWindow::RemoveShownPane()
{
  mCardLayout->ShowCard(kEmptyCard);
  if (VelUI::VelUIPane* host = mCardLayout->GetPane(kActivityCard)) {
    // A refused field that goes with the pane can no longer be put right.
    if (mRefusedField)
      for (VelUI::VelUISubPaneIteratorRecursive it(host, 0); *it; ++it)
        if (*it == mRefusedField) {
          ClearEditMessage();
          break;
        }
    mCardLayout->RemoveCard(kActivityCard);
    host->DelayedDelete();
  }
  mShownPane = nullptr;
}

void ProcessorSetupWindow::SwitchActionParameters()
{
  CommitShownStep();
  ForgetShownStep();
  RemoveShownPane();
  mPublicParameterPane->Clear();

  Uni16String title;
  const int selected = mStepSelection->GetSize();
  if (selected == 1 && *mStepSelection->Begin() < mSteps.GetNumberOfItems()) {
    mShownStep = static_cast<WorkflowStep*>(mSteps.GetItem(*mStepSelection->Begin()));
    const Uni16String actionName = mShownStep->GetActivity()->GetDescription();
    if (!mPublicMode) {
      if (mShownStep->GetActivity()->HasEditor())
        ShowStepPane(*mShownStep);
      title = TitleText("OPTIONS FOR __ACTION_NAME__", actionName);
    } else {
      mPublicParameterPane->SetPublicParameters(*mStepSelection, mSteps);
      mCardLayout->ShowCard(kPublicCard);
      title = TitleText("PUBLIC PARAMETERS FOR __ACTION_NAME__", actionName);
    }
  } else if (mPublicMode) {
    mPublicParameterPane->SetPublicParameters(*mStepSelection, mSteps);
    mCardLayout->ShowCard(kPublicCard);
    const Uni16String which = VelSys::Localization::GetString(selected > 0 ? "SELECTED ACTIONS" : "ALL ACTIONS", kTable);
    title = TitleText("PUBLIC PARAMETERS FOR __ACTION_NAME__", which);
  }
  mParameterTitle->SetText(title);
  GetWindowPane()->UpdateGeometry();
  UpdateDirtyMark();
}

void ProcessorSetupWindow::ShowStepPane(WorkflowStep& step)
{
  // The pane is built hidden and at the size of the card it replaces: its widgets are laid out
  // once, at their final places, and shown together when the card shows, rather than each shown
  // and moved as it comes.
  auto* host = new ActivityPaneHost(mCardHost);
  host->Hide();
  auto* scroller = new VelUI::VelUIPaneScrollView(host, 0u);
  scroller->SetBorderType(VelUI::VelUIPaneContaining::kBorderNone);
  // The bars show only while the pane needs more room than the area has.
  scroller->SetHorizontalScrollBarPolicy(VelUI::VelUIPaneScrollView::kPolicyAsNeeded);
  scroller->SetVerticalScrollBarPolicy(VelUI::VelUIPaneScrollView::kPolicyAsNeeded);
  auto* hostLayout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  hostLayout->AddItem(scroller, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  host->SetLayout(hostLayout);
  if (const VelUI::VelUIPane* shown = mCardLayout->GetPane(mCardLayout->GetVisibleCard()))
    host->RearrangeSetLocalBounds(shown->GetLocalBounds());
  auto* viewport = new ActivityPaneViewport(scroller);
  step.StartEditing();
  StepKernel::Activity* instance = step.IsEditing() ? step.GetActivity() : nullptr;
  VelUI::VelUIPane* pane = instance ? instance->CreateActivityPane(viewport, &mPaneParameters) : nullptr;
  auto* activityPane = dynamic_cast<Halix::ActivityPane*>(pane);
  if (!activityPane) {
    // No pane for this kind yet: it shows like a step without editor, and nothing is edited,
    // so its element stays exactly as stored.
    delete host;
    step.StopEditing();
    return;
  }
  mShownPane = activityPane;
  instance->SetActivityDirty(false);
  // What the pane set as it built itself is not the operator's; nor is what it posted
  // meanwhile, unless the operator did something before that ran.
  TakeShownStepBaseline();
  const unsigned long showing = ++mShowings;
  if (VelUI::gApplication) {
    const unsigned long inputs = VelUI::gApplication->GetOperatorInputCount();
    VelUI::gApplication->PostEvent(new VelUI::VelUIEvent(FourCC("bsln")),
                                   [this, guard = std::weak_ptr<int>(mCheckGuard), showing, inputs](VelUI::VelUIEvent&) {
                                     if (guard.expired() || showing != mShowings || !mShownStep || !mShownStep->IsEditing() ||
                                         !VelUI::gApplication || VelUI::gApplication->GetOperatorInputCount() != inputs)
                                       return;
                                     TakeShownStepBaseline();
                                     UpdateDirtyMark();
                                   });
  }
  // A linked control marks the activity: a prompt to compare the values.
  mShownStepDirtyConnection = instance->ConnectDirtySignal([this](bool) { RequestValueCheck(); });

  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  layout->AddItem(activityPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  viewport->SetLayout(layout);
  // The area asks for the pane's own size when the window is packed.
  unsigned int width = 0, height = 0;
  viewport->GetStandardSize(width, height);
  scroller->SetViewportStandardSize(width, height);
  scroller->SetViewport(viewport, true);
  mCardLayout->AddCard(kActivityCard, host);
  mCardLayout->ShowCard(kActivityCard);
}

void ProcessorSetupWindow::TakeShownStepBaseline()
{
  // A pane's commit writes what it keeps apart (a working list, a field's model) in the form it
  // writes it: that form is the baseline, so that only what the operator changes differs.
  mComparing = true;
  if (mShownPane)
    mShownPane->CommitChanges();
  mShownStep->TakeValueBaseline();
  mComparing = false;
}

void ProcessorSetupWindow::RequestValueCheck()
{
  // A pane's commit that marks its activity is no reason to compare again.
  if (mValueCheckPosted || mComparing)
    return;
  if (!VelUI::gApplication) {
    CheckShownStepValues(false);
    return;
  }
  mValueCheckPosted = true;
  VelUI::gApplication->PostEvent(new VelUI::VelUIEvent(FourCC("chkv")),
                                 [this, guard = std::weak_ptr<int>(mCheckGuard)](VelUI::VelUIEvent&) {
                                   if (guard.expired())
                                     return;
                                   mValueCheckPosted = false;
                                   CheckShownStepValues(false);
                                 });
}

void ProcessorSetupWindow::CheckShownStepValues(bool evenWhileModal)
{
  // A dialog's working values are not the step's until it is answered (Cancel puts them back),
  // and typing is no value until its field takes it (a pane's commit would read half a text).
  if (!evenWhileModal && (IsModalModeActive() || HasFocusedEdit()))
    return;
  if (mShownStep && mShownStep->IsEditing()) {
    // Panes keep some values apart until they commit them (a count's model, a working list).
    mComparing = true;
    if (mShownPane)
      mShownPane->CommitChanges();
    mShownStep->CheckValues();
    mComparing = false;
  }
  UpdateDirtyMark();
}

bool ProcessorSetupWindow::OtherStepsChanged()
{
  if (mOtherStepsChanged == Known::kNo) {
    bool changed = false;
    for (int row = 0; !changed && row < mSteps.GetNumberOfItems(); ++row) {
      const auto* step = static_cast<const WorkflowStep*>(mSteps.GetItem(row));
      changed = step != mShownStep && step->IsChanged();
    }
    mOtherStepsChanged = changed ? Known::kChanged : Known::kUnchanged;
  }
  return mOtherStepsChanged == Known::kChanged;
}

void ProcessorSetupWindow::UpdateDirtyMark()
{
  // The shown step's mark follows its values; what the list holds stays until it is saved or read.
  const bool dirty = mListChanged || (mShownStep && mShownStep->IsChanged()) || OtherStepsChanged();
  VelUI::VelUIWindow::SetDirty(dirty);
}

void ProcessorSetupWindow::EndModalModeSelf()
{
  VelUI::VelUIWindow::EndModalModeSelf();
  // Posted: a dialog's Cancel puts its values back only after its close ended the modal mode.
  RequestValueCheck();
}

void ProcessorSetupWindow::InstallStepTransferHandler() { mStepList->SetTransferHandler(new ListModelHandler(this)); }

// Inserting, fetching, deleting -------------------------------------------------------------

void ProcessorSetupWindow::InsertWorkflowStep(int row, StepKernel::Activity* prototype)
{
  if (!prototype)
    return;
  mStepSelection->Clear();
  row = std::clamp(row, 0, mSteps.GetNumberOfItems());
  mSteps.InsertItem(row, new WorkflowStep(prototype, nullptr, true));
  mStepSelection->SetSelected(row, true);
  mStepList->ScrollTo(row);
  SetDirty(true);
}

void ProcessorSetupWindow::InsertWorkflowStep(int row, const WorkflowStep& step, bool clearSelection)
{
  CommitShownStep();
  if (clearSelection)
    mStepSelection->Clear();
  auto* copy = new WorkflowStep(step);
  copy->ResetUniqueID();
  row = std::clamp(row, 0, mSteps.GetNumberOfItems());
  mSteps.InsertItem(row, copy);
  mStepSelection->SetSelected(row, true);
  mStepList->ScrollTo(row);
  SetDirty(true);
}

void ProcessorSetupWindow::InsertWorkflowSteps(int row, const std::vector<const WorkflowStep*>& steps)
{
  CommitShownStep();
  std::vector<std::unique_ptr<WorkflowStep>> copies;
  std::vector<VelUI::VelUIModel*> items;
  copies.reserve(steps.size());
  items.reserve(steps.size());
  for (const WorkflowStep* step : steps) {
    copies.push_back(std::make_unique<WorkflowStep>(*step));
    copies.back()->ResetUniqueID();
    items.push_back(copies.back().get());
  }
  row = std::clamp(row, 0, mSteps.GetNumberOfItems());
  {
    // One change of the selection: each would switch the parameter area.
    VelUI::VelUISelectionSuspender<VelUI::VelUIListSelection> suspended(*mStepSelection);
    mStepSelection->Clear();
    mSteps.InsertItems(row, items);
    for (std::unique_ptr<WorkflowStep>& copy : copies)
      copy.release();
    for (int inserted = row; inserted < row + static_cast<int>(items.size()); ++inserted)
      mStepSelection->SetSelected(inserted, true);
  }
  if (!items.empty())
    mStepList->ScrollTo(row + static_cast<int>(items.size()) - 1);
  SetDirty(true);
}

bool ProcessorSetupWindow::HoldsStep(const WorkflowStep* step) const
{
  if (!mStepAddressesKept) {
    mStepAddresses.reserve(static_cast<std::size_t>(mSteps.GetNumberOfItems()));
    for (int row = 0; row < mSteps.GetNumberOfItems(); ++row)
      mStepAddresses.insert(dynamic_cast<const WorkflowStep*>(mSteps.GetItem(row)));
    mStepAddressesKept = true;
  }
  return step && mStepAddresses.count(step) != 0;
}

WorkflowStep* ProcessorSetupWindow::GetWorkflowStep(int row) const
{
  CommitShownStep();
  return static_cast<WorkflowStep*>(mSteps.GetItem(row));
}

void ProcessorSetupWindow::DeleteSelection()
{
  RemoveSelection([](const std::vector<VelUI::VelUIModel*>& steps) {
    for (VelUI::VelUIModel* step : steps)
      delete step;
  });
}

void ProcessorSetupWindow::CutSelection()
{
  RemoveSelection([](const std::vector<VelUI::VelUIModel*>& steps) {
    std::vector<std::unique_ptr<WorkflowStep>> cut;
    cut.reserve(steps.size());
    for (VelUI::VelUIModel* step : steps)
      cut.emplace_back(static_cast<WorkflowStep*>(step));
    VelUI::VelUIDefaultListModel& clipboard = ClipboardWorkflowSteps();
    clipboard.Clear();
    for (std::unique_ptr<WorkflowStep>& step : cut)
      clipboard.PushBackItem(new WorkflowStep(*step, WorkflowStep::kTakeElement));
  });
}

void ProcessorSetupWindow::RemoveSelection(const std::function<void(const std::vector<VelUI::VelUIModel*>&)>& take)
{
  if (mPublicMode)
    mPublicParameterPane->Clear();
  if (mStepSelection->IsEmpty())
    return;
  ForgetShownStep();
  const int lowest = *mStepSelection->Begin();
  const std::vector<int> rows(mStepSelection->Begin(), mStepSelection->End());
  {
    // The rows go in one batch, one removal for each run of adjacent rows; the selection keeps
    // step with each run and says once that it changed.
    VelUI::VelUISelectionSuspender<VelUI::VelUIListSelection> suspended(*mStepSelection);
    VelUI::ExtractItems(mSteps, rows.begin(), rows.end(), take);
  }
  SetDirty(true);
  const int count = mSteps.GetNumberOfItems();
  if (count == 0)
    return;
  const int row = lowest >= count ? count - 1 : lowest;
  mStepSelection->Clear();
  mStepSelection->SetSelected(row, true);
}

// Messages ---------------------------------------------------------------------------------

bool ProcessorSetupWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter* parameter)
{
  // Remade when next asked, not here: a walk of the list on every change would make a long
  // run of single changes quadratic.
  if (VelUI::gApplication && sender == &VelUI::gApplication->GetOperatorInputBroadcaster()) {
    // Whatever the operator did may have changed a value that no model told of.
    if (message == VelUI::kOperatorInputMessage)
      CheckShownStepValues(false);
    return true;
  }
  if (sender == &mSteps) {
    ListModelHandler::NoteStepsChanged();
    mOtherStepsChanged = Known::kNo;
    if (mStepAddressesKept) {
      std::unordered_set<const WorkflowStep*>().swap(mStepAddresses);
      mStepAddressesKept = false;
    }
  }
  if (mRefusedField && sender == mRefusedField) {
    // Typing in the field that refused its text again: its message has been read.
    if (message == FourCC("vale"))
      ClearEditMessage();
  } else if (message == ProcessorSetupUI::kAddActivityMessage && mLibraryPane && sender == mLibraryPane->GetActionList()) {
    if (const auto* add = dynamic_cast<const ProcessorSetupUI::ActionListView::AddActivityParameter*>(parameter))
      InsertWorkflowStep(mSteps.GetNumberOfItems(), add->GetActivity());
  } else if (message == FourCC("cmme") && mStepList && sender == mStepList) {
    const auto* menu = dynamic_cast<const VelUI::VelUIPane::BroadcastExecuteContextMenuParameters*>(parameter);
    if (menu && menu->item && menu->item->GetCommandID() == FourCC("Dele") && !mStepSelection->IsEmpty()) {
      DeleteSelection();
      return true;
    }
  } else if (message == VelUI::kListModelChangedMessage && sender == &mSteps) {
    mStepList->SetShowInfoPane(mSteps.GetNumberOfItems() == 0);
    SetDirty(true);
  } else if (message == VelUI::kListSelectionChangedMessage && sender == mStepSelection) {
    SwitchActionParameters();
  } else if (message == FourCC("modc") && sender == ServerControl::Instance()) {
    UpdateServerStatus();
  }
  return VelUI::VelUIWindow::ListenToMessageSelf(sender, message, parameter);
}
