#pragma once
// Failed assertions and diagnostic messages.
#include <string_view>

namespace VelSys {

// Receives failed assertions. Installed once by the application; any thread may call it.
class AssertListener {
public:
  virtual ~AssertListener();
  // `ignore` belongs to the assertion's site: setting it silences that site from now on.
  // Answers whether to break into the debugger.
  virtual bool assertTriggered(const char* text, const char* detail, int line, const char* file, bool* ignore) = 0;
};

// Installs the listener (null: none) and answers the previous one. The caller keeps
// ownership and must install another before destroying it.
AssertListener* setAssertListener(AssertListener* listener);
AssertListener* getAssertListener();

// Hands a failed assertion to the listener. Without one, writes it to the standard output
// ("**** ASSERT : text ("file" at line N)", then a tab and the detail) and answers true.
// Null texts count as empty. An ignored site (`*ignore` true) answers false at once.
bool ReportAssertion(const char* text, const char* detail, int line, const char* file, bool* ignore);

// Stops in the debugger when one is attached; otherwise does nothing.
void BreakIntoDebugger();

// Receives each diagnostic message, already formatted, without a trailing line break added.
using DebugHandler = void (*)(void* userData, const char* text);

// Installs the handler (null: the standard error output) with the data it is given back.
void setDebugHandler(DebugHandler handler, void* userData);

// Formats like printf and hands the text to the debug handler, a URL's password in it hidden.
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes `text` and a line break (unless it ends with one) to the standard error output in one
// write, with the password of a URL in it hidden (MaskUrlPassword): what the program writes
// there for a person or a log goes through here.
void WriteToStandardError(std::string_view text);

} // namespace VelSys

// Reports a failed condition through VelSys::ReportAssertion and breaks into an attached
// debugger when the listener asks for it. Compiled out with NDEBUG.
#ifdef NDEBUG
#define VELSYS_ASSERT_MSG(condition, detail) ((void)0)
#else
#define VELSYS_ASSERT_MSG(condition, detail)                                                           \
  do {                                                                                                 \
    if (!(condition)) {                                                                                \
      static bool velsysAssertIgnored_ = false;                                                        \
      if (::VelSys::ReportAssertion(#condition, (detail), __LINE__, __FILE__, &velsysAssertIgnored_)) \
        ::VelSys::BreakIntoDebugger();                                                                 \
    }                                                                                                  \
  } while (false)
#endif
#define VELSYS_ASSERT(condition) VELSYS_ASSERT_MSG(condition, "")
