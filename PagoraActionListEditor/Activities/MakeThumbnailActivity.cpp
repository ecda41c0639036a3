#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class MakeThumbnailActivity : public ProcessorActivity {
public:
  MakeThumbnailActivity() : ProcessorActivity(VelSys::FourCC("MKTN"), "Thumbnail", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void makeThumbnailActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MakeThumbnailActivity>();
}
