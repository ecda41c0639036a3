// The editor window as a user drives it: rows clicked, keys typed, commands run through the
// command chain, dialogs answered through their Qt widgets.
#include "ProcessorSetupWindowTestSupport.h"

#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"
#include "KVF/KVFFramework.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"

#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using namespace WindowTest;
using VelSys::FourCC;

constexpr unsigned kPaneKind = PaneKindActivity::kID;
// A kind with an editor whose pane is not built (it answers no pane), like most program kinds.
constexpr unsigned kNoPaneKind = PlainActivity::kID;

Uni16String Title(const ProcessorSetupWindow* window) { return window->GetParameterTitle()->GetText(); }

std::string U8(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

class ProcessorSetupWindowTest : public WindowFixture {};

// Steps and the parameter area ---------------------------------------------------------------

TEST_F(ProcessorSetupWindowTest, AnAddedStepFollowsTheSelectionIsSelectedAndShowsItsPane)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kNoPaneKind, kNoPaneKind});
  ClickRow(window, 1);
  ASSERT_EQ(Selected(*window), std::set<int>{1});

  // The library's double click on an activity ('AdAc' from its action list) appends it.
  ProcessorSetupUI::ActionListView::AddActivityParameter added(Kind(kPaneKind));
  window->GetLibraryPane()->GetActionList()->DoSendMessage(ProcessorSetupUI::kAddActivityMessage, &added);
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 3);
  EXPECT_EQ(Step(window, 2)->GetPrototype()->GetActivityID(), kPaneKind);
  EXPECT_EQ(Selected(*window), std::set<int>{2});
  ASSERT_NE(window->GetShownPane(), nullptr);
  EXPECT_EQ(window->GetShownStep(), Step(window, 2));
  EXPECT_TRUE(Widget(window->GetShownPane())->isVisible());
  EXPECT_EQ(U8(Title(window)).find("PaneKind") != std::string::npos, true) << U8(Title(window));
  EXPECT_TRUE(window->IsDirty());
}

// Two windows side by side, each 790 wide: the step's pane is wider than its area and scrolls.
// The first click on a check box ticks it and leaves the pane where it is.
TEST_F(ProcessorSetupWindowTest, AClickOnACheckBoxOfAPaneWiderThanItsAreaTicksItAndScrollsNothing)
{
  struct Case {
    const char* kind;
    const char* box;
  };
  for (const Case& c : {Case{"PDFo", "Add thumbnail"}, Case{"OpnF", "Ignore screening errors"}}) {
    ProcessorSetupWindow* window = Open();
    Widget(window)->resize(790, 740);
    Add(window, {FourCC(c.kind)});
    ClickRow(window, 0);
    ASSERT_NE(window->GetShownPane(), nullptr) << c.kind;
    const VelUI::VelUIPane* viewport = window->GetShownPane()->GetParent();
    ASSERT_GT(viewport->GetContentBounds().GetWidth(), viewport->GetLocalBounds().GetWidth()) << c.kind;
    QCheckBox* box = nullptr;
    for (QCheckBox* candidate : Widget(window->GetShownPane())->findChildren<QCheckBox*>())
      if (candidate->text().remove(QLatin1Char('&')) == QString::fromUtf8(c.box) && candidate->isVisible())
        box = candidate;
    ASSERT_NE(box, nullptr) << c.box;
    ASSERT_FALSE(box->isChecked()) << c.box;
    const QPoint before = box->mapToGlobal(QPoint());
    ASSERT_TRUE(VelUI::QtTests::User::Click(box, {8, box->height() / 2})) << c.box;
    WaitUntil([box] { return box->isChecked() && box->hasFocus(); });
    EXPECT_TRUE(box->isChecked()) << c.box;
    EXPECT_TRUE(box->hasFocus()) << c.box;
    EXPECT_EQ(box->mapToGlobal(QPoint()), before) << c.box << ": the pane moved";
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
  }
}

TEST_F(ProcessorSetupWindowTest, SeveralSelectedStepsShowTheEmptyCardAndNoTitle)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kPaneKind, kPaneKind});
  ClickRow(window, 0);
  ASSERT_NE(window->GetShownPane(), nullptr);
  ClickRow(window, 2, Qt::ControlModifier);
  EXPECT_EQ(Selected(*window), (std::set<int>{0, 2}));
  EXPECT_EQ(window->GetShownPane(), nullptr);
  EXPECT_EQ(window->GetShownStep(), nullptr);
  EXPECT_TRUE(Title(window).empty());
  ClickRow(window, 1);
  EXPECT_EQ(Selected(*window), std::set<int>{1});
  EXPECT_EQ(window->GetShownStep(), Step(window, 1));
  EXPECT_NE(window->GetShownPane(), nullptr);
}

TEST_F(ProcessorSetupWindowTest, APlainClickInASelectionOfStepsKeepsOnlyItsRowAndHomeAndEndSelect)
{
  namespace User = VelUI::QtTests::User;
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kPaneKind, kPaneKind, kPaneKind});
  VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const int height = frame->GetRowHeight();
  const auto row = [height](int index) { return QPoint(40, index * height + height / 2); };
  ASSERT_TRUE(User::Click(Widget(frame), row(0)));
  ASSERT_TRUE(User::Click(Widget(frame), row(2), Qt::LeftButton, Qt::ShiftModifier));
  WaitUntil([&] { return Selected(*window) == std::set<int>{0, 1, 2}; });
  ASSERT_EQ(Selected(*window), (std::set<int>{0, 1, 2}));

  // The press keeps the three for a drag; the release without one keeps the clicked row.
  QWindow* top = Widget(window)->windowHandle();
  const QPoint second = top->mapFromGlobal(Widget(frame)->mapToGlobal(row(1)));
  QTest::mousePress(top, Qt::LeftButton, {}, second);
  EXPECT_EQ(Selected(*window), (std::set<int>{0, 1, 2}));
  QTest::mouseRelease(top, Qt::LeftButton, {}, second);
  WaitUntil([&] { return Selected(*window) == std::set<int>{1} && window->GetShownStep() == Step(window, 1); });
  EXPECT_EQ(Selected(*window), std::set<int>{1});
  EXPECT_EQ(window->GetShownStep(), Step(window, 1));

  // The click gave the list the focus: Home and End select, not only scroll.
  ASSERT_TRUE(User::IsFocusIn(Widget(frame)));
  ASSERT_TRUE(User::Press(Qt::Key_End));
  WaitUntil([&] { return Selected(*window) == std::set<int>{3} && window->GetShownStep() == Step(window, 3); });
  EXPECT_EQ(Selected(*window), std::set<int>{3});
  EXPECT_EQ(window->GetShownStep(), Step(window, 3));
  ASSERT_TRUE(User::Press(Qt::Key_Home));
  WaitUntil([&] { return Selected(*window) == std::set<int>{0} && window->GetShownStep() == Step(window, 0); });
  EXPECT_EQ(Selected(*window), std::set<int>{0});
  EXPECT_EQ(window->GetShownStep(), Step(window, 0));
  ASSERT_TRUE(User::Press(Qt::Key_End, Qt::ShiftModifier));
  WaitUntil([&] { return Selected(*window) == std::set<int>{0, 1, 2, 3}; });
  EXPECT_EQ(Selected(*window), (std::set<int>{0, 1, 2, 3}));
}

TEST_F(ProcessorSetupWindowTest, AStepWhoseKindHasNoPaneYetShowsTheEmptyCardWithItsTitle)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kNoPaneKind});
  EXPECT_EQ(window->GetShownStep(), Step(window, 0));
  EXPECT_EQ(window->GetShownPane(), nullptr);
  EXPECT_FALSE(Step(window, 0)->IsEditing());
  EXPECT_NE(U8(Title(window)).find("Plain"), std::string::npos) << U8(Title(window));
}

TEST_F(ProcessorSetupWindowTest, AnEditIsInTheElementBeforeTheNextStepShows)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kPaneKind});
  ClickRow(window, 0);
  QLineEdit* field = ShownField(window);
  ASSERT_NE(field, nullptr);
  window->SetDirty(false);
  ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "42"));
  EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); }));

  ClickRow(window, 1);
  EXPECT_FALSE(Step(window, 0)->IsEditing());
  const Xml::Element* count = nullptr;
  for (std::size_t i = 0; i < Step(window, 0)->GetXml()->getChildElementCount(); ++i)
    if (Attribute(Step(window, 0)->GetXml()->getChildElement(i), "Key") == KVFFramework::KeyTypeToString(FourCC("Cnt ")))
      count = Step(window, 0)->GetXml()->getChildElement(i);
  ASSERT_NE(count, nullptr);
  ASSERT_NE(count->getElement("Value"), nullptr);
  EXPECT_EQ(count->getElement("Value")->getCharData(), "42");

  // Back on the first step, its pane shows the edited value.
  ClickRow(window, 0);
  ASSERT_NE(ShownField(window), nullptr);
  EXPECT_EQ(ShownField(window)->text(), QStringLiteral("42"));
}

TEST_F(ProcessorSetupWindowTest, DeletingRemovesTheSelectedRowsAndSelectsTheRowThatTookTheirPlace)
{
  struct Case {
    const char* what;
    int steps;
    std::vector<int> clicks; // the first plain, the others with Ctrl
    std::vector<int> kept;   // original rows left, in order
    int selected;
  } const cases[] = {
    {"rows 0 and 2 of five", 5, {0, 2}, {1, 3, 4}, 0},
    {"three runs of seven", 7, {1, 3, 4, 6}, {0, 2, 5}, 1},
    {"the last of three", 3, {2}, {0, 1}, 1},
    {"a middle row", 3, {1}, {0, 2}, 1},
    {"every row", 2, {0, 1}, {}, -1},
  };
  for (const Case& c : cases) {
    ProcessorSetupWindow* window = Open();
    Add(window, std::vector<unsigned>(static_cast<std::size_t>(c.steps), kPaneKind));
    std::vector<WorkflowStep*> before;
    for (int row = 0; row < c.steps; ++row)
      before.push_back(Step(window, row));
    for (std::size_t i = 0; i < c.clicks.size(); ++i)
      ClickRow(window, c.clicks[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    ASSERT_EQ(Selected(*window), std::set<int>(c.clicks.begin(), c.clicks.end())) << c.what;

    Key(window, Qt::Key_Backspace);
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), static_cast<int>(c.kept.size())) << c.what;
    for (std::size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_EQ(Step(window, static_cast<int>(i)), before[static_cast<std::size_t>(c.kept[i])]) << c.what;
    if (c.selected < 0) {
      EXPECT_TRUE(window->GetStepSelection()->IsEmpty()) << c.what;
      EXPECT_EQ(window->GetShownStep(), nullptr) << c.what;
    } else {
      EXPECT_EQ(Selected(*window), std::set<int>{c.selected}) << c.what;
      EXPECT_EQ(window->GetShownStep(), Step(window, c.selected)) << c.what;
      EXPECT_NE(window->GetShownPane(), nullptr) << c.what;
    }
    EXPECT_TRUE(window->IsDirty()) << c.what;
    // The replaced pane goes from the event loop, after its step.
    ASSERT_TRUE(DeliverPostedEvents());
    delete window;
  }
}

TEST_F(ProcessorSetupWindowTest, DeleteIsCtrlBackspaceAndTheDeleteCommand)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kPaneKind, kPaneKind});
  ClickRow(window, 0);
  Key(window, Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(window->GetNumberOfWorkflowSteps(), 2);

  ClickRow(window, 1);
  EXPECT_TRUE(Command("Dele"));
  EXPECT_EQ(window->GetNumberOfWorkflowSteps(), 1);

  window->GetStepSelection()->Clear();
  EXPECT_FALSE(Command("Dele")) << "DELETE is off without a selection";
  EXPECT_EQ(window->GetNumberOfWorkflowSteps(), 1);
}

TEST_F(ProcessorSetupWindowTest, EditingALabelMarksTheWindowChanged)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kNoPaneKind});
  window->SetDirty(false);
  Step(window, 0)->SetLabel(u"proof");
  EXPECT_TRUE(window->IsDirty());
}

TEST_F(ProcessorSetupWindowTest, TheLabelEditorOpensAtTheWidthOfItsCellAndKeepsItWhileTyping)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kNoPaneKind, kNoPaneKind});
  Step(window, 0)->SetLabel(u"proof");
  ClickRow(window, 0);
  QLabel* label = nullptr;
  for (QLabel* each : Widget(window)->findChildren<QLabel*>())
    if (each->text() == "proof" && each->isVisible())
      label = each;
  ASSERT_NE(label, nullptr);
  const int cellWidth = label->width();
  ASSERT_GT(cellWidth, 60);
  QTest::mouseClick(label, Qt::LeftButton);
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) != nullptr; }));
  EXPECT_EQ(editor->text(), "proof");
  EXPECT_EQ(editor->width(), cellWidth);
  ASSERT_TRUE(VelUI::QtTests::User::Type(" of the night shift"));
  ASSERT_TRUE(WaitUntil([editor] { return editor->text().endsWith(" of the night shift"); }));
  ASSERT_TRUE(DeliverPostedEvents()); // any relayout the typing posted
  EXPECT_EQ(editor->width(), cellWidth);
}

// A double click on a step's label opens it for typing whether or not its row was selected, and
// the text typed then is the step's label: on a row not selected, the first click selects it and
// the double click still opens the label.
TEST_F(ProcessorSetupWindowTest, ADoubleClickOnALabelOpensItWhicheverRowItIsIn)
{
  namespace User = VelUI::QtTests::User;
  ProcessorSetupWindow* window = Open();
  Add(window, {kNoPaneKind, kNoPaneKind});
  Step(window, 0)->SetLabel(u"proof");
  Step(window, 1)->SetLabel(u"plate");
  // The row double-clicked, the one selected before, the label shown and the label typed.
  for (const auto& [row, selected, shown, typed] :
       {std::tuple{1, 0, "plate", "L1"}, std::tuple{0, 0, "proof", "L2"}}) {
    SCOPED_TRACE(std::string("the label \"") + shown + "\"");
    ClickRow(window, selected);
    QLabel* label = nullptr;
    for (QLabel* each : Widget(window->GetStepList()->GetFrame())->findChildren<QLabel*>())
      if (each->text() == shown && each->isVisible())
        label = each;
    ASSERT_NE(label, nullptr);
    // The text takes no click itself: the cell around it does, at the start of the text (the
    // column runs on past the list's edge).
    const QPoint at = label->mapToGlobal(QPoint(4, label->height() / 2));
    QWidget* cell = label->window()->childAt(label->window()->mapFromGlobal(at));
    ASSERT_TRUE(cell && cell->isAncestorOf(label)) << User::Describe(cell).toStdString();
    ASSERT_TRUE(User::DoubleClick(cell, cell->mapFromGlobal(at)));
    ASSERT_TRUE(DeliverPostedEvents());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the keyboard is on " << User::Describe(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text().toStdString(), shown);
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type(QString::fromUtf8(typed)));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(U8(Step(window, row)->GetLabel()), typed);
  }
}

TEST_F(ProcessorSetupWindowTest, PublicModeShowsThePublicParametersOfTheSelectionOrOfAllSteps)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kNoPaneKind});
  Step(window, 0)->GetXml()->getChildElement(0)->setAttribute("Public", "True");
  Step(window, 0)->UpdatePublicParameters(true);
  ClickRow(window, 0);
  ASSERT_TRUE(Command("PubP"));
  EXPECT_TRUE(window->IsPublicMode());
  EXPECT_EQ(window->GetShownPane(), nullptr) << "no step edits in public mode";
  EXPECT_FALSE(Step(window, 0)->IsEditing());
  EXPECT_TRUE(Widget(window->GetPublicParameterPane())->isVisible());
  EXPECT_EQ(window->GetPublicParameterPane()->GetListModel().GetNumberOfItems(), 1);
  EXPECT_NE(U8(Title(window)).find("PaneKind"), std::string::npos) << U8(Title(window));

  window->GetStepSelection()->Clear();
  EXPECT_NE(U8(Title(window)).find("All Actions"), std::string::npos) << U8(Title(window));
  EXPECT_EQ(window->GetPublicParameterPane()->GetListModel().GetNumberOfItems(), 1);

  ASSERT_TRUE(Command("PubP"));
  EXPECT_FALSE(window->IsPublicMode());
  EXPECT_FALSE(Widget(window->GetPublicParameterPane())->isVisible());
  ClickRow(window, 0);
  EXPECT_NE(window->GetShownPane(), nullptr);
}

// Commands -----------------------------------------------------------------------------------

TEST_F(ProcessorSetupWindowTest, TheLibraryToggleTwiceShowsTheLibraryAgainAndRetitlesItsItem)
{
  ProcessorSetupWindow* window = Open();
  ASSERT_TRUE(window->IsLibraryShown());
  VelUI::VelUIMenuItem item(FourCC("Libr"));
  application->UpdateMenuItem(item);
  const Uni16String hide = item.GetText();
  ASSERT_TRUE(Command("Libr"));
  EXPECT_FALSE(window->IsLibraryShown());
  application->UpdateMenuItem(item);
  const Uni16String show = item.GetText();
  EXPECT_NE(show, hide);
  ASSERT_TRUE(Command("Libr"));
  EXPECT_TRUE(window->IsLibraryShown());
  EXPECT_TRUE(Widget(window->GetLibraryPane())->isVisible());
  application->UpdateMenuItem(item);
  EXPECT_EQ(item.GetText(), hide);
  // A window closed with its library hidden takes the library along.
  ASSERT_TRUE(Command("Libr"));
  EXPECT_FALSE(Widget(window->GetLibraryPane())->isVisible());
}

TEST_F(ProcessorSetupWindowTest, SaveNeedsAChangedListWithStepsOrAFile)
{
  ProcessorSetupWindow* window = Open();
  window->SetDirty(true);
  EXPECT_FALSE(Command("save")) << "an empty list is not saved, even marked changed";
  EXPECT_FALSE(Command("saas"));
  Add(window, {kNoPaneKind});
  VelUI::VelUIMenuItem save(FourCC("save"));
  save.SetEnabled(false);
  EXPECT_TRUE(application->UpdateMenuItem(save));
  EXPECT_TRUE(save.IsEnabled());
  window->SetDirty(false);
  EXPECT_TRUE(application->UpdateMenuItem(save));
  EXPECT_FALSE(save.IsEnabled());
}

// A list read from a file and emptied is a change that Save writes, as the close question asks
// about it; a new empty list has nothing to save.
TEST_F(ProcessorSetupWindowTest, SaveWritesAnEmptiedListReadFromAFileButNotANewEmptyList)
{
  struct Case {
    const char* what;
    int stepsInFile; // -1: a new list
    bool emptied;    // every step deleted as the operator deletes them
    bool save, saveAs;
  };
  const Case cases[] = {
    {"a new list marked changed", -1, false, false, false},
    {"a list read from a file, every step deleted", 2, true, true, true},
    {"a list read from a file with no steps, unchanged", 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const VelSys::FileSpec file = folder.File("list.pal");
    ProcessorSetupWindow* window = nullptr;
    if (c.stepsInFile < 0) {
      window = Open();
      window->SetDirty(true);
    } else {
      {
        ProcessorSetupWindow source;
        for (int i = 0; i < c.stepsInFile; ++i)
          source.InsertWorkflowStep(i, Kind(kNoPaneKind));
        ASSERT_TRUE(source.SaveWorkflowSteps(file));
      }
      window = new ProcessorSetupWindow;
      ASSERT_TRUE(window->LoadWorkflowSteps(file));
      Show(window);
      ASSERT_EQ(window->GetNumberOfWorkflowSteps(), c.stepsInFile);
    }
    if (c.emptied) {
      ClickRow(window, 0);
      ClickRow(window, window->GetNumberOfWorkflowSteps() - 1, Qt::ShiftModifier);
      Key(window, Qt::Key_Delete);
      ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 0);
      ASSERT_TRUE(window->IsDirty());
    }
    const std::string before = c.stepsInFile < 0 ? std::string() : ReadBytes(file);
    VelUI::VelUIMenuItem saveAs(FourCC("saas"));
    application->UpdateMenuItem(saveAs);
    EXPECT_EQ(saveAs.IsEnabled(), c.saveAs);
    EXPECT_EQ(Command("save"), c.save);
    if (c.save) {
      const std::string saved = ReadBytes(file);
      EXPECT_NE(saved, before);
      EXPECT_NE(saved.find("<pws.activities"), std::string::npos) << saved;
      EXPECT_EQ(saved.find("<pws.activity "), std::string::npos) << saved;
      auto steps = ActionListFile::Load(file);
      ASSERT_TRUE(steps);
      EXPECT_TRUE(steps->empty());
      EXPECT_FALSE(window->IsDirty());
    } else if (c.stepsInFile >= 0) {
      EXPECT_EQ(ReadBytes(file), before);
    }
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
  }
}

TEST_F(ProcessorSetupWindowTest, TheTitleOfANewListIsTheUntitledPalName)
{
  ProcessorSetupWindow* window = Open();
  const std::string title = U8(window->GetText());
  const std::string name = U8(window->GetDefaultName());
  EXPECT_EQ(name.substr(name.size() - 4), ".pal");
  ASSERT_GE(title.size(), name.size() + 2);
  EXPECT_EQ(title.substr(title.size() - name.size() - 2), ": " + name);
}

// Closing --------------------------------------------------------------------------------------

TEST_F(ProcessorSetupWindowTest, ClosingAnEmptyNewWindowNeverAsks)
{
  ProcessorSetupWindow* window = Open();
  window->SetDirty(true);
  Widget(window)->close();
  EXPECT_TRUE(WaitUntil([&] { return !IsOpen(window); }));
  EXPECT_TRUE(WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty());
}

TEST_F(ProcessorSetupWindowTest, EscapeClosesAnUnchangedWindowAtOnceAndAsksBeforeDroppingChanges)
{
  ProcessorSetupWindow* unchanged = Open();
  ASSERT_FALSE(unchanged->IsDirty());
  Key(unchanged, Qt::Key_Escape);
  EXPECT_TRUE(WaitUntil([&] { return !IsOpen(unchanged); }));
  EXPECT_TRUE(WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty());

  // One key must not throw away an operator's steps: the save question comes as on closing.
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kNoPaneKind});
  ASSERT_TRUE(window->IsDirty());
  Key(window, Qt::Key_Escape);
  WaitUntil([] { return !WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty(); });
  auto alerts = WindowsOf<VelUI::VelUISaveChangesAlertWindow>();
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_TRUE(Press(alerts[0]->GetCancelButton()));
  ASSERT_TRUE(IsOpen(window));
  EXPECT_TRUE(window->IsDirty());
  delete window;
}

TEST_F(ProcessorSetupWindowTest, ClosingAChangedListAsksAndFollowsTheAnswer)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("list.pal");
  enum Answer { kSave, kDontSave, kCancel };
  struct Case {
    const char* what;
    Answer answer;
    bool closes;
    bool saved;
  } const cases[] = {
    {"save", kSave, true, true},
    {"don't save", kDontSave, true, false},
    {"cancel", kCancel, false, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file.GetPath());
    ProcessorSetupWindow* window = Open();
    Add(window, {kPaneKind});
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << c.what;
    Add(window, {kNoPaneKind});
    const std::string before = ReadBytes(file);
    ASSERT_TRUE(window->IsDirty());

    Widget(window)->close();
    WaitUntil([] { return !WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty(); });
    auto alerts = WindowsOf<VelUI::VelUISaveChangesAlertWindow>();
    ASSERT_EQ(alerts.size(), 1u) << c.what;
    EXPECT_NE(U8(alerts[0]->GetMessage()).find("list.pal"), std::string::npos) << U8(alerts[0]->GetMessage());
    VelUI::VelUIPaneButton* button = c.answer == kSave       ? alerts[0]->GetYesButton()
                                     : c.answer == kDontSave ? alerts[0]->GetNoButton()
                                                              : alerts[0]->GetCancelButton();
    ASSERT_TRUE(Press(button)) << c.what;
    // The answer's close, if any, comes before a marker posted now.
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()) << c.what;
    EXPECT_EQ(IsOpen(window), !c.closes) << c.what;
    EXPECT_EQ(ReadBytes(file) != before, c.saved) << c.what;
    if (IsOpen(window)) {
      EXPECT_TRUE(window->IsDirty()) << c.what;
      delete window;
    }
  }
}

TEST_F(ProcessorSetupWindowTest, SaveOnClosingAListReadFromXmlAsksForTheFileFirst)
{
  TempFolder folder;
  const VelSys::FileSpec xml = folder.File("import.xml");
  const VelSys::FileSpec twin = folder.File("import.pal");
  {
    ProcessorSetupWindow source;
    source.InsertWorkflowStep(0, Kind(kPaneKind));
    ASSERT_TRUE(source.SaveWorkflowSteps(twin));
    std::filesystem::rename(twin.GetPath(), xml.GetPath());
  }
  std::ofstream(twin.GetPath()) << "someone else's list";
  auto* window = new ProcessorSetupWindow;
  ASSERT_TRUE(window->LoadWorkflowSteps(xml));
  Show(window);
  Add(window, {kNoPaneKind});

  int dialogs = 0;
  VelUI::SetModalHook([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++dialogs;
      dialog->reject();
    }
  });
  Widget(window)->close();
  WaitUntil([] { return !WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty(); });
  auto alerts = WindowsOf<VelUI::VelUISaveChangesAlertWindow>();
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_TRUE(Press(alerts[0]->GetYesButton()));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(ReadBytes(twin), "someone else's list");
  EXPECT_TRUE(IsOpen(window));
  EXPECT_TRUE(window->IsDirty());
}

// Saving ---------------------------------------------------------------------------------------

TEST_F(ProcessorSetupWindowTest, AFailedSaveShowsTheAlertAndKeepsFileTitleAndChangedMark)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("list.pal");
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kNoPaneKind});
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  const std::string before = ReadBytes(file);
  const Uni16String title = window->GetText();
  ClickRow(window, 1);
  Step(window, 1)->SetLabel(u"changed");
  ASSERT_TRUE(window->IsDirty());

  struct Case {
    const char* what;
    VelSys::Testing::FileWriteFault fault;
  } const cases[] = {
    {"full disk", VelSys::Testing::FileWriteFault::NoSpace},
    {"refused rename (read-only folder)", VelSys::Testing::FileWriteFault::RenameFails},
  };
  for (const Case& c : cases) {
    {
      VelSys::Testing::ScopedFileWriteFault fault(c.fault);
      ASSERT_TRUE(Command("save")) << c.what;
    }
    auto alerts = WindowsOf<VelUI::VelUIAlertWindow>();
    ASSERT_EQ(alerts.size(), 1u) << c.what;
    EXPECT_EQ(alerts[0]->GetModalModeKeyword(), FourCC("Xerr"));
    EXPECT_EQ(alerts[0]->GetModalParentWindow(), window) << "shown as a sheet on the window";
    EXPECT_EQ(window->GetFileSpec(), file) << c.what;
    EXPECT_EQ(window->GetText(), title) << c.what;
    EXPECT_TRUE(window->IsDirty()) << c.what;
    EXPECT_EQ(ReadBytes(file), before) << c.what;
    ASSERT_TRUE(Press(alerts[0]->GetYesButton()));
    EXPECT_TRUE(WaitUntil([] { return WindowsOf<VelUI::VelUIAlertWindow>().empty(); }));
    Activate(window);
  }

  // A folder in the way of the file fails the same way.
  const VelSys::FileSpec blocked = VelSys::FileSpec::FromPath(folder / "plain-file/list.pal");
  std::ofstream(folder / "plain-file") << "not a folder";
  EXPECT_FALSE(window->SaveWorkflowSteps(blocked));
  EXPECT_EQ(WindowsOf<VelUI::VelUIAlertWindow>().size(), 1u);
  EXPECT_EQ(window->GetFileSpec(), file);
  EXPECT_TRUE(window->IsDirty());

  // Once the fault is gone the edits are still there to save.
  for (auto* alert : WindowsOf<VelUI::VelUIAlertWindow>())
    Press(alert->GetYesButton());
  Activate(window);
  ASSERT_TRUE(Command("save"));
  EXPECT_FALSE(window->IsDirty());
  EXPECT_NE(ReadBytes(file).find("changed"), std::string::npos);
}

TEST_F(ProcessorSetupWindowTest, SavingANewListAsksForAFileAndKeepsTheWindowOpen)
{
  TempFolder folder;
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind});
  int shown = 0;
  VelUI::SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    ++shown;
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(QString::fromStdString(folder / "chosen.pal"));
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(Command("save"));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(window->GetFileSpec(), folder.File("chosen.pal"));
  EXPECT_FALSE(window->IsDirty());
  EXPECT_TRUE(IsOpen(window));
  EXPECT_NE(U8(window->GetText()).find("chosen.pal"), std::string::npos);
}

// A list read from "UPPER.PAL" is saved into that file, whatever the case of its extension: no
// "UPPER.pal" is made beside it, and Save As proposes the name as it is.
TEST_F(ProcessorSetupWindowTest, AListWhoseExtensionIsPalInAnyCaseIsSavedIntoItsOwnFile)
{
  for (const char* name : {"UPPER.PAL", "Mixed.Pal"}) {
    TempFolder folder;
    const VelSys::FileSpec file = folder.File(name);
    {
      ProcessorSetupWindow source;
      source.InsertWorkflowStep(0, Kind(kPaneKind));
      ASSERT_TRUE(source.SaveWorkflowSteps(folder.File("made.pal")));
      std::filesystem::rename(folder.File("made.pal").GetPath(), file.GetPath());
    }
    auto* window = new ProcessorSetupWindow;
    ASSERT_TRUE(window->LoadWorkflowSteps(file)) << name;
    Show(window);
    Step(window, 0)->SetLabel(u"changed");
    ASSERT_TRUE(window->IsDirty()) << name;
    ASSERT_TRUE(Command("save")) << name;
    EXPECT_FALSE(window->IsDirty()) << name;
    EXPECT_EQ(window->GetFileSpec(), file) << name;
    EXPECT_NE(ReadBytes(file).find("changed"), std::string::npos) << name;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{name}) << name;

    QString proposed;
    VelUI::SetModalHook([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        const QStringList selected = dialog->selectedFiles();
        proposed = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
        dialog->reject();
      }
    });
    ASSERT_TRUE(Command("saas")) << name;
    VelUI::SetModalHook(nullptr);
    EXPECT_EQ(proposed.toStdString(), name);
    delete window;
  }
}

TEST_F(ProcessorSetupWindowTest, ACancelledSaveDialogKeepsTheListChanged)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind});
  VelUI::SetModalHook([](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal))
      dialog->reject();
  });
  ASSERT_TRUE(Command("saas"));
  EXPECT_TRUE(window->IsDirty());
  EXPECT_FALSE(window->GetFileSpec().IsValid());
}

// The save dialog offers action lists only; a name typed there with another extension, or
// none, is saved under its ".pal" name, and when that file exists the window asks first;
// Cancel there brings the save dialog back.
TEST_F(ProcessorSetupWindowTest, TheSaveDialogOffersActionListsAndAsksBeforeATypedNameReplacesItsPalFile)
{
  TempFolder folder;
  const VelSys::FileSpec pal = folder.File("plan.pal");
  std::ofstream(folder / "other.xml") << "not a list";
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind});

  struct Case {
    const char* typed;
    bool replace;
  };
  for (const Case& c : {Case{"plan.xml", false}, Case{"plan.xml", true}, Case{"plan", false}, Case{"plan", true}}) {
    const std::string what = std::string(c.typed) + (c.replace ? ", replaced" : ", kept");
    std::ofstream(pal.GetPath()) << "precious";
    window->SetDirty(true);
    QStringList offered;
    bool listsOther = true;
    VelUI::SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog)
        return;
      offered = dialog->nameFilters();
      dialog->setDirectory(QString::fromStdString(folder.Path()));
      auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
      ASSERT_NE(files, nullptr);
      // The folder is read in the background: the list is complete once it shows the action list.
      ASSERT_TRUE(WaitUntil([files] {
        const QModelIndex top = files->model()->index(0, 0, files->rootIndex());
        return top.isValid() &&
               !files->model()->match(top, Qt::DisplayRole, QStringLiteral("plan.pal"), 1, Qt::MatchExactly).isEmpty();
      }));
      const QModelIndex first = files->model()->index(0, 0, files->rootIndex());
      listsOther = first.isValid() &&
                   !files->model()->match(first, Qt::DisplayRole, QStringLiteral("other.xml"), 1, Qt::MatchExactly).isEmpty();
      // The name field has the focus as the dialog opens: the operator types over the proposal.
      ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(dialog));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(c.typed)));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    });
    ASSERT_TRUE(Command("saas"));
    VelUI::SetModalHook(nullptr);
    EXPECT_EQ(offered.join(QStringLiteral(", ")).toStdString(), "Action List (*)") << what;
    EXPECT_FALSE(listsOther) << what << ": the dialog lists a file that is no action list";
    // The question about the ".pal" file, a sheet on the window; nothing is written yet.
    EXPECT_EQ(ReadBytes(pal), "precious") << what;
    auto questions = WindowsOf<VelUI::VelUIAlertWindow>();
    ASSERT_EQ(questions.size(), 1u) << what;
    EXPECT_NE(U8(questions[0]->GetMessage()).find("plan.pal"), std::string::npos) << U8(questions[0]->GetMessage());
    EXPECT_EQ(questions[0]->GetModalParentWindow(), window);
    // Cancel goes back to the save dialog, to choose another name; it is cancelled here.
    bool back = false;
    VelUI::SetModalHook([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        back = true;
        dialog->reject();
      }
    });
    ASSERT_TRUE(Press(c.replace ? questions[0]->GetYesButton() : questions[0]->GetCancelButton()));
    EXPECT_TRUE(DeliverPostedEvents());
    VelUI::SetModalHook(nullptr);
    EXPECT_EQ(back, !c.replace) << what;
    Activate(window);
    if (c.replace) {
      EXPECT_NE(ReadBytes(pal), "precious") << what;
      EXPECT_EQ(window->GetFileSpec(), pal) << what;
      EXPECT_FALSE(window->IsDirty()) << what;
      window->SetFileSpec(VelSys::FileSpec());
    } else {
      EXPECT_EQ(ReadBytes(pal), "precious") << what;
      EXPECT_FALSE(window->GetFileSpec().IsValid()) << what;
      EXPECT_TRUE(window->IsDirty()) << what;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / c.typed) && std::string(c.typed) != "plan.pal") << what;
  }
}

// A name the dialog takes but the folder cannot hold once ".pal" is added (longer than 255
// bytes) makes no file: the alert says the file could not be created, naming it, and the list
// stays changed in the window.
TEST_F(ProcessorSetupWindowTest, ANameTooLongForTheFolderSaysTheFileCouldNotBeCreated)
{
  TempFolder folder;
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind});
  const std::string typed(253, 'n');
  VelUI::SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog)
      return;
    dialog->setDirectory(QString::fromStdString(folder.Path()));
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(dialog));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromStdString(typed)));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog refuses the name";
      dialog->reject();
    }
  });
  ASSERT_TRUE(Command("saas"));
  VelUI::SetModalHook(nullptr);
  auto alerts = WindowsOf<VelUI::VelUIAlertWindow>();
  ASSERT_EQ(alerts.size(), 1u);
  const std::string message = U8(alerts[0]->GetMessage());
  EXPECT_EQ(message.rfind(U8(VelSys::Localization::GetString("CANNOT CREATE ACTION LIST", "ProcessorSetupUI")), 0), 0u)
      << message;
  EXPECT_NE(message.find("Cannot create \"" + (folder / (typed + ".pal")) + "\""), std::string::npos) << message;
  EXPECT_EQ(message.find("replace"), std::string::npos) << message;
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_TRUE(window->IsDirty());
  ASSERT_TRUE(Press(alerts[0]->GetYesButton()));
}

// A stand-in server whose data folder is a local folder, so that the action-list folder exists.
class ActionListFolderTest : public ProcessorSetupWindowTest {
protected:
  void SetUp() override
  {
    ProcessorSetupWindowTest::SetUp();
    std::filesystem::create_directories(share / "Custom/dat/Pagora Action Lists");
    VelSys::Testing::SetMountTable((mounts / "none").string());
    VelSys::Testing::SetGvfsFolder(mounts.string());
    StandIn::InstallCfsService(server);
    StandIn::SetCfsResource(server, "/Resources/qm_data_custom_v010/RootDirectory/", "afp://fileserver/data/Custom/");
    server.Start();
    ServerControl::Instance()->SetServerPort(server.Port());
    ServerControl::Instance()->SetServer("127.0.0.1");
    ServerControl::Instance()->Initialize();
  }
  void TearDown() override
  {
    ServerControl::Instance()->SetServer("");
    VelSys::Testing::SetMountTable("");
    VelSys::Testing::SetGvfsFolder("");
    server.Stop();
    ProcessorSetupWindowTest::TearDown();
  }

  TempFolder home;
  std::filesystem::path mounts = std::filesystem::path(home.Path()) / "mounts";
  std::filesystem::path share = mounts / "smb-share:server=fileserver,share=data";
  std::filesystem::path actionLists = share / "Custom/dat/Pagora Action Lists";
  StandIn::WorkflowServer server;
};

TEST_F(ActionListFolderTest, SavingAListOpenedFromXmlProposesItsPalNameInTheActionListFolder)
{
  TempFolder elsewhere;
  const VelSys::FileSpec xml = elsewhere.File("imported.xml");
  {
    ProcessorSetupWindow source;
    source.InsertWorkflowStep(0, Kind(kPaneKind));
    ASSERT_TRUE(source.SaveWorkflowSteps(elsewhere.File("imported.pal")));
    std::filesystem::rename(elsewhere / "imported.pal", xml.GetPath());
  }
  auto* window = new ProcessorSetupWindow;
  ASSERT_TRUE(window->LoadWorkflowSteps(xml));
  Show(window);
  ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 1);
  window->SetDirty(true);

  QString directory, name;
  VelUI::SetModalHook([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      directory = dialog->directory().absolutePath();
      const QStringList files = dialog->selectedFiles();
      name = files.isEmpty() ? QString() : QFileInfo(files.front()).fileName();
      dialog->reject();
    }
  });
  ASSERT_TRUE(Command("save"));
  EXPECT_EQ(directory.toStdString(), actionLists.string());
  EXPECT_EQ(name.toStdString(), "imported.pal");
  EXPECT_EQ(window->GetFileSpec(), xml) << "nothing saved";
}

TEST_F(ActionListFolderTest, SaveOnANewListProposesTheUntitledNameInTheActionListFolder)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kNoPaneKind});
  QString directory, name;
  VelUI::SetModalHook([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      directory = dialog->directory().absolutePath();
      const QStringList files = dialog->selectedFiles();
      name = files.isEmpty() ? QString() : QFileInfo(files.front()).fileName();
      dialog->reject();
    }
  });
  ASSERT_TRUE(Command("save"));
  EXPECT_EQ(directory.toStdString(), actionLists.string());
  EXPECT_EQ(name.toStdString(), U8(window->GetDefaultName()));
}

// The server check ---------------------------------------------------------------------------

TEST_F(ProcessorSetupWindowTest, TheServerIsCheckedOnceOnTheFirstTickWithTheWindowVisible)
{
  ProcessorSetupWindow::SetServerCheckInterval(0.05);
  ServerControl* server = ServerControl::Instance();
  // A change of the settings, so that what follows is said anew; without a server nothing waits.
  const auto changeSettings = [server] {
    server->SetServer("");
    server->SetUser("ann");
    server->SetUser("");
  };
  changeSettings();
  auto* hidden = new ProcessorSetupWindow;

  ProcessorSetupWindow* window = Open();
  ASSERT_TRUE(WaitUntil([] { return !WindowsOf<VelUI::VelUIAlertWindow>().empty(); }));
  // The shown window checked on its first tick: the hidden one, made before it, would have too.
  EXPECT_FALSE(hidden->IsServerChecked()) << "a hidden window never checks";
  auto alerts = WindowsOf<VelUI::VelUIAlertWindow>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->GetModalParentWindow(), window);
  EXPECT_EQ(alerts[0]->GetModalModeKeyword(), FourCC("Xerr"));
  EXPECT_EQ(U8(alerts[0]->GetMessage()).rfind("No workflow server is set", 0), 0u) << U8(alerts[0]->GetMessage());
  Press(alerts[0]->GetYesButton());
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_TRUE(WindowsOf<VelUI::VelUIAlertWindow>().empty());
  EXPECT_TRUE(IsOpen(window)) << "the window stays usable";

  // Said once: the next window is quiet until the settings change. Its check comes a tick
  // after it shows, after any further tick of the first window's.
  ProcessorSetupWindow* second = Open();
  ASSERT_TRUE(WaitUntil([second] { return second->IsServerChecked(); }));
  EXPECT_TRUE(WindowsOf<VelUI::VelUIAlertWindow>().empty()) << "checked once, and not said again by a second window";
  changeSettings();
  Open();
  EXPECT_TRUE(WaitUntil([] { return !WindowsOf<VelUI::VelUIAlertWindow>().empty(); }))
    << "not said after the settings changed";
  ProcessorSetupWindow::SetServerCheckInterval(3600);
  for (VelUI::VelUIAlertWindow* alert : WindowsOf<VelUI::VelUIAlertWindow>())
    Press(alert->GetYesButton());
  ASSERT_TRUE(DeliverPostedEvents());
  delete hidden;
}

} // namespace

// Qt's font and desktop-bus libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
