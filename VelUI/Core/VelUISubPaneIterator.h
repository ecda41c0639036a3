#pragma once
// Walks the children of a pane (VelUISubPaneIterator) or its whole subtree in depth-first
// pre-order (VelUISubPaneIteratorRecursive), optionally stopping only on panes of one class
// identifier (0: every pane). Neither owns a pane; a tree changed under an iterator is seen by
// index.
#include <vector>

namespace VelUI {

class VelUIPane;

class VelUISubPaneIterator {
public:
  VelUISubPaneIterator() = default;
  // At the first child, or the first one of the class when `classID` is not 0.
  VelUISubPaneIterator(VelUIPane* pane, unsigned int classID);
  // At `index`, then seeking a matching child forward or backward from there.
  VelUISubPaneIterator(VelUIPane* pane, unsigned int classID, unsigned int index, bool forward);
  // A copy with a class identifier seeks forward from the copied index.
  VelUISubPaneIterator(const VelUISubPaneIterator& other);
  VelUISubPaneIterator& operator=(const VelUISubPaneIterator& other);

  // The child at the index; null without a pane or out of range.
  VelUIPane* operator*() const;
  VelUISubPaneIterator& operator++();
  // Index 0 steps to the largest unsigned value, out of range.
  VelUISubPaneIterator& operator--();
  // Moves to the nearest matching child from the index on (forward) or back (backward).
  void SeekNextMatchingSubPane(bool forward);

  unsigned int GetIndex() const { return mIndex; }

private:
  VelUIPane* mPane = nullptr;
  unsigned int mIndex = 0;
  unsigned int mClassID = 0;
};

class VelUISubPaneIteratorRecursive {
public:
  VelUISubPaneIteratorRecursive() = default;
  // At the first matching descendant (never `pane` itself); at the end (null) when none.
  VelUISubPaneIteratorRecursive(VelUIPane* pane, unsigned int classID);
  VelUISubPaneIteratorRecursive(const VelUISubPaneIteratorRecursive&) = default;
  VelUISubPaneIteratorRecursive& operator=(const VelUISubPaneIteratorRecursive&) = default;

  VelUIPane* operator*() const { return mCurrent; }
  VelUISubPaneIteratorRecursive& operator++();

private:
  VelUIPane* mCurrent = nullptr;
  VelUIPane* mStart = nullptr;
  int mNextIndex = 0;
  std::vector<int> mIndexStack;
  unsigned int mClassID = 0;
};

} // namespace VelUI
