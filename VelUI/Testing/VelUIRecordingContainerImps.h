#pragma once
// Recording halves of the container kinds: scroll bars, tabs, group boxes and dividers. Each
// keeps what it is told and calls back into its pane as a platform half does.
#include "VelUI/Controls/VelUIPaneGroupImps.h"
#include "VelUI/Controls/VelUIPaneTabsImp.h"
#include "VelUI/Core/VelUIPaneScrollBarImp.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <vector>

namespace VelUI {

// Keeps the record with the position held within 0 to total − visible and reports every change
// to the bar (DoValueFieldChanged), as a native bar does. 15 thick.
class VelUIRecordingScrollBarImp : public VelUIRecordingPaneImp, public VelUIPaneScrollBarImp {
public:
  explicit VelUIRecordingScrollBarImp(VelUIPane& pane);

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
              VelUIPaneScrollBar::Orientation orientation) override;
  void SetScrollBarInfo(const ScrollBarInfo& info) override;
  ScrollBarInfo GetScrollBarInfo() const override { return shown; }
  // The user drags the knob to `position` (rounded to the bar's snap) or clicks an arrow.
  void UserMovesTo(int32_t position);

  std::vector<VelUIRecordingCreateCall> creates;
  VelUIPaneScrollBar::Orientation orientation = VelUIPaneScrollBar::kOrientationVertical;
  std::vector<ScrollBarInfo> requested; // each SetScrollBarInfo as asked
  ScrollBarInfo shown;

private:
  void Show(ScrollBarInfo info);
};

// A tab control: titles in order, the selected tab, and the page area it answers for each tab.
class VelUIRecordingTabsImp : public VelUIRecordingPaneImp, public VelUIPaneTabsImp {
public:
  explicit VelUIRecordingTabsImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateTabsImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  VelSys::TemplateRectangle<int> InsertTabPage(int index, const Uni16String& title) override;
  void RemoveTabPage(int index) override;
  // Selects and reports the change to the pane.
  void SelectTabPage(int index) override;
  int GetSelectedTabPage() const override { return selected; }
  void SetTabView(int index, VelUIPane* page) override { tabViews.push_back({index, page}); }
  // The user picks a tab.
  void UserSelects(int index);

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<Uni16String> titles;
  std::vector<std::pair<int, VelUIPane*>> tabViews;
  std::vector<int> selectCalls;
  int selected = 0;
  VelSys::TemplateRectangle<int> pageArea{30, 10, 110, 210};
};

class VelUIRecordingGroupImp : public VelUIRecordingPaneImp, public VelUIPaneGroupImp {
public:
  explicit VelUIRecordingGroupImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateGroupImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  std::vector<VelUIRecordingCreateCall> creates;
};

// Insets: `frameInset` on every side, with the top `titleInset` while the title is not empty.
class VelUIRecordingLabelledGroupImp : public VelUIRecordingPaneImp, public VelUIPaneLabelledGroupImp {
public:
  explicit VelUIRecordingLabelledGroupImp(VelUIPane& pane)
      : VelUIRecordingPaneImp(pane, "CreateLabelledGroupImp", false)
  {
  }
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetText(const Uni16String& value) override;
  VelSys::TemplateRectangle<int> GetInsets() const override;

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<Uni16String> textCalls;
  int frameInset = 8;
  int titleInset = 20;
};

// A line 2 thick and 20 long, across or down.
class VelUIRecordingDividerImp : public VelUIRecordingPaneImp, public VelUIPaneDividerImp {
public:
  explicit VelUIRecordingDividerImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateDividerImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
              VelUIPaneDivider::Orientation orientation) override;

  std::vector<VelUIRecordingCreateCall> creates;
  VelUIPaneDivider::Orientation orientation = VelUIPaneDivider::kHorizontal;
};

} // namespace VelUI
