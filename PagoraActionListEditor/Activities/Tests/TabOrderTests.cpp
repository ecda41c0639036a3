// The keyboard through every activity's pane and every settings dialog, as a user meets them:
// from the first control, Tab reaches each enabled input control once, in the order the window
// shows them, and what is typed lands in the control that shows the focus.
#include "ActivityPaneTestSupport.h"
#include "NumericFieldCases.h"
#include "TypedListWalk.h"

#include "Activities/ProcessorActionLib.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/NumericPropertyModels.h"
#include "PanelKitLib/PaneListView.h"
#include "Private/Source/PreferencesWindow.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelUI/Qt/VelUIPaneQt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ActivityPaneTest;
namespace User = VelUI::QtTests::User;

// The control a user operates at `widget`: a popup's or spin box's inner parts belong to it.
QWidget* ControlAt(QWidget* widget)
{
  for (QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget())
    if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QTabBar*>(up))
      return up;
  return widget;
}

// A stepper's arrows, which the mouse uses; the field beside them takes the value.
bool IsStepperArrow(const QWidget* widget)
{
  auto* arrow = qobject_cast<const QToolButton*>(widget);
  return arrow && arrow->arrowType() != Qt::NoArrow && arrow->autoRepeat() &&
         (arrow->objectName() == "up" || arrow->objectName() == "down");
}

bool TakesInput(QWidget* widget)
{
  if (ControlAt(widget) != widget || qobject_cast<QScrollBar*>(widget) || IsStepperArrow(widget))
    return false;
  if (auto* pane = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget))
    return (pane->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; // a custom control that takes keys
  return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
         qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
         qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
         qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QTabBar*>(widget);
}

// Every input control the window shows enabled.
std::vector<QWidget*> InputControls(QWidget* top)
{
  std::vector<QWidget*> controls;
  for (QWidget* widget : top->findChildren<QWidget*>())
    if (widget->window() == top && widget->isVisibleTo(top) && widget->isEnabled() && !widget->size().isEmpty() &&
        TakesInput(widget))
      controls.push_back(widget);
  return controls;
}

std::string Name(const QWidget* widget)
{
  std::string name = User::Describe(widget).toStdString();
  if (widget) {
    const QRect place(widget->mapTo(widget->window(), QPoint()), widget->size());
    std::ostringstream at;
    at << " at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    name += at.str();
  }
  return name;
}

// Whether `b` comes after `a` as a reader meets them: below it, or right of it in the same row,
// judged between the two children of their nearest common container that hold them.
bool ComesAfter(QWidget* a, QWidget* b)
{
  if (a->isAncestorOf(b))
    return true; // a list, then the fields of its rows
  QWidget* common = a->parentWidget();
  while (common && !common->isAncestorOf(b))
    common = common->parentWidget();
  if (!common)
    return false;
  auto branch = [common](QWidget* widget) {
    while (widget->parentWidget() != common)
      widget = widget->parentWidget();
    // An image radio group is one stop: it comes where its first button comes.
    QRect place = widget->geometry();
    if (auto* pane = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget))
      if (auto* radio = dynamic_cast<VelUI::VelUIPaneImageRadioButton*>(pane->GetPane()))
        for (VelUI::VelUIPaneImageRadioButton* member : radio->GetButtons())
          if (QWidget* shown = WidgetOf(member); shown && shown->parentWidget() == common && shown->isVisible()) {
            const QRect at = shown->geometry();
            if (std::make_pair(at.center().y(), at.center().x()) < std::make_pair(place.center().y(), place.center().x()))
              place = at;
          }
    return place;
  };
  const QRect first = branch(a);
  const QRect second = branch(b);
  const bool sameRow = (second.center().y() >= first.top() && second.center().y() <= first.bottom()) ||
                       (first.center().y() >= second.top() && first.center().y() <= second.bottom());
  return sameRow ? second.center().x() > first.center().x() : second.center().y() > first.center().y();
}

// The list or tree whose cells hold the widget (or that is the widget), if any.
QWidget* ListOf(QWidget* widget)
{
  for (QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget())
    if (auto* pane = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(up))
      if (dynamic_cast<VelUI::VelUIPaneListViewFrame*>(pane->GetPane()) ||
          dynamic_cast<VelUI::VelUIPaneTreeViewFrame*>(pane->GetPane()))
        return up;
  return nullptr;
}

// The stop a control belongs to: the buttons of an exclusive group are one stop, as the
// desktop has it (Tab reaches the chosen one, the arrow keys move within the group); a list's
// cells are one stop, the list (Tab into it opens a cell, Tab walks its cells, then leaves it).
const void* StopOf(const QWidget* control)
{
  if (QWidget* list = ListOf(const_cast<QWidget*>(control)))
    return list;
  if (auto* pane = dynamic_cast<const VelUI::VelUIPaneWidgetQt*>(control))
    if (auto* radio = dynamic_cast<const VelUI::VelUIPaneImageRadioButton*>(pane->GetPane()))
      return radio->GetParent(); // image radio buttons: one stop for the siblings
  if (auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isCheckable()) {
    if (button->group() && button->group()->exclusive())
      return button->group();
    if (button->autoExclusive())
      return button->parentWidget();
  }
  return control;
}

// The single-line text a control takes typing into, if any.
QLineEdit* TypedTextOf(QWidget* control)
{
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    return edit->isReadOnly() ? nullptr : edit;
  if (auto* combo = qobject_cast<QComboBox*>(control))
    return combo->isEditable() ? combo->lineEdit() : nullptr;
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
    return spin->isReadOnly() ? nullptr : spin->findChild<QLineEdit*>();
  return nullptr;
}

// Walks the window's focus once round by Tab from the first control and hands each control that
// has the focus to `visit` (each cell of a list); answers the stops in the order met, a list once.
std::vector<QWidget*> WalkByTab(QWidget* top, const std::function<void(QWidget* control)>& visit)
{
  std::vector<QWidget*> walk;
  EXPECT_TRUE(User::ActivateWindowOf(top));
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  const std::size_t controls = InputControls(top).size();
  if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != top) {
    EXPECT_TRUE(User::Press(Qt::Key_Tab)) << "the window gives nothing the focus";
  }
  // A list's rows each take several Tabs; the stops are bounded by the controls.
  for (std::size_t step = 0; step < 20 * (controls + 10) && walk.size() < controls + 10; ++step) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
      ADD_FAILURE() << "the focus is lost after " << walk.size() << " Tabs";
      break;
    }
    if (focus->window() != top) {
      ADD_FAILURE() << "Tab leaves the window for " << Name(focus);
      break;
    }
    QWidget* control = ControlAt(focus);
    QWidget* list = ListOf(control);
    QWidget* stop = list ? list : control;
    if (walk.empty() || walk.back() != stop) {
      if (!walk.empty() && stop == walk.front())
        break;
      walk.push_back(stop);
    }
    visit(control);
    if (::testing::Test::HasFatalFailure() || !User::Press(Qt::Key_Tab))
      break;
  }
  return walk;
}

// Walks the window's focus once round by Tab from the first control and checks the walk; a
// field met on the way is typed into, checked, and typed back to what it held.
void CheckTabWalk(QWidget* top, const std::string& what, std::size_t* stops = nullptr)
{
  SCOPED_TRACE(what);
  const std::vector<QWidget*> expected = InputControls(top);
  const std::vector<QWidget*> walk = WalkByTab(top, [](QWidget* control) {
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(control->hasFocus() || control->isAncestorOf(focus)) << Name(control) << " does not show the focus";
    if (QLineEdit* edit = TypedTextOf(control)) {
      const QString held = edit->text();
      ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(User::Type(QStringLiteral("7")));
      EXPECT_EQ(edit->text().toStdString(), "7") << "typed into " << Name(control);
      EXPECT_TRUE(User::IsFocusIn(control)) << "typing took the focus from " << Name(control);
      ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      if (held.isEmpty())
        ASSERT_TRUE(User::Press(Qt::Key_Backspace));
      else
        ASSERT_TRUE(User::Type(held));
    }
  });
  if (::testing::Test::HasFatalFailure())
    return;
  ASSERT_FALSE(walk.empty());
  if (stops)
    *stops = walk.size();
  for (QWidget* control : expected) {
    const long met = std::count_if(walk.begin(), walk.end(), [control](QWidget* stop) { return StopOf(stop) == StopOf(control); });
    EXPECT_EQ(met, 1) << Name(control) << " is met that often by Tab";
  }
  // Tab through a list's cells selects their rows, which enables the list's remove button.
  const std::vector<QWidget*> enabled = InputControls(top);
  for (QWidget* control : walk)
    EXPECT_TRUE(ListOf(control) == control || std::find(expected.begin(), expected.end(), control) != expected.end() ||
                std::find(enabled.begin(), enabled.end(), control) != enabled.end())
        << "Tab stops at " << Name(control) << ", no input control";
  // Once round, the order goes back only where the last control leads to the first.
  std::vector<std::string> backwards;
  for (std::size_t i = 0; i < walk.size() && walk.size() > 1; ++i) {
    QWidget* from = walk[i];
    QWidget* to = walk[(i + 1) % walk.size()];
    if (!ComesAfter(from, to))
      backwards.push_back(Name(from) + " -> " + Name(to));
  }
  EXPECT_LE(backwards.size(), 1u) << ::testing::PrintToString(backwards);
}

struct DialogCase;

class TabOrder : public PaneHost {
protected:
  // Opens each settings dialog of the table below from its step's pane and hands it to `inside`
  // while it shows; stops at the first fatal failure.
  void ForEachDialog(const std::function<void(QWidget* dialog, const std::string& what)>& inside);

  // Whether steps of this kind have a parameter pane at all.
  static bool HasPane(unsigned id)
  {
    std::unique_ptr<StepKernel::Activity> probe(StepKernel::Activity::CreateActivity(id));
    VelUI::VelUIWindow host(0x1102, VelSys::FourCC("prob"), nullptr);
    StepKernel::acteditpartyp edit;
    return probe && probe->CreateActivityPane(host.GetWindowPane(), &edit) != nullptr;
  }

  // Opens the pane of every registered kind that has one and hands it with its window to `visit`;
  // stops at the first fatal failure. With `matchRows` the match lists hold a row.
  void ForEachPane(const std::function<void(const std::string& code, QWidget* top)>& visit, bool matchRows = false)
  {
    ProcessorActionLibInitialize();
    for (const unsigned id : PagoraProcessor::RegisteredActivityOrder()) {
      const std::string code{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                             static_cast<char>(id)};
      if (!HasPane(id))
        continue;
      const std::unique_ptr<Xml::Element> rows = matchRows ? NumericFields::StepWithMatchRows(id) : nullptr;
      Open(code.c_str(), rows.get());
      if (HasFatalFailure())
        return;
      visit(code, WidgetOf(window->GetWindowPane())->window());
      if (HasFatalFailure())
        return;
      Close();
    }
  }
};

TEST_F(TabOrder, EveryActivityPaneTabsThroughItsControlsInVisualOrder)
{
  ForEachPane([&](const std::string& code, QWidget* top) {
    CheckTabWalk(top, "pane of " + code);
    // Each further page of a tabbed pane, chosen from the keyboard: Tab to the tabs, then Right.
    if (auto* tabs = top->findChild<QTabBar*>(); tabs && tabs->isVisible())
      for (int page = 1; page < tabs->count(); ++page) {
        ASSERT_TRUE(User::TabTo(tabs)) << code;
        ASSERT_TRUE(User::Press(Qt::Key_Right));
        VelUI::QtTests::WaitUntil([tabs, page] { return tabs->currentIndex() == page; });
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the page's layout
        EXPECT_EQ(tabs->currentIndex(), page) << code;
        CheckTabWalk(top, "pane of " + code + ", page " + std::to_string(page));
      }
  });
}

// The button of that text the window shows, or null.
QAbstractButton* ShownButton(QWidget* top, const char* text)
{
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QString::fromUtf8(text))
      return button;
  return nullptr;
}

// What a user reads on a control: a button's text, an image button's tooltip.
QString LabelOf(const QWidget* widget)
{
  if (auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->text();
  if (auto* pane = dynamic_cast<const VelUI::VelUIPaneWidgetQt*>(widget); pane && pane->GetPane())
    return QString::fromStdString(VelSys::UTF8FromUni16String(pane->GetPane()->GetTooltip()));
  return {};
}

// The `nth` shown control (0: the first) that reads `label`, in the order the pane made them.
QWidget* ShownControl(QWidget* top, const char* label, int nth = 0)
{
  for (QWidget* widget : top->findChildren<QWidget*>())
    if (widget->isVisible() && LabelOf(widget) == QString::fromUtf8(label) && nth-- == 0)
      return widget;
  return nullptr;
}

bool OpensADialog(const QString& label) { return label.endsWith(QStringLiteral("...")) || label.endsWith(QChar(0x2026)); }

// Each settings dialog as a step's pane opens it: the step kind, the pane's tab page (-1: none),
// what a user sets first so that the button shows enabled (a check box ticked, a popup's item
// chosen or an image button pressed; null: nothing), the button's text (an image button's
// tooltip) and which of the buttons of that text it is.
struct DialogCase {
  const char* kind;
  int tab;
  const char* first;
  const char* button;
  int nth = 0;
};

const std::vector<DialogCase>& DialogCases()
{
  static const std::vector<DialogCase> cases = {
    {"PSOu", -1, nullptr, "Clip rectangle..."},
    {"PSOu", -1, nullptr, "Marks..."},
    {"PSOu", -1, nullptr, "Separations..."},
    {"PSOu", -1, nullptr, "Color management..."},
    {"PSOu", -1, nullptr, "Flattening options..."},
    {"PSOu", -1, nullptr, "More settings..."},
    {"PSOu", -1, nullptr, "File and font settings..."},
    {"PDFo", 0, nullptr, "Marks..."},
    {"PDFo", 3, "Exclude or remap separations", "Options...", 0},
    {"PDFo", 3, "Include separations", "Options...", 1},
    {"PDFo", 3, "Color management", "Options...", 2},
    {"PDFo", 3, "Enable", "Options...", 3},
    {"PDFo", 4, nullptr, "File and font settings..."},
    {"OpnF", -1, nullptr, "Color management..."},
    {"OpnF", -1, nullptr, "Font folders..."},
    {"PSIN", -1, nullptr, "Preflight controls..."},
    {"PSIN", -1, "Font settings", "Font folders..."},
    {"PSIN", -1, "Color settings", "Color management..."},
    {"SavF", -1, "Pagora 6.0", "Flattening options..."},
    {"GriW", -1, nullptr, "Flattening options..."},
    {"Trap", -1, "Opaque", "..."},
    {"Trap", 1, nullptr, "Trapping Pairs\u2026"},
    {"SnMr", -1, nullptr, "Add Rule"},
    {"Diff", -1, nullptr, "File and font settings\u2026"},
    {"GRgM", 1, nullptr, "File and font settings..."},
    {"VLnk", 1, nullptr, "File and font settings..."},
    {"ULnk", 1, nullptr, "File and font settings..."},
    {"SRFu", 2, nullptr, "File and Fonts Settings..."},
    {"SRGr", -1, nullptr, "File and Fonts Settings..."},
    {"SRNs", 0, nullptr, "File and Fonts Settings..."},
    {"SRTb", -1, nullptr, "File and Fonts Settings..."},
  };
  return cases;
}

// Sets what a case needs first, as a user does.
void SetFirst(QWidget* top, const char* first)
{
  const QString wanted = QString::fromUtf8(first);
  for (QWidget* widget : top->findChildren<QWidget*>()) {
    if (!widget->isVisible())
      continue;
    if (auto* box = qobject_cast<QCheckBox*>(widget); box && box->text() == wanted) {
      if (!box->isChecked()) {
        ASSERT_TRUE(User::Click(box));
      }
      ASSERT_TRUE(box->isChecked()) << first;
      return;
    }
    if (auto* popup = qobject_cast<QComboBox*>(widget); popup && popup->findText(wanted) >= 0) {
      const int index = popup->findText(wanted);
      popup->setCurrentIndex(index);
      emit popup->activated(index);
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      return;
    }
    if (dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget) && LabelOf(widget) == wanted) {
      ASSERT_TRUE(User::Click(widget));
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      return;
    }
  }
  FAIL() << "nothing reads " << first;
}

// Opens the dialog from the step's pane, hands it to `inside`, and closes it. A push button is
// clicked; an image button is reached by Tab and pressed with Space, as its users without a
// mouse do.
void InDialogOf(const DialogCase& c, QWidget* top, const std::function<void(QWidget* dialog, const std::string& what)>& inside)
{
  QWidget* button = ShownControl(top, c.button, c.nth);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  const std::string what = std::string(c.kind) + " " + c.button;
  // A dialog with a loop of its own is walked inside it; a sheet once the press returns.
  bool walked = false;
  VelUI::SetModalHook([&](QWidget* modal) {
    if (walked)
      return;
    walked = true;
    inside(modal, what);
    if (QAbstractButton* cancel = ShownButton(modal, "Cancel"))
      QMetaObject::invokeMethod(cancel, &QAbstractButton::click, Qt::QueuedConnection);
    else
      QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
  });
  if (qobject_cast<QAbstractButton*>(button)) {
    EXPECT_TRUE(User::Click(button));
  } else {
    EXPECT_TRUE(User::ActivateWindowOf(top));
    EXPECT_TRUE(User::TabTo(button));
    EXPECT_TRUE(User::Press(Qt::Key_Space));
  }
  QWidget* sheet = nullptr;
  VelUI::QtTests::WaitUntil([&] {
    sheet = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (shown->isVisible() && shown->windowModality() == Qt::WindowModal)
        sheet = shown;
    return walked || sheet != nullptr;
  });
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the queued answer
  VelUI::SetModalHook(nullptr);
  if (walked)
    return;
  ASSERT_NE(sheet, nullptr) << "no dialog opens";
  inside(sheet, what);
  if (QAbstractButton* cancel = ShownButton(sheet, "Cancel"))
    cancel->click();
  else
    sheet->close();
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

void TabOrder::ForEachDialog(const std::function<void(QWidget* dialog, const std::string& what)>& inside)
{
  for (const DialogCase& c : DialogCases()) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.button + " " + std::to_string(c.nth));
    Open(c.kind, nullptr, 760, 620);
    if (HasFatalFailure())
      return;
    QWidget* top = WidgetOf(window->GetWindowPane())->window();
    if (c.tab >= 0) {
      auto* tabs = top->findChild<QTabBar*>();
      ASSERT_NE(tabs, nullptr);
      tabs->setCurrentIndex(c.tab);
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    }
    if (c.first)
      SetFirst(top, c.first);
    InDialogOf(c, top, inside);
    Close();
    if (HasFatalFailure())
      return;
  }
}

// Sheets and dialogs with a loop of their own alike.
TEST_F(TabOrder, EverySettingsDialogTabsThroughItsControlsInVisualOrder)
{
  ForEachDialog([](QWidget* dialog, const std::string& what) {
    std::size_t stops = 0;
    CheckTabWalk(dialog, what, &stops);
    EXPECT_GE(stops, 3u) << what << ": the dialog's controls and its buttons";
  });
}

// Text that is no number in any unit, and a number beyond the range of a field that has one:
// every numeric field of every step's pane and settings dialog refuses each, met by Tab as a user
// meets it. The text is typed over what the field holds, Tab leaves it, and the old value shows
// again; the step is not changed.

// The toolkit pane whose widget is `widget`, in any window.
VelUI::VelUIPane* PaneShownBy(const QWidget* widget)
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    for (VelUI::VelUIPane* pane : PanesOf<VelUI::VelUIPane>(window->GetWindowPane()))
      if (VelUI::GetPaneImp(*pane) && VelUI::GetPaneImp(*pane)->GetPlatformHandle() == widget)
        return pane;
  return nullptr;
}

// Whether the control is a field over a number (a value, a distance, a count).
bool EditsANumber(QWidget* control)
{
  const auto* field = dynamic_cast<const VelUI::VelUIPaneEditEntry*>(PaneShownBy(control));
  const QLineEdit* edit = TypedTextOf(control);
  return field && edit && NumericFields::EditsANumber(*field, edit->text());
}

// Each refused text typed into the focused field, then Tab, then Shift+Tab back.
void CheckRefusesNoNumbers(QWidget* control, const std::vector<const char*>& refused, const std::function<bool()>& changed)
{
  QLineEdit* edit = TypedTextOf(control);
  ASSERT_NE(edit, nullptr) << Name(control);
  const QString held = edit->text();
  for (const char* text : refused) {
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(*text ? User::Type(QString::fromUtf8(text)) : User::Press(Qt::Key_Backspace));
    ASSERT_TRUE(User::Press(Qt::Key_Tab));
    EXPECT_EQ(edit->text().toStdString(), held.toStdString()) << Name(control) << " took \"" << text << "\"";
    EXPECT_FALSE(changed()) << Name(control) << " stored \"" << text << "\"";
    ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_TRUE(User::IsFocusIn(control)) << "Shift+Tab does not come back to " << Name(control);
  }
}

TEST_F(TabOrder, EveryNumericFieldRefusesTextThatIsNoNumber)
{
  int fields = 0;
  std::set<std::pair<std::string, std::string>> ranged; // the out-of-range cases met
  auto check = [&](const std::string& kind, QWidget* top, const std::function<bool()>& changed) {
    WalkByTab(top, [&](QWidget* control) {
      if (!EditsANumber(control))
        return;
      ++fields;
      const QString held = TypedTextOf(control)->text();
      const std::vector<const char*> refused = NumericFields::RefusedTexts(kind, held);
      if (refused.size() > NumericFields::NoNumbers().size())
        ranged.emplace(kind, held.toStdString());
      CheckRefusesNoNumbers(control, refused, changed);
    });
  };
  ForEachPane([&](const std::string& code, QWidget* top) {
    SCOPED_TRACE("pane of " + code);
    const auto changed = [this] { return activity->IsActivityDirty(); };
    check(code, top, changed);
    if (auto* tabs = top->findChild<QTabBar*>(); tabs && tabs->isVisible())
      for (int page = 1; page < tabs->count(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_TRUE(User::TabTo(tabs));
        ASSERT_TRUE(User::Press(Qt::Key_Right));
        ASSERT_TRUE(VelUI::QtTests::WaitUntil([tabs, page] { return tabs->currentIndex() == page; }));
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the page's layout
        check(code, top, changed);
      }
  }, true);
  // The dialogs edit a copy of their settings; what they show is what they would hand back.
  ForEachDialog([&](QWidget* dialog, const std::string& what) {
    SCOPED_TRACE(what);
    check(std::string(), dialog, [] { return false; });
  });
  EXPECT_GT(fields, 0) << "no numeric field met";
  for (const NumericFields::OutOfRange& c : NumericFields::OutOfRangeCases())
    EXPECT_EQ(ranged.count({c.kind, c.shown}), 1u) << c.kind << " shows no field \"" << c.shown << "\"";
}

// The table above is whole: every button of every step's pane (each tab page) whose text says it
// opens a dialog is in it.
TEST_F(TabOrder, EveryButtonOfAPaneThatOpensADialogIsInTheTable)
{
  ForEachPane([&](const std::string& code, QWidget* top) {
    auto* tabs = top->findChild<QTabBar*>();
    const int pages = tabs && tabs->isVisible() ? tabs->count() : 0;
    for (int page = pages > 0 ? 0 : -1; page < pages; ++page) {
      if (page >= 0) {
        tabs->setCurrentIndex(page);
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      }
      std::vector<QString> seen;
      for (QWidget* widget : top->findChildren<QWidget*>()) {
        const QString label = LabelOf(widget);
        if (!widget->isVisible() || !OpensADialog(label))
          continue;
        const int nth = static_cast<int>(std::count(seen.begin(), seen.end(), label));
        seen.push_back(label);
        const bool listed = std::any_of(DialogCases().begin(), DialogCases().end(), [&](const DialogCase& c) {
          return code == c.kind && (c.tab == page || c.tab == -1) && label == QString::fromUtf8(c.button) && nth == c.nth;
        });
        EXPECT_TRUE(listed) << code << " page " << page << ": \"" << label.toStdString() << "\" " << nth;
      }
    }
  });
}

// The dialogs that a settings dialog opens in turn, reached from the keyboard: the trapping
// pairs add a pair with the list's add button (Tab, Space), a double click on the pair opens its
// separations, whose add button adds one; Shift+Tab from its name to its colour swatch, which
// shows the focus, and Space opens the colour chooser. Each is walked by Tab.
TEST_F(TabOrder, TheDialogsOfSettingsDialogsAreReachedAndWalkedByTheKeyboard)
{
  Open("Trap", nullptr, 760, 620);
  if (HasFatalFailure())
    return;
  QWidget* top = WidgetOf(window->GetWindowPane())->window();
  auto* tabs = top->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  std::vector<std::string> walked;
  auto addButtonOf = [](QWidget* dialog) -> QWidget* {
    for (QWidget* widget : dialog->findChildren<QWidget*>())
      if (auto* pane = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget))
        if (auto* list = dynamic_cast<Halix::DynamicListPane*>(pane->GetPane()))
          return WidgetOf(list->GetAddButton());
    return nullptr;
  };
  auto close = [](QWidget* dialog) {
    if (QAbstractButton* cancel = ShownButton(dialog, "Cancel"))
      QMetaObject::invokeMethod(cancel, &QAbstractButton::click, Qt::QueuedConnection);
    else
      QMetaObject::invokeMethod(dialog, &QWidget::close, Qt::QueuedConnection);
  };
  VelUI::SetModalHook([&](QWidget* modal) {
    QWidget* dialog = modal->window();
    // Each dialog is closed as the hook returns, also after a failed assertion (its loop would
    // wait for ever).
    const auto closeDialog = qScopeGuard([&] { close(dialog); });
    const QString title = dialog->windowTitle().remove(QStringLiteral("[*]"));
    if (title == QStringLiteral("Trapping Pairs") && walked.empty()) {
      walked.push_back("pairs");
      QWidget* add = addButtonOf(dialog);
      ASSERT_NE(add, nullptr);
      ASSERT_TRUE(User::TabTo(add));
      ASSERT_TRUE(User::Press(Qt::Key_Space));
      auto* list = dynamic_cast<Halix::DynamicListPane*>(static_cast<VelUI::VelUIPaneWidgetQt*>(add)->GetPane()->GetParent());
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->GetListModel()->GetNumberOfItems(), 1) << "Space on the add button adds a pair";
      Halix::PaneListView* view = list->GetListView();
      for (double y = 0; y < 200; y += 2)
        if (view->GetIndex(VelSys::TemplatePoint<double>(y, 20.0), false) == 0) {
          view->DoClickAction(VelUI::VelUIPane::ClickActionParameters(VelSys::TemplatePoint<double>(y, 20.0), 0, 2));
          break;
        }
    } else if (title == QStringLiteral("Trapping Separations") && walked.size() == 1) {
      walked.push_back("separations");
      QWidget* add = addButtonOf(dialog);
      ASSERT_NE(add, nullptr);
      ASSERT_TRUE(User::TabTo(add));
      ASSERT_TRUE(User::Press(Qt::Key_Space));
      CheckTabWalk(dialog, "trapping separations");
      QWidget* swatch = nullptr;
      for (QWidget* widget : dialog->findChildren<QWidget*>())
        if (auto* pane = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget); pane && widget->isVisible())
          if (dynamic_cast<VelUI::VelUIPaneColorPatch*>(pane->GetPane()))
            swatch = widget;
      ASSERT_NE(swatch, nullptr) << "the added separation shows its colour";
      // Tab into the list opens the row's name, the first cell typed into; the swatch before it
      // is the stop Shift+Tab reaches from there.
      ASSERT_TRUE(User::TabTo(swatch, true));
      const QImage focused = swatch->grab().toImage();
      ASSERT_TRUE(User::TabTo(add));
      EXPECT_NE(swatch->grab().toImage(), focused) << "the focused swatch shows no focus frame";
      ASSERT_TRUE(User::TabTo(swatch, true));
      ASSERT_TRUE(User::Press(Qt::Key_Space));
    } else if (walked.size() == 2) {
      walked.push_back("colour");
      CheckTabWalk(dialog, "colour chooser");
    }
  });
  EXPECT_TRUE(User::Click(ShownControl(top, "Trapping Pairs\u2026")));
  VelUI::QtTests::WaitUntil([&] { return walked.size() == 3u; });
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  VelUI::SetModalHook(nullptr);
  EXPECT_EQ(walked, (std::vector<std::string>{"pairs", "separations", "colour"}));
  Close();
}

// Every list of a pane whose rows are typed into, named by its step's kind and its parameter.
const std::vector<TypedLists::TypedListCase>& TypedListCases()
{
  static const std::vector<TypedLists::TypedListCase> cases = {
    {"FitP PapL", "Tabloid", "300", "Tabloid", "850394"},
    {"LayV BasL", "Legal", nullptr, "Legal", nullptr},
    {"MScr NScA", "Spot 9", "15", "Spot 9", "15"},
    {"MoLa Llis", "Dies", nullptr, "Dies", nullptr},
    {"MoSp Slis", "Spot 9", "Cyan", "Spot 9", "Cyan"},
    {"ModP ValL", "Spot 9", "20", "Spot 9", "20"},
    {"OpnF POpi", "/OPI/low", "/OPI/high", "/OPI/low", "/OPI/high"},
    {"OpnF Pmap", "/Vol/Two", "smbtwo", "/Vol/Two", "smbtwo"},
    {"PLst Pmap", "/Vol/Two", "smbtwo", "/Vol/Two", "smbtwo"},
    {"ROLY ROLi", "Legal", nullptr, "Legal", nullptr},
    {"ROSP ROLi", "Spot 9", nullptr, "Spot 9", nullptr},
    {"ULnk ExKV", "Key9", "Value9", "Key9", "Value9"},
  };
  return cases;
}

// How often `text` stands as a whole stored text of the parameter `key` of a stored step.
int TimesStored(const Xml::Element& step, const std::string& key, const std::string& text)
{
  const Xml::Element* parameter = FrameworkTest::StoredParameter(step, key.c_str());
  std::string texts = "\n";
  if (parameter)
    TypedLists::StoredTexts(*parameter, texts);
  int times = 0;
  for (std::size_t at = texts.find("\n" + text + "\n"); at != std::string::npos;
       at = texts.find("\n" + text + "\n", at + 1))
    ++times;
  return times;
}

// "+" under each list of each pane opens the new row's first typed cell: what is typed lands
// there; Tab commits it and opens the next; Return ends the row; the stored step holds both.
TEST_F(TabOrder, EveryListsNewRowTakesTheTypingAndTabGoesOnToItsNextCell)
{
  std::set<std::string> met;
  ForEachPane([&](const std::string& code, QWidget* top) {
    auto* tabs = top->findChild<QTabBar*>();
    const int pages = tabs && tabs->isVisible() ? tabs->count() : 1;
    for (int page = 0; page < pages; ++page) {
      if (page > 0) {
        tabs->setCurrentIndex(page);
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      }
      for (Halix::DynamicListPane* list : TypedLists::AddableLists(top)) {
        const unsigned key = list->mLink ? list->mLink->mKey : 0;
        const std::string name = code + " " +
                                 std::string{static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                                             static_cast<char>(key >> 8), static_cast<char>(key)};
        SCOPED_TRACE(name);
        const std::string parameter = name.substr(name.size() - 4);
        const std::unique_ptr<Xml::Element> before = Commit();
        const auto found = std::find_if(TypedListCases().begin(), TypedListCases().end(),
                                        [&](const TypedLists::TypedListCase& c) { return name == c.list; });
        const bool inTable = found != TypedListCases().end();
        if (inTable)
          met.insert(name);
        bool typed = false;
        // Escape and Return in a new row are checked by the dialogs' walk, in modal windows.
        TypedLists::TypeNewRow(*list, inTable ? &*found : nullptr, typed, false);
        if (!typed)
          continue;
        const std::unique_ptr<Xml::Element> after = Commit();
        for (const char* stored : {found->firstStored, found->secondStored}) {
          if (stored) {
            EXPECT_EQ(TimesStored(*after, parameter, stored), TimesStored(*before, parameter, stored) + 1)
                << stored << " is not stored in the new row";
          }
        }
      }
    }
  });
  for (const TypedLists::TypedListCase& c : TypedListCases())
    EXPECT_TRUE(met.count(c.list)) << c.list << " was not met";
}

TEST_F(TabOrder, ThePreferencesTabThroughTheirControlsInVisualOrder)
{
  OpenPreferencesWindow();
  ASSERT_NE(PreferencesWindow::sPreferencesWindow, nullptr);
  QWidget* top = WidgetOf(PreferencesWindow::sPreferencesWindow->GetWindowPane())->window();
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([top] { return top->isVisible(); }));
  CheckTabWalk(top, "preferences");
  top->close();
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

} // namespace

