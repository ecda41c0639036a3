#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GridwarpActivity : public ProcessorActivity {
public:
  GridwarpActivity() : ProcessorActivity(VelSys::FourCC("GriW"), "Gridwarp", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void gridwarpActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GridwarpActivity>();
}
