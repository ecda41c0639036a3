#include "Activities/ActivityInitializers.h"
#include "Activities/ThumbnailOptions.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class MakeThumbnailActivity : public ProcessorActivity {
public:
  MakeThumbnailActivity() : ProcessorActivity(VelSys::FourCC("MKTN"), "Thumbnail", 0) { mOptions.AddParameters(GetParameters(), false); }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mOptions.SetupDefaults(); }

private:
  ThumbnailOptions mOptions;
};

} // namespace PagoraProcessor

void makeThumbnailActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MakeThumbnailActivity>();
}
