#pragma once
// Runs the program's own start-up in the test process, offscreen, against a temporary home
// folder, and drives it through the Qt layer: keys on real windows, the file dialogs and alerts
// answered through the modal hook.
#include "VelSys/FileSpec.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <Qt>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class ProcessorSetupWindow;
namespace VelUI {
class VelUIPane;
class VelUISaveChangesAlertWindow;
class VelUIWindow;
}

namespace EditorShellTests {

// A fresh home and configuration folder for the whole process, removed at exit; each program
// run starts from empty preferences.
const std::filesystem::path& TemporaryHome();
void ClearPreferences();

// Starts the program as its entry does, with `files` on its command line, and calls `script`
// from the main loop once start-up is done (an editor window shows, or the program quits). The script ends the program (Ctrl+Q); when it does
// not, the run is ended for it, discarding changes. Answers when the program has ended.
void RunProgram(const QStringList& files, const std::function<void()>& script);

// Turns the loop until `done` answers true or the time is up; answers done(). The limit only
// ends a script that would hang.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = VelUI::QtTests::kHangGuardMilliseconds);
void TurnLoop(int milliseconds = 30);
// Turns the loop until everything posted before the call has been delivered; answers false
// only when the loop hangs.
bool DeliverPostedEvents();

// The editor windows, front first; the front one, or null.
std::vector<ProcessorSetupWindow*> EditorWindows();
ProcessorSetupWindow* FrontEditor();
QWidget* WidgetOf(const VelUI::VelUIWindow* window);
QWidget* WidgetOf(const VelUI::VelUIPane* pane);
// The first pane of the kind in the pane's tree, the pane itself first; null when none.
template <class T>
T* FindPane(VelUI::VelUIPane* pane)
{
  if (!pane)
    return nullptr;
  if (auto* found = dynamic_cast<T*>(pane))
    return found;
  for (unsigned int i = 0; i < pane->GetNrSubPanes(); ++i)
    if (T* found = FindPane<T>(pane->GetSubPane(i)))
      return found;
  return nullptr;
}
// Waits until every editor window of the run has checked the server and a sheet saying it is not
// connected was dismissed, as an operator meets them before quitting; a sheet coming up during a
// quit stops it.
bool WaitForConnectionSheets();
// A key typed into the window's focused widget (or the window itself), as a user types it.
void Press(const VelUI::VelUIWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Answers the next modal dialogs in order: each handler gets the dialog's top-level widget.
// A dialog that comes when no handler waits is rejected or closed, and counted.
void AnswerDialogs(std::vector<std::function<void(QWidget*)>> handlers);
// Drops the handlers that no dialog took.
void ForgetPendingAnswers();
int UnexpectedDialogs();
// The program's diagnostic alerts of the last run, answered as they came, and their icons.
QStringList DebugAlerts();
std::vector<QImage> DebugAlertPictures();
// Which of the platform's alert icons a picture is: "note", "caution", "stop" or "other".
std::string AlertIconName(const QImage& picture);
// The alerts of the last run that showed the general library's messages, answered with their
// default button as they came, in the order they showed.
struct MessageAlert {
  QString text;
  QImage picture;          // the alert's icon
  bool onMainThread;       // the alert came up on the UI thread
  int messageAlertsShown;  // message alerts visible when it came up, itself included
};
std::vector<MessageAlert> MessageAlertsShown();
// The save question that shows, or null.
VelUI::VelUISaveChangesAlertWindow* SaveQuestion();
// Handlers for the usual answers.
std::function<void(QWidget*)> ChooseFile(const std::filesystem::path& file);
std::function<void(QWidget*)> CancelFileDialog();
// Reads an alert's message into `text` and presses its default button.
std::function<void(QWidget*)> ReadAlert(QString* text);

// Small files for the tests.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& file);
VelSys::FileSpec Spec(const std::filesystem::path& file);
// An action list of steps of the given kinds ("Key" texts), each labelled "step <n>" or with the
// label given for it.
std::string ActionListText(const std::vector<std::string>& keys, const std::vector<std::string>& labels = {});
// The same in the old form: no version on the root, bare steps with their kind and label only.
std::string OldActionListText(const std::vector<std::string>& keys);
// A list of one "Select File" step holding `count` of `what` besides its parameters: "comments",
// "attributes" on its first parameter, or "items" of its list parameter; "carrying items" are
// items of which some hold what the kind does not write (a comment, a foreign attribute, an
// unknown child) or lack a field's name, with comments between some. "carrying records" are
// the same of an "Open File" step's folder mapping, a record of two folders each. The activities
// must be registered.
std::string OneLargeStepText(const std::string& what, int count);

// How the operator stops a conversion under way, each with its name for a trace.
enum class ConversionStop { kCancelButton, kEscape, kCloseBox };
struct ConversionStopCase {
  const char* name;
  ConversionStop stop;
};
inline constexpr ConversionStopCase kConversionStops[] = {
  {"Cancel", ConversionStop::kCancelButton}, {"Escape", ConversionStop::kEscape}, {"close box", ConversionStop::kCloseBox}};
// Stops the conversion as the operator does: its Cancel clicked, Escape typed into it, or its
// close box.
void StopConversion(QWidget* progress, ConversionStop stop);

} // namespace EditorShellTests
