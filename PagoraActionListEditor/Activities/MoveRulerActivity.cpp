#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class MoveRulerActivity : public ProcessorActivity {
public:
  MoveRulerActivity() : ProcessorActivity(VelSys::FourCC("MvRu"), "MoveRuler", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void MoveRulerActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MoveRulerActivity>();
}
