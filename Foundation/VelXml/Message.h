#pragma once
// Reports of the XML library (parse warnings and errors) go to one handler.
#include <string>

namespace Xml {

class Message {
public:
  class Capture;

  // printf-style, as the system library's debug output is.
  using Handler = void (*)(const char* format, ...);

  enum Severity { kWarning, kError, kFatalError };

  // Installs the handler (null: reports are dropped) and answers the previous one. Any thread.
  static Handler InstallMessageHandler(Handler handler);
  static Handler GetMessageHandler();

  // Hands one report to the handler as a single line:
  // "XML error in <source> at line 3, column 7: <text>"; without the position when line is 0.
  static void Report(Severity severity, const std::string& source, long line, long column, const std::string& text);
};

// While one lives on a thread, the fatal errors reported on that thread are kept here instead of
// going to the handler: for a caller that tells the user itself why a text could not be read.
// Warnings and errors still go to the handler, unless a capture that keeps everything lives (a
// batch that reports through a summary of its own); they are then dropped. Captures nest; the
// innermost one keeps the fatal error.
class Message::Capture {
public:
  enum class Keep { kFatalErrors, kEverything };

  explicit Capture(Keep keep = Keep::kFatalErrors);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // The first fatal error kept; `line` is 0 when the report had no position.
  bool HasFatalError() const { return mHasFatalError; }
  long GetLine() const { return mLine; }
  const std::string& GetText() const { return mText; }

private:
  friend class Message;
  Capture* mOuter;
  Keep mKeep;
  bool mHasFatalError = false;
  long mLine = 0;
  std::string mText;
};

} // namespace Xml
