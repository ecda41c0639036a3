#include "Framework/ProcessorActivity.h"

namespace PagoraProcessor {

ProcessorActivity::ProcessorActivity(int id, const std::string& name, int flags)
  : StepKernel::Activity(static_cast<unsigned>(id), name, static_cast<unsigned>(flags))
{
}

int ProcessorActivity::RunActivity(jobstr*, StepKernel::RunWorkflowController*)
{
  return 1;
}

} // namespace PagoraProcessor
