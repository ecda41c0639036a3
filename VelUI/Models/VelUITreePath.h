#pragma once
// A position in a tree model: the child indices from the root item down, plus a valid flag.
// Order and equality look at the indices only (an invalid path equals the root path); the
// order is depth-first pre-order, so an ordered set of paths lists the rows of a fully
// expanded tree from top to bottom.
#include <iosfwd>
#include <set>
#include <vector>

namespace VelUI {

class VelUITreeSelection;

class VelUITreePath {
public:
  using iterator = std::vector<int>::iterator;
  using const_iterator = std::vector<int>::const_iterator;

  // The root path: valid, no indices.
  VelUITreePath() = default;
  VelUITreePath(const VelUITreePath&) = default;
  VelUITreePath& operator=(const VelUITreePath&) = default;
  virtual ~VelUITreePath();

  bool IsValid() const { return mValid; }
  // Clears the flag and the indices.
  void SetInvalid();
  // Valid and without indices.
  bool IsRoot() const { return mValid && mIndices.empty(); }
  int GetDepth() const { return static_cast<int>(mIndices.size()); }

  iterator Begin() { return mIndices.begin(); }
  iterator End() { return mIndices.end(); }
  const_iterator Begin() const { return mIndices.begin(); }
  const_iterator End() const { return mIndices.end(); }

  // The index at a level; std::out_of_range outside 0..depth-1.
  int& At(int level);
  const int& At(int level) const;
  // The last index; std::out_of_range on a path without indices.
  int& Back();
  const int& Back() const;

  // One level down; the valid flag is kept.
  void ToChild(int index);
  // One level up; the parent of a path without indices is invalid.
  void ToParent();

  friend bool operator==(const VelUITreePath& a, const VelUITreePath& b) { return a.mIndices == b.mIndices; }
  friend bool operator!=(const VelUITreePath& a, const VelUITreePath& b) { return !(a == b); }
  // Lexicographic; a proper prefix sorts before its extensions.
  friend bool operator<(const VelUITreePath& a, const VelUITreePath& b) { return a.mIndices < b.mIndices; }
  friend bool operator>(const VelUITreePath& a, const VelUITreePath& b) { return b < a; }
  friend bool operator<=(const VelUITreePath& a, const VelUITreePath& b) { return !(b < a); }
  friend bool operator>=(const VelUITreePath& a, const VelUITreePath& b) { return !(a < b); }

private:
  std::vector<int> mIndices;
  bool mValid = true;
};

// True when `b` lies anywhere below `a`; a path is not its own child.
bool IsChild(const VelUITreePath& a, const VelUITreePath& b);

// Renumber a set of paths after children first..last (inclusive) of `parent` were inserted
// or removed. Removal drops the removed children's sub-trees. `parent` must be valid; only
// the run of the set under the changed children is rebuilt.
void InsertPaths(std::set<VelUITreePath>& paths, const VelUITreePath& parent, int first, int last);
void RemovePaths(std::set<VelUITreePath>& paths, const VelUITreePath& parent, int first, int last);

// Debugging dumps: "TreePath (0x...) [0, 2, 1]" or "TreePath (0x...) [INVALID]\n", and
// "TreePathSet (0x...) " with a tab, the path and a line end per path. The stream is left in
// decimal without the base shown.
std::ostream& operator<<(std::ostream& stream, const VelUITreePath& path);
std::ostream& operator<<(std::ostream& stream, const std::set<VelUITreePath>& paths);

} // namespace VelUI
