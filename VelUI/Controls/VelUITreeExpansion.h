#pragma once
// How far one opening or closing of a tree view frame's node reaches. Internal to the tree
// view: the frame calls these for its disclosure buttons and the left and right arrow keys.
#include "VelUI/Models/VelUITreePath.h"
#include <vector>

namespace VelUI {

class VelUIModelGrouper;
class VelUIPaneTreeViewFrame;

// The siblings that open and close with `path`, in the model's child order, `path` included;
// `path` alone without a grouper, for the root, or where the model has no such item.
std::vector<VelUITreePath> GetGroupedSiblings(const VelUIPaneTreeViewFrame& frame, const VelUITreePath& path,
                                              const VelUIModelGrouper* grouper);
// The scope of one action by the modifier keys: Shift every sibling, Shift-Option every node
// below the parent, Option the node and every node below it, anything else the node alone
// (and only when its state differs). True when it acted.
bool SetExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand, unsigned int modifiers);
// Every non-leaf child of the path's parent (the root alone for the root).
void SetSiblingsExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand);
// Every non-leaf node below the path's parent; for the root, every one below it and the root.
void SetAllSiblingsExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand);
// Every non-leaf node below the path, parents before their children; not the path itself.
void SetAllChildrenExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand);

} // namespace VelUI
