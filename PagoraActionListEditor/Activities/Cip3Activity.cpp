#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class Cip3Activity : public ProcessorActivity {
public:
  Cip3Activity() : ProcessorActivity(VelSys::FourCC("Cip3"), "CIP3Export", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void cip3ActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::Cip3Activity>();
}
