#include "ModelMessageLog.h"
#include "VelUI/Models/VelUICompositeModel.h"
#include "VelUI/Models/VelUIDefaultTreeModel.h"
#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUITreeToListModel.h"

#include <gtest/gtest.h>
#include <memory>

using namespace VelUI;
using namespace VelUITest;

namespace {

VelUIDefaultTreeNode* Node(const char* name)
{
  return new VelUIDefaultTreeNode(new Item(name), false);
}

// R with children A, B (children B1, B2) and C, shown through a tree-to-list model.
class TreeToListModelTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    auto* r = Node("R");
    r->Add(Node("A"));
    b = Node("B");
    b->Add(Node("B1"));
    b->Add(Node("B2"));
    r->Add(b);
    r->Add(Node("C"));
    tree.SetRootNode(r);
    list.SetModel(&tree);
    listener.Listen(list);
  }
  void TearDown() override { list.SetModel(nullptr); }

  std::string Rows() const
  {
    std::string names;
    for (int row = 0; row < list.GetNumberOfItems(); ++row)
      names += NameOf(list.GetItem(row)) + " ";
    return names;
  }
  VelUITreeNode* Root() { return tree.GetRootNode(); }

  VelUIDefaultTreeModel tree;
  VelUIDefaultTreeNode* b = nullptr;
  VelUITreeToListModel list;
  Log log;
  MessageLog listener{log};
};

TEST_F(TreeToListModelTest, RowsAreTheChildrenAtTheRootPath)
{
  EXPECT_EQ(Rows(), "A B C ");
  list.SetRootPath(Path({1}));
  EXPECT_EQ(Rows(), "B1 B2 ");
  EXPECT_EQ(log, (Log{"modc"}));
  list.SetRootPath(Path({7}));
  EXPECT_EQ(Rows(), "");
}

TEST_F(TreeToListModelTest, ChangesAtTheRootPathBecomeListChanges)
{
  tree.InsertChildNode(Root(), 1, Node("N"));
  delete tree.ExtractChildNode(Root(), 0);
  static_cast<Item*>(b->GetModel())->Touch();
  EXPECT_EQ(log, (Log{"limc ins 1..1", "limc rem 0..0", "limc upd 1..1"}));
  EXPECT_EQ(Rows(), "N B C ");
}

TEST_F(TreeToListModelTest, InsertionsBeforeAnAncestorRenumberTheRootPathSilently)
{
  list.SetRootPath(Path({1}));
  log.clear();
  tree.InsertChildNode(Root(), 0, Node("N"));
  tree.InsertChildNode(Root(), 4, Node("M"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(PathText(list.GetRootPath()), "[2]");
  EXPECT_EQ(Rows(), "B1 B2 ");
  tree.InsertChildNode(b, 2, Node("B3"));
  EXPECT_EQ(log, (Log{"limc ins 2..2"}));
}

TEST_F(TreeToListModelTest, RemovalOfTheParentItemEmptiesTheList)
{
  list.SetRootPath(Path({1}));
  log.clear();
  delete tree.ExtractChildNode(Root(), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(PathText(list.GetRootPath()), "[0]");
  EXPECT_EQ(Rows(), "B1 B2 ");
  std::unique_ptr<VelUIDefaultTreeNode> removed(tree.ExtractChildNode(Root(), 0));
  EXPECT_EQ(log, (Log{"modc"}));
  EXPECT_EQ(list.GetNumberOfItems(), 0);
}

TEST_F(TreeToListModelTest, OnlyUpdatesUnderTheRootPathAreForwarded)
{
  list.SetRootPath(Path({1}));
  log.clear();
  tree.NotifyTreeNodesUpdated(VelUITreePath(), 0, 2);
  tree.NotifyTreeNodesUpdated(Path({1}), 0, 1);
  tree.NotifyRootNodeUpdated();
  tree.NotifyTreeNodesRemoved(Path({2}), 0, 0);
  EXPECT_EQ(log, (Log{"limc upd 0..1"}));
}

TEST_F(TreeToListModelTest, TreeBatchesAndWholesaleChangesPassThrough)
{
  tree.NotifyBeginAction();
  tree.NotifyEndAction();
  tree.NotifyModelChanged();
  EXPECT_EQ(log, (Log{"bega", "enda", "modc"}));
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  // The same path again changes nothing, even though the rows were lost.
  list.SetRootPath(VelUITreePath());
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  list.SetRootPath(Path({1}));
  list.SetRootPath(VelUITreePath());
  EXPECT_EQ(Rows(), "A B C ");
}

TEST_F(TreeToListModelTest, NewRootNodeOfTheTreeLeavesNoRows)
{
  tree.SetRootNode(Node("S"));
  EXPECT_EQ(log, (Log{"modc"}));
  EXPECT_EQ(list.GetNumberOfItems(), 0);
}

TEST_F(TreeToListModelTest, WithoutTreeModelTheListIsEmptyAndSilentAboutPaths)
{
  list.SetModel(&tree);
  EXPECT_TRUE(log.empty());
  list.SetModel(nullptr);
  EXPECT_EQ(log, (Log{"modc"}));
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  EXPECT_EQ(list.GetItem(0), nullptr);
  list.SetRootPath(Path({1}));
  EXPECT_EQ(log.size(), 1u);
  tree.InsertChildNode(Root(), 0, Node("N"));
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(PathText(list.GetRootPath()), "[1]"); // not renumbered while detached
  list.SetModel(&tree);
  EXPECT_EQ(Rows(), ""); // [1] is now A, which has no children
  list.SetRootPath(Path({2}));
  EXPECT_EQ(Rows(), "B1 B2 ");
}

TEST_F(TreeToListModelTest, AWriteToATreeThatIsNotMutableIsRefused)
{
  EXPECT_FALSE(list.CanInsertItem(0));
  EXPECT_FALSE(list.CanExtractItem(0));
  EXPECT_EQ(list.ExtractItem(0), nullptr);
  // A refused item is the list's all the same, and gone (the leak checker would see it).
  list.InsertItem(0, new Item("x"));
  auto item = std::make_unique<Item>("y");
  list.SetItem(0, item.get());
  EXPECT_EQ(Rows(), "A B C ");
  EXPECT_TRUE(log.empty());
}

TEST_F(TreeToListModelTest, WithoutACompositeTreeEachRowIsItsOwnOnlyColumn)
{
  VelUIModel* a = list.GetItem(0);
  EXPECT_EQ(list.GetNumberOfSubItems(), 1);
  EXPECT_EQ(list.GetSubItem(a, 3), a);
}

TEST_F(TreeToListModelTest, ATreeThatDiesWhileSetEmptiesTheList)
{
  auto doomed = std::make_unique<VelUIDefaultTreeModel>(Node("D"));
  doomed->InsertChildNode(doomed->GetRootNode(), 0, Node("D1"));
  list.SetModel(doomed.get());
  EXPECT_EQ(Rows(), "D1 ");
  log.clear();
  doomed.reset();
  EXPECT_EQ(log, (Log{"modc"}));
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  EXPECT_EQ(list.GetModel(), nullptr);
  list.SetModel(&tree);
  EXPECT_EQ(Rows(), "A B C ");
}

// A mutable, composite tree of two columns over a default tree; writes go through its own
// insert and extract, which send the tree's messages.
class WritableTree : public VelUIDefaultTreeModel, public VelUIMutableTreeModel, public VelUICompositeModel {
public:
  explicit WritableTree(VelUIDefaultTreeNode* root) : VelUIDefaultTreeModel(root) {}
  bool CanInsertChildItem(VelUIModel*, int index) const override { return index < 5; }
  bool CanExtractChildItem(VelUIModel* parent, int index) const override { return index < GetNumberOfChildren(parent); }
  void InsertChildItem(VelUIModel* parent, int index, VelUIModel* item) override
  {
    InsertChildNode(GetNode(parent), index, new VelUIDefaultTreeNode(item, false));
  }
  VelUIModel* ExtractChildItem(VelUIModel* parent, int index) override
  {
    // A default node keeps its item to the end; hand out a copy of it.
    std::unique_ptr<VelUIDefaultTreeNode> node(ExtractChildNode(GetNode(parent), index));
    return new Item(NameOf(node->GetModel()));
  }
  int GetNumberOfSubItems() const override { return 2; }
  VelUIModel* GetSubItem(VelUIModel* item, int column) const override { return column == 0 ? item : &detail; }

  mutable Item detail{"detail"};
};

TEST(TreeToListModel, WritesGoThroughAMutableTreeAndComeBackAsListChanges)
{
  auto* root = Node("R");
  root->Add(Node("A"));
  WritableTree tree(root);
  VelUITreeToListModel list;
  list.SetModel(&tree);
  Log log;
  MessageLog listener(log);
  listener.Listen(list);

  EXPECT_TRUE(list.CanInsertItem(1));
  EXPECT_FALSE(list.CanInsertItem(5));
  EXPECT_TRUE(list.CanExtractItem(0));
  EXPECT_FALSE(list.CanExtractItem(1));
  list.InsertItem(1, new Item("N"));
  std::unique_ptr<VelUIModel> extracted(list.ExtractItem(0));
  EXPECT_EQ(NameOf(extracted.get()), "A");
  EXPECT_EQ(NameOf(list.GetItem(0)), "N");
  EXPECT_EQ(log, (Log{"limc ins 1..1", "limc rem 0..0"}));

  EXPECT_EQ(list.GetNumberOfSubItems(), 2);
  EXPECT_EQ(list.GetSubItem(list.GetItem(0), 1), &tree.detail);

  VelUIMutableListModel& writer = list;
  writer.BeginAction();
  writer.EndAction();
  EXPECT_EQ(log.back(), "enda");
  list.SetModel(nullptr);
}

} // namespace
