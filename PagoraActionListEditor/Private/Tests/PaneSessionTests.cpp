// Operator sessions with the parameter panes: the program started on a list, steps clicked in
// the step list, one parameter edited in each pane as a user edits it (typed, ticked, chosen),
// steps switched, the list saved, closed and opened again; a list emptied and a refused text.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "Private/Source/ActionListEditorApplication.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Activities/Tests/NumericFieldCases.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "VelUI/Core/VelUISubPaneIterator.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "ProcessorSetupUI/Tests/StepDamageTestSupport.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

// The "pws.activity" elements of a file, as written.
std::vector<std::string> StepElements(const std::string& text)
{
  std::vector<std::string> elements;
  for (std::size_t at = text.find("<pws.activity "); at != std::string::npos; at = text.find("<pws.activity ", at + 1)) {
    const std::size_t end = text.find("</pws.activity>", at);
    elements.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return elements;
}

// The "Preference" element of parameter `key` in a stored step, or "" when it is not there.
std::string StoredParameter(const std::string& step, const std::string& key)
{
  const std::size_t at = step.find("<Preference Key=\"" + key + "\"");
  if (at == std::string::npos)
    return {};
  const std::size_t end = step.find("</Preference>", at);
  return step.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

QWidget* ShownPane(ProcessorSetupWindow* window)
{
  return window->GetShownPane() ? WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetShownPane())) : nullptr;
}

// The visible widget of the shown pane that a user reads as `anchor`: a label or a button
// with that text.
QWidget* Anchor(QWidget* pane, const QString& anchor)
{
  if (!pane)
    return nullptr;
  for (QWidget* widget : pane->findChildren<QWidget*>()) {
    if (!widget->isVisible())
      continue;
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->text() == anchor)
      return widget;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->text().remove(QLatin1Char('&')) == anchor)
      return widget;
  }
  return nullptr;
}

// The control of class T that stands on the anchor's row, nearest to its right: the field a
// user means by "the field beside Rotation:". The anchor itself when it is a T.
template <class T>
T* Beside(QWidget* pane, const QString& anchor)
{
  QWidget* label = Anchor(pane, anchor);
  if (!label)
    return nullptr;
  if (auto* itself = qobject_cast<T*>(label))
    return itself;
  const QRect at(label->mapTo(pane, QPoint(0, 0)), label->size());
  T* nearest = nullptr;
  int distance = 0;
  for (T* control : pane->findChildren<T*>()) {
    if (!control->isVisible())
      continue;
    const QRect where(control->mapTo(pane, QPoint(0, 0)), control->size());
    if (where.left() < at.right() || where.center().y() < at.top() || where.center().y() > at.bottom())
      continue;
    if (!nearest || where.left() - at.right() < distance) {
      nearest = control;
      distance = where.left() - at.right();
    }
  }
  return nearest;
}

// The window a user clicks becomes the active one; the offscreen platform has no window manager
// to do it, and an inactive window gets no focus changes.
void Activate(ProcessorSetupWindow* window)
{
  // The server check a second after the window shows may put up a sheet: the operator has
  // dismissed it before working in the window.
  WaitForConnectionSheets();
  QWidget* top = WidgetOf(window);
  if (!top->isActiveWindow()) {
    QApplication::setActiveWindow(top);
    WaitUntil([top] { return top->isActiveWindow(); });
  }
}

// A click on a row of the step list, in its action column.
void ClickRow(ProcessorSetupWindow* window, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  Activate(window);
  VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const int height = frame->GetRowHeight();
  QTest::mouseClick(WidgetOf(static_cast<const VelUI::VelUIPane*>(frame)), Qt::LeftButton, modifiers,
                    QPoint(40, row * height + height / 2));
}

// Waits until the keys go to the window's step list, the clicked row selected; says where they
// go otherwise.
::testing::AssertionResult WaitUntilStepListHasFocus(ProcessorSetupWindow* window)
{
  QWidget* list = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList()->GetFrame()));
  if (WaitUntil([&] { return VelUI::QtTests::User::IsFocusIn(list) && window->GetStepSelection()->GetSize() > 0; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the keys go to "
                                       << VelUI::QtTests::User::Describe(QApplication::focusWidget()).toStdString();
}

// Clicks the row and waits for its step's pane.
bool ShowStep(ProcessorSetupWindow* window, int row)
{
  ClickRow(window, row);
  return WaitUntil([&] {
    return window->GetNumberOfWorkflowSteps() > row && window->GetShownStep() == window->GetWorkflowStep(row) &&
           ShownPane(window) && ShownPane(window)->isVisible();
  });
}

// One edit, as a user makes it, in the pane of one kind of step.
enum class Edit { Type, Tick, Choose };

struct Case {
  const char* kind;    // the step's "Key"
  Edit edit;
  const char* anchor;  // the label or the title the user goes by
  const char* input;   // typed or chosen; nothing for a tick
  const char* shown;   // what the control shows afterwards
  const char* key;     // the parameter the edit changes
};

const Case kCases[] = {
    {"PSOu", Edit::Choose, "Orientation:", "Turn left", "Turn left", "Pori"},
    {"PDFo", Edit::Tick, "Add notes", "", "on", "Note"},
    {"Trap", Edit::Type, "Into color:", "0.05", "0.05 mm", "DCol"},
    {"SRFu", Edit::Type, "Count", "3", "3", "NCoV"},
    {"Trnf", Edit::Type, "Rotation:", "90", "90", "Angl"},
};

// What the case's control shows now in the window's pane; "<none>" without the control.
QString Shown(ProcessorSetupWindow* window, const Case& c)
{
  QWidget* pane = ShownPane(window);
  switch (c.edit) {
  case Edit::Type:
    if (auto* field = Beside<QLineEdit>(pane, c.anchor))
      return field->text();
    break;
  case Edit::Tick:
    if (auto* box = Beside<QCheckBox>(pane, c.anchor))
      return box->isChecked() ? "on" : "off";
    break;
  case Edit::Choose:
    if (auto* popup = Beside<QComboBox>(pane, c.anchor))
      return popup->currentText();
    break;
  }
  return "<none>";
}

// Makes the case's edit in the window's pane through the Qt layer.
void MakeEdit(ProcessorSetupWindow* window, const Case& c)
{
  Activate(window);
  QWidget* pane = ShownPane(window);
  switch (c.edit) {
  case Edit::Type: {
    auto* field = Beside<QLineEdit>(pane, c.anchor);
    ASSERT_NE(field, nullptr) << c.kind;
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, c.input)) << c.kind;
    break;
  }
  case Edit::Tick: {
    auto* box = Beside<QCheckBox>(pane, c.anchor);
    ASSERT_NE(box, nullptr) << c.kind;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    break;
  }
  case Edit::Choose: {
    auto* popup = Beside<QComboBox>(pane, c.anchor);
    ASSERT_NE(popup, nullptr) << c.kind;
    QTest::mouseClick(popup, Qt::LeftButton);
    QAbstractItemView* list = popup->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); })) << c.kind;
    // The open list takes no release that comes within a double click of the opening click.
    TurnLoop(QApplication::doubleClickInterval() + 100);
    const int index = popup->findText(c.input);
    QStringList items;
    for (int i = 0; i < popup->count(); ++i)
      items << popup->itemText(i);
    ASSERT_GE(index, 0) << c.kind << " " << items.join("|").toStdString();
    // A busy machine can let the list swallow the click as part of the opening one: as a user
    // would, click the item again while the list stays open.
    for (int attempt = 0; attempt < 3 && list->isVisible(); ++attempt) {
      const QRect item = list->visualRect(list->model()->index(index, 0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
      ASSERT_TRUE(DeliverPostedEvents()); // the click closes the list, unless it was swallowed
    }
    EXPECT_TRUE(WaitUntil([list] { return !list->isVisible(); })) << c.kind;
    EXPECT_EQ(popup->currentText().toStdString(), c.input) << c.kind;
    break;
  }
  }
  EXPECT_TRUE(DeliverPostedEvents());
}

} // namespace

TEST(PaneSession, EditsOneParameterOfEachKindSwitchesSavesAndFindsTheEditsAgain)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "panes" / "output and geometry.pal";
  fs::remove_all(file.parent_path());
  std::vector<std::string> kinds;
  for (const Case& c : kCases)
    kinds.push_back(c.kind);
  kinds.push_back("PDFo"); // looked at, never edited
  WriteFile(file, ActionListText(kinds));
  const std::vector<std::string> before = StepElements(ReadFile(file));
  const int count = static_cast<int>(std::size(kCases));
  ASSERT_EQ(before.size(), kinds.size());

  std::map<std::string, std::string> afterEdit, afterSwitch, afterReopen;
  bool saved = false, reopened = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), count + 1);
    for (int row = 0; row < count; ++row) {
      const Case& c = kCases[row];
      ASSERT_TRUE(ShowStep(window, row)) << c.kind;
      MakeEdit(window, c);
      afterEdit[c.kind] = Shown(window, c).toStdString();
      // Another step, then back.
      ASSERT_TRUE(ShowStep(window, count));
      ASSERT_TRUE(ShowStep(window, row)) << c.kind;
      afterSwitch[c.kind] = Shown(window, c).toStdString();
    }
    // Made as narrow as it goes, the window keeps the pane's area inside it; the wide pane
    // scrolls sideways.
    QWidget* top = WidgetOf(window);
    window->SetSize(static_cast<unsigned int>(top->minimumWidth()), 620);
    ASSERT_TRUE(ShowStep(window, 1));
    QWidget* area = ShownPane(window)->parentWidget()->parentWidget();
    ASSERT_TRUE(DeliverPostedEvents()); // laid out
    EXPECT_LE(area->mapTo(top, QPoint(area->width(), 0)).x(), top->width());
    bool sideways = false;
    for (QScrollBar* bar : area->findChildren<QScrollBar*>())
      sideways = sideways || (bar->isVisible() && bar->orientation() == Qt::Horizontal && bar->maximum() > 0);
    EXPECT_TRUE(sideways);

    EXPECT_TRUE(WaitUntil([&] { return window->IsDirty(); }));
    Press(window, Qt::Key_S, Qt::ControlModifier);
    saved = WaitUntil([&] { return !window->IsDirty(); });

  });
  // The program ends and starts again on the saved list.
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* again = FrontEditor();
    reopened = again->GetNumberOfWorkflowSteps() == count + 1;
    ASSERT_TRUE(reopened);
    for (int row = 0; row < count; ++row) {
      ASSERT_TRUE(ShowStep(again, row)) << kCases[row].kind;
      afterReopen[kCases[row].kind] = Shown(again, kCases[row]).toStdString();
    }
    ASSERT_TRUE(ShowStep(again, count));
  });
  EXPECT_TRUE(saved);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();

  const std::vector<std::string> after = StepElements(ReadFile(file));
  ASSERT_EQ(after.size(), before.size());
  for (int row = 0; row < count; ++row) {
    const Case& c = kCases[row];
    EXPECT_EQ(afterEdit[c.kind], c.shown) << c.kind;
    EXPECT_EQ(afterSwitch[c.kind], c.shown) << c.kind;
    EXPECT_EQ(afterReopen[c.kind], c.shown) << c.kind;
    const std::string stored = StoredParameter(after[row], c.key);
    EXPECT_FALSE(stored.empty()) << c.kind;
    EXPECT_NE(stored, StoredParameter(before[row], c.key)) << c.kind;
  }
  // The step that was only looked at is written back exactly as it was read.
  EXPECT_EQ(after[count], before[count]);
}

// Each kind's step, twice: as this program writes it, and with what lists made elsewhere hold
// beside its values and parameters (StepDamage::WithWhatStandsBeside). The same edit in both, then
// Ctrl+S: the second keeps all that stands beside, and differs from the first in nothing else.
TEST(PaneSession, AnEditSavedWithCtrlSKeepsWhatStandsBesideTheValues)
{
  ClearPreferences();
  ProcessorActionLibInitialize();
  const fs::path file = TemporaryHome() / "beside" / "edited.pal";
  fs::remove_all(file.parent_path());
  std::vector<std::string> kinds;
  for (const Case& c : kCases)
    kinds.push_back(c.kind);
  WriteFile(file, ActionListText(kinds));
  auto plain = ActionListFile::Load(Spec(file));
  ASSERT_TRUE(plain && plain->size() == kinds.size());
  WorkflowStepList twins;
  for (const auto& step : *plain) {
    twins.push_back(std::make_unique<WorkflowStep>(step->GetPrototype(), step->GetXml()->clone(), false));
    twins.push_back(std::make_unique<WorkflowStep>(step->GetPrototype(),
                                                   StepDamage::WithWhatStandsBeside(*step->GetXml()), false));
  }
  ASSERT_TRUE(ActionListFile::Save(twins, Spec(file)));

  bool saved = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), static_cast<int>(twins.size()));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      for (int twin : {0, 1}) {
        ASSERT_TRUE(ShowStep(window, static_cast<int>(2 * i) + twin)) << kCases[i].kind;
        MakeEdit(window, kCases[i]);
      }
    }
    Press(window, Qt::Key_S, Qt::ControlModifier);
    saved = WaitUntil([&] { return !window->IsDirty(); });
  });
  EXPECT_TRUE(saved);
  EXPECT_EQ(UnexpectedDialogs(), 0);

  const auto after = ActionListFile::Load(Spec(file));
  ASSERT_TRUE(after && after->size() == twins.size());
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Xml::Element& edited = *(*after)[2 * i]->GetXml();
    const Xml::Element& beside = *(*after)[2 * i + 1]->GetXml();
    EXPECT_FALSE(edited.equals(*twins[2 * i]->GetXml())) << kCases[i].kind << ": the edit is not in the file";
    std::unique_ptr<Xml::Element> expected = StepDamage::WithWhatStandsBeside(edited);
    expected->setAttribute("UniqueID", StepDamage::Text(beside, "UniqueID"));
    EXPECT_TRUE(beside.equals(*expected)) << kCases[i].kind;
  }
}

TEST(PaneSession, AddsAStepFromTheLibraryByDoubleClickEditsItSavesAndFindsItAgain)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "library" / "turned.pal";
  fs::remove_all(file.parent_path());
  fs::create_directories(file.parent_path());
  const Case& transform = kCases[4];
  bool added = false, saved = false;
  std::string afterEdit, afterReopen;
  RunProgram({}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 0);
    Activate(window);
    // The library narrowed to the activity by its search field, and the entry double-clicked.
    QLineEdit* search = nullptr;
    for (QLineEdit* field : WidgetOf(window)->findChildren<QLineEdit*>())
      if (field->placeholderText() == "Filter actions" && field->isVisible())
        search = field;
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(search, "Transform"));
    VelUI::VelUIPaneListView* actions = window->GetLibraryPane()->GetActionList();
    ASSERT_TRUE(DeliverPostedEvents()); // the list shows what the filter keeps
    const int height = actions->GetFrame()->GetRowHeight();
    QWidget* frame = WidgetOf(static_cast<const VelUI::VelUIPane*>(actions->GetFrame()));
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(30, height / 2));
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(30, height / 2));
    added = WaitUntil([&] {
      return window->GetNumberOfWorkflowSteps() == 1 && window->GetShownStep() == window->GetWorkflowStep(0) &&
             ShownPane(window) && ShownPane(window)->isVisible();
    });
    ASSERT_TRUE(added);
    MakeEdit(window, transform);
    afterEdit = Shown(window, transform).toStdString();
    // A new list is saved through the save dialog.
    AnswerDialogs({ChooseFile(file)});
    Press(window, Qt::Key_S, Qt::ControlModifier);
    saved = WaitUntil([&] { return !window->IsDirty() && fs::exists(file); });
  });
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* again = FrontEditor();
    ASSERT_EQ(again->GetNumberOfWorkflowSteps(), 1);
    ASSERT_TRUE(ShowStep(again, 0));
    afterReopen = Shown(again, transform).toStdString();
  });
  EXPECT_TRUE(added);
  EXPECT_TRUE(saved);
  EXPECT_EQ(afterEdit, transform.shown);
  EXPECT_EQ(afterReopen, transform.shown);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  const std::vector<std::string> steps = StepElements(ReadFile(file));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_NE(steps[0].find("Key=\"Trnf\""), std::string::npos);
  EXPECT_EQ(StoredParameter(steps[0], transform.key).find("<Value>0</Value>"), std::string::npos);
}

namespace {

// The field with the keyboard focus when it is the entry of the sheet that asks for a trap
// preset's name, or null.
QLineEdit* PresetNameEntry()
{
  auto* entry = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return entry && entry->isVisible() && entry->window()->windowTitle().startsWith("Save Trap Preset") ? entry : nullptr;
}

} // namespace

// Save... of the Trap preset popup only names a preset and writes its file: it changes no step.
// Chosen and cancelled, or a preset saved, the list stays as it was read, without the changed
// mark, and its file is left.
TEST(PaneSession, SavingATrapPresetOrCancellingItsNameLeavesTheListUnchanged)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "trap-preset";
  fs::remove_all(folder);
  // The per-user presets live below the data home: the run's own.
  const std::string dataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  const fs::path file = folder / "trap.pal";
  WriteFile(file, ActionListText({"CreF", "SnMr"}));
  const auto written = fs::last_write_time(file);
  std::vector<std::string> marked;
  QString shownAfterSave;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    Activate(window);
    ASSERT_TRUE(ShowStep(window, 1));
    for (const bool save : {false, true}) {
      auto* presets = Beside<QComboBox>(ShownPane(window), "Trap preset:");
      ASSERT_NE(presets, nullptr);
      const int saveItem = presets->count() - 2;
      ASSERT_TRUE(presets->itemText(saveItem).startsWith("Save")) << presets->itemText(saveItem).toStdString();
      // The popup opened with a click, and Save... clicked in its list.
      ASSERT_TRUE(User::Click(presets));
      QAbstractItemView* list = presets->view();
      ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));
      ASSERT_TRUE(User::Click(list->viewport(), list->visualRect(list->model()->index(saveItem, 0)).center()));
      // The name is asked in a sheet on the window, the focus in its entry.
      ASSERT_TRUE(WaitUntil([] { return PresetNameEntry() != nullptr; }))
          << "the focus is in " << User::Describe(QApplication::focusWidget()).toStdString() << ", the popup shows "
          << presets->currentText().toStdString() << (save ? ", saving" : ", cancelling");
      if (save) {
        ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(User::Type("Mine"));
        ASSERT_TRUE(User::Press(Qt::Key_Return));
      } else {
        // Escape leaves this sheet up (noted apart): its Cancel button.
        QPushButton* cancel = nullptr;
        for (QPushButton* button : PresetNameEntry()->window()->findChildren<QPushButton*>())
          if (button->text().remove(QLatin1Char('&')) == "Cancel")
            cancel = button;
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(User::Click(cancel));
      }
      ASSERT_TRUE(WaitUntil([] { return PresetNameEntry() == nullptr; }));
      Activate(window);
      if (window->IsDirty() || WidgetOf(window)->isWindowModified())
        marked.push_back(save ? "a preset saved" : "Save... cancelled");
      shownAfterSave = presets->currentText();
    }
  });
  if (dataHome.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  EXPECT_TRUE(marked.empty()) << ::testing::PrintToString(marked);
  EXPECT_EQ(shownAfterSave.toStdString(), "Mine");
  EXPECT_TRUE(fs::exists(folder / "data/VexoArtWork/Rule Sheets/Mine.xml"));
  EXPECT_EQ(fs::last_write_time(file), written) << "the list was written";
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// What comes right after a value is typed into a field, the typed text still in it.
struct NextCase {
  const char* what;
  std::function<void(ProcessorSetupWindow*)> next;
  bool asks;          // the save question comes, and is answered Save
  bool typedIsSaved;  // the file holds the typed value; else it is as it was
  bool fieldStays;    // the field still shows, with the focus
};

const NextCase kNextCases[] = {
    {"Ctrl+S", [](ProcessorSetupWindow*) { EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier)); },
     false, true, true},
    {"Ctrl+W", [](ProcessorSetupWindow*) { EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_W, Qt::ControlModifier)); },
     true, true, false},
    {"Ctrl+Q", [](ProcessorSetupWindow*) { EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Q, Qt::ControlModifier)); },
     true, true, false},
    {"a click on another step, then Ctrl+S",
     [](ProcessorSetupWindow* window) {
       EXPECT_TRUE(ShowStep(window, 0));
       EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
     },
     false, true, false},
    {"Escape", [](ProcessorSetupWindow*) { EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape)); }, false, false,
     true},
};

} // namespace

// A distance typed into a trapping step and not yet left: whatever the operator does next, the
// typed value is what the file gets, or, after Escape, the field, the step and the file are as
// they were and nothing is asked.
TEST(PaneSession, ATypedValueReachesTheFileWhateverComesNextAndEscapeTakesItBack)
{
  const std::string stored = "1049"; // 0.37 mm in internal units
  for (const NextCase& c : kNextCases) {
    SCOPED_TRACE(c.what);
    ClearPreferences();
    const fs::path file = TemporaryHome() / "typed" / "t.pal";
    fs::remove_all(file.parent_path());
    WriteFile(file, ActionListText({"Trnf", "Trap"}));
    const std::string before = StoredParameter(StepElements(ReadFile(file)).at(1), "DCol");
    ASSERT_EQ(before.find(stored), std::string::npos);

    std::string held, shownAfter;
    bool asked = false, dirtyAfter = true, focusKept = false, stillOpen = false;
    RunProgram({QString::fromStdString(file.string())}, [&] {
      // The first step shows at start; the operator clicks the second.
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(ShowStep(window, 1));
      QPointer<QLineEdit> field = Beside<QLineEdit>(ShownPane(window), "Into color:");
      ASSERT_NE(field, nullptr);
      held = field->text().toStdString();
      ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "0.37 mm", Qt::Key_unknown));
      c.next(window);
      if (c.asks) {
        asked = WaitUntil([] { return SaveQuestion() != nullptr; });
        ASSERT_TRUE(asked);
        QTest::mouseClick(WidgetOf(SaveQuestion()->GetYesButton()), Qt::LeftButton);
        WaitUntil([] { return EditorWindows().empty(); });
        return;
      }
      if (c.typedIsSaved)
        WaitUntil([&] { return StoredParameter(StepElements(ReadFile(file)).at(1), "DCol").find(stored) != std::string::npos; });
      ASSERT_TRUE(DeliverPostedEvents());
      asked = SaveQuestion() != nullptr;
      if (asked) // not expected: the operator cancels it
        QTest::mouseClick(WidgetOf(SaveQuestion()->GetCancelButton()), Qt::LeftButton);
      stillOpen = FrontEditor() == window;
      ASSERT_TRUE(stillOpen);
      dirtyAfter = window->IsDirty();
      if (c.fieldStays) {
        ASSERT_NE(field, nullptr) << "the field went";
        focusKept = VelUI::QtTests::User::IsFocusIn(field);
        shownAfter = field->text().toStdString();
      }
    });
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(UnexpectedDialogs(), 0);
    const std::string after = StoredParameter(StepElements(ReadFile(file)).at(1), "DCol");
    if (c.typedIsSaved) {
      EXPECT_NE(after.find(stored), std::string::npos) << after;
    } else {
      EXPECT_EQ(after, before);
    }
    if (c.asks)
      continue;
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(dirtyAfter);
    if (c.fieldStays) {
      EXPECT_EQ(shownAfter, c.typedIsSaved ? "0.37 mm" : held);
      EXPECT_TRUE(focusKept);
    }
  }
}

// A list made elsewhere holds comments, processing instructions and text around and between its
// steps, and an attribute of its own. The operator opens it, types a value into the second step
// and presses Ctrl+S: all of them are in the file, in their places.
TEST(PaneSession, AnEditSavedWithCtrlSKeepsWhatTheFileHoldsAroundAndBetweenTheSteps)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "frame" / "f.pal";
  fs::remove_all(file.parent_path());
  std::string text = ActionListText({"Trnf", "Trap"});
  const auto insert = [&](const std::string& before, const std::string& what) {
    const std::size_t at = text.find(before);
    ASSERT_NE(at, std::string::npos) << before;
    text.insert(at, what);
  };
  insert("<!DOCTYPE", "<!--after the declaration-->\n");
  insert("<pws.activities", "<!--before the root-->\n<?app before?>\n");
  text.replace(text.find("<pws.activities Version=\"1.0\">"), 30,
               "<pws.activities Version=\"1.0\" ShowOnlyConditionals=\"True\">");
  const std::size_t second = text.find("\n  <pws.activity ", text.find("</pws.activity>"));
  ASSERT_NE(second, std::string::npos);
  text.replace(second, 3, "\n  <!--between-->\n  <?app between?>loose");
  insert("\n</pws.activities>", "\n  <!--after the steps-->");
  text += "<!--after the root-->\n";
  WriteFile(file, text);
  const std::string stored = "1049"; // 0.37 mm in internal units
  ASSERT_EQ(StoredParameter(StepElements(text).at(1), "DCol").find(stored), std::string::npos);

  bool saved = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(ShowStep(window, 1));
    QPointer<QLineEdit> field = Beside<QLineEdit>(ShownPane(window), "Into color:");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "0.37 mm", Qt::Key_unknown));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
    saved = WaitUntil([&] { return !window->IsDirty(); });
  });
  EXPECT_TRUE(saved);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  const std::string after = ReadFile(file);
  EXPECT_NE(StoredParameter(StepElements(after).at(1), "DCol").find(stored), std::string::npos);
  for (const char* part : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--after the declaration-->\n<!DOCTYPE",
                           "]>\n<!--before the root-->\n<?app before?>\n"
                           "<pws.activities Version=\"1.0\" ShowOnlyConditionals=\"True\">\n  <pws.activity ",
                           "</pws.activity>\n  <!--between-->\n  <?app between?>loose<pws.activity ",
                           "</pws.activity>\n  <!--after the steps-->\n</pws.activities>\n<!--after the root-->\n"})
    EXPECT_NE(after.find(part), std::string::npos) << part << "\n" << after;
}

namespace {

// What the line at the foot of the window reads.
QString StatusLine(ProcessorSetupWindow* window)
{
  QWidget* line = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetServerStatus()));
  if (auto* label = qobject_cast<QLabel*>(line))
    return label->text();
  auto* label = line ? line->findChild<QLabel*>() : nullptr;
  return label ? label->text() : QString("<no status line>");
}

// Types `text` into the field, not leaving it, and presses Ctrl+S, which the field's refusal
// stops; answers what the status line says then.
QString RefusedBySave(ProcessorSetupWindow* window, QLineEdit* field, const char* text)
{
  const QString before = StatusLine(window);
  EXPECT_TRUE(VelUI::QtTests::User::Retype(field, text, Qt::Key_unknown));
  EXPECT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
  WaitUntil([&] { return StatusLine(window) != before; });
  return StatusLine(window);
}

} // namespace

// A text the field refuses stops the command: Ctrl+S with "12abc" in the shear field saves
// nothing, the field shows its value again and keeps the focus, and the list stays changed by
// the rotation typed before. A rotation typed again, and Ctrl+S from that field, saves, and the
// status line no longer tells of the save that was stopped: it shows the connection again.
TEST(PaneSession, ARefusedTextStopsTheSaveAndKeepsTheField)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "refused" / "t.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"CloF", "Trnf"}));
  const std::string before = ReadFile(file);
  std::string afterRefused, afterSecond, held, shown;
  QString connection, stopped, afterSave;
  bool focusKept = false, stillChanged = false, savedAfter = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(ShowStep(window, 1));
    QLineEdit* rotation = Beside<QLineEdit>(ShownPane(window), "Rotation:");
    QLineEdit* shear = Beside<QLineEdit>(ShownPane(window), "Shear:");
    ASSERT_TRUE(rotation && shear);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(rotation, "90", Qt::Key_Tab));
    held = shear->text().toStdString();
    connection = StatusLine(window);
    stopped = RefusedBySave(window, shear, "12abc");
    afterRefused = ReadFile(file);
    focusKept = VelUI::QtTests::User::IsFocusIn(shear);
    shown = shear->text().toStdString();
    stillChanged = window->IsDirty();
    ASSERT_TRUE(VelUI::QtTests::User::Retype(rotation, "45", Qt::Key_unknown));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
    savedAfter = WaitUntil([&] { return !window->IsDirty(); });
    afterSecond = ReadFile(file);
    WaitUntil([&] { return StatusLine(window) == connection; });
    afterSave = StatusLine(window);
  });
  auto stored = [](const std::string& text, const char* key) { return StoredParameter(StepElements(text).at(1), key); };
  EXPECT_EQ(stored(afterRefused, "Angl"), stored(before, "Angl")) << "the refused text let the save go on";
  EXPECT_TRUE(focusKept);
  EXPECT_EQ(shown, held);
  EXPECT_TRUE(stillChanged);
  EXPECT_TRUE(savedAfter);
  EXPECT_EQ(stored(afterSecond, "Shea"), stored(before, "Shea"));
  EXPECT_NE(stored(afterSecond, "Angl"), stored(before, "Angl"));
  EXPECT_TRUE(stopped.startsWith("Not a number: 12abc. Save was stopped")) << stopped.toStdString();
  EXPECT_EQ(afterSave.toStdString(), connection.toStdString());
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A Transform step whose vertical distance holds its value three times, a shear stored as "NaN"
// and a rotation of "+INF", which no number reader takes: opening the list names the rotation
// alone; a horizontal distance typed and Ctrl+S keep the vertical distance's values as they stood
// and write the NaN in the form other readers take.
TEST(PaneSession, AnEditOfAnotherFieldKeepsRepeatedValuesAndNumbersThatAreNotFinite)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "shapes" / "t.pal";
  fs::remove_all(file.parent_path());
  std::string text = ActionListText({"CloF", "Trnf"});
  const auto replace = [&](const std::string& key, const std::string& by) {
    const std::size_t at = text.find("<Preference Key=\"" + key + "\"", text.find("Key=\"Trnf\""));
    ASSERT_NE(at, std::string::npos) << key;
    const std::size_t end = text.find("</Preference>", at) + std::string("</Preference>").size();
    text.replace(at, end - at, by);
  };
  replace("Dv  ", R"(<Preference Key="Dv  " Name="VerticalOffset" Type="4098"><Value>1</Value><Value>2</Value><Value>3</Value></Preference>)");
  replace("Shea", R"(<Preference Key="Shea" Name="Shear" Type="Real"><Value>NaN</Value></Preference>)");
  replace("Angl", R"(<Preference Key="Angl" Name="RotationAngle" Type="Real" Content="Radian"><Value>+INF</Value></Preference>)");
  WriteFile(file, text);
  QString alert;
  AnswerDialogs({ReadAlert(&alert)});
  bool saved = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(ShowStep(window, 1));
    QLineEdit* horizontal = Beside<QLineEdit>(ShownPane(window), "Horizontal:");
    ASSERT_NE(horizontal, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(horizontal, "5", Qt::Key_unknown));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
    saved = WaitUntil([&] { return !window->IsDirty(); });
  });
  EXPECT_TRUE(alert.contains("step 2 (Trnf): RotationAngle (Angl) holds +INF, shown as 0")) << alert.toStdString();
  EXPECT_FALSE(alert.contains("(Dv  )") || alert.contains("(Shea)")) << alert.toStdString();
  EXPECT_TRUE(saved);
  const std::string step = StepElements(ReadFile(file)).at(1);
  const std::string vertical = StoredParameter(step, "Dv  ");
  const std::size_t one = vertical.find("<Value>1</Value>"), two = vertical.find("<Value>2</Value>"),
                    three = vertical.find("<Value>3</Value>");
  EXPECT_TRUE(one != std::string::npos && two != std::string::npos && three != std::string::npos && one < two &&
              two < three)
    << vertical;
  EXPECT_NE(StoredParameter(step, "Shea").find("<Value>NaN</Value>"), std::string::npos) << StoredParameter(step, "Shea");
  EXPECT_NE(StoredParameter(step, "Dh  "), StoredParameter(StepElements(text).at(1), "Dh  "));
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Tabular step and repeat steps whose first row holds an angle its popup lists, one it does not
// list (whole, negative, beyond a turn) or a fraction, which no row reads: the popup shows a
// listed angle as its item and an unlisted one as an extra item of its number, as the file holds
// it; a count typed and Ctrl+S write every angle back as it stood. A fraction is named when the
// list opens, with the 0 the pane shows and the save writes. (An unlisted angle used to show as
// 0°.)
TEST(PaneSession, ATabularAngleItsPopupDoesNotListIsShownAndSavedAsTheFileHoldsIt)
{
  struct Case {
    const char* held;
    const char* shown;
    const char* saved;
  };
  const Case cases[] = {{"2", "180°", "2"},   {"45", "45", "45"}, {"-90", "-90", "-90"},
                        {"450", "450", "450"}, {"7", "7", "7"},    {"7.5", "0°", "0"}};
  ClearPreferences();
  const fs::path file = TemporaryHome() / "tabular" / "angles.pal";
  fs::remove_all(file.parent_path());
  std::string text = ActionListText(std::vector<std::string>(std::size(cases), "SRTb"));
  // The first row's angle of each step, in step order.
  const auto angleAt = [](const std::string& list, std::size_t step) {
    std::size_t at = list.find("Key=\"SRTb\"");
    for (std::size_t i = 0; i < step && at != std::string::npos; ++i)
      at = list.find("Key=\"SRTb\"", at + 1);
    at = list.find("<Preference Key=\"Rang\"", at);
    const std::size_t value = list.find("<Value>", at) + std::string("<Value>").size();
    return std::make_pair(value, list.find("</Value>", value) - value);
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto [at, length] = angleAt(text, i);
    ASSERT_EQ(text.substr(at, length), "0");
    text.replace(at, length, cases[i].held);
  }
  WriteFile(file, text);
  QString alert;
  AnswerDialogs({ReadAlert(&alert)});
  bool saved = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].held);
      ASSERT_TRUE(ShowStep(window, static_cast<int>(i)));
      auto* angle = Beside<QComboBox>(ShownPane(window), "Angle:");
      ASSERT_NE(angle, nullptr);
      EXPECT_EQ(angle->currentText().toStdString(), cases[i].shown);
      QLineEdit* count = Beside<QLineEdit>(ShownPane(window), "Count:");
      ASSERT_NE(count, nullptr);
      ASSERT_TRUE(VelUI::QtTests::User::Retype(count, "3", Qt::Key_unknown));
    }
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
    saved = WaitUntil([&] { return !window->IsDirty(); });
  });
  EXPECT_TRUE(alert.contains("step 6 (SRTb): RunList (Repl) / 1 / Angle (Rang) holds 7.5, shown as 0; an edit of "
                             "this step saves 0"))
    << alert.toStdString();
  EXPECT_EQ(alert.count("(SRTb)"), 1) << alert.toStdString();
  ASSERT_TRUE(saved);
  const std::string written = ReadFile(file);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto [at, length] = angleAt(written, i);
    EXPECT_EQ(written.substr(at, length), cases[i].saved) << cases[i].held;
  }
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

ProcessorSetupWindow* EditorOf(const fs::path& file)
{
  for (ProcessorSetupWindow* window : EditorWindows())
    if (window->GetFileSpec() == Spec(file))
      return window;
  return nullptr;
}

// The edit fields of the shown pane that an operator can type into now, in the pane's order.
std::vector<std::pair<VelUI::VelUIPaneEditEntry*, QLineEdit*>> ShownFields(ProcessorSetupWindow* window)
{
  std::vector<std::pair<VelUI::VelUIPaneEditEntry*, QLineEdit*>> fields;
  for (VelUI::VelUISubPaneIteratorRecursive it(window->GetShownPane(), 0); *it != nullptr; ++it)
    if (auto* entry = dynamic_cast<VelUI::VelUIPaneEditEntry*>(*it))
      if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(static_cast<const VelUI::VelUIPane*>(entry)));
          edit && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
        fields.emplace_back(entry, edit);
  return fields;
}

QTabBar* ShownPages(QWidget* pane)
{
  for (QTabBar* bar : pane->findChildren<QTabBar*>())
    if (bar->isVisible())
      return bar;
  return nullptr;
}

} // namespace

// A list read from a file and emptied by the operator (a click into the step list, Ctrl+A,
// Backspace) is a change: quitting with another changed list open asks about it first, and
// Cancel keeps it open and its file as it was.
TEST(PaneSession, AListEmptiedInTheStepListIsAskedAboutOnQuitAndCancelKeepsItAndItsFile)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "emptied";
  fs::remove_all(folder);
  WriteFile(folder / "a.pal", ActionListText({"CreF", "SelF"}));
  WriteFile(folder / "b.pal", ActionListText({"SelF", "CloF"}));
  const std::string before = ReadFile(folder / "a.pal");
  QString question;
  bool emptiedDirty = false, keptAfterCancel = false, otherKept = false, stillRunning = false;
  RunProgram({QString::fromStdString((folder / "a.pal").string()), QString::fromStdString((folder / "b.pal").string())},
             [&] {
               ASSERT_EQ(EditorWindows().size(), 2u);
               ProcessorSetupWindow* emptied = EditorOf(folder / "a.pal");
               ProcessorSetupWindow* other = EditorOf(folder / "b.pal");
               ASSERT_TRUE(emptied && other);
               // The other list loses its first step.
               other->MoveToFront();
               ClickRow(other, 0);
               ASSERT_TRUE(WaitUntilStepListHasFocus(other));
               ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace));
               ASSERT_TRUE(WaitUntil([&] { return other->GetNumberOfWorkflowSteps() == 1; }));
               // This one loses all of them.
               emptied->MoveToFront();
               ClickRow(emptied, 0);
               ASSERT_TRUE(WaitUntilStepListHasFocus(emptied));
               ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
               ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace));
               ASSERT_TRUE(WaitUntil([&] { return emptied->GetNumberOfWorkflowSteps() == 0; }));
               emptiedDirty = emptied->IsDirty();

               ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Q, Qt::ControlModifier));
               ASSERT_TRUE(WaitUntil([] { return SaveQuestion() != nullptr; }));
               question = QString::fromStdString(VelSys::UTF8FromUni16String(SaveQuestion()->GetMessage()));
               QTest::mouseClick(WidgetOf(SaveQuestion()->GetCancelButton()), Qt::LeftButton);
               WaitUntil([] { return SaveQuestion() == nullptr; });
               ASSERT_TRUE(DeliverPostedEvents());
               ProcessorSetupWindow* kept = EditorOf(folder / "a.pal");
               keptAfterCancel = kept && kept->GetNumberOfWorkflowSteps() == 0 && kept->IsDirty();
               otherKept = EditorOf(folder / "b.pal") != nullptr;
               stillRunning = SaveQuestion() == nullptr && !ActionListEditorApplication::Instance()->IsQuitPending();
             });
  EXPECT_TRUE(emptiedDirty);
  EXPECT_TRUE(question.contains("a.pal")) << question.toStdString();
  EXPECT_TRUE(keptAfterCancel);
  EXPECT_TRUE(otherKept);
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(ReadFile(folder / "a.pal"), before);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A text its field refuses stops Save, Close and Quit, and the window's status line says why
// (no number, no whole number, or beyond the field's limits, which it names in the unit the
// field shows) and what was stopped, until the field is edited again.
TEST(PaneSession, ARefusedTextIsNamedOnTheStatusLineWithTheCommandItStoppedUntilTheFieldIsEditedAgain)
{
  struct StoppedCase {
    const char* kind;
    const char* anchor;
    const char* typed;
    Qt::Key key; // with Ctrl
    const char* said;
    const char* command;
  };
  const StoppedCase cases[] = {
    {"Trnf", "Rotation:", "abc", Qt::Key_S, "Not a number: abc.", "Save was stopped"},
    {"Trnf", "Rotation:", "abc", Qt::Key_W, "Not a number: abc.", "Close Window was stopped"},
    {"Trnf", "Rotation:", "abc", Qt::Key_Q, "Not a number: abc.", "Quit was stopped"},
    // An emptied field.
    {"Trnf", "Rotation:", "", Qt::Key_S, "Empty: a number is needed.", "Save was stopped"},
    {"Trnf", "Rotation:", "", Qt::Key_W, "Empty: a number is needed.", "Close Window was stopped"},
    {"Trnf", "Rotation:", "", Qt::Key_Q, "Empty: a number is needed.", "Quit was stopped"},
    {"SRFu", "Count", "", Qt::Key_Q, "Empty: a number is needed.", "Quit was stopped"},
    {"SRFu", "Count", "0", Qt::Key_S, "Out of range: 0 (1 to 1000000000).", "Save was stopped"},
    {"SRFu", "Count", "2.5", Qt::Key_S, "Not a whole number: 2.5.", "Save was stopped"},
    {"SRFu", "Count", "99999999999", Qt::Key_W, "Out of range: 99999999999 (1 to 1000000000).",
     "Close Window was stopped"},
    {"RchK", "Density:", "150", Qt::Key_S, "Out of range: 150 (0.1 to 100 %).", "Save was stopped"},
    {"RchK", "Density:", "0", Qt::Key_Q, "Out of range: 0 (0.1 to 100 %).", "Quit was stopped"},
    {"RchK", "Offset:", "-1", Qt::Key_S, "Out of range: -1 (0 to 35.27 mm).", "Save was stopped"},
    {"SnMr", "Trapping distance:", "-1", Qt::Key_S, "Out of range: -1 (0 to 500 mm).", "Save was stopped"},
    {"SnMr", "Trapping distance:", "5000", Qt::Key_W, "Out of range: 5000 (0 to 500 mm).", "Close Window was stopped"},
    // A URL's password typed is not shown, whatever it holds.
    {"Trnf", "Rotation:", "smb://op:P w\"'<>@:/\xC3\xA9\xF0\x9F\x98\x80@server/jobs", Qt::Key_S,
     "Not a number: smb://op:***@server/jobs.", "Save was stopped"},
  };
  for (const StoppedCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.typed + " " + QKeySequence(c.key).toString().toStdString());
    ClearPreferences();
    const fs::path file = TemporaryHome() / "stopped" / "t.pal";
    fs::remove_all(file.parent_path());
    WriteFile(file, ActionListText({"CloF", c.kind}));
    const std::string before = ReadFile(file);
    QString connection, said, afterEdit;
    std::string held, shown;
    bool open = false, focusKept = false;
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(ShowStep(window, 1));
      QPointer<QLineEdit> field = Beside<QLineEdit>(ShownPane(window), c.anchor);
      ASSERT_NE(field, nullptr);
      held = field->text().toStdString();
      connection = StatusLine(window);
      ASSERT_TRUE(VelUI::QtTests::User::Retype(field, c.typed, Qt::Key_unknown));
      if (*c.typed == '\0') {
        ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace));
      }
      ASSERT_TRUE(VelUI::QtTests::User::Press(c.key, Qt::ControlModifier));
      WaitUntil([&] { return StatusLine(window) != connection; });
      ASSERT_TRUE(DeliverPostedEvents());
      said = StatusLine(window);
      open = EditorWindows().size() == 1 && FrontEditor() == window && SaveQuestion() == nullptr;
      ASSERT_NE(field, nullptr) << "the field went";
      shown = field->text().toStdString();
      focusKept = VelUI::QtTests::User::IsFocusIn(field);
      // Typing in the field again: the message has been read.
      ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "2", Qt::Key_unknown));
      WaitUntil([&] { return StatusLine(window) == connection; });
      afterEdit = StatusLine(window);
      // Escape takes the typing back, so that the run ends without a save question.
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape, Qt::NoModifier));
    });
    EXPECT_EQ(said.toStdString(), std::string(c.said) + " " + c.command + "; the field shows its value again.");
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, held);
    EXPECT_TRUE(focusKept);
    EXPECT_EQ(afterEdit, connection);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// A cell that refused its text may go with its row (the list's remove button) while the line
// still tells of it: nothing of the window follows the cell any more (a sanitizer run sees any
// use of it), the next command goes through and the line is over.
TEST(PaneSession, ARefusedCellWhoseRowIsRemovedLeavesNothingBehind)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "removed" / "t.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"CloF", "FitP"}));
  QString connection, stopped, afterSave;
  bool removed = false, saved = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(ShowStep(window, 1));
    connection = StatusLine(window);
    Halix::DynamicListPane* papers = nullptr;
    for (VelUI::VelUISubPaneIteratorRecursive it(window->GetShownPane(), 0); *it != nullptr; ++it)
      if (auto* list = dynamic_cast<Halix::DynamicListPane*>(*it))
        papers = list;
    ASSERT_NE(papers, nullptr);
    const int rows = papers->GetListModel()->GetNumberOfItems();
    QLineEdit* width = nullptr;
    for (const auto& [entry, edit] : ShownFields(window))
      if (edit->text() == "210.00 mm")
        width = edit;
    ASSERT_NE(width, nullptr);
    stopped = RefusedBySave(window, width, "abc");
    // The row of the cell is selected, and the remove button pressed.
    VelUI::VelUIListSelection* selection = papers->GetListView()->GetSelection();
    QWidget* cell = width->parentWidget();
    ASSERT_TRUE(VelUI::QtTests::User::Click(cell, QPoint(1, cell->height() / 2)));
    ASSERT_TRUE(WaitUntil([&] { return selection->IsSelected(0); }));
    ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(static_cast<const VelUI::VelUIPane*>(papers->GetRemoveButton()))));
    removed = WaitUntil([&] { return papers->GetListModel()->GetNumberOfItems() == rows - 1; });
    ASSERT_TRUE(removed);
    ASSERT_TRUE(DeliverPostedEvents()); // the removed row's panes go
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
    saved = WaitUntil([&] { return !window->IsDirty(); });
    WaitUntil([&] { return StatusLine(window) == connection; });
    afterSave = StatusLine(window);
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_W, Qt::ControlModifier));
    WaitUntil([] { return EditorWindows().empty(); });
  });
  EXPECT_TRUE(stopped.startsWith("Not a number: abc. Save was stopped")) << stopped.toStdString();
  EXPECT_TRUE(removed);
  EXPECT_TRUE(saved);
  EXPECT_EQ(afterSave.toStdString(), connection.toStdString());
  const std::vector<std::string> steps = StepElements(ReadFile(file));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].find("A4"), std::string::npos) << "the removed paper";
  EXPECT_NE(steps[1].find("A3"), std::string::npos);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// The line after a refusal that stopped Ctrl+`key`: the reason, then what was stopped.
QString StoppedLine(const QString& reason, Qt::Key key)
{
  switch (key) {
  case Qt::Key_S: return reason + " Save was stopped; the field shows its value again.";
  case Qt::Key_W: return reason + " Close Window was stopped; the field shows its value again.";
  default: return reason + " Quit was stopped; the field shows its value again.";
  }
}

// A text a field must refuse and the reason the status line must give: all of it, or, with
// `limitsTold`, a beginning that the field's limits in parentheses follow.
struct Refused {
  QString typed;
  QString reason;
  bool limitsTold = false;
};

// What the field must refuse: texts that are no number, a number with a fraction and one beyond
// the int range in a count, and the numbers beyond the range the table names.
std::vector<Refused> RefusedIn(const std::string& kind, const VelUI::VelUIPaneEditEntry& entry, const QString& shown,
                               std::set<std::pair<std::string, std::string>>& ranged)
{
  std::vector<Refused> refused = {{"abc", "Not a number: abc."}, {"2l5", "Not a number: 2l5."}};
  if (NumericFields::EditsACount(entry)) {
    refused.push_back({"2.5", "Not a whole number: 2.5."});
    refused.push_back({"99999999999", "Out of range: 99999999999 (", true});
  }
  for (const NumericFields::OutOfRange& c : NumericFields::OutOfRangeCases())
    if (kind == c.kind && shown == QString::fromUtf8(c.shown)) {
      ranged.emplace(kind, c.shown);
      for (const char* typed : c.typed)
        refused.push_back({typed, QString("Out of range: %1 (%2).").arg(typed, c.limits)});
    }
  return refused;
}

} // namespace

// Every numeric field and every numeric cell of every step's pane (each page), reached by a
// click, in a list that is changed (the operator deleted a step), so that a command that went
// on would show: a text that is no number, in a count a number with a fraction or beyond the int
// range, and a number beyond the range the table names, then Ctrl+S, Ctrl+W or Ctrl+Q. Each
// stops: the file and the window's changed mark stay as they were, the window stays open and the
// program running, the field shows its value again with the focus, and the status line names the
// refusal and the field's limits where it has them. (Every such text by Tab: TabOrderTests.cpp.)
TEST(PaneSession, EveryNumericFieldAndCellRefusesBadTextsAndStopsSaveCloseAndQuit)
{
  ClearPreferences();
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  std::vector<std::string> kinds;
  for (const unsigned id : PagoraProcessor::RegisteredActivityOrder())
    kinds.push_back(KVFFramework::KeyTypeToString(id));
  kinds.push_back("SelF");
  const fs::path file = TemporaryHome() / "numeric" / "list.pal";
  int fields = 0, cells = 0;
  std::set<std::pair<std::string, std::string>> ranged; // the out-of-range cases met
  // As many steps as the step list shows without scrolling, the one the operator deletes included.
  constexpr std::size_t kStepsShown = 19;
  for (std::size_t first = 0; first < kinds.size(); first += kStepsShown) {
    const std::vector<std::string> batch(kinds.begin() + static_cast<std::ptrdiff_t>(first),
                                         kinds.begin() + static_cast<std::ptrdiff_t>(std::min(first + kStepsShown, kinds.size())));
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    WorkflowStepList steps;
    for (const std::string& key : batch) {
      const unsigned id = KVFFramework::StringToKeyType(key);
      std::unique_ptr<Xml::Element> rows = NumericFields::StepWithMatchRows(id);
      const bool isNew = rows == nullptr;
      steps.push_back(std::make_unique<WorkflowStep>(StepKernel::Activity::FindActivity(id), std::move(rows), isNew));
    }
    steps.push_back(std::make_unique<WorkflowStep>(StepKernel::Activity::FindActivity(VelSys::FourCC("CloF")), nullptr, true));
    ASSERT_TRUE(ActionListFile::Save(steps, Spec(file)));
    const std::string saved = ReadFile(file);
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_NE(window, nullptr);
      // The operator deletes the last step: the list is changed, its file not. The window is in
      // front (of the preferences that start-up opened), so that it takes the key.
      const int count = window->GetNumberOfWorkflowSteps() - 1;
      window->MoveToFront();
      ASSERT_TRUE(WaitUntil([&] { return VelUI::gApplication->GetActiveWindow() == window; }));
      ClickRow(window, count);
      ASSERT_TRUE(WaitUntil([&] { return window->GetStepList()->GetSelection()->IsSelected(count); }));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace));
      ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == count; }));
      QWidget* top = WidgetOf(window);
      ASSERT_TRUE(window->IsDirty() && top->isWindowModified());
      for (int row = 0; row < count; ++row) {
        const std::string kind = KVFFramework::KeyTypeToString(window->GetWorkflowStep(row)->GetActivity()->GetActivityID());
        SCOPED_TRACE(kind);
        ClickRow(window, row);
        ASSERT_TRUE(WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(row); }));
        ASSERT_TRUE(DeliverPostedEvents()); // laid out
        QWidget* pane = ShownPane(window);
        if (!pane)
          continue;
        QTabBar* pages = ShownPages(pane);
        for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
          SCOPED_TRACE("page " + std::to_string(page));
          if (pages && page != pages->currentIndex()) {
            ASSERT_TRUE(VelUI::QtTests::User::Click(pages, pages->tabRect(page).center()));
            ASSERT_TRUE(WaitUntil([&] { return pages->currentIndex() == page; }));
          }
          for (const auto& [entry, edit] : ShownFields(window)) {
            const QString held = edit->text();
            if (!NumericFields::EditsANumber(*entry, held))
              continue;
            ++(NumericFields::IsACell(*entry) ? cells : fields);
            for (const Refused& refused : RefusedIn(kind, *entry, held, ranged)) {
              for (const Qt::Key key : {Qt::Key_S, Qt::Key_W, Qt::Key_Q}) {
                SCOPED_TRACE(held.toStdString() + " <- " + refused.typed.toStdString() + " Ctrl+" +
                             QKeySequence(key).toString().toStdString());
                ASSERT_TRUE(VelUI::QtTests::User::Retype(edit, refused.typed, Qt::Key_unknown));
                ASSERT_TRUE(VelUI::QtTests::User::Press(key, Qt::ControlModifier));
                const QString stopped = StoppedLine(refused.reason, key);
                const auto said = [&] {
                  const QString line = StatusLine(window);
                  if (!refused.limitsTold)
                    return line == stopped;
                  const QString rest = StoppedLine(QString(), key);
                  return line.startsWith(refused.reason) && line.endsWith(rest) &&
                         line.chopped(rest.size()).endsWith(").") && line.size() > refused.reason.size() + rest.size() + 2;
                };
                const bool told = WaitUntil(said);
                EXPECT_TRUE(told) << StatusLine(window).toStdString();
                const bool stoppedThere = EditorWindows().size() == 1u && FrontEditor() == window &&
                                          SaveQuestion() == nullptr &&
                                          !ActionListEditorApplication::Instance()->IsQuitPending() &&
                                          ReadFile(file) == saved && window->IsDirty() && top->isWindowModified();
                ASSERT_TRUE(stoppedThere) << "the command went on";
                EXPECT_EQ(edit->text().toStdString(), held.toStdString());
                EXPECT_TRUE(VelUI::QtTests::User::IsFocusIn(edit));
              }
            }
          }
        }
      }
    });
  }
  EXPECT_GT(fields, 50);
  EXPECT_GE(cells, 8) << "the paper sizes, the match values and the screen angle";
  for (const NumericFields::OutOfRange& c : NumericFields::OutOfRangeCases())
    EXPECT_EQ(ranged.count({c.kind, c.shown}), 1u) << c.kind << " shows no field \"" << c.shown << "\"";
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

