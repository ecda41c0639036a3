#pragma once
// The groups that the grid and tabular step-and-repeat panes both place: the layout group's
// frame and its step row, and the options group.
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <vector>

class HalixPopup;
class UnitDistanceEdit;
namespace Halix {
class ActivityPane;
struct ParameterLinkModel;
} // namespace Halix
namespace VelGen {
class PopupDataModel;
}
namespace VelUI {
class VelUIGridLayout;
class VelUIPane;
} // namespace VelUI

namespace PagoraProcessor {

// An untitled group over a grid of five columns (a label, then a field and a spin button for
// each direction) and four rows, with the VERTICAL and HORIZONTAL headings and the COUNT label.
// The pane fills rows 1 to 3 and sets `grid` as the group's layout.
VelUI::VelUIPane* CreateRepeatLayoutGroup(Halix::ActivityPane& pane, VelUI::VelUIGridLayout*& grid);

// The vertical and horizontal step of a layout group's step row.
class RepeatSteps {
public:
  RepeatSteps(int32_t& vertical, int32_t& horizontal) : mVertical(vertical), mHorizontal(horizontal) {}

  // The two edits in columns 1 and 3 of `row`, each owning its link; `pane` listens to them.
  void Place(Halix::ActivityPane& pane, VelUI::VelUIPane* group, VelUI::VelUIGridLayout* grid, unsigned int row,
             Halix::ParameterLinkModel* verticalLink, Halix::ParameterLinkModel* horizontalLink);
  // A turn by an odd number of quarters, from entry value `previous` to `angle`, swaps the steps.
  void FollowAngle(int32_t previous, int32_t angle);
  void SetEnabled(bool enabled);

private:
  int32_t& mVertical;
  int32_t& mHorizontal;
  UnitDistanceEdit* mVerticalEdit = nullptr;
  UnitDistanceEdit* mHorizontalEdit = nullptr;
};

// A check box of the options group.
struct RepeatOption {
  int32_t* flag;
  const char* text;
  const char* key;
};

// An untitled group: the ANGLE popup, linked to the parameter `angleKey`, the USE_BOX popup, and
// the three options across below. `anglePopup` is the angle's popup, which `pane` listens to.
VelUI::VelUIPane* CreateRepeatOptionsGroup(Halix::ActivityPane& pane, VelGen::PopupDataModel& angle,
                                           const std::vector<Uni16String>& angleTitles, const char* angleKey,
                                           VelGen::PopupDataModel& box, const RepeatOption (&options)[3],
                                           HalixPopup*& anglePopup);

} // namespace PagoraProcessor
