#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/StaggeredOptions.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class StaggeredCutActivity : public ProcessorActivity {
public:
  StaggeredCutActivity() : ProcessorActivity(VelSys::FourCC("STCU"), "StaggeredCut", 0x8000)
  {
    using VelSys::FourCC;
    auto& parameters = GetParameters();
    auto& o = mOptions;
    parameters.push_back(new ActivityParameter(14, FourCC("CRpL"), &o.customRepeatLength, "Custom Repeat Length"));
    parameters.push_back(new ActivityParameter(4096, FourCC("RepL"), &o.repeatLength, "Repeat Length"));
    parameters.push_back(new ActivityParameter(14, FourCC("GpSm"), &o.gapAtSeam, "Gap At Seam"));
    parameters.push_back(new ActivityParameter(4096, FourCC("GapS"), &o.gapSize, "Gap Size"));
    parameters.push_back(new ActivityParameter(14, FourCC("TruC"), &o.truncateOnCenter, "Truncate On Center"));
    parameters.push_back(new ActivityParameter(14, FourCC("RoCr"), &o.roundCorners, "Round Corners"));
    parameters.push_back(new ActivityParameter(4096, FourCC("RoRd"), &o.roundRadius, "Round Radius"));
    parameters.push_back(new ActivityParameter(14, FourCC("EnAS"), &o.enableAllSeparations, "Enable All Separations"));
    parameters.push_back(new ActivityParameter(14, FourCC("Anic"), &o.addNicks, "Add Nicks"));
    parameters.push_back(new ActivityParameter(4096, FourCC("NcSz"), &o.nickSize, "Nick Size"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuEd"), &o.cutToEdge, "Cut To Edge"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuGu"), &o.cutToGuides, "Cut on Vertical Guides"));
    parameters.push_back(new ActivityParameter(14, FourCC("BlAr"), &o.blankArea, "Blank Area"));
    parameters.push_back(new ActivityParameter(14, FourCC("BUnP"), &o.blankUnderPath, "Blank Under Path"));
    parameters.push_back(new ActivityParameter(4096, FourCC("BUPS"), &o.blankUnderPathSize, "Blank Under Path Size"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Stro"), &o.strokeWidth, "Stroke Width"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mOptions = PagoraLib::StaggeredOptions(); }

private:
  PagoraLib::StaggeredOptions mOptions;
};

} // namespace PagoraProcessor

void StaggeredCutActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StaggeredCutActivity>();
}
