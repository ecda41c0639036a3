#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class VectorizeActivity : public ProcessorActivity {
public:
  VectorizeActivity() : ProcessorActivity(VelSys::FourCC("Vect"), "Vectorize", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void VectorizeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VectorizeActivity>();
}
