// Every input control of every activity pane, operated once as an operator does it in the
// editor window: a box ticked, another popup item or segment picked, another value typed with
// Return. Each must mark its step changed, and the list saved afterwards must differ from the
// one saved before in that step and in no other. Showing a step marks nothing. The test walks
// the registry and the panes' own widgets, so it grows with every kind and control.
#include "EveryControlWalk.h"

#include "Activities/Tests/TypedListWalk.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"

#include "KVF/KVFFramework.h"
#include "VelXml/OutStream.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace EveryControl;

class EveryControlTest : public WindowFixture {
protected:
  // A window shown tall enough that no pane scrolls (every control can be clicked where it is),
  // showing one step of the kind.
  static ProcessorSetupWindow* WindowWithStep(StepKernel::Activity* kind)
  {
    auto* window = new ProcessorSetupWindow;
    Show(window);
    Widget(window)->resize(1600, 2400);
    EXPECT_TRUE(DeliverPostedEvents()); // the layout it posted
    window->InsertWorkflowStep(0, kind);
    DeliverPostedEvents();
    return window;
  }

  // Ticks every box of the shown page of `pane` that is not ticked, as an operator does; what a
  // box opens is cancelled.
  static void TickEveryBox(ProcessorSetupWindow* window, QWidget* pane)
  {
    std::vector<QPointer<QCheckBox>> boxes;
    for (QWidget* control : Controls(pane))
      if (auto* box = qobject_cast<QCheckBox*>(control))
        boxes.emplace_back(box);
    for (const QPointer<QCheckBox>& box : boxes) {
      if (!box || !box->isVisible() || !box->isEnabled() || box->isChecked())
        continue;
      EXPECT_EQ(Operate(box), "") << Describe(box);
      CloseDialogs();
      if (!Widget(window)->isActiveWindow())
        Activate(window);
    }
  }
};

TEST_F(EveryControlTest, EachControlOfEachPaneChangesItsStepInTheSavedFile)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  TempFolder folder;
  int kindsWithPane = 0, operated = 0;
  for (unsigned id : WalkedKinds()) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    auto* window = WindowWithStep(kind);
    QWidget* pane = Widget(window->GetShownPane());
    if (!pane) {
      delete window;
      continue;
    }
    ++kindsWithPane;
    // A step of its own for each control of each page.
    std::vector<std::size_t> counts;
    for (int page = 0; page < PageCount(pane); ++page) {
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      counts.push_back(Controls(pane).size());
    }
    std::size_t total = 0;
    for (std::size_t count : counts)
      total += count;
    for (std::size_t more = 1; more < total; ++more)
      window->InsertWorkflowStep(window->GetNumberOfWorkflowSteps(), kind);
    const VelSys::FileSpec file = folder.File(name + ".pal");
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    const auto before = SavedSteps(file);
    ASSERT_EQ(before.size(), std::max<std::size_t>(total, 1)) << name;
    // Showing a step is no edit of it, nor of the one shown before.
    for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row) {
      ShowRow(window, row);
      EXPECT_FALSE(window->IsDirty()) << name << " step " << row << ": showing it marks the list changed";
    }

    std::vector<std::string> changed(before.size()); // what was operated on each step
    int row = 0;
    for (int page = 0; page < static_cast<int>(counts.size()); ++page)
      for (std::size_t index = 0; index < counts[static_cast<std::size_t>(page)]; ++index, ++row) {
        std::ostringstream where;
        where << name << " page " << page << " control " << index;
        pane = ShowRow(window, row);
        // What the step shown before holds now counts as saved: only this control's change marks.
        window->SetDirty(false);
        ASSERT_TRUE(ShowPage(pane, page)) << where.str();
        const std::vector<QWidget*> controls = Controls(pane);
        ASSERT_EQ(controls.size(), counts[static_cast<std::size_t>(page)]) << where.str()
                                                                           << ": a new step shows other controls";
        where << " (" << Describe(controls[index]) << ")";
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
        EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); })) << where.str() << ": the step is not marked changed";
        changed[static_cast<std::size_t>(row)] = where.str();
      }
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());

    const auto after = SavedSteps(file);
    ASSERT_EQ(after.size(), before.size()) << name;
    for (std::size_t step = 0; step < after.size(); ++step) {
      if (!changed[step].empty())
        EXPECT_FALSE(after[step]->equals(*before[step])) << changed[step] << ": the saved step is as before";
      else
        EXPECT_TRUE(after[step]->equals(*before[step])) << name << " step " << step << ": changed, nothing operated";
    }
  }
  if (auto totals = WalkTotals({{"kinds with a pane", kindsWithPane}, {"operated", operated}})) {
    EXPECT_GT((*totals)["kinds with a pane"], 30);
    EXPECT_GT((*totals)["operated"], 300);
  }
  VelUI::SetModalHook(nullptr);
}

// Whether the first row of the list shows a cell typed into.
bool TakesTyping(Halix::DynamicListPane& list)
{
  const auto& rows = list.GetListView()->GetFrame()->GetPaneCache();
  if (rows.empty() || TypedLists::RowCount(list) < 1)
    return false;
  for (VelUI::VelUIPane* cell : rows.front())
    if (VelUI::FindCellEditor(cell))
      return true;
  return false;
}

// Every list of every pane whose rows are typed into is reached by Tab alone, from its "+" round
// the window and back by Shift+Tab, and the first key typed after the Tab lands in one of its
// cells (TypedLists::TabIntoList). A list without rows gets one from "+" first (Tab keeps it).
TEST_F(EveryControlTest, EveryListOfEachPaneTakesTheFirstKeyAfterTheTabThatReachedIt)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  Tally reached;
  for (unsigned id : WalkedKinds()) {
    const std::string name = KVFFramework::KeyTypeToString(id);
    auto* window = WindowWithStep(Kind(id));
    QWidget* pane = Widget(window->GetShownPane());
    for (int page = 0; pane && page < PageCount(pane); ++page) {
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      const std::vector<Halix::DynamicListPane*> lists = TypedLists::AddableLists(pane);
      for (std::size_t index = 0; index < lists.size(); ++index) {
        const std::string where = name + " page " + std::to_string(page) + " list " + std::to_string(index);
        SCOPED_TRACE(where);
        Halix::DynamicListPane& list = *lists[index];
        if (TypedLists::RowCount(list) == 0) {
          ASSERT_TRUE(User::Click(TypedLists::WidgetOfPane(list.GetAddButton())));
          ASSERT_TRUE(DeliverPostedEvents());
          CloseDialogs();
          if (!TypedLists::TypingIn(list))
            continue; // its rows take no typing (root folders)
          ASSERT_TRUE(User::Press(Qt::Key_Tab));
          ASSERT_TRUE(DeliverPostedEvents());
        }
        if (!TakesTyping(list))
          continue;
        TypedLists::TabIntoList(list);
        reached[where] = 1;
      }
    }
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
  }
  // The folder mappings of the document opening kinds, the papers of Fit to Paper and more.
  if (auto totals = WalkTotals(reached)) {
    EXPECT_GE(totals->size(), 4u);
  }
  VelUI::SetModalHook(nullptr);
}

// The places of the parameters that differ between two saved forms of a step; nullopt when
// they hold different numbers of parameters.
std::optional<std::set<std::size_t>> DifferingParameters(const Xml::Element& one, const Xml::Element& other)
{
  const std::size_t count = one.getChildElementCount();
  if (other.getChildElementCount() != count)
    return std::nullopt;
  std::set<std::size_t> differing;
  for (std::size_t i = 0; i < count; ++i)
    if (!one.getChildElement(i)->equals(*other.getChildElement(i)))
      differing.insert(i);
  return differing;
}

// A parameter as the file holds it.
std::string Text(const Xml::Element& element)
{
  Xml::StringOutStream text;
  element.toStream(text);
  return text.GetString();
}

// Every number field of every pane (a number alone or with its unit), changed and then given back
// the very text it showed: the step is saved as before, whatever the unit rounds (a length stored
// in internal units, shown in millimetres with two decimals, reads back as a nearby unit). A field
// whose change moves other values too takes those as the operator's choice, which typing the
// number back does not take back: a Full Step and Repeat size switches the repeat to fill size, a
// Vectorize margin chooses the custom precision. For such a field its own parameters, those that a
// second change moves again, come back as stored (with them the values that follow them, as the
// rule sheet's optional distances follow its trap distance); the others stay as the change left them
// or come back too. Every parameter the change left alone is as before.
TEST_F(EveryControlTest, EachFieldGivenBackTheTextItShowedLeavesItsListUnchanged)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  // A number, alone or with its unit.
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)(\\s*[^\\d\\s.].*)?$"));
  TempFolder folder;
  int fields = 0, movingOthers = 0;
  for (unsigned id : WalkedKinds()) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    auto* window = WindowWithStep(kind);
    QWidget* pane = Widget(window->GetShownPane());
    if (!pane) {
      delete window;
      continue;
    }
    const VelSys::FileSpec file = folder.File(name + ".pal");
    const auto saved = [&] {
      EXPECT_TRUE(window->SaveWorkflowSteps(file)) << name;
      auto steps = SavedSteps(file);
      return steps.empty() ? std::unique_ptr<Xml::Element>() : std::move(steps.front());
    };
    for (int page = 0; page < PageCount(pane); ++page) {
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      // The fields as a new step shows them, then those its boxes enable.
      std::set<QWidget*> walked;
      for (const bool ticked : {false, true}) {
        if (ticked)
          TickEveryBox(window, pane);
        for (std::size_t index = 0;; ++index) {
          const std::vector<QWidget*> controls = Controls(pane);
          if (index >= controls.size())
            break;
          QWidget* field = controls[index];
          if (!walked.insert(field).second)
            continue;
          auto* combo = qobject_cast<QComboBox*>(field);
          QLineEdit* edit = combo ? (combo->isEditable() && combo->count() < 2 ? combo->lineEdit() : nullptr)
                                  : qobject_cast<QLineEdit*>(field);
          if (!edit || !number.match(edit->text()).hasMatch())
            continue;
          const std::string where =
              name + " page " + std::to_string(page) + (ticked ? " (boxes ticked) " : " ") + Describe(field);
          const QString shown = edit->text();
          const auto before = saved();
          ASSERT_TRUE(before) << where;
          if (!Operate(field).empty())
            continue; // the walk above says why
          const auto changed = saved();
          ASSERT_TRUE(changed) << where;
          const auto moved = DifferingParameters(*before, *changed);
          ASSERT_TRUE(moved) << where << ": the change adds or drops parameters";
          std::set<std::size_t> own = *moved;
          if (moved->size() > 1) {
            ++movingOthers;
            ASSERT_TRUE(QPointer<QLineEdit>(edit)) << where << ": the field went with its change";
            ASSERT_EQ(Operate(field), "") << where << ": a second change";
            const auto again = saved();
            ASSERT_TRUE(again) << where;
            own = DifferingParameters(*changed, *again).value_or(std::set<std::size_t>());
            EXPECT_FALSE(own.empty()) << where << ": a second change moves nothing";
          }
          ASSERT_TRUE(QPointer<QLineEdit>(edit)) << where << ": the field went with its change";
          // Typed over the whole text.
          ASSERT_TRUE(User::Retype(field, shown, Qt::Key_Return)) << where;
          DeliverPostedEvents();
          const auto back = saved();
          ASSERT_TRUE(back) << where;
          ASSERT_EQ(back->getChildElementCount(), before->getChildElementCount()) << where;
          ++fields;
          for (std::size_t i = 0; i < before->getChildElementCount(); ++i) {
            const Xml::Element& was = *before->getChildElement(i);
            const Xml::Element& is = *back->getChildElement(i);
            const bool linked = moved->count(i) != 0 && own.count(i) == 0;
            if (is.equals(was) || (linked && is.equals(*changed->getChildElement(i))))
              continue;
            ADD_FAILURE() << where << ": \"" << shown.toStdString() << "\" typed back leaves the list changed: was "
                          << Text(was) << ", is " << Text(is);
          }
        }
      }
    }
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
  }
  if (auto totals = WalkTotals({{"fields", fields}, {"moving others", movingOthers}})) {
    EXPECT_GT((*totals)["fields"], 30);
    EXPECT_GT((*totals)["moving others"], 0);
  }
  VelUI::SetModalHook(nullptr);
}

} // namespace

namespace {

// Every text a widget of `root`'s window shows: labels, fields, combo boxes with their items,
// buttons, group and tab titles, tooltips.
std::vector<QString> ShownTexts(QWidget* root)
{
  std::vector<QString> texts{root->window()->windowTitle()};
  for (QWidget* widget : root->window()->findChildren<QWidget*>()) {
    texts.push_back(widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget))
      texts.push_back(label->text());
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
      texts.push_back(edit->text());
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      texts.push_back(combo->currentText());
      for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      texts.push_back(button->text());
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
      texts.push_back(group->title());
    else if (auto* bar = qobject_cast<QTabBar*>(widget))
      for (int i = 0; i < bar->count(); ++i)
        texts.push_back(bar->tabText(i));
  }
  return texts;
}

// Every text value of a kind's step holds a URL with a password, as a list may: opened, no widget
// of its pane shows the password, on any page (the values show masked where they show).
TEST_F(EveryControlTest, NoWidgetOfAnyPaneShowsThePasswordOfAUrlItsStepHolds)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  const std::string url = "smb://op:Pw9Secret@server/share/";
  const QString password = QStringLiteral("Pw9Secret");
  static const std::regex textValue(
      "(<Preference [^>]*Type=\"(?:Unicode)?Text\"[^>/]*>)\\s*<Value(?:/>|>[^<]*</Value>)");
  TempFolder folder;
  int kindsWithTexts = 0, masked = 0;
  for (unsigned id : WalkedKinds()) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    const VelSys::FileSpec file = folder.File(name + ".pal");
    auto* window = WindowWithStep(kind);
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
    const std::string bytes = ReadBytes(file);
    const std::string stored = std::regex_replace(bytes, textValue, "$1<Value>" + url + "</Value>");
    if (stored == bytes)
      continue;
    ++kindsWithTexts;
    WriteBytes(file, stored);
    window = new ProcessorSetupWindow;
    Show(window);
    Widget(window)->resize(1600, 2400);
    ASSERT_TRUE(window->LoadWorkflowSteps(file)) << name;
    QWidget* pane = ShowRow(window, 0);
    for (int page = 0; pane && page < PageCount(pane); ++page) {
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      bool showsMask = false;
      for (const QString& text : ShownTexts(pane)) {
        EXPECT_FALSE(text.contains(password)) << name << " page " << page << ": " << text.toStdString();
        showsMask = showsMask || text.contains(QStringLiteral("op:***@server"));
      }
      masked += showsMask ? 1 : 0;
    }
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
  }
  if (auto totals = WalkTotals({{"kinds with texts", kindsWithTexts}, {"pages showing a masked URL", masked}})) {
    EXPECT_GT((*totals)["kinds with texts"], 10);
    EXPECT_GT((*totals)["pages showing a masked URL"], 5);
  }
  VelUI::SetModalHook(nullptr);
}

} // namespace
