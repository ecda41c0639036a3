/*
 * Turns each message heard into a line of text and notes its sender, so that tests can compare
 * plain strings. One recorder may listen to several broadcasters, whose messages then mix in order
 * of arrival.
 */
#pragma once
// Records what the models under test broadcast.
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Models/VelUIListModel.h"

#include <string>
#include <vector>

namespace VelUITest {

// One line per message: its four characters, and for 'limc' the action and range, as in
// "limc 2 1-1".
class MessageRecorder : public VelSys::Listener {
public:
  MessageRecorder() = default;
  explicit MessageRecorder(const VelSys::Broadcaster& broadcaster) { Listen(broadcaster); }
  void Listen(const VelSys::Broadcaster& broadcaster) { broadcaster.AddListener(this); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    std::string line;
    for (int shift = 24; shift >= 0; shift -= 8)
      line += static_cast<char>((message >> shift) & 0xFF);
    // The message code alone decides the cast, so whoever sends 'limc' with a parameter must pass
    // a ListModelUpdateParameter.
    if (message == VelUI::kListModelChangedMessage && parameter) {
      const auto* event = static_cast<VelUI::ListModelUpdateParameter*>(parameter)->GetValue();
      line += " " + std::to_string(event->GetAction()) + " " + std::to_string(event->GetBeginIndex()) + "-" +
              std::to_string(event->GetEndIndex());
    }
    lines.push_back(line);
    senders.push_back(sender);
    return true;
  }

  // Compares the first four characters of each line with the whole of `code`, so pass a bare code:
  // "limc" counts "limc 2 1-1", but that full line as `code` would count nothing.
  int Count(const std::string& code) const
  {
    int count = 0;
    for (const auto& line : lines)
      count += line.compare(0, 4, code) == 0;
    return count;
  }
  void Clear()
  {
    lines.clear();
    senders.clear();
  }

  std::vector<std::string> lines;
  // Runs parallel to `lines`: senders[i] sent lines[i].
  std::vector<const VelSys::Broadcaster*> senders;
};

} // namespace VelUITest
