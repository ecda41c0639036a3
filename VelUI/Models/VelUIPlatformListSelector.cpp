/*
 * Splits selection handling in two: mouse and key events go to a platform half made once in the
 * constructor, while the select all and deselect all commands are handled here. Both halves work
 * on the same selection. Menu items are enabled by comparing that selection with the rows passed
 * in.
 */
#include "VelUI/Models/VelUIPlatformListSelector.h"

#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelUI/Models/VelUIStandardListSelectorImp.h"

namespace VelUI {

namespace {

// Shared by the whole process and read only when a selector is constructed, so a later change does
// not affect existing selectors.
VelUIPlatformListSelector::ImpMaker sImpMaker = nullptr;

} // namespace

void VelUIPlatformListSelector::SetImpMaker(ImpMaker maker)
{
  sImpMaker = maker;
}

VelUIPlatformListSelector::VelUIPlatformListSelector(VelUIListSelection* selection)
    : mSelection(selection),
      mImp(sImpMaker ? sImpMaker(selection) : std::make_unique<VelUIStandardListSelectorImp>(selection))
{
}

VelUIPlatformListSelector::~VelUIPlatformListSelector() = default;

bool VelUIPlatformListSelector::OnMouseDown(const std::vector<int>& rows, int row,
                                            const VelUIPane::ClickActionParameters& parameters)
{
  // An installed maker may return null, hence the test.
  return mImp ? mImp->OnMouseDown(rows, row, parameters) : false;
}

bool VelUIPlatformListSelector::OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event)
{
  return mImp ? mImp->OnKeyDown(rows, row, event) : false;
}

bool VelUIPlatformListSelector::OnUpdateMenuItem(const std::vector<int>& rows, VelUIMenuItem& item)
{
  if (!mSelection)
    return false;
  switch (item.GetCommandID()) {
  case kSelectAllCommand:
    // Hidden rows may be selected too, so the count can exceed the shown rows.
    item.SetEnabled(static_cast<std::size_t>(static_cast<unsigned int>(mSelection->GetSize())) < rows.size());
    return true;
  case kDeselectAllCommand:
    item.SetEnabled(!mSelection->IsEmpty());
    return true;
  default:
    return false;
  }
}

bool VelUIPlatformListSelector::OnExecuteMenuItem(const std::vector<int>& rows, const VelUIMenuItem& item)
{
  if (!mSelection)
    return false;
  // Other commands leave before the suspension starts, so they do not touch the selection.
  const unsigned int command = item.GetCommandID();
  if (command != kSelectAllCommand && command != kDeselectAllCommand)
    return false;
  // Lives until the function returns, so the lead and anchor are put back before notifications
  // resume.
  VelUISelectionSuspender<VelUIListSelection> suspended(*mSelection);
  const int lead = mSelection->GetLeadIndex();
  const int anchor = mSelection->GetAnchorIndex();
  if (command == kDeselectAllCommand) {
    mSelection->Clear();
  } else {
    // Adds the given rows without clearing first, so rows selected outside this list stay
    // selected.
    for (int index : rows)
      mSelection->SetSelected(index, true);
  }
  mSelection->SetLeadIndex(lead);
  mSelection->SetAnchorIndex(anchor);
  return true;
}

} // namespace VelUI
