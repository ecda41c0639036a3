#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TArray.h"
#include <algorithm>
#include <chrono>
#include <thread>

namespace StandIn {

void InstallEchoService(WorkflowServer& server) {
  server.AddMethod("Echo", "Echo", [](Call& call) {
    return call.arguments.empty() ? QM_TAny() : call.arguments.front();
  });
  server.AddMethod("Echo", "Arguments", [](Call& call) {
    QM_TArray all;
    for (const QM_TAny& argument : call.arguments)
      all.Append(argument);
    return QM_TAny(all);
  });
  server.AddMethod("Echo", "Fail", [](Call& call) -> QM_TAny {
    const std::string className = call.arguments.size() > 0 ? call.arguments[0].AsString().str() : "";
    const std::string message = call.arguments.size() > 1 ? call.arguments[1].AsString().str() : "";
    QM_Raise(className.c_str(), QM_TString(message), __FILE__, __LINE__);
  });
  server.AddMethod("Echo", "Drop", [](Call&) -> QM_TAny { throw DropConnection(); });
  server.AddMethod("Echo", "Sleep", [](Call& call) {
    const long long milliseconds = call.arguments.empty() ? 0 : call.arguments[0].AsInteger();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(milliseconds, 0LL, 10000LL)));
    return QM_TAny(true);
  });
}

STANDIN_REGISTER_SERVICE(Echo, &InstallEchoService);

} // namespace StandIn
