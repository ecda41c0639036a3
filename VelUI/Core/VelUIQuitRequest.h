#pragma once
// Quits that the desktop or the system asks for (the session ends, SIGTERM) while a modal
// window runs. The platform drops such a request by default, as the window must be answered
// first. A long task that runs under a modal window of its own may take the request instead:
// it then stops, and quits once it has.
#include <functional>

namespace VelUI {

using ModalQuitHandler = std::function<void()>;

// Installs the handler for requests that come during a modal mode and answers the one before;
// an empty handler gives the requests back to the default. Main thread.
ModalQuitHandler SetModalQuitHandler(ModalQuitHandler handler);

// The platform's side, for a quit request during a modal mode: calls the handler, when one is
// installed, and answers whether one took the request. Main thread.
bool OfferQuitRequestDuringModalMode();

} // namespace VelUI
