#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FlattenOptions.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

constexpr int32_t kDefaultCTResolution = 300;

} // namespace

class GridwarpActivity : public ProcessorActivity {
public:
  GridwarpActivity() : ProcessorActivity(VelSys::FourCC("GriW"), "Gridwarp", 0x80), mCTResolution(kDefaultCTResolution)
  {
    using VelSys::FourCC;
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("Grev"), &mReverseGrid, "ReverseGrid"));
    parameters.push_back(new ActivityParameter(14, FourCC("GKep"), &mKeepOriginal, "KeepOriginal"));
    parameters.push_back(new ActivityParameter(14, FourCC("Gexp"), &mExtendSourceGrid, "ExtendSourceGrid"));
    parameters.push_back(new ActivityParameter(14, FourCC("Gfli"), &mFlipSourceGrid, "FlipSourceGrid"));
    parameters.push_back(new ActivityParameter(18, FourCC("CTrs"), &mCTResolution, "CTResolution"));
    parameters.push_back(new ActivityParameter(18, FourCC("Gfil"), &mGridFile, "GridFile"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slev"), &mSleeveMode, "SleeveMode"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slte"), &mOutlinesIsText, "OutlinesIsText"));
    parameters.push_back(new ActivityParameter(14, FourCC("GOvs"), &mOversampling, "Oversampling"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slgr"), &mGroupIsSelection, "GroupIsSelection"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slco"), &mGroupIsCompound, "GroupIsCompound"));
    mFlattening.AddParameters(parameters);
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
    mCTResolution.SetMinimumValue(1);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mReverseGrid = 0;
    mKeepOriginal = 0;
    mExtendSourceGrid = 0;
    mCTResolution.SetValue(kDefaultCTResolution);
    mFlipSourceGrid = 0;
    mOversampling = 0;
    mSleeveMode = 0;
    mOutlinesIsText = 1;
    mGroupIsSelection = 0;
    mGroupIsCompound = 0;
    mApplyOnAll = 1;
    mGridFile.Reset();
    mFlattening.SetupDefaults();
  }

private:
  int32_t mReverseGrid = 0;
  int32_t mKeepOriginal = 1;  // a new step defaults to 0
  int32_t mExtendSourceGrid = 0;
  int32_t mFlipSourceGrid = 0;
  StepKernel::IntegerProperty mCTResolution;  // pixels per inch
  StepKernel::FileProperty mGridFile;
  int32_t mSleeveMode = 0;
  int32_t mOutlinesIsText = 1;
  int32_t mOversampling = 0;
  int32_t mGroupIsSelection = 0;
  int32_t mGroupIsCompound = 0;
  FlattenOptions mFlattening;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void gridwarpActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GridwarpActivity>();
}
