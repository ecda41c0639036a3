#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Stored as the user typed them; the server parses them.
constexpr const char* kDefaultWidth = "2500.";
constexpr const char* kDefaultRepeat = "1365.";
constexpr const char* kDefaultShrink = "0.0";

} // namespace

// A job file of the Cylindrix plate-mounting device: cylinder width and repeat in millimetres,
// shrink in percent, and a job number made from a name template.
class CylindrixActivity : public ProcessorActivity {
public:
  CylindrixActivity()
    : ProcessorActivity(FourCC("CylX"), "PictureList", 0x80),
      mTemplate("<file/>_matic.mom", false, false),
      mJobNumber("", false),
      mCylinderWidth(VelSys::Uni16StringFromUTF8(kDefaultWidth)),
      mCylinderRepeat(VelSys::Uni16StringFromUTF8(kDefaultRepeat)),
      mShrink(VelSys::Uni16StringFromUTF8(kDefaultShrink))
  {
    auto& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mJobNumber, FourCC("MJbN"), "JobNumber"));
    parameters.push_back(new ActivityParameter(18, FourCC("MtWd"), &mCylinderWidth, "CylinderWidth"));
    parameters.push_back(new ActivityParameter(18, FourCC("MtRp"), &mCylinderRepeat, "CylinderRepeat"));
    parameters.push_back(new ActivityParameter(18, FourCC("MShr"), &mShrink, "Shrink"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mOnAllObjects, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mTemplate.SetupDefault();
    mJobNumber.SetupDefault();
    mCylinderWidth.SetString(VelSys::Uni16StringFromUTF8(kDefaultWidth));
    mCylinderRepeat.SetString(VelSys::Uni16StringFromUTF8(kDefaultRepeat));
    mShrink.SetString(VelSys::Uni16StringFromUTF8(kDefaultShrink));
    mOnAllObjects = 1;
  }

private:
  StepKernel::Template mTemplate;
  StepKernel::NameTemplate mJobNumber;
  StepKernel::StringDataEntry mCylinderWidth;
  StepKernel::StringDataEntry mCylinderRepeat;
  StepKernel::StringDataEntry mShrink;
  int32_t mOnAllObjects = 1;  // 0: the selected objects only
};

} // namespace PagoraProcessor

void cylindrixActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CylindrixActivity>();
}
