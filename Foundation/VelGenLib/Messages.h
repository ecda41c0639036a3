#pragma once
// Messages to the user. Every message goes to one sink: the user interface installs one that
// shows it, and tests install one that records or answers it. Without a sink a message goes
// to the diagnostic output (VelSys::debug). See docs/units-and-numbers.md.
#include "VelSys/Uni16String.h"

#include <functional>
#include <string_view>

namespace VelGen {

// Severity: 1 a note, 2 a notice, 3 information, 4 a warning the operator must see, 5 an
// error. Volatility: 0 the message stays until the operator dismisses it, 1 it may go away by
// itself. Other numbers are passed on as they are.
struct UserMessage {
  int severity = 0;
  int volatility = 0;
  Uni16String text;
};

using MessageSink = std::function<void(const UserMessage&)>;

// Installs `sink` (empty: none) and answers the one it replaces. Any thread may send; the
// sink runs on the sending thread, outside any lock of this library.
MessageSink SetMessageSink(MessageSink sink);

// Installs a sink for the life of the object and puts the previous one back.
class ScopedMessageSink {
public:
  explicit ScopedMessageSink(MessageSink sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
  MessageSink mPrevious;
};

// Shows a message to the user. Texts are 16-bit or UTF-8.
void ShowInfoMessage(int severity, int volatility, const Uni16String& text);
void ShowInfoMessage(int severity, int volatility, std::string_view utf8);
void message(int severity, int volatility, const Uni16String& text);
void message(int severity, int volatility, std::string_view utf8);

} // namespace VelGen
