#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class BorderClipActivity : public ProcessorActivity {
public:
  BorderClipActivity() : ProcessorActivity(VelSys::FourCC("BorC"), "BorderClip", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void BorderClipActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::BorderClipActivity>();
}
