// Runs the workflow-server stand-in by hand: workflow-server-stand-in [--port N]
// Serves every registered service on 127.0.0.1 until interrupted.
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "QMTypes/QM_EException.h"
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  unsigned long port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::strtoul(argv[++i], nullptr, 10);
    } else {
      std::cerr << "usage: " << argv[0] << " [--port N]\n";
      return 2;
    }
  }
  if (port > 65535) {
    std::cerr << "the port lies outside 0 to 65535\n";
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server's thread starts, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  StandIn::WorkflowServer server;
  StandIn::InstallRegisteredServices(server);
  try {
    server.Start(static_cast<unsigned short>(port));
  } catch (const QM_EException& exception) {
    std::cerr << exception.QM_Message().str() << '\n';
    return 1;
  }
  std::cout << "listening on " << server.Address() << " with the services";
  for (const std::string& name : StandIn::RegisteredServiceNames())
    std::cout << ' ' << name;
  std::cout << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
