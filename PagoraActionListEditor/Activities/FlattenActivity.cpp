#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class FlattenActivity : public ProcessorActivity {
public:
  FlattenActivity() : ProcessorActivity(VelSys::FourCC("FLAT"), "FlattenTrans", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void flattenActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FlattenActivity>();
}
