#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ThinPartsActivity : public ProcessorActivity {
public:
  ThinPartsActivity() : ProcessorActivity(VelSys::FourCC("Thin"), "ThinParts", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ThinPartsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ThinPartsActivity>();
}
