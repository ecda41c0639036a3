#pragma once
// The base of every processor activity of the editor. The editor only builds and stores action
// lists, so running an activity does nothing here: the workflow server runs the real step.
#include "StepKernel/Activity.h"

#include <string>

namespace PagoraProcessor {

class ProcessorActivity : public StepKernel::Activity {
public:
  // `id` is the four-character identifier, `name` the action name (several kinds share one)
  // and `flags` the word the framework keeps with the prototype.
  ProcessorActivity(int id, const std::string& name, int flags);

  // Ignores both arguments and answers 1.
  int RunActivity(jobstr* job, StepKernel::RunWorkflowController* controller) override;
};

} // namespace PagoraProcessor
