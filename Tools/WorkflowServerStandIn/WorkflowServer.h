#pragma once
// A stand-in for the workflow server: it speaks the middleware's call protocol on a loopback
// port and answers the calls of the services installed in it. Tests start one, point their
// clients at Address() and stop it.
//   StandIn::WorkflowServer server;
//   server.AddMethod("Echo", "Echo", [](StandIn::Call& call) { return call.arguments.at(0); });
//   server.Start();                       // a free port
//   QMM_TClient client;  client.Connect(server.Address().c_str(), "Echo", 0, 0);
#include "QMTypes/QM_TAny.h"
#include "QMTypes/QM_TDict.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace StandIn {

class WorkflowServer;

// One call as a method handler sees it.
struct Call {
  const std::string& service;
  const std::string& method;
  // The arguments in order; for a dictionary-form call "P1", "P2", ... up to the first missing.
  const std::vector<QM_TAny>& arguments;
  // The request of a dictionary-form call, else null.
  const QM_TDict* request;
  // State kept for the connection, such as who is logged on; empty when it opens.
  QM_TDict& session;
  WorkflowServer& server;
};

// A handler answers the call's result, or throws a QM_EException (or a subclass), which goes
// back as an error reply typed as that class. Any other exception becomes a QM_EException with
// its text. Handlers run on the server's thread, one at a time.
using Method = std::function<QM_TAny(Call& call)>;

// Thrown by a handler to close the connection without an answer, as a server that goes away
// in the middle of a call.
struct DropConnection {};

class WorkflowServer {
public:
  WorkflowServer();
  WorkflowServer(const WorkflowServer&) = delete;
  WorkflowServer& operator=(const WorkflowServer&) = delete;
  // Stops the server.
  ~WorkflowServer();

  // Adds or replaces a method of a service; the service exists once it has a method. Add
  // methods before Start.
  void AddMethod(const std::string& service, const std::string& method, Method handler);
  bool HasService(const std::string& service) const;

  // Listens on 127.0.0.1 at the port (0: a free one) and serves on a thread of its own; answers
  // the port. Raises QM_ECouldNotBindSocket when the port is taken.
  unsigned short Start(unsigned short port = 0);
  // Closes every connection and ends the thread, after the handler that runs, if any.
  void Stop();
  bool IsRunning() const;
  unsigned short Port() const;
  // "127.0.0.1:<port>", the server text for QMM_TClient.
  std::string Address() const;

  // Settings of the installed services (a user, a password, a folder), set by tests; read by
  // handlers through Setting. Thread-safe.
  void SetSetting(const std::string& key, const QM_TAny& value);
  // The setting, or an empty value.
  QM_TAny Setting(const std::string& key) const;

  // "Service.Method" of every call answered or refused so far, oldest first. Thread-safe.
  std::vector<std::string> CallLog() const;
  void ClearCallLog();

  // Bytes held for calls being read, over all connections. Thread-safe.
  std::size_t BufferedBytes() const;

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Services that install themselves into every server made by the hand-run tool:
//   STANDIN_REGISTER_SERVICE(LogonServer, &InstallLogonService);
using ServiceInstaller = void (*)(WorkflowServer& server);

struct ServiceRegistration {
  ServiceRegistration(const char* name, ServiceInstaller installer);
};

// Installs every registered service, in registration order.
void InstallRegisteredServices(WorkflowServer& server);
std::vector<std::string> RegisteredServiceNames();

// The test service "Echo": "Echo" answers its first argument (nothing without one), "Arguments"
// answers all of them as a QM_TArray, "Fail" raises the exception class named by its first
// argument with the text of its second, "Drop" closes the connection without an answer,
// "Sleep" waits the number of milliseconds of its first argument (at most 10000) and answers true.
void InstallEchoService(WorkflowServer& server);

} // namespace StandIn

#define STANDIN_REGISTER_SERVICE(name, installer)                                                  \
  static const StandIn::ServiceRegistration standInServiceRegistration##name(#name, installer)
