#pragma once
// Doubles for the tree view tests: a string tree built from a short description, a tree view
// frame 100 high and 200 wide (five rows of 20) with a header and both bars, and readers of
// the rows it shows.
#include "ListViewTestSupport.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIStringTreeModel.h"
#include "VelUI/Models/VelUITreeSelection.h"
#include <initializer_list>

namespace VelUIControlsTest {

// A node: text, leaf flag and children.
struct TreeSpec {
  std::string text;
  std::vector<TreeSpec> children;
  bool leaf = false;
};
inline TreeSpec Leaf(const std::string& text) { return {text, {}, true}; }
inline TreeSpec Node(const std::string& text, std::vector<TreeSpec> children) { return {text, std::move(children), false}; }

inline VelUI::VelUIStringTreeNode* MakeNode(const TreeSpec& spec)
{
  auto* node = new VelUI::VelUIStringTreeNode(U(spec.text), spec.leaf);
  for (const TreeSpec& child : spec.children)
    node->Add(MakeNode(child));
  return node;
}

inline VelUI::VelUITreePath P(std::initializer_list<int> indices)
{
  VelUI::VelUITreePath path;
  for (int index : indices)
    path.ToChild(index);
  return path;
}

inline std::string TextOf(const VelUI::VelUITreeModel& model, const VelUI::VelUITreePath& path)
{
  auto* item = dynamic_cast<VelUI::VelUIStringModel*>(VelUI::GetItem(model, path));
  return item ? UTF8FromUni16String(item->GetString()) : std::string("?");
}

// The texts of column 0 of the shown rows, top to bottom.
inline std::vector<std::string> ShownRows(const VelUI::VelUIPaneTreeViewFrame& frame, int column = 0)
{
  std::vector<std::string> texts;
  for (std::size_t row = 0; row < frame.GetPaneCache().size(); ++row)
    if (frame.GetRowPane(static_cast<int>(row))->IsVisible())
      texts.push_back(static_cast<TextCell*>(frame.GetPaneCache()[row].at(column))->text);
  return texts;
}

inline std::vector<VelUI::VelUITreePath> SelectedPaths(const VelUI::VelUITreeSelection& selection)
{
  return std::vector<VelUI::VelUITreePath>(selection.Begin(), selection.End());
}

class TreeFrameTest : public ControlsTest {
protected:
  TreeFrameTest()
  {
    verticalBar = new VelUI::VelUIPaneScrollBar(root.get(), 0, VelUI::VelUIPaneScrollBar::kOrientationVertical);
    horizontalBar = new VelUI::VelUIPaneScrollBar(root.get(), 0, VelUI::VelUIPaneScrollBar::kOrientationHorizontal);
    frame = new VelUI::VelUIPaneTreeViewFrame(root.get());
    header = new VelUI::VelUIPaneListHeader(root.get(), 0);
    frame->SetHeader(header);
    frame->SetVerticalScrollBar(verticalBar);
    frame->SetHorizontalScrollBar(horizontalBar);
    frame->SetLocalBounds(Rect(0, 0, 100, 200));
    frame->SetNumberOfColumns(1);
    frame->SetRenderer(0, new TextRenderer(&updates));
  }
  ~TreeFrameTest() override
  {
    frame->SetModel(nullptr);
    frame->SetHeader(nullptr);
    frame->SetVerticalScrollBar(nullptr);
    frame->SetHorizontalScrollBar(nullptr);
  }

  // Shows a model whose root is `spec`, with the root hidden unless asked.
  void Show(const TreeSpec& spec, bool showRoot = false)
  {
    model.SetRootNode(MakeNode(spec));
    frame->SetShowRoot(showRoot);
    frame->SetModel(&model);
  }
  void Press(unsigned int key, unsigned int modifiers = 0)
  {
    VelUI::VelUIKeyboardEvent event = Key(key, modifiers);
    frame->HandleEvent(event);
    lastKeyHandled = event.IsHandled();
  }
  void ClickRow(int row, unsigned int modifiers = 0)
  {
    frame->DoClickAction(VelUI::VelUIPane::ClickActionParameters({row * 20.0 + 10.0, 150.0}, modifiers, 1));
  }
  // A click on the disclosure button of a shown row, as its half reports it.
  void Disclose(int row, unsigned int modifiers = 0)
  {
    VelUI::TreeDisclosureButton& button = *frame->GetDisclosureButton(row);
    button.SetDisclosed(!button.IsDisclosed());
    button.DoHitAction(VelUI::VelUIPane::HitActionParameters(0, modifiers));
  }

  VelUI::VelUIStringTreeModel model;
  VelUI::VelUIPaneScrollBar* verticalBar = nullptr;
  VelUI::VelUIPaneScrollBar* horizontalBar = nullptr;
  VelUI::VelUIPaneTreeViewFrame* frame = nullptr;
  VelUI::VelUIPaneListHeader* header = nullptr;
  int updates = 0;
  bool lastKeyHandled = false;
};

} // namespace VelUIControlsTest
