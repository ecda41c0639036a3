#pragma once
// The selected paths of a tree with an anchor and a lead path: the tree counterpart of the
// list selection. It broadcasts 'tslc' after a change; suspended notifications report once,
// on the outermost resume, and only when the set of selected paths really differs.
#include "VelSys/Broadcaster.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelUI/Models/VelUITreePath.h"

#include <set>

namespace VelUI {

class VelUITreeSelection : public VelSys::Broadcaster {
public:
  using const_iterator = std::set<VelUITreePath>::const_iterator;

  // Empty, with lead and anchor invalid.
  VelUITreeSelection();

  // Empties the set and makes lead and anchor invalid; sends 'tslc' (when not suspended) also
  // when nothing was selected.
  void Clear();
  void NotifySelectionChanged() const;

  // Selecting a new path makes it anchor and lead. Deselecting the lead makes the lead invalid;
  // a deselected anchor then becomes a copy of the lead.
  void SetSelected(const VelUITreePath& path, bool selected);
  bool IsSelected(const VelUITreePath& path) const { return mSelected.count(path) != 0; }
  bool IsEmpty() const { return mSelected.empty(); }
  int GetSize() const { return static_cast<int>(mSelected.size()); }

  // Plain accessors; the setters copy indices and flag and send nothing.
  const VelUITreePath& GetAnchorPath() const { return mAnchorPath; }
  void SetAnchorPath(const VelUITreePath& path) { mAnchorPath = path; }
  const VelUITreePath& GetLeadPath() const { return mLeadPath; }
  void SetLeadPath(const VelUITreePath& path) { mLeadPath = path; }

  // The selected paths in path order.
  const_iterator Begin() const { return mSelected.begin(); }
  const_iterator End() const { return mSelected.end(); }
  const std::set<VelUITreePath>& GetPaths() const { return mSelected; }

  // Keep the selection, lead and anchor in step with children first..last (inclusive) of a
  // valid `parent` inserted or removed; one 'tslc' when a selected path moved or went.
  void InsertPaths(const VelUITreePath& parent, int first, int last);
  void RemovePaths(const VelUITreePath& parent, int first, int last);

  void SuspendNotifications();
  void ResumeNotifications();

private:
  VelUISelectionSnapshot<std::set<VelUITreePath>> mSuspension;
  VelUITreePath mLeadPath;
  VelUITreePath mAnchorPath;
  std::set<VelUITreePath> mSelected;
};

// A new selection holding the selected paths that have no selected ancestor, so that a
// sub-tree is handled once. Its anchor and lead are the last path kept.
VelUITreeSelection GetTrimmedSelection(const VelUITreeSelection& selection);

} // namespace VelUI
