#pragma once
// The selected rows of a list (model indices, not screen rows) with an anchor and a lead row.
// It broadcasts 'lslc' after a change; while notifications are suspended it stays silent and
// the outermost resume reports once, and only when the set of selected rows really differs.
#include "VelSys/Broadcaster.h"
#include "VelUI/Models/VelUISelectionSuspender.h"

#include <set>

namespace VelUI {

class VelUIListSelection : public VelSys::Broadcaster {
public:
  using const_iterator = std::set<int>::const_iterator;

  VelUIListSelection() = default;

  // Empties the set and sets lead and anchor to -1; sends 'lslc' (when not suspended) also
  // when nothing was selected.
  void Clear();
  // Sends 'lslc' when not suspended.
  void NotifySelectionChanged() const;

  // Selecting a new row makes it anchor and lead. Deselecting the lead sets the lead to -1; a
  // deselected anchor then takes the lead's value. Selecting a selected row or deselecting an
  // unselected one changes nothing.
  void SetSelected(int index, bool selected);
  bool IsSelected(int index) const { return mSelected.count(index) != 0; }
  bool IsEmpty() const { return mSelected.empty(); }
  int GetSize() const { return static_cast<int>(mSelected.size()); }

  // Plain accessors: they send nothing and accept any value (-1 for none).
  int GetAnchorIndex() const { return mAnchorIndex; }
  void SetAnchorIndex(int index) { mAnchorIndex = index; }
  int GetLeadIndex() const { return mLeadIndex; }
  void SetLeadIndex(int index) { mLeadIndex = index; }

  // The selected indices, ascending.
  const_iterator Begin() const { return mSelected.begin(); }
  const_iterator End() const { return mSelected.end(); }

  // Keep the selection, lead and anchor in step with rows first..last (inclusive) inserted
  // into or removed from the model; one 'lslc' when a selected index moved or went.
  void InsertIndices(int first, int last);
  void RemoveIndices(int first, int last);

  // Counted. The first suspension takes a snapshot of the selected set; the resume that ends
  // the outermost one compares with it. Lead and anchor take no part.
  void SuspendNotifications();
  void ResumeNotifications();

private:
  VelUISelectionSnapshot<std::set<int>> mSuspension;
  int mLeadIndex = -1;
  int mAnchorIndex = -1;
  std::set<int> mSelected;
};

} // namespace VelUI
