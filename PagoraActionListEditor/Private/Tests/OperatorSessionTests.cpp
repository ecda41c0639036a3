#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/SelectFileActivity.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Controls/VelUIPaneListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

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
    EXPECT_TRUE(window->IsDirty());

    // Click its label and type a new one.
    QLabel* label = ListLabel(window, "step 2");
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    field->selectAll();
    QTest::keyClicks(field, "checked by the operator");
    QTest::keyClick(field, Qt::Key_Return);
    labelTyped = WaitUntil([&] { return Text(window->GetWorkflowStep(1)->GetLabel()) == "checked by the operator"; });
    EXPECT_TRUE(window->IsDirty());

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
