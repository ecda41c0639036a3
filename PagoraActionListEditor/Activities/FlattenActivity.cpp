#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Only how the pane shows the resolutions: they are stored per inch.
const int32_t sUnitTable[] = {0, 1};
const char* const sUnitDescriptions[] = {"ppi", "ppcm", nullptr};

} // namespace

class FlattenActivity : public ProcessorActivity {
public:
  FlattenActivity()
    : ProcessorActivity(FourCC("FLAT"), "FlattenTrans", 0), mUnit(0, sUnitTable, sUnitDescriptions),
      mTemplate("<file/>_Flat_1.tif", false, false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(2, FourCC("FlRe"), &mResolution, "Resolution for Gradients"));
    parameters.push_back(new ActivityParameter(2, FourCC("FlMR"), &mMaxResolution, "Maximum Resolution for Images"));
    parameters.push_back(new ActivityParameter(0, FourCC("FlNo"), &mNoise, "Noise"));
    parameters.push_back(new ActivityParameter(9, FourCC("FlUn"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(14, FourCC("Flop"), &mFlattenOverprint, "FlattenOverprint"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("FIPA"), &mIgnoreOverprintsOnPlacedArt, "Ignore Overprints On Placed Art"));
    parameters.push_back(new ActivityParameter(14, FourCC("FlNr"), &mNoNoiseRange, "NoNoiseRange"));
    parameters.push_back(new ActivityParameter(2, FourCC("FlNs"), &mNoNoiseStart, "NoNoiseStart"));
    parameters.push_back(new ActivityParameter(2, FourCC("FlNe"), &mNoNoiseEnd, "NoNoiseEnd"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("FVCT"), &mVectorizeOpacityChannels, "Vectorize Opacity Channels"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "FlattenTemplate"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution = 150.0;
    mMaxResolution = 600.0;
    mNoise = 1;
    mUnit.SetSelection(0);
    mFlattenOverprint = 0;
    mIgnoreOverprintsOnPlacedArt = 0;
    mNoNoiseRange = 0;
    mNoNoiseStart = 0.0;
    mNoNoiseEnd = 0.0;
    mVectorizeOpacityChannels = 1;
    mTemplate.SetupDefault();
  }

private:
  VelGen::PopupDataModel mUnit;
  double mResolution = 150.0;
  double mMaxResolution = 600.0;
  int32_t mNoise = 1;
  int32_t mIgnoreOverprintsOnPlacedArt = 0;
  int32_t mFlattenOverprint = 0;
  int32_t mVectorizeOpacityChannels = 1;
  int32_t mNoNoiseRange = 0;
  double mNoNoiseStart = 0.0;
  double mNoNoiseEnd = 0.0;
  StepKernel::Template mTemplate;
};

} // namespace PagoraProcessor

void flattenActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FlattenActivity>();
}
