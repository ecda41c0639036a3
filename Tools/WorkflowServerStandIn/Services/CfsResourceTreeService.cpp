#include "Tools/WorkflowServerStandIn/Services/CfsResourceTreeService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TTree.h"

namespace StandIn {

namespace {

const char* const kService = "CFS";
const char* const kTreeNameSetting = "CFS.ServerTreeName";
const char* const kDefaultTreeName = "StandIn";

std::string TreeSetting(const std::string& path)
{
  return "CFS.Tree:" + path;
}

std::string TreeName(const WorkflowServer& server)
{
  const QM_TAny name = server.Setting(kTreeNameSetting);
  return name.IsEmpty() ? std::string(kDefaultTreeName) : name.AsString().str();
}

QM_TAny ServerTreeName(Call& call)
{
  return QM_TAny(QM_TString(TreeName(call.server)));
}

QM_TAny Get(Call& call)
{
  if (call.arguments.size() != 2)
    QM_RAISE("QM_EException", QM_TString("[] takes a path and a flag"));
  const std::string path = call.arguments[0].AsString().str();
  const QM_TAny tree = call.server.Setting(TreeSetting(path));
  if (tree.IsEmpty())
    QM_RAISE("QM_ENoMatchingTreeKey", QM_TString("No resource tree at " + path));
  return tree;
}

QM_TTree SmartName(const char* category, const char* visibility = nullptr)
{
  QM_TTree entry;
  entry.Insert(QM_TString("Category"), QM_TAny(QM_TString(category)));
  if (visibility != nullptr)
    entry.Insert(QM_TString("Visibility"), QM_TAny(QM_TString(visibility)));
  return entry;
}

} // namespace

void InstallCfsResourceTreeService(WorkflowServer& server)
{
  server.AddMethod(kService, "ServerTreeName", &ServerTreeName);
  server.AddMethod(kService, "[]", &Get);
}

void SetServerTreeName(WorkflowServer& server, const std::string& name)
{
  server.SetSetting(kTreeNameSetting, QM_TAny(QM_TString(name)));
}

void SetResourceTree(WorkflowServer& server, const std::string& path, const QM_TTree& tree)
{
  server.SetSetting(TreeSetting(path), QM_TAny(tree));
}

void SetSampleSmartNames(WorkflowServer& server, const std::string& treeName)
{
  QM_TTree templateNames;
  templateNames.Insert(QM_TString("1"), QM_TAny(QM_TString("SmartNames/General")));
  SetResourceTree(server, "/Resources/" + treeName + "/TemplateNames", templateNames);

  QM_TTree general;
  general.Insert(QM_TString("file"), QM_TAny(SmartName("File")));
  general.Insert(QM_TString("pagora:separationname"), QM_TAny(SmartName("Separation")));
  general.Insert(QM_TString("hidden"), QM_TAny(SmartName("File", "0")));
  SetResourceTree(server, "Resources/SmartNames/General", general);

  QM_TTree taskNames;
  taskNames.Insert(QM_TString("PAGORAPROCESSORTASK"), QM_TAny(QM_TString("SmartNames/Task")));
  SetResourceTree(server, "/Resources/" + treeName + "/TaskTemplateNames", taskNames);

  QM_TTree task;
  task.Insert(QM_TString("pagora:pagenumber"), QM_TAny(SmartName("Page")));
  SetResourceTree(server, "Resources/SmartNames/Task", task);
}

namespace {

// The hand-run tool serves the sample.
void InstallWithSample(WorkflowServer& server)
{
  InstallCfsResourceTreeService(server);
  SetSampleSmartNames(server, kDefaultTreeName);
}

} // namespace

// Adds to the "CFS" service that the file-system stand-in installs.
STANDIN_REGISTER_SERVICE(CFSResourceTrees, &InstallWithSample);

} // namespace StandIn
