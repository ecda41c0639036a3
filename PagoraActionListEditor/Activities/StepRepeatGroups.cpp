/*
 * Builds the parts that two step-and-repeat panes have in common, so that each pane only adds what
 * differs. The two free functions create a group and its grid, taking texts and parameter links
 * from the pane. RepeatSteps holds references to two step values owned by the caller and the two
 * fields that edit them; Place has to run before its other methods, because the field pointers are
 * null until then.
 */
#include "Activities/StepRepeatGroups.h"

#include "Activities/StepRepeatPaneSupport.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <utility>

namespace PagoraProcessor {

using VelSys::FourCC;

VelUI::VelUIPane* CreateRepeatLayoutGroup(Halix::ActivityPane& pane, VelUI::VelUIGridLayout*& grid)
{
  auto* group = new VelUI::VelUIPaneLabelledGroup(&pane, 0, Uni16String());
  grid = new VelUI::VelUIGridLayout(5, 4, 5, 5);
  // The label and spin button columns get no spare width, which leaves it to the two field
  // columns, 1 and 3.
  for (unsigned int column : {0u, 2u, 4u})
    grid->SetColumnProportion(column, 0);
  Put(grid, 1, 0,
      new VelUI::VelUIPaneStaticText(group, 0, pane.GetLocalizedStringAsUni16String("VERTICAL"),
                                     VelUI::kTextAlignLeft));
  Put(grid, 3, 0,
      new VelUI::VelUIPaneStaticText(group, 0, pane.GetLocalizedStringAsUni16String("HORIZONTAL"),
                                     VelUI::kTextAlignLeft));
  Put(grid, 0, 1, new Halix::Label(group, pane.GetLocalizedStringAsUni16String("COUNT"), nullptr));
  return group;
}

void RepeatSteps::Place(Halix::ActivityPane& pane, VelUI::VelUIPane* group, VelUI::VelUIGridLayout* grid,
                        unsigned int row, Halix::ParameterLinkModel* verticalLink,
                        Halix::ParameterLinkModel* horizontalLink)
{
  mVerticalEdit = new UnitDistanceEdit(group, mVertical, verticalLink, false);
  mHorizontalEdit = new UnitDistanceEdit(group, mHorizontal, horizontalLink, false);
  mVerticalEdit->AddListener(&pane);
  mHorizontalEdit->AddListener(&pane);
  Put(grid, 1, row, mVerticalEdit);
  Put(grid, 3, row, mHorizontalEdit);
}

void RepeatSteps::FollowAngle(int32_t previous, int32_t angle)
{
  // Both values count quarter turns, and the lowest bit of the XOR tells whether they differ by an
  // odd number. From 0 to 3 it is 1, so the steps swap; from 1 to 3 the XOR is 2, the bit is 0 and
  // they stay.
  if (((angle ^ previous) & 1) == 0)
    return;
  // The swap goes through the references, so the caller's stored steps change at once; the fields
  // then have to reload their text.
  std::swap(mVertical, mHorizontal);
  mVerticalEdit->UpdateString();
  mHorizontalEdit->UpdateString();
}

void RepeatSteps::SetEnabled(bool enabled)
{
  mVerticalEdit->SetEnabled(enabled);
  mHorizontalEdit->SetEnabled(enabled);
}

VelUI::VelUIPane* CreateRepeatOptionsGroup(Halix::ActivityPane& pane, VelGen::PopupDataModel& angle,
                                           const std::vector<Uni16String>& angleTitles, const char* angleKey,
                                           VelGen::PopupDataModel& box, const RepeatOption (&options)[3],
                                           HalixPopup*& anglePopup)
{
  auto* group = new VelUI::VelUIPaneLabelledGroup(&pane, 0, Uni16String());
  auto* grid = new VelUI::VelUIGridLayout(3, 5, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 0);
  // Every widget owns its link.
  Put(grid, 0, 0,
      new Halix::Label(group, pane.GetLocalizedStringAsUni16String("ANGLE"), pane.GetLink(FourCC(angleKey))));
  anglePopup = new HalixPopup(group, angle, angleTitles, pane.GetLink(FourCC(angleKey)));
  anglePopup->AddListener(&pane);
  Put(grid, 1, 0, anglePopup);
  Put(grid, 0, 1,
      new Halix::Label(group, pane.GetLocalizedStringAsUni16String("USE_BOX"), pane.GetLink(FourCC("BoxU"))));
  Put(grid, 1, 1, new BoxPopupMenu(group, box, pane.GetLink(FourCC("BoxU")), 0));
  // Rows 0 and 1 hold the two popups, so the three options take rows 2 to 4 and fill the five-row
  // grid exactly. A fourth option would need a larger grid as well as a longer array.
  unsigned int row = 2;
  for (const RepeatOption& option : options) {
    auto* check = new HalixCheckBox(group, *option.flag, pane.GetLocalizedStringAsUni16String(option.text),
                                    pane.GetLink(FourCC(option.key)));
    grid->SetItemOnRange(0, 2, row, row, check, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    ++row;
  }
  group->SetLayout(grid);
  return group;
}

} // namespace PagoraProcessor
