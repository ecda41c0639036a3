// The template editor as the operator uses it from a template button: text typed, smart names
// chosen with keys and double clicks, the folder browsed, OK and Cancel, against the stand-in's
// smart names and folders.
#include "EditorDialogsTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "ProcessorSetupUI/Private/Source/TemplateWindow.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/TemplateButton.h"
#include "Private/Source/ServerControl.h"
#include "StepKernel/Activity.h"
#include "StepKernel/Template.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUITreeSelection.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <QLineEdit>
#include <QPointer>

#include <chrono>

namespace {

using namespace DialogTest;
using namespace std::chrono_literals;

VelUI::VelUIPaneTreeView* FindTree(VelUI::VelUIPane* pane)
{
  if (auto* tree = dynamic_cast<VelUI::VelUIPaneTreeView*>(pane))
    return tree;
  for (unsigned int i = 0; pane && i < pane->GetNrSubPanes(); ++i)
    if (VelUI::VelUIPaneTreeView* tree = FindTree(pane->GetSubPane(i)))
      return tree;
  return nullptr;
}

// A step with one file-name template, for the changed mark.
class TemplateStep : public StepKernel::Activity {
public:
  TemplateStep() : Activity(VelSys::FourCC("tTpl"), "Template step", 0) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

Halix::ParameterLinkModel* LinkTo(StepKernel::Activity& step)
{
  return new Halix::ParameterLinkModel{&step, VelSys::FourCC("Tmpl"), 0};
}

class TemplateWindowTest : public DialogFixture {
protected:
  void SetUp() override
  {
    DialogFixture::SetUp();
    ASSERT_TRUE(SmartNamesUpdate());
    TemplateEditorInit();
    host = new VelUI::VelUIWindow(0x1102, VelSys::FourCC("host"), nullptr);
    host->SetMinAndMaxSize(600, 500, 0, 0);
    host->Show(nullptr);
    ASSERT_TRUE(WaitUntil([this] { return Widget(host)->isVisible(); }));
  }

  // The editor as a template button of an editor window opens it: a sheet on the window.
  VelUI::VelUIYesNoWindow* Open(StepKernel::Template& target, bool folderFlag = true,
                                 Halix::ParameterLinkModel* link = nullptr)
  {
    VelUI::VelUIYesNoWindow* editor = Halix::TemplateButton::sTemplateEditorBase->OpenTemplateEditor(target, link,
                                                                                                   folderFlag);
    host->DoShowModalWindow(editor, host);
    QWidget* widget = Widget(editor);
    EXPECT_TRUE(WaitUntil([widget] { return widget->isVisible(); }));
    EXPECT_TRUE(DeliverPostedEvents());
    parts = GetTemplateWindowParts(editor);
    return editor;
  }

  // A template button on the host clicked, as an operator opens the editor: the editor shown.
  VelUI::VelUIYesNoWindow* ClickButton(Halix::TemplateButton* button)
  {
    host->GetWindowPane()->UpdateGeometry();
    EXPECT_TRUE(WaitUntil([button] { return Widget(button)->isVisible(); }));
    QTest::mouseClick(Widget(button), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    VelUI::VelUIYesNoWindow* editor = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
        if (window->GetID() == VelSys::FourCC("FNTE") && window->IsVisible() && !window->IsDeletePending())
          editor = dynamic_cast<VelUI::VelUIYesNoWindow*>(window);
      return editor != nullptr;
    }));
    if (editor)
      parts = GetTemplateWindowParts(editor);
    return editor;
  }

  static QLineEdit* Field(VelUI::VelUIPaneEditEntry* entry) { return qobject_cast<QLineEdit*>(Widget(entry)); }
  // Replaces the field's whole text by typing, as an operator does.
  static void Retype(QLineEdit* field, const char* text)
  {
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, text, Qt::Key_unknown));
  }

  static std::vector<std::string> ListRows(VelUI::VelUIPaneListView* list)
  {
    std::vector<std::string> rows;
    VelUI::VelUIPaneListViewFrame* frame = list->GetFrame();
    for (int index : frame->GetDisplayOrder()) {
      auto* item = dynamic_cast<VelUI::VelUIStringModel*>(frame->GetModel()->GetItem(index));
      rows.push_back(item ? S(item->GetString()) : std::string());
    }
    return rows;
  }

  static void ClickListRow(VelUI::VelUIPaneListView* list, int row, bool twice)
  {
    QWidget* frame = Widget(list->GetFrame());
    const int height = list->GetRowHeight();
    const QPoint at(20, row * height + height / 2);
    if (twice)
      EXPECT_TRUE(VelUI::QtTests::User::DoubleClick(frame, at));
    else
      QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(DeliverPostedEvents());
  }

  // Where the user leaves the caret or the selection before going to the smart names.
  static void Select(QLineEdit* field, int start, int length)
  {
    field->setFocus();
    field->setSelection(start, length);
    // The window need not be active: the field is the one it gives the focus to.
    EXPECT_TRUE(WaitUntil([field] { return field->window()->focusWidget() == field; }));
    EXPECT_TRUE(DeliverPostedEvents());
  }

  static void PressOK(VelUI::VelUIYesNoWindow* editor) { ASSERT_TRUE(Press(editor->GetYesButton())); }

  VelUI::VelUIWindow* host = nullptr;
  TemplateWindowParts parts;
};

TEST_F(TemplateWindowTest, ANameOnlyTemplateShowsOnlyTheNameRowAndOKWritesTheInternalForm)
{
  StepKernel::NameTemplate target("<file/>.tif");
  target.SetTemplateName("<file/>_<pagora:separationname/>.tif");
  VelUI::VelUIYesNoWindow* editor = Open(target);
  EXPECT_EQ(parts.folderEntry, nullptr);
  EXPECT_EQ(parts.browseButton, nullptr);
  EXPECT_EQ(parts.folderSmartNames, nullptr);
  ASSERT_NE(parts.nameEntry, nullptr);
  EXPECT_EQ(Field(parts.nameEntry)->text().toStdString(), "[File Name]_[Separation Name].tif");
  EXPECT_TRUE(Picture(Widget(editor), "TemplateEditor-name-only"));

  QLineEdit* name = Field(parts.nameEntry);
  Retype(name, "[Separation Name]-proof.pdf");
  PressOK(editor);
  EXPECT_EQ(target.GetTemplateName(), "<pagora:separationname/>-proof.pdf");
}

TEST_F(TemplateWindowTest, OKWritesFolderAndNameInTheirInternalFormsAndCancelWritesNothing)
{
  StepKernel::Template target("<file/>.tif");
  target.SetTemplateName("<file/>.tif");
  target.GetFolder().SetURL(VelSys::FileSpecURL("smb://standin/Work/Out/"));
  VelUI::VelUIYesNoWindow* editor = Open(target);
  ASSERT_NE(parts.folderEntry, nullptr);
  EXPECT_EQ(Field(parts.folderEntry)->text().toStdString(), "smb://standin/Work/Out/");
  EXPECT_TRUE(Picture(Widget(editor), "TemplateEditor"));

  QLineEdit* name = Field(parts.nameEntry);
  Retype(name, "Cancelled");
  ASSERT_TRUE(Press(editor->GetCancelButton()));
  EXPECT_EQ(target.GetTemplateName(), "<file/>.tif");
  EXPECT_EQ(target.GetFolder().GetURL(), VelSys::FileSpecURL("smb://standin/Work/Out/"));

  editor = Open(target);
  QLineEdit* folder = Field(parts.folderEntry);
  Retype(folder, "smb://standin/Work/[Separation Name]/");
  name = Field(parts.nameEntry);
  Retype(name, "[File Name]-2.tif");
  PressOK(editor);
  EXPECT_EQ(target.GetTemplateName(), "<file/>-2.tif");
  EXPECT_EQ(target.GetFolder().GetFullPath(),
            VelSys::FileSpecURL("smb://standin/Work/<pagora:separationname/>/", true).GetFullPath());
}

TEST_F(TemplateWindowTest, OKLeavesARowWhoseTextWasNotChangedAsItWasStored)
{
  // The folder's text form never shows the password.
  StepKernel::Template target("<file/>.tif");
  target.SetTemplateName("<file/>.tif");
  VelSys::FileSpecURL folder("smb://operator@standin/Work/Out/");
  folder.SetPassword(u"secret");
  target.GetFolder().SetURL(folder);

  VelUI::VelUIYesNoWindow* editor = Open(target);
  QLineEdit* name = Field(parts.nameEntry);
  Retype(name, "[File Name].pdf");
  PressOK(editor);
  EXPECT_EQ(target.GetTemplateName(), "<file/>.pdf");
  EXPECT_EQ(target.GetFolder().GetURL().GetPassword(), u"secret");

  editor = Open(target);
  QLineEdit* shownFolder = Field(parts.folderEntry);
  ASSERT_TRUE(VelUI::QtTests::User::Click(shownFolder));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_End));
  ASSERT_TRUE(VelUI::QtTests::User::Type("x"));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace)); // typed back to what it showed
  PressOK(editor);
  EXPECT_EQ(target.GetFolder().GetURL().GetPassword(), u"secret");
}

TEST_F(TemplateWindowTest, CtrlEqualsAndADoubleClickInsertTheSmartNameOverTheRememberedSelection)
{
  StepKernel::NameTemplate target;
  target.SetTemplateName("job-XX.pdf");
  VelUI::VelUIYesNoWindow* editor = Open(target);
  QLineEdit* name = Field(parts.nameEntry);
  Select(name, 4, 2); // "XX"

  Key(Widget(editor), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_TRUE(parts.nameSmartNames->IsDisclosed());
  EXPECT_TRUE(parts.nameSmartNameList->GetFrame()->HasFocus());
  const std::vector<std::string> rows = ListRows(parts.nameSmartNameList);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows, (std::vector<std::string>{"File Name", S(VelSys::Localization::GetString(
                                                              "TEMPLATES/pagora:pagenumber", "SmartNames")),
                                            "Separation Name"}));
  EXPECT_TRUE(Picture(Widget(editor), "TemplateEditor-smart-names"));

  ClickListRow(parts.nameSmartNameList, 0, false);
  Key(Widget(editor), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(name->text().toStdString(), "job-[File Name].pdf");
  // The caret sits after the inserted name, and the next insertion goes there.
  EXPECT_EQ(name->cursorPosition(), 15);
  ClickListRow(parts.nameSmartNameList, 2, true);
  EXPECT_EQ(name->text().toStdString(), "job-[File Name][Separation Name].pdf");

  PressOK(editor);
  EXPECT_EQ(target.GetTemplateName(), "job-<file/><pagora:separationname/>.pdf");
}

TEST_F(TemplateWindowTest, AnEntryNotYetEditedInsertsAtItsStartAndPercentTwentyShowsAsABlank)
{
  gSmartNamesDB.AddSmartName("job%20number", "Job");
  gSmartNamesDB.BuildDictionaries();
  StepKernel::NameTemplate target;
  target.SetTemplateName(".pdf");
  VelUI::VelUIYesNoWindow* editor = Open(target);
  parts.nameSmartNames->SetDisclosed(true);
  ASSERT_TRUE(DeliverPostedEvents());
  const std::vector<std::string> rows = ListRows(parts.nameSmartNameList);
  ASSERT_FALSE(rows.empty());
  const auto found = std::find(rows.begin(), rows.end(), "job%20number");
  ASSERT_NE(found, rows.end());
  const int row = static_cast<int>(found - rows.begin());
  // The row shows the blank.
  bool shown = false;
  for (QWidget* child : Widget(parts.nameSmartNameList->GetFrame())->findChildren<QWidget*>())
    shown = shown || child->property("text").toString() == "job number";
  EXPECT_TRUE(shown);
  ClickListRow(parts.nameSmartNameList, row, true);
  EXPECT_EQ(Field(parts.nameEntry)->text().toStdString(), "[job number].pdf");
  ASSERT_TRUE(Press(editor->GetCancelButton()));
}

TEST_F(TemplateWindowTest, TheServersCategoriesAreListedByTheirTexts)
{
  gSmartNamesDB.AddSmartName("job%20number", "Job");
  gSmartNamesDB.BuildDictionaries();
  StepKernel::NameTemplate target;
  VelUI::VelUIYesNoWindow* editor = Open(target);
  parts.nameSmartNames->SetDisclosed(true);
  ASSERT_TRUE(DeliverPostedEvents());
  // The stand-in's sample names are in the categories File, Separation and Page.
  const std::vector<std::string> rows = ListRows(parts.nameCategoryList);
  for (const std::string& row : rows)
    EXPECT_EQ(row.find("CATEGORY/"), std::string::npos) << row;
  for (const char* shown : {"File", "Separation", "Page", "Job"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), shown), rows.end()) << shown;
  ASSERT_TRUE(Press(editor->GetCancelButton()));
}

TEST_F(TemplateWindowTest, AFolderWithABlankInItsNameShowsTheBlankAndOKKeepsItsURL)
{
  StepKernel::Template target;
  const VelSys::FileSpecURL folder("smb://standin/Jobs/Job%201001/");
  target.GetFolder().SetURL(folder);
  VelUI::VelUIYesNoWindow* editor = Open(target);
  EXPECT_EQ(Field(parts.folderEntry)->text().toStdString(), "smb://standin/Jobs/Job 1001/");
  // A changed name is read back with its blank escaped again.
  ASSERT_TRUE(VelUI::QtTests::User::Retype(Field(parts.folderEntry), "smb://standin/Jobs/Job 1002/", Qt::Key_unknown));
  PressOK(editor);
  EXPECT_EQ(target.GetFolder().GetURL(), VelSys::FileSpecURL("smb://standin/Jobs/Job%201002/"));
  EXPECT_EQ(target.GetFolder().GetURL().GetURLString(), "smb://standin/Jobs/Job%201002/");
}

TEST_F(TemplateWindowTest, F5ReloadsTheSmartNamesAndAStoppedServerIsToldWithoutHanging)
{
  StepKernel::NameTemplate target;
  VelUI::VelUIYesNoWindow* editor = Open(target);
  parts.nameSmartNames->SetDisclosed(true);
  ASSERT_TRUE(DeliverPostedEvents());
  const auto before = server.CallLog().size();
  parts.nameSmartNameList->GetFrame()->SetFocus();
  Key(Widget(editor), Qt::Key_F5);
  EXPECT_GT(server.CallLog().size(), before);
  EXPECT_EQ(ListRows(parts.nameSmartNameList).size(), 3u);
  // The list keeps its rows while the chooser says why it has nothing new: the window grows.
  const int listHeight = Widget(parts.nameSmartNameList->GetFrame())->height();

  // The chooser names the server it could not reach and says what its list holds: the names
  // read from that server before, or none.
  const auto text = [](const char* key, const std::string& server) {
    std::string said = S(VelSys::Localization::GetString(key));
    const std::string placeholder = "__SERVER_NAME__";
    if (const std::size_t at = said.find(placeholder); at != std::string::npos)
      said.replace(at, placeholder.size(), server);
    return said;
  };
  const std::string address = server.Address();
  struct Case {
    const char* what;
    std::string server; // the one the windows work with
    std::string named;  // the one the preferences name
    std::string told;
    std::size_t names;
  };
  const Case cases[] = {
      {"the server stopped", address, address, text("FNTE/wind/SERVER NOT REACHABLE", address), 3},
      // Once the check has found it gone, the windows work with no server.
      {"an outage of the server named", "", address, text("FNTE/wind/SERVER NOT REACHABLE", address), 3},
      {"another server named, not reached", "127.0.0.1:1", "127.0.0.1:1",
       text("FNTE/wind/SERVER NOT REACHABLE NO NAMES", "127.0.0.1:1"), 0},
      {"no server named", "", "", text("FNTE/wind/NO SERVER NO NAMES", ""), 0},
  };
  server.Stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Naming the server publishes the windows' one: set after.
    ServerControl::Instance()->SetServer(c.named);
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(c.server);
    // The refused connection fails at once: the refresh comes back saying so.
    Key(Widget(editor), Qt::Key_F5);
    EXPECT_EQ(ListRows(parts.nameSmartNameList).size(), c.names);
    bool told = false;
    for (QWidget* child : Widget(editor)->findChildren<QWidget*>())
      if (child->isVisible() && child->metaObject()->className() == std::string("QLabel") &&
          child->property("text").toString().toStdString() == c.told)
        told = true;
    EXPECT_TRUE(told) << c.told;
    EXPECT_GE(Widget(parts.nameSmartNameList->GetFrame())->height(), listHeight);
  }
  EXPECT_TRUE(Picture(Widget(editor), "TemplateEditor-no-server"));
  ASSERT_TRUE(Press(editor->GetCancelButton()));
}

TEST_F(TemplateWindowTest, OpeningOneSmartNamePaneClosesTheOther)
{
  StepKernel::Template target;
  VelUI::VelUIYesNoWindow* editor = Open(target);
  parts.folderSmartNames->SetDisclosed(true);
  ASSERT_TRUE(DeliverPostedEvents());
  parts.nameSmartNames->SetDisclosed(true);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_FALSE(parts.folderSmartNames->IsDisclosed());
  EXPECT_TRUE(parts.nameSmartNames->IsDisclosed());
  ASSERT_TRUE(Press(editor->GetCancelButton()));
}

TEST_F(TemplateWindowTest, TheBrowseButtonBrowsesTheServerAndTheChosenFolderFillsTheRow)
{
  QM_TDict containers;
  containers.Insert(QM_TString("1"), QM_TAny(Container("Work", "smb://standin/Work/")));
  StandIn::SetJobContainers(server, containers);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Jobs/", true);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Out/", true);
  ContainerServerUpdate();

  StepKernel::Template target;
  target.GetFolder().SetURL(VelSys::FileSpecURL("smb://standin/Work/Out/"));
  // With the folder flag false the entry is disabled, but browsing still works.
  TemplateStep step;
  std::unique_ptr<Halix::ParameterLinkModel> link(LinkTo(step));
  VelUI::VelUIYesNoWindow* editor = Open(target, false, link.get());
  EXPECT_FALSE(Field(parts.folderEntry)->isEnabled());
  // From a sheet the browser runs application-modally: the user answers it in its loop.
  std::string selectedAtStart;
  VelUI::SetModalHook([&](QWidget* modal) {
    selectedAtStart = modal->windowTitle().remove("[*]").toStdString();
    // "Out" is selected; the user clicks "Jobs", the first row.
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (window->GetID() == VelSys::FourCC("AXbr"))
        if (auto* tree = dynamic_cast<VelUI::VelUIPaneTreeView*>(window->GetDefaultFocusedPane())) {
          const int height = tree->GetRowHeight();
          QTest::mouseClick(Widget(tree->GetFrame()), Qt::LeftButton, Qt::NoModifier, QPoint(40, height / 2));
        }
    const QString select = QString::fromStdString(S(VelSys::Localization::GetString("Brws/wind/SELECT",
                                                                                    "ProcessorSetupUI")));
    QPushButton* selectJobs = nullptr;
    WaitUntil([&] {
      for (QPushButton* button : modal->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == select + " \"Jobs\"")
          selectJobs = button;
      return selectJobs != nullptr;
    });
    if (selectJobs)
      selectJobs->click();
    // Never leave the loop waiting for a person.
    if (modal->isVisible())
      Key(modal, Qt::Key_Escape);
  });
  ASSERT_NE(Widget(parts.browseButton), nullptr);
  QTest::mouseClick(Widget(parts.browseButton), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(selectedAtStart, S(VelSys::Localization::GetString("Brws/wind/SELECT FOLDER", "ProcessorSetupUI")));
  EXPECT_EQ(Field(parts.folderEntry)->text().toStdString(), "smb://standin/Work/Jobs/");
  // The choice waits in the window for OK; the step is not marked before.
  EXPECT_FALSE(step.IsActivityDirty());
  PressOK(editor);
  EXPECT_EQ(target.GetFolder().GetURL(), VelSys::FileSpecURL("smb://standin/Work/Jobs/"));
}

// A folder typed with a password: a list does not store passwords, so OK says so, masking it,
// and the editor stays open with the keys in the folder's row; without the password it is kept.
TEST_F(TemplateWindowTest, AFolderTypedWithAPasswordIsToldNotToBeStoredAndLeftUnwritten)
{
  StepKernel::Template target("<file/>.pg");
  target.SetTemplateName("<file/>.pg");
  target.GetFolder().SetURL(VelSys::FileSpecURL("smb://standin/Work/Out/"));
  auto* button = new Halix::TemplateButton(host->GetWindowPane(), target, nullptr);
  VelUI::VelUIYesNoWindow* editor = ClickButton(button);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(Widget(editor)));
  QLineEdit* folder = Field(parts.folderEntry);
  ASSERT_TRUE(WaitUntil([folder] { return QApplication::focusWidget() == folder; }));

  std::vector<std::string> told;
  VelUI::SetModalHook([&](QWidget*) {
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(window); alert && alert->IsVisible()) {
        told.push_back(S(alert->GetMessage()));
        EXPECT_TRUE(Press(alert->GetYesButton()));
        return;
      }
  });
  // Whatever the password holds; the typed text stays in the row.
  struct Typed {
    const char* url;
    const char* password;
  };
  const Typed typed[] = {
    {"smb://op:secret@srv/out2/", "secret"}, {"smb://op:TP/d@h/out", "TP/d"}, {"smb://op:TPe#x@h/out", "TPe#x"},
    {"smb://op:T?Pq@h/out", "T?Pq"},         {"smb://op:T%Pz@h/out", "T%Pz"}, {"smb://John Smith:T Pb@h/out", "T Pb"},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.url);
    told.clear();
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(Widget(editor)));
    ASSERT_TRUE(WaitUntil([folder] { return QApplication::focusWidget() == folder; }));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(t.url)));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    ASSERT_TRUE(WaitUntil([&] { return !told.empty(); }, 5000));
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("holds a password"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find(t.password), std::string::npos) << told[0];
    EXPECT_TRUE(Widget(editor)->isVisible());
    EXPECT_EQ(folder->text().toStdString(), t.url);
    EXPECT_EQ(target.GetFolder().GetURL(), VelSys::FileSpecURL("smb://standin/Work/Out/"));
  }
  VelUI::SetModalHook(nullptr);

  // The password taken out, Return keeps the folder.
  ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(Widget(editor)));
  ASSERT_TRUE(WaitUntil([folder] { return QApplication::focusWidget() == folder; }));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::User::Type("smb://op@srv/out2/"));
  const QPointer<QWidget> shown = Widget(editor);
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  ASSERT_TRUE(WaitUntil([shown] { return shown.isNull() || !shown->isVisible(); }));
  EXPECT_EQ(target.GetFolder().GetFullPath(), VelSys::FileSpecURL("smb://op@srv/out2/", true).GetFullPath());
  EXPECT_TRUE(target.GetFolder().GetURL().GetPassword().empty());
  delete button;
  ASSERT_TRUE(DeliverPostedEvents());
}

TEST_F(TemplateWindowTest, AnApplicationModalEditorRunsItsLoopUntilAnswered)
{
  StepKernel::NameTemplate target;
  target.SetTemplateName("a.tif");
  VelUI::SetModalHook([](QWidget* modal) {
    QLineEdit* field = modal->findChild<QLineEdit*>();
    if (field) {
      EXPECT_TRUE(VelUI::QtTests::User::Retype(field, "b.tif", Qt::Key_unknown));
    }
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "OK")
        button->click();
  });
  Halix::TemplateButton::sTemplateEditorBase->OpenTemplateEditorModal(target, nullptr, true);
  EXPECT_EQ(target.GetTemplateName(), "b.tif");
}

TEST_F(TemplateWindowTest, ATemplateButtonOpensTheEditorOnItsWindowAndKeepsTheAnswer)
{
  StepKernel::NameTemplate target;
  target.SetTemplateName("<file/>.tif");
  auto* button = new Halix::TemplateButton(host->GetWindowPane(), target, nullptr);
  VelUI::VelUIYesNoWindow* editor = ClickButton(button);
  ASSERT_NE(editor, nullptr);
  QLineEdit* name = Field(parts.nameEntry);
  EXPECT_EQ(name->text().toStdString(), "[File Name].tif");
  ASSERT_TRUE(VelUI::QtTests::User::Click(name));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_End));
  ASSERT_TRUE(VelUI::QtTests::User::Type("f"));
  PressOK(editor);
  EXPECT_EQ(target.GetTemplateName(), "<file/>.tiff");
}

// Opened by its button, the editor has the keyboard on its first text field with the text
// selected: what the operator types replaces it, and Return keeps it.
TEST_F(TemplateWindowTest, TheEditorOpensWithItsFirstFieldTakingTheKeysAndReturnKeepsTheTypedName)
{
  struct Case {
    const char* name;
    bool nameOnly;
  };
  const Case cases[] = {{"name only", true}, {"folder and name", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<StepKernel::Template> target = c.nameOnly ? std::make_unique<StepKernel::NameTemplate>()
                                                              : std::make_unique<StepKernel::Template>("<file/>.tif");
    target->SetTemplateName("<file/>.tif");
    if (!c.nameOnly)
      target->GetFolder().SetURL(VelSys::FileSpecURL("smb://standin/Work/Out/"));
    auto* button = new Halix::TemplateButton(host->GetWindowPane(), *target, nullptr);
    VelUI::VelUIYesNoWindow* editor = ClickButton(button);
    ASSERT_NE(editor, nullptr);
    // The window manager gives the new window the keyboard.
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(Widget(editor)));
    QLineEdit* first = Field(c.nameOnly ? parts.nameEntry : parts.folderEntry);
    ASSERT_TRUE(WaitUntil([first] { return QApplication::focusWidget() == first; }))
        << "focus on " << VelUI::QtTests::User::Describe(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(first->selectedText(), first->text());
    const QPointer<QWidget> shown = Widget(editor);
    if (!c.nameOnly) {
      ASSERT_TRUE(VelUI::QtTests::User::Type("smb://standin/Work/Typed/"));
      ASSERT_TRUE(VelUI::QtTests::User::TabTo(Field(parts.nameEntry)));
      EXPECT_EQ(Field(parts.nameEntry)->selectedText(), Field(parts.nameEntry)->text());
    }
    ASSERT_TRUE(VelUI::QtTests::User::Type("Typed [File Name].pdf"));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    ASSERT_TRUE(WaitUntil([shown] { return shown.isNull() || !shown->isVisible(); }));
    EXPECT_EQ(target->GetTemplateName(), "Typed <file/>.pdf");
    if (!c.nameOnly) {
      EXPECT_EQ(target->GetFolder().GetFullPath(), VelSys::FileSpecURL("smb://standin/Work/Typed/", true).GetFullPath());
    }
    delete button;
    ASSERT_TRUE(DeliverPostedEvents());
  }
}

// The smart names opened with a click on their triangle and a name double-clicked: the name
// goes where the operator left the caret or the selection, and to the start only while the
// field is as it opened.
TEST_F(TemplateWindowTest, ASmartNameChosenWithTheMouseGoesWhereTheKeysLeftTheCaret)
{
  namespace User = VelUI::QtTests::User;
  const std::string page = "[" + S(VelSys::Localization::GetString("TEMPLATES/pagora:pagenumber", "SmartNames")) + "]";
  struct Case {
    const char* keys;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> pressed;
    const char* typed;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> then;
    std::string expected;
  };
  const Case cases[] = {
      {"End, typed", {{Qt::Key_End, Qt::NoModifier}}, " X", {}, "Layer [File Name] X" + page},
      {"End only", {{Qt::Key_End, Qt::NoModifier}}, "", {}, "Layer [File Name]" + page},
      {"typed, then all selected", {{Qt::Key_End, Qt::NoModifier}}, " X", {{Qt::Key_A, Qt::ControlModifier}}, page},
      {"untouched", {}, "", {}, page + "Layer [File Name]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StepKernel::NameTemplate target;
    target.SetTemplateName("Layer <file/>");
    auto* button = new Halix::TemplateButton(host->GetWindowPane(), target, nullptr);
    VelUI::VelUIYesNoWindow* editor = ClickButton(button);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(User::ActivateWindowOf(Widget(editor)));
    QLineEdit* name = Field(parts.nameEntry);
    ASSERT_TRUE(WaitUntil([name] { return QApplication::focusWidget() == name; }));
    ASSERT_EQ(name->text().toStdString(), "Layer [File Name]");
    for (const auto& [key, modifiers] : c.pressed)
      ASSERT_TRUE(User::Press(key, modifiers));
    if (*c.typed) {
      ASSERT_TRUE(User::Type(c.typed));
    }
    for (const auto& [key, modifiers] : c.then)
      ASSERT_TRUE(User::Press(key, modifiers));

    ASSERT_TRUE(User::Click(Widget(parts.nameSmartNames->GetDisclosureButton())));
    QWidget* list = Widget(parts.nameSmartNameList->GetFrame());
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    const std::vector<std::string> rows = ListRows(parts.nameSmartNameList);
    const auto found = std::find(rows.begin(), rows.end(), page.substr(1, page.size() - 2));
    ASSERT_NE(found, rows.end());
    const int height = parts.nameSmartNameList->GetRowHeight();
    const int row = static_cast<int>(found - rows.begin());
    ASSERT_TRUE(User::DoubleClick(list, QPoint(20, row * height + height / 2)));
    EXPECT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(name->text().toStdString(), c.expected);

    const QPointer<QWidget> shown = Widget(editor);
    ASSERT_TRUE(Press(editor->GetCancelButton()));
    ASSERT_TRUE(WaitUntil([shown] { return shown.isNull() || !shown->isVisible(); }));
    EXPECT_EQ(target.GetTemplateName(), "Layer <file/>");
    delete button;
    ASSERT_TRUE(DeliverPostedEvents());
  }
}

TEST_F(TemplateWindowTest, OnlyAnOKThatChangedTheTextMarksTheButtonsStepChanged)
{
  enum class Leave { kCancel, kEscape, kCloseBox, kOK };
  struct Case {
    const char* name;
    const char* typed; // replaces the name row's text
    Leave leave;
    const char* stored; // the template's name afterwards
    bool marked;
  };
  const Case cases[] = {
    {"Cancel", "[File Name]-2.tif", Leave::kCancel, "<file/>.tif", false},
    {"Escape", "[File Name]-2.tif", Leave::kEscape, "<file/>.tif", false},
    {"close box", "[File Name]-2.tif", Leave::kCloseBox, "<file/>.tif", false},
    {"OK after typing the same text", "[File Name].tif", Leave::kOK, "<file/>.tif", false},
    {"OK after a change", "[File Name]-2.tif", Leave::kOK, "<file/>-2.tif", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateStep step;
    StepKernel::Template target("<file/>.tif");
    target.SetTemplateName("<file/>.tif");
    target.GetFolder().SetURL(VelSys::FileSpecURL("smb://standin/Work/Out/"));
    auto* button = new Halix::TemplateButton(host->GetWindowPane(), target, LinkTo(step));
    VelUI::VelUIYesNoWindow* editor = ClickButton(button);
    ASSERT_NE(editor, nullptr);
    QLineEdit* name = Field(parts.nameEntry);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(name, c.typed, Qt::Key_Tab)); // accepted, as leaving the field does
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_FALSE(step.IsActivityDirty()) << "marked while typing";
    // The window deletes itself once closed.
    const QPointer<QWidget> shown = Widget(editor);
    switch (c.leave) {
    case Leave::kCancel:
      ASSERT_TRUE(Press(editor->GetCancelButton()));
      break;
    case Leave::kEscape:
      Key(shown, Qt::Key_Escape);
      break;
    case Leave::kCloseBox:
      shown->close();
      ASSERT_TRUE(DeliverPostedEvents());
      break;
    case Leave::kOK:
      PressOK(editor);
      break;
    }
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
    EXPECT_EQ(target.GetTemplateName(), c.stored);
    EXPECT_EQ(target.GetFolder().GetURL(), VelSys::FileSpecURL("smb://standin/Work/Out/"));
    EXPECT_EQ(step.IsActivityDirty(), c.marked);
    delete button;
    ASSERT_TRUE(DeliverPostedEvents());
  }
}

TEST_F(TemplateWindowTest, InAnApplicationModalEditorTheFolderBrowserIsItsSheetAndItsChoiceIsTakenWhenItCloses)
{
  QM_TDict containers;
  containers.Insert(QM_TString("1"), QM_TAny(Container("Work", "smb://standin/Work/")));
  StandIn::SetJobContainers(server, containers);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Jobs/", true);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Out/", true);
  ContainerServerUpdate();

  StepKernel::Template target;
  target.GetFolder().SetURL(VelSys::FileSpecURL("smb://standin/Work/Out/"));
  std::string folderShown;
  VelUI::SetModalHook([&](QWidget* modal) {
    VelUI::VelUIWindow* editor = nullptr;
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (window->GetID() == VelSys::FourCC("FNTE"))
        editor = window;
    if (!editor || Widget(editor) != modal)
      return;
    const TemplateWindowParts in = GetTemplateWindowParts(editor);
    QTest::mouseClick(Widget(in.browseButton), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    // The browser is a sheet of the editor: the click returned, and the sheet waits.
    VelUI::VelUIWindow* browser = nullptr;
    WaitUntil([&] {
      for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
        if (window->GetID() == VelSys::FourCC("AXbr") && window->IsVisible())
          browser = window;
      return browser != nullptr;
    });
    if (browser) {
      // "Out" is selected; the row above it is "Jobs".
      VelUI::VelUIPaneTreeView* tree = FindTree(browser->GetWindowPane());
      ASSERT_NE(tree, nullptr);
      const int height = tree->GetRowHeight();
      QTest::mouseClick(Widget(tree->GetFrame()), Qt::LeftButton, Qt::NoModifier, QPoint(40, height / 2));
      QPushButton* selectJobs = nullptr;
      WaitUntil([&] {
        for (QPushButton* button : Widget(browser)->findChildren<QPushButton*>())
          if (button->text().endsWith("\"Jobs\""))
            selectJobs = button;
        return selectJobs != nullptr;
      });
      if (selectJobs)
        selectJobs->click();
      WaitUntil([&] { return Field(in.folderEntry)->text() == "smb://standin/Work/Jobs/"; });
    }
    folderShown = Field(in.folderEntry)->text().toStdString();
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "OK")
        button->click();
  });
  Halix::TemplateButton::sTemplateEditorBase->OpenTemplateEditorModal(target, nullptr, true);
  EXPECT_EQ(folderShown, "smb://standin/Work/Jobs/");
  EXPECT_EQ(target.GetFolder().GetURL(), VelSys::FileSpecURL("smb://standin/Work/Jobs/"));
}

} // namespace
