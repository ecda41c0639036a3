#pragma once
// The stand-in's container service "Containerserver": "GetJobContainers" (one boolean
// argument) answers a dictionary of job containers, each a dictionary with "Name", "URL" (a
// QM_TURL) and "status". Without data of the test's it answers two sample containers.
class QM_TDict;

namespace StandIn {

class WorkflowServer;

void InstallContainerService(WorkflowServer& server);
// The answer of "GetJobContainers", as it is.
void SetJobContainers(WorkflowServer& server, const QM_TDict& containers);
// The sample: "Job 1001" (status "Active") and "Job 1002" (status "Done"), folders of
// file://standin/Jobs/.
QM_TDict SampleJobContainers();

} // namespace StandIn
