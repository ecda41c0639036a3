#pragma once
// A tree of texts. Each node owns a text item that carries the path under which the model last
// handed it out, and a leaf flag fixed when the node was made. Whole sub-trees move between
// string trees as one-root models: ExtractChildItem answers one, InsertChildItem consumes one.
#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreeNode.h"

#include <memory>

namespace VelUI {

class VelUITreeStringModel : public VelUIPersistentStringModel {
public:
  // The root path.
  VelUITreeStringModel(const Uni16String& text, bool leaf) : VelUIPersistentStringModel(text), mLeaf(leaf) {}
  void SetPath(const VelUITreePath& path) { mPath = path; }
  const VelUITreePath& GetPath() const { return mPath; }
  bool IsLeaf() const { return mLeaf; }

private:
  VelUITreePath mPath;
  const bool mLeaf;
};

class VelUIStringTreeNode : public VelUITreeNode {
public:
  using Item = VelUITreeStringModel;

  VelUIStringTreeNode(const Uni16String& text, bool leaf);
  // Deletes the item, then the children.
  ~VelUIStringTreeNode() override;

  Uni16String GetString() const { return mItem->GetString(); }
  // The item sends 'modc' only when the text changes.
  void SetString(Uni16String text) { mItem->SetString(text); }
  VelUITreeStringModel* GetModel() const { return mItem.get(); }

private:
  std::unique_ptr<VelUITreeStringModel> mItem;
};

class VelUIStringTreeModel : public VelUITreeModel, public VelUIMutableTreeModel {
public:
  // Takes `root` over; none gives an empty non-leaf root.
  explicit VelUIStringTreeModel(VelUIStringTreeNode* root = nullptr);
  ~VelUIStringTreeModel() override;

  VelUIStringTreeNode* GetRootNode() const { return mRoot.get(); }
  // Deletes the current root with its tree, takes `node` over (none: an empty non-leaf root)
  // and sends 'modc'; the current root itself changes nothing.
  void SetRootNode(VelUIStringTreeNode* node);
  // The caller owns the answer; an empty non-leaf root takes its place ('modc').
  VelUIStringTreeNode* ExtractRootNode();

  // Items are this model's own VelUITreeStringModels; an item's stored path locates its node.
  VelUIModel* GetRootItem() const override;
  int GetNumberOfChildren(VelUIModel* item) const override;
  VelUIModel* GetChildItem(VelUIModel* item, int index) const override;
  bool IsLeaf(VelUIModel* item) const override;

  bool CanInsertChildItem(VelUIModel* parent, int index) const override;
  bool CanExtractChildItem(VelUIModel* parent, int index) const override;
  // Consumes `item`: when it is a VelUIStringTreeModel its root becomes child `index` of
  // `parent`; any other model is deleted without a change.
  void InsertChildItem(VelUIModel* parent, int index, VelUIModel* item) override;
  // A new VelUIStringTreeModel whose root is the removed child; the caller owns it.
  VelUIModel* ExtractChildItem(VelUIModel* parent, int index) override;

private:
  std::unique_ptr<VelUIStringTreeNode> mRoot;
};

} // namespace VelUI
