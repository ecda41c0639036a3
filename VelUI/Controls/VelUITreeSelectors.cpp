#include "VelUI/Controls/VelUITreeSelectors.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIListSelector.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelUI/Models/VelUITreeSelection.h"
#include <algorithm>

namespace VelUI {

namespace {

constexpr unsigned int kCommandKey = 0x100;
constexpr unsigned int kShiftKey = 0x200;
constexpr unsigned int kKeyLeft = 123;
constexpr unsigned int kKeyDown = 125;
constexpr unsigned int kKeyUp = 126;

bool IsRow(const std::vector<VelUITreePath>& rows, int row)
{
  return row >= 0 && row < static_cast<int>(rows.size());
}

VelUIPlatformTreeSelector::ImpMaker gImpMaker = nullptr;

} // namespace

VelUIPlatformTreeSelectorImp::~VelUIPlatformTreeSelectorImp() = default;

// Single selector --------------------------------------------------------------------------------

bool VelUISingleTreeSelector::SelectOnly(const std::vector<VelUITreePath>& rows, int row)
{
  if (!IsRow(rows, row))
    return true;
  VelUISelectionSuspender<VelUITreeSelection> suspended(*mSelection);
  mSelection->Clear();
  mSelection->SetSelected(rows[static_cast<std::size_t>(row)], true);
  return true;
}

bool VelUISingleTreeSelector::OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                                          const VelUIPane::ClickActionParameters&)
{
  return mSelection && SelectOnly(rows, row);
}

bool VelUISingleTreeSelector::OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event)
{
  if (!mSelection || event.GetModifiers() != 0)
    return false;
  return SelectOnly(rows, row);
}

bool VelUISingleTreeSelector::OnUpdateMenuItem(const std::vector<VelUITreePath>&, VelUIMenuItem&) { return false; }

bool VelUISingleTreeSelector::OnExecuteMenuItem(const std::vector<VelUITreePath>&, const VelUIMenuItem&)
{
  return false;
}

// Platform selector ------------------------------------------------------------------------------

void VelUIPlatformTreeSelector::SetImpMaker(ImpMaker maker) { gImpMaker = maker; }

VelUIPlatformTreeSelector::VelUIPlatformTreeSelector(VelUITreeSelection* selection)
    : mSelection(selection),
      mImp(gImpMaker ? gImpMaker(selection) : std::make_unique<VelUIStandardTreeSelectorImp>(selection))
{
}

VelUIPlatformTreeSelector::~VelUIPlatformTreeSelector() = default;

bool VelUIPlatformTreeSelector::OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                                            const VelUIPane::ClickActionParameters& parameters)
{
  return mImp && mImp->OnMouseDown(rows, row, parameters);
}

bool VelUIPlatformTreeSelector::OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event)
{
  return mImp && mImp->OnKeyDown(rows, row, event);
}

bool VelUIPlatformTreeSelector::OnUpdateMenuItem(const std::vector<VelUITreePath>& rows, VelUIMenuItem& item)
{
  if (!mSelection)
    return false;
  if (item.GetCommandID() == kDeselectAllCommand) {
    item.SetEnabled(!mSelection->IsEmpty());
    return true;
  }
  if (item.GetCommandID() == kSelectAllCommand) {
    item.SetEnabled(mSelection->GetSize() < static_cast<int>(rows.size()));
    return true;
  }
  return false;
}

bool VelUIPlatformTreeSelector::OnExecuteMenuItem(const std::vector<VelUITreePath>& rows, const VelUIMenuItem& item)
{
  const unsigned int command = item.GetCommandID();
  if (!mSelection || (command != kDeselectAllCommand && command != kSelectAllCommand))
    return false;
  VelUISelectionSuspender<VelUITreeSelection> suspended(*mSelection);
  const VelUITreePath lead = mSelection->GetLeadPath();
  const VelUITreePath anchor = mSelection->GetAnchorPath();
  if (command == kDeselectAllCommand) {
    mSelection->Clear();
  } else {
    for (const VelUITreePath& path : rows)
      mSelection->SetSelected(path, true);
  }
  mSelection->SetLeadPath(lead);
  mSelection->SetAnchorPath(anchor);
  return true;
}

// Standard half ----------------------------------------------------------------------------------

void VelUIStandardTreeSelectorImp::SelectRangeFromAnchor(const std::vector<VelUITreePath>& rows, int row)
{
  const VelUITreePath anchor = mSelection->GetAnchorPath();
  const auto found = anchor.IsValid() ? std::find(rows.begin(), rows.end(), anchor) : rows.end();
  mSelection->Clear();
  if (found == rows.end()) {
    mSelection->SetSelected(rows[static_cast<std::size_t>(row)], true);
    return;
  }
  const int from = static_cast<int>(found - rows.begin());
  for (int position = std::min(from, row); position <= std::max(from, row); ++position)
    mSelection->SetSelected(rows[static_cast<std::size_t>(position)], true);
  mSelection->SetAnchorPath(anchor);
}

bool VelUIStandardTreeSelectorImp::OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                                               const VelUIPane::ClickActionParameters& parameters)
{
  if (!mSelection)
    return false;
  VelUISelectionSuspender<VelUITreeSelection> suspended(*mSelection);
  if (!IsRow(rows, row)) {
    mSelection->Clear();
    return true;
  }
  const VelUITreePath& path = rows[static_cast<std::size_t>(row)];
  const unsigned int modifiers = parameters.GetModifiers();
  if (modifiers & kShiftKey) {
    SelectRangeFromAnchor(rows, row);
  } else if (modifiers & kCommandKey) {
    mSelection->SetSelected(path, !mSelection->IsSelected(path));
  } else if (!mSelection->IsSelected(path)) {
    mSelection->Clear();
    mSelection->SetSelected(path, true);
  }
  mSelection->SetLeadPath(path);
  return true;
}

bool VelUIStandardTreeSelectorImp::OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event)
{
  if (!IsRow(rows, row) || !mSelection)
    return false;
  const unsigned int key = event.GetKey();
  const unsigned int modifiers = event.GetModifiers();
  const VelUITreePath& path = rows[static_cast<std::size_t>(row)];
  const bool vertical = key == kKeyDown || key == kKeyUp;
  if (vertical && modifiers == kShiftKey) {
    VelUISelectionSuspender<VelUITreeSelection> suspended(*mSelection);
    SelectRangeFromAnchor(rows, row);
    mSelection->SetLeadPath(path);
    return true;
  }
  if ((vertical && modifiers == 0) || (key == kKeyLeft && mSelection->GetSize() == 1)) {
    VelUISelectionSuspender<VelUITreeSelection> suspended(*mSelection);
    mSelection->Clear();
    mSelection->SetSelected(path, true);
    return true;
  }
  return false;
}

} // namespace VelUI
