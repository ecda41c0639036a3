#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"

#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "PanelKitLib/PaneListView.h"
#include "StepKernel/Activity.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelXml/Element.h"

namespace {

// The system library's comparison: case, diacritics and numbers as people read them.
constexpr uint32_t kNameCompareOptions = 11;

const PublicParameterModel* RowOf(const VelUI::VelUIModel& model)
{
  return dynamic_cast<const PublicParameterModel*>(&model);
}

bool NameLess(const Uni16String& a, const Uni16String& b)
{
  return VelSys::Uni16CharCompareWithOptions(a, b, kNameCompareOptions) == 1;
}

// The column titles are the editor window's keys.
Uni16String WindowText(const char* key)
{
  return VelSys::Localization::GetString(std::string("PWFS/wind/") + key, "ProcessorSetupUI");
}

} // namespace

// Rows -------------------------------------------------------------------------------------------

Uni16String PublicParameterModel::GetString() const
{
  if (!mParameter)
    return Uni16String();
  for (const char* attribute : {"LocalizedName", "Name"})
    if (const Xml::DataHolder* value = mParameter->getAttributeValue(attribute))
      return VelSys::Uni16StringFromUTF8(value->toString());
  return Uni16String();
}

Uni16String PublicParameterModel::GetActionName() const
{
  const StepKernel::Activity* activity = mStep ? mStep->GetActivity() : nullptr;
  return activity ? activity->GetDescription() : Uni16String();
}

Uni16String PublicParameterListPane::ActionFormatter::GetString(const VelUI::VelUIModel& model) const
{
  const PublicParameterModel* row = RowOf(model);
  return row ? row->GetActionName() : Uni16String();
}

bool PublicParameterListPane::PublicParameterComparator::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  const PublicParameterModel* first = RowOf(a);
  const PublicParameterModel* second = RowOf(b);
  return first && second && NameLess(first->GetString(), second->GetString());
}

bool PublicParameterListPane::ActionComparator::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  const PublicParameterModel* first = RowOf(a);
  const PublicParameterModel* second = RowOf(b);
  if (!first || !second)
    return false;
  const Uni16String firstAction = first->GetActionName();
  const Uni16String secondAction = second->GetActionName();
  if (firstAction != secondAction)
    return NameLess(firstAction, secondAction);
  return NameLess(first->GetString(), second->GetString());
}

// Pane -------------------------------------------------------------------------------------------

PublicParameterListPane::PublicParameterListPane(VelUI::VelUIPane* parent, unsigned int id)
    : VelUI::VelUIPaneContaining(parent, id)
{
  mListView = new Halix::PaneListView(this, nullptr);
  mListView->SetFocusFrameEnabled(false);
  mListView->SetSelectionMode(VelUI::VelUIPaneListView::kSelectionMultiple);
  mListView->SetNumberOfColumns(2);
  struct Column {
    const char* title;
    VelUI::VelUIModelFormatter* formatter;
    VelUI::VelUIModelComparator* comparator;
  };
  const Column columns[] = {
      {"PARAMETER NAME", new VelUI::VelUIStringModelFormatter, new PublicParameterComparator},
      {"ACTION", new ActionFormatter, new ActionComparator},
  };
  for (int column = 0; column < 2; ++column) {
    mListView->SetColumnName(column, WindowText(columns[column].title));
    mListView->SetColumnMinimumWidth(column, 175);
    mListView->SetColumnProportion(column, 1);
    mListView->SetColumnSelectable(column, true);
    mListView->SetRenderer(column, new VelUI::VelUIStaticTextRenderer(columns[column].formatter, 1,
                                                                      VelUI::VelUIPaneStaticText::TextAlignment(0),
                                                                      VelUI::VelUIPaneStaticText::TruncateMode(2), false));
    mListView->SetComparator(column, columns[column].comparator);
  }
  mListView->SetShowHeader(true);
  mListView->SetColumnResizePolicy(0);
  mListView->SetModel(&mListModel);

  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  layout->AddItem(mListView, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  SetLayout(layout);
  SetFocusDelegate(mListView);
}

PublicParameterListPane::~PublicParameterListPane()
{
  // The list view is deleted with the pane tree after the model: it must let go first.
  mListView->SetModel(nullptr);
}

void PublicParameterListPane::SetPublicParameters(const VelUI::VelUIListSelection& selection,
                                                  const VelUI::VelUIDefaultListModel& steps)
{
  mListModel.NotifyBeginAction();
  mListModel.Clear();
  if (!selection.IsEmpty()) {
    mListView->SetColumnVisible(kActionColumn, selection.GetSize() > 1);
    for (auto row = selection.Begin(); row != selection.End(); ++row)
      if (*row >= 0 && *row < steps.GetNumberOfItems())
        if (auto* step = dynamic_cast<WorkflowStep*>(steps.GetItem(*row)))
          AddPublicParameters(step);
  } else {
    mListView->SetColumnVisible(kActionColumn, true);
    for (int row = 0; row < steps.GetNumberOfItems(); ++row)
      if (auto* step = dynamic_cast<WorkflowStep*>(steps.GetItem(row)))
        AddPublicParameters(step);
  }
  mListView->SetColumnWidth(0, mListView->GetDesiredColumnWidth(0));
  mListModel.NotifyEndAction();
}

void PublicParameterListPane::AddPublicParameters(WorkflowStep* step)
{
  if (!step)
    return;
  for (Xml::Element* parameter : step->GetPublicParameters())
    mListModel.PushBackItem(new PublicParameterModel(parameter, step));
}

void PublicParameterListPane::Clear()
{
  mListModel.Clear();
}

VelUI::VelUIListSelection* PublicParameterListPane::GetSelection() const { return mListView->GetSelection(); }

bool PublicParameterListPane::HasSelectedRows() const
{
  const VelUI::VelUIListSelection* selection = GetSelection();
  return selection && !selection->IsEmpty();
}

bool PublicParameterListPane::HasListFocus() const
{
  return HasFocus() || mListView->HasFocus() || (mListView->GetFrame() && mListView->GetFrame()->HasFocus());
}

std::vector<int> PublicParameterListPane::GetSelectedRows() const
{
  std::vector<int> rows;
  if (const VelUI::VelUIListSelection* selection = GetSelection())
    for (auto row = selection->Begin(); row != selection->End(); ++row)
      if (*row >= 0 && *row < mListModel.GetNumberOfItems())
        rows.push_back(*row);
  return rows;
}
