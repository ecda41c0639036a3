#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SetBorderActivity : public ProcessorActivity {
public:
  SetBorderActivity() : ProcessorActivity(VelSys::FourCC("BorS"), "FitBorder", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void borderActivitiesInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SetBorderActivity>();
  FitBorderActivityInitialize();
  FitToBorderActivityInitialize();
  BorderClipActivityInitialize();
}
