/*
 * Defines and registers a step whose one setting is the apply-on-all flag, and which supplies no
 * pane of its own.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

class ClipActivity : public ProcessorActivity {
public:
  ClipActivity() : ProcessorActivity(VelSys::FourCC("Clip"), "Clip", 0x80)
  {
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mApplyOnAll = 1; }

private:
  // Starts at the value SetupDefaultsSelf restores; keep the two equal.
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void ClipActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ClipActivity>();
}
