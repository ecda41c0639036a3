#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class FitToBorderActivity : public ProcessorActivity {
public:
  FitToBorderActivity() : ProcessorActivity(VelSys::FourCC("BorT"), "FitToBorder", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void FitToBorderActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitToBorderActivity>();
}
