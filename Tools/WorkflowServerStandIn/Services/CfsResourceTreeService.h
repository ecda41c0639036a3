#pragma once
// The resource-tree calls of the stand-in's file-system service "CFS":
//   "ServerTreeName"  answers the name of the server's resource tree ("StandIn" unless set);
//   "[]" (path, flag) answers the QM_TTree stored for the path, and raises
//                     QM_ENoMatchingTreeKey for any other path.
// Tests set the trees; the hand-run tool serves the sample smart names below.
#include <string>

class QM_TTree;

namespace StandIn {

class WorkflowServer;

void InstallCfsResourceTreeService(WorkflowServer& server);
void SetServerTreeName(WorkflowServer& server, const std::string& name);
// The tree that "[]" answers for the path, exactly as the client asks for it.
void SetResourceTree(WorkflowServer& server, const std::string& path, const QM_TTree& tree);
// The smart-name sample for a tree name: "/Resources/<tree>/TemplateNames" lists the
// resource "SmartNames/General" with "file" (category "File") and "pagora:separationname"
// (category "Separation"), and "hidden" with "Visibility" "0"; "/Resources/<tree>/
// TaskTemplateNames" names, under "PAGORAPROCESSORTASK", the resource "SmartNames/Task" with
// "pagora:pagenumber" (category "Page").
void SetSampleSmartNames(WorkflowServer& server, const std::string& treeName);

} // namespace StandIn
