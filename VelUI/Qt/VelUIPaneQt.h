#pragma once
// The generic Qt half of a pane: the pane's native widget, placed inside the widget of its
// nearest ancestor that has one, shown, enabled, focused, repainted through the pane, clicked,
// with the pane's tooltip. Kind halves derive from their kind's interface first and from this
// one second, and hand it their control with SetWidget. A half without a widget makes a
// lightweight pane, which its nearest heavy ancestor draws.
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPaneWindowPaneImp.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QPainter;

namespace VelUI {

class VelUIDragSource;
class VelUIPane;
class VelUIWindow;

class VelUIPaneImpQt : public VelUIPaneImp {
public:
  // `widget` (owned; may be null) is the pane's native widget.
  explicit VelUIPaneImpQt(VelUIPane& pane, QWidget* widget = nullptr);
  // Deletes the widget unless its parent did.
  ~VelUIPaneImpQt() override;

  // Reports the widget's focus changes and shows the pane's tooltip on it (not for containers
  // and segmented buttons).
  void Initialize() override;
  void Finalize() override;
  void* GetPlatformHandle() const override;
  // A plain copy, for widgets without a text of their own.
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // `rectangle` is in the parent's content coordinates; every lightweight ancestor up to the
  // first heavy one adds its local origin. Negative sizes become 0.
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
  void RemoveSubPane(VelUIPane* child) override;
  void InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle) override;
  void DrawNow() override;
  // While the widget paints: a focus frame around each child with its frame enabled, deep
  // enabled and focused.
  void DrawChildFocusRing() override;
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override;
  void SetFocused(bool focused) override;
  bool IsFocused() const override;
  void SetFocusPolicy(unsigned int policy) override;
  bool TakesTabFocus() const override;
  void SynchronizeTheme() override { ApplyThemeFont(); }
  void SetVisible(bool visible) override;
  bool IsVisible() const override;
  // The widget's size, at most 22 high; 0 by 0 without a widget.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  // A 70 % opaque picture of the widget (format 2), as drags show it; null without a widget.
  VelUIDrawingImage* CreateImageOfPane() const override;

  QWidget* GetWidget() const { return mWidget.data(); }
  // Takes the widget (owned) as the pane's native widget, replacing and deleting one held before.
  void SetWidget(QWidget* widget);
  // The painter of the widget while it paints, else null.
  QPainter* GetPainter() const { return mPainter; }
  void SetPainter(QPainter* painter) { mPainter = painter; }
  // Puts the widget into the widget of the nearest ancestor that has one, when it is not there.
  void AttachToParentWidget();
  // Gives the widget the size of the theme font of its window's control size (weight and style
  // kept), so that it draws with the font the standard sizes are measured with.
  void ApplyThemeFont() const;

private:
  void ApplyFocusPolicy();
  // Puts the widget into the widget of the nearest ancestor that has one, still hidden; false
  // when it was there already or there is none.
  bool MoveToParentWidget();

  QPointer<QWidget> mWidget;
  std::unique_ptr<QObject> mToolTips;
  Uni16String mText;
  QPainter* mPainter = nullptr;
  bool mVisible = true;
  bool mEnabled = true;
  bool mFinalized = false; // the pane is being destroyed
};

// The plain native widget of containers, custom panes and the window's root pane: it paints
// through its pane and reports presses, drags and releases.
class VelUIPaneWidgetQt : public QWidget {
public:
  VelUIPaneWidgetQt(VelUIPane& pane, QWidget* parent = nullptr);
  ~VelUIPaneWidgetQt() override;

  VelUIPane* GetPane() const { return mPane; }
  // The pane goes: the widget forgets it.
  void ForgetPane() { mPane = nullptr; }
  // The Qt focus policy for the pane's own policy bits (1 click, 2 Tab).
  virtual Qt::FocusPolicy FocusPolicyFor(unsigned int paneBits) const;
  // The widget that stands for this one in the Tab order: itself, or for a member of a group
  // that is one stop (image radio buttons) the group's stop, null when the group has none.
  virtual QWidget* GetTabStopOfItsGroup() { return this; }
  // Whether the widget draws the keyboard focus frame round itself now.
  virtual bool ShowsFocusFrame() const;

protected:
  // Whether Space presses the pane as it does a button (DoHitAction with part 0 and the held
  // modifiers, on the key's release): panes whose focus policy has bit 4.
  virtual bool TakesSpaceAsPress() const;
  // What Space does: the hit a press gives.
  virtual void PressByKey();
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // With the primary button held beyond the drag distance, offers a drag to the pane and then its
  // ancestors (once per press).
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  VelUIPane* mPane;
  bool mSpaceDown = false;
  bool mPrimaryPressed = false;
  bool mDragOffered = false;
  std::unique_ptr<VelUIDragSource> mDragSource;
  ClickCounter mClicks;
};

// The half of a window's root pane: its widget fills the native window's client area.
class VelUIPaneWindowPaneImpQt : public VelUIPaneWindowPaneImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneWindowPaneImpQt(VelUIPane& pane);

  void Create(VelUIWindow* window, const VelSys::TemplateRectangle<int>& bounds) override;
  // The root pane's rectangle is on the screen: only its size is used; the widget sits below the
  // window's menu bar.
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
};

// The pane's Qt half; null without one or for a half of another kind.
VelUIPaneImpQt* GetPaneImpQt(const VelUIPane& pane);
// The painter of the pane's widget while it paints; null at other times.
QPainter* GetPainterFromPane(const VelUIPane& pane);
// The keyboard focus frame of a self-drawn control, around the inside of its widget, in the
// palette's highlight.
void DrawFocusFrame(QWidget& widget);
// Tells the application that the pane gained ('foin') or lost ('foou') the keyboard focus; the
// reason of a gain decides whether the pane scrolls into view.
void ReportFocusChange(VelUIPane* pane, bool gained, Qt::FocusReason reason = Qt::OtherFocusReason);

} // namespace VelUI
