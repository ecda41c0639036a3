// Runs the workflow-server stand-in by hand:
//   workflow-server-stand-in [--port N] [--user USER@HOST] [--data-folder URL]
// Serves every registered service on 127.0.0.1 until interrupted. The port is the workflow
// server's own, 8088, unless given (0: a free one). With --user the log-on service accepts
// that account with the password in the environment variable WORKFLOW_STAND_IN_PASSWORD, so
// that it never shows in the process list; without it every log-on is refused. The account is
// named as the editor logs on: its user name, "@" and the server's host as typed in its
// preferences, without a port. --data-folder is what the file-system service expands the
// server's data folder to. --help prints the usage.
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QMM_TClient.h"
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>
#include <string>

namespace {

const char* const kPasswordVariable = "WORKFLOW_STAND_IN_PASSWORD";
const char* const kDataFolderResource = "/Resources/qm_data_custom_v010/RootDirectory/";

void PrintUsage(std::ostream& out, const char* program) {
  out << "usage: " << program << " [--port N] [--user USER@HOST] [--data-folder URL]\n";
}

int Usage(const char* program) {
  PrintUsage(std::cerr, program);
  return 2;
}

int Help(const char* program) {
  PrintUsage(std::cout, program);
  std::cout
      << "\n"
         "Serves the workflow server's services on 127.0.0.1 until interrupted.\n"
         "\n"
         "  --port N             the port to listen on; 8088 unless given, 0 for a free one\n"
         "  --user USER@HOST     the one account the log-on service accepts, named as the editor\n"
         "                       logs on: the user name, \"@\" and the server's host as typed in\n"
         "                       the editor's preferences, without a port (\"joe@127.0.0.1\" for\n"
         "                       the user \"joe\" and the server \"127.0.0.1:8089\"). Its password\n"
         "                       is read from the environment variable "
      << kPasswordVariable
      << ".\n"
         "                       Without --user every log-on is refused.\n"
         "  --data-folder URL    what the server's data folder expands to\n"
         "  --help               prints this text\n";
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  unsigned long port = QMM_TClient::DefaultPort();
  std::string user;
  std::string dataFolder;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--help") == 0) {
      return Help(argv[0]);
    } else if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      char* end = nullptr;
      port = std::strtoul(argv[++i], &end, 10);
      if (*argv[i] == '\0' || *end != '\0')
        return Usage(argv[0]);
    } else if (std::strcmp(argv[i], "--user") == 0 && hasValue) {
      user = argv[++i];
    } else if (std::strcmp(argv[i], "--data-folder") == 0 && hasValue) {
      dataFolder = argv[++i];
    } else {
      return Usage(argv[0]);
    }
  }
  if (port > 65535) {
    std::cerr << "the port lies outside 0 to 65535\n";
    return 2;
  }
  const char* password = std::getenv(kPasswordVariable);
  if (!user.empty() && (password == nullptr || *password == '\0')) {
    std::cerr << "--user needs the password in the environment variable " << kPasswordVariable
              << '\n';
    return 2;
  }
  if (!user.empty() && user.find('@') == std::string::npos)
    std::cerr << "note: the editor logs on as \"" << user << "@<server host>\"; --user " << user
              << " matches no log-on (see --help)\n";
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server's thread starts, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  StandIn::WorkflowServer server;
  StandIn::InstallRegisteredServices(server);
  if (!user.empty())
    StandIn::SetLogonAccount(server, user, password);
  if (!dataFolder.empty())
    StandIn::SetCfsResource(server, kDataFolderResource, dataFolder);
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
