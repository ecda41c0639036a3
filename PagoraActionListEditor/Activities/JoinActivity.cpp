/*
 * Describes the join step, whose one setting is a flag that is 1 both after construction and after
 * a reset; the flag is stored through AddApplyOnAllParameter and edited in the ready-made
 * RunModeActivityPane, so the step needs no pane class of its own.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"

#include <cstdint>

namespace PagoraProcessor {

class JoinActivity : public ProcessorActivity {
public:
  JoinActivity() : ProcessorActivity(VelSys::FourCC("Join"), "Join", 0x80)
  {
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mApplyOnAll = 1; }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  int32_t mApplyOnAll = 1;
};

VelUI::VelUIPane* JoinActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new RunModeActivityPane(parent, *this, mApplyOnAll, edit);
}

} // namespace PagoraProcessor

void JoinActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::JoinActivity>();
}
