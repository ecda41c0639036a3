#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include <algorithm>
#include <cstdint>

namespace VelUI {

VelUIRecordingScrollBarImp::VelUIRecordingScrollBarImp(VelUIPane& pane)
    : VelUIRecordingPaneImp(pane, "CreateScrollBarImp", false)
{
  standardSize = {0, 0, 15, 15};
}

bool VelUIRecordingScrollBarImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
                                        VelUIPaneScrollBar::Orientation value)
{
  creates.push_back({parent, bounds});
  orientation = value;
  return true;
}

void VelUIRecordingScrollBarImp::Show(ScrollBarInfo info)
{
  const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(info.total) - info.visible);
  info.position = static_cast<int32_t>(std::clamp<int64_t>(info.position, 0, last));
  shown = info;
  GetPane().DoValueFieldChanged();
}

void VelUIRecordingScrollBarImp::SetScrollBarInfo(const ScrollBarInfo& info)
{
  requested.push_back(info);
  Show(info);
}

void VelUIRecordingScrollBarImp::UserMovesTo(int32_t position)
{
  const auto snap = static_cast<int32_t>(std::max(1u, static_cast<VelUIPaneScrollBar&>(GetPane()).GetScrollBarSnap()));
  ScrollBarInfo info = shown;
  info.position = (position + snap / 2) / snap * snap;
  Show(info);
}

bool VelUIRecordingTabsImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

VelSys::TemplateRectangle<int> VelUIRecordingTabsImp::InsertTabPage(int index, const Uni16String& title)
{
  titles.insert(titles.begin() + index, title);
  if (titles.size() > 1 && selected >= index)
    ++selected;
  return pageArea;
}

void VelUIRecordingTabsImp::RemoveTabPage(int index)
{
  titles.erase(titles.begin() + index);
  if (index < selected)
    --selected;
  selected = std::max(0, std::min(selected, static_cast<int>(titles.size()) - 1));
}

void VelUIRecordingTabsImp::SelectTabPage(int index)
{
  selectCalls.push_back(index);
  selected = index;
  GetPane().DoValueFieldChanged();
}

void VelUIRecordingTabsImp::UserSelects(int index)
{
  selected = index;
  GetPane().DoValueFieldChanged();
}

bool VelUIRecordingGroupImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

bool VelUIRecordingLabelledGroupImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

void VelUIRecordingLabelledGroupImp::SetText(const Uni16String& value)
{
  textCalls.push_back(value);
  VelUIRecordingPaneImp::SetText(value);
}

VelSys::TemplateRectangle<int> VelUIRecordingLabelledGroupImp::GetInsets() const
{
  return {text.empty() ? frameInset : titleInset, frameInset, frameInset, frameInset};
}

bool VelUIRecordingDividerImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
                                      VelUIPaneDivider::Orientation value)
{
  creates.push_back({parent, bounds});
  orientation = value;
  standardSize = value == VelUIPaneDivider::kHorizontal ? VelSys::TemplateRectangle<int>(0, 0, 2, 20)
                                                         : VelSys::TemplateRectangle<int>(0, 0, 20, 2);
  return true;
}

} // namespace VelUI
