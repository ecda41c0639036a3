#pragma once
// Up to five items: one along the top edge, one along the bottom, one at the left and one at the
// right of the band between them, and one in the centre taking what is left. An empty place
// takes no space.
#include "VelUI/Models/VelUIContainingLayout.h"
#include <memory>

namespace VelUI {

class VelUIPane;

class VelUIBorderLayout : public VelUIContainingLayout {
public:
  VelUIBorderLayout(unsigned int border, unsigned int space);
  ~VelUIBorderLayout() override;

  // Each takes ownership and deletes the item it replaces; the item already there changes nothing.
  void SetLeft(VelUILayout* item) { Place(mLeft, item); }
  void SetRight(VelUILayout* item) { Place(mRight, item); }
  void SetTop(VelUILayout* item) { Place(mTop, item); }
  void SetBottom(VelUILayout* item) { Place(mBottom, item); }
  void SetCenter(VelUILayout* item) { Place(mCenter, item); }
  // Each wraps the pane in a new pane layout.
  void SetLeft(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetRight(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetTop(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetBottom(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetCenter(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

private:
  struct Sizes {
    unsigned int leftWidth = 0, leftHeight = 0;
    unsigned int rightWidth = 0, rightHeight = 0;
    unsigned int topWidth = 0, topHeight = 0;
    unsigned int bottomWidth = 0, bottomHeight = 0;
    unsigned int centerWidth = 0, centerHeight = 0;
  };

  static void Place(std::unique_ptr<VelUILayout>& place, VelUILayout* item);
  Sizes CollectStandardSizes() const;
  // The height at `width` inside the border: the top, centre and bottom items with
  // height-for-width are asked at it (the centre less the side items and their spaces).
  unsigned int HeightAtWidth(Sizes& sizes, unsigned int width) const;

  std::unique_ptr<VelUILayout> mLeft;
  std::unique_ptr<VelUILayout> mRight;
  std::unique_ptr<VelUILayout> mTop;
  std::unique_ptr<VelUILayout> mBottom;
  std::unique_ptr<VelUILayout> mCenter;
};

} // namespace VelUI
