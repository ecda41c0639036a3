#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class FitBorderActivity : public ProcessorActivity {
public:
  FitBorderActivity() : ProcessorActivity(VelSys::FourCC("BorF"), "FitBorder", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void FitBorderActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitBorderActivity>();
}
