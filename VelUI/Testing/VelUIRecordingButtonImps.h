/*
 * Declares test doubles that each join VelUIRecordingPaneImp, which supplies GetPane(), with the
 * interface of one kind of control. The pane drives them through the overridden setters, which
 * fill public fields that the getters return and a test can read or preset. Setters do not report
 * a change back to the pane; the hit, click and value callbacks come only from the methods that
 * play the user, such as Click(), Choose() and Drag(). Images are held as plain pointers and never
 * deleted here.
 */
#pragma once
// Recording halves of the check boxes, radio buttons, disclosure triangles, segmented controls,
// popups, sliders, spin buttons, progress bars, image buttons, hyperlinks and icon buttons: each
// keeps its state as the platform's control would and records what it is told. A test plays the
// user by changing that state and calling the pane back as the platform does (Click...).
#include "VelUI/Controls/VelUIPaneCheckBoxImp.h"
#include "VelUI/Controls/VelUIPaneDisclosureButtonImp.h"
#include "VelUI/Controls/VelUIPaneHyperlinkImp.h"
#include "VelUI/Controls/VelUIPaneImageButtonImp.h"
#include "VelUI/Controls/VelUIPaneProgressBarImp.h"
#include "VelUI/Controls/VelUIPanePopupImp.h"
#include "VelUI/Controls/VelUIPaneRadioButtonImp.h"
#include "VelUI/Controls/VelUIPaneSegmentedButtonImp.h"
#include "VelUI/Controls/VelUIPaneSliderImp.h"
#include "VelUI/Controls/VelUIPaneSpinButtonImp.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <string>
#include <vector>

namespace VelUI {

// A check box whose state has two writers: the pane through SetSelectionState(), and the simulated
// user through Click().
class VelUIRecordingCheckBoxImp : public VelUIRecordingPaneImp, public VelUIPaneCheckBoxImp {
public:
  explicit VelUIRecordingCheckBoxImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateCheckBoxImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetSelectionState(VelUIPaneCheckBox::SelectionState value) override { state = value; ++setCount; }
  VelUIPaneCheckBox::SelectionState GetSelectionState() const override { return state; }
  // The user clicks: the native box cycles off -> on -> off (mixed -> on), then the pane hears it.
  void Click(unsigned int modifiers = 0);

  std::vector<VelUIRecordingCreateCall> creates;
  VelUIPaneCheckBox::SelectionState state = VelUIPaneCheckBox::kOff;
  // Counts calls of SetSelectionState(), including those that repeat the current value. Clicks are
  // not included, so a test can tell a state set by the program from one set by the user.
  int setCount = 0;
};

// A single radio button without knowledge of a group: it goes off only when SetSelectionState()
// says so or a test writes the field.
class VelUIRecordingRadioButtonImp : public VelUIRecordingPaneImp, public VelUIPaneRadioButtonImp {
public:
  explicit VelUIRecordingRadioButtonImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateRadioButtonImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetSelectionState(SelectionState value) override { state = value; }
  SelectionState GetSelectionState() const override { return state; }
  // The native button turns on, then the pane hears the click.
  void Click(unsigned int modifiers = 0);

  std::vector<VelUIRecordingCreateCall> creates;
  SelectionState state = kOff;
};

// A disclosure triangle. SetDisclosed() changes the state silently, while Click() flips it and
// sends the pane a hit action, so a test can check that setting the state by program triggers
// nothing.
class VelUIRecordingDisclosureButtonImp : public VelUIRecordingPaneImp, public VelUIPaneDisclosureButtonImp {
public:
  explicit VelUIRecordingDisclosureButtonImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateDisclosureButtonImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetDisclosed(bool value) override { disclosed = value; }
  bool IsDisclosed() const override { return disclosed; }
  void Click(unsigned int modifiers = 0);

  std::vector<VelUIRecordingCreateCall> creates;
  bool disclosed = false;
};

// A segmented control with one record per segment. SetNumberOfSegments() has to come before the
// per-segment calls, since these use at() and throw std::out_of_range for a segment that does not
// exist; a negative index throws too, as it converts to a huge unsigned one.
class VelUIRecordingSegmentedButtonImp : public VelUIRecordingPaneImp, public VelUIPaneSegmentedButtonImp {
public:
  // What the pane has set for one segment. The defaults describe a segment nothing has been set on
  // yet: momentary, enabled, not set and without an image.
  struct Segment {
    Uni16String label;
    // Separate from the name and prefix below: each SetImage() overload writes its own fields and
    // leaves the other's as they were, so a segment can hold both.
    const VelUIDrawingImage* image = nullptr;
    std::string imageName;
    std::string imagePrefix;
    VelUIPaneSegmentedButton::Behavior behavior = VelUIPaneSegmentedButton::kMomentary;
    Uni16String tooltip;
    // Recorded for IsEnabled() only; Click() does not look at it.
    bool enabled = true;
    // Changed by Set() and not by Click(), which only tells the pane. A test that expects a
    // segment to toggle therefore sees the pane's own decision here.
    bool set = false;
  };

  explicit VelUIRecordingSegmentedButtonImp(VelUIPane& pane);
  ~VelUIRecordingSegmentedButtonImp() override;
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetNumberOfSegments(int count) override;
  void SetLabel(int segment, const Uni16String& label) override { segments.at(segment).label = label; }
  void SetImage(int segment, const VelUIDrawingImage* image) override { segments.at(segment).image = image; }
  void SetImage(int segment, const std::string& name, const std::string& prefix) override;
  void SetBehavior(int segment, VelUIPaneSegmentedButton::Behavior behavior) override;
  void SetTooltip(int segment, const Uni16String& tooltip) override { segments.at(segment).tooltip = tooltip; }
  void SetEnabled(int segment, bool enabled) override { segments.at(segment).enabled = enabled; }
  void Set(int segment, bool set) override { segments.at(segment).set = set; }
  bool IsEnabled(int segment) const override { return segments.at(segment).enabled; }
  bool IsSet(int segment) const override { return segments.at(segment).set; }
  // A click on a segment as the platform handles it; `choice` picks the menu item of a
  // behaviour-0 menu (-1: the menu closes without a choice).
  void Click(int segment, unsigned int modifiers = 0, int choice = -1, bool doubleClick = false);

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<Segment> segments;
  // Owned by this half and kept at the same length as segments. An entry is null until its segment
  // is given the attached-menu behaviour.
  std::vector<std::unique_ptr<VelUIPopupMenu>> attachedMenus; // per segment, behaviour 4
  // Counts menus opened by Click() that had at least one item, whether or not a choice followed.
  // Attached menus are not counted.
  int menusShown = 0;
};

// A popup list with one selected index. Filling it and selecting by program stay silent towards
// the pane; Choose() alone reports a change.
class VelUIRecordingPopupImp : public VelUIRecordingPaneImp, public VelUIPanePopupImp {
public:
  explicit VelUIRecordingPopupImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreatePopupImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetBordered(bool value) override { bordered = value; }
  void Clear() override;
  void InsertStringList(int index, const std::vector<Uni16String>& strings) override;
  std::vector<Uni16String> GetStringList() const override { return items; }
  // The index must name an existing item, because at() throws otherwise; strings therefore go in
  // before their images.
  void SetImage(int index, const VelUIDrawingImage* image) override { images.at(index) = image; }
  void SetItemEnabled(int index, bool enabled) override { itemEnabled.at(index) = enabled; }
  bool IsItemEnabled(int index) const override;
  // An index outside the list clears the selection instead of failing: with three items, 2 is
  // selected, while 3 and -1 both give -1.
  void SelectItem(int index) override { selected = index < 0 || index >= static_cast<int>(items.size()) ? -1 : index; }
  int GetSelectedItem() const override { return selected; }
  void SetReportsRepeatedChoice(bool value) override { reportsRepeatedChoice = value; }
  // The user picks an item; the pane hears it only when it differs from the one picked before,
  // unless repeated choices are reported.
  void Choose(int index);

  std::vector<VelUIRecordingCreateCall> creates;
  bool bordered = true;
  // Items, images and itemEnabled run in parallel, one entry per item. Clear() and
  // InsertStringList() change all three together; code that alters one alone would make an index
  // mean different items.
  std::vector<Uni16String> items;
  std::vector<const VelUIDrawingImage*> images;
  std::vector<bool> itemEnabled;
  // An index into items, or -1 for no selection.
  int selected = -1;
  // Counts Clear() calls, also those on an empty popup, so a test can see how often the list was
  // rebuilt.
  int clearCount = 0;
  // Whether inserting into an empty popup selects item 0, as the platform's popup does.
  bool selectsFirstItem = true;
  bool reportsRepeatedChoice = false;
};

// A slider that keeps the whole SliderInfo it was given. Drag() overwrites only the position in
// it, so the other settings survive a drag.
class VelUIRecordingSliderImp : public VelUIRecordingPaneImp, public VelUIPaneSliderImp {
public:
  explicit VelUIRecordingSliderImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateSliderImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, VelUIPaneSlider::Orientation orientation) override;
  void SetSliderInfo(const SliderInfo& value) override { info = value; ++setCount; }
  SliderInfo GetSliderInfo() const override { return info; }
  // The user drags to each position in turn and releases.
  void Drag(const std::vector<int>& positions);

  std::vector<VelUIRecordingCreateCall> creates;
  VelUIPaneSlider::Orientation orientation = VelUIPaneSlider::kHorizontal;
  SliderInfo info;
  // Counts SetSliderInfo() calls. Drag() writes the position directly and does not add to it.
  int setCount = 0;
};

// A pair of arrows without a value of its own, so creation is all there is to record.
class VelUIRecordingSpinButtonImp : public VelUIRecordingPaneImp, public VelUIPaneSpinButtonImp {
public:
  explicit VelUIRecordingSpinButtonImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateSpinButtonImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  // A click on the up (true) or down arrow.
  void Click(bool up);

  std::vector<VelUIRecordingCreateCall> creates;
};

// A progress bar that keeps both its latest state and a log of how it got there. Unlike most
// halves here it is created from an id, and the parent passed along is not recorded.
class VelUIRecordingProgressBarImp : public VelUIRecordingPaneImp, public VelUIPaneProgressBarImp {
public:
  explicit VelUIRecordingProgressBarImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateProgressBarImp", false) {}
  bool Create(VelUIPane* parent, unsigned int id) override;
  void SetProgressValue(float value) override;
  void SetProgressRange(float value) override { range = value; }
  void SetProgressUndetermined() override;
  float GetProgressRange() const override { return range; }

  std::vector<unsigned int> createdIDs;
  // The last value set. It survives a switch to undetermined, so read it together with that flag.
  float value = 0.0f;
  // Starts at 100 and is replaced by SetProgressRange(), which leaves no entry in calls.
  float range = 100.0f;
  bool undetermined = false;
  // Each call: "value <v>" or "undetermined".
  std::vector<std::string> calls;
};

// Records creation only; there is no simulated click in this class.
class VelUIRecordingImageButtonImp : public VelUIRecordingPaneImp, public VelUIPaneImageButtonImp {
public:
  explicit VelUIRecordingImageButtonImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateImageButtonImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;

  std::vector<VelUIRecordingCreateCall> creates;
};

class VelUIRecordingHyperlinkImp : public VelUIRecordingPaneImp, public VelUIPaneHyperlinkImp {
public:
  explicit VelUIRecordingHyperlinkImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateHyperlinkImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  // Takes the pane's colour, blue without one.
  void UpdateColor() override;
  // A press on the text.
  void Click(unsigned int modifiers = 0) { GetPane().DoHitAction({0, modifiers}); }

  std::vector<VelUIRecordingCreateCall> creates;
  // Starts at the same blue that UpdateColor() falls back to, so the colour alone does not show
  // whether an update took place; colorUpdates does.
  VelUIRGBColor shownColor{0, 0, 1};
  int colorUpdates = 0;
};

// An icon button with the latest image, behaviour and selection. It has no method that plays the
// user, so the selection changes only through SetSelectionState() or a direct write.
class VelUIRecordingIconButtonImp : public VelUIRecordingPaneImp, public VelUIPaneIconButtonImp {
public:
  explicit VelUIRecordingIconButtonImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateIconButtonImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, const VelUIDrawingImage* value) override;
  void SetImage(const VelUIDrawingImage* value) override { image = value; }
  void SetBehavior(VelUIPaneIconButton::Behavior value) override { behavior = value; }
  void SetSelectionState(bool value) override { selected = value; }
  bool GetSelectionState() const override { return selected; }

  std::vector<VelUIRecordingCreateCall> creates;
  // Filled by Create() first and replaced by SetImage(). The pointer is good only as long as its
  // owner keeps the image.
  const VelUIDrawingImage* image = nullptr;
  VelUIPaneIconButton::Behavior behavior = VelUIPaneIconButton::kMomentary;
  bool selected = false;
};

class VelUIRecordingBusyIndicatorImp : public VelUIRecordingPaneImp, public VelUIPaneBusyIndicatorImp {
public:
  explicit VelUIRecordingBusyIndicatorImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateBusyIndicatorImp", false) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void Animate() override { ++animations; }

  std::vector<VelUIRecordingCreateCall> creates;
  // One per Animate() call. No timer runs here, so the count depends only on the calls made.
  int animations = 0;
};

} // namespace VelUI
