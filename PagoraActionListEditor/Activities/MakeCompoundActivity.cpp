/*
 * Registers the 'MCom' step, which adds no parameters and no settings pane to what
 * ProcessorActivity gives it; SetupDefaultsSelf is empty because there is no value to reset.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class MakeCompoundActivity : public ProcessorActivity {
public:
  MakeCompoundActivity() : ProcessorActivity(VelSys::FourCC("MCom"), "MakeCompound", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void MakeCompoundActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MakeCompoundActivity>();
}
