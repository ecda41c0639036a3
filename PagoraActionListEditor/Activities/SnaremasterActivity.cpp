#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SnaremasterActivity : public ProcessorActivity {
public:
  SnaremasterActivity() : ProcessorActivity(VelSys::FourCC("SnMr"), "VectorTrapping", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void SnaremasterActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SnaremasterActivity>();
}
