#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class DravexActivity : public ProcessorActivity {
public:
  DravexActivity() : ProcessorActivity(VelSys::FourCC("DrvX"), "PictureList", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void dravexActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DravexActivity>();
}
