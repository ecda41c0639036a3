/*
 * Delivers user messages to one process-wide sink, or to the debug output while that sink is
 * empty. UTF-8 texts are converted to 16-bit first, so every overload ends in Send.
 */
#include "VelGenLib/Messages.h"

#include "VelSys/Debug.h"

#include <mutex>
#include <string>

namespace VelGen {

namespace {

std::mutex gSinkMutex;
MessageSink gSink;

void Send(int severity, int volatility, Uni16String text)
{
  // Copied under the lock and called after its release: a sink may send a message or install
  // another sink without deadlocking on this non-recursive mutex.
  MessageSink sink;
  {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    sink = gSink;
  }
  if (sink) {
    sink(UserMessage{severity, volatility, std::move(text)});
    return;
  }
  const std::string utf8 = VelSys::UTF8FromUni16String(text);
  VelSys::debug("Message (severity %d, volatility %d): %s", severity, volatility, utf8.c_str());
}

} // namespace

MessageSink SetMessageSink(MessageSink sink)
{
  std::lock_guard<std::mutex> lock(gSinkMutex);
  MessageSink previous = std::move(gSink);
  gSink = std::move(sink);
  return previous;
}

ScopedMessageSink::ScopedMessageSink(MessageSink sink) : mPrevious(SetMessageSink(std::move(sink))) {}

// Nested scopes must end in reverse order of creation, otherwise an older sink replaces a newer
// one.
ScopedMessageSink::~ScopedMessageSink()
{
  SetMessageSink(std::move(mPrevious));
}

void ShowInfoMessage(int severity, int volatility, const Uni16String& text)
{
  Send(severity, volatility, text);
}

void ShowInfoMessage(int severity, int volatility, std::string_view utf8)
{
  Send(severity, volatility, VelSys::Uni16StringFromUTF8(utf8));
}

void message(int severity, int volatility, const Uni16String& text)
{
  Send(severity, volatility, text);
}

void message(int severity, int volatility, std::string_view utf8)
{
  Send(severity, volatility, VelSys::Uni16StringFromUTF8(utf8));
}

} // namespace VelGen
