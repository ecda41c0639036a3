#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ApplyPictureActivity : public ProcessorActivity {
public:
  ApplyPictureActivity() : ProcessorActivity(VelSys::FourCC("Apic"), "ApplyPicture", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void applyPictureActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ApplyPictureActivity>();
}
