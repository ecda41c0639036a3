// Files that cannot be opened as action lists, named on the command line or chosen with
// File > Open: each gives one alert that names the file and says why, and no window. A list
// holding what the program cannot show opens with one alert that names what is left out.
#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "QMTypes/QMM_TClient.h"
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "VelSys/FileTesting.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

struct BadFile {
  const char* name;
  const char* reason;   // what the alert says, after the file's path
  bool inFileDialog;    // a file dialog lets the operator choose it
};

// The whole list's text cut off in the middle of its second line.
std::string DamagedList()
{
  const std::string text = ActionListText({"CreF", "SelF"});
  const std::size_t secondLine = text.find('\n') + 1;
  return text.substr(0, text.find('\n', secondLine) + 8);
}

const BadFile kBadFiles[] = {
  {"locked.pal", "You do not have permission to read it.", true},
  {"empty.pal", "The file is empty.", true},
  {"blank.pal", "The file is empty.", true},
  {"folder.pal", "It is a folder, not an action-list file.", false},
  {"fifo.pal", "It is not an ordinary file but a pipe, a device or a socket.", true},
  {"notes.pal", "It is not an action list: the file does not hold XML text.", true},
  {"picture.pal", "It is not an action list: the file does not hold XML text.", true},
  {"damaged.pal", "The file is damaged: its XML text is incomplete or malformed. The fault is at line", true},
  {"page.pal", "It is an XML file, but not an action list.", true},
  // Well-formed, but beyond a bound of the reader: which one is said.
  {"deep.pal", "Its elements are nested more than 1024 levels deep, deeper than this program reads.", true},
  {"long entity.pal", "It declares an entity longer than 16777 characters, longer than this program expands.", true},
  {"laughs.pal", "Its entities expand more than 1000 times, more than this program expands.", true},
  {"missing.pal", "There is no such file", false},
};

// The files of the table in a fresh folder. "locked.pal" is a good list that the system is made to
// refuse (tests may run as the superuser, who reads every file).
fs::path MakeBadFiles()
{
  const fs::path folder = TemporaryHome() / "bad files";
  fs::remove_all(folder);
  fs::create_directories(folder / "folder.pal");
  WriteFile(folder / "locked.pal", ActionListText({"CreF"}));
  WriteFile(folder / "empty.pal", "");
  WriteFile(folder / "blank.pal", " \n\t\n");
  EXPECT_EQ(mkfifo((folder / "fifo.pal").c_str(), 0600), 0);
  WriteFile(folder / "notes.pal", "Open the file, then trap it.\n");
  WriteFile(folder / "picture.pal", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  WriteFile(folder / "damaged.pal", DamagedList());
  WriteFile(folder / "page.pal", "<?xml version=\"1.0\"?>\n<html><body>An action list</body></html>\n");
  // A step's label made of references to a declared entity, or a value nested deeply.
  const auto list = [](const std::string& declaration, const std::string& label, const std::string& inStep) {
    std::string text = ActionListText({"SelF"});
    const std::string subset = "<!DOCTYPE pws.activities [";
    text.insert(text.find(subset) + subset.size(), declaration);
    text.replace(text.find("Label=\"step 1\""), 14, "Label=\"" + label + "\"");
    return text.insert(text.find("</pws.activity>"), inStep);
  };
  std::string open, close, references;
  for (int i = 0; i < 1024; ++i) {
    open += "<Value>";
    close += "</Value>";
  }
  for (int i = 0; i < 1001; ++i)
    references += "&a;";
  WriteFile(folder / "deep.pal", list("", "step 1", open + close));
  WriteFile(folder / "long entity.pal", list("<!ENTITY a \"" + std::string(16778, 'j') + "\">", "&a;", ""));
  WriteFile(folder / "laughs.pal", list("<!ENTITY a \"ha\">", references, ""));
  return folder;
}

QString Path(const fs::path& file) { return QString::fromStdString(file.string()); }

// Answers an alert and keeps its text.
std::function<void(QWidget*)> KeepAlert(std::vector<QString>& texts)
{
  return [&texts](QWidget* modal) {
    QString text;
    ReadAlert(&text)(modal);
    texts.push_back(text);
  };
}

void ExpectSaysWhy(const QString& alert, const fs::path& file, const BadFile& bad)
{
  const QString opening = QStringLiteral("The action list \"%1\" could not be opened. ").arg(Path(file));
  EXPECT_TRUE(alert.startsWith(opening)) << bad.name << ": " << alert.toStdString();
  EXPECT_TRUE(alert.mid(opening.size()).startsWith(QString::fromUtf8(bad.reason)))
    << bad.name << ": " << alert.toStdString();
}

} // namespace

TEST(OpenFailure, EachFileOnTheCommandLineThatCannotBeReadSaysWhyOnceAndGetsNoWindow)
{
  ClearPreferences();
  const fs::path folder = MakeBadFiles();
  const VelSys::Testing::ScopedFileReadRefusal locked((folder / "locked.pal").string(), EACCES);
  WriteFile(folder / "good.pal", ActionListText({"SelF"}));
  QStringList files;
  for (const BadFile& bad : kBadFiles)
    files << Path(folder / bad.name);
  files << Path(folder / "good.pal");
  std::vector<QString> alerts;
  for (std::size_t i = 0; i < std::size(kBadFiles); ++i)
    AnswerDialogs({KeepAlert(alerts)});
  std::vector<std::string> windows;
  RunProgram(files, [&] {
    for (ProcessorSetupWindow* window : EditorWindows())
      windows.push_back(window->GetFileSpec().IsValid() ? window->GetFileSpec().GetNameUTF8() : "untitled");
  });

  EXPECT_EQ(windows, std::vector<std::string>{"good.pal"});
  ASSERT_EQ(alerts.size(), std::size(kBadFiles));
  for (std::size_t i = 0; i < alerts.size(); ++i)
    ExpectSaysWhy(alerts[i], folder / kBadFiles[i].name, kBadFiles[i]);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
}

TEST(OpenFailure, AFileChosenWithOpenThatCannotBeReadSaysWhyOnceAndOpensNoWindow)
{
  ClearPreferences();
  const fs::path folder = MakeBadFiles();
  const VelSys::Testing::ScopedFileReadRefusal locked((folder / "locked.pal").string(), EACCES);
  std::vector<QString> alerts;
  std::vector<std::size_t> windows;
  RunProgram({}, [&] {
    for (const BadFile& bad : kBadFiles) {
      if (!bad.inFileDialog)
        continue;
      const std::size_t before = alerts.size();
      AnswerDialogs({ChooseFile(folder / bad.name), KeepAlert(alerts)});
      Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
      EXPECT_TRUE(WaitUntil([&] { return alerts.size() > before; })) << bad.name;
      EXPECT_TRUE(DeliverPostedEvents()) << bad.name;
      windows.push_back(EditorWindows().size());
      if (alerts.size() > before)
        ExpectSaysWhy(alerts.back(), folder / bad.name, bad);
    }
  });

  for (std::size_t count : windows)
    EXPECT_EQ(count, 1u) << "a window opened beside the untitled one";
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
}

TEST(OpenFailure, WhenNoFileOnTheCommandLineOpensAndNoWindowIsLeftTheProgramEnds)
{
  ClearPreferences();
  // A server the program logs on to, so that start-up opens no preferences either.
  StandIn::WorkflowServer server;
  StandIn::InstallLogonService(server);
  StandIn::SetLogonAccount(server, "joe@127.0.0.1", "pass word");
  server.Start();
  QMM_TClient::SetDefaultPort(server.Port());
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl::Instance()->SetServer("127.0.0.1");
  ServerControl::Instance()->SetUser("joe");
  ServerControl::Instance()->SetPassword("pass word");

  const fs::path folder = TemporaryHome() / "no good file";
  fs::remove_all(folder);
  WriteFile(folder / "empty.pal", "");
  std::vector<QString> alerts;
  AnswerDialogs({KeepAlert(alerts), KeepAlert(alerts)});
  bool quitting = false, preferences = true;
  int windowsShown = -1;
  RunProgram({Path(folder / "empty.pal"), Path(folder / "missing.pal")}, [&] {
    quitting = WaitUntil([] { return ActionListEditorApplication::Instance()->IsQuitPending(); });
    preferences = PreferencesWindow::sPreferencesWindow != nullptr;
    windowsShown = 0;
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList()) {
      const unsigned int kind = window->GetWindowLayer() & 0xF; // document or plain window
      windowsShown += (kind == 1 || kind == 2) && window->IsVisible() ? 1 : 0;
    }
  });
  ServerControl::Instance()->SetServer(std::string());
  ServerControl::Instance()->SetUser(std::string());
  ServerControl::Instance()->ForgetConnection(); // the next run starts without a server
  QMM_TClient::SetDefaultPort(8088);

  EXPECT_EQ(alerts.size(), 2u);
  EXPECT_FALSE(preferences);
  EXPECT_TRUE(quitting) << "the program stays without a window";
  EXPECT_EQ(windowsShown, 0);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A list with steps of kinds the program does not know and a top-level Conditional opens with
// its known steps, unchanged, after one alert that names the file and what is not shown; the
// same from the command line, File > Open and File > Import.
TEST(OpenLeftOut, OneAlertNamesTheFileAndWhatIsNotShownWhicheverWayTheListIsOpened)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "left out";
  fs::remove_all(folder);
  std::string text = ActionListText({"CreF", "SelF"});
  text.insert(text.rfind("</pws.activities>"), "  <pws.activity Key=\"BorX\" Label=\"b\"/>\n"
                                                 "  <Conditional Parameter=\"Mode\" Value=\"x\">"
                                                 "<pws.activity Key=\"CloF\"/></Conditional>\n"
                                                 "  <pws.activity Key=\"ZZZZ\"/>\n"
                                                 "  <pws.activity Key=\"BorX\"/>\n");
  enum class Way { kCommandLine, kOpen, kImport };
  for (const Way way : {Way::kCommandLine, Way::kOpen, Way::kImport}) {
    const fs::path file = folder / (way == Way::kImport ? "mixed.hxml" : "mixed.pal");
    WriteFile(file, text);
    SCOPED_TRACE(file.filename().string() + " " + std::to_string(static_cast<int>(way)));
    std::vector<QString> alerts;
    int steps = -1;
    bool dirty = true;
    if (way == Way::kCommandLine)
      AnswerDialogs({KeepAlert(alerts)});
    RunProgram(way == Way::kCommandLine ? QStringList{Path(file)} : QStringList{}, [&] {
      if (way != Way::kCommandLine) {
        AnswerDialogs({ChooseFile(file), KeepAlert(alerts)});
        Press(FrontEditor(), way == Way::kOpen ? Qt::Key_O : Qt::Key_I, Qt::ControlModifier);
      }
      ProcessorSetupWindow* window = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        for (ProcessorSetupWindow* editor : EditorWindows())
          if (editor->GetFileSpec() == Spec(file) && editor->IsVisible())
            window = editor;
        return window != nullptr;
      }));
      ASSERT_TRUE(DeliverPostedEvents());
      steps = window->GetNumberOfWorkflowSteps();
      dirty = window->IsDirty();
    });
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].toStdString(),
              QStringLiteral("The action list \"%1\" holds 3 steps of kinds this program does not know (BorX, ZZZZ), "
                             "1 Conditional element. These are not shown, and saving the list will not keep them.")
                .arg(Path(file))
                .toStdString());
    EXPECT_EQ(steps, 2);
    // An import is a new list to be saved; an open is the file as it is.
    EXPECT_EQ(dirty, way == Way::kImport);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(UnexpectedDialogs(), 0);
    EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
  }
}

namespace {

// A list of steps given as their element texts.
std::string ListOf(const std::vector<std::string>& steps)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\">\n";
  for (const std::string& step : steps)
    text += "  " + step + "\n";
  return text + "</pws.activities>\n";
}

// The same with the root's "Version" given, or none.
std::string ListOf(const std::vector<std::string>& steps, const char* version)
{
  std::string text = ListOf(steps);
  const std::string root = "<pws.activities Version=\"1.0\">";
  return text.replace(text.find(root), root.size(),
                      version ? "<pws.activities Version=\"" + std::string(version) + "\">" : "<pws.activities>");
}

// A step of the layer kind: the template, MoveSelections (MvSl, 0 by default), Position (LPos, a
// choice of layer tops and bottoms) and OnAllObjects (AAll, 1 by default), with what is given.
std::string LayerStep(const std::string& parameters)
{
  return "<pws.activity Key=\"CrLa\" Version=\"2.0\" Name=\"CreateLayer\">" + parameters + "</pws.activity>";
}

std::string Parameter(const char* key, const char* name, const char* type, const std::string& value,
                      const std::string& beside = {})
{
  return std::string("<Preference Key=\"") + key + "\" Name=\"" + name + "\" Type=\"" + type + "\"" + beside + "><Value>" +
         value + "</Value></Preference>";
}

// A step of the fit-to-paper kind whose paper sizes are Letter, its width as given, and A4.
std::string PaperStep(const std::string& width)
{
  const auto paper = [](const char* name, const std::string& wide, const char* high) {
    return "<Preference Key=\"1\" Type=\"Record\">" + Parameter("pnam", "PaperName", "Text", name) +
           Parameter("Wdth", "PaperWidth", "Integer", wide) + Parameter("Hght", "PaperHeight", "Integer", high) +
           "</Preference>";
  };
  return "<pws.activity Key=\"FitP\" Version=\"2.0\" Name=\"FitToBorder\"><Preference Key=\"PapL\" "
         "Name=\"PaperSizeList\" Type=\"List\">" + paper("Letter", width, "792000") + paper("A4", "595275", "841889") +
         "</Preference></pws.activity>";
}

} // namespace

// A stored value that its kind cannot read is shown as something else, and an edit of its step
// saves what is shown: opening the list says so, one value a line, whichever the kind of value.
TEST(OpenLeftOut, StoredValuesTheKindsCannotReadAreNamedWithWhatIsShown)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "unread values";
  fs::remove_all(folder);
  const std::string layerTop = std::to_string(VelSys::FourCC("LTop"));
  const std::string good = LayerStep(Parameter("AAll", "OnAllObjects", "14", "0"));
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i)
    many.push_back(LayerStep(Parameter("MvSl", "MoveSelections", "14", "x" + std::to_string(i))));
  const std::string opening = "holds values this program cannot read. Their steps show other values, and an edit of "
                              "such a step saves what it shows:";
  const std::string versions = "holds versions this program does not write:";
  const auto paperWidth = [](const std::string& held) {
    return "step 1 (FitP): PaperSizeList (PapL) / 1 / PaperWidth (Wdth) holds " + held +
           ", shown as 0; an edit of this step saves 0";
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // the alert's lines after its first; none: no alert
  };
  const Case cases[] = {
    {"no number.pal", ListOf({LayerStep(Parameter("AAll", "OnAllObjects", "14", "12abc"))}),
     {"step 1 (CrLa): OnAllObjects (AAll) holds 12abc, shown as 1; an edit of this step saves 1"}},
    {"out of range.pal", ListOf({good, LayerStep(Parameter("MvSl", "MoveSelections", "14", "99999999999"))}),
     {"step 2 (CrLa): MoveSelections (MvSl) holds 99999999999, shown as 0; an edit of this step saves 0"}},
    {"other type.pal", ListOf({LayerStep(Parameter("AAll", "OnAllObjects", "2", "0"))}),
     {"step 1 (CrLa): OnAllObjects (AAll) has type 2, saved as 14 on an edit of this step",
      "step 1 (CrLa): OnAllObjects (AAll) holds 0, shown as 1; an edit of this step saves 1"}},
    // A type the kind does not read is written over, with a value or without.
    {"no value.pal", ListOf({LayerStep("<Preference Key=\"AAll\" Name=\"OnAllObjects\" Type=\"77\"/>")}),
     {"step 1 (CrLa): OnAllObjects (AAll) has type 77, saved as 14 on an edit of this step",
      "step 1 (CrLa): OnAllObjects (AAll) holds (empty), shown as 1; an edit of this step saves 1"}},
    // No value reads as an empty one; blanks at a value's ends are shown.
    {"none held.pal", ListOf({LayerStep("<Preference Key=\"AAll\" Name=\"OnAllObjects\" Type=\"14\"/>")}),
     {"step 1 (CrLa): OnAllObjects (AAll) holds (empty), shown as 1; an edit of this step saves 1"}},
    {"empty value.pal", ListOf({LayerStep(Parameter("AAll", "OnAllObjects", "14", ""))}),
     {"step 1 (CrLa): OnAllObjects (AAll) holds (empty), shown as 1; an edit of this step saves 1"}},
    {"blanks.pal", ListOf({LayerStep(Parameter("AAll", "OnAllObjects", "14", " x "))}),
     {"step 1 (CrLa): OnAllObjects (AAll) holds \u201C x \u201D, shown as 1; an edit of this step saves 1"}},
    // An edit writes no empty label.
    {"empty label.pal", ListOf({"<pws.activity Key=\"CrLa\" Version=\"2.0\" Name=\"CreateLayer\" Label=\"\"/>"}),
     {"step 1 (CrLa): an empty label, which an edit of this step drops"}},
    {"same value.pal", ListOf({LayerStep(Parameter("MvSl", "MoveSelections", "Integer", "0"))}),
     {"step 1 (CrLa): MoveSelections (MvSl) has type Integer, saved as 14 on an edit of this step"}},
    // Any save writes its own version over a newer one.
    {"newer.pal", ListOf({good, "<pws.activity Key=\"CrLa\" Version=\"3.0\"/>"}),
     {"step 2 (CrLa): version 3.0 is newer than this program writes; saving the list writes version 2.0"}},
    // And over one that is no version number.
    {"no version number.pal", ListOf({good, "<pws.activity Key=\"CrLa\" Version=\"3.0beta\"/>"}),
     {"step 2 (CrLa): version 3.0beta is no version number this program can compare with its own; saving the list "
      "writes version 2.0"}},
    // The list's own version, newer than the "1.0" written or no version number, first; older
    // ones are not named.
    {"list version none.pal", ListOf({good}, nullptr), {}},
    {"list version 1.pal", ListOf({good}, "1"), {}},
    {"list version 0.9.pal", ListOf({good}, "0.9"), {}},
    {"list version abc.pal", ListOf({good}, "abc"),
     {"the list: version abc is no version number this program can compare with its own; saving the list writes "
      "version 1.0"}},
    {"list version blank.pal", ListOf({good}, " 1.0"),
     {"the list: version \u201C 1.0\u201D is no version number this program can compare with its own; saving the "
      "list writes version 1.0"}},
    // A step's key in its hexadecimal form, which any save writes in its own.
    {"hex key.pal", ListOf({good, "<pws.activity Key=\"0x43724c61\" Version=\"2.0\"/>"}),
     {"step 2 (0x43724c61): key 0x43724c61 is the kind CrLa in a form this program does not write; saving the list "
      "writes key CrLa"}},
    {"list version 1.1.pal", ListOf({good}, "1.1"),
     {"the list: version 1.1 is newer than this program writes; saving the list writes version 1.0"}},
    {"list version 2.0.pal", ListOf({good, "<pws.activity Key=\"CrLa\" Version=\"3.0\"/>"}, "2.0"),
     {"the list: version 2.0 is newer than this program writes; saving the list writes version 1.0",
      "step 2 (CrLa): version 3.0 is newer than this program writes; saving the list writes version 2.0"}},
    {"choice.pal", ListOf({LayerStep(Parameter("LPos", "Position", "9", "Top"))}),
     {"step 1 (CrLa): Position (LPos) holds Top, shown as " + layerTop + "; an edit of this step saves " + layerTop}},
    // A choice keeps a value none of its items has, as it was stored.
    {"other choice.pal", ListOf({LayerStep(Parameter("LPos", "Position", "9", "12"))}), {}},
    {"template.pal",
     ListOf({LayerStep("<Preference Key=\"Tmpl\" Name=\"Template\" Type=\"Template\"><Preference Key=\"pnam\" "
                       "Name=\"TemplateName\" Type=\"Integer\"><Value>Layer x</Value></Preference></Preference>")}),
     {"step 1 (CrLa): Template (Tmpl) / TemplateName (pnam) has type Integer, saved as Text on an edit of this step",
      "step 1 (CrLa): Template (Tmpl) / TemplateName (pnam) holds Layer x, shown as Layer <file/>; an edit of this "
      "step saves Layer <file/>"}},
    {"many.pal", ListOf(many),
     {"step 1 (CrLa): MoveSelections (MvSl) holds x0, shown as 0; an edit of this step saves 0",
      "step 2 (CrLa): MoveSelections (MvSl) holds x1, shown as 0; an edit of this step saves 0",
      "step 3 (CrLa): MoveSelections (MvSl) holds x2, shown as 0; an edit of this step saves 0",
      "step 4 (CrLa): MoveSelections (MvSl) holds x3, shown as 0; an edit of this step saves 0",
      "step 5 (CrLa): MoveSelections (MvSl) holds x4, shown as 0; an edit of this step saves 0",
      "step 6 (CrLa): MoveSelections (MvSl) holds x5, shown as 0; an edit of this step saves 0",
      "step 7 (CrLa): MoveSelections (MvSl) holds x6, shown as 0; an edit of this step saves 0",
      "step 8 (CrLa): MoveSelections (MvSl) holds x7, shown as 0; an edit of this step saves 0",
      "step 9 (CrLa): MoveSelections (MvSl) holds x8, shown as 0; an edit of this step saves 0",
      "step 10 (CrLa): MoveSelections (MvSl) holds x9, shown as 0; an edit of this step saves 0", "and 2 more"}},
    // A paper size shown as the number the pane reads it as; one that reads as stored is not named.
    {"paper 612000.0.pal", ListOf({PaperStep("612000.0")}), {paperWidth("612000.0")}},
    {"paper 6.12e5.pal", ListOf({PaperStep("6.12e5")}), {paperWidth("6.12e5")}},
    {"paper +612000.pal", ListOf({PaperStep("+612000")}), {paperWidth("+612000")}},
    {"paper 99999999999.pal", ListOf({PaperStep("99999999999")}), {paperWidth("99999999999")}},
    {"paper 612000.4.pal", ListOf({PaperStep("612000.4")}), {paperWidth("612000.4")}},
    {"paper abc.pal", ListOf({PaperStep("abc")}), {paperWidth("abc")}},
    {"paper blanks.pal", ListOf({PaperStep(" 612000 ")}), {}},
    {"paper leading zero.pal", ListOf({PaperStep("0612000")}), {}},
    // What stands beside the values is kept by an edit: nothing to say.
    {"beside.pal",
     ListOf({good, LayerStep("<!-- by hand -->" + Parameter("AAll", "OnAllObjects", "14", "1", " Expression=\"a\" Zf=\"1\"") +
                             "<Preference Key=\"Zzzz\" Type=\"0\"><Value>x</Value></Preference><Conditional/>")}),
     {}},
  };
  QStringList files;
  for (const Case& c : cases) {
    WriteFile(folder / c.name, c.bytes);
    files << Path(folder / c.name);
  }
  std::vector<QString> alerts;
  for (const Case& c : cases)
    if (!c.lines.empty())
      AnswerDialogs({KeepAlert(alerts)});
  std::size_t windows = 0;
  RunProgram(files, [&] { windows = EditorWindows().size(); });

  EXPECT_EQ(windows, std::size(cases));
  for (const Case& c : cases) {
    const QString path = Path(folder / c.name);
    std::vector<QString> said;
    for (const QString& alert : alerts)
      if (alert.contains(QStringLiteral("\"%1\"").arg(path)))
        said.push_back(alert);
    if (c.lines.empty()) {
      EXPECT_TRUE(said.empty()) << c.name << ": " << (said.empty() ? "" : said[0].toStdString());
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << c.name;
    QStringList lines = said[0].split(QLatin1Char('\n'));
    // A list whose values all read, but of a newer version, says only that.
    const bool versionsOnly = std::all_of(c.lines.begin(), c.lines.end(), [](const std::string& line) {
      return line.find(": version ") != std::string::npos;
    });
    EXPECT_EQ(lines.takeFirst().toStdString(),
              "The action list \"" + path.toStdString() + "\" " + (versionsOnly ? versions : opening))
      << c.name;
    std::vector<std::string> rest;
    for (const QString& line : lines)
      rest.push_back(line.toStdString());
    EXPECT_EQ(rest, c.lines) << c.name;
    EXPECT_EQ(ReadFile(folder / c.name), c.bytes) << c.name;
  }
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A list whose values all read but whose versions are newer is said to be so, and a list with
// both says each in its own part.
TEST(OpenLeftOut, NewerVersionsAndValuesShownOtherwiseAreEachSaidOnlyOfAListTheyAreTrueOf)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "newer and unread";
  fs::remove_all(folder);
  const fs::path file = folder / "both.pal";
  WriteFile(file, ListOf({LayerStep(Parameter("AAll", "OnAllObjects", "14", "12abc")),
                          "<pws.activity Key=\"CrLa\" Version=\"3.0\"/>"}, "1.1"));
  std::vector<QString> alerts;
  AnswerDialogs({KeepAlert(alerts)});
  RunProgram({Path(file)}, [] {});
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].toStdString(),
            "The action list \"" + Path(file).toStdString() +
              "\" holds versions this program does not write:\nthe list: version 1.1 is newer than this program "
              "writes; saving the list writes version 1.0\nstep 2 (CrLa): version 3.0 is newer than this program "
              "writes; saving the list writes version 2.0\n\nIt also holds values this program cannot read. Their "
              "steps show other values, and an edit of such a step saves what it shows:\nstep 1 (CrLa): OnAllObjects "
              "(AAll) holds 12abc, shown as 1; an edit of this step saves 1");
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// With steps left out as well, one alert says both.
TEST(OpenLeftOut, OneAlertNamesStepsLeftOutAndValuesShownOtherwise)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "left out and unread";
  fs::remove_all(folder);
  const fs::path file = folder / "both.pal";
  WriteFile(file, ListOf({"<pws.activity Key=\"BorX\"/>", LayerStep(Parameter("AAll", "OnAllObjects", "14", "12abc"))}));
  std::vector<QString> alerts;
  AnswerDialogs({KeepAlert(alerts)});
  RunProgram({Path(file)}, [] {});
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].toStdString(),
            "The action list \"" + Path(file).toStdString() +
              "\" holds 1 step of a kind this program does not know (BorX). These are not shown, and saving the list "
              "will not keep them.\n\nIt also holds values this program cannot read. Their steps show other values, and "
              "an edit of such a step saves what it shows:\nstep 1 (CrLa): OnAllObjects (AAll) holds 12abc, shown as 1; "
              "an edit of this step saves 1");
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A declaration repeated in the document type is legal, the first holding: a list holding one
// opens with File > Open as any other, with no alert afterwards on top of its window to take
// the operator's first keys. An edit typed at once reaches the file with Ctrl+S.
TEST(OpenLeftOut, AListRepeatingADeclarationOpensWithNoLaterAlertAndTakesTheKeysTypedAtOnce)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "repeated declarations";
  fs::remove_all(folder);
  struct Case {
    const char* name;
    const char* declarations; // at the start of the list's internal subset
  };
  const Case cases[] = {
    {"repeated attribute.pal",
     "<!ATTLIST Preference Site CDATA \"first\">\n<!ATTLIST Preference Site CDATA \"second\">\n"},
    {"parameter entity twice.pal", "<!ENTITY % site '<!ATTLIST Preference Site CDATA \"first\">'>\n%site;\n%site;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / c.name;
    // The second step has parameters, which the declarations give an attribute.
    std::string text = ActionListText({"CloF", "SelF"});
    const std::string subset = "<!DOCTYPE pws.activities [";
    text.insert(text.find(subset) + subset.size(), std::string("\n") + c.declarations);
    WriteFile(file, text);
    bool saved = false;
    RunProgram({}, [&] {
      ASSERT_TRUE(WaitForConnectionSheets());
      AnswerDialogs({ChooseFile(file)});
      Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
      ProcessorSetupWindow* window = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        window = FrontEditor();
        return window && window->GetFileSpec() == Spec(file) && window->IsVisible();
      }));
      // The first step is selected on opening. The operator's first keys: Tab into the step
      // list, Edit > Delete by its keys, Ctrl+S.
      ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(window)));
      ASSERT_TRUE(VelUI::QtTests::User::TabTo(WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList()))));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace, Qt::ControlModifier));
      ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 1 && window->IsDirty(); }));
      Press(window, Qt::Key_S, Qt::ControlModifier);
      saved = WaitUntil([&] { return !window->IsDirty(); });
    });
    EXPECT_TRUE(saved);
    const std::string written = ReadFile(file);
    EXPECT_EQ(written.find("Label=\"step 1\""), std::string::npos) << written;
    EXPECT_NE(written.find("Label=\"step 2\""), std::string::npos) << written;
    // The first declaration holds.
    EXPECT_NE(written.find("Site=\"first\""), std::string::npos) << written;
    EXPECT_EQ(written.find("Site=\"second\""), std::string::npos) << written;
    EXPECT_EQ(UnexpectedDialogs(), 0);
    EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
  }
}

namespace {

// A trapping step holding one pair of one separation, Cyan, whose stored fields are given
// ("TPCc" 0, ... as the kind writes them) with `field` set to `value`.
std::string TrappingStep(const char* label, const char* field, const std::string& value)
{
  std::string record;
  for (const char* key : {"TPSN", "TPCc", "TPCm", "TPCy", "TPCk", "TPFb", "TPFe", "TPTb", "TPTe", "TPMi"}) {
    const bool name = std::string_view(key) == "TPSN";
    std::string stored = name ? "Cyan" : "0";
    if (std::string_view(key) == field)
      stored = value;
    record += std::string("<Preference Key=\"") + key + "\" Type=\"" + (name ? "Text" : "Integer") + "\"><Value>" +
              stored + "</Value></Preference>";
  }
  return std::string("<pws.activity Key=\"Trap\" Version=\"2.0\" Name=\"VectorTrapping\" Label=\"") + label +
         "\"><Preference Key=\"TrPa\" Name=\"TrappingPairs\" Type=\"List\"><Preference Key=\"1\" Type=\"List\">"
         "<Preference Key=\"1\" Type=\"Record\">" +
         record + "</Preference></Preference></Preference></pws.activity>";
}

std::string PlainStep(const char* key, const char* label)
{
  return std::string("<pws.activity Key=\"") + key + "\" Version=\"2.0\" Label=\"" + label + "\"/>";
}

} // namespace

// What a kind's reader says of a stored value it refuses, and what the pane of the step shown
// at once says of what it cannot show, while a list is read and its window made, comes in the
// one alert of the opening, before the window, and is not said twice: nothing comes later, on
// top of the window the operator types in. An edit typed at once reaches the file with Ctrl+S.
// The same whichever way the list is opened (files dropped on the program arrive as the command
// line's do).
TEST(OpenLeftOut, WhatReadingAListSaysComesInItsOneAlertBeforeItsWindowAndTheKeysTypedAtOnceReachTheFile)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "said on reading";
  fs::remove_all(folder);
  enum class Way { kCommandLine, kOpen, kImport };
  const std::string unread = "The action list \"%1\" holds values this program cannot read. Their steps show other "
                             "values, and an edit of such a step saves what it shows:\n";
  const std::string rules = "The trapping rules stored in this step could not be read. They are kept as they are "
                            "until you change the rules.";
  // A step of the rule-driven trapping kind whose rules are no archive it reads, with what else
  // is given.
  const std::string damaged = "22 serialization::archive 15 ";
  const auto rulesStep = [&damaged](const std::string& damage, const std::string& also) {
    return "<pws.activity Key=\"SnMr\" Version=\"2.0\" Label=\"step 1\"><Preference Key=\"Rule\" Name=\"TrapRules\" "
           "Type=\"Text\"><Value>" + damaged + damage + "</Value></Preference>" + also + "</pws.activity>";
  };
  struct Case {
    const char* name;
    Way way;
    std::vector<std::string> steps; // the first is shown at once; the operator deletes it
    std::string alert;              // %1: the file's path
  };
  const Case cases[] = {
    // The kind's reader refuses a colour, a range or a separation without a name: the alert
    // names the value read otherwise, which is what the reader said.
    {"colour.pal", Way::kOpen, {TrappingStep("step 1", "TPCc", "68096"), PlainStep("SelF", "step 2")},
     unread + "step 1 (Trap): TrappingPairs (TrPa) / 1 / 1 / TPCc holds 68096, shown as 0; an edit of this step saves 0"},
    {"range of the third.pal", Way::kCommandLine,
     {PlainStep("SelF", "step 1"), PlainStep("CloF", "step 2"), TrappingStep("step 3", "TPFb", "68096")},
     unread + "step 3 (Trap): TrappingPairs (TrPa) / 1 / 1 / TPFb holds 68096, shown as 65534; an edit of this step "
              "saves 65534\nstep 3 (Trap): TrappingPairs (TrPa) / 1 / 1 / TPFe holds 0, shown as 65535; an edit of "
              "this step saves 65535"},
    {"no name imported.hxml", Way::kImport, {TrappingStep("step 1", "TPSN", ""), PlainStep("SelF", "step 2")},
     unread + "step 1 (Trap): TrappingPairs (TrPa) / 1 is not shown; an edit of this step drops it"},
    // The pane of the step shown at once cannot read its rules: said of that step.
    {"rules.pal", Way::kOpen, {rulesStep("open", ""), PlainStep("SelF", "step 2")},
     "Reading the action list \"%1\" gave these messages:\nstep 1 (SnMr): " + rules},
    {"rules named.pal", Way::kCommandLine, {rulesStep("command line", ""), PlainStep("SelF", "step 2")},
     "Reading the action list \"%1\" gave these messages:\nstep 1 (SnMr): " + rules},
    {"rules imported.hxml", Way::kImport, {rulesStep("import", ""), PlainStep("SelF", "step 2")},
     "Reading the action list \"%1\" gave these messages:\nstep 1 (SnMr): " + rules},
    // A value of the same step named does not silence what its pane says.
    {"rules and a value.pal", Way::kOpen,
     {rulesStep("and a value", Parameter("AAll", "OnAllObjects", "14", "12abc")), PlainStep("SelF", "step 2")},
     unread + "step 1 (SnMr): OnAllObjects (AAll) holds 12abc, shown as 1; an edit of this step saves 1\n\nReading it "
              "also gave these messages:\nstep 1 (SnMr): " + rules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / c.name;
    WriteFile(file, ListOf(c.steps));
    const fs::path savedFile = c.way == Way::kImport ? fs::path(file).replace_extension(".pal") : file;
    std::vector<QString> alerts;
    bool windowShownBeforeAlert = false;
    const auto keepAlert = [&](QWidget* modal) {
      for (ProcessorSetupWindow* editor : EditorWindows())
        windowShownBeforeAlert |= editor->GetFileSpec() == Spec(file) && editor->IsVisible();
      KeepAlert(alerts)(modal);
    };
    if (c.way == Way::kCommandLine)
      AnswerDialogs({keepAlert});
    bool quiet = false;
    bool saved = false;
    RunProgram(c.way == Way::kCommandLine ? QStringList{Path(file)} : QStringList{}, [&] {
      if (c.way != Way::kCommandLine) {
        ASSERT_TRUE(WaitForConnectionSheets());
        AnswerDialogs({ChooseFile(file), keepAlert});
        Press(FrontEditor(), c.way == Way::kOpen ? Qt::Key_O : Qt::Key_I, Qt::ControlModifier);
      }
      ProcessorSetupWindow* window = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        window = FrontEditor();
        return window && window->GetFileSpec() == Spec(file) && window->IsVisible();
      }));
      ASSERT_TRUE(WaitForConnectionSheets());
      // Whatever the opening posted has come.
      ASSERT_TRUE(DeliverPostedEvents());
      quiet = DebugAlerts().isEmpty() && MessageAlertsShown().empty();
      // The operator's first keys: Tab into the step list, Edit > Delete by its keys, Ctrl+S.
      ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(window)));
      ASSERT_TRUE(VelUI::QtTests::User::TabTo(WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList()))));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace, Qt::ControlModifier));
      ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == static_cast<int>(c.steps.size()) - 1; }));
      // An imported list is a new one: its first save asks where.
      if (c.way == Way::kImport)
        AnswerDialogs({ChooseFile(savedFile)});
      Press(window, Qt::Key_S, Qt::ControlModifier);
      saved = WaitUntil([&] { return !window->IsDirty(); });
    });
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].toStdString(), QString::fromStdString(c.alert).arg(Path(file)).toStdString());
    EXPECT_FALSE(windowShownBeforeAlert);
    EXPECT_TRUE(quiet) << "a later alert: " << DebugAlerts().join("\n").toStdString()
                       << (MessageAlertsShown().empty() ? "" : MessageAlertsShown()[0].text.toStdString());
    EXPECT_TRUE(saved);
    const std::string written = ReadFile(savedFile);
    EXPECT_EQ(written.find("Label=\"step 1\""), std::string::npos) << written;
    EXPECT_NE(written.find("Label=\"step 2\""), std::string::npos) << written;
    EXPECT_EQ(UnexpectedDialogs(), 0);
    EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
    EXPECT_TRUE(MessageAlertsShown().empty()) << MessageAlertsShown()[0].text.toStdString();
  }
}

// Two lists holding the same rules text that the rule-driven trapping kind cannot read, the
// first opened from the command line, the second by File > Open in the same session: each is
// told so in its own alert, before its window.
TEST(OpenLeftOut, EachListWhoseRulesCannotBeReadIsToldSoWhenItOpens)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "same rules";
  fs::remove_all(folder);
  const std::string rules = "The trapping rules stored in this step could not be read. They are kept as they are "
                            "until you change the rules.";
  const std::string step = "<pws.activity Key=\"SnMr\" Version=\"2.0\" Label=\"rules\"><Preference Key=\"Rule\" "
                           "Name=\"TrapRules\" Type=\"Text\"><Value>22 serialization::archive 15 same</Value>"
                           "</Preference></pws.activity>";
  const fs::path first = folder / "first.pal";
  const fs::path second = folder / "second.pal";
  for (const fs::path& file : {first, second})
    WriteFile(file, ListOf({step, PlainStep("SelF", "step 2")}));
  std::vector<QString> alerts;
  std::size_t saidOfFirst = 0;
  AnswerDialogs({KeepAlert(alerts)});
  RunProgram({Path(first)}, [&] {
    const auto shown = [](const fs::path& file) {
      return WaitUntil([&] {
        ProcessorSetupWindow* window = FrontEditor();
        return window && window->GetFileSpec() == Spec(file) && window->IsVisible();
      });
    };
    ASSERT_TRUE(shown(first));
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(DeliverPostedEvents());
    saidOfFirst = alerts.size();
    AnswerDialogs({ChooseFile(second), KeepAlert(alerts)});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(shown(second));
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(DeliverPostedEvents());
  });
  EXPECT_EQ(saidOfFirst, 1u);
  ASSERT_EQ(alerts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(alerts[i].toStdString(), "Reading the action list \"" + Path(i == 0 ? first : second).toStdString() +
                                           "\" gave these messages:\nstep 1 (SnMr): " + rules);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
  EXPECT_TRUE(MessageAlertsShown().empty()) << MessageAlertsShown()[0].text.toStdString();
}

// A rules step that is not shown at once, or several, each named in the list's Open alert,
// before its window: the step shown at once said once.
TEST(OpenLeftOut, EveryStepWhoseRulesCannotBeReadIsNamedInTheOpenAlert)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "rules steps";
  fs::remove_all(folder);
  const std::string rules = "The trapping rules stored in this step could not be read. They are kept as they are "
                            "until you change the rules.";
  const auto rulesStep = [](const std::string& label, const std::string& text) {
    return "<pws.activity Key=\"SnMr\" Version=\"2.0\" Label=\"" + label + "\"><Preference Key=\"Rule\" "
           "Name=\"TrapRules\" Type=\"Text\"><Value>22 serialization::archive 15 " + text + "</Value></Preference>"
           "</pws.activity>";
  };
  struct Case {
    const char* name;
    std::vector<std::string> steps; // the first is shown at once
    std::vector<int> named;         // the steps the alert names, in order
  };
  const Case cases[] = {
    {"second.pal", {PlainStep("SelF", "step 1"), rulesStep("step 2", "second")}, {2}},
    {"same twice.pal", {PlainStep("SelF", "step 1"), rulesStep("step 2", "same"), rulesStep("step 3", "same")}, {2, 3}},
    {"shown and later.pal", {rulesStep("step 1", "same"), PlainStep("SelF", "step 2"), rulesStep("step 3", "same")}, {1, 3}},
    {"two texts.pal", {rulesStep("step 1", "one"), rulesStep("step 2", "other")}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / c.name;
    WriteFile(file, ListOf(c.steps));
    std::vector<QString> alerts;
    bool windowShownBeforeAlert = false;
    AnswerDialogs({[&](QWidget* modal) {
      for (ProcessorSetupWindow* editor : EditorWindows())
        windowShownBeforeAlert |= editor->GetFileSpec() == Spec(file) && editor->IsVisible();
      KeepAlert(alerts)(modal);
    }});
    RunProgram({Path(file)}, [&] {
      ASSERT_TRUE(WaitUntil([&] {
        ProcessorSetupWindow* window = FrontEditor();
        return window && window->GetFileSpec() == Spec(file) && window->IsVisible();
      }));
      ASSERT_TRUE(WaitForConnectionSheets());
      ASSERT_TRUE(DeliverPostedEvents());
    });
    std::string expected = "Reading the action list \"" + Path(file).toStdString() + "\" gave these messages:";
    for (const int step : c.named)
      expected += "\nstep " + std::to_string(step) + " (SnMr): " + rules;
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].toStdString(), expected);
    EXPECT_FALSE(windowShownBeforeAlert);
    EXPECT_EQ(UnexpectedDialogs(), 0);
    EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
    EXPECT_TRUE(MessageAlertsShown().empty()) << MessageAlertsShown()[0].text.toStdString();
  }
}
