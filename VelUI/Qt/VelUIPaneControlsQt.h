#pragma once
// Qt halves of the structural and value panes: group boxes, dividers, hyperlinks, the list
// header, progress bars, radio buttons, scroll bars, sliders, spin buttons, search fields and
// the web view (a local-HTML browser; no web engine is linked).
#include "VelUI/Controls/VelUIClickTrackDragHelper.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneEditTextImp.h"
#include "VelUI/Controls/VelUIPaneGroupImps.h"
#include "VelUI/Controls/VelUIPaneHyperlinkImp.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneListHeaderImp.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIPaneProgressBarImp.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneRadioButtonImp.h"
#include "VelUI/Controls/VelUIPaneSliderImp.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Controls/VelUIPaneSpinButtonImp.h"
#include "VelUI/Controls/VelUIPaneWebViewImp.h"
#include "VelUI/Core/VelUIPaneScrollBarImp.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <QFont>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTextBrowser;

namespace VelUI {

class VelUIPopupMenu;
class VelUIPaneSearchField;
class VelUIPaneSpinButton;

// A frame without a title around the children.
class VelUIPaneGroupImpQt : public VelUIPaneGroupImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneGroupImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
};

// A QGroupBox whose title is the pane's text (bold); insets 4, the top 24 with a title.
class VelUIPaneLabelledGroupImpQt : public VelUIPaneLabelledGroupImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneLabelledGroupImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  VelSys::TemplateRectangle<int> GetInsets() const override;
  QGroupBox* GetBox() const;
};

// A sunken line across (horizontal) or down (vertical); standard size 1 by 1.
class VelUIPaneDividerImpQt : public VelUIPaneDividerImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneDividerImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
              VelUIPaneDivider::Orientation orientation) override;
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return {0, 0, 1, 1}; }
};

// Underlined text in the pane's colour (blue without one); a press is the pane's hit.
class VelUIPaneHyperlinkImpQt : public VelUIPaneHyperlinkImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneHyperlinkImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void UpdateColor() override;
  void SetText(const Uni16String& text) override;
  // 17 high; the text's width plus 3.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
};

// The row of column titles, drawn with the style's header sections on the plain pane widget.
// Presses and drags come through the pane (the window routes them) to hot zones: column edges
// (resize), column cells (select, toggle the sort order) and the whole header.
class VelUIPaneListHeaderImpQt : public VelUIPaneListHeaderImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneListHeaderImpQt(VelUIPaneListHeader& header);
  ~VelUIPaneListHeaderImpQt() override;

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void Clear() override;
  void InsertColumn(int index, const ColumnHeaderImpInfo& info) override;
  void RemoveColumn(int index) override;
  void SelectColumn(int index) override;
  void SetColumnInfo(int index, const ColumnHeaderImpInfo& info) override;
  int GetSelectedColumn() const override { return mSelected; }
  ColumnHeaderImpInfo GetColumnInfo(int index) const override;
  int GetStandardColumnWidth(int index) const override;
  void DoMouseButtonAction(const MouseButtonActionParameters& parameters) override;
  void DoTrackMouseAction(const TrackMouseActionParameters& parameters) override;

  void Draw(const VelSys::TemplateRectangle<int>& area) override;
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
  // 17 high; the sum of the standard column widths.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  bool IsResizing() const { return mResizing; }

private:
  const ColumnHeaderImpInfo& Column(int index) const;
  void RebuildZones();
  void Changed(); // rebuild unless resizing, then repaint
  bool SelectByClick(int index, const MouseButtonActionParameters& parameters);
  bool ResizeByDrag(int index, const TrackMouseActionParameters& parameters);
  bool ShowCursor(unsigned int cursor);
  int HeaderHeight() const;
  int HeaderWidth() const;

  int mSelected = -1;
  std::vector<ColumnHeaderImpInfo> mColumns;
  // The widths of titles in the font they were measured with: layouts ask for the standard
  // size many times while they place a pane.
  mutable QFont mTitleFont;
  mutable QHash<QString, int> mTitleWidths;
  VelUIClickTrackDragHelper mTracker;
  bool mResizing = false;
};

// A QProgressBar; values are kept in thousandths of the range.
class VelUIPaneProgressBarImpQt : public VelUIPaneProgressBarImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneProgressBarImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, unsigned int id) override;
  void SetProgressValue(float value) override;
  void SetProgressRange(float range) override;
  void SetProgressUndetermined() override;
  float GetProgressRange() const override { return mRange; }
  // 20 high (14 small and mini), 5 wide.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  QProgressBar* GetBar() const;
  static constexpr int kSteps = 1000;

private:
  float mRange = 100.0f;
  float mValue = 0.0f;
};

// A QRadioButton that the toolkit keeps exclusive (its groups), not Qt; mixed shows as off.
class VelUIPaneRadioButtonImpQt : public VelUIPaneRadioButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneRadioButtonImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetSelectionState(SelectionState state) override;
  SelectionState GetSelectionState() const override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // 20 high; the text's width plus 3 plus 25.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  QRadioButton* GetButton() const;

private:
  bool mMixed = false;
};

// A QScrollBar over 0 to total − visible; hidden while everything is visible.
class VelUIPaneScrollBarImpQt : public VelUIPaneScrollBarImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneScrollBarImpQt(VelUIPaneScrollBar& bar) : VelUIPaneImpQt(bar), mBar(bar) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
              VelUIPaneScrollBar::Orientation orientation) override;
  void SetScrollBarInfo(const ScrollBarInfo& info) override;
  ScrollBarInfo GetScrollBarInfo() const override;
  // The style's thickness across; 2 more along.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  QScrollBar* GetScrollBar() const;
  // The user's action (QAbstractSlider::SliderAction) on the bar at `position` (the value before it).
  void DoScrollAction(int action);

private:
  VelUIPaneScrollBar& mBar;
  VelUIPaneScrollBar::Orientation mOrientation = VelUIPaneScrollBar::kOrientationVertical;
  ScrollBarInfo mInfo{100, 10, 0};
};

// A QSlider: changes while dragging, accepted on the release (and on key and track steps).
class VelUIPaneSliderImpQt : public VelUIPaneSliderImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneSliderImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
              VelUIPaneSlider::Orientation orientation) override;
  void SetSliderInfo(const SliderInfo& info) override;
  SliderInfo GetSliderInfo() const override;
  // Square: 19 regular, 14 small, 11 mini.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  QSlider* GetSlider() const;

private:
  bool mSetting = false;
};

// Two arrow buttons, up over down; each click is one step (OnPositionChanged +1 / −1).
class VelUIPaneSpinButtonImpQt : public VelUIPaneSpinButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneSpinButtonImpQt(VelUIPaneSpinButton& spin);
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  // 21 high, 13 wide.
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return {0, 0, 21, 13}; }
  // The arrow buttons: 0 up, 1 down.
  QWidget* GetArrow(int which) const;

private:
  VelUIPaneSpinButton& mSpin;
};

// A QLineEdit with a placeholder, a clear button and, on request, a menu button at its left.
class VelUIPaneSearchFieldImpQt : public VelUIPaneSearchFieldImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneSearchFieldImpQt(VelUIPaneSearchField& field);
  ~VelUIPaneSearchFieldImpQt() override;
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetDescriptiveText(const Uni16String& text) override;
  void SetPrototypeText(const Uni16String& text) override { mPrototypeText = text; }
  void SetHasMenu(bool hasMenu) override;
  void SelectAll() override;
  // Sets the text and reports a change, as typing does.
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // 22 high; 9 per code unit of the longer of the descriptive and prototype texts, plus 20.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  QLineEdit* GetLineEdit() const;
  VelUIPopupMenu* GetMenu() const { return mMenu.get(); }
  // Fills the menu through the pane, pops it up below the field and hands the choice to the pane.
  void PopupMenu();

private:
  VelUIPaneSearchField& mField;
  Uni16String mDescriptiveText;
  Uni16String mPrototypeText;
  std::unique_ptr<VelUIPopupMenu> mMenu;
  QAction* mMenuAction = nullptr; // owned by the line edit
};

// No web engine is linked: a QTextBrowser shows local HTML and text files ("file:" URLs and
// paths); other URLs are refused with a short page saying so. Back, forward and reload follow
// the browser's history; loading is immediate, so Stop has nothing to stop.
class VelUIPaneWebViewImpQt : public VelUIPaneWebViewImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneWebViewImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}
  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetStatusReporter(VelSys::StatusReporting* reporter) override { mReporter = reporter; }
  void Load(const std::string& url) override;
  void Stop() override {}
  void Reload() override;
  void Back() override;
  void Forward() override;
  QTextBrowser* GetBrowser() const;

private:
  VelSys::StatusReporting* mReporter = nullptr;
};

} // namespace VelUI
