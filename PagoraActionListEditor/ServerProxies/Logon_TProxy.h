#pragma once
// The workflow server's log-on service "LogonServer". Every operation lets the middleware's
// exceptions through: an unreachable server, a failed call, or a reply of another type.
#include "QMTypes/QMM_TClient.h"

class QM_TString;
class QM_TUserInfo;

class Logon_TProxy {
public:
  // Connects at once. The server text is "host" or "host:port"; a port other than 0 overrides
  // the text's, and without either the middleware's default port is used. No fallback to the
  // environment: the caller names the server.
  explicit Logon_TProxy(const char* server, int port = 0);
  Logon_TProxy(const Logon_TProxy&) = delete;
  Logon_TProxy& operator=(const Logon_TProxy&) = delete;

  // Who is logged on in this connection.
  QM_TUserInfo CurrentID();
  // Logs on. The password travels to the server, which needs it; it is never logged.
  QM_TUserInfo Logon(const QM_TString& user, const QM_TString& password);
  // Tells the server the name of the client program.
  bool SetApplicationName(const QM_TString& name);

  // The request dictionary of Logon, exposed so that its exact entries can be checked.
  static QM_TDict LogonRequest(const QM_TString& user, const QM_TString& password);

private:
  QMM_TClient m_client;
};
