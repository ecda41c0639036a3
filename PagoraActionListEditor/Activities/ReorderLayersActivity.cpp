#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ReorderLayersActivity : public ProcessorActivity {
public:
  ReorderLayersActivity() : ProcessorActivity(VelSys::FourCC("ROLY"), "CreateLayer", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ReorderLayersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ReorderLayersActivity>();
}
