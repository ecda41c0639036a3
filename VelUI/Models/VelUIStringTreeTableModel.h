#pragma once
// A tree whose nodes carry one text per column: each node's item is a string list of its
// column texts, with the path under which the model last handed it out and a fixed leaf flag.
// Sub-trees move between tree-table models as one-root models, as in the string tree.
#include "VelUI/Models/VelUICompositeModel.h"
#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreeNode.h"

#include <memory>

namespace VelUI {

class VelUITreeTableStringModel : public VelUIStringListModel {
public:
  // No columns yet; the root path.
  explicit VelUITreeTableStringModel(bool leaf) : VelUIStringListModel(0), mLeaf(leaf) {}
  void SetPath(const VelUITreePath& path) { mPath = path; }
  const VelUITreePath& GetPath() const { return mPath; }
  bool IsLeaf() const { return mLeaf; }

private:
  VelUITreePath mPath;
  const bool mLeaf;
};

class VelUIStringTreeTableNode : public VelUITreeNode {
public:
  using Item = VelUITreeTableStringModel;

  // `columns` empty texts.
  VelUIStringTreeTableNode(unsigned int columns, bool leaf);
  // Deletes the item, then the children.
  ~VelUIStringTreeTableNode() override;

  // The item replaces the column's text model and reports the column as updated.
  void SetString(unsigned int column, const Uni16String& text);
  Uni16String GetString(unsigned int column) const;
  VelUITreeTableStringModel* GetModel() const { return mItem.get(); }

private:
  std::unique_ptr<VelUITreeTableStringModel> mItem;
};

class VelUIStringTreeTableModel : public VelUITreeModel, public VelUIMutableTreeModel, public VelUICompositeModel {
public:
  // Takes `root` over; none gives an empty non-leaf root of `columns` columns.
  explicit VelUIStringTreeTableModel(unsigned int columns, VelUIStringTreeTableNode* root = nullptr);
  ~VelUIStringTreeTableModel() override;

  int GetNumberOfSubItems() const override { return static_cast<int>(mColumns); }
  // The text model of a tree-table item's column.
  VelUIModel* GetSubItem(VelUIModel* item, int column) const override;

  VelUIStringTreeTableNode* GetRootNode() const { return mRoot.get(); }
  // As for the string tree; an empty root has this model's columns.
  void SetRootNode(VelUIStringTreeTableNode* node);
  VelUIStringTreeTableNode* ExtractRootNode();

  VelUIModel* GetRootItem() const override;
  int GetNumberOfChildren(VelUIModel* item) const override;
  VelUIModel* GetChildItem(VelUIModel* item, int index) const override;
  bool IsLeaf(VelUIModel* item) const override;

  bool CanInsertChildItem(VelUIModel* parent, int index) const override;
  bool CanExtractChildItem(VelUIModel* parent, int index) const override;
  // Consumes `item`: when it is a VelUIStringTreeTableModel its root becomes child `index` of
  // `parent`; any other model is deleted without a change.
  void InsertChildItem(VelUIModel* parent, int index, VelUIModel* item) override;
  // A new VelUIStringTreeTableModel of this model's columns whose root is the removed child.
  VelUIModel* ExtractChildItem(VelUIModel* parent, int index) override;

private:
  VelUIStringTreeTableNode* EmptyRoot() const;

  unsigned int mColumns;
  std::unique_ptr<VelUIStringTreeTableNode> mRoot;
};

} // namespace VelUI
