/*
 * Runs the whole editor inside a test process and plays its operator. RunProgram resets the shared
 * records, installs AnswerModal as the toolkit's modal hook and enters the program's main loop,
 * from which the test's script is called. Modals that come up are either noted and answered by
 * AnswerModal itself or handed to the handlers that AnswerDialogs queued, while a timer clears
 * connection sheets. What was noted stays readable after the run, until the next RunProgram clears
 * it. The remaining helpers find windows and widgets, send input, and build action list files as
 * text for the tests to open.
 */
#include "Private/Tests/EditorShellTestSupport.h"

#include "VelUI/Qt/Tests/QtTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "KVF/KVFFramework.h"
#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/MessageAlerts.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/VelUIApplicationQt.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelUI/Qt/VelUIYesNoLayoutQt.h"
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"

#include <QApplication>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>
#include <utility>
#include <unistd.h>

namespace fs = std::filesystem;

namespace EditorShellTests {

namespace {

// First in, first out: each entry answers one modal and is then gone, so handlers have to be
// queued in the order their modals will appear.
std::deque<std::function<void(QWidget*)>>& PendingAnswers()
{
  static std::deque<std::function<void(QWidget*)>> answers;
  return answers;
}

// Raised by AnswerModal when a modal finds the queue empty, and by ChooseFile and ReadAlert
// handlers when they meet another kind of modal than they expect.
int& UnexpectedCount()
{
  static int count = 0;
  return count;
}

QStringList& DebugMessages()
{
  static QStringList messages;
  return messages;
}

// Filled in step with DebugMessages: the picture at an index belongs to the message at the same
// index. An alert without a picture adds a null image, which keeps the two aligned.
std::vector<QImage>& DebugPictures()
{
  static std::vector<QImage> pictures;
  return pictures;
}

QImage PictureOf(const VelUI::VelUIAlertWindow& alert)
{
  const VelUI::VelUIDrawingImage* picture = alert.GetPicture()->GetDrawingImage();
  return picture ? VelUI::ToQImage(*picture) : QImage();
}

std::vector<MessageAlert>& ShownMessages()
{
  static std::vector<MessageAlert> alerts;
  return alerts;
}

QString TextOf(const Uni16String& text) { return QString::fromStdU16String(std::u16string(text.begin(), text.end())); }

// The modal hook passes a bare Qt widget, so the toolkit window is found by comparing widgets.
// Plain Qt dialogs such as QFileDialog have no entry in the window list and give nullptr, which
// the callers' dynamic_casts turn into "not this kind".
VelUI::VelUIWindow* WindowOfWidget(const QWidget* widget)
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (WidgetOf(window) == widget)
      return window;
  return nullptr;
}

// Takes nullptr as well, answering false, so the result of WindowOfWidget can be passed straight
// in.
bool IsMessageAlert(const VelUI::VelUIWindow* window)
{
  return dynamic_cast<const VelUI::VelUIAlertWindow*>(window) && window->GetID() == MessageAlerts::AlertID();
}

// Has to run before the alert is clicked, since it reads the live window. The count takes in every
// visible message alert, this one included: 1 means it stood alone, 2 that another was still up.
void NoteMessageAlert(VelUI::VelUIAlertWindow& alert)
{
  MessageAlert shown{TextOf(alert.GetMessage()), PictureOf(alert), QThread::currentThread() == qApp->thread(), 0};
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (IsMessageAlert(window) && window->IsVisible())
      ++shown.messageAlertsShown;
  ShownMessages().push_back(shown);
}

// The order of the tests matters: message alerts and diagnostic alerts are dealt with first and
// never use up a queued answer, so a script queues handlers for the other modals alone.
void AnswerModal(QWidget* modal)
{
  // The general library's messages, noted and answered as the operator answers them.
  if (VelUI::VelUIWindow* window = WindowOfWidget(modal); IsMessageAlert(window)) {
    // The static_cast relies on IsMessageAlert having just checked the type.
    auto* alert = static_cast<VelUI::VelUIAlertWindow*>(window);
    NoteMessageAlert(*alert);
    QTest::mouseClick(WidgetOf(alert->GetYesButton()), Qt::LeftButton);
    return;
  }
  // The program shows its diagnostic messages as alerts; they are noted and answered here.
  if (auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(WindowOfWidget(modal));
      alert && alert->GetID() == VelSys::FourCC("Debg")) {
    DebugMessages() << TextOf(alert->GetMessage());
    DebugPictures().push_back(PictureOf(*alert));
    QTest::mouseClick(WidgetOf(alert->GetYesButton()), Qt::LeftButton);
    return;
  }
  if (!PendingAnswers().empty()) {
    // Taken off the queue before it is called, so that if the handler brings up another modal,
    // that one meets the next handler and not this one again.
    auto answer = std::move(PendingAnswers().front());
    PendingAnswers().pop_front();
    answer(modal);
    return;
  }
  // Nobody announced this modal. It is counted for UnexpectedDialogs, then turned down where its
  // kind is known, so that the run can go on and the test can report the count.
  ++UnexpectedCount();
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
    return;
  }
  if (auto* alert = dynamic_cast<VelUI::VelUIYesNoWindow*>(WindowOfWidget(modal)))
    alert->Cancel();
}

// No server is configured. A second after it shows, an editor window checks the server and says
// it is not connected, unless that was said since the settings last changed (the preferences
// that start-up opens say it first). The operator dismisses such a sheet; so does the harness.
// Whether one still stands.
bool DismissConnectionSheets()
{
  // Alerts already answered: their click closes them a moment later, and a second click would
  // answer twice.
  static std::vector<QPointer<QWidget>> answered;
  bool standing = false;
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList()) {
    auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(window);
    // The save question is left to the script, and diagnostic alerts to AnswerModal; closed alerts
    // may still be listed, hence the visibility test.
    if (!alert || dynamic_cast<VelUI::VelUISaveChangesAlertWindow*>(alert) || !alert->IsVisible() ||
        alert->GetID() == VelSys::FourCC("Debg"))
      continue;
    const QString text = TextOf(alert->GetMessage());
    if (!text.contains(QStringLiteral("connection to the server"), Qt::CaseInsensitive) &&
        !text.contains(QStringLiteral("workflow server"), Qt::CaseInsensitive))
      continue;
    // Set for an alert already clicked too, so the result stays true until the alert has really
    // gone from view.
    standing = true;
    QWidget* widget = WidgetOf(alert);
    // The list outlives a run. A QPointer turns null when its widget is destroyed, so a later
    // alert that happens to get the same address is not mistaken for an answered one.
    if (std::find(answered.begin(), answered.end(), widget) == answered.end()) {
      answered.emplace_back(widget);
      QTest::mouseClick(WidgetOf(alert->GetYesButton()), Qt::LeftButton);
    }
  }
  return standing;
}

// QApplication keeps a reference to argc and uses argv for as long as it exists, which is why both
// are static. Later calls return the same object, since a process can have just one.
QApplication& EnsureQApplication()
{
  static int argc = 1;
  static char name[] = "PagoraActionListEditor";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv); // lives for the whole run
  return *application;
}

} // namespace

// The first call makes the folder and points HOME and XDG_CONFIG_HOME into it, so that preferences
// are kept apart from those of the person running the tests. It has to come before anything that
// reads these variables.
const fs::path& TemporaryHome()
{
  // Never destroyed, so that the exit handler removing the folder can still read its name.
  static const fs::path& home = *[] {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/editor-shell-home-XXXXXX";
    auto* folder = new fs::path(mkdtemp(pattern));
    fs::create_directories(*folder / ".config");
    setenv("HOME", folder->c_str(), 1);
    setenv("XDG_CONFIG_HOME", (*folder / ".config").c_str(), 1);
    std::atexit([] {
      // The error_code overload does not throw on a failed removal; an exception leaving an exit
      // handler would terminate the process.
      std::error_code ignored;
      fs::remove_all(TemporaryHome(), ignored);
    });
    return folder;
  }();
  return home;
}

// Empties the configuration folder but keeps its path, so the environment variables set by
// TemporaryHome remain valid.
void ClearPreferences()
{
  std::error_code ignored;
  fs::remove_all(TemporaryHome() / ".config", ignored);
  fs::create_directories(TemporaryHome() / ".config");
}

bool WaitForConnectionSheets()
{
  // A window that loses the activation to an alert closing late would close an open popup list.
  return WaitUntil([] {
    // A standing sheet ends this poll at once. Only when none is left are the editors asked
    // whether their server check is over, as one still to come could raise another sheet. With no
    // editor open, the absence of sheets and modals is enough.
    if (DismissConnectionSheets())
      return false;
    for (ProcessorSetupWindow* window : EditorWindows())
      if (!window->IsServerChecked())
        return false;
    return !QApplication::activeModalWidget();
  });
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds)
{
  return VelUI::QtTests::WaitUntil(done, milliseconds);
}

void TurnLoop(int milliseconds)
{
  VelUI::QtTests::TurnLoop(milliseconds);
}

bool DeliverPostedEvents() { return VelUI::QtTests::DeliverPostedEvents(); }

std::vector<ProcessorSetupWindow*> EditorWindows()
{
  std::vector<ProcessorSetupWindow*> windows;
  // Walks the list backwards, so the last entry comes first: a list of editor A, an alert and
  // editor B gives B, then A. FrontEditor depends on this order.
  for (int index = VelUI::VelUIWindowList::GetNrWindows() - 1; index >= 0; --index)
    if (auto* editor = dynamic_cast<ProcessorSetupWindow*>(VelUI::VelUIWindowList::GetWindow(index)))
      windows.push_back(editor);
  return windows;
}

ProcessorSetupWindow* FrontEditor()
{
  const auto windows = EditorWindows();
  return windows.empty() ? nullptr : windows.front();
}

// Gives nullptr for a null window and for one without a Qt half, so callers can pass on the result
// of a failed search.
QWidget* WidgetOf(const VelUI::VelUIWindow* window)
{
  auto* half = window ? VelUI::GetWindowImpQt(window) : nullptr;
  return half ? half->GetWidget() : nullptr;
}

QWidget* WidgetOf(const VelUI::VelUIPane* pane)
{
  auto* half = pane ? VelUI::GetPaneImpQt(*pane) : nullptr;
  return half ? half->GetWidget() : nullptr;
}

void Press(const VelUI::VelUIWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
  QWidget* top = WidgetOf(window);
  // A user types into the window they clicked last, which the window manager made the active
  // one; the offscreen platform has no window manager, so the test activates it as one would.
  if (top && (VelUI::gApplication->GetActiveWindow() != window || !top->isActiveWindow())) {
    QApplication::setActiveWindow(top);
    // Waits at most 100 turns of 10 ms, about a second, for the toolkit to notice the activation.
    // The key is sent even if it has not by then, and PressIn's result is then what the test sees.
    for (int turn = 0; turn < 100 && VelUI::gApplication->GetActiveWindow() != window; ++turn)
      QTest::qWait(10);
  }
  if (top) {
    EXPECT_TRUE(VelUI::QtTests::User::PressIn(top, key, modifiers));
  }
}

// Blocks until the program ends. Answers queued beforehand are kept, so AnswerDialogs may be
// called before this; those left over at the end are dropped.
void RunProgram(const QStringList& files, const std::function<void()>& script)
{
  // Before the QApplication, so that Qt already sees the temporary home when it starts.
  TemporaryHome();
  EnsureQApplication();
  QStringList arguments{QStringLiteral("PagoraActionListEditor")};
  arguments << files;
  VelUI::VelUIApplicationImpQt::SetArguments(arguments);
  VelUI::VelUIImpFactory::SetDefaultFactoryMaker(&VelUI::VelUIDefaultImpFactory::Make);
  UnexpectedCount() = 0;
  DebugMessages().clear();
  DebugPictures().clear();
  ShownMessages().clear();
  VelUI::SetModalHook(&AnswerModal);
  QTimer sheets;
  QObject::connect(&sheets, &QTimer::timeout, &DismissConnectionSheets);
  // Runs in whatever loop is turning, the script's own waits included, so scripts need not deal
  // with these sheets themselves.
  sheets.start(20);
  // Posted: the script starts once the program's loop runs.
  bool scriptDone = false;
  QObject starter; // ends with the run: a start not delivered by then is dropped
  std::function<void()> start;
  // Captures itself by reference to be able to post itself again. The locals it refers to stay
  // alive because application() below does not return before the loop has ended.
  start = [&script, &scriptDone, &start, &starter] {
    // A loop that start-up turns (the desktop's secret store answering) delivers this too: the
    // script waits for the main loop, since start-up cannot end under a wait of the script.
    if (!VelUI::gApplication || !VelUI::gApplication->IsInsideRun()) {
      QTimer::singleShot(2, &starter, start);
      return;
    }
    // Once start-up is over (the preferences it may put in front included, alone when no
    // editor window opened), or until the program ends by itself, having no window to show.
    WaitUntil([] {
      const ActionListEditorApplication* application = ActionListEditorApplication::Instance();
      return VelUI::gApplication && VelUI::gApplication->IsRunning() && application &&
             ((application->HasStarted() && (EditorWindows().empty() || (FrontEditor() && FrontEditor()->IsVisible()))) ||
              application->IsQuitPending());
    });
    script();
    // Set last: until then the ending timer does nothing, so it cannot quit the program under a
    // script that is waiting.
    scriptDone = true;
  };
  QMetaObject::invokeMethod(&starter, start, Qt::QueuedConnection);
  // Ends a run the script left running: changes are dropped, sheets and alerts dismissed, and
  // the quit asked again until it goes through (a sheet that comes up late stops one).
  int attempts = 0;
  QTimer ending;
  QObject::connect(&ending, &QTimer::timeout, [&] {
    // Also holds back while a modal is up, leaving that to the modal hook, and when the script has
    // already ended the program.
    if (!scriptDone || !VelUI::gApplication || !VelUI::gApplication->IsRunning() ||
        QApplication::activeModalWidget())
      return;
    DismissConnectionSheets();
    for (ProcessorSetupWindow* window : EditorWindows())
      window->SetDirty(false);
    // The last resort: the 101st refused quit, some five seconds at 50 ms each, leaves the loop by
    // force so that a test cannot hang.
    if (!VelUI::gApplication->DoQuit() && ++attempts > 100)
      QCoreApplication::exit(1); // the toolkit's loop is Qt's
  });
  ending.start(50);
  application();
  // Without the hook, modals are no longer answered between runs, and clearing the queue keeps one
  // test's unused answers from reaching the next.
  VelUI::SetModalHook(nullptr);
  PendingAnswers().clear();
}

// Appends, so several calls add up and are used in the order given.
void AnswerDialogs(std::vector<std::function<void(QWidget*)>> handlers)
{
  for (auto& handler : handlers)
    PendingAnswers().push_back(std::move(handler));
}

void ForgetPendingAnswers() { PendingAnswers().clear(); }

int UnexpectedDialogs() { return UnexpectedCount(); }

QStringList DebugAlerts() { return DebugMessages(); }

std::vector<QImage> DebugAlertPictures() { return DebugPictures(); }

// Compares the picture with freshly made toolkit icons, pixel for pixel. A null picture, or one
// that differs in size or in any pixel, gives "other".
std::string AlertIconName(const QImage& picture)
{
  for (auto [kind, name] : {std::pair{VelUI::kIconNote, "note"}, std::pair{VelUI::kIconCaution, "caution"},
                            std::pair{VelUI::kIconStop, "stop"}}) {
    std::unique_ptr<VelUI::VelUIDrawingImage> icon(VelUI::CreateAlertIconQt(kind));
    if (!picture.isNull() && icon && picture == VelUI::ToQImage(*icon))
      return name;
  }
  return "other";
}

std::vector<MessageAlert> MessageAlertsShown() { return ShownMessages(); }

VelUI::VelUISaveChangesAlertWindow* SaveQuestion()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (auto* alert = dynamic_cast<VelUI::VelUISaveChangesAlertWindow*>(window); alert && alert->IsVisible())
      return alert;
  return nullptr;
}

std::function<void(QWidget*)> ChooseFile(const fs::path& file)
{
  // The path is captured by value, since the handler runs long after ChooseFile has returned.
  return [file](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      ++UnexpectedCount();
      return;
    }
    dialog->selectFile(QString::fromStdString(file.string()));
    // The cast is needed because accept is protected in QFileDialog but public in QDialog; the
    // call is virtual and still reaches the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept(); // as the Open button does
  };
}

std::function<void(QWidget*)> CancelFileDialog()
{
  return [](QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
  };
}

// The string is written when the alert comes up, so it has to outlive the queued handler. Message
// alerts and diagnostic alerts are answered earlier and never get here.
std::function<void(QWidget*)> ReadAlert(QString* text)
{
  return [text](QWidget* modal) {
    auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(WindowOfWidget(modal));
    if (!alert) {
      ++UnexpectedCount();
      return;
    }
    *text = TextOf(alert->GetMessage());
    QTest::mouseClick(WidgetOf(alert->GetYesButton()), Qt::LeftButton);
  };
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& file)
{
  std::ifstream input(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << input.rdbuf();
  return bytes.str();
}

VelSys::FileSpec Spec(const fs::path& file) { return VelSys::FileSpec::FromPath(file.string()); }

// Saves real steps through the program's own ActionListFile and returns the bytes written, so the
// text follows the current format without being spelled out here.
std::string ActionListText(const std::vector<std::string>& keys, const std::vector<std::string>& labels)
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  WorkflowStepList steps;
  for (const std::string& key : keys) {
    StepKernel::Activity* prototype = StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(key));
    if (!prototype)
      continue;
    steps.push_back(std::make_unique<WorkflowStep>(prototype, nullptr, true));
    const std::size_t n = steps.size();
    // Numbering counts the steps made, not the keys given. With three keys of which the second is
    // unknown, the third becomes step 2 and takes the second label; steps beyond the labels are
    // called "step 2", "step 3" and so on.
    steps.back()->SetLabel(VelSys::Uni16StringFromUTF8(n <= labels.size() ? labels[n - 1] : "step " + std::to_string(n)));
  }
  char pattern[] = "/tmp/editor-shell-list-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const fs::path file = folder / "list.pal";
  ActionListFile::Save(steps, Spec(file));
  std::string text = ReadFile(file);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return text;
}

// Written by hand, with just a key and a label for each step and no preferences. Keys are neither
// looked up nor escaped, so unknown ones go in as they are.
std::string OldActionListText(const std::vector<std::string>& keys)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>";
  for (std::size_t i = 0; i < keys.size(); ++i)
    text += "<pws.activity Key=\"" + keys[i] + "\" Label=\"step " + std::to_string(i + 1) + "\"/>";
  return text + "</pws.activities>\n";
}

// Makes a list of one step that is blown up in the way asked for: count comments, count attributes
// on its first preference, or count entries in a list parameter. The two "carrying" kinds also
// scatter foreign content among the entries; any other word gives plain entries.
std::string OneLargeStepText(const std::string& what, int count)
{
  const bool records = what == "carrying records";
  const char* kind = records ? "OpnF" : "SelF";
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(kind)), nullptr, true);
  std::unique_ptr<Xml::Element> element = defaults.GetXml()->clone();
  element->setAttribute("Key", kind);
  Xml::Element* list = nullptr;
  for (Xml::Element& parameter : element->elements("Preference")) {
    const auto* type = parameter.getAttributeValue("Type");
    const auto* key = parameter.getAttributeValue("Key");
    // Records look for the parameter by its key, items for a list that already has an entry to
    // copy. There is no break, so the last match is used.
    if (records ? key && key->toString() == "Pmap" : type && type->toString() == "List" && parameter.getChildElementCount() > 0)
      list = &parameter;
  }
  if (list && records) {
    // Puts in a single record with two text fields, which the code further down uses as the
    // pattern for all the others.
    list->removeAllChildren();
    Xml::Element& record = *list->addElement("Preference");
    record.setAttribute("Key", "1");
    record.setAttribute("Type", "Record");
    for (const auto& [key, name, folder] : {std::tuple{"Pcli", "ClientFolderName", "/Volumes/Pictures/job"},
                                            std::tuple{"Pser", "ServerFolderName", "smb://server/pictures/job"}}) {
      Xml::Element& field = *record.addElement("Preference");
      field.setAttribute("Key", key);
      field.setAttribute("Name", name);
      field.setAttribute("Type", "Text");
      field.addElement("Value")->addChild(std::make_unique<Xml::CharData>(folder));
    }
  }
  if (what == "comments") {
    for (int i = 0; i < count; ++i)
      element->addChild(std::make_unique<Xml::Comment>(" note " + std::to_string(i) + " "));
  } else if (what == "attributes") {
    Xml::Element& first = *element->getElement("Preference");
    for (int i = 0; i < count; ++i)
      first.appendAttribute("Foreign" + std::to_string(i), "v" + std::to_string(i));
  } else if (list) {
    // Cloned before the list is emptied, as that would destroy the entry being copied.
    const std::unique_ptr<Xml::Element> item = list->getChildElement(0)->clone();
    list->removeAllChildren();
    const bool carrying = what == "carrying items" || records;
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<Xml::Element> each = item->clone();
      each->setAttribute("Key", std::to_string(i + 1));
      if (records) {
        // The value of the record's first field, the client folder. Its text is replaced so that
        // the records differ: "job 1", "job 2" and so on.
        Xml::Element& value = *each->getChildElement(0)->getChildElement(0);
        value.removeAllChildren();
        value.addChild(std::make_unique<Xml::CharData>("/Volumes/Pictures/job " + std::to_string(i + 1)));
      }
      // The divisors 5, 4 and 7 share no factor, so the oddities meet in changing combinations.
      // For i = 1, entry 2 gets a comment before it and one inside; for i = 2, entry 3 gets a
      // foreign attribute; for i = 3, entry 4 gets a foreign element and its first child loses its
      // name.
      if (carrying && i % 5 == 1)
        list->addChild(std::make_unique<Xml::Comment>(" before " + std::to_string(i + 1) + " "));
      if (carrying && i % 4 == 1)
        each->addChild(std::make_unique<Xml::Comment>(" inside " + std::to_string(i + 1) + " "));
      else if (carrying && i % 4 == 2)
        each->setAttribute("Note", "n" + std::to_string(i + 1));
      else if (carrying && i % 4 == 3)
        each->addElement("Extra")->setAttribute("At", std::to_string(i + 1));
      if (carrying && i % 7 == 3)
        each->getChildElement(0)->removeAttribute("Name");
      list->addChild(std::move(each));
    }
  }
  Xml::StringOutStream text;
  element->toStream(text);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n" + text.GetString() + "\n</pws.activities>\n";
}

void StopConversion(QWidget* progress, ConversionStop stop)
{
  namespace User = VelUI::QtTests::User;
  switch (stop) {
  case ConversionStop::kCancelButton:
    // Qt marks a shortcut letter with an ampersand, so "&Cancel" has to match too. Hidden buttons
    // are passed over.
    for (QPushButton* button : progress->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "Cancel" && button->isVisible()) {
        EXPECT_TRUE(User::Click(button));
      }
    break;
  case ConversionStop::kEscape:
    // The key goes to the active window. If activation fails, ASSERT_TRUE returns from here, and
    // Escape is not sent to some other window.
    ASSERT_TRUE(User::ActivateWindowOf(progress));
    EXPECT_TRUE(User::Press(Qt::Key_Escape));
    break;
  case ConversionStop::kCloseBox: progress->close(); break;
  }
}

} // namespace EditorShellTests

// As in the program: the font configuration and D-Bus libraries that Qt loads keep caches for the
// life of the process.
extern "C" const char* __lsan_default_suppressions()
{
  // The leak checker looks this function up by its plain C name. Each line drops reports whose
  // call stack passes through that library, and leaks elsewhere are still reported.
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
