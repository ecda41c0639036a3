#pragma once
// The server's name lists (job containers, smart names, ink books) follow the connection: they
// are read again after every check that logs on anew (another server, or the same one back
// after an outage), and when the preferences ask, once the check they started has ended.

#include <string>

namespace ServerLists {

// The server whose lists may be shown: the one the windows work with, else, while none answers,
// the one the preferences name, whose lists of before stay during an outage.
std::string ShownServer();
// Drops the job containers read from another server than that one.
void ForgetOtherServers();

// Follows the connection from now on.
void Follow();
// Reads the three lists, in this order, now when no check runs, else when the running check has
// ended, whatever it found. Follows the connection.
void ReloadAfterCheck();

} // namespace ServerLists
