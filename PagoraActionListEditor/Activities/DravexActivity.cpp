#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

// A job file of the Dravex device, made from the document's picture list.
class DravexActivity : public ProcessorActivity {
public:
  DravexActivity() : ProcessorActivity(VelSys::FourCC("DrvX"), "PictureList", 0x80), mTemplate("<file/>_macro.dhm", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, VelSys::FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(14, VelSys::FourCC("AAll"), &mOnAllObjects, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mTemplate.SetupDefault();
    mOnAllObjects = 1;
  }

private:
  StepKernel::Template mTemplate;
  int32_t mOnAllObjects = 1;  // 0: the selected objects only
};

} // namespace PagoraProcessor

void dravexActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DravexActivity>();
}
