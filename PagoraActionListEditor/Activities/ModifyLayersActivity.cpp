#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ModifyLayersActivity : public ProcessorActivity {
public:
  ModifyLayersActivity() : ProcessorActivity(VelSys::FourCC("MoLa"), "CreateLayer", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ModifyLayersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyLayersActivity>();
}
