/*
 * Defines and registers a step that is only an identity, a code and a name, with no parameters and
 * no editor.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class CloseFileActivity : public ProcessorActivity {
public:
  CloseFileActivity() : ProcessorActivity(VelSys::FourCC("CloF"), "ClosePGFile", 0) {}

  // The step has nothing to set.
  bool HasEditor() const override { return false; }
  // Empty because the class has no member to reset.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void closeFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CloseFileActivity>();
}
