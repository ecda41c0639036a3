#include "Activities/ActivityInitializers.h"
#include "Activities/GravureChoices.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/SeparationMappings.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

using namespace Gravure;
constexpr int32_t kDefaultNoise = 3;
constexpr int32_t kDefaultMinimumFastForward = 280;  // lines

} // namespace

// One TIFF file per separation for gravure printing, optionally with fast-forward data.
class GravureTiffActivity : public ProcessorActivity {
public:
  GravureTiffActivity()
    : ProcessorActivity(FourCC("TIFO"), "GravureTIFF", 0),
      mResolution(kDefaultResolution),
      mNoise(kDefaultNoise),
      mMinimumFastForward(1),
      mTemplate("<file/><pagora:separationname/>.tif", false, false),
      mFastForwardTemplate("<file/><pagora:separationname/>_FFW", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(14, FourCC("TCom"), &mCompressTIFF, "Compress TIFF"));
    parameters.push_back(new ActivityParameter(14, FourCC("TPbH"), &mPackBitsForHiRes, "PackBits For HiRes"));
    parameters.push_back(new ActivityParameter(14, FourCC("1Bit"), &mOneBit, "1 Bit"));
    parameters.push_back(new ActivityParameter(18, FourCC("Nois"), &mNoise, "Noise"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tsam"), &mSample, "Sample"));
    parameters.push_back(new ActivityParameter(14, FourCC("TSal"), &mSampleAllObjects, "Sample All Objects"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tuni"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tpco"), &mIBMPCByteOrder, "IBM PC Byte Order"));
    parameters.push_back(new ActivityParameter(14, FourCC("TFFW"), &mSaveFastForwardData, "Save FastForward Data"));
    parameters.push_back(new ActivityParameter(18, FourCC("TfwM"), &mMinimumFastForward, "Minimum FastForward"));
    parameters.push_back(new ActivityParameter(0x200E, FourCC("Tdvn"), &mDeviceNTIFF, "DeviceN TIFF"));
    parameters.push_back(new ActivityParameter(14, FourCC("TOne"), &mOnOneCylinder, "OnOneCylinder"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mFastForwardTemplate, FourCC("TFFT"), "FastForward Template"));
    parameters.push_back(new ActivityParameter(18, FourCC("PSos"), &mOutputSeparations, "Output Separations"));
    mMinimumFastForward.SetMinimumValue(0);
    mNoise.mPercent = true;
    mNoise.SetMinimumValue(0);
    mNoise.SetMaximumValue(100);
    mResolution.SetMinimumValue(10);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(kDefaultResolution);
    mSample.SetSelection(4);
    mSampleAllObjects = 0;
    mUnit.SetSelection(1);
    mNoise.SetValue(kDefaultNoise);
    mIBMPCByteOrder = 1;
    mCompressTIFF = 1;
    mPackBitsForHiRes = 0;
    mOneBit = 0;
    mSaveFastForwardData = 0;
    mMinimumFastForward.SetValue(kDefaultMinimumFastForward);
    mDeviceNTIFF = 0;
    mOnOneCylinder = 0;
    mTemplate.SetupDefault();
    mFastForwardTemplate.SetupDefault();
    mOutputSeparations.Clear();
  }

private:
  StepKernel::IntegerProperty mResolution;
  VelGen::PopupDataModel mSample{3, sSampleTable, sSampleDescriptions};
  int32_t mSampleAllObjects = 0;
  VelGen::PopupDataModel mUnit{1, sUnitTable, sUnitDescriptions};
  StepKernel::IntegerProperty mNoise;
  int32_t mCompressTIFF = 1;
  int32_t mPackBitsForHiRes = 0;
  int32_t mOneBit = 0;
  int32_t mSaveFastForwardData = 0;
  int32_t mIBMPCByteOrder = 1;
  StepKernel::IntegerProperty mMinimumFastForward;
  int32_t mDeviceNTIFF = 0;
  int32_t mOnOneCylinder = 0;
  StepKernel::Template mTemplate;
  StepKernel::Template mFastForwardTemplate;
  SeparationMappings mOutputSeparations;
};

} // namespace PagoraProcessor

void gravureTiffActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GravureTiffActivity>();
}
