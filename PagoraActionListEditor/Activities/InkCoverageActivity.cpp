#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class InkCoverageActivity : public ProcessorActivity {
public:
  InkCoverageActivity() : ProcessorActivity(VelSys::FourCC("InkC"), "InkCoverage", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void inkCoverageActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InkCoverageActivity>();
}
