#pragma once
// The layout interface: a tree of layout objects that a pane owns sizes and places the pane's
// children. Composite layouts own their item layouts; no layout owns a pane. Also the shared
// size hints, orientations and alignments, and the free functions every layout places and
// measures its items with. Main thread only.
#include <vector>

namespace VelUI {

// One per direction of an item.
enum SizeHint : unsigned int {
  kSizeHintFill = 0,          // takes the whole range; reports the pane's standard size
  kSizeHintStandard = 1,      // standard size, centred
  kSizeHintCurrent = 2,       // standard size, centred; reports the pane's current size
  kSizeHintFillFromZero = 3,  // takes the whole range; reports 0
};

enum Orientation : unsigned int { kHorizontal = 0, kVertical = 1 };

enum Alignment : unsigned int { kAlignTop = 0, kAlignBottom = 1, kAlignLeft = 2, kAlignRight = 3, kAlignCenter = 4 };

class VelUILayout {
public:
  VelUILayout() = default;
  VelUILayout(const VelUILayout&) = delete;
  VelUILayout& operator=(const VelUILayout&) = delete;
  virtual ~VelUILayout();

  // Places the layout's items in the area whose top-left corner is (x, y).
  virtual void SetGeometry(int x, int y, unsigned int width, unsigned int height) = 0;
  virtual void GetStandardSize(unsigned int& width, unsigned int& height) const = 0;
  virtual void GetPreferedSize(unsigned int& width, unsigned int& height) const { GetStandardSize(width, height); }
  virtual bool HasHeightForWidth() const { return false; }
  // -1 for none.
  virtual int GetHeightForWidth(int) const { return -1; }
  virtual void SetSizeHints(SizeHint horizontal, SizeHint vertical)
  {
    mHorizontalSizeHint = horizontal;
    mVerticalSizeHint = vertical;
  }
  virtual void GetSizeHints(SizeHint& horizontal, SizeHint& vertical) const
  {
    horizontal = mHorizontalSizeHint;
    vertical = mVerticalSizeHint;
  }

  // Read through GetSizeHints, so that a layout forwarding its hints answers with those.
  SizeHint GetHorizontalSizeHint() const;
  SizeHint GetVerticalSizeHint() const;

private:
  SizeHint mHorizontalSizeHint = kSizeHintFill;
  SizeHint mVerticalSizeHint = kSizeHintFill;
};

// Places `item` in the range by its size hints: fill hints take the range, the others the
// item's standard size centred in it (overhanging a smaller range equally on both sides).
void PositionLayoutOnRange(int left, int top, int right, int bottom, VelUILayout* item);

// -1 without height-for-width; the standard height when the item's hints fix its width (1 or 2
// horizontally) or its height (2 vertically); else the item's height at `width`.
int GetHeightForWidth(const VelUILayout& item, int width);

// The sizes of items along one axis: each gets the larger of its minimum and standard size;
// surplus or shortage goes to the items with a proportion, in proportion, never below their
// minimum, then to the items without one from the last backwards. The three vectors have one
// entry per item.
std::vector<int> GetDistributeSizes(const std::vector<int>& minimum, const std::vector<int>& standard,
                                    const std::vector<int>& proportion, int available);

} // namespace VelUI
