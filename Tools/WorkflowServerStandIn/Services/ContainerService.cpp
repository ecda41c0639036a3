/*
 * Answers the job-container query from one setting of the server, and builds the sample afresh for
 * each call while that setting is empty.
 */
#include "Tools/WorkflowServerStandIn/Services/ContainerService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TURL.h"

namespace StandIn {

namespace {

const char* const kService = "Containerserver";
const char* const kContainersSetting = "Containerserver.Containers";

QM_TDict Container(const char* name, const char* url, const char* status)
{
  QM_TDict container;
  container.Insert(QM_TString("Name"), QM_TAny(QM_TString(name)));
  container.Insert(QM_TString("URL"), QM_TAny(QM_TURL(QM_TString(url))));
  container.Insert(QM_TString("status"), QM_TAny(QM_TString(status)));
  return container;
}

QM_TAny GetJobContainers(Call& call)
{
  // Only the number of arguments is checked; the value is not looked at, so true and false get the
  // same answer.
  if (call.arguments.size() != 1)
    QM_RAISE("QM_EException", QM_TString("GetJobContainers takes one argument"));
  const QM_TAny containers = call.server.Setting(kContainersSetting);
  return containers.IsEmpty() ? QM_TAny(SampleJobContainers()) : containers;
}

} // namespace

QM_TDict SampleJobContainers()
{
  // As the server names its folders: "file" URLs of its file server's host.
  QM_TDict containers;
  // The name keeps its blank while the URL writes it as %20: "Job 1001" is the folder
  // "Job%201001".
  containers.Insert(QM_TString("1001"),
                    QM_TAny(Container("Job 1001", "file://standin/Jobs/Job%201001/", "Active")));
  containers.Insert(QM_TString("1002"),
                    QM_TAny(Container("Job 1002", "file://standin/Jobs/Job%201002/", "Done")));
  return containers;
}

void InstallContainerService(WorkflowServer& server)
{
  server.AddMethod(kService, "GetJobContainers", &GetJobContainers);
}

// Replaces the whole answer rather than adding to it, so the sample containers are gone unless the
// given dictionary holds them too.
void SetJobContainers(WorkflowServer& server, const QM_TDict& containers)
{
  server.SetSetting(kContainersSetting, QM_TAny(containers));
}

STANDIN_REGISTER_SERVICE(Containerserver, &InstallContainerService);

} // namespace StandIn
