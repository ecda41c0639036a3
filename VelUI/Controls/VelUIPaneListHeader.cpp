/*
 * Manages the columns of a list header under three numberings. mColumns holds settings by logical
 * index, mVisualOrder lists logical indexes from left to right with hidden columns included, and
 * the platform half knows just the shown columns, by visible index. Current width, sort order and
 * selection live in the half, so setters translate the index, read a ColumnHeaderImpInfo, change
 * it and write it back. Changes are reported to listeners through Notify. Steps that show, hide or
 * move a column must keep the visible flag, the visual order and the half in agreement, because
 * each index translation depends on them.
 */
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUILayout.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

namespace {
constexpr int kDefaultColumnWidth = 10;
const char* const kHeaderGroup = "Header";
// Completed with the visual position, as in "Column Visual Index=0". SaveState and RestoreState
// must build the same key, and a changed text would leave layouts already saved unread.
const char* const kColumnGroupPrefix = "Column Visual Index=";
} // namespace

VelUIPaneListHeaderImp::~VelUIPaneListHeaderImp() = default;

// Mouse events forwarded by the pane end here without effect unless the half in use overrides
// these two methods.
void VelUIPaneListHeaderImp::DoMouseButtonAction(const MouseButtonActionParameters&) {}

void VelUIPaneListHeaderImp::DoTrackMouseAction(const TrackMouseActionParameters&) {}

// The argument of these three callbacks is unused: the header just announces the change, and its
// getters read the current state back from the half.
void VelUIPaneListHeaderImp::OnSelectedColumnChanged(int) { mHeader.NotifySelectedColumnChanged(); }

void VelUIPaneListHeaderImp::OnSortOrderChanged(int) { mHeader.NotifySortOrderChanged(); }

void VelUIPaneListHeaderImp::OnGeometryChanged(int) { mHeader.NotifyGeometryChanged(); }

VelUIPaneListHeader::VelUIPaneListHeader(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateListHeaderImp(this))
{
  mHeaderImp = dynamic_cast<VelUIPaneListHeaderImp*>(GetImp());
  // Tested before Create, the first call through the pointer.
  if (!mHeaderImp)
    throw std::logic_error("the half of a list header lacks the list-header interface");
  mHeaderImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  EnableMouseEvents(true);
}

VelUIPaneListHeader::~VelUIPaneListHeader() = default;

unsigned int VelUIPaneListHeader::GetClassID() const { return VelSys::FourCC("lhea"); }

void VelUIPaneListHeader::Notify(ListHeaderParameter::Action action)
{
  // Both objects are locals that last only for the send, so a receiver must copy what it needs and
  // not keep the pointer.
  const ListHeaderParameter change(action);
  ListHeaderBroadcastParameter parameter(&change);
  DoSendMessage(kListHeaderChangedMessage, &parameter);
}

// Columns -----------------------------------------------------------------------------------------

int VelUIPaneListHeader::InsertColumn(int index, const Uni16String& text, int width)
{
  // Columns can only be appended: with 3 columns just index 3 is accepted, and anything else
  // returns -1 with nothing changed. This keeps existing logical indexes, and the entries of
  // mVisualOrder, valid.
  if (index != GetNumberOfColumns())
    return -1;
  mColumns.emplace_back(text, kDefaultColumnWidth, kDefaultColumnWidth, true, true, 1, true);
  mVisualOrder.push_back(index);
  // Both lists must already hold the column, because GetVisibleIndex looks it up in them. The
  // result is the number of shown columns before it.
  mHeaderImp->InsertColumn(GetVisibleIndex(index),
                           ColumnHeaderImpInfo(text, width, kDefaultColumnWidth, kAscending, true));
  // The first column becomes the selected one, so a header that has just been filled has a column
  // to sort by.
  if (GetNumberOfColumns() == 1)
    SelectColumn(0);
  UpdateGeometry();
  return index;
}

void VelUIPaneListHeader::Clear()
{
  mColumns.clear();
  mVisualOrder.clear();
  mHeaderImp->Clear();
}

void VelUIPaneListHeader::SetColumnName(int column, const Uni16String& text)
{
  if (!IsColumn(column) || mColumns[column].GetText() == text)
    return;
  mColumns[column].SetText(text);
  const int visible = GetVisibleIndex(column);
  // A hidden column has no entry in the half. Its new text waits in mColumns and is handed over
  // when SetColumnVisible shows it.
  if (visible >= 0) {
    ColumnHeaderImpInfo info = mHeaderImp->GetColumnInfo(visible);
    info.SetText(text);
    mHeaderImp->SetColumnInfo(visible, info);
  }
}

Uni16String VelUIPaneListHeader::GetColumnName(int column) const
{
  return IsColumn(column) ? mColumns[column].GetText() : Uni16String();
}

// Pushes a column's changed minimum to the half and widens the column if it is now too narrow.
// With a minimum of 40, a width of 30 becomes 40 and a width of 60 stays. Hidden columns are
// skipped, since they take their effective minimum when shown.
void VelUIPaneListHeader::ApplyMinimum(int column)
{
  const int visible = GetVisibleIndex(column);
  if (visible < 0)
    return;
  const int minimum = mColumns[column].GetEffectiveMinimumWidth();
  ColumnHeaderImpInfo info = mHeaderImp->GetColumnInfo(visible);
  info.SetMinimumWidth(minimum);
  info.SetWidth(std::max(info.GetWidth(), minimum));
  mHeaderImp->SetColumnInfo(visible, info);
  NotifyGeometryChanged();
  UpdateGeometry();
}

void VelUIPaneListHeader::SetColumnMinimumWidth(int column, int width)
{
  if (!IsColumn(column) || mColumns[column].GetMinimumWidth() == width)
    return;
  mColumns[column].SetMinimumWidth(width);
  ApplyMinimum(column);
}

int VelUIPaneListHeader::GetColumnMinimumWidth(int column) const
{
  return IsColumn(column) ? mColumns[column].GetMinimumWidth() : kDefaultColumnWidth;
}

void VelUIPaneListHeader::SetColumnStandardWidth(int column, int width)
{
  if (!IsColumn(column) || mColumns[column].GetStandardWidth() == width)
    return;
  mColumns[column].SetStandardWidth(width);
  ApplyMinimum(column);
}

int VelUIPaneListHeader::GetColumnStandardWidth(int column) const
{
  return IsColumn(column) ? mColumns[column].GetStandardWidth() : kDefaultColumnWidth;
}

void VelUIPaneListHeader::SetColumnWidth(int column, int width)
{
  const int visible = GetVisibleIndex(column);
  // In proportional mode the widths are computed by UpdateGeometrySelf, so a width set by hand is
  // ignored. A hidden column is ignored too, as the half has no entry to store its width in.
  if (visible < 0 || mResizePolicy == kProportional)
    return;
  ColumnHeaderImpInfo info = mHeaderImp->GetColumnInfo(visible);
  info.SetWidth(std::max(width, mColumns[column].GetEffectiveMinimumWidth()));
  mHeaderImp->SetColumnInfo(visible, info);
  NotifyGeometryChanged();
  UpdateGeometry();
}

int VelUIPaneListHeader::GetColumnWidth(int column) const
{
  if (!IsColumn(column))
    return 0;
  const int visible = GetVisibleIndex(column);
  // With no entry in the half, a hidden column reports the width it would get on being shown.
  if (visible < 0)
    return mColumns[column].GetEffectiveMinimumWidth();
  return mHeaderImp->GetColumnInfo(visible).GetWidth();
}

int VelUIPaneListHeader::GetDesiredColumnWidth(int column) const
{
  return mHeaderImp->GetStandardColumnWidth(GetVisibleIndex(column));
}

void VelUIPaneListHeader::SetColumnProportion(int column, int proportion)
{
  // Unlike the setters that return quietly on a bad index, this one and its getter throw
  // std::out_of_range through at().
  ColumnHeaderInfo& info = mColumns.at(column);
  if (info.GetProportion() == proportion)
    return;
  info.SetProportion(proportion);
  UpdateGeometry();
}

int VelUIPaneListHeader::GetColumnProportion(int column) const { return mColumns.at(column).GetProportion(); }

void VelUIPaneListHeader::SetColumnVisible(int column, bool show)
{
  if (!IsColumn(column) || mColumns[column].IsVisible() == show)
    return;
  // Only a shown column can be the selected one, so this is the hiding case. Selection passes to
  // the leftmost other column that is shown and selectable, or is cleared with -1 if there is
  // none. It happens while the column is still in the half, so the visible indexes still match.
  if (column == GetSelectedColumn()) {
    int next = -1;
    for (int logical : mVisualOrder) {
      if (logical != column && mColumns[logical].IsVisible() && mColumns[logical].IsSelectable()) {
        next = logical;
        break;
      }
    }
    SelectColumn(next);
  }
  ColumnHeaderInfo& info = mColumns[column];
  if (show) {
    // The visible index the column will have: the shown columns before it in visual order.
    int visible = 0;
    for (int logical : mVisualOrder) {
      if (logical == column)
        break;
      visible += mColumns[logical].IsVisible() ? 1 : 0;
    }
    // The half forgot the column when it was hidden, so it comes back at its effective minimum
    // width and in ascending order, whatever it had before.
    const int minimum = info.GetEffectiveMinimumWidth();
    mHeaderImp->InsertColumn(visible, ColumnHeaderImpInfo(info.GetText(), GetColumnWidth(column), minimum, kAscending,
                                                          info.IsSelectable()));
    info.SetVisible(true);
  } else {
    // The half's column must go before the flag is cleared: once the column counts as hidden,
    // GetVisibleIndex returns -1 and could no longer say which one to remove.
    mHeaderImp->RemoveColumn(GetVisibleIndex(column));
    info.SetVisible(false);
  }
  NotifyGeometryChanged();
  UpdateGeometry();
}

bool VelUIPaneListHeader::IsColumnVisible(int column) const { return IsColumn(column) && mColumns[column].IsVisible(); }

void VelUIPaneListHeader::SetColumnSelectable(int column, bool selectable)
{
  if (!IsColumn(column) || mColumns[column].IsSelectable() == selectable)
    return;
  // Selection is cleared first, so that a column that can't be selected doesn't remain the
  // selected one.
  if (!selectable && column == GetSelectedColumn())
    SelectColumn(-1);
  mColumns[column].SetSelectable(selectable);
  const int visible = GetVisibleIndex(column);
  if (visible >= 0) {
    ColumnHeaderImpInfo info = mHeaderImp->GetColumnInfo(visible);
    info.SetSelectable(selectable);
    mHeaderImp->SetColumnInfo(visible, info);
  }
}

bool VelUIPaneListHeader::IsColumnSelectable(int column) const
{
  return IsColumn(column) && mColumns[column].IsSelectable();
}

void VelUIPaneListHeader::SetColumnHidable(int column, bool hidable)
{
  if (!IsColumn(column) || mColumns[column].IsHidable() == hidable)
    return;
  // A column that may not be hidden must not stay hidden, so it is shown before the flag changes.
  if (!hidable && !mColumns[column].IsVisible())
    SetColumnVisible(column, true);
  mColumns[column].SetHidable(hidable);
}

bool VelUIPaneListHeader::IsColumnHidable(int column) const { return IsColumn(column) && mColumns[column].IsHidable(); }

// Moves a column to a gap in the visual order, counted before the column is taken out; position
// may equal the count, which means the end. In the order 0, 1, 2, moving column 0 to position 2
// gives 1, 0, 2 and to position 3 gives 1, 2, 0. Bad arguments are ignored.
void VelUIPaneListHeader::MoveColumn(int column, int position)
{
  const int count = GetNumberOfColumns();
  if (column < 0 || column >= count || position < 0 || position > count)
    return;
  const int oldPosition = GetVisualIndex(column);
  if (oldPosition == position)
    return;
  const bool shown = mColumns[column].IsVisible();
  int oldVisible = -1;
  bool wasSelected = false;
  std::unique_ptr<ColumnHeaderImpInfo> info;
  if (shown) {
    oldVisible = GetVisibleIndex(column);
    // The half's record is copied before removal because it holds the width and sort order, which
    // mColumns doesn't have.
    info = std::make_unique<ColumnHeaderImpInfo>(mHeaderImp->GetColumnInfo(oldVisible));
    wasSelected = mHeaderImp->GetSelectedColumn() == oldVisible;
    mHeaderImp->RemoveColumn(oldVisible);
  }
  mVisualOrder.erase(mVisualOrder.begin() + oldPosition);
  // Erasing shifts later entries one to the left, so a target to the right of the old place drops
  // by one.
  const int newPosition = oldPosition < position ? position - 1 : position;
  mVisualOrder.insert(mVisualOrder.begin() + newPosition, column);
  if (shown) {
    const int newVisible = GetVisibleIndex(column);
    mHeaderImp->InsertColumn(newVisible, *info);
    // The half is called directly because the same logical column stays selected and only its
    // visible index has changed; SelectColumn would announce a change of selection.
    if (wasSelected)
      mHeaderImp->SelectColumn(newVisible);
  }
}

int VelUIPaneListHeader::GetVisualIndex(int column) const
{
  const auto found = std::find(mVisualOrder.begin(), mVisualOrder.end(), column);
  return found == mVisualOrder.end() ? -1 : static_cast<int>(found - mVisualOrder.begin());
}

int VelUIPaneListHeader::GetLogicalIndex(int visual) const
{
  return visual >= 0 && visual < static_cast<int>(mVisualOrder.size()) ? mVisualOrder[visual] : -1;
}

// Counts the shown columns to the left of this one. With the visual order 2, 0, 1 and column 0
// hidden, column 1 has visual index 2 but visible index 1. Hidden and unknown columns give -1,
// which callers use as the sign that the half has no entry.
int VelUIPaneListHeader::GetVisibleIndex(int column) const
{
  if (!IsColumn(column) || !mColumns[column].IsVisible())
    return -1;
  int visible = 0;
  for (int logical : mVisualOrder) {
    if (logical == column)
      return visible;
    visible += mColumns[logical].IsVisible() ? 1 : 0;
  }
  return -1;
}

int VelUIPaneListHeader::GetLogicalIndex(const VelSys::TemplatePoint<int>& point) const
{
  const Rectangle& bounds = GetLocalBounds();
  if (mColumns.empty() || point.v < 0 || point.v > bounds.bottom - bounds.top)
    return -1;
  int left = 0;
  for (int logical : mVisualOrder) {
    if (!mColumns[logical].IsVisible())
      continue;
    const int width = GetColumnWidth(logical);
    // Both edges count as inside, so a point on a shared edge belongs to the left column: with two
    // columns of width 50, h = 50 gives the first.
    if (point.h >= left && point.h <= left + width)
      return logical;
    left += width;
  }
  return -1;
}

// Selection and sort ------------------------------------------------------------------------------

void VelUIPaneListHeader::SelectColumn(int column)
{
  // Returning early keeps a repeated selection from sending another message.
  if (GetSelectedColumn() == column)
    return;
  if (column == -1) {
    mHeaderImp->SelectColumn(-1);
  } else {
    if (!IsColumn(column) || !mColumns[column].IsSelectable())
      return;
    mHeaderImp->SelectColumn(GetVisibleIndex(column));
  }
  NotifySelectedColumnChanged();
}

int VelUIPaneListHeader::GetSelectedColumn() const
{
  const int visible = mHeaderImp->GetSelectedColumn();
  if (visible < 0 || mColumns.empty())
    return -1;
  // The reverse of GetVisibleIndex: walks the visual order counting shown columns up to the half's
  // index. With the order 3, 0, 2, 1 and column 0 hidden, visible index 1 is column 2.
  int shown = 0;
  for (int logical : mVisualOrder) {
    if (!mColumns[logical].IsVisible())
      continue;
    if (shown == visible)
      return logical;
    ++shown;
  }
  return -1;
}

int VelUIPaneListHeader::SortTargetColumn() const
{
  const int selected = GetSelectedColumn();
  // With nothing selected, sorting falls back to logical column 0, wherever it stands in the
  // visual order. If that column is hidden or doesn't exist, SetSortOrder does nothing and
  // GetSortOrder answers ascending.
  return selected >= 0 ? selected : 0;
}

void VelUIPaneListHeader::SetSortOrder(SortOrder order)
{
  const int visible = GetVisibleIndex(SortTargetColumn());
  if (visible < 0)
    return;
  ColumnHeaderImpInfo info = mHeaderImp->GetColumnInfo(visible);
  info.SetSortOrder(order);
  mHeaderImp->SetColumnInfo(visible, info);
  NotifySortOrderChanged();
}

SortOrder VelUIPaneListHeader::GetSortOrder() const
{
  const int visible = GetVisibleIndex(SortTargetColumn());
  return visible < 0 ? kAscending : mHeaderImp->GetColumnInfo(visible).GetSortOrder();
}

// Pane hooks --------------------------------------------------------------------------------------

void VelUIPaneListHeader::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  // The base call supplies the height; its width is replaced by the sum of the shown columns'
  // effective minimums. Shown minimums of 10 and 40 and a hidden one of 30 give 50.
  VelUIPane::GetStandardSizeSelf(width, height);
  int sum = 0;
  for (const ColumnHeaderInfo& column : mColumns)
    sum += column.IsVisible() ? column.GetEffectiveMinimumWidth() : 0;
  width = static_cast<unsigned int>(std::max(sum, 0));
}

void VelUIPaneListHeader::UpdateGeometrySelf()
{
  if (mResizePolicy != kProportional)
    return;
  std::vector<int> bases;
  std::vector<int> ones;
  std::vector<int> proportions;
  // The three lists are filled in visual order with hidden columns left out, so that position i in
  // the result is visible index i in the half.
  for (int logical : mVisualOrder) {
    if (!mColumns[logical].IsVisible())
      continue;
    bases.push_back(mColumns[logical].GetEffectiveMinimumWidth());
    ones.push_back(1);
    proportions.push_back(mColumns[logical].GetProportion());
  }
  const Rectangle& bounds = GetLocalBounds();
  const std::vector<int> sizes = GetDistributeSizes(bases, ones, proportions, bounds.right - bounds.left);
  for (int visible = 0; visible < static_cast<int>(sizes.size()); ++visible) {
    // Written straight to the half because SetColumnWidth refuses to act in proportional mode. One
    // notice follows the loop instead of one for each column.
    ColumnHeaderImpInfo info = mHeaderImp->GetColumnInfo(visible);
    info.SetWidth(sizes[visible]);
    mHeaderImp->SetColumnInfo(visible, info);
  }
  NotifyGeometryChanged();
}

void VelUIPaneListHeader::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  mHeaderImp->DoMouseButtonAction(parameters);
}

void VelUIPaneListHeader::DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters)
{
  // Mouse tracking reaches the half only under the interactive policy, while button events are
  // passed on under any policy.
  if (mResizePolicy == kInteractive)
    mHeaderImp->DoTrackMouseAction(parameters);
}

// Persistence -------------------------------------------------------------------------------------

void VelUIPaneListHeader::SaveLayoutSelf()
{
  if (auto group = GetPanePreferencesGroup(false))
    SaveState(*group);
}

void VelUIPaneListHeader::RestoreLayoutSelf()
{
  if (auto group = GetPanePreferencesGroup(true))
    RestoreState(*group);
}

void VelUIPaneListHeader::SaveState(VelSys::PreferencesGroup& group) const
{
  VelSys::PreferencesGroupRef header = group.AddSubGroup(kHeaderGroup);
  // One group is written for each visual position, hidden columns included, so the full order can
  // be rebuilt. For a hidden column the saved width is its effective minimum.
  for (int visual = 0; visual < GetNumberOfColumns(); ++visual) {
    VelSys::PreferencesGroupRef column = header->AddSubGroup(kColumnGroupPrefix + std::to_string(visual));
    const int logical = GetLogicalIndex(visual);
    column->SetInteger("Logical Index", logical);
    column->SetBoolean("Visible", IsColumnVisible(logical));
    column->SetInteger("Width", GetColumnWidth(logical));
  }
  header->SetInteger("Selected Column", GetSelectedColumn());
  header->SetBoolean("Inverted Sort Order", IsSortInverted());
}

// Applies a saved layout to columns that must already have been inserted, since the loop runs over
// the present count. A missing column group ends the restore there: columns already handled keep
// their new state, and selection and sort order are left as they were.
void VelUIPaneListHeader::RestoreState(const VelSys::PreferencesGroup& group)
{
  VelSys::PreferencesGroupRef header = group.GetSubGroup(kHeaderGroup);
  if (!header)
    return;
  for (int visual = 0; visual < GetNumberOfColumns(); ++visual) {
    VelSys::PreferencesGroupRef column = header->GetSubGroup(kColumnGroupPrefix + std::to_string(visual));
    if (!column)
      return;
    const int logical = column->GetInteger("Logical Index", -1);
    // Visibility comes first because SetColumnWidth ignores hidden columns, and MoveColumn then
    // carries the width along. A missing logical index reads as -1, which all three calls ignore.
    SetColumnVisible(logical, column->GetBoolean("Visible", true));
    SetColumnWidth(logical, column->GetInteger("Width", 0));
    // Positions are settled from left to right, so a column still to be placed normally lies at or
    // after its target and moves left. From 0, 1, 2 to a saved 2, 0, 1, the first step moves
    // column 2 to the front and the other two are already in place.
    MoveColumn(logical, visual);
  }
  // Selection must come before the sort order, because SetSortOrder acts on the selected column.
  SelectColumn(header->GetInteger("Selected Column", -1));
  SetSortOrder(header->GetBoolean("Inverted Sort Order", false) ? kDescending : kAscending);
}

} // namespace VelUI
