/*
 * Provides a step with a single switch, mApplyOnAll, which is on by default, is declared as a
 * parameter and is handed to the run mode pane. The step joins the registry when
 * optimizeActivityInitialize is called.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"

#include <cstdint>

namespace PagoraProcessor {

class OptimizeActivity : public ProcessorActivity {
public:
  OptimizeActivity() : ProcessorActivity(VelSys::FourCC("Opti"), "Optimize", 0x80)
  {
    // The parameter gets the address of mApplyOnAll, so the field has to stay a member of this
    // object.
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mApplyOnAll = 1; }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  int32_t mApplyOnAll = 1;
};

VelUI::VelUIPane* OptimizeActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new RunModeActivityPane(parent, *this, mApplyOnAll, edit);
}

} // namespace PagoraProcessor

void optimizeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::OptimizeActivity>();
}
