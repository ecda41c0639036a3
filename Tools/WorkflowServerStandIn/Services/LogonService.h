#pragma once
// The stand-in's log-on service "LogonServer": "Logon" (dictionary form: "P1" user, "P2"
// password), "CurrentID" and "SetApplicationName". The one account it accepts is a setting of
// the server, given by the test; without one every log-on is refused.
#include <string>

namespace StandIn {

class WorkflowServer;

void InstallLogonService(WorkflowServer& server);
// The account that "Logon" accepts. The password is kept as a setting and compared, never
// printed.
void SetLogonAccount(WorkflowServer& server, const std::string& user, const std::string& password);
// The application name that a connection told the service last, or "".
std::string LastApplicationName(const WorkflowServer& server);

} // namespace StandIn
