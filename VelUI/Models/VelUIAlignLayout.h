#pragma once
// One item pinned to a side or to the centre of the area, inside a margin. The alignment acts
// only in the directions where the item keeps its standard size (hints 1 or 2): left and right
// horizontally, top and bottom vertically, centre both ways. The five subclasses fix the
// alignment.
#include "VelUI/Models/VelUILayout.h"
#include <memory>

namespace VelUI {

class VelUIPane;

class VelUIAlignLayout : public VelUILayout {
public:
  VelUIAlignLayout(VelUIPane* pane, Alignment alignment, unsigned int border, SizeHint horizontal, SizeHint vertical);
  // Takes ownership of `item` (may be null).
  VelUIAlignLayout(VelUILayout* item, Alignment alignment, unsigned int border);
  ~VelUIAlignLayout() override;

  // Both delete a previous item that is not the new one.
  void SetItem(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetItem(VelUILayout* item);
  unsigned int GetBorder() const { return mBorder; }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

private:
  std::unique_ptr<VelUILayout> mItem;
  Alignment mAlignment;
  unsigned int mBorder;
};

class VelUITopAlignLayout : public VelUIAlignLayout {
public:
  VelUITopAlignLayout(VelUIPane* pane, unsigned int border, SizeHint horizontal, SizeHint vertical)
      : VelUIAlignLayout(pane, kAlignTop, border, horizontal, vertical)
  {
  }
  VelUITopAlignLayout(VelUILayout* item, unsigned int border) : VelUIAlignLayout(item, kAlignTop, border) {}
};

class VelUIBottomAlignLayout : public VelUIAlignLayout {
public:
  VelUIBottomAlignLayout(VelUIPane* pane, unsigned int border, SizeHint horizontal, SizeHint vertical)
      : VelUIAlignLayout(pane, kAlignBottom, border, horizontal, vertical)
  {
  }
  VelUIBottomAlignLayout(VelUILayout* item, unsigned int border) : VelUIAlignLayout(item, kAlignBottom, border) {}
};

class VelUILeftAlignLayout : public VelUIAlignLayout {
public:
  VelUILeftAlignLayout(VelUIPane* pane, unsigned int border, SizeHint horizontal, SizeHint vertical)
      : VelUIAlignLayout(pane, kAlignLeft, border, horizontal, vertical)
  {
  }
  VelUILeftAlignLayout(VelUILayout* item, unsigned int border) : VelUIAlignLayout(item, kAlignLeft, border) {}
};

class VelUIRightAlignLayout : public VelUIAlignLayout {
public:
  VelUIRightAlignLayout(VelUIPane* pane, unsigned int border, SizeHint horizontal, SizeHint vertical)
      : VelUIAlignLayout(pane, kAlignRight, border, horizontal, vertical)
  {
  }
  VelUIRightAlignLayout(VelUILayout* item, unsigned int border) : VelUIAlignLayout(item, kAlignRight, border) {}
};

class VelUICenterAlignLayout : public VelUIAlignLayout {
public:
  VelUICenterAlignLayout(VelUIPane* pane, unsigned int border, SizeHint horizontal, SizeHint vertical)
      : VelUIAlignLayout(pane, kAlignCenter, border, horizontal, vertical)
  {
  }
  VelUICenterAlignLayout(VelUILayout* item, unsigned int border) : VelUIAlignLayout(item, kAlignCenter, border) {}
};

} // namespace VelUI
