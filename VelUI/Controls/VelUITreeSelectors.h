#pragma once
// The two tree selectors a tree view makes for its selection modes. Neither owns the selection
// it works on (the tree view frame's), which may be null: then nothing is handled.
#include "VelUI/Controls/VelUIPlatformTreeSelectorImp.h"
#include "VelUI/Models/VelUITreeSelector.h"
#include <memory>

namespace VelUI {

class VelUITreeSelection;

// At most one selected row: a click, or an arrow key without modifiers, selects only the row
// (a click below the rows changes nothing). Menu commands are not handled.
class VelUISingleTreeSelector : public VelUITreeSelector {
public:
  explicit VelUISingleTreeSelector(VelUITreeSelection* selection) : mSelection(selection) {}

  bool OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                   const VelUIPane::ClickActionParameters& parameters) override;
  bool OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event) override;
  bool OnUpdateMenuItem(const std::vector<VelUITreePath>& rows, VelUIMenuItem& item) override;
  bool OnExecuteMenuItem(const std::vector<VelUITreePath>& rows, const VelUIMenuItem& item) override;

private:
  bool SelectOnly(const std::vector<VelUITreePath>& rows, int row);

  VelUITreeSelection* mSelection;
};

// Several rows by the platform's rules: clicks and arrow keys go to the platform half; the
// selector itself handles select all ('sela') and deselect all ('dsla').
class VelUIPlatformTreeSelector : public VelUITreeSelector {
public:
  // Makes the platform half for a selection. The platform layer may install its own maker;
  // without one the selector gets the toolkit's VelUIStandardTreeSelectorImp.
  using ImpMaker = std::unique_ptr<VelUIPlatformTreeSelectorImp> (*)(VelUITreeSelection* selection);
  static void SetImpMaker(ImpMaker maker);

  explicit VelUIPlatformTreeSelector(VelUITreeSelection* selection);
  VelUIPlatformTreeSelector(const VelUIPlatformTreeSelector&) = delete;
  VelUIPlatformTreeSelector& operator=(const VelUIPlatformTreeSelector&) = delete;
  ~VelUIPlatformTreeSelector() override;

  bool OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                   const VelUIPane::ClickActionParameters& parameters) override;
  bool OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event) override;
  // 'sela' is disabled when at least as many paths are selected as there are rows; 'dsla'
  // when nothing is selected.
  bool OnUpdateMenuItem(const std::vector<VelUITreePath>& rows, VelUIMenuItem& item) override;
  // Both keep the lead and anchor paths and send at most one 'tslc'.
  bool OnExecuteMenuItem(const std::vector<VelUITreePath>& rows, const VelUIMenuItem& item) override;

  VelUIPlatformTreeSelectorImp* GetImp() const { return mImp.get(); }

private:
  VelUITreeSelection* mSelection;
  std::unique_ptr<VelUIPlatformTreeSelectorImp> mImp;
};

// The desktop rules for several selected rows, the half a platform tree selector gets unless
// the platform layer installs its own:
// - a click below the rows clears the selection;
// - Shift selects the rows from the anchor's to the clicked one, keeping the anchor, or only
//   the clicked row when the anchor is not a row;
// - Command toggles the clicked row;
// - a plain click on an unselected row selects only it; on a selected row it changes nothing,
//   so that a drag of several rows can start.
// The lead becomes the clicked row. Keys: down and up with exactly Shift extend from the
// anchor; down and up without modifiers, and left while one path is selected, select only
// the target row; anything else is not handled.
class VelUIStandardTreeSelectorImp : public VelUIPlatformTreeSelectorImp {
public:
  explicit VelUIStandardTreeSelectorImp(VelUITreeSelection* selection) : mSelection(selection) {}

  bool OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                   const VelUIPane::ClickActionParameters& parameters) override;
  bool OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event) override;

private:
  void SelectRangeFromAnchor(const std::vector<VelUITreePath>& rows, int row);

  VelUITreeSelection* mSelection;
};

} // namespace VelUI
