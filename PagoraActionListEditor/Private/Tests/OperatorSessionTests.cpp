#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "Activities/SelectFileActivity.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/UrlPasswordSamples.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <type_traits>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

// The "pws.activity" elements of a file, as written.
std::vector<std::string> StepElements(const std::string& text)
{
  std::vector<std::string> elements;
  for (std::size_t at = text.find("<pws.activity "); at != std::string::npos; at = text.find("<pws.activity ", at + 1)) {
    const std::size_t tagEnd = text.find('>', at);
    const bool empty = tagEnd != std::string::npos && text[tagEnd - 1] == '/';
    const std::size_t end = empty ? tagEnd + 1 : text.find("</pws.activity>", at);
    elements.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return elements;
}

// The visible label of the step list that shows `text`, or null.
QLabel* ListLabel(ProcessorSetupWindow* window, const QString& text)
{
  QWidget* list = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList()));
  if (!list)
    list = WidgetOf(window);
  for (QLabel* label : list->findChildren<QLabel*>())
    if (label->text() == text && label->isVisible())
      return label;
  return nullptr;
}

// The visible check box of the window titled `text`, or null.
QCheckBox* CheckBox(ProcessorSetupWindow* window, const QString& text)
{
  for (QCheckBox* box : WidgetOf(window)->findChildren<QCheckBox*>())
    if (box->text() == text && box->isVisible())
      return box;
  return nullptr;
}

// Whether the first entry of a file-selection step element overwrites the file smart name.
bool OverwritesTheSmartName(const WorkflowStep& step)
{
  std::unique_ptr<StepKernel::Activity> activity(StepKernel::Activity::CreateActivity(VelSys::FourCC("SelF")));
  activity->ReadPropertiesFromXML(step.GetXml());
  auto& selection = static_cast<PagoraProcessor::SelectFileActivity&>(*activity);
  return selection.GetSelectList().GetEntryCount() > 0 && selection.GetSelectList().GetEntry(0).GetOverwrite();
}

QString Text(const Uni16String& text) { return QString::fromStdU16String(std::u16string(text.begin(), text.end())); }

// The visible control of the window of type W whose text (or, for tool buttons, tooltip) is
// `text`, or null.
template <typename W>
W* Control(ProcessorSetupWindow* window, const QString& text)
{
  for (W* control : WidgetOf(window)->findChildren<W*>()) {
    const QString shown = std::is_same_v<W, QToolButton> ? control->toolTip() : control->text();
    if (shown == text && control->isVisible())
      return control;
  }
  return nullptr;
}

// `text` with the stored value of the parameter `key` in the element of the step at `step`
// replaced by `value`.
std::string WithStoredValue(std::string text, std::size_t step, const std::string& key, const std::string& value)
{
  std::size_t at = 0;
  for (std::size_t i = 0; i <= step; ++i)
    at = text.find("<pws.activity ", i == 0 ? 0 : at + 1);
  at = text.find("Key=\"" + key + "\"", at);
  const std::size_t begin = text.find("<Value>", at) + 7;
  const std::size_t end = text.find("</Value>", begin);
  return text.replace(begin, end - begin, value);
}

// The stored value of the parameter `key` in a step element, or "".
std::string StoredValue(const std::string& element, const std::string& key)
{
  const std::size_t at = element.find("Key=\"" + key + "\"");
  if (at == std::string::npos)
    return {};
  const std::size_t begin = element.find("<Value>", at) + 7;
  return element.substr(begin, element.find("</Value>", begin) - begin);
}

} // namespace

TEST(OperatorSession, EditsTheSecondStepOfAListFromTheCommandLineSavesAndFindsItAgain)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "session";
  fs::remove_all(folder);
  const fs::path file = folder / "daily.pal";
  WriteFile(file, ActionListText({"CreF", "SelF", "CloF"}));
  const std::vector<std::string> before = StepElements(ReadFile(file));
  ASSERT_EQ(before.size(), 3u);

  int listed = 0;
  bool secondSelected = false, labelTyped = false, savedClean = false, reopened = false;
  bool overwriteBefore = true, overwriteAfterReopen = false;
  QString labelAfterReopen;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    // No server is set, so the preferences start in front: the operator clicks into the list.
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(window)));
    listed = window->GetNumberOfWorkflowSteps();
    ASSERT_EQ(listed, 3);

    // Select the second step by clicking its action name.
    QLabel* name = ListLabel(window, Text(window->GetWorkflowStep(1)->GetString()));
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton);
    secondSelected = WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(1); });

    // Its pane shows; tick one of its parameters.
    overwriteBefore = OverwritesTheSmartName(*window->GetWorkflowStep(1));
    QCheckBox* overwrite = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (overwrite = CheckBox(window, "Overwrite the file smart name")) != nullptr; }));
    QTest::mouseClick(overwrite, Qt::LeftButton, {}, QPoint(8, overwrite->height() / 2));
    EXPECT_TRUE(overwrite->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return window->IsDirty(); }));

    // Click its label and type a new one.
    QLabel* label = ListLabel(window, "step 2");
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(VelUI::QtTests::User::Type("checked by the operator"));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    labelTyped = WaitUntil([&] { return Text(window->GetWorkflowStep(1)->GetLabel()) == "checked by the operator"; });
    EXPECT_TRUE(WaitUntil([&] { return window->IsDirty(); }));

    Press(window, Qt::Key_S, Qt::ControlModifier);
    savedClean = WaitUntil([&] { return !window->IsDirty(); });

    // A new window to work from, then close the list and open it again.
    Press(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 2; }));
    window->MoveToFront();
    Press(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 1; }));
    AnswerDialogs({ChooseFile(file)});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    reopened = WaitUntil([] { return EditorWindows().size() == 2; });
    for (ProcessorSetupWindow* open : EditorWindows())
      if (open->GetFileSpec() == Spec(file) && open->GetNumberOfWorkflowSteps() == 3) {
        labelAfterReopen = Text(open->GetWorkflowStep(1)->GetLabel());
        overwriteAfterReopen = OverwritesTheSmartName(*open->GetWorkflowStep(1));
      }
  });
  EXPECT_TRUE(secondSelected);
  EXPECT_TRUE(labelTyped);
  EXPECT_TRUE(savedClean);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(labelAfterReopen, "checked by the operator");
  EXPECT_FALSE(overwriteBefore);
  EXPECT_TRUE(overwriteAfterReopen);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();

  const std::vector<std::string> after = StepElements(ReadFile(file));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_NE(after[1].find("Label=\"checked by the operator\""), std::string::npos) << after[1];
}

// A white underprint step written elsewhere holds a corner join and an action that none of the
// pane's buttons stands for: the pane shows no button chosen, the step shown and left alone is
// written back as it was read, and a click on a button stores that button's value.
TEST(OperatorSession, AStoredChoiceThatNoButtonCarriesShowsNoButtonAndIsKeptUntilOneIsClicked)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "unlisted";
  fs::remove_all(folder);
  const fs::path file = folder / "underprint.pal";
  std::string text = ActionListText({"CreF", "WiUn", "CloF"});
  text = WithStoredValue(text, 1, "Corn", "7");
  text = WithStoredValue(text, 1, "WuAc", "3");
  WriteFile(file, text);
  const std::vector<std::string> before = StepElements(ReadFile(file));
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(StoredValue(before[1], "Corn"), "7");
  ASSERT_EQ(StoredValue(before[1], "WuAc"), "3");

  const QStringList corners = {"Round", "Beveled", "Mitered"};
  const QStringList actions = {"Add", "Subtract"};
  std::vector<std::string> leftAlone, clicked;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    // No server is set, so the preferences start in front: the operator clicks into the list.
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(window)));
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 3);
    auto show = [&](int index) {
      QLabel* name = ListLabel(window, Text(window->GetWorkflowStep(index)->GetString()));
      ASSERT_NE(name, nullptr);
      QTest::mouseClick(name, Qt::LeftButton);
      ASSERT_TRUE(WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(index); }));
    };
    auto expectNoneChosen = [&] {
      for (const QString& corner : corners) {
        QToolButton* segment = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (segment = Control<QToolButton>(window, corner)) != nullptr; }))
          << corner.toStdString();
        EXPECT_FALSE(segment->isChecked()) << corner.toStdString();
      }
      for (const QString& action : actions) {
        QRadioButton* radio = Control<QRadioButton>(window, action);
        ASSERT_NE(radio, nullptr) << action.toStdString();
        EXPECT_FALSE(radio->isChecked()) << action.toStdString();
      }
    };

    show(1);
    expectNoneChosen();
    EXPECT_FALSE(window->IsDirty());

    // Another step's label changes so that the list is saved; the white underprint step, shown
    // and left alone, is committed and stored on the way.
    show(0);
    QLabel* label = ListLabel(window, "step 1");
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(VelUI::QtTests::User::Type("opened first"));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    ASSERT_TRUE(WaitUntil([&] { return Text(window->GetWorkflowStep(0)->GetLabel()) == "opened first"; }));
    Press(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !window->IsDirty(); }));
    leftAlone = StepElements(ReadFile(file));

    // Shown again from what was stored: still no button chosen. Then the operator clicks.
    show(1);
    expectNoneChosen();
    QTest::mouseClick(Control<QToolButton>(window, "Round"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(window, "Subtract"), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(Control<QToolButton>(window, "Round")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(window, "Subtract")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(window, "Add")->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return window->IsDirty(); }));
    Press(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !window->IsDirty(); }));
    clicked = StepElements(ReadFile(file));
  });
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();

  ASSERT_EQ(leftAlone.size(), 3u);
  EXPECT_EQ(leftAlone[1], before[1]);
  EXPECT_NE(leftAlone[0], before[0]);
  ASSERT_EQ(clicked.size(), 3u);
  EXPECT_EQ(StoredValue(clicked[1], "Corn"), std::to_string(VelSys::FourCC("roun")));
  EXPECT_EQ(StoredValue(clicked[1], "WuAc"), std::to_string(VelSys::FourCC("WhSu")));
}

// What a list's document type gives its elements is what every reader of the file sees, and what
// it refers to that the program does not read reads as nothing: opening the list names what a save
// does not keep, and an edit of another step and Ctrl+S write each defaulted attribute out.
TEST(OperatorSession, WhatADocumentTypeGivesOrHidesIsNamedOnOpeningOrWrittenOutByASave)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "document types";
  fs::remove_all(folder);
  const std::string written = ActionListText({"CreF", "SelF"});
  const std::string subset = "<!DOCTYPE pws.activities [";
  std::string defaults = written;
  defaults.insert(defaults.find(subset) + subset.size(),
                  "\n  <!ATTLIST pws.activities Version CDATA \"2.0\">"
                  "\n  <!ATTLIST pws.activity Label CDATA \"defaulted\" Owner CDATA \"ops\" Site CDATA #FIXED \"north\">"
                  "\n  <!ATTLIST Preference Public CDATA \"True\">");
  defaults.replace(defaults.find("<pws.activities Version=\"1.0\">"), 30, "<pws.activities>");
  defaults.replace(defaults.find(" Label=\"step 1\""), 15, "");
  std::string external = written;
  const std::size_t doctype = external.find("<!DOCTYPE");
  external.replace(doctype, external.find("]>", doctype) + 2 - doctype, "<!DOCTYPE pws.activities SYSTEM \"pal.dtd\">");
  external.replace(external.find("Label=\"step 1\""), 14, "Label=\"Job &job; trim\"");
  external.insert(external.find("</pws.activity>"),
                  "<Preference Key=\"Zzzz\" Type=\"0\"><Value>/Volumes/&ext;/Pictures</Value></Preference>");
  struct Case {
    const char* name;
    std::string bytes;
    std::string alert; // after the file's quoted path
  };
  const Case cases[] = {
    {"defaults.pal", defaults,
     " holds versions this program does not write:\nthe list: version 2.0 is newer than this program writes; "
     "saving the list writes version 1.0"},
    {"external.pal", external,
     " refers to the document type \"pal.dtd\", &job;, &ext;, which this program does not read. They read as nothing "
     "here, and an edit saves the list without the document type \"pal.dtd\", &job;, &ext;."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / c.name;
    WriteFile(file, c.bytes);
    QString alert;
    AnswerDialogs({ReadAlert(&alert)});
    bool saved = false;
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(window)));
      ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 2);
      // The second step is selected by its action name, then its label is clicked.
      QLabel* name = ListLabel(window, Text(window->GetWorkflowStep(1)->GetString()));
      ASSERT_NE(name, nullptr);
      QTest::mouseClick(name, Qt::LeftButton);
      ASSERT_TRUE(WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(1); }));
      QLabel* label = ListLabel(window, "step 2");
      ASSERT_NE(label, nullptr);
      QTest::mouseClick(label, Qt::LeftButton);
      ASSERT_TRUE(WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(VelUI::QtTests::User::Type("edited"));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
      ASSERT_TRUE(WaitUntil([&] { return window->IsDirty(); }));
      Press(window, Qt::Key_S, Qt::ControlModifier);
      saved = WaitUntil([&] { return !window->IsDirty(); });
    });
    EXPECT_EQ(alert.toStdString(), "The action list \"" + file.string() + "\"" + c.alert);
    EXPECT_TRUE(saved);
    EXPECT_EQ(UnexpectedDialogs(), 0);
    const std::string text = ReadFile(file);
    const std::vector<std::string> steps = StepElements(text);
    ASSERT_EQ(steps.size(), 2u) << text;
    EXPECT_NE(steps[1].find("Label=\"edited\""), std::string::npos) << steps[1];
    if (c.bytes == defaults) {
      EXPECT_NE(steps[0].find("Label=\"defaulted\""), std::string::npos) << steps[0];
      std::size_t total = 0;
      for (const std::string& step : steps) {
        EXPECT_NE(step.find("Owner=\"ops\""), std::string::npos) << step;
        EXPECT_NE(step.find("Site=\"north\""), std::string::npos) << step;
        std::size_t parameters = 0, public_ = 0;
        for (std::size_t at = step.find("<Preference "); at != std::string::npos; at = step.find("<Preference ", at + 1))
          ++parameters;
        for (std::size_t at = step.find("Public=\"True\""); at != std::string::npos; at = step.find("Public=\"True\"", at + 1))
          ++public_;
        total += parameters;
        EXPECT_EQ(public_, parameters) << step;
      }
      EXPECT_GT(total, 0u);
    }
  }
}

// A step label holding a URL whose password holds a line end or "://": the label's field shows the
// password masked, and an edit that leaves the mask keeps the stored password.
TEST(OperatorSession, AStepLabelsFieldShowsItsPasswordMaskedAndAnEditKeepsIt)
{
  ClearPreferences();
  for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(5)) {
    if (sample.password.find_first_of("\r\n") == std::string::npos && sample.password.find("://") == std::string::npos)
      continue;
    SCOPED_TRACE(sample.url);
    const std::string stored = "to " + sample.url;
    const fs::path list = TemporaryHome() / "label.pal";
    WriteFile(list, ActionListText({"SelF"}, {stored}));
    QString field;
    std::string edited;
    bool saved = false;
    RunProgram({QString::fromStdString(list.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(window)));
      QLabel* name = ListLabel(window, Text(window->GetWorkflowStep(0)->GetString()));
      ASSERT_NE(name, nullptr);
      QTest::mouseClick(name, Qt::LeftButton);
      ASSERT_TRUE(WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(0); }));
      const VelUI::VelUIPaneListViewFrame& frame = *window->GetStepList()->GetFrame();
      auto* cell = dynamic_cast<VelUI::VelUIPaneStringView*>(frame.GetPaneCache().at(0).at(1));
      ASSERT_NE(cell, nullptr);
      QTest::mouseClick(WidgetOf(cell->GetStaticText()), Qt::LeftButton);
      QLineEdit* editor = nullptr;
      ASSERT_TRUE(WaitUntil([&] { return (editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) != nullptr; }));
      field = editor->text();
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_End));
      ASSERT_TRUE(VelUI::QtTests::User::Type(" x"));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
      ASSERT_TRUE(WaitUntil([&] { return window->IsDirty(); }));
      edited = VelSys::UTF8FromUni16String(window->GetWorkflowStep(0)->GetLabel());
      Press(window, Qt::Key_S, Qt::ControlModifier);
      saved = WaitUntil([&] { return !window->IsDirty(); });
    });
    EXPECT_EQ(field.toStdString(), "to " + sample.shown);
    EXPECT_EQ(edited, stored + " x");
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFile(list).find("***"), std::string::npos);
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// Steps whose labels hold URLs with passwords, over every kind of user name, too long for their
// cells: the tooltip of each label cell, asked for as the pointer rests on it, shows the label
// with the password masked.
TEST(OperatorSession, AStepLabelsTooltipShowsNothingOfAUrlsPassword)
{
  ClearPreferences();
  const std::vector<VelSysTests::UrlSample> samples = VelSysTests::UrlSamples(7);
  std::vector<std::string> labels;
  for (const VelSysTests::UrlSample& sample : samples)
    labels.push_back("Proofs to " + sample.url + " every night, then to the archive of the customer");
  const fs::path list = TemporaryHome() / "labels.pal";
  WriteFile(list, ActionListText(std::vector<std::string>(samples.size(), "SelF"), labels));
  const QString marker = QString::fromUtf8(VelSysTests::kPasswordMarker);
  std::vector<QString> tips;
  RunProgram({QString::fromStdString(list.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForConnectionSheets());
    const VelUI::VelUIPaneListViewFrame& frame = *window->GetStepList()->GetFrame();
    ASSERT_TRUE(WaitUntil([&] { return frame.GetPaneCache().size() >= samples.size(); }));
    for (std::size_t row = 0; row < samples.size(); ++row) {
      auto* cell = dynamic_cast<VelUI::VelUIPaneStringView*>(frame.GetPaneCache()[row].at(1));
      ASSERT_NE(cell, nullptr);
      QWidget* shown = WidgetOf(cell->GetStaticText());
      ASSERT_TRUE(shown && shown->isVisible());
      const QPoint at(8, shown->height() / 2);
      QHelpEvent help(QEvent::ToolTip, at, shown->mapToGlobal(at));
      QCoreApplication::sendEvent(shown, &help);
      tips.push_back(QToolTip::isVisible() ? QToolTip::text() : QString());
      QToolTip::hideText();
      ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    }
  });
  ASSERT_EQ(tips.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_TRUE(tips[i].contains(QString::fromStdString(samples[i].shown))) << tips[i].toStdString();
    EXPECT_FALSE(tips[i].contains(marker)) << tips[i].toStdString();
  }
  EXPECT_EQ(UnexpectedDialogs(), 0);
}
