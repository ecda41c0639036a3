#pragma once
// Keeps exactly one row selected: a click, or an arrow key without modifiers, selects just the
// row it reaches. Select all and deselect all are left to the view.
#include "VelUI/Models/VelUIListSelector.h"

namespace VelUI {

class VelUIListSelection;

class VelUISingleListSelector : public VelUIListSelector {
public:
  // The selection is not owned, may be null, and must outlive the selector.
  explicit VelUISingleListSelector(VelUIListSelection* selection) : mSelection(selection) {}

  // Modifiers are ignored. A click beside the rows is handled without a change.
  bool OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters& parameters) override;
  // A key with any modifier is not handled.
  bool OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event) override;
  bool OnUpdateMenuItem(const std::vector<int>& rows, VelUIMenuItem& item) override;
  bool OnExecuteMenuItem(const std::vector<int>& rows, const VelUIMenuItem& item) override;

private:
  bool SelectOnly(const std::vector<int>& rows, int row);

  VelUIListSelection* mSelection;
};

} // namespace VelUI
