#pragma once
// The desktop rules for multiple selection in a list, the half a platform list selector gets
// unless the platform layer installs its own:
// - a click beside the rows clears the selection;
// - Shift (tested first) selects the shown rows from the anchor to the clicked row, keeping
//   the anchor, or only the clicked row when the anchor is not shown;
// - Command toggles the clicked row and keeps the anchor;
// - a plain click on an unselected row selects only it; on a selected row it changes nothing,
//   so that a drag of several rows can start.
// The lead becomes the clicked row. Arrow keys: exactly Shift extends from the anchor, no
// modifier selects only the row moved to, other modifiers are not handled.
#include "VelUI/Models/VelUIPlatformListSelectorImp.h"

namespace VelUI {

class VelUIListSelection;

class VelUIStandardListSelectorImp : public VelUIPlatformListSelectorImp {
public:
  // The selection is not owned and may be null.
  explicit VelUIStandardListSelectorImp(VelUIListSelection* selection) : mSelection(selection) {}

  bool OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters& parameters) override;
  bool OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event) override;

private:
  void SelectRangeFromAnchor(const std::vector<int>& rows, int row);

  VelUIListSelection* mSelection;
};

} // namespace VelUI
