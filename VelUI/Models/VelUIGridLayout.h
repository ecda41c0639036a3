#pragma once
// Items in a fixed number of columns and rows: one per cell, plus spanning items over a
// rectangle of cells. A column or row with proportion 0 keeps the size of its largest item;
// the others share what is left. A new grid stretches every column and no row.
#include "VelUI/Models/VelUIContainingLayout.h"
#include <memory>
#include <vector>

namespace VelUI {

class VelUIPane;

class VelUIGridLayout : public VelUIContainingLayout {
public:
  VelUIGridLayout(unsigned int columns, unsigned int rows, unsigned int border, unsigned int space);
  ~VelUIGridLayout() override;

  // Takes ownership and deletes the item it replaces; a cell outside the grid is ignored and the
  // item is not taken over.
  void SetItem(unsigned int column, unsigned int row, VelUILayout* item);
  void SetItem(unsigned int column, unsigned int row, VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  // Both ends included. A spanning item occupies no cell; a range outside the grid or reversed
  // is ignored and the item is not taken over.
  void SetItemOnRange(unsigned int firstColumn, unsigned int lastColumn, unsigned int firstRow, unsigned int lastRow,
                      VelUILayout* item);
  void SetItemOnRange(unsigned int firstColumn, unsigned int lastColumn, unsigned int firstRow, unsigned int lastRow,
                      VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetColumnProportion(unsigned int column, unsigned int proportion);
  void SetRowProportion(unsigned int row, unsigned int proportion);

  unsigned int GetNumberOfColumns() const { return mColumns; }
  unsigned int GetNumberOfRows() const { return mRows; }
  VelUILayout* GetItem(unsigned int column, unsigned int row) const;

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

private:
  // Per-cell working widths and heights, indexed like the cells.
  struct Sizes {
    std::vector<int> width;
    std::vector<int> height;
  };
  struct Span {
    std::unique_ptr<VelUILayout> item;
    int firstColumn, lastColumn, firstRow, lastRow;
  };

  bool IsInside(unsigned int column, unsigned int row) const { return column < mColumns && row < mRows; }
  unsigned int Index(unsigned int column, unsigned int row) const { return row * mColumns + column; }
  Sizes UpdateSizes() const;
  void DistributeRangedItems(Sizes& sizes) const;
  std::vector<int> ColumnWidths(const Sizes& sizes) const;
  std::vector<int> RowHeights(const Sizes& sizes) const;
  // Row heights with the items that have height-for-width asked at their column's width.
  std::vector<int> RowHeightsAt(const Sizes& sizes, const std::vector<int>& columnWidths) const;
  // The size along one axis: the fixed lengths, the unit per proportion and the spaces.
  int StandardLength(const std::vector<int>& lengths, const std::vector<unsigned int>& proportions,
                     unsigned int total) const;
  int MinimumLength(const std::vector<int>& lengths, const std::vector<unsigned int>& proportions) const;
  // Gives the stretching entries their shares of `left`; the fixed ones are left alone.
  static void Stretch(std::vector<int>& lengths, const std::vector<unsigned int>& proportions, unsigned int total,
                      int left);

  unsigned int mColumns;
  unsigned int mRows;
  std::vector<std::unique_ptr<VelUILayout>> mCells;
  std::vector<unsigned int> mColumnProportions;
  unsigned int mTotalColumnProportion;
  std::vector<unsigned int> mRowProportions;
  unsigned int mTotalRowProportion = 0;
  std::vector<Span> mSpans;
};

} // namespace VelUI
