/*
 * Sends a fatal error to the thread's innermost capture if there is one, and other reports to the
 * process-wide handler. Captures form a per-thread stack through mOuter, so they must end in
 * reverse order on the thread that made them.
 */
#include "VelXml/Message.h"

#include <atomic>

namespace Xml {

namespace {
std::atomic<Message::Handler> gHandler{nullptr};
thread_local Message::Capture* tCapture = nullptr;
} // namespace

Message::Capture::Capture(Keep keep) : mOuter(tCapture), mKeep(keep) { tCapture = this; }

Message::Capture::~Capture() { tCapture = mOuter; }

Message::Handler Message::InstallMessageHandler(Handler handler)
{
  return gHandler.exchange(handler);
}

Message::Handler Message::GetMessageHandler()
{
  return gHandler.load();
}

void Message::Report(Severity severity, const std::string& source, long line, long column, const std::string& text)
{
  if (severity == kFatalError && tCapture) {
    // A later fatal error is dropped, neither replacing the first nor reaching an outer capture.
    if (!tCapture->mHasFatalError) {
      tCapture->mHasFatalError = true;
      tCapture->mLine = line;
      tCapture->mText = text;
    }
    return;
  }
  // One kEverything capture anywhere in the chain drops the report, even beneath an inner
  // kFatalErrors one.
  for (const Capture* capture = tCapture; capture; capture = capture->mOuter)
    if (capture->mKeep == Capture::Keep::kEverything)
      return;
  const Handler handler = gHandler.load();
  if (!handler)
    return;
  const char* kind = severity == kWarning ? "warning" : severity == kError ? "error" : "fatal error";
  // The text goes through "%s": a file's content never becomes a format.
  if (line > 0)
    handler("XML %s in %s at line %ld, column %ld: %s", kind, source.c_str(), line, column, text.c_str());
  else
    handler("XML %s in %s: %s", kind, source.c_str(), text.c_str());
}

} // namespace Xml
