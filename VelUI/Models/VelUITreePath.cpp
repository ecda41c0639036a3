#include "VelUI/Models/VelUITreePath.h"

#include <algorithm>
#include <ios>
#include <ostream>
#include <stdexcept>

namespace VelUI {

VelUITreePath::~VelUITreePath() = default;

void VelUITreePath::SetInvalid()
{
  mValid = false;
  mIndices.clear();
}

int& VelUITreePath::At(int level)
{
  if (level < 0 || level >= GetDepth())
    throw std::out_of_range("tree path level out of range");
  return mIndices[static_cast<std::size_t>(level)];
}

const int& VelUITreePath::At(int level) const
{
  return const_cast<VelUITreePath*>(this)->At(level);
}

int& VelUITreePath::Back()
{
  if (mIndices.empty())
    throw std::out_of_range("tree path without indices");
  return mIndices.back();
}

const int& VelUITreePath::Back() const
{
  return const_cast<VelUITreePath*>(this)->Back();
}

void VelUITreePath::ToChild(int index)
{
  mIndices.push_back(index);
}

void VelUITreePath::ToParent()
{
  if (mIndices.empty())
    mValid = false;
  else
    mIndices.pop_back();
}

bool IsChild(const VelUITreePath& a, const VelUITreePath& b)
{
  return a.GetDepth() < b.GetDepth() && std::equal(a.Begin(), a.End(), b.Begin());
}

namespace {

// The sub-trees of `parent`'s children from `first` on form one run of the set, which ends
// at the parent's next sibling (or at the end of the set under the root).
std::set<VelUITreePath>::iterator EndOfChildren(std::set<VelUITreePath>& paths, const VelUITreePath& parent)
{
  if (parent.GetDepth() == 0)
    return paths.end();
  VelUITreePath sibling = parent;
  ++sibling.Back();
  return paths.lower_bound(sibling);
}

VelUITreePath ChildPath(const VelUITreePath& parent, int index)
{
  VelUITreePath child = parent;
  child.ToChild(index);
  return child;
}

// Moves the paths of [from, to) by `delta` at `level`.
void ShiftRun(std::set<VelUITreePath>& paths, std::set<VelUITreePath>::iterator from,
              std::set<VelUITreePath>::iterator to, int level, int delta)
{
  std::vector<VelUITreePath> moved(from, to);
  for (VelUITreePath& path : moved)
    path.At(level) += delta;
  paths.erase(from, to);
  paths.insert(moved.begin(), moved.end());
}

} // namespace

void InsertPaths(std::set<VelUITreePath>& paths, const VelUITreePath& parent, int first, int last)
{
  if (last < first)
    return;
  const auto from = paths.lower_bound(ChildPath(parent, first));
  ShiftRun(paths, from, EndOfChildren(paths, parent), parent.GetDepth(), last - first + 1);
}

void RemovePaths(std::set<VelUITreePath>& paths, const VelUITreePath& parent, int first, int last)
{
  if (last < first)
    return;
  const VelUITreePath after = ChildPath(parent, last + 1);
  paths.erase(paths.lower_bound(ChildPath(parent, first)), paths.lower_bound(after));
  const auto from = paths.lower_bound(after);
  ShiftRun(paths, from, EndOfChildren(paths, parent), parent.GetDepth(), -(last - first + 1));
}

std::ostream& operator<<(std::ostream& stream, const VelUITreePath& path)
{
  stream << "TreePath (" << std::hex << std::showbase << static_cast<const void*>(&path) << std::dec
         << std::noshowbase << ") ";
  if (!path.IsValid())
    return stream << "[INVALID]\n";
  stream << "[";
  for (auto it = path.Begin(); it != path.End(); ++it)
    stream << (it == path.Begin() ? "" : ", ") << *it;
  return stream << "]";
}

std::ostream& operator<<(std::ostream& stream, const std::set<VelUITreePath>& paths)
{
  stream << "TreePathSet (" << std::hex << std::showbase << static_cast<const void*>(&paths) << std::dec
         << std::noshowbase << ") ";
  for (const VelUITreePath& path : paths)
    stream << "\t" << path << "\n";
  return stream;
}

} // namespace VelUI
