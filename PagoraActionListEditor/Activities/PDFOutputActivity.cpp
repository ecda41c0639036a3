#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class PDFOutputActivity : public ProcessorActivity {
public:
  PDFOutputActivity() : ProcessorActivity(VelSys::FourCC("PDFo"), "PDFOutput", 0x8000) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void PDFOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PDFOutputActivity>();
}
