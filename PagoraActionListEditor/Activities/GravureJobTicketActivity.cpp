#include "Activities/ActivityInitializers.h"
#include "Activities/GravureChoices.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

using namespace Gravure;

} // namespace

// Gravure TIFF output driven by a job ticket from a folder on the server.
class GravureJobTicketActivity : public ProcessorActivity {
public:
  GravureJobTicketActivity() : ProcessorActivity(FourCC("JTic"), "GravureJobTicket", 0), mResolution(kDefaultResolution)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(14, FourCC("TCom"), &mCompressTIFF, "Compress TIFF"));
    parameters.push_back(new ActivityParameter(14, FourCC("TPbH"), &mPackBitsForHiRes, "PackBitsForHiRes"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tsam"), &mSample, "Sample"));
    parameters.push_back(new ActivityParameter(14, FourCC("TSal"), &mSampleAllObjects, "SampleAllObjects"));
    parameters.push_back(new ActivityParameter(14, FourCC("SepM"), &mSeparationCountMustMatch, "SeparationCountMustMatch"));
    parameters.push_back(new ActivityParameter(14, FourCC("SizM"), &mErrorOnJobSizesMisMatch, "Error On JobSizes MisMatch"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tuni"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(18, FourCC("TFol"), &mTicketFolder, "TicketFolder"));
    mResolution.SetMinimumValue(1);
  }

  // A newly inserted step checks the job size against the ticket; a stored step that lacks the
  // parameter keeps the check off.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override
  {
    mResolution.SetValue(kDefaultResolution);
    mCompressTIFF = 1;
    mPackBitsForHiRes = 0;
    mSample.SetSelection(4);
    mSampleAllObjects = 0;
    mSeparationCountMustMatch = 0;
    mErrorOnJobSizesMisMatch = defaults && defaults->newStep ? 1 : 0;
    mUnit.SetSelection(1);
    mTicketFolder.Reset();
  }

private:
  StepKernel::IntegerProperty mResolution;
  int32_t mCompressTIFF = 1;
  int32_t mPackBitsForHiRes = 0;
  int32_t mSampleAllObjects = 0;
  int32_t mSeparationCountMustMatch = 0;
  int32_t mErrorOnJobSizesMisMatch = 0;
  VelGen::PopupDataModel mSample{3, sSampleTable, sSampleDescriptions};
  VelGen::PopupDataModel mUnit{1, sUnitTable, sUnitDescriptions};
  StepKernel::FileProperty mTicketFolder;
};

} // namespace PagoraProcessor

void gravureJobTicketActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GravureJobTicketActivity>();
}
