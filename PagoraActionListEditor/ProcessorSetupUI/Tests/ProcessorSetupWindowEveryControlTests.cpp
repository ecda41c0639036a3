// Every input control of every activity pane, operated once as an operator does it in the
// editor window: a box ticked, another popup item or segment picked, another value typed with
// Return. Each must mark its step changed and reach the saved file. The test walks the registry
// and the panes' own widgets, so it grows with every kind and control.
#include "ProcessorSetupWindowTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include "KVF/KVFFramework.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include <map>
#include <sstream>

namespace {

using namespace WindowTest;
using VelSys::FourCC;
namespace User = VelUI::QtTests::User;

bool InsideItemView(const QWidget* widget)
{
  for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(up))
      return true;
  return false;
}

// The controls an operator can operate on the page now shown, in the order of the widget tree.
std::vector<QWidget*> Controls(QWidget* pane)
{
  std::vector<QWidget*> found;
  for (QWidget* widget : pane->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(pane->window()) || !widget->isEnabled() || InsideItemView(widget))
      continue;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // The edit of a combo box is typed into through the box, which keeps the focus.
      if (!edit->isReadOnly() && !qobject_cast<QComboBox*>(edit->parentWidget()))
        found.push_back(widget);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      if (combo->isEditable() || combo->count() > 1)
        found.push_back(widget);
    } else if (qobject_cast<QCheckBox*>(widget)) {
      found.push_back(widget);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      if (!radio->isChecked())
        found.push_back(widget);
    } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
      // Segments; a disclosure triangle (an arrow) only shows or hides more controls.
      if (tool->isCheckable() && !tool->isChecked() && tool->arrowType() == Qt::NoArrow)
        found.push_back(widget);
    }
  }
  return found;
}

// The widget, with its tooltip when it shows no text (image segments).
std::string Describe(const QWidget* widget)
{
  QString text = User::Describe(widget);
  if (!widget->toolTip().isEmpty())
    text += QStringLiteral(" [%1]").arg(widget->toolTip());
  return text.toStdString();
}

constexpr const char* kNothingToOperate = "nothing to operate";

// Operates the control once; answers what went wrong, or nothing.
std::string Operate(QWidget* widget)
{
  auto* combo = qobject_cast<QComboBox*>(widget);
  // A combo box with a list is operated by picking from it; one without is typed into.
  const bool typed = !combo || (combo->isEditable() && combo->count() < 2);
  if (auto* edit = !typed ? nullptr : combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget)) {
    const QString before = edit->text();
    for (bool down : {false, true}) {
      if (auto typed = User::Retype(widget, OtherText(before, down)); !typed)
        return typed.message();
      DeliverPostedEvents();
      if (edit->text() != before)
        return {};
    }
    // A combo box that takes only the names of its (empty) list leaves nothing to operate.
    if (combo)
      return kNothingToOperate;
    return "neither value is taken: shows \"" + edit->text().toStdString() + "\"";
  }
  if (combo) {
    const int before = combo->currentIndex();
    if (auto clicked = User::Click(combo); !clicked)
      return clicked.message();
    WaitUntil([combo] { return combo->view()->isVisible(); });
    if (auto moved = User::Press(before + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up); !moved)
      return moved.message();
    if (auto chosen = User::Press(Qt::Key_Return); !chosen)
      return chosen.message();
    WaitUntil([combo, before] { return combo->currentIndex() != before; });
    return combo->currentIndex() != before ? std::string() : "no other item can be picked";
  }
  auto* button = qobject_cast<QAbstractButton*>(widget);
  const bool before = button->isChecked();
  // Near the left edge: a box stretched by its layout answers only on its box and title.
  const QPoint at = qobject_cast<QToolButton*>(widget) ? QPoint() : QPoint(6, widget->height() / 2);
  if (auto clicked = User::Click(widget, at); !clicked)
    return clicked.message();
  WaitUntil([button, before] { return button->isChecked() != before; });
  return button->isChecked() != before ? std::string() : "the click changes nothing";
}

// Closes what an operation may have opened: sheets and modal dialogs are cancelled.
void CloseDialogs()
{
  for (int round = 0; round < 3; ++round) {
    bool closed = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->windowModality() == Qt::NonModal)
        continue;
      if (auto* dialog = qobject_cast<QDialog*>(top))
        dialog->reject();
      else
        top->close();
      closed = true;
    }
    if (!closed)
      return;
    DeliverPostedEvents();
  }
}

QTabBar* PageBar(QWidget* pane)
{
  for (QTabBar* bar : pane->findChildren<QTabBar*>())
    if (bar->isVisibleTo(pane->window()))
      return bar;
  return nullptr;
}

::testing::AssertionResult ShowPage(QWidget* pane, int page)
{
  QTabBar* bar = PageBar(pane);
  if (!bar || page == bar->currentIndex())
    return ::testing::AssertionSuccess();
  auto clicked = User::Click(bar, bar->tabRect(page).center());
  if (clicked)
    WaitUntil([bar, page] { return bar->currentIndex() == page; });
  return clicked;
}

// A step element with the unique identifier and label of another, for comparing values.
std::unique_ptr<Xml::Element> Comparable(const Xml::Element& step)
{
  std::unique_ptr<Xml::Element> copy = step.clone();
  copy->removeAttribute("UniqueID");
  copy->removeAttribute("Label");
  return copy;
}

struct Operated {
  std::string where; // kind, page, control
  int row;           // of its step in the list
};

class EveryControlTest : public WindowFixture {};

TEST_F(EveryControlTest, EachControlOfEachPaneMarksItsStepAndReachesTheFile)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  const std::vector<unsigned> ids = EveryProgramKind();
  TempFolder folder;
  int kindsWithPane = 0, operated = 0;
  for (unsigned id : ids) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    auto* window = new ProcessorSetupWindow;
    Show(window);
    // Tall enough that no pane scrolls: every control can be clicked where it is.
    Widget(window)->resize(1600, 2400);
    ASSERT_TRUE(DeliverPostedEvents()); // the layout it posted
    std::vector<Operated> done;
    const auto addStep = [&] {
      window->InsertWorkflowStep(window->GetNumberOfWorkflowSteps(), kind);
      DeliverPostedEvents();
      return Widget(window->GetShownPane());
    };
    QWidget* pane = addStep();
    if (!pane) {
      delete window;
      continue;
    }
    ++kindsWithPane;
    QTabBar* bar = PageBar(pane);
    const int pages = bar ? bar->count() : 1;
    bool first = true;
    for (int page = 0; page < pages; ++page) {
      if (!first)
        pane = addStep();
      first = false;
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      const std::size_t count = Controls(pane).size();
      for (std::size_t index = 0; index < count; ++index) {
        std::ostringstream where;
        where << name << " page " << page << " control " << index;
        if (index > 0)
          pane = addStep();
        ASSERT_TRUE(ShowPage(pane, page)) << where.str();
        const std::vector<QWidget*> controls = Controls(pane);
        ASSERT_EQ(controls.size(), count) << where.str() << ": a new step shows other controls";
        where << " (" << Describe(controls[index]) << ")";
        window->SetDirty(false);
        const std::string failed = Operate(controls[index]);
        CloseDialogs();
        if (!Widget(window)->isActiveWindow())
          Activate(window);
        if (failed == kNothingToOperate)
          continue;
        ++operated;
        if (!failed.empty()) {
          ADD_FAILURE() << where.str() << ": " << failed;
          continue;
        }
        EXPECT_TRUE(window->IsDirty()) << where.str() << ": the step is not marked changed";
        done.push_back({where.str(), window->GetNumberOfWorkflowSteps() - 1});
      }
    }
    const VelSys::FileSpec file = folder.File(name + ".pal");
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());

    const WorkflowStep defaults(kind, nullptr, true);
    const std::unique_ptr<Xml::Element> expected = Comparable(*defaults.GetXml());
    auto loaded = ActionListFile::Load(file);
    ASSERT_TRUE(loaded) << name;
    for (const Operated& o : done) {
      ASSERT_LT(o.row, static_cast<int>(loaded->size())) << o.where;
      EXPECT_FALSE(Comparable(*(*loaded)[static_cast<std::size_t>(o.row)]->GetXml())->equals(*expected))
        << o.where << ": the saved step holds the defaults";
    }
  }
  EXPECT_GT(kindsWithPane, 30);
  EXPECT_GT(operated, 300);
  VelUI::SetModalHook(nullptr);
}

} // namespace

// Qt's font and desktop-bus libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
