#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GravureTiffActivity : public ProcessorActivity {
public:
  GravureTiffActivity() : ProcessorActivity(VelSys::FourCC("TIFO"), "GravureTIFF", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void gravureTiffActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GravureTiffActivity>();
}
