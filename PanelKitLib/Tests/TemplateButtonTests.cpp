/*
 * Checks how TemplateButton passes a text or a template to the installed editor and takes the
 * answer back. A click goes one of two ways: on an ordinary pane the editor returns an open sheet,
 * which the test answers later with AnswerSheet, and on a sheet dialog the editor runs modally and
 * has its answer when the call returns. After Yes the button's value takes the edited name, and a
 * linked button marks the activity dirty if something changed. The fake editor records the names
 * and links it was given, and the fixture installs it for the length of a test.
 */
#include "PanelKitLib/TemplateButton.h"

#include "StepKernel/Properties.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "WidgetTestSupport.h"

#include <functional>
#include <memory>

using namespace PanelKitWidgetTest;
using Halix::TemplateButton;

namespace {

// Renames the template to `newName` (and moves it to `newFolder` when one is given), but only
// when the user answers Yes, as the host's editor does.
class FakeTemplateEditor : public Halix::TemplateEditorBase {
public:
  // Answers within the call: the target is already edited, or left alone, when this returns, so
  // the test has to set answerYes before the click.
  void OpenTemplateEditorModal(StepKernel::Template& target, Halix::ParameterLinkModel* link, bool flag) override
  {
    seenNames.push_back(target.GetTemplateName());
    seenLinks.push_back(link);
    ++modalRuns;
    if (answerYes)
      Edit(target);
  }
  // Returns with the sheet still open and edits nothing yet. The target is remembered by address,
  // so it has to live until AnswerSheet is called.
  VelUI::VelUIYesNoWindow* OpenTemplateEditor(StepKernel::Template& target, Halix::ParameterLinkModel* link,
                                              bool flag) override
  {
    seenNames.push_back(target.GetTemplateName());
    seenLinks.push_back(link);
    editing = &target;
    sheet = new VelUI::VelUIYesNoWindow(0x307, VelSys::FourCC("TmEd"), VelSys::FourCC("TmEd"), nullptr);
    return sheet;
  }
  // Answers the open sheet as its Yes button would, renaming first.
  void AnswerSheet(bool yes)
  {
    if (yes) {
      // The rename has to come before Yes, so that the button finds the new name in the template
      // when it learns of the answer.
      Edit(*editing);
      sheet->Yes();
    } else {
      sheet->Cancel();
    }
  }

  void Edit(StepKernel::Template& target) const
  {
    target.SetTemplateName(newName);
    // An empty newFolder leaves the template's folder as it is, which lets a case change the name
    // alone.
    if (!newFolder.empty())
      target.GetFolder().SetURL(VelSys::FileSpecURL(newFolder));
  }

  std::string newName = "renamed";
  std::string newFolder;
  bool answerYes = true;
  int modalRuns = 0;
  std::vector<std::string> seenNames;
  std::vector<Halix::ParameterLinkModel*> seenLinks;
  StepKernel::Template* editing = nullptr;
  // Set by the sheet way alone. A null here after a click shows that no sheet was opened.
  VelUI::VelUIYesNoWindow* sheet = nullptr;
};

class TemplateButtonTest : public WidgetTest {
protected:
  // The editor is set on the class and not on a button, so it applies to all buttons a test
  // creates.
  TemplateButtonTest() { TemplateButton::SetTemplateEditor(&editor); }
  ~TemplateButtonTest() override
  {
    // The class would otherwise keep a pointer to the editor member, which is destroyed right
    // after this destructor's body.
    TemplateButton::SetTemplateEditor(nullptr);
    // Delivered here because the base fixture's application still exists at this point.
    dynamic_cast<VelUI::VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
  }
  static void Click(TemplateButton& button) { button.DoHitAction({0, 0}); }

  FakeTemplateEditor editor;
};

} // namespace

TEST_F(TemplateButtonTest, OnAnOrdinaryPaneTheValueChangesOnlyAfterYes)
{
  StepKernel::Uni16StringProperty name(u"job_<page/>");
  TemplateButton button(root.get(), name, NewLink());

  Click(button);
  ASSERT_NE(editor.sheet, nullptr);
  EXPECT_EQ(editor.seenNames.back(), "job_<page/>");
  // The button has a nonzero keyword while it waits for the sheet and is back to 0 once the answer
  // has come.
  EXPECT_NE(button.GetWaitingKeyword(), 0u);
  EXPECT_EQ(name.GetValue(), u"job_<page/>");

  editor.AnswerSheet(false);
  EXPECT_EQ(name.GetValue(), u"job_<page/>");
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(button.GetWaitingKeyword(), 0u);

  Click(button);
  editor.AnswerSheet(true);
  EXPECT_EQ(name.GetValue(), u"renamed");
  EXPECT_TRUE(activity.IsActivityDirty());
}

TEST_F(TemplateButtonTest, ABoundModelGetsItsOwnTextBackAfterCancel)
{
  VelUI::VelUIPersistentStringModel model(u"before");
  TemplateButton button(root.get(), model, nullptr);
  Click(button);
  EXPECT_EQ(editor.seenNames.back(), "before");
  // A button without a link passes the null on to the editor instead of making up a link.
  EXPECT_EQ(editor.seenLinks.back(), nullptr);
  editor.AnswerSheet(false);
  EXPECT_EQ(model.GetString(), u"before");

  Click(button);
  editor.AnswerSheet(true);
  EXPECT_EQ(model.GetString(), u"renamed");
}

TEST_F(TemplateButtonTest, OnASheetDialogTheEditorRunsModallyAndItsAnswerIsTakenWhenItReturns)
{
  VelUI::VelUIWindow dialog(0x307, VelSys::FourCC("shet"), nullptr);
  StepKernel::Uni16StringProperty name(u"old");
  auto* button = new TemplateButton(dialog.GetWindowPane(), name, NewLink());

  editor.answerYes = false;
  Click(*button);
  EXPECT_EQ(editor.modalRuns, 1);
  // One modal run and no sheet: the pane's window decides the way, since the button is otherwise
  // built as on an ordinary pane.
  EXPECT_EQ(editor.sheet, nullptr);
  EXPECT_EQ(name.GetValue(), u"old");
  EXPECT_FALSE(activity.IsActivityDirty());

  editor.answerYes = true;
  Click(*button);
  EXPECT_EQ(name.GetValue(), u"renamed");
  EXPECT_TRUE(activity.IsActivityDirty());
}

TEST_F(TemplateButtonTest, OnlyAnAnswerThatChangedTheTemplateMarksTheStep)
{
  struct Case {
    const char* name;
    bool yes;
    const char* newName;
    const char* newFolder;
    bool marks;
  };
  // Yes alone is not enough to mark the step. The second case writes "out_<job/>" over the same
  // name and leaves the folder, so nothing differs; the fourth keeps the name too, but moves the
  // folder from Work to Out and marks.
  const Case cases[] = {
    {"Cancel", false, "renamed", "", false},
    {"OK, nothing changed", true, "out_<job/>", "", false},
    {"OK, new name", true, "renamed", "", true},
    {"OK, new folder", true, "out_<job/>", "smb://server/Out/", true},
  };
  // The four cases run both ways, eight runs in all, because the sheet and the modal answer must
  // lead to the same result.
  for (bool onSheetDialog : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onSheetDialog ? ", on a sheet dialog" : ", on a pane"));
      // One activity serves all the runs, so a mark from the previous one has to be cleared.
      activity.SetActivityDirty(false);
      VelUI::VelUIWindow dialog(0x307, VelSys::FourCC("shet"), nullptr);
      StepKernel::Template target("out_<job/>");
      target.SetTemplateName("out_<job/>");
      target.GetFolder().SetURL(VelSys::FileSpecURL("smb://server/Work/"));
      TemplateButton button(onSheetDialog ? dialog.GetWindowPane() : root.get(), target, NewLink());
      editor.answerYes = c.yes;
      editor.newName = c.newName;
      editor.newFolder = c.newFolder;
      Click(button);
      // On a sheet dialog the answer was already given inside Click, through answerYes.
      if (!onSheetDialog)
        editor.AnswerSheet(c.yes);
      EXPECT_EQ(activity.IsActivityDirty(), c.marks);
      EXPECT_EQ(target.GetTemplateName(), c.yes ? c.newName : "out_<job/>");
    }
}

TEST_F(TemplateButtonTest, ADataEntryButtonHandsTheCurrentTextAtEveryClick)
{
  StepKernel::StringDataEntry entry(u"first");
  TemplateButton button(root.get(), entry, nullptr);
  // The text changes after the button was built; a text remembered at construction would hand
  // "first" to the editor.
  entry.SetString(u"second");
  Click(button);
  EXPECT_EQ(editor.seenNames.back(), "second");
  editor.AnswerSheet(true);
  EXPECT_EQ(entry.GetString(), u"renamed");
}

TEST_F(TemplateButtonTest, ATemplateButtonEditsTheActivitysTemplateInPlace)
{
  StepKernel::Template folderTemplate("out_<job/>");
  folderTemplate.SetTemplateName("out_<job/>");
  TemplateButton button(root.get(), folderTemplate, NewLink());
  // Comparing addresses shows that the button works on the caller's template and not on a copy.
  EXPECT_EQ(&button.GetTargetTemplate(), &folderTemplate);
  Click(button);
  editor.AnswerSheet(true);
  EXPECT_EQ(folderTemplate.GetTemplateName(), "renamed");
  EXPECT_TRUE(activity.IsActivityDirty());
}

TEST_F(TemplateButtonTest, WithoutAnEditorAClickOpensNothing)
{
  // Takes out the editor that the fixture installed. The click then has to do nothing, with the
  // value and the dirty flag unchanged.
  TemplateButton::SetTemplateEditor(nullptr);
  StepKernel::Uni16StringProperty name(u"kept");
  TemplateButton button(root.get(), name, NewLink());
  Click(button);
  EXPECT_TRUE(editor.seenNames.empty());
  EXPECT_EQ(name.GetValue(), u"kept");
  EXPECT_FALSE(activity.IsActivityDirty());
}

TEST_F(TemplateButtonTest, RendererRowsShareItsConvertorAndCarryTheFolderFlag)
{
  // Reading and writing change the text differently, so the test can tell which direction ran: "b"
  // reaches the editor as "xb", and the answer "renamed" is stored as "renamed!".
  struct Prefixing : VelUI::VelUIStringConvertor {
    Uni16String GetString(const VelUI::VelUIModel& model) const override
    {
      return u"x" + dynamic_cast<const VelUI::VelUIStringModel&>(model).GetString();
    }
    void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
    {
      dynamic_cast<VelUI::VelUIStringModel&>(model).SetString(text + u"!");
    }
  };
  Halix::TemplateButtonRenderer renderer(2, true, new Prefixing);
  VelUI::VelUIPersistentStringModel first(u"a");
  VelUI::VelUIPersistentStringModel second(u"b");
  VelUI::VelUIPane* cellA = renderer.CreatePane(root.get());
  VelUI::VelUIPane* cellB = renderer.CreatePane(root.get());
  renderer.UpdatePane(*cellA, &first, {false, 0});
  renderer.UpdatePane(*cellB, &second, {false, 1});
  // The cell is a container, and the button is its first sub pane.
  auto* buttonB = dynamic_cast<TemplateButton*>(cellB->GetSubPane(0));
  ASSERT_NE(buttonB, nullptr);
  EXPECT_TRUE(buttonB->IsFolderType());

  Click(*buttonB);
  EXPECT_EQ(editor.seenNames.back(), "xb");
  editor.AnswerSheet(true);
  EXPECT_EQ(second.GetString(), u"renamed!");
  // The rows share the convertor but not the model: an answer for the second row leaves the first
  // at "a".
  EXPECT_EQ(first.GetString(), u"a");
}
