#pragma once
// Stacks its items in one row or one column. An item with proportion 0 keeps its standard
// length along the stacking axis; the others share what is left, in proportion. Items of
// length 0 take no space.
#include "VelUI/Models/VelUIContainingLayout.h"
#include <memory>
#include <vector>

namespace VelUI {

class VelUIPane;

class VelUIBoxLayout : public VelUIContainingLayout {
public:
  VelUIBoxLayout(Orientation orientation, unsigned int border, unsigned int space);
  ~VelUIBoxLayout() override;

  // Takes ownership; a null item is ignored.
  void AddItem(VelUILayout* item, unsigned int proportion);
  // Wraps the pane (also a null one) in a new pane layout.
  void AddItem(VelUIPane* pane, unsigned int proportion, SizeHint horizontal, SizeHint vertical);

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

  Orientation GetOrientation() const { return mOrientation; }
  unsigned int GetNumberOfItems() const { return static_cast<unsigned int>(mItems.size()); }

private:
  struct Sizes {
    std::vector<unsigned int> width;
    std::vector<unsigned int> height;
  };

  Sizes CollectStandardSizes() const;
  unsigned int& Main(Sizes& sizes, std::size_t i) const;
  unsigned int& Cross(Sizes& sizes, std::size_t i) const;
  // The main length of the standard size without the border.
  unsigned int StandardMainLength(Sizes& sizes) const;
  // The minimum width and height, border included: the fixed items at their lengths and a gap for
  // every item not of length 0 along the stacking axis.
  void MinimumSize(const Sizes& sizes, unsigned int& width, unsigned int& height) const;
  // The stretching items' shares of `left`, in item order; fixed items keep their length.
  std::vector<int> MainLengths(Sizes& sizes, int left) const;

  Orientation mOrientation;
  std::vector<std::unique_ptr<VelUILayout>> mItems;
  std::vector<unsigned int> mProportions;
  unsigned int mTotalProportion = 0;
};

} // namespace VelUI
