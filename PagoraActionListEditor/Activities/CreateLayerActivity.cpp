#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class CreateLayerActivity : public ProcessorActivity {
public:
  CreateLayerActivity() : ProcessorActivity(VelSys::FourCC("CrLa"), "CreateLayer", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void CreateLayerActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CreateLayerActivity>();
}
