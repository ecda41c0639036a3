#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sInkUnitsTable[] = {0, 1};
const char* const sInkUnitsDescriptions[] = {"l/inch", "l/cm", nullptr};

// The trim box is 4 and the art box 3, though they stand in the opposite order.
const int32_t sInkBoxTable[] = {0, 1, 2, 4, 3};
const char* const sInkBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

} // namespace

class InkCheckActivity : public ProcessorActivity {
public:
  InkCheckActivity()
    : ProcessorActivity(FourCC("IChk"), "CIP3Export", 0), mResolution(120.0), mInkLimit(300),
      mUnit(0, sInkUnitsTable, sInkUnitsDescriptions), mBox(0, sInkBoxTable, sInkBoxTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(9, FourCC("Box_"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(18, FourCC("Limi"), &mInkLimit, "InkLimit"));
    parameters.push_back(new ActivityParameter(14, FourCC("ExOp"), &mExcludeOpaque, "ExcludeOpaque"));
    parameters.push_back(new ActivityParameter(14, FourCC("ExDi"), &mExcludeTechnical, "ExcludeTechnical"));
    parameters.push_back(new ActivityParameter(14, FourCC("ExTr"), &mExcludeVarnish, "ExcludeVarnish"));
    mResolution.SetMinimumValue(1);
    mInkLimit.SetMinimumValue(0);
    mInkLimit.SetMaximumValue(10000);
    mInkLimit.mPercent = true;
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(120.0);
    mUnit.SetSelection(0);
    mBox.SetSelection(0);
    mInkLimit.SetValue(300);
    mExcludeOpaque = 0;
    mExcludeTechnical = 0;
    mExcludeVarnish = 0;
  }

private:
  StepKernel::DoubleProperty mResolution;
  StepKernel::IntegerProperty mInkLimit;
  int32_t mExcludeOpaque = 0;
  int32_t mExcludeTechnical = 0;
  int32_t mExcludeVarnish = 0;
  VelGen::PopupDataModel mUnit;
  VelGen::PopupDataModel mBox;
};

} // namespace PagoraProcessor

void inkCheckActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InkCheckActivity>();
}
