/*
 * Puts Qt widgets behind check boxes, disclosure triangles, image buttons and segmented buttons.
 * User input travels from a Qt signal or key event to the pane, as DoHitAction, a click action or
 * a menu. State set from code goes straight to the widget; it raises no clicked signal, so the
 * pane hears no hit from it. A segmented control is a row of tool buttons whose index is shared by
 * mButtons, mMenus, mBehaviors and the ids in mGroup; SetNumberOfSegments keeps them in step and
 * makes buttons only once Create has made the container.
 */
#include "VelUI/Qt/VelUIButtonsQt.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

namespace VelUI {

namespace {

unsigned int CurrentModifiers() { return ToModifierBits(QGuiApplication::keyboardModifiers()) & kModifierMask; }

// Users move a check box between on and off; a mixed one becomes on.
class CheckBoxWidget : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

protected:
  // Setting Qt::PartiallyChecked from code makes a QCheckBox tristate, and its own cycle would
  // then bring users back to the mixed state. This one goes mixed to on, on to off, off to on.
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// Counts its presses as a double click counts (ClickCounter): the click that ends a second press
// reports the Option modifier alone.
class SegmentWidget : public QToolButton {
public:
  using QToolButton::QToolButton;
  // Reading the flag clears it, so a later click that had no mouse press, such as one by Space, is
  // not taken for the end of the same double click.
  bool TakeDoubleClick()
  {
    const bool was = mDoubleClick;
    mDoubleClick = false;
    return was;
  }

protected:
  void mousePressEvent(QMouseEvent* event) override
  {
    // Noted at the press because the clicked signal comes with the release. A count other than 2
    // clears what an earlier press left.
    mDoubleClick = mClicks.Press(*event) == 2;
    QToolButton::mousePressEvent(event);
  }
  // Qt hands a widget the second press of a double click as this event alone.
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
  bool mDoubleClick = false;
  ClickCounter mClicks;
};

// A missing image or one without pixels gives an empty icon, which takes the present icon off a
// button.
QIcon ToIcon(const VelUIDrawingImage* image)
{
  if (!image)
    return {};
  const QImage pixels = ToQImage(*image);
  return pixels.isNull() ? QIcon() : QIcon(QPixmap::fromImage(pixels));
}

} // namespace

// Check boxes ------------------------------------------------------------------------------------

bool VelUIPaneCheckBoxImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    // A text set before the widget exists is kept by the base half and becomes the label here.
    auto* box = new CheckBoxWidget(ToShownText(VelUIPaneImpQt::GetText()));
    VelUIPane* pane = &GetPane();
    // The clicked signal comes from the user's click or key press, not from setCheckState, so
    // SetSelectionState does not come back as a hit. With the box as context the connection ends
    // with it.
    QObject::connect(box, &QCheckBox::clicked, box, [pane, box] {
      // The hit action may run code that deletes the box; the click action follows only if it is
      // still there.
      QPointer<QCheckBox> self(box);
      // Read once, before the hit action runs, so that both actions report the same modifiers even
      // if the keys change meanwhile.
      const unsigned int modifiers = CurrentModifiers();
      pane->DoHitAction({0, modifiers});
      if (!self)
        return;
      const QPoint global = QCursor::pos();
      // The toolkit's points take the vertical coordinate first: a cursor at x 300, y 120 becomes
      // (120, 300). The point is then converted in place. After a press by key it is simply where
      // the cursor stands.
      VelSys::TemplatePoint<double> location(global.y(), global.x());
      pane->GlobalToContentCoordinates(location);
      pane->DoClickAction(VelUIPane::ClickActionParameters(location, modifiers, 1));
    });
    SetWidget(box);
  }
  SetControlRectangle(bounds);
  return true;
}

// The cast rests on Create being where this half gets its widget, a CheckBoxWidget. Before Create
// the answer is null, which the callers check.
QCheckBox* VelUIPaneCheckBoxImpQt::GetCheckBox() const { return static_cast<QCheckBox*>(GetWidget()); }

// A state beyond kMixed is ignored and the box keeps the one it has.
void VelUIPaneCheckBoxImpQt::SetSelectionState(VelUIPaneCheckBox::SelectionState state)
{
  QCheckBox* box = GetCheckBox();
  if (!box || state > VelUIPaneCheckBox::kMixed)
    return;
  box->setCheckState(state == VelUIPaneCheckBox::kOn      ? Qt::Checked
                     : state == VelUIPaneCheckBox::kMixed ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
}

VelUIPaneCheckBox::SelectionState VelUIPaneCheckBoxImpQt::GetSelectionState() const
{
  QCheckBox* box = GetCheckBox();
  if (!box)
    return VelUIPaneCheckBox::kOff;
  switch (box->checkState()) {
  case Qt::Checked:
    return VelUIPaneCheckBox::kOn;
  case Qt::PartiallyChecked:
    return VelUIPaneCheckBox::kMixed;
  default:
    return VelUIPaneCheckBox::kOff;
  }
}

void VelUIPaneCheckBoxImpQt::SetText(const Uni16String& text)
{
  // The base keeps the text as set while the box gets the form fit to show. GetText reads the base
  // first, so a masked label does not come back as the pane's text.
  VelUIPaneImpQt::SetText(text);
  if (QCheckBox* box = GetCheckBox())
    box->setText(ToShownText(text));
}

Uni16String VelUIPaneCheckBoxImpQt::GetText() const
{
  QCheckBox* box = GetCheckBox();
  // The text as set, not as shown (shown with a URL's password masked).
  if (!box || !VelUIPaneImpQt::GetText().empty())
    return VelUIPaneImpQt::GetText();
  return ToUni16String(box->text());
}

// The height is fixed at 20 and the width follows the label: a size hint 96 wide gives {0, 0, 20,
// 100}. Without a box the rectangle is empty.
VelSys::TemplateRectangle<int> VelUIPaneCheckBoxImpQt::GetStandardSize() const
{
  QCheckBox* box = GetCheckBox();
  return box ? VelSys::TemplateRectangle<int>{0, 0, 20, box->sizeHint().width() + 4} : VelSys::TemplateRectangle<int>{};
}

// Disclosure triangles ----------------------------------------------------------------------------

bool VelUIPaneDisclosureButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>&)
{
  if (!GetWidget()) {
    auto* button = new QToolButton;
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setArrowType(Qt::RightArrow);
    button->setFocusPolicy(Qt::TabFocus);
    VelUIPane* pane = &GetPane();
    // The arrow hangs on toggled, which also fires when SetDisclosed changes the state from code.
    // The hit below hangs on clicked, so the pane hears of the user's clicks alone.
    QObject::connect(button, &QToolButton::toggled, button,
                     [button](bool on) { button->setArrowType(on ? Qt::DownArrow : Qt::RightArrow); });
    QObject::connect(button, &QToolButton::clicked, button, [pane] { pane->DoHitAction({0, CurrentModifiers()}); });
    SetWidget(button);
    AttachToParentWidget();
    // The bounds passed to Create are not used: the triangle starts at its parent's origin, 22
    // wide and 16 high.
    button->setGeometry(0, 0, 22, 16);
  }
  return true;
}

void VelUIPaneDisclosureButtonImpQt::SetDisclosed(bool disclosed)
{
  if (auto* button = static_cast<QToolButton*>(GetWidget()))
    button->setChecked(disclosed);
}

bool VelUIPaneDisclosureButtonImpQt::IsDisclosed() const
{
  auto* button = static_cast<QToolButton*>(GetWidget());
  return button && button->isChecked();
}

// Image buttons -----------------------------------------------------------------------------------

namespace {

// The image radio buttons of `button`'s group that a user can reach: shown and enabled.
std::vector<VelUIPaneImageRadioButton*> ReachableButtonsOfGroup(const VelUIPaneImageRadioButton& button)
{
  std::vector<VelUIPaneImageRadioButton*> reachable;
  for (VelUIPaneImageRadioButton* member : button.GetButtons()) {
    VelUIPaneImpQt* half = GetPaneImpQt(*member);
    // Both sides must agree: the pane enabled and visible through its parents, and its Qt widget
    // present and visible, which Qt denies when an ancestor widget is hidden.
    if (member->IsDeepEnabled() && member->IsDeepVisible() && half && half->GetWidget() &&
        half->GetWidget()->isVisible())
      reachable.push_back(member);
  }
  return reachable;
}

// Null for a pane without a Qt half and for one whose widget is not made yet.
QWidget* WidgetOfPane(const VelUIPane& pane)
{
  VelUIPaneImpQt* half = GetPaneImpQt(pane);
  return half ? half->GetWidget() : nullptr;
}

// The widget of an image button is a push button to the keyboard: it takes the focus as the
// desktop style gives push buttons, Space presses it (the pane hears the hit a click gives), and a
// frame shows the focus. Image radio buttons are one stop per group, as radio buttons are: Tab
// reaches the selected one, the arrow keys select the next one in their direction. A menu button
// opens its menu on Down. Return goes on to the window, as with a push button that is not the
// default one; every other key goes on as from any pane.
class ImageButtonWidget : public VelUIPaneWidgetQt {
public:
  using VelUIPaneWidgetQt::VelUIPaneWidgetQt;

  Qt::FocusPolicy FocusPolicyFor(unsigned int) const override
  {
    return static_cast<Qt::FocusPolicy>(style()->styleHint(QStyle::SH_Button_FocusPolicy, nullptr, this));
  }

  // The selected button of an image radio group, else its first reachable one.
  QWidget* GetTabStopOfItsGroup() override
  {
    // The cast also fails when there is no pane; the widget is then its own tab stop, as it is for
    // a button that is not a radio button.
    auto* radio = dynamic_cast<VelUIPaneImageRadioButton*>(GetPane());
    if (!radio)
      return this;
    const std::vector<VelUIPaneImageRadioButton*> reachable = ReachableButtonsOfGroup(*radio);
    const auto selected = std::find_if(reachable.begin(), reachable.end(),
                                       [](const VelUIPaneImageRadioButton* member) { return member->IsSelected(); });
    if (selected != reachable.end())
      return WidgetOfPane(**selected);
    // No member selected and reachable: the first reachable one stands in, and with none reachable
    // the group has no stop.
    return reachable.empty() ? nullptr : WidgetOfPane(*reachable.front());
  }

protected:
  bool TakesSpaceAsPress() const override { return GetPane() != nullptr; }

  // A menu button whose menu shows on a press shows it; any other gives the hit.
  void PressByKey() override
  {
    VelUIPane* pane = GetPane();
    // Such a menu button consumes the press even when it is disabled or hidden: it then gives
    // neither a menu nor a hit.
    if (auto* menu = dynamic_cast<VelUIPaneImageMenuButton*>(pane); menu && menu->IsShowMenuDelayDisabled()) {
      if (menu->IsDeepEnabled() && menu->IsDeepVisible())
        menu->ShowMenu();
      return;
    }
    VelUIPaneWidgetQt::PressByKey();
  }

  void keyPressEvent(QKeyEvent* event) override
  {
    VelUIPane* pane = GetPane();
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Qt marks the arrows of the numeric keypad with KeypadModifier; without masking it they would
    // count as modified. An arrow with Shift, Ctrl or Alt goes on to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (auto* radio = dynamic_cast<VelUIPaneImageRadioButton*>(pane); radio && arrow && plain) {
      SelectNeighbour(*radio, key);
      // Accepted even when there was no neighbour to select, so an arrow at the end of a group
      // does not travel on to the parent widget.
      event->accept();
      return;
    }
    if (auto* menu = dynamic_cast<VelUIPaneImageMenuButton*>(pane); menu && key == Qt::Key_Down && plain) {
      menu->ShowMenu();
      event->accept();
      return;
    }
    VelUIPaneWidgetQt::keyPressEvent(event);
  }

  void focusInEvent(QFocusEvent* event) override
  {
    // Other reasons, such as the window becoming active again or a popup closing, leave the flag
    // alone, so the frame comes back as it was before the focus left.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
      mFocusFromKeyboard = true;
    else if (reason == Qt::MouseFocusReason)
      mFocusFromKeyboard = false;
    VelUIPaneWidgetQt::focusInEvent(event);
  }

public:
  // Once the keyboard has been used in the window, as the desktop style shows the focus of push
  // buttons.
  bool ShowsFocusFrame() const override
  {
    return hasFocus() && (mFocusFromKeyboard || window()->testAttribute(Qt::WA_KeyboardFocusChange));
  }

private:
  // The nearest reachable button of the group in the arrow's direction takes the focus and is
  // pressed, which selects it.
  void SelectNeighbour(VelUIPaneImageRadioButton& radio, int key)
  {
    const QPoint from = mapToGlobal(rect().center());
    QWidget* best = nullptr;
    long bestScore = 0;
    for (VelUIPaneImageRadioButton* member : ReachableButtonsOfGroup(radio)) {
      QWidget* widget = WidgetOfPane(*member);
      if (member == &radio || !widget)
        continue;
      const QPoint to = widget->mapToGlobal(widget->rect().center());
      const int dx = to.x() - from.x();
      const int dy = to.y() - from.y();
      int along = 0;
      int across = 0;
      // Splits the offset into the distance along the arrow and the one across it. Screen y grows
      // downward, so Down takes dy as it is and Up, the default case, negates it.
      switch (key) {
      case Qt::Key_Right: along = dx; across = dy; break;
      case Qt::Key_Left: along = -dx; across = dy; break;
      case Qt::Key_Down: along = dy; across = dx; break;
      default: along = -dy; across = dx; break;
      }
      // Drops buttons behind or level with this one and those too far to the side. For Right, an
      // offset of 10 along and 30 across is out, as 30 exceeds 20.
      if (along <= 0 || std::abs(across) > along * 2)
        continue;
      // Sideways distance counts double, which favours the same row or column: 40 along and 0
      // across scores 40 and beats 30 along and 20 across, which scores 70. On a tie the earlier
      // member of the group stays.
      const long score = along + 2L * std::abs(across);
      if (!best || score < bestScore) {
        best = widget;
        bestScore = score;
      }
    }
    auto* target = dynamic_cast<ImageButtonWidget*>(best);
    if (!target)
      return;
    // Moving the focus runs handlers that may delete the target, so it is pressed only if it
    // survived.
    QPointer<ImageButtonWidget> alive(target);
    // The Tab reason makes the target's focusInEvent note a keyboard focus, so its frame shows.
    target->setFocus(Qt::TabFocusReason);
    if (alive)
      alive->PressByKey();
  }

  bool mFocusFromKeyboard = false;
};

} // namespace

bool VelUIPaneImageButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget())
    SetWidget(new ImageButtonWidget(GetPane()));
  // Only the top left corner of the bounds counts; the button starts 20 by 20. Bounds of {10, 30,
  // 50, 90} give {10, 30, 30, 50}.
  SetControlRectangle({bounds.top, bounds.left, bounds.top + 20, bounds.left + 20});
  return true;
}

// Segmented buttons --------------------------------------------------------------------------------

namespace {

// 0 one set at a time, 1 any set, 2 momentary.
int TrackingModeOf(VelUIPaneSegmentedButton::Behavior behavior)
{
  // Behaviours 0, 1 and 4, which the methods below treat in their own ways, fall to the default
  // and are momentary.
  switch (static_cast<int>(behavior)) {
  case 2:
  case 5:
    return 0;
  case 3:
  case 6:
    return 1;
  default:
    return 2;
  }
}

} // namespace

VelUIPaneSegmentedButtonImpQt::VelUIPaneSegmentedButtonImpQt(VelUIPaneSegmentedButton& pane)
    : VelUIPaneImpQt(pane), mSegmented(pane)
{
}

VelUIPaneSegmentedButtonImpQt::~VelUIPaneSegmentedButtonImpQt()
{
  // The buttons' menus belong to the segment menus, which go first.
  for (QToolButton* button : mButtons)
    if (button)
      button->setMenu(nullptr);
}

bool VelUIPaneSegmentedButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mGroup = new QButtonGroup(widget);
    // ApplyTrackingMode turns exclusiveness on when the control's mode asks for it. The group and
    // the layout are children of the container and go with it.
    mGroup->setExclusive(false);
    SetWidget(widget);
  }
  SetControlRectangle(bounds);
  return true;
}

// Keeps the first segments as they are, and adds or removes at the end, so the indexes already in
// use stay valid. A negative count becomes 0.
void VelUIPaneSegmentedButtonImpQt::SetNumberOfSegments(int count)
{
  QWidget* widget = GetWidget();
  count = std::max(count, 0);
  mCount = count;
  // New segments begin with behaviour 1; those already there keep theirs.
  mBehaviors.resize(static_cast<std::size_t>(count), static_cast<VelUIPaneSegmentedButton::Behavior>(1));
  while (static_cast<int>(mButtons.size()) > count) {
    QToolButton* button = mButtons.back();
    mButtons.pop_back();
    if (button) {
      // The button lets go of its menu before the resize of mMenus below destroys it. Deleting the
      // button also takes it out of the layout and the group.
      button->setMenu(nullptr);
      delete button;
    }
  }
  mMenus.resize(static_cast<std::size_t>(count));
  if (!widget)
    return;
  while (static_cast<int>(mButtons.size()) < count) {
    // The present size is the next free index: going from 2 segments to 5 makes 2, 3 and 4. The
    // same number serves as the group id and is what the click reports.
    const int segment = static_cast<int>(mButtons.size());
    auto* button = new SegmentWidget(widget);
    // Tab reaches each segment and Space presses it; a click leaves the focus where it is.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(24);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    widget->layout()->addWidget(button);
    mGroup->addButton(button, segment);
    QObject::connect(button, &QToolButton::clicked, button,
                     [this, button, segment] { OnSegmentClicked(segment, button->TakeDoubleClick()); });
    mButtons.push_back(button);
  }
  // New buttons start uncheckable, so the control's mode is applied again.
  ApplyTrackingMode();
}

// An index out of range gives null. The setters and getters below rely on this instead of checking
// the range themselves.
QAbstractButton* VelUIPaneSegmentedButtonImpQt::GetSegmentButton(int segment) const
{
  return segment >= 0 && segment < static_cast<int>(mButtons.size()) ? mButtons[static_cast<std::size_t>(segment)]
                                                                      : nullptr;
}

// Null until SetBehavior has built a menu for the segment with behaviour 4. The menu stays owned
// by mMenus: the pointer is good until that menu is rebuilt or the segment removed.
const VelUIPopupMenu* VelUIPaneSegmentedButtonImpQt::GetSegmentMenu(int segment) const
{
  return segment >= 0 && segment < static_cast<int>(mMenus.size()) ? mMenus[static_cast<std::size_t>(segment)].get()
                                                                    : nullptr;
}

void VelUIPaneSegmentedButtonImpQt::SetLabel(int segment, const Uni16String& label)
{
  if (QAbstractButton* button = GetSegmentButton(segment))
    button->setText(ToShownText(label));
}

void VelUIPaneSegmentedButtonImpQt::SetImage(int segment, const VelUIDrawingImage* image)
{
  QAbstractButton* button = GetSegmentButton(segment);
  if (!button)
    return;
  button->setIcon(ToIcon(image));
  // Behaviour 4 gets ten more for the arrow of its menu, the same widths GetStandardSize adds up.
  // The behaviour is read as it stands at this call.
  button->setMinimumWidth(mBehaviors[static_cast<std::size_t>(segment)] == 4 ? 34 : 24);
}

void VelUIPaneSegmentedButtonImpQt::SetImage(int segment, const std::string& name, const std::string& prefix)
{
  VelUIResourceManager* resources = VelUIResourceManager::Instance();
  if (!resources || !GetSegmentButton(segment))
    return;
  const VelUIDrawingImage* image = resources->GetImage(name, prefix);
  if (!image)
    return;
  // A segment that is set prefers the pressed variant, "Left_Pressed" for "Left", and keeps the
  // plain image if there is none. The choice is made at this call and does not follow later
  // changes of the state.
  if (IsSet(segment))
    if (const VelUIDrawingImage* pressed = resources->GetImage(name + "_Pressed", prefix))
      image = pressed;
  SetImage(segment, image);
}

void VelUIPaneSegmentedButtonImpQt::SetBehavior(int segment, VelUIPaneSegmentedButton::Behavior behavior)
{
  // The mode belongs to the whole control, so the latest call decides it for all segments, even
  // when its own segment is out of range.
  mTrackingMode = TrackingModeOf(behavior);
  ApplyTrackingMode();
  if (segment < 0 || segment >= mCount)
    return;
  const auto index = static_cast<std::size_t>(segment);
  mBehaviors[index] = behavior;
  auto* button = static_cast<QToolButton*>(GetSegmentButton(segment));
  if (static_cast<int>(behavior) != 4) {
    if (button)
      button->setPopupMode(QToolButton::DelayedPopup);
    return;
  }
  // Detached first, because the assignment below destroys the menu the button may still be
  // showing.
  if (button)
    button->setMenu(nullptr);
  mMenus[index] = mSegmented.CreatePopupMenu(segment);
  // With no items the button stays without a menu. setMenu does not take ownership, so mMenus must
  // keep the menu alive as long as the button uses it.
  if (button && mMenus[index] && mMenus[index]->GetNrMenuItems() > 0) {
    if (QMenu* menu = GetQMenu(mMenus[index].get())) {
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

void VelUIPaneSegmentedButtonImpQt::ApplyTrackingMode()
{
  if (!mGroup)
    return;
  // Comes before the loop: an exclusive group would refuse to uncheck its checked button.
  mGroup->setExclusive(mTrackingMode == 0);
  for (QToolButton* button : mButtons) {
    // Unchecked while still checkable, since setChecked does nothing on a button that is not.
    if (mTrackingMode == 2)
      button->setChecked(false);
    button->setCheckable(mTrackingMode != 2);
  }
}

void VelUIPaneSegmentedButtonImpQt::SetTooltip(int segment, const Uni16String& tooltip)
{
  if (QAbstractButton* button = GetSegmentButton(segment))
    button->setToolTip(ToToolTip(tooltip));
}

void VelUIPaneSegmentedButtonImpQt::SetEnabled(int segment, bool enabled)
{
  if (QAbstractButton* button = GetSegmentButton(segment))
    button->setEnabled(enabled);
}

void VelUIPaneSegmentedButtonImpQt::Set(int segment, bool set)
{
  QAbstractButton* button = GetSegmentButton(segment);
  if (!button)
    return;
  // An exclusive group refuses to uncheck its checked button; a select-one control may still
  // be left with no segment set from code (a value that none of them stands for).
  const bool exclusive = mGroup && mGroup->exclusive();
  if (!set && exclusive)
    mGroup->setExclusive(false);
  // In momentary mode the button is not checkable and stays unset. In an exclusive group, setting
  // one segment unchecks the one set before.
  button->setChecked(set);
  if (!set && exclusive)
    mGroup->setExclusive(true);
}

bool VelUIPaneSegmentedButtonImpQt::IsEnabled(int segment) const
{
  QAbstractButton* button = GetSegmentButton(segment);
  return button && button->isEnabled();
}

bool VelUIPaneSegmentedButtonImpQt::IsSet(int segment) const
{
  QAbstractButton* button = GetSegmentButton(segment);
  return button && button->isChecked();
}

// The width is 12 plus 34 for a segment of behaviour 4 and 24 for another: two plain ones and one
// with a menu give 12 + 24 + 24 + 34 = 94. Without segments it is 36. The height is the widget's
// present one, 0 before Create.
VelSys::TemplateRectangle<int> VelUIPaneSegmentedButtonImpQt::GetStandardSize() const
{
  const int height = GetWidget() ? GetWidget()->height() : 0;
  int width = 36;
  if (mCount > 0) {
    width = 12;
    for (VelUIPaneSegmentedButton::Behavior behavior : mBehaviors)
      width += static_cast<int>(behavior) == 4 ? 34 : 24;
  }
  return {0, 0, height, width};
}

void VelUIPaneSegmentedButtonImpQt::SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle)
{
  VelSys::TemplateRectangle<int> frame = rectangle;
  // At least 20 high, growing downward: top 10 and bottom 15 become 10 and 30. A taller rectangle
  // is kept.
  frame.bottom = std::max(frame.bottom, frame.top + 20);
  VelUIPaneImpQt::SetControlRectangle(frame);
}

void VelUIPaneSegmentedButtonImpQt::OnSegmentClicked(int segment, bool doubleClick)
{
  if (segment < 0 || segment >= mCount)
    return;
  // Behaviour 0 opens its menu on the click, and the pane gets no hit.
  if (static_cast<int>(mBehaviors[static_cast<std::size_t>(segment)]) == 0) {
    ShowMenu(segment);
    return;
  }
  // A double click is told by this one bit, in place of the modifiers really held. The segment's
  // index goes along as the part that was hit.
  const unsigned int modifiers = doubleClick ? 0x800u : CurrentModifiers();
  GetPane().DoHitAction({static_cast<short>(segment), modifiers});
}

void VelUIPaneSegmentedButtonImpQt::ShowMenu(int segment)
{
  QAbstractButton* button = GetSegmentButton(segment);
  if (!button || !button->isEnabled())
    return;
  // The button's lower left corner on the screen; Popup gets it with the vertical coordinate
  // first.
  const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
  // Built anew for each showing, so it reflects the pane's present state. It is owned here and
  // must outlive the use of the chosen item below.
  std::unique_ptr<VelUIPopupMenu> menu = mSegmented.CreatePopupMenu(segment);
  if (!menu || menu->GetNrMenuItems() == 0)
    return;
  VelUIMenuItem* chosen = menu->Popup(VelSys::TemplatePoint<int>(below.y(), below.x()));
  if (!chosen)
    return;
  // The application is offered an enabled copy with the same command and text first. If it does
  // not take the command, or there is no application, the pane carries out the chosen item itself.
  VelUIMenuItem command(chosen->GetCommandID());
  command.SetText(chosen->GetText());
  command.Enable();
  if (!gApplication || !gApplication->ExecuteMenuItem(command))
    mSegmented.ExecutePopupMenuItem(*chosen);
}

} // namespace VelUI
