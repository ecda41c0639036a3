#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class PictureListActivity : public ProcessorActivity {
public:
  PictureListActivity() : ProcessorActivity(VelSys::FourCC("PLst"), "ImportPictureList", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void pictureListActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PictureListActivity>();
}
