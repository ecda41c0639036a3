/*
 * Arranges layouts in a grid of cells, with further items that span several cells. UpdateSizes
 * measures the cells and enlarges them where a span needs more room; the largest cell then gives
 * the width of a column or the height of a row. A column or row of proportion 0 keeps that length,
 * and the others share the remaining room by their proportions. GetStandardSize and
 * GetHeightForWidth turn the lengths into a wanted size, while SetGeometry fits them to a given
 * area and places the items. Columns are settled before rows, because some items derive their
 * height from their width.
 */
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <algorithm>

namespace VelUI {

namespace {

// Rounds up: 7 by 2 gives (7 + 2 - 1) / 2 = 4. The divisor must not be 0, so callers skip
// proportions of 0 first.
int CeilDivide(int a, unsigned int b) { return static_cast<int>((static_cast<unsigned int>(a) + b - 1) / b); }

} // namespace

// Columns start with proportion 1 and share the width equally; rows start with 0 and keep their
// own height. The column total must equal the sum of the proportions, so it starts at the number
// of columns.
VelUIGridLayout::VelUIGridLayout(unsigned int columns, unsigned int rows, unsigned int border, unsigned int space)
    : VelUIContainingLayout(border, space), mColumns(columns), mRows(rows), mCells(columns * rows),
      mColumnProportions(columns, 1), mTotalColumnProportion(columns), mRowProportions(rows, 0)
{
}

VelUIGridLayout::~VelUIGridLayout() = default;

void VelUIGridLayout::SetItem(unsigned int column, unsigned int row, VelUILayout* item)
{
  // Outside the grid the item is not taken over and stays with the caller.
  if (!IsInside(column, row))
    return;
  std::unique_ptr<VelUILayout>& cell = mCells[Index(column, row)];
  // Resetting the pointer to the item it already holds would delete that item and keep a dangling
  // pointer.
  if (cell.get() != item)
    cell.reset(item);
}

void VelUIGridLayout::SetItem(unsigned int column, unsigned int row, VelUIPane* pane, SizeHint horizontal,
                              SizeHint vertical)
{
  // Tested before the wrapper is made, because the other overload would not take it over outside
  // the grid.
  if (IsInside(column, row))
    SetItem(column, row, new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIGridLayout::SetItemOnRange(unsigned int firstColumn, unsigned int lastColumn, unsigned int firstRow,
                                     unsigned int lastRow, VelUILayout* item)
{
  // With first not above last, testing the last column and row against the grid covers the first
  // ones too.
  if (!item || firstColumn > lastColumn || firstRow > lastRow || !IsInside(lastColumn, lastRow))
    return;
  // A span is kept beside the cells and does not replace the items in them.
  mSpans.push_back({std::unique_ptr<VelUILayout>(item), static_cast<int>(firstColumn), static_cast<int>(lastColumn),
                    static_cast<int>(firstRow), static_cast<int>(lastRow)});
}

void VelUIGridLayout::SetItemOnRange(unsigned int firstColumn, unsigned int lastColumn, unsigned int firstRow,
                                     unsigned int lastRow, VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  if (firstColumn > lastColumn || firstRow > lastRow || !IsInside(lastColumn, lastRow))
    return;
  SetItemOnRange(firstColumn, lastColumn, firstRow, lastRow, new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIGridLayout::SetColumnProportion(unsigned int column, unsigned int proportion)
{
  if (column >= mColumns)
    return;
  // Keeps the total equal to the sum without a new pass: raising one of three columns from 1 to 3
  // gives 3 - 1 + 3 = 5.
  mTotalColumnProportion = mTotalColumnProportion - mColumnProportions[column] + proportion;
  mColumnProportions[column] = proportion;
}

void VelUIGridLayout::SetRowProportion(unsigned int row, unsigned int proportion)
{
  if (row >= mRows)
    return;
  mTotalRowProportion = mTotalRowProportion - mRowProportions[row] + proportion;
  mRowProportions[row] = proportion;
}

VelUILayout* VelUIGridLayout::GetItem(unsigned int column, unsigned int row) const
{
  return IsInside(column, row) ? mCells[Index(column, row)].get() : nullptr;
}

VelUIGridLayout::Sizes VelUIGridLayout::UpdateSizes() const
{
  Sizes sizes;
  // Empty cells count as 0, so a column or row without any item can collapse.
  sizes.width.assign(mCells.size(), 0);
  sizes.height.assign(mCells.size(), 0);
  for (std::size_t i = 0; i < mCells.size(); ++i) {
    if (!mCells[i])
      continue;
    unsigned int width = 0, height = 0;
    mCells[i]->GetStandardSize(width, height);
    sizes.width[i] = static_cast<int>(width);
    sizes.height[i] = static_cast<int>(height);
  }
  DistributeRangedItems(sizes);
  return sizes;
}

void VelUIGridLayout::DistributeRangedItems(Sizes& sizes) const
{
  // Spans are handled in the order they were added. Each one measures the grid again, so it sees
  // the room that earlier spans have gained and adds only what is still missing.
  for (const Span& span : mSpans) {
    unsigned int spanWidth = 0, spanHeight = 0;
    span.item->GetStandardSize(spanWidth, spanHeight);

    const std::vector<int> columnWidths = ColumnWidths(sizes);
    int coveredWidth = 0, spanColumnProportion = 0;
    for (int c = span.firstColumn; c <= span.lastColumn; ++c) {
      coveredWidth += columnWidths[c];
      spanColumnProportion += static_cast<int>(mColumnProportions[c]);
    }
    const std::vector<int> rowHeights = RowHeights(sizes);
    int coveredHeight = 0, spanRowProportion = 0;
    for (int r = span.firstRow; r <= span.lastRow; ++r) {
      coveredHeight += rowHeights[r];
      spanRowProportion += static_cast<int>(mRowProportions[r]);
    }

    if (static_cast<int>(spanWidth) > coveredWidth) {
      int missing = static_cast<int>(spanWidth) - coveredWidth;
      for (int c = span.firstColumn; c <= span.lastColumn; ++c) {
        const int proportion = static_cast<int>(mColumnProportions[c]);
        if (proportion == 0)
          continue;
        // Dividing by the proportion still to be served leaves no rounding remainder: 10 missing
        // over proportions 1 and 2 gives 10 * 1 / 3 = 3, then 7 * 2 / 2 = 7.
        const int share = missing * proportion / spanColumnProportion;
        // The new width starts from the column's maximum, so ColumnWidths returns it from now on.
        for (int r = span.firstRow; r <= span.lastRow; ++r)
          sizes.width[Index(c, r)] = columnWidths[c] + share;
        spanColumnProportion -= proportion;
        missing -= share;
      }
      // Without a stretching column in the span the last one takes it all.
      if (missing != 0) {
        // Reached only when every column of the span has proportion 0, as the last stretching
        // column takes all that is left.
        const int lastWidth = ColumnWidths(sizes)[span.lastColumn];
        for (int r = span.firstRow; r <= span.lastRow; ++r)
          sizes.width[Index(span.lastColumn, r)] = lastWidth + missing;
      }
    }
    if (static_cast<int>(spanHeight) > coveredHeight) {
      int missing = static_cast<int>(spanHeight) - coveredHeight;
      // Heights follow the same scheme. Rows start with proportion 0, so by default a tall span
      // enlarges the last row it covers.
      for (int r = span.firstRow; r <= span.lastRow; ++r) {
        const int proportion = static_cast<int>(mRowProportions[r]);
        if (proportion == 0)
          continue;
        const int share = missing * proportion / spanRowProportion;
        for (int c = span.firstColumn; c <= span.lastColumn; ++c)
          sizes.height[Index(c, r)] = rowHeights[r] + share;
        spanRowProportion -= proportion;
        missing -= share;
      }
      if (missing != 0) {
        const int lastHeight = RowHeights(sizes)[span.lastRow];
        for (int c = span.firstColumn; c <= span.lastColumn; ++c)
          sizes.height[Index(c, span.lastRow)] = lastHeight + missing;
      }
    }
  }
}

std::vector<int> VelUIGridLayout::ColumnWidths(const Sizes& sizes) const
{
  std::vector<int> widths(mColumns, 0);
  for (unsigned int r = 0; r < mRows; ++r)
    for (unsigned int c = 0; c < mColumns; ++c)
      widths[c] = std::max(widths[c], sizes.width[Index(c, r)]);
  return widths;
}

std::vector<int> VelUIGridLayout::RowHeights(const Sizes& sizes) const
{
  std::vector<int> heights(mRows, 0);
  for (unsigned int r = 0; r < mRows; ++r)
    for (unsigned int c = 0; c < mColumns; ++c)
      heights[r] = std::max(heights[r], sizes.height[Index(c, r)]);
  return heights;
}

std::vector<int> VelUIGridLayout::RowHeightsAt(const Sizes& sizes, const std::vector<int>& columnWidths) const
{
  std::vector<int> heights(mRows, 0);
  for (unsigned int r = 0; r < mRows; ++r)
    for (unsigned int c = 0; c < mColumns; ++c) {
      const VelUILayout* item = mCells[Index(c, r)].get();
      // Items whose height follows their width are asked again at the width the column really
      // gets; the others keep their measured height.
      const int height = item && item->HasHeightForWidth() ? VelUI::GetHeightForWidth(*item, columnWidths[c])
                                                           : sizes.height[Index(c, r)];
      heights[r] = std::max(heights[r], height);
    }
  return heights;
}

int VelUIGridLayout::StandardLength(const std::vector<int>& lengths, const std::vector<unsigned int>& proportions,
                                    unsigned int total) const
{
  int unit = 0, fixed = 0, empty = 0, stretched = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (proportions[i] != 0) {
      // The unit is the length for one proportion point that lets every stretching entry fit.
      // Lengths 50 and 90 with proportions 1 and 2 give max(50, 45) = 50, so together they take 50
      // * 3 = 150.
      unit = std::max(unit, CeilDivide(lengths[i], proportions[i]));
      ++stretched;
    } else {
      fixed += lengths[i];
      if (lengths[i] == 0)
        ++empty;
    }
  }
  // Empty fixed entries take no space beside them: four columns with one of them empty have 4 - 1
  // - 1 = 2 gaps.
  int gaps = static_cast<int>(lengths.size()) - 1 - empty;
  // A unit of 0 means that all stretching entries are empty too, so their gaps go as well. The
  // count can fall below 0 when everything is empty, hence the lower bound in the sum.
  if (unit == 0)
    gaps -= stretched;
  return fixed + static_cast<int>(GetSpace()) * std::max(0, gaps) + unit * static_cast<int>(total) +
         2 * static_cast<int>(GetBorder());
}

// The length used up before stretching entries get anything. A fixed 40, a stretching column and
// an empty fixed one, with space 5 and border 10, need 40 + 5 + 20 = 65, so a width of 200 leaves
// 135 to share.
int VelUIGridLayout::MinimumLength(const std::vector<int>& lengths, const std::vector<unsigned int>& proportions) const
{
  int fixed = 0, empty = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (proportions[i] != 0)
      continue;
    fixed += lengths[i];
    if (lengths[i] == 0)
      ++empty;
  }
  const int gaps = std::max(0, static_cast<int>(lengths.size()) - 1 - empty);
  return fixed + static_cast<int>(GetSpace()) * gaps + 2 * static_cast<int>(GetBorder());
}

void VelUIGridLayout::Stretch(std::vector<int>& lengths, const std::vector<unsigned int>& proportions,
                              unsigned int total, int left)
{
  // `rest` is the sum of the proportions from here on, this entry's included, so it cannot be 0 at
  // the division as long as `total` matches the proportions.
  int rest = static_cast<int>(total);
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (proportions[i] == 0)
      continue;
    const int proportion = static_cast<int>(proportions[i]);
    // Rounds up, and later entries share what remains: 10 over three equal entries gives 4, 3 and
    // 3. When the area is below the minimum, `left` is negative and the stretching entries get 0.
    lengths[i] = std::max(0, (rest + left * proportion - 1) / rest);
    rest -= proportion;
    left -= lengths[i];
  }
}

void VelUIGridLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  Sizes sizes = UpdateSizes();
  const std::vector<int> columnWidths = ColumnWidths(sizes);
  // The same unit that StandardLength works out, needed here early to know how wide each column is
  // at the standard size.
  int columnUnit = 0;
  for (unsigned int c = 0; c < mColumns; ++c)
    if (mColumnProportions[c] != 0)
      columnUnit = std::max(columnUnit, CeilDivide(columnWidths[c], mColumnProportions[c]));
  for (unsigned int r = 0; r < mRows; ++r)
    for (unsigned int c = 0; c < mColumns; ++c) {
      const VelUILayout* item = mCells[Index(c, r)].get();
      if (!item || !item->HasHeightForWidth())
        continue;
      // With a unit of 50, a column of proportion 2 is 100 wide, even if its own items need less.
      const int at = mColumnProportions[c] != 0 ? static_cast<int>(mColumnProportions[c]) * columnUnit : columnWidths[c];
      sizes.height[Index(c, r)] = VelUI::GetHeightForWidth(*item, at);
    }
  width = static_cast<unsigned int>(StandardLength(columnWidths, mColumnProportions, mTotalColumnProportion));
  height = static_cast<unsigned int>(StandardLength(RowHeights(sizes), mRowProportions, mTotalRowProportion));
}

void VelUIGridLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  const Sizes sizes = UpdateSizes();
  std::vector<int> columnWidths = ColumnWidths(sizes);
  const int minimumWidth = MinimumLength(columnWidths, mColumnProportions);
  // From here on the vector holds the final widths, which both the row heights and the placing
  // below depend on.
  Stretch(columnWidths, mColumnProportions, mTotalColumnProportion, static_cast<int>(width) - minimumWidth);

  // The minimum height is taken at the widths the columns are placed with, so that the fixed rows
  // and the shares of the stretching ones add up to the area.
  std::vector<int> rowHeights = RowHeightsAt(sizes, columnWidths);
  const int minimumHeight = MinimumLength(rowHeights, mRowProportions);
  Stretch(rowHeights, mRowProportions, mTotalRowProportion, static_cast<int>(height) - minimumHeight);

  const int border = static_cast<int>(GetBorder());
  const int space = static_cast<int>(GetSpace());
  int top = y + border;
  for (unsigned int r = 0; r < mRows; ++r) {
    int left = x + border;
    for (unsigned int c = 0; c < mColumns; ++c) {
      // An item in a collapsed column or row is still placed, with a width or height of 0.
      if (VelUILayout* item = mCells[Index(c, r)].get())
        PositionLayoutOnRange(left, top, left + columnWidths[c], top + rowHeights[r], item);
      // A column of width 0 adds no space either, which matches how MinimumLength counts the gaps.
      if (columnWidths[c] != 0)
        left += columnWidths[c] + space;
    }
    if (rowHeights[r] != 0)
      top += rowHeights[r] + space;
  }

  // The edges of a span skip columns and rows of size 0 and their spaces.
  auto edges = [space](const std::vector<int>& lengths, int origin, int first, int last, int& start, int& end) {
    start = origin;
    for (int i = 0; i < first; ++i)
      if (lengths[i] != 0)
        start += lengths[i] + space;
    // Lengths 40, 0, 30 with space 5 and origin 10 give a span over all three the edges 10 and 10
    // + 40 + 5 + 30 = 85.
    end = start;
    bool any = false;
    for (int i = first; i <= last; ++i) {
      if (lengths[i] == 0)
        continue;
      if (any)
        end += space;
      end += lengths[i];
      any = true;
    }
  };
  // Spans use the same final lengths as the cells, so their edges line up with the cells they
  // cover.
  for (const Span& span : mSpans) {
    int left, right, spanTop, bottom;
    edges(columnWidths, x + border, span.firstColumn, span.lastColumn, left, right);
    edges(rowHeights, y + border, span.firstRow, span.lastRow, spanTop, bottom);
    PositionLayoutOnRange(left, spanTop, right, bottom, span.item.get());
  }
}

bool VelUIGridLayout::HasHeightForWidth() const
{
  for (unsigned int r = 0; r < mRows; ++r)
    for (unsigned int c = 0; c < mColumns; ++c) {
      const VelUILayout* item = mCells[Index(c, r)].get();
      // A column of proportion 0 keeps its measured width whatever the grid's width is, so its
      // items do not make the height depend on it.
      if (mColumnProportions[c] != 0 && item && item->HasHeightForWidth())
        return true;
    }
  return false;
}

int VelUIGridLayout::GetHeightForWidth(int width) const
{
  Sizes sizes = UpdateSizes();
  std::vector<int> columnWidths = ColumnWidths(sizes);
  const int minimumWidth = MinimumLength(columnWidths, mColumnProportions);
  // The same column steps as in SetGeometry, so heights are measured at the widths the items would
  // be placed with.
  Stretch(columnWidths, mColumnProportions, mTotalColumnProportion, width - minimumWidth);
  for (unsigned int r = 0; r < mRows; ++r)
    for (unsigned int c = 0; c < mColumns; ++c) {
      const VelUILayout* item = mCells[Index(c, r)].get();
      // Items in fixed columns are measured again too, at their unchanged column width.
      if (item && item->HasHeightForWidth())
        sizes.height[Index(c, r)] = VelUI::GetHeightForWidth(*item, columnWidths[c]);
    }
  return StandardLength(RowHeights(sizes), mRowProportions, mTotalRowProportion);
}

} // namespace VelUI
