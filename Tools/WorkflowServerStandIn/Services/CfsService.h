#pragma once
// The stand-in's file-system service "CFS": "Expand" answers the URL mapped to a resource path
// with SetCfsResource. Paths are only looked up, never opened on disk.
#include <string>

namespace StandIn {

class WorkflowServer;

void InstallCfsService(WorkflowServer& server);
// "Expand" of the resource path answers a QM_TURL with the URL text.
void SetCfsResource(WorkflowServer& server, const std::string& path, const std::string& url);

} // namespace StandIn
