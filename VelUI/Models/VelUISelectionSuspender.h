#pragma once
// The suspension of a list or tree selection's notifications: a counter and a snapshot of the
// selected set taken by the outermost suspension, and a scope that suspends and resumes.

namespace VelUI {

template <class Set>
class VelUISelectionSnapshot {
public:
  // The first suspension copies the selected set.
  void Suspend(const Set& selected)
  {
    if (mDepth == 0)
      mSnapshot = selected;
    ++mDepth;
  }
  // True when this resume ends the outermost suspension and the set differs from the
  // snapshot. An unmatched resume leaves the depth negative, and the selection silent.
  bool Resume(const Set& selected)
  {
    if (mDepth-- != 1)
      return false;
    const bool changed = mSnapshot != selected;
    mSnapshot.clear();
    return changed;
  }
  bool IsNotifying() const { return mDepth == 0; }

private:
  int mDepth = 0;
  Set mSnapshot;
};

// Suspends a selection's notifications for a scope, so that the resume (and its one change
// message) also happens when the work in between throws.
template <class Selection>
class VelUISelectionSuspender {
public:
  explicit VelUISelectionSuspender(Selection& selection) : mSelection(selection) { mSelection.SuspendNotifications(); }
  ~VelUISelectionSuspender() { mSelection.ResumeNotifications(); }
  VelUISelectionSuspender(const VelUISelectionSuspender&) = delete;
  VelUISelectionSuspender& operator=(const VelUISelectionSuspender&) = delete;

private:
  Selection& mSelection;
};

} // namespace VelUI
