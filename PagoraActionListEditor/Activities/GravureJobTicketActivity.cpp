#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GravureJobTicketActivity : public ProcessorActivity {
public:
  GravureJobTicketActivity() : ProcessorActivity(VelSys::FourCC("JTic"), "GravureJobTicket", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void gravureJobTicketActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GravureJobTicketActivity>();
}
