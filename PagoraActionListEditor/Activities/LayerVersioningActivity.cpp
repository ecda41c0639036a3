#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class LayerVersioningActivity : public ProcessorActivity {
public:
  LayerVersioningActivity() : ProcessorActivity(VelSys::FourCC("LayV"), "LayerVersioning", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void layerVersioningActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::LayerVersioningActivity>();
}
