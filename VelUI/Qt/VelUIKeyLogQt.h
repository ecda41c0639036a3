#pragma once
// A log of the key events the application's windows receive, one line each, for finding out which
// keys a test driver's synthetic input turned into: the key, its text, the modifiers Qt reports
// and the X state and key code they came from, whether it is a repeat, the server's and the
// system's time (the monotonic clock, which a driver on the same machine reads too), the window
// and the focus widget; and how each press of a pane or button was counted, one click or more.
// No typed character is ever written, whatever field it goes to: a key that types shows as "*",
// and so do its repeats and its release wherever the focus is by then. Keys that type nothing
// (Tab, Return, arrows, Ctrl shortcuts) are written as they are. Every line passes
// VelSys::MaskUrlPassword.
#include <QObject>
#include <QString>
#include <cstdio>
#include <vector>

class QMouseEvent;

namespace VelUI {

class VelUIKeyLogQt : public QObject {
public:
  // The environment variable naming the log file; unset or empty, nothing is logged.
  static constexpr const char* kVariable = "VEL_KEY_LOG";

  // Starts the log in the file the environment names, appended to; once a process.
  static void StartFromEnvironment();
  // Starts the log in `path` (appended to), or stops it with an empty path; answers whether the
  // file could be opened.
  static bool Start(const QString& path);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Notes how a press was counted (ClickCounter): its count, and how far it lay from the press
  // before by the server's stamps and by when each was handled (-1 for none before). Nothing
  // without a log.
  static void NoteClick(const QMouseEvent& press, unsigned int count, qint64 madeGap, qint64 handledGap);

private:
  explicit VelUIKeyLogQt(std::FILE* file);
  ~VelUIKeyLogQt() override;

  // The keys whose presses were written as "*" and are not let go yet.
  struct HiddenPress {
    quint32 scanCode;
    int key;
  };

  std::FILE* mFile;
  std::vector<HiddenPress> mHiddenPresses;
};

} // namespace VelUI
