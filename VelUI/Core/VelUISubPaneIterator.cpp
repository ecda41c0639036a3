#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Core/VelUIPane.h"
#include <limits>

namespace VelUI {

// Children -----------------------------------------------------------------------------------------

VelUISubPaneIterator::VelUISubPaneIterator(VelUIPane* pane, unsigned int classID) : mPane(pane), mClassID(classID)
{
  SeekNextMatchingSubPane(true);
}

VelUISubPaneIterator::VelUISubPaneIterator(VelUIPane* pane, unsigned int classID, unsigned int index, bool forward)
    : mPane(pane), mIndex(index), mClassID(classID)
{
  SeekNextMatchingSubPane(forward);
}

VelUISubPaneIterator::VelUISubPaneIterator(const VelUISubPaneIterator& other)
    : mPane(other.mPane), mIndex(other.mIndex), mClassID(other.mClassID)
{
  SeekNextMatchingSubPane(true);
}

VelUISubPaneIterator& VelUISubPaneIterator::operator=(const VelUISubPaneIterator& other)
{
  mPane = other.mPane;
  mIndex = other.mIndex;
  mClassID = other.mClassID;
  SeekNextMatchingSubPane(true);
  return *this;
}

VelUIPane* VelUISubPaneIterator::operator*() const { return mPane ? mPane->GetSubPane(mIndex) : nullptr; }

VelUISubPaneIterator& VelUISubPaneIterator::operator++()
{
  ++mIndex;
  SeekNextMatchingSubPane(true);
  return *this;
}

VelUISubPaneIterator& VelUISubPaneIterator::operator--()
{
  --mIndex; // 0 wraps to out of range
  SeekNextMatchingSubPane(false);
  return *this;
}

void VelUISubPaneIterator::SeekNextMatchingSubPane(bool forward)
{
  if (!mPane || mClassID == 0)
    return;
  const unsigned int count = mPane->GetNrSubPanes();
  if (forward) {
    while (mIndex < count && mPane->GetSubPane(mIndex)->GetClassID() != mClassID)
      ++mIndex;
  } else {
    if (mIndex >= count)
      return;
    while (mPane->GetSubPane(mIndex)->GetClassID() != mClassID) {
      if (mIndex == 0) {
        mIndex = std::numeric_limits<unsigned int>::max();
        return;
      }
      --mIndex;
    }
  }
}

// The subtree --------------------------------------------------------------------------------------

VelUISubPaneIteratorRecursive::VelUISubPaneIteratorRecursive(VelUIPane* pane, unsigned int classID)
    : mCurrent(pane), mStart(pane), mClassID(classID)
{
  if (!pane)
    return;
  mIndexStack.push_back(0);
  ++*this;
}

VelUISubPaneIteratorRecursive& VelUISubPaneIteratorRecursive::operator++()
{
  while (mCurrent) {
    if (VelUIPane* child = mNextIndex >= 0 ? mCurrent->GetSubPane(static_cast<unsigned int>(mNextIndex)) : nullptr) {
      mIndexStack.push_back(mNextIndex);
      mCurrent = child;
      mNextIndex = 0;
      if (mClassID == 0 || child->GetClassID() == mClassID)
        return *this;
      continue;
    }
    // No further child here: back to the parent, on to the next sibling.
    if (mIndexStack.empty() || mCurrent == mStart) {
      mCurrent = nullptr;
      break;
    }
    mNextIndex = mIndexStack.back() + 1;
    mIndexStack.pop_back();
    mCurrent = mCurrent->GetParent();
    if (mIndexStack.empty())
      mCurrent = nullptr;
  }
  return *this;
}

} // namespace VelUI
