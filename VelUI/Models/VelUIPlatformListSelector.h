#pragma once
// Multiple selection by the platform's rules: clicks and arrow keys go to the platform half;
// the selector itself handles select all ('sela') and deselect all ('dsla').
#include "VelUI/Models/VelUIListSelector.h"

#include <memory>

namespace VelUI {

class VelUIListSelection;
class VelUIPlatformListSelectorImp;

class VelUIPlatformListSelector : public VelUIListSelector {
public:
  // Makes the platform half for a selection. The platform layer may install its own maker;
  // without one the selector gets the toolkit's VelUIStandardListSelectorImp.
  using ImpMaker = std::unique_ptr<VelUIPlatformListSelectorImp> (*)(VelUIListSelection* selection);
  static void SetImpMaker(ImpMaker maker);

  // The selection is not owned, may be null, and must outlive the selector.
  explicit VelUIPlatformListSelector(VelUIListSelection* selection);
  VelUIPlatformListSelector(const VelUIPlatformListSelector&) = delete;
  VelUIPlatformListSelector& operator=(const VelUIPlatformListSelector&) = delete;
  ~VelUIPlatformListSelector() override;

  // Forwarded to the platform half; false without one.
  bool OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters& parameters) override;
  bool OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event) override;
  // 'sela' is disabled when at least as many rows are selected as are shown; 'dsla' when
  // nothing is selected. Other commands are not handled.
  bool OnUpdateMenuItem(const std::vector<int>& rows, VelUIMenuItem& item) override;
  // Both commands keep lead and anchor and send at most one 'lslc'.
  bool OnExecuteMenuItem(const std::vector<int>& rows, const VelUIMenuItem& item) override;

private:
  VelUIListSelection* mSelection;
  std::unique_ptr<VelUIPlatformListSelectorImp> mImp;
};

} // namespace VelUI
