#pragma once
// The read side of a tree of item models, starting at a root item, with the change
// notifications that tree views listen to: 'trmc' carries a TreeModelUpdateEvent, 'bega' and
// 'enda' bracket a batch.
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUITreePath.h"

namespace VelUI {

inline constexpr unsigned int kTreeModelUpdateEventType = VelSys::FourCC("tmue");

// The parameter of 'trmc', wrapped in a VelSys::BroadcastSingleParameter<const
// TreeModelUpdateEvent*>. It lives on the sender's stack while the message is delivered.
class TreeModelUpdateEvent : public VelUIEvent {
public:
  enum Action : int {
    kInserted = 0,   // children begin..end of the parent, at their positions after the insertion
    kRemoved = 1,    // children begin..end at their positions before the removal, with their sub-trees
    kUpdated = 2,    // the items of children begin..end changed; the shape did not
    kRootUpdated = 3 // the root item changed; the parent path is invalid, both indices -1
  };

  TreeModelUpdateEvent(Action action, const VelUITreePath& parentPath, int beginChildIndex, int endChildIndex)
      : VelUIEvent(kTreeModelUpdateEventType), mAction(action), mParentPath(parentPath),
        mBeginChildIndex(beginChildIndex), mEndChildIndex(endChildIndex)
  {
  }
  // The root path and indices 0 and 0.
  explicit TreeModelUpdateEvent(Action action) : TreeModelUpdateEvent(action, VelUITreePath(), 0, 0) {}

  Action GetAction() const { return mAction; }
  const VelUITreePath& GetParentPath() const { return mParentPath; }
  int GetBeginChildIndex() const { return mBeginChildIndex; }
  // Inclusive.
  int GetEndChildIndex() const { return mEndChildIndex; }

private:
  Action mAction;
  VelUITreePath mParentPath;
  int mBeginChildIndex;
  int mEndChildIndex;
};

using TreeModelUpdateParameter = VelSys::BroadcastSingleParameter<const TreeModelUpdateEvent*>;

class VelUITreeModel : public VelUIModel {
public:
  // Null for an empty tree.
  virtual VelUIModel* GetRootItem() const = 0;
  virtual int GetNumberOfChildren(VelUIModel* item) const = 0;
  virtual VelUIModel* GetChildItem(VelUIModel* item, int index) const = 0;
  // Walks over the tree do not descend into a leaf, whatever its number of children.
  virtual bool IsLeaf(VelUIModel* item) const = 0;

  // Each broadcasts 'trmc' with the event built from its arguments, unchanged. Call them after
  // the contents changed.
  void NotifyTreeNodesInserted(const VelUITreePath& parent, int first, int last);
  void NotifyTreeNodesRemoved(const VelUITreePath& parent, int first, int last);
  void NotifyTreeNodesUpdated(const VelUITreePath& parent, int first, int last);
  // {kRootUpdated, an invalid path, -1, -1}.
  void NotifyRootNodeUpdated();
  void NotifyBeginAction();
  void NotifyEndAction();

private:
  void NotifyTreeNodes(const TreeModelUpdateEvent& event);
};

// The item at `path`, following it from the root item; null for an invalid path, a tree
// without a root item, or a path that leaves the tree. Leaf flags are not consulted.
VelUIModel* GetItem(const VelUITreeModel& model, const VelUITreePath& path);

} // namespace VelUI
