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

// 0 is the current box and 100 the selections; the page boxes in between count up.
const int32_t sBoxTable[] = {0, 1, 2, 3, 4, 5, 100};
const char* const sBoxTableDescriptions[] = {"Current", "MediaBox", "CropBox", "BleedBox",
                                             "TrimBox", "ArtBox",   "Selections", nullptr};

} // namespace

class ImportRegistrationMarksActivity : public ProcessorActivity {
public:
  ImportRegistrationMarksActivity()
    : ProcessorActivity(FourCC("RegF"), "ImportRegmarks", 0x8000), mBox(0, sBoxTable, sBoxTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Rfil"), &mMarksFile, "RegistrationMarks"));
    parameters.push_back(new ActivityParameter(9, FourCC("MBox"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(14, FourCC("MLay"), &mMergeLayers, "MergeLayers"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mMarksFile.Reset();
    mBox.SetSelectionIndex(0);
    mMergeLayers = 0;
  }

private:
  StepKernel::FileProperty mMarksFile;
  VelGen::PopupDataModel mBox;
  int32_t mMergeLayers = 0;
};

} // namespace PagoraProcessor

void importRegmarksActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ImportRegistrationMarksActivity>();
}
