#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RepeatSettings.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class FullSRActivity : public ProcessorActivity {
public:
  // The stored order differs from the order of the members in RepeatSettings.
  FullSRActivity() : ProcessorActivity(VelSys::FourCC("SRFu"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    using VelSys::FourCC;
    auto& parameters = GetParameters();
    RepeatSettings& r = mRepeat;
    parameters.push_back(new ActivityParameter(4096, FourCC("CylC"), &r.mVerticalSize, "VerticalSize"));
    parameters.push_back(new ActivityParameter(4096, FourCC("CylL"), &r.mHorizontalSize, "HorizontalSize"));
    parameters.push_back(new ActivityParameter(9, FourCC("BoxU"), &r.mBox, "UseBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("Rfix"), &r.mFixStep, "FixStep"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuMa"), &r.mCutMarks, "CutMarks"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpBl"), &r.mKeepBleeds, "KeepBleeds"));
    parameters.push_back(new ActivityParameter(4096, FourCC("MarV"), &r.mVerticalMargin, "VerticalMargin"));
    parameters.push_back(new ActivityParameter(4096, FourCC("MarH"), &r.mHorizontalMargin, "HorizontalMargin"));
    parameters.push_back(new ActivityParameter(4096, FourCC("StOf"), &r.mStaggerOffset, "StaggerOffset"));
    parameters.push_back(new ActivityParameter(0, FourCC("StOp"), &r.mStaggerOffsetOption, "StaggerOffsetOption"));
    parameters.push_back(new ActivityParameter(14, FourCC("CoSt"), &r.mContinuousStagger, "ContinuousStagger"));
    parameters.push_back(new ActivityParameter(14, FourCC("InPL"), &r.mIncludePartialLabels, "IncludePartialLabels"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("NCPL"), &r.mDoNotClipPartialLabels, "DoNotClipPartialLabels"));
    parameters.push_back(new ActivityParameter(9, FourCC("Patt"), &r.mPattern, "Pattern"));
    parameters.push_back(new ActivityParameter(0, FourCC("RMod"), &r.mRepeatMode, "RepeatMode"));
    parameters.push_back(new ActivityParameter(0, FourCC("GAnv"), &r.mGapAfterVerticalCount, "GapAfterVerticalCount"));
    parameters.push_back(
      new ActivityParameter(0, FourCC("GAnh"), &r.mGapAfterHorizontalCount, "GapAfterHorizontalCount"));
    parameters.push_back(new ActivityParameter(4096, FourCC("VGap"), &r.mVerticalGap, "VerticalGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("HGap"), &r.mHorizontalGap, "HorizontalGap"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoV"), &r.mVerticalCount, "VerticalCount"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoH"), &r.mHorizontalCount, "HorizontalCount"));
    parameters.push_back(new ActivityParameter(3, FourCC("VDis"), &r.mVerticalDistortion, "VerticalDistortion"));
    parameters.push_back(new ActivityParameter(3, FourCC("HDis"), &r.mHorizontalDistortion, "HorizontalDistortion"));
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &r.mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    parameters.push_back(new ActivityParameter(9, FourCC("Rang"), &r.mAngle, "Angle"));
    parameters.push_back(new ActivityParameter(14, FourCC("AltV"), &r.mAlternateVertically, "Alternate Vertically"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("AltH"), &r.mAlternateHorizontally, "Alternate Horizontally"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Blee"), &r.mBleed, "Bleed"));
    mOpenSettings.AddParameters(parameters);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mRepeat.SetupDefaults();
    mOpenSettings.SetupDefaults();
  }

private:
  RepeatSettings mRepeat;
  OpenPGFileSettings mOpenSettings;
};

} // namespace PagoraProcessor

void FullSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FullSRActivity>();
}
