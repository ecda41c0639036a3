/*
 * Checks the string tree and the string tree table: how items are handed out, how subtrees are
 * inserted and extracted, how the root is replaced, and which messages follow. Items are fetched
 * from the root downward, since handing out an item also refreshes the path stored in it. Subtrees
 * travel as whole tree models: extraction returns one that the caller owns, and insertion consumes
 * the one it is given. The recorders are attached after a tree is built, so their lines show only
 * the edits under test.
 */
#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIStringTreeModel.h"
#include "VelUI/Models/VelUIStringTreeTableModel.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace VelUI;
using VelUITest::MessageRecorder;

namespace {

// Records the tree messages as "trmc action [path] first-last".
class TreeRecorder : public VelSys::Listener {
public:
  explicit TreeRecorder(const VelSys::Broadcaster& model) { model.AddListener(this); }
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    // Only the tree message is known to carry the parameter type cast to below, so other messages
    // must leave before the cast.
    if (message != kTreeModelChangedMessage) {
      lines.push_back(message == kModelChangedMessage ? "modc" : "other");
      return true;
    }
    const auto* event = static_cast<TreeModelUpdateParameter*>(parameter)->GetValue();
    std::string path;
    // Joins the child indices with commas, such as 1,0 for the first child of the second child.
    // The root has no indices and leaves the brackets empty.
    for (auto index = event->GetParentPath().Begin(); index != event->GetParentPath().End(); ++index)
      path += (path.empty() ? "" : ",") + std::to_string(*index);
    lines.push_back("trmc " + std::to_string(event->GetAction()) + " [" + path + "] " +
                    std::to_string(event->GetBeginChildIndex()) + "-" + std::to_string(event->GetEndChildIndex()));
    return true;
  }
  std::vector<std::string> lines;
};

// A root "root" with the children "a" and "b"; "a" has the leaf "a1".
VelUIStringTreeNode* SmallTree()
{
  auto* root = new VelUIStringTreeNode(u"root", false);
  auto* a = new VelUIStringTreeNode(u"a", false);
  a->Add(new VelUIStringTreeNode(u"a1", true));
  root->Add(a);
  root->Add(new VelUIStringTreeNode(u"b", false));
  return root;
}

// The cast is unchecked, so pass only items that are string models.
Uni16String Text(VelUIModel* item) { return static_cast<VelUIStringModel*>(item)->GetString(); }

} // namespace

TEST(VelUIStringTreeModel, HandsOutItemsWithThePathTheyWereFoundUnder)
{
  VelUIStringTreeModel tree(SmallTree());
  VelUIModel* root = tree.GetRootItem();
  EXPECT_EQ(Text(root), u"root");
  EXPECT_TRUE(static_cast<VelUITreeStringModel*>(root)->GetPath().IsRoot());
  ASSERT_EQ(tree.GetNumberOfChildren(root), 2);

  VelUIModel* a = tree.GetChildItem(root, 0);
  VelUIModel* a1 = tree.GetChildItem(a, 0);
  EXPECT_EQ(Text(a1), u"a1");
  EXPECT_TRUE(tree.IsLeaf(a1));
  EXPECT_FALSE(tree.IsLeaf(a));
  // The leaf a1 is the first child of the first child, so its path is two steps of 0.
  VelUITreePath expected;
  expected.ToChild(0);
  expected.ToChild(0);
  EXPECT_EQ(static_cast<VelUITreeStringModel*>(a1)->GetPath(), expected);
  EXPECT_EQ(tree.GetNumberOfChildren(a1), 0);
  EXPECT_THROW(tree.GetChildItem(root, 2), std::out_of_range);
}

TEST(VelUIStringTreeModel, AnItemKeepsItsOldPathUntilHandedOutAgain)
{
  VelUIStringTreeModel tree(SmallTree());
  VelUIModel* root = tree.GetRootItem();
  auto* a = static_cast<VelUITreeStringModel*>(tree.GetChildItem(root, 0));

  // The tree takes over the donor on insertion, hence the release.
  auto donor = std::make_unique<VelUIStringTreeModel>(new VelUIStringTreeNode(u"new", true));
  tree.InsertChildItem(root, 0, donor.release());
  EXPECT_EQ(a->GetPath().At(0), 0); // still the old path
  EXPECT_EQ(Text(tree.GetChildItem(root, 0)), u"new");
  // The same item object comes back, and this call is what moves its stored path from 0 to 1.
  EXPECT_EQ(tree.GetChildItem(root, 1), a);
  EXPECT_EQ(a->GetPath().At(0), 1);
}

TEST(VelUIStringTreeModel, InsertConsumesAWholeTreeAndDeletesOtherModels)
{
  VelUIStringTreeModel tree;
  TreeRecorder recorder(tree);
  VelUIModel* root = tree.GetRootItem();

  // A raw pointer, because the insertion deletes the donor; it must not be used afterwards.
  auto* donor = new VelUIStringTreeModel(SmallTree());
  TreeRecorder donorRecorder(*donor);
  tree.InsertChildItem(root, 0, donor); // deleted: its recorder hears 'modc', then 'modd'
  // A tree sends modc when its root node is taken out, and modd when it is deleted. The recorder
  // has no name of its own for modd and writes other.
  EXPECT_EQ(donorRecorder.lines, (std::vector<std::string>{"modc", "other"}));
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"trmc 0 [] 0-0"});
  VelUIModel* moved = tree.GetChildItem(root, 0);
  // The donor's root node itself becomes the child and brings its two children along.
  EXPECT_EQ(Text(moved), u"root");
  EXPECT_EQ(tree.GetNumberOfChildren(moved), 2);

  recorder.lines.clear();
  auto* other = new VelUIPersistentStringModel(u"not a tree");
  TreeRecorder otherRecorder(*other);
  // Index 1 would be a valid place, so it is the class of the model that keeps it out. It is
  // deleted all the same.
  tree.InsertChildItem(root, 1, other);
  EXPECT_EQ(otherRecorder.lines, std::vector<std::string>{"other"}); // 'modd' only
  EXPECT_TRUE(recorder.lines.empty());
  EXPECT_EQ(tree.GetNumberOfChildren(root), 1);

  tree.InsertChildItem(root, 0, nullptr);
  // The tree lives on the stack, so consuming itself would delete an object that was not made with
  // new.
  tree.InsertChildItem(root, 0, &tree); // never itself
  EXPECT_TRUE(recorder.lines.empty());
  EXPECT_THROW(tree.InsertChildItem(root, 5, new VelUIStringTreeModel()), std::out_of_range);
  EXPECT_EQ(tree.GetNumberOfChildren(root), 1);
}

TEST(VelUIStringTreeModel, ExtractThenInsertMovesASubtree)
{
  VelUIStringTreeModel tree(SmallTree());
  TreeRecorder recorder(tree);
  VelUIModel* root = tree.GetRootItem();
  std::unique_ptr<VelUIModel> extracted(tree.ExtractChildItem(root, 0));
  auto* subtree = dynamic_cast<VelUIStringTreeModel*>(extracted.get());
  ASSERT_NE(subtree, nullptr);
  EXPECT_EQ(subtree->GetRootNode()->GetString(), u"a");
  EXPECT_EQ(subtree->GetRootNode()->GetParent(), nullptr);

  // With a taken out only b is left, so index 1 is the place after the last child. The release
  // passes ownership back to the tree.
  tree.InsertChildItem(root, 1, extracted.release());
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"trmc 1 [] 0-0", "trmc 0 [] 1-1"}));
  EXPECT_EQ(Text(tree.GetChildItem(root, 0)), u"b");
  VelUIModel* a = tree.GetChildItem(root, 1);
  EXPECT_EQ(Text(a), u"a");
  EXPECT_EQ(Text(tree.GetChildItem(a, 0)), u"a1");
}

TEST(VelUIStringTreeModel, AlwaysKeepsARoot)
{
  VelUIStringTreeModel tree;
  MessageRecorder recorder(tree);
  // The extracted root belongs to the caller, and the tree gives itself a new empty one at once.
  std::unique_ptr<VelUIStringTreeNode> old(tree.ExtractRootNode());
  EXPECT_TRUE(old->GetString().empty());
  ASSERT_NE(tree.GetRootNode(), nullptr);
  // Both nodes are alive here, so different addresses prove that there are two of them.
  EXPECT_NE(tree.GetRootNode(), old.get());
  EXPECT_FALSE(tree.IsLeaf(tree.GetRootItem()));
  EXPECT_EQ(recorder.Count("modc"), 1);

  // Setting the root that is already in place must neither delete it nor notify.
  tree.SetRootNode(tree.GetRootNode());
  EXPECT_EQ(recorder.Count("modc"), 1);
  tree.SetRootNode(SmallTree());
  EXPECT_EQ(tree.GetRootNode()->GetString(), u"root");
  tree.SetRootNode(nullptr);
  ASSERT_NE(tree.GetRootNode(), nullptr);
  // One modc each for the extraction, for the new tree and for the null, which is answered with a
  // fresh root.
  EXPECT_EQ(recorder.Count("modc"), 3);
}

TEST(VelUIStringTreeNode, SetStringNotifiesOnlyChanges)
{
  VelUIStringTreeNode node(u"x", true);
  // The messages come from the model inside the node, so that is what the recorder listens to.
  MessageRecorder recorder(*node.GetModel());
  node.SetString(u"x");
  node.SetString(u"y");
  EXPECT_EQ(recorder.Count("modc"), 1);
  EXPECT_EQ(node.GetString(), u"y");
}

TEST(VelUIStringTreeTableModel, ShowsOneTextModelPerColumn)
{
  // The nodes are built with the same three columns as the tree, so every column has a text to
  // show.
  auto* root = new VelUIStringTreeTableNode(3, false);
  root->Add(new VelUIStringTreeTableNode(3, true));
  VelUIStringTreeTableModel tree(3, root);
  EXPECT_EQ(tree.GetNumberOfSubItems(), 3);
  VelUIModel* child = tree.GetChildItem(tree.GetRootItem(), 0);
  EXPECT_TRUE(tree.IsLeaf(child));
  auto* node = static_cast<VelUIStringTreeTableNode*>(root->GetChild(0));
  EXPECT_TRUE(node->GetString(2).empty());
  EXPECT_EQ(tree.GetSubItem(child, 2), node->GetModel()->GetItem(2));

  MessageRecorder recorder(*node->GetModel());
  node->SetString(1, u"cell");
  // Column 1 is reported as a changed entry of the list that holds the node's texts.
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"limc 2 1-1"});
  EXPECT_EQ(Text(tree.GetSubItem(child, 1)), u"cell");
  EXPECT_THROW(node->SetString(3, u"x"), std::out_of_range);
}

TEST(VelUIStringTreeTableModel, MovesSubtreesAndKeepsItsColumns)
{
  VelUIStringTreeTableModel tree(2);
  TreeRecorder recorder(tree);
  VelUIModel* root = tree.GetRootItem();
  tree.InsertChildItem(root, 0, new VelUIStringTreeTableModel(2, new VelUIStringTreeTableNode(2, true)));
  tree.InsertChildItem(root, 0, new VelUIStringTreeModel()); // another class: consumed, nothing inserted
  ASSERT_EQ(tree.GetNumberOfChildren(root), 1);

  std::unique_ptr<VelUIModel> extracted(tree.ExtractChildItem(root, 0));
  auto* subtree = dynamic_cast<VelUIStringTreeTableModel*>(extracted.get());
  ASSERT_NE(subtree, nullptr);
  EXPECT_EQ(subtree->GetNumberOfSubItems(), 2);
  // The refused tree left no line between the insertion and the removal.
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"trmc 0 [] 0-0", "trmc 1 [] 0-0"}));

  std::unique_ptr<VelUIStringTreeTableNode> old(tree.ExtractRootNode());
  // The replacement root gets one text for each of the tree's two columns, so its sub items can be
  // shown like those of the old root.
  EXPECT_EQ(tree.GetRootNode()->GetModel()->GetNumberOfItems(), 2);
}
