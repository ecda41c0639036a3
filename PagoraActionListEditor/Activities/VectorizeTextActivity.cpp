#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class VectorizeTextActivity : public ProcessorActivity {
public:
  VectorizeTextActivity() : ProcessorActivity(VelSys::FourCC("Tvec"), "VectorizeText", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void vectorizeTextActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VectorizeTextActivity>();
}
