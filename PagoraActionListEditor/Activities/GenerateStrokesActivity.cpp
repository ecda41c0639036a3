#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GenerateStrokesActivity : public ProcessorActivity {
public:
  GenerateStrokesActivity() : ProcessorActivity(VelSys::FourCC("Strk"), "Stroke", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void StrokeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GenerateStrokesActivity>();
}
