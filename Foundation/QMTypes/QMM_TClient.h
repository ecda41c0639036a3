#pragma once
// The middleware client: synchronous remote calls to one service of a workflow server.
//   QMM_TClient client;
//   client.Connect(QM_TString("prepress1"), QM_TString("LogonServer"), 0, 0);
//   QM_TAny who = client.RPC("CurrentID");
// Every failure raises a middleware exception (QM_EException or a subclass): a server that
// cannot be reached, a call whose connection goes away, a malformed reply, or the server's own
// error reply, which arrives as the exception the service raised.
#include "QMTypes/QM_TAny.h"
#include <memory>
#include <string>

class QM_TDict;
class QM_TSocket;

class QMM_TClient {
public:
  static constexpr unsigned kDefaultConnectTimeoutMilliseconds = 5000;
  static constexpr unsigned kDefaultCallTimeoutMilliseconds = 30000;

  // An unconnected client.
  QMM_TClient();
  QMM_TClient(const QMM_TClient&) = delete;
  QMM_TClient& operator=(const QMM_TClient&) = delete;
  ~QMM_TClient();

  // Connects now to the service of the server and greets it. The server text is "host" or
  // "host:port"; port 0 takes the port of the text, else 8088. The location mode is not used.
  void Connect(const QM_TString& server, const QM_TString& service, int port = 0,
               int locationMode = 0);
  // Connects to the server on the port without naming a service (a connection test).
  void Connect(const QM_TString& server, int port);
  // Records where later calls go; the first call connects.
  void SetConnectionAddress(const QM_TString& server, const QM_TString& service, int port = 0,
                            int locationMode = 0);
  // The port that port 0 stands for when the server text names none (8088 unless changed);
  // process-wide, for tests that point every client at a stand-in server.
  static void SetDefaultPort(unsigned short port);
  static unsigned short DefaultPort();
  // Told after every connection and every call whether the server was reached: true when it
  // answered (a greeting, a reply or an error reply), false when it could not be connected or
  // the connection failed. The server is the text the client was given. Called on the thread
  // that made the call; one observer for the process, null removes it.
  using ReachObserver = void (*)(const std::string& server, bool reached);
  static void SetReachObserver(ReachObserver observer);
  // How many times a connection is tried before it fails (at least 1; 1 by default).
  void SetConnectionAttempts(int attempts);
  // The limits of one connection attempt (greeting included) and of one call.
  void SetTimeouts(unsigned connectMilliseconds, unsigned callMilliseconds);
  bool IsConnected() const;
  // Closes the connection; a later call connects again to the recorded address.
  void Disconnect();

  // One synchronous call with up to five arguments; answers the result.
  QM_TAny RPC(const QM_TString& name);
  QM_TAny RPC(const QM_TString& name, const QM_TAny& a1);
  QM_TAny RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2);
  QM_TAny RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2, const QM_TAny& a3);
  QM_TAny RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2, const QM_TAny& a3,
              const QM_TAny& a4);
  QM_TAny RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2, const QM_TAny& a3,
              const QM_TAny& a4, const QM_TAny& a5);
  // The dictionary form: "M" names the method, "P1", "P2", ... are the arguments.
  void RPC(const QM_TDict& request, QM_TAny& reply);

  // The connection's socket; closing it ends the connection.
  QM_TSocket& Socket();

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Initialise the client and the type libraries; true on success.
extern "C" bool __QM_INITIALIZATION_FUNCTION_QMMWare__();
extern "C" bool __QM_INITIALIZATION_FUNCTION_QMTypes__();
