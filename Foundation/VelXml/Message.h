#pragma once
// Reports of the XML library (parse warnings and errors) go to one handler.
#include <string>

namespace Xml {

class Message {
public:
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

} // namespace Xml
