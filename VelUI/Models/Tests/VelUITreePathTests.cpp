/*
 * Checks the tree path as a value: stepping, access, ordering, ancestry and dumps, and how a set
 * of paths is renumbered when children come or go. A path holds the child indices from the root
 * down, together with a flag that says whether it is valid. Equality looks at the indices alone,
 * so validity has to be asked for separately. The ordering puts a path directly before all that
 * lies below it, which is also the order in which a std::set lists them.
 */
#include "ModelMessageLog.h"
#include "VelUI/Models/VelUITreePath.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace VelUI;
using namespace VelUITest;

namespace {

using PathSet = std::set<VelUITreePath>;

// Joins the paths in set order, so sets can be compared as text and a failure shows both in
// readable form.
std::string Text(const PathSet& paths)
{
  std::string text;
  for (const VelUITreePath& path : paths)
    text += PathText(path);
  return text;
}

// How a pointer prints depends on the platform, so the expected dumps take their addresses from a
// stream as well.
std::string Address(const void* address)
{
  std::ostringstream out;
  out << address;
  return out.str();
}

TEST(TreePath, DefaultIsTheValidRootAndItsParentIsInvalid)
{
  VelUITreePath path;
  EXPECT_TRUE(path.IsValid());
  EXPECT_TRUE(path.IsRoot());
  EXPECT_EQ(path.GetDepth(), 0);
  path.ToParent();
  EXPECT_FALSE(path.IsValid());
  EXPECT_FALSE(path.IsRoot());
  EXPECT_EQ(path, VelUITreePath()); // equality ignores the flag
}

TEST(TreePath, ChildAndParentStepsKeepTheFlag)
{
  VelUITreePath path = Path({2, 5});
  EXPECT_FALSE(path.IsRoot());
  EXPECT_EQ(path.GetDepth(), 2);
  EXPECT_EQ(path.At(0), 2);
  EXPECT_EQ(path.Back(), 5);
  path.Back() = 6;
  path.At(0) = 1;
  EXPECT_EQ(path, Path({1, 6}));
  path.ToParent();
  path.ToParent();
  EXPECT_TRUE(path.IsRoot());

  VelUITreePath invalid = Path({3});
  // Becoming invalid drops the indices, so the depth falls from 1 to 0. The step down that follows
  // adds an index but does not make the path valid again.
  invalid.SetInvalid();
  EXPECT_EQ(invalid.GetDepth(), 0);
  invalid.ToChild(4);
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_EQ(invalid, Path({4}));
}

TEST(TreePath, AccessOutsideTheLevelsThrows)
{
  const VelUITreePath path = Path({0, 1});
  EXPECT_THROW(path.At(2), std::out_of_range);
  EXPECT_THROW(path.At(-1), std::out_of_range);
  EXPECT_THROW(VelUITreePath().Back(), std::out_of_range);
}

TEST(TreePath, OrdersDepthFirstWithPrefixesFirst)
{
  // Each path is compared with its right neighbour. Indices compare as numbers, so [2] comes
  // before [10], which a comparison of texts would turn around.
  const VelUITreePath ordered[] = {VelUITreePath(), Path({0}), Path({0, 0}), Path({0, 5}), Path({1}), Path({1, 0}),
                                   Path({2}), Path({10})};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    const VelUITreePath& a = ordered[i];
    const VelUITreePath& b = ordered[i + 1];
    EXPECT_TRUE(a < b) << PathText(a) << " < " << PathText(b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= b && a <= a && b >= a && a >= a);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a != b);
  }
  // Compared as unsigned numbers, -1 would be the largest index and come last.
  EXPECT_TRUE(Path({-1}) < Path({0})); // signed comparison
}

TEST(TreePath, IsChildMeansAnywhereBelow)
{
  // The first argument is the ancestor. A path does not count as below itself.
  EXPECT_TRUE(IsChild(Path({1}), Path({1, 0, 4})));
  EXPECT_TRUE(IsChild(VelUITreePath(), Path({0})));
  EXPECT_FALSE(IsChild(Path({1}), Path({1})));
  EXPECT_FALSE(IsChild(Path({1}), Path({2, 0})));
  EXPECT_FALSE(IsChild(Path({1, 0}), Path({1})));
}

TEST(TreePathSet, FollowsInsertedAndRemovedChildren)
{
  struct Case {
    PathSet before;
    bool insert;
    VelUITreePath parent;
    int first, last;
    PathSet after;
  };
  // In the first case two children go in at 0 and 1 under [1], so indices there grow by 2: [1,0]
  // becomes [1,2] and [1,2,5] becomes [1,4,5], while [1] and [2] stay. In the third, removing
  // child 1 of the root drops [1] and [1,3], and [2,0] moves up to [1,0]. A child in front of the
  // range, such as [0,4] for an insertion at 5, is left alone.
  const Case cases[] = {
      {{Path({0}), Path({1}), Path({1, 0}), Path({1, 2, 5}), Path({2})}, true, Path({1}), 0, 1,
       {Path({0}), Path({1}), Path({1, 2}), Path({1, 4, 5}), Path({2})}},
      {{Path({0}), Path({0, 1})}, true, VelUITreePath(), 0, 0, {Path({1}), Path({1, 1})}},
      {{Path({0}), Path({1}), Path({1, 3}), Path({2, 0}), Path({3})}, false, VelUITreePath(), 1, 1,
       {Path({0}), Path({1, 0}), Path({2})}},
      {{Path({2}), Path({2, 0}), Path({2, 1, 7}), Path({2, 2}), Path({3})}, false, Path({2}), 0, 1,
       {Path({2}), Path({2, 0}), Path({3})}},
      {{Path({1, 0}), Path({1, 3})}, false, Path({1}), 1, 2, {Path({1, 0}), Path({1, 1})}},
      {{Path({0, 4})}, true, Path({0}), 5, 6, {Path({0, 4})}},
      {{Path({0, 4})}, false, Path({0}), 6, 5, {Path({0, 4})}}, // a reversed range changes nothing
  };
  for (const Case& c : cases) {
    // Works on a copy, because both functions change the set they are given and the table is
    // constant.
    PathSet paths = c.before;
    if (c.insert)
      InsertPaths(paths, c.parent, c.first, c.last);
    else
      RemovePaths(paths, c.parent, c.first, c.last);
    EXPECT_EQ(Text(paths), Text(c.after)) << (c.insert ? "insert under " : "remove under ") << PathText(c.parent);
  }
}

TEST(TreePath, DumpShowsTheAddressAndTheIndices)
{
  const VelUITreePath path = Path({0, 2, 1});
  std::ostringstream out;
  // The number behind the path shows that printing the address leaves the stream in decimal and
  // that a valid path ends without a line break.
  out << path << 255;
  EXPECT_EQ(out.str(), "TreePath (" + Address(&path) + ") [0, 2, 1]255");

  VelUITreePath invalid;
  invalid.SetInvalid();
  std::ostringstream outInvalid;
  outInvalid << invalid;
  EXPECT_EQ(outInvalid.str(), "TreePath (" + Address(&invalid) + ") [INVALID]\n");
}

TEST(TreePath, DumpOfASetListsEachPathOnALine)
{
  VelUITreePath invalid;
  invalid.SetInvalid();
  const PathSet paths{invalid, Path({3})};
  std::ostringstream out;
  out << paths;
  const std::string text = out.str();
  const std::string head = "TreePathSet (" + Address(&paths) + ") \tTreePath (";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // An invalid path ends with a line break of its own and the set adds another after each path,
  // hence two here and one after [3]. Having no indices, it is listed first.
  EXPECT_NE(text.find(") [INVALID]\n\n\tTreePath ("), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "[3]\n");
}

} // namespace
