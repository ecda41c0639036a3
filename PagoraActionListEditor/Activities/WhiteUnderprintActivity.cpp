#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class WhiteUnderprintActivity : public ProcessorActivity {
public:
  WhiteUnderprintActivity() : ProcessorActivity(VelSys::FourCC("WiUn"), "WhiteUnderprint", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void WhiteUnderprintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::WhiteUnderprintActivity>();
}
