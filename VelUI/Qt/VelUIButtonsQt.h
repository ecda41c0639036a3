#pragma once
// The Qt halves of the button-like kinds: check boxes (QCheckBox), disclosure triangles (an
// arrow tool button), image buttons (the plain pane widget, drawn by the pane), icon buttons and
// busy indicators (lightweight: drawn by the neutral side) and segmented buttons (a row of tool
// buttons).
#include "VelUI/Controls/VelUIPaneCheckBoxImp.h"
#include "VelUI/Controls/VelUIPaneDisclosureButtonImp.h"
#include "VelUI/Controls/VelUIPaneHyperlinkImp.h"
#include "VelUI/Controls/VelUIPaneImageButtonImp.h"
#include "VelUI/Controls/VelUIPaneSegmentedButtonImp.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QToolButton;

namespace VelUI {

class VelUIPaneSegmentedButton;
class VelUIPopupMenu;

// A click (mouse or keyboard) reports DoHitAction with part 0 and the masked modifiers, then a
// DoClickAction at the pointer. Users toggle between on and off; a mixed box becomes on.
class VelUIPaneCheckBoxImpQt : public VelUIPaneCheckBoxImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneCheckBoxImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  // Values above 2 change nothing.
  void SetSelectionState(VelUIPaneCheckBox::SelectionState state) override;
  VelUIPaneCheckBox::SelectionState GetSelectionState() const override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // 20 high; the box's own width + 4.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  QCheckBox* GetCheckBox() const;
};

// Starts 22 by 16 at the parent's origin; the first SetControlRectangle places it. A click has
// already toggled it when the pane hears DoHitAction.
class VelUIPaneDisclosureButtonImpQt : public VelUIPaneDisclosureButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneDisclosureButtonImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetDisclosed(bool disclosed) override;
  bool IsDisclosed() const override;
  // 16 wide, 22 high.
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return {0, 0, 22, 16}; }
};

// A plain pane widget, 20 by 20 at the rectangle's top left; the pane draws itself. It takes
// the keyboard focus as a push button does, Space presses it (DoHitAction with part 0, as a
// click), the arrow keys move within a group of image radio buttons (one Tab stop), Down opens
// a menu button's menu; a focus frame shows the focus.
class VelUIPaneImageButtonImpQt : public VelUIPaneImageButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneImageButtonImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
};

// Lightweight: the neutral icon button draws its image and state.
class VelUIPaneIconButtonImpQt : public VelUIPaneIconButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneIconButtonImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane*, const VelSys::TemplateRectangle<int>&, const VelUIDrawingImage*) override { return true; }
  void SetImage(const VelUIDrawingImage*) override {}
  void SetBehavior(VelUIPaneIconButton::Behavior behavior) override { mBehavior = behavior; }
  void SetSelectionState(bool) override {}
  bool GetSelectionState() const override { return false; }
  VelUIPaneIconButton::Behavior GetBehavior() const { return mBehavior; }

private:
  VelUIPaneIconButton::Behavior mBehavior = VelUIPaneIconButton::kToggle;
};

// Lightweight, 16 by 16: the neutral indicator draws itself.
class VelUIPaneBusyIndicatorImpQt : public VelUIPaneBusyIndicatorImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneBusyIndicatorImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane*, const VelSys::TemplateRectangle<int>&) override { return true; }
  void Animate() override {}
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return {0, 0, 16, 16}; }
};

// One tool button per segment in a row. The latest behaviour set decides how every segment
// tracks: momentary (0, 1, 4 and unknown ones), one set at a time (2, 5) or any (3, 6).
class VelUIPaneSegmentedButtonImpQt : public VelUIPaneSegmentedButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneSegmentedButtonImpQt(VelUIPaneSegmentedButton& pane);
  ~VelUIPaneSegmentedButtonImpQt() override;

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetNumberOfSegments(int count) override;
  void SetLabel(int segment, const Uni16String& label) override;
  void SetImage(int segment, const VelUIDrawingImage* image) override;
  void SetImage(int segment, const std::string& name, const std::string& prefix) override;
  void SetBehavior(int segment, VelUIPaneSegmentedButton::Behavior behavior) override;
  void SetTooltip(int segment, const Uni16String& tooltip) override;
  void SetEnabled(int segment, bool enabled) override;
  void Set(int segment, bool set) override;
  bool IsEnabled(int segment) const override;
  bool IsSet(int segment) const override;
  // The generic ones keep working for the whole control.
  using VelUIPaneImpQt::IsEnabled;
  using VelUIPaneImpQt::SetEnabled;
  // Height: the widget's (0 before Create); width 36 without segments, else 12 plus 34 per
  // segment of behaviour 4 and 24 per other one.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  // At least 20 high.
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;

  // What a click on the segment does (a user's click, or a test's).
  void OnSegmentClicked(int segment, bool doubleClick);
  // Pops the segment's menu up under it; a choice goes to the command chain as a scratch item
  // and, when no commander executes it, to the pane.
  void ShowMenu(int segment);
  QAbstractButton* GetSegmentButton(int segment) const;
  const VelUIPopupMenu* GetSegmentMenu(int segment) const;

private:
  void ApplyTrackingMode();

  VelUIPaneSegmentedButton& mSegmented;
  int mCount = 0;
  int mTrackingMode = 2; // 0 select one, 1 select any, 2 momentary
  std::vector<VelUIPaneSegmentedButton::Behavior> mBehaviors;
  std::vector<std::unique_ptr<VelUIPopupMenu>> mMenus;
  std::vector<QToolButton*> mButtons; // children of the widget
  QButtonGroup* mGroup = nullptr;     // child of the widget
};

} // namespace VelUI
