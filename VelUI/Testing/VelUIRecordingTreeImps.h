#pragma once
// The recording half of the platform tree selector: it remembers each call and answers as
// told, changing no selection. `Install()` makes every new platform tree selector get one
// (and `Uninstall()` brings the standard half back); `Last()` is the one made last.
#include "VelUI/Controls/VelUIPlatformTreeSelectorImp.h"
#include <string>
#include <vector>

namespace VelUI {

class VelUITreeSelection;

class VelUIRecordingTreeSelectorImp : public VelUIPlatformTreeSelectorImp {
public:
  explicit VelUIRecordingTreeSelectorImp(VelUITreeSelection* selection);
  ~VelUIRecordingTreeSelectorImp() override;

  bool OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                   const VelUIPane::ClickActionParameters& parameters) override;
  bool OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event) override;

  static void Install();
  static void Uninstall();
  static VelUIRecordingTreeSelectorImp* Last();

  VelUITreeSelection* selection;
  bool answer = true;
  // "mouse <row>" or "key <code> <row>", one per call.
  std::vector<std::string> calls;
  std::vector<VelUITreePath> lastRows;
};

} // namespace VelUI
