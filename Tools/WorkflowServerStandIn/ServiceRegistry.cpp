#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include <utility>

namespace StandIn {

namespace {
std::vector<std::pair<std::string, ServiceInstaller>>& Installers() {
  static std::vector<std::pair<std::string, ServiceInstaller>> installers;
  return installers;
}
} // namespace

ServiceRegistration::ServiceRegistration(const char* name, ServiceInstaller installer) {
  Installers().emplace_back(name, installer);
}

void InstallRegisteredServices(WorkflowServer& server) {
  for (const auto& entry : Installers())
    entry.second(server);
}

std::vector<std::string> RegisteredServiceNames() {
  std::vector<std::string> names;
  for (const auto& entry : Installers())
    names.push_back(entry.first);
  return names;
}

} // namespace StandIn
