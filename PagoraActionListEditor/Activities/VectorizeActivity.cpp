#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The last entry is the custom setting; its description is a single blank.
const int32_t sPrecisionTable[] = {0, 1, 2, 3};
const char* const sPrecisionDescriptions[] = {"Fine Text", "Normal", "Coarse", " ", nullptr};
constexpr int32_t kNormalPrecision = 1;

// The values are the unit codes of VelGen::scauni.
const int32_t sScanUnitTable[] = {VelGen::kUnitScanPixel, VelGen::kUnitInch, VelGen::kUnitMil,
                                  VelGen::kUnitCentimetre, VelGen::kUnitMillimetre};
const char* const sScanUnitDescriptions[] = {"Scan_Pix", "Inch", "Mil", "cm", "mm", nullptr};

// The presets of the precision entries 0 to 2: reduction, and the margins multiplied by the
// scan resolution.
struct VectorizeSettings {
  int32_t reduction;
  float straightenMargin;
  float dirtMargin;
};
const VectorizeSettings sStandardVectorizeSettings[] = {{2, 3000, 24000}, {3, 6000, 24000}, {4, 12000, 24000}};

constexpr float kDefaultResolution = 1200.0f;
constexpr int32_t kDefaultThreshold = 50;

} // namespace

class VectorizeActivity : public ProcessorActivity {
public:
  VectorizeActivity() : ProcessorActivity(FourCC("Vect"), "Vectorize", 0), mThreshold(kDefaultThreshold)
  {
    mThreshold.mPercent = true;
    mThreshold.SetMinimumValue(1);
    mThreshold.SetMaximumValue(100);
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(3, FourCC("Vppi"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Prec"), &mPrecision, "Precision"));
    parameters.push_back(new ActivityParameter(0, FourCC("Redu"), &mReduction, "Reduction"));
    parameters.push_back(new ActivityParameter(4096, FourCC("StrM"), &mStraightenMargin, "StraightenMargin"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Dirt"), &mDirtMargin, "DirtMargin"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(18, FourCC("Tres"), &mThreshold, "Threshold"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution = kDefaultResolution;
    mPrecision.SetSelection(kNormalPrecision);
    mUnit.SetSelection(VelGen::kUnitScanPixel);
    mThreshold.SetValue(kDefaultThreshold);
    const VectorizeSettings& normal = sStandardVectorizeSettings[kNormalPrecision];
    mReduction = normal.reduction;
    mStraightenMargin = VelSys::iround(normal.straightenMargin / mResolution);
    mDirtMargin = VelSys::iround(normal.dirtMargin / mResolution);
    VelGen::scauni = VelGen::kUnitScanPixel;
  }

private:
  int32_t mReduction = 0;
  int32_t mStraightenMargin = 0;
  int32_t mDirtMargin = 0;
  VelGen::PopupDataModel mPrecision{1, sPrecisionTable, sPrecisionDescriptions};
  VelGen::PopupDataModel mUnit{0, sScanUnitTable, sScanUnitDescriptions};
  StepKernel::IntegerProperty mThreshold;
  float mResolution = kDefaultResolution;
};

} // namespace PagoraProcessor

void VectorizeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VectorizeActivity>();
}
