#pragma once
// One line of a label-and-field form. The lines of one guide group line up: the left column of
// each is as wide as the widest left item of the whole group, even when the lines sit in
// different containers. The group keeps the shared border and space and its lines; it lives as
// long as its creator's share and any line.
#include "VelUI/Models/VelUILayout.h"

#include <memory>
#include <set>

namespace VelUI {

class VelUIGuideLayout;
class VelUIPane;

class VelUIGuideLayoutGroup {
public:
  using Members = std::set<VelUIGuideLayout*>;

  VelUIGuideLayoutGroup(unsigned int border, unsigned int space) : mBorder(border), mSpace(space) {}
  VelUIGuideLayoutGroup(const VelUIGuideLayoutGroup&) = delete;
  VelUIGuideLayoutGroup& operator=(const VelUIGuideLayoutGroup&) = delete;

  unsigned int GetBorder() const { return mBorder; }
  unsigned int GetSpace() const { return mSpace; }

  void Add(VelUIGuideLayout* line) { mMembers.insert(line); }
  void Remove(VelUIGuideLayout* line) { mMembers.erase(line); }
  Members::const_iterator Begin() const { return mMembers.begin(); }
  Members::const_iterator End() const { return mMembers.end(); }

  // The widest standard width of the lines' left items; 0 for none.
  unsigned int GetLeftStandardWidth() const;

private:
  const unsigned int mBorder;
  const unsigned int mSpace;
  Members mMembers;
};

class VelUIGuideLayout : public VelUILayout {
public:
  static std::shared_ptr<VelUIGuideLayoutGroup> CreateGuide(unsigned int border, unsigned int space);

  // An empty line.
  explicit VelUIGuideLayout(std::shared_ptr<VelUIGuideLayoutGroup> group);
  // A label (standard height, centred vertically in the line) and a field (full line height; its
  // standard width at the left of its column for `hint` 1 or 2, the remaining width for 0 or
  // 3). Either pane may be null.
  VelUIGuideLayout(std::shared_ptr<VelUIGuideLayoutGroup> group, VelUIPane* left, VelUIPane* right, SizeHint hint);
  // A label as above and a layout (owned, may be null) at the left of the right column.
  VelUIGuideLayout(std::shared_ptr<VelUIGuideLayoutGroup> group, VelUIPane* left, VelUILayout* right);
  ~VelUIGuideLayout() override;

  // Own the given item (may be null) and delete the previous one, unless it is the same.
  void SetLeft(VelUILayout* layout);
  void SetRight(VelUILayout* layout);
  // Plain pane items, without the alignment of the constructors.
  void SetLeft(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  void SetRight(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  VelUILayout* GetLeft() const { return mLeft.get(); }
  VelUILayout* GetRight() const { return mRight.get(); }
  const std::shared_ptr<VelUIGuideLayoutGroup>& GetGroup() const { return mGroup; }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  // Only a right item that has height-for-width and fills its width horizontally gives one.
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

private:
  unsigned int GetLeftHeight(unsigned int leftWidth) const;

  std::shared_ptr<VelUIGuideLayoutGroup> mGroup;
  std::unique_ptr<VelUILayout> mLeft;
  std::unique_ptr<VelUILayout> mRight;
};

} // namespace VelUI
