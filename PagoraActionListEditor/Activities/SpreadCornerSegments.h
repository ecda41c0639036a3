#pragma once
// The offset with the spread-or-choke and corner-join segmented buttons and the miter-limit
// field, as the rich black and white underprint panes both show them. The spread, the corner
// join and the miter limit are copies that Commit writes back, and only when the user changed
// them, so a stored value outside the pane's ranges stays as stored when nothing is edited.
#include "StepKernel/Properties.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <string>

class UnitDistanceEdit;
namespace Halix {
class ActivityPane;
class DoubleEditEntry;
} // namespace Halix
namespace ProcessorUI {
class PaneSegmentedButton;
}
namespace VelGen {
class PopupDataModel;
}
namespace VelSys {
class Broadcaster;
}
namespace VelUI {
class VelUIGridLayout;
}

namespace PagoraProcessor {

class SpreadCornerSegments {
public:
  // Makes the offset field and both buttons in `pane` and presses the stored spread and corner.
  // `uiPrefix` leads the text keys ("RICH BLACK/").
  SpreadCornerSegments(Halix::ActivityPane& pane, const std::string& uiPrefix, int32_t& offset, int32_t spread,
                       const VelGen::PopupDataModel& corners, double miterLimit, double maximumMiterLimit);

  // The panes make the field at different points, and the order of creation is the order of the
  // children: before PlaceRows, or PlaceRows makes it after the CORNERS label.
  void CreateMiterField();
  // The OFFSET row (label, offset, spread) at `row` of `grid` and the CORNERS row (label,
  // corners, miter limit) below it.
  void PlaceRows(VelUI::VelUIGridLayout* grid, unsigned int row);
  // Once the layout is set: shows or hides the miter limit, then the pane listens to both buttons.
  void StartListening();
  // A segment hit marks the activity dirty and shows or hides the miter limit; true when
  // `sender` is one of the buttons.
  bool Listen(const VelSys::Broadcaster* sender, unsigned long message);
  void Commit(int32_t& spread, VelGen::PopupDataModel& corners, double& miterLimit);

private:
  // -1 while no segment is pressed (a stored corner that none of them stands for).
  int PressedCorner() const;
  void SetupSegments();
  // The miter limit only with mitered corners.
  void UpdateMiterField();
  Uni16String GetUIString(const char* key) const;

  Halix::ActivityPane& mPane;
  std::string mUIPrefix;
  StepKernel::DoubleProperty mMiterLimit;
  double mShownMiterLimit = 0;
  bool mShownSpread = true;
  int mShownCorner = 2;
  UnitDistanceEdit* mOffset = nullptr;
  ProcessorUI::PaneSegmentedButton* mSpread = nullptr;
  ProcessorUI::PaneSegmentedButton* mCorners = nullptr;
  Halix::DoubleEditEntry* mMiterField = nullptr;
};

} // namespace PagoraProcessor
