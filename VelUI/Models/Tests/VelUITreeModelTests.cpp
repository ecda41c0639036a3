/*
 * Checks the default tree model, its nodes, the depth-first iterator, the tree notifications and
 * the defaults of the transfer handler. Items write their deletion to a log and a listener writes
 * the tree's messages to the same log, so the order of its lines proves what was announced before
 * what was deleted. A node owns its item and its children, and the tree owns its root node. The
 * tree also hears the items in it: touching one yields an update that names the parent's path and
 * the child's index.
 */
#include "ModelMessageLog.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Models/VelUIDefaultTreeModel.h"
#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUITreeIterator.h"
#include "VelUI/Models/VelUITreeModelTransferHandler.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace VelUI;
using namespace VelUITest;

namespace {

// Wraps a new item in a new node; the caller must attach or delete that node. Items made without a
// log are deleted without leaving a line, which keeps expected logs short.
VelUIDefaultTreeNode* Node(const char* name, Log* log = nullptr, bool leaf = false)
{
  return new VelUIDefaultTreeNode(new Item(name, log), leaf);
}

// R with children A (child A1) and B; B has children B1, B2.
class DefaultTreeModelTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    auto* r = Node("R", &log);
    a = Node("A", &log);
    a->Add(Node("A1", &log));
    b = Node("B", &log);
    b->Add(Node("B1", &log));
    b->Add(Node("B2", &log));
    r->Add(a);
    r->Add(b);
    tree = std::make_unique<VelUIDefaultTreeModel>(r);
    // Listening starts once the tree is complete, so each test begins with an empty log.
    listener.Listen(*tree);
  }
  // A test may have set a callback that captures its local variables by reference. Those are gone
  // by now, while the tree still sends modd when the fixture is destroyed.
  void TearDown() override { listener.onMessage = nullptr; }

  // Both casts are unchecked and hold for nodes made by Node.
  Item* ItemOf(VelUITreeNode* node) { return static_cast<Item*>(static_cast<VelUIDefaultTreeNode*>(node)->GetModel()); }
  // Writes a blank after every name, hence the blank at the end of the expected texts. An iterator
  // built from the tree alone is the end.
  std::string Walk()
  {
    std::string names;
    for (VelUITreeIterator it(*tree, VelUITreePath()), end(*tree); it != end; ++it)
      names += NameOf(*it) + " ";
    return names;
  }

  // Members are destroyed in reverse order: the tree goes first and still writes its deletions and
  // its modd, so the log and the listener must be declared above it.
  Log log;
  MessageLog listener{log};
  // Borrowed pointers into the tree, valid only while the tree holds these nodes.
  VelUIDefaultTreeNode* a = nullptr;
  VelUIDefaultTreeNode* b = nullptr;
  std::unique_ptr<VelUIDefaultTreeModel> tree;
};

TEST_F(DefaultTreeModelTest, AnswersItemsThroughTheirNodes)
{
  VelUIModel* root = tree->GetRootItem();
  EXPECT_EQ(NameOf(root), "R");
  EXPECT_EQ(tree->GetNumberOfChildren(root), 2);
  EXPECT_EQ(NameOf(tree->GetChildItem(root, 1)), "B");
  EXPECT_EQ(tree->GetNumberOfChildren(b->GetModel()), 2);
  EXPECT_EQ(tree->GetNode(b->GetModel()), b);
  EXPECT_FALSE(tree->IsLeaf(b->GetModel()));
  // Being a leaf is a flag of its own: B still has its two children when it is set.
  b->SetLeaf(true);
  EXPECT_TRUE(tree->IsLeaf(b->GetModel()));
  EXPECT_THROW(tree->GetChildItem(root, 2), std::out_of_range);
  EXPECT_THROW(tree->GetChildItem(root, -1), std::out_of_range);
  // An item that was never in the tree is answered as a leaf without node or children, not with an
  // exception.
  Item stranger("s");
  EXPECT_EQ(tree->GetNode(&stranger), nullptr);
  EXPECT_EQ(tree->GetNumberOfChildren(&stranger), 0);
  EXPECT_TRUE(tree->IsLeaf(&stranger));
  EXPECT_TRUE(log.empty());
}

TEST(DefaultTreeModel, EmptyTreeGetsItsRootWithOneModelChanged)
{
  Log log;
  MessageLog listener(log);
  VelUIDefaultTreeModel tree(nullptr);
  listener.Listen(tree);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
  tree.Clear();
  EXPECT_TRUE(log.empty());
  auto* root = Node("n");
  tree.SetRootNode(root);
  EXPECT_EQ(log, (Log{"modc"}));
  EXPECT_EQ(tree.GetRootItem(), root->GetModel());
  // Setting the same root again is no change, so the log stays at one line.
  tree.SetRootNode(root);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(DefaultTreeModelTest, NewRootIsAnnouncedBeforeTheOldTreeIsDeleted)
{
  std::string rootDuringMessage;
  // Asks the tree for its root from inside the message, when listeners must already see S although
  // the old items are not yet deleted.
  listener.onMessage = [&](const VelSys::Broadcaster*, unsigned long) { rootDuringMessage = NameOf(tree->GetRootItem()); };
  Item* oldA = ItemOf(a);
  tree->SetRootNode(Node("S", &log));
  EXPECT_EQ(rootDuringMessage, "S");
  // Each parent is deleted before its children, and A with all below it before B.
  EXPECT_EQ(log, (Log{"modc", "deleted R", "deleted A", "deleted A1", "deleted B", "deleted B1", "deleted B2"}));
  // The old item is deleted by now; its address serves only as a key to look up.
  EXPECT_EQ(tree->GetNode(oldA), nullptr);
}

TEST_F(DefaultTreeModelTest, ClearAnnouncesThenDeletes)
{
  tree->Clear();
  EXPECT_EQ(log.front(), "modc");
  // One modc and the deletions of six items.
  EXPECT_EQ(log.size(), 7u);
  EXPECT_EQ(tree->GetRootItem(), nullptr);
}

TEST_F(DefaultTreeModelTest, InsertedNodesAreAnnouncedAndHeard)
{
  // N gets its child before the insertion, so the tree must start to hear the whole subtree and
  // not just its top node.
  auto* n = Node("N");
  n->Add(Node("N1"));
  tree->InsertChildNode(tree->GetRootNode(), 0, n);
  EXPECT_EQ(NameOf(tree->GetChildItem(tree->GetRootItem(), 0)), "N");
  ItemOf(n)->Touch();
  ItemOf(n->GetChild(0))->Touch();
  ItemOf(b->GetChild(1))->Touch();
  ItemOf(tree->GetRootNode())->Touch();
  // N takes index 0 and pushes B from 1 to 2, so touching B2 reports [2] 1..1. The root has no
  // parent to name and is reported with an invalid path and -1.
  EXPECT_EQ(log, (Log{"trmc ins [] 0..0", "trmc upd [] 0..0", "trmc upd [0] 0..0", "trmc upd [2] 1..1",
                      "trmc root [INVALID] -1..-1"}));
}

TEST_F(DefaultTreeModelTest, ExtractedSubTreeBelongsToTheCallerAndIsNoLongerHeard)
{
  std::unique_ptr<VelUIDefaultTreeNode> extracted(tree->ExtractChildNode(b, 1));
  EXPECT_EQ(NameOf(extracted->GetModel()), "B2");
  EXPECT_EQ(extracted->GetParent(), nullptr);
  EXPECT_TRUE(extracted->GetPath().IsRoot());
  EXPECT_EQ(tree->GetNode(extracted->GetModel()), nullptr);
  // The item still sends its change, but the tree must no longer turn it into an update.
  static_cast<Item*>(extracted->GetModel())->Touch();
  EXPECT_EQ(log, (Log{"trmc rem [1] 1..1"}));
  EXPECT_THROW(tree->ExtractChildNode(b, 1), std::out_of_range);
  extracted.reset();
  EXPECT_EQ(log.back(), "deleted B2");
}

TEST_F(DefaultTreeModelTest, ExtractingANodeDeepInTheTreeNamesItsParentPath)
{
  auto* deep = b->GetChild(0);
  // Adds x directly to the node, past the tree, so no message follows. It takes index 0, which
  // makes index 1 valid for y.
  static_cast<VelUITreeNode*>(deep)->Add(Node("x"));
  tree->InsertChildNode(deep, 1, Node("y"));
  // The caller owns what it extracts and has to delete it; x has no log and leaves no line.
  delete tree->ExtractChildNode(deep, 0);
  EXPECT_EQ(log, (Log{"trmc ins [1,0] 1..1", "trmc rem [1,0] 0..0"}));
}

TEST_F(DefaultTreeModelTest, DestructionDeletesTheTreeWithoutTreeMessages)
{
  tree.reset();
  // Six deleted items and the tree's own modd, which comes last.
  EXPECT_EQ(log.size(), 7u);
  EXPECT_EQ(log.front(), "deleted R");
  EXPECT_EQ(log.back(), "modd");
}

TEST_F(DefaultTreeModelTest, GetItemFollowsPathsAndAnswersNullOffTheTree)
{
  struct Case {
    VelUITreePath path;
    std::string item;
  };
  VelUITreePath invalid;
  invalid.SetInvalid();
  // Unlike GetChildItem, which throws, a path that leads off the tree gives null: [1,2] is one
  // past the last child of B, and [0,0,0] goes below A1, which has no children.
  const Case cases[] = {
      {VelUITreePath(), "R"}, {Path({0}), "A"}, {Path({1, 1}), "B2"}, {Path({1, 2}), ""},
      {Path({0, 0, 0}), ""},  {Path({-1}), ""}, {invalid, ""},
  };
  for (const Case& c : cases) {
    VelUIModel* item = GetItem(*tree, c.path);
    EXPECT_EQ(item ? NameOf(item) : "", c.item) << PathText(c.path);
  }
  EXPECT_EQ(GetItem(VelUIDefaultTreeModel(), VelUITreePath()), nullptr);
}

TEST_F(DefaultTreeModelTest, IteratorWalksDepthFirstAndSkipsLeafChildren)
{
  EXPECT_EQ(Walk(), "R A A1 B B1 B2 ");
  // A1 stays in the tree, but the walk no longer goes below A.
  a->SetLeaf(true);
  EXPECT_EQ(Walk(), "R A B B1 B2 ");
  tree->GetRootNode()->SetLeaf(true);
  EXPECT_EQ(Walk(), "R ");
}

TEST_F(DefaultTreeModelTest, IteratorStartsAtAPathAndEndsEqualToTheEnd)
{
  VelUITreeIterator it(*tree, Path({1, 0}));
  EXPECT_EQ(NameOf(it.dereference()), "B1");
  EXPECT_EQ(PathText(it.GetTreePath()), "[1,0]");
  it.increment();
  EXPECT_EQ(NameOf(*it), "B2");
  // B2 is the last item of the walk, so this step reaches the end, whose path reads as the root. A
  // further step stays there.
  it.increment();
  const VelUITreeIterator end(*tree);
  EXPECT_TRUE(it.equal(end));
  EXPECT_TRUE(it.GetTreePath().IsRoot());
  it.increment();
  EXPECT_TRUE(it == end);

  VelUIDefaultTreeModel other(Node("o"));
  // Ends of different trees are not equal, so a loop must compare iterators of one tree.
  EXPECT_FALSE(VelUITreeIterator(other) == end);
  EXPECT_TRUE(VelUITreeIterator(*tree, VelUITreePath()) != end);
  VelUIDefaultTreeModel empty;
  EXPECT_TRUE(VelUITreeIterator(empty, VelUITreePath()) == VelUITreeIterator(empty));
}

TEST(TreeNode, PathsPositionsAndBounds)
{
  VelUITreeNode root;
  auto* first = new VelUITreeNode;
  auto* second = new VelUITreeNode;
  root.Add(first);
  // Inserting at 0 moves first to index 1, which is why its child answers [1,0].
  root.Insert(0, second);
  auto* grandchild = new VelUITreeNode;
  first->Add(grandchild);
  EXPECT_EQ(first->GetParent(), &root);
  EXPECT_EQ(root.GetChildIndex(first), 1);
  // Only direct children are searched, so a grandchild is not found.
  EXPECT_EQ(root.GetChildIndex(grandchild), -1);
  EXPECT_EQ(PathText(grandchild->GetPath()), "[1,0]");
  EXPECT_TRUE(root.GetPath().IsRoot());
  EXPECT_THROW(root.GetChild(2), std::out_of_range);
  EXPECT_THROW(root.Extract(-1), std::out_of_range);
  // The failed insertion must not take the node over, so it stays with the unique pointer and is
  // passed by get.
  auto stray = std::make_unique<VelUITreeNode>();
  EXPECT_THROW(root.Insert(3, stray.get()), std::out_of_range);
  std::unique_ptr<VelUITreeNode> taken(root.Extract(1));
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(taken->GetParent(), nullptr);
  EXPECT_TRUE(taken->GetPath().IsRoot());
  // The extracted node is now a root of its own, so the path below it shrinks from [1,0] to [0].
  EXPECT_EQ(PathText(grandchild->GetPath()), "[0]");
  EXPECT_EQ(root.GetNumberOfChildren(), 1);
}

TEST(TreeNode, DefaultNodeDeletesItsItemBeforeItsChildren)
{
  Log log;
  auto* node = Node("parent", &log);
  node->Add(Node("child", &log));
  node->SetModel(node->GetModel()); // the item it holds: kept
  EXPECT_TRUE(log.empty());
  node->SetModel(new Item("new parent", &log));
  EXPECT_EQ(log, (Log{"deleted parent"}));
  delete node;
  // The node's item goes before its children, the order that the logs of whole trees above rely
  // on.
  EXPECT_EQ(log, (Log{"deleted parent", "deleted new parent", "deleted child"}));
}

TEST(TreeModelNotifications, CarryTheirEventsAndBrackets)
{
  Log log;
  MessageLog listener(log);
  // Adds the writing interface to a default tree with stubs that do nothing, since the messages
  // below are sent by hand.
  struct WritableTree : VelUIDefaultTreeModel, VelUIMutableTreeModel {
    bool CanInsertChildItem(VelUIModel*, int) const override { return false; }
    bool CanExtractChildItem(VelUIModel*, int) const override { return false; }
    void InsertChildItem(VelUIModel*, int, VelUIModel*) override {}
    VelUIModel* ExtractChildItem(VelUIModel*, int) override { return nullptr; }
  } tree;
  listener.Listen(tree);
  VelUIMutableTreeModel& writer = tree;
  writer.BeginAction();
  // The tree is empty, so the paths and ranges are passed on as given and not checked against its
  // nodes.
  tree.NotifyTreeNodesInserted(Path({2}), 1, 3);
  tree.NotifyTreeNodesRemoved(VelUITreePath(), 0, 0);
  tree.NotifyTreeNodesUpdated(Path({0, 1}), 4, 4);
  tree.NotifyRootNodeUpdated();
  writer.EndAction();
  EXPECT_EQ(log, (Log{"bega", "trmc ins [2] 1..3", "trmc rem [] 0..0", "trmc upd [0,1] 4..4",
                      "trmc root [INVALID] -1..-1", "enda"}));

  // An event built from its action alone names the root as parent and child 0 as both ends of the
  // range.
  const TreeModelUpdateEvent event(TreeModelUpdateEvent::kUpdated);
  EXPECT_EQ(event.GetType(), VelSys::FourCC("tmue"));
  EXPECT_TRUE(event.GetParentPath().IsRoot());
  EXPECT_EQ(event.GetBeginChildIndex(), 0);
  EXPECT_EQ(event.GetEndChildIndex(), 0);
}

TEST(TreeModelTransferHandler, DefaultsRefuseEveryTransferAndReportCopy)
{
  VelUITreeModelTransferHandler handler;
  VelUIDefaultTreeModel tree;
  VelUITreeSelection selection;
  VelUIDataObject data;
  EXPECT_FALSE(handler.CanCreateData(tree, selection));
  EXPECT_EQ(handler.CreateData(tree, selection), nullptr);
  EXPECT_EQ(handler.GetAllowedActions(), kTransferCopy);
  EXPECT_FALSE(handler.CanAcceptData(tree, data, VelUITreePath()));
  EXPECT_EQ(handler.GetSupportedActions(tree, data, VelUITreePath()), kTransferCopy);
  // The default accepts nothing even for a move, so the tree stays empty.
  handler.AcceptData(tree, data, VelUITreePath(), kTransferMove);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
}

} // namespace
