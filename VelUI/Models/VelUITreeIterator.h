#pragma once
// A forward walk over the items of a tree model in depth-first pre-order: an item, then its
// children's sub-trees in order. It does not descend into leaves.
#include "VelUI/Models/VelUITreePath.h"

#include <vector>

namespace VelUI {

class VelUIModel;
class VelUITreeModel;

class VelUITreeIterator {
public:
  // The position of the item at `path`, which must lead to an existing item; with the root
  // path, the start of a walk over the whole tree. A tree without a root item gives the end.
  VelUITreeIterator(VelUITreeModel& model, const VelUITreePath& path);
  // The end position.
  explicit VelUITreeIterator(VelUITreeModel& model);

  VelUIModel* dereference() const { return mItems.back(); }
  // Past the last item the iterator is at the end (root path, no item); at the end it stays.
  void increment();
  // Same tree model, same path (indices) and both at the end or both not.
  bool equal(const VelUITreeIterator& other) const;

  VelUITreeModel& GetTreeModel() { return *mModel; }
  const VelUITreeModel& GetTreeModel() const { return *mModel; }
  const VelUITreePath& GetTreePath() const { return mPath; }

  VelUIModel* operator*() const { return dereference(); }
  VelUITreeIterator& operator++()
  {
    increment();
    return *this;
  }
  friend bool operator==(const VelUITreeIterator& a, const VelUITreeIterator& b) { return a.equal(b); }
  friend bool operator!=(const VelUITreeIterator& a, const VelUITreeIterator& b) { return !a.equal(b); }

private:
  VelUITreeModel* mModel;
  VelUITreePath mPath;
  // The root item and the item at each level of the path; empty at the end.
  std::vector<VelUIModel*> mItems;
};

} // namespace VelUI
