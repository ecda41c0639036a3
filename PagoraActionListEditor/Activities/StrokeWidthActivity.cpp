#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class StrokeWidthActivity : public ProcessorActivity {
public:
  StrokeWidthActivity() : ProcessorActivity(VelSys::FourCC("StWd"), "Stroke", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void strokeWidthActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StrokeWidthActivity>();
}
