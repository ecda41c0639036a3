#pragma once
// Shows the general library's messages to the user (VelGen::ShowInfoMessage, VelGen::message) as
// alerts with the message's own text: a note for severities up to 3, a caution for 4, a stop
// for 5 and above. See docs/units-and-numbers.md, "Messages".
#include <functional>
#include <memory>

class MessageAlerts {
public:
  // The identifier and modal keyword of the alerts.
  static unsigned int AlertID();
  // Main thread: runs `show`, which shows one modal alert, now or once the alerts already up or
  // waiting have been answered, so that alerts come one after the other rather than each inside
  // the loop of the one before. The program's diagnostic alerts take their turn here too.
  static void ShowInTurn(std::function<void()> show);

  // Main thread, with the application initialised: installs the message sink. The sink it
  // replaces gets the messages that no alert can show any more (after the main loop, from
  // another thread; or once this object is gone).
  MessageAlerts();
  // Puts the replaced sink back, unless another sink was installed over this one meanwhile.
  ~MessageAlerts();
  MessageAlerts(const MessageAlerts&) = delete;
  MessageAlerts& operator=(const MessageAlerts&) = delete;

  struct Shared; // what the installed sink shares with this object

private:
  std::shared_ptr<Shared> mShared;
};
