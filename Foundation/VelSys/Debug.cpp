/*
 * Routes failed assertions to an installed listener and formatted messages to an installed
 * handler, falling back to standard output and standard error respectively. The listener is a
 * single atomic pointer, while the handler and its user data form a pair guarded by one mutex.
 * ReportAssertion only answers whether to break; its caller then calls BreakIntoDebugger.
 */
#include "VelSys/Debug.h"
#include "VelSys/UrlMasking.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace VelSys {

namespace {

std::atomic<AssertListener*> sAssertListener{nullptr};

std::mutex& DebugMutex()
{
  static std::mutex mutex;
  return mutex;
}
DebugHandler sDebugHandler = nullptr;
void* sDebugUserData = nullptr;

bool IsDebuggerAttached()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number after these ten characters is the process id of the tracer, 0 when there is none;
    // strtol skips the blank before it.
    if (line.rfind("TracerPid:", 0) == 0)
      return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  }
  return false;
}

} // namespace

AssertListener::~AssertListener() = default;

AssertListener* setAssertListener(AssertListener* listener)
{
  return sAssertListener.exchange(listener);
}

AssertListener* getAssertListener()
{
  return sAssertListener.load();
}

bool ReportAssertion(const char* text, const char* detail, int line, const char* file, bool* ignore)
{
  if (ignore && *ignore)
    return false;
  text = text ? text : "";
  detail = detail ? detail : "";
  file = file ? file : "";
  if (AssertListener* listener = sAssertListener.load())
    return listener->assertTriggered(text, detail, line, file, ignore);

  // One write, so that lines of assertions on several threads do not interleave.
  std::string out = "**** ASSERT : ";
  out += text;
  out += " (\"";
  out += file;
  out += "\" at line ";
  out += std::to_string(line);
  out += ")\n\t";
  out += detail;
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return true;
}

void BreakIntoDebugger()
{
  // Without a debugger SIGTRAP would end the process, which an assertion must not do.
  if (IsDebuggerAttached())
    std::raise(SIGTRAP);
}

void setDebugHandler(DebugHandler handler, void* userData)
{
  std::lock_guard lock(DebugMutex());
  sDebugHandler = handler;
  sDebugUserData = userData;
}

void debug(const char* format, ...)
{
  if (!format)
    return;
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list copy;
  va_copy(copy, arguments);
  // This pass only measures. It uses up its argument list, so it gets the copy and the original
  // stays fresh for the second pass. A negative length, a formatting error, leaves the text empty.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    // One byte more for the terminating null: "abc" measures 3 and needs 4.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(arguments);
  // Whoever shows or logs it: a URL's password is not in it.
  text = MaskUrlPassword(text);

  DebugHandler handler;
  void* userData;
  {
    // Both values are copied together under the lock and the handler runs after its release, so a
    // handler may call debug or setDebugHandler itself without deadlock.
    std::lock_guard lock(DebugMutex());
    handler = sDebugHandler;
    userData = sDebugUserData;
  }
  if (handler) {
    handler(userData, text.c_str());
    return;
  }
  WriteToStandardError(text);
}

void WriteToStandardError(std::string_view text)
{
  std::string line = MaskUrlPassword(text);
  if (line.empty() || line.back() != '\n')
    line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace VelSys
