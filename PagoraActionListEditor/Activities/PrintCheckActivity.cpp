#include "Activities/ActivityInitializers.h"
#include "Activities/ThumbnailOptions.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class PrintCheckActivity : public ProcessorActivity {
public:
  PrintCheckActivity() : ProcessorActivity(VelSys::FourCC("PChk"), "Thumbnail", 0) { mOptions.AddParameters(GetParameters(), true); }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mOptions.SetupDefaults(); }

private:
  ThumbnailOptions mOptions;
};

} // namespace PagoraProcessor

void printCheckActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PrintCheckActivity>();
}
