#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ExportPictureListActivity : public ProcessorActivity {
public:
  ExportPictureListActivity() : ProcessorActivity(VelSys::FourCC("XPic"), "PictureList", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void exportPictureListActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ExportPictureListActivity>();
}
