#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class TransformActivity : public ProcessorActivity {
public:
  TransformActivity() : ProcessorActivity(VelSys::FourCC("Trnf"), "Transform", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void transformActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TransformActivity>();
}
