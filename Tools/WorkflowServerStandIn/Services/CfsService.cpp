/*
 * Keeps each mapping as a setting of the server whose key is built from the resource path, so
 * Expand finds a URL only when asked with the same path text that SetCfsResource was given.
 */
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TURL.h"

namespace StandIn {

namespace {

const char* const kService = "CFS";

std::string ResourceSetting(const std::string& path)
{
  // The prefix keeps resource paths apart from the other settings in the same store: "A/B" is kept
  // under "CFS.Resource:A/B".
  return "CFS.Resource:" + path;
}

QM_TAny Expand(Call& call)
{
  if (call.arguments.empty())
    QM_RAISE("QM_EURLParameterNotSet", QM_TString("Expand needs a resource path"));
  const std::string path = call.arguments[0].AsString().str();
  const QM_TAny url = call.server.Setting(ResourceSetting(path));
  if (url.IsEmpty())
    QM_RAISE("QM_EIllegalURLName", QM_TString("No resource at " + path));
  return QM_TAny(QM_TURL(url.AsString()));
}

} // namespace

void InstallCfsService(WorkflowServer& server)
{
  server.AddMethod(kService, "Expand", &Expand);
}

void SetCfsResource(WorkflowServer& server, const std::string& path, const std::string& url)
{
  server.SetSetting(ResourceSetting(path), QM_TAny(QM_TString(url)));
}

STANDIN_REGISTER_SERVICE(CFS, &InstallCfsService);

} // namespace StandIn
