#include "VelUI/Controls/VelUIPanePopupListView.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPanePopupImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelGrouper.h"
#include <algorithm>

namespace VelUI {

VelUIListModelMapper::~VelUIListModelMapper() = default;

VelUIPanePopupListView::VelUIPanePopupListView(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreatePopupImp(this)),
      mInfoString(VelUILocalization::GetString(VelSys::FourCC("pane"), VelSys::FourCC("popl"), "EMPTY", "VelUIFramework"))
{
  mPopupImp = RequireKindImp<VelUIPanePopupImp>(*this, "a list-model popup");
  mPopupImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPanePopupListView::~VelUIPanePopupListView() = default;

unsigned int VelUIPanePopupListView::GetClassID() const { return VelSys::FourCC("popl"); }

void VelUIPanePopupListView::SetModel(VelUIListModel* model)
{
  if (model != mModel) {
    RebindModel(*this, mModel, model);
    mModel = model;
  }
  ClearItemCache();
  mSelection = -1;
  Update();
}

void VelUIPanePopupListView::SetFormatter(VelUIModelFormatter* formatter)
{
  if (ReplaceOwned(mFormatter, formatter))
    Update();
}

void VelUIPanePopupListView::SetComparator(VelUIModelComparator* comparator)
{
  if (ReplaceOwned(mComparator, comparator)) {
    ClearItemCache();
    Update();
  }
}

void VelUIPanePopupListView::SetFilter(VelUIModelFilter* filter)
{
  if (ReplaceOwned(mFilter, filter)) {
    ClearItemCache();
    Update();
  }
}

void VelUIPanePopupListView::SetGrouper(VelUIModelGrouper* grouper)
{
  if (ReplaceOwned(mGrouper, grouper)) {
    ClearItemCache();
    Update();
  }
}

void VelUIPanePopupListView::SetInfoString(const Uni16String& text)
{
  if (text == mInfoString)
    return;
  mInfoString = text;
  Update();
}

void VelUIPanePopupListView::SetBordered(bool bordered) { mPopupImp->SetBordered(bordered); }

void VelUIPanePopupListView::BroadcastSelectionChanged() { DoSendMessage(kListSelectionChangedMessage); }

void VelUIPanePopupListView::SetSelection(int index)
{
  if (index == mSelection)
    return;
  mSelection = -1;
  for (std::size_t row = 0; row < mRows.size(); ++row)
    if (mRows[row].first && mRows[row].second == index) {
      mSelection = index;
      if (index != -1) {
        mPopupImp->SelectItem(static_cast<int>(row));
        BroadcastSelectionChanged();
      }
      return;
    }
}

void VelUIPanePopupListView::ResumeUpdating()
{
  if (mSuspended > 0 && --mSuspended == 0)
    Update();
}

void VelUIPanePopupListView::Regroup()
{
  // Makes each group contiguous, groups in the order of their first appearance.
  std::size_t key = 0;
  while (key < mRows.size()) {
    VelUIModel* keyItem = mRows[key].first;
    std::size_t next = key + 1;
    while (next < mRows.size() && mGrouper->Group(*keyItem, *mRows[next].first))
      ++next;
    if (next >= mRows.size())
      break;
    std::size_t last = mRows.size();
    while (last > next && !mGrouper->Group(*keyItem, *mRows[last - 1].first))
      --last;
    if (last > next) {
      auto middle = std::stable_partition(mRows.begin() + static_cast<long>(next), mRows.begin() + static_cast<long>(last),
                                          [&](const Row& row) { return mGrouper->Group(*keyItem, *row.first); });
      next = static_cast<std::size_t>(middle - mRows.begin());
    }
    key = next;
  }
  std::vector<Row> separated;
  for (std::size_t i = 0; i < mRows.size(); ++i) {
    if (i > 0 && !mGrouper->Group(*mRows[i - 1].first, *mRows[i].first))
      separated.emplace_back(nullptr, -1);
    separated.push_back(mRows[i]);
  }
  mRows = std::move(separated);
}

void VelUIPanePopupListView::UpdateItemCache()
{
  if (!mRows.empty() || !mModel)
    return;
  const int count = mModel->GetNumberOfItems();
  for (int i = 0; i < count; ++i) {
    VelUIModel* item = mModel->GetItem(i);
    if (item && (!mFilter || mFilter->Accept(*item)))
      mRows.emplace_back(item, i);
  }
  if (mComparator)
    std::stable_sort(mRows.begin(), mRows.end(),
                     [&](const Row& a, const Row& b) { return mComparator->Less(*a.first, *b.first); });
  if (mGrouper)
    Regroup();
}

void VelUIPanePopupListView::Update()
{
  if (IsUpdatingSuspended())
    return;
  UpdateItemCache();
  if (mRows.empty()) {
    mSelection = -1;
    mPopupImp->Clear();
    mPopupImp->InsertStringList(0, {mInfoString});
    mPopupImp->SelectItem(0);
    return;
  }
  const auto shows = [&](int index) {
    return std::any_of(mRows.begin(), mRows.end(), [&](const Row& row) { return row.first && row.second == index; });
  };
  if (!shows(mSelection))
    mSelection = -1;
  if (!mFormatter)
    return;
  std::vector<Uni16String> strings;
  strings.reserve(mRows.size());
  for (const Row& row : mRows)
    strings.push_back(row.first ? mFormatter->GetString(*row.first) : Uni16String());
  int selectRow = -1;
  for (std::size_t row = 0; row < mRows.size(); ++row)
    if (mRows[row].first && mRows[row].second == mSelection) {
      selectRow = static_cast<int>(row);
      break;
    }
  if (selectRow < 0) {
    selectRow = 0;
    mSelection = mRows.front().second;
    BroadcastSelectionChanged();
  }
  mPopupImp->Clear();
  mPopupImp->InsertStringList(0, strings);
  mPopupImp->SelectItem(selectRow);
}

void VelUIPanePopupListView::DoValueFieldChangedSelf()
{
  const int row = mPopupImp->GetSelectedItem();
  if (mRows.empty() || row < 0 || row >= static_cast<int>(mRows.size()))
    return;
  mSelection = mRows[static_cast<std::size_t>(row)].second;
  BroadcastSelectionChanged();
}

bool VelUIPanePopupListView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                 VelSys::BroadcastParameter* parameter)
{
  if (mModel && sender == mModel) {
    if (message == kModelDestroyedMessage) {
      // A model that goes without being unbound is forgotten rather than read later.
      mModel = nullptr;
      ClearItemCache();
      mSelection = -1;
    } else if (message == kBeginActionMessage) {
      SuspendUpdating();
    } else if (message == kEndActionMessage) {
      ResumeUpdating();
    } else if (message == kListModelChangedMessage) {
      auto* wrapped = dynamic_cast<ListModelUpdateParameter*>(parameter);
      const ListModelUpdateEvent* event = wrapped ? wrapped->GetValue() : nullptr;
      if (event) {
        const int first = event->GetBeginIndex();
        const int last = event->GetEndIndex();
        const int span = last - first + 1;
        bool known = true;
        switch (event->GetAction()) {
        case ListModelUpdateEvent::kInserted:
          if (mSelection >= first) {
            mSelection += span;
            BroadcastSelectionChanged();
          }
          break;
        case ListModelUpdateEvent::kRemoved:
          if (mSelection > last) {
            mSelection -= span;
            BroadcastSelectionChanged();
          } else if (mSelection >= first) {
            mSelection = mModel->GetNumberOfItems() > 0 ? 0 : -1;
            BroadcastSelectionChanged();
          }
          break;
        case ListModelUpdateEvent::kUpdated:
          break;
        default:
          known = false;
        }
        if (known) {
          ClearItemCache();
          Update();
        }
      }
    } else if (message == kModelChangedMessage) {
      ClearItemCache();
      mSelection = -1;
      Update();
    }
  }
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

VelUIPanePopupView::VelUIPanePopupView(VelUIPane* parent, unsigned int id) : VelUIPanePopupListView(parent, id)
{
  AddListener(this);
}

VelUIPanePopupView::~VelUIPanePopupView() = default;

unsigned int VelUIPanePopupView::GetClassID() const { return VelSys::FourCC("popv"); }

void VelUIPanePopupView::SetSelectionModel(VelUIModel* model)
{
  if (model != mSelectionModel) {
    RebindModel(*this, mSelectionModel, model);
    mSelectionModel = model;
  }
  ReadSelectionModel();
}

void VelUIPanePopupView::SetSelectionMapper(VelUIListModelMapper* mapper)
{
  ReplaceOwned(mMapper, mapper);
  ReadSelectionModel();
}

void VelUIPanePopupView::ReadSelectionModel()
{
  if (mSelectionModel && mMapper && GetModel()) {
    const int index = mMapper->GetIndex(*GetModel(), *mSelectionModel);
    if (index != GetSelection())
      SetSelection(index);
  }
}

bool VelUIPanePopupView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (mSelectionModel && sender == mSelectionModel && message == kModelChangedMessage)
    ReadSelectionModel();
  else if (mSelectionModel && sender == mSelectionModel && message == kModelDestroyedMessage)
    mSelectionModel = nullptr;
  else if (sender == this && message == kListSelectionChangedMessage && mSelectionModel && mMapper && GetModel())
    mMapper->SetIndex(*mSelectionModel, *GetModel(), GetSelection());
  return VelUIPanePopupListView::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
