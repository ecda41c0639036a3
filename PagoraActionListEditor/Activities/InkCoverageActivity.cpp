#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// 0 is the current box; the PDF boxes follow, the trim box 5 and the art box 4.
const int32_t sBoxTable[] = {0, 1, 2, 3, 5, 4};
const char* const sBoxTableDescriptions[] = {"Current", "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox",
                                             nullptr};
constexpr int32_t kMediaBox = 1;

const int32_t sUnitTable[] = {static_cast<int32_t>(FourCC("mm__")), static_cast<int32_t>(FourCC("cm__")),
                              static_cast<int32_t>(FourCC("inch"))};
const char* const sUnitTableDescriptions[] = {"mm", "cm", "inch", nullptr};

} // namespace

class InkCoverageActivity : public ProcessorActivity {
public:
  InkCoverageActivity()
    : ProcessorActivity(FourCC("InkC"), "InkCoverage", 0), mResolution(75), mTemplate("<file/>.txt", false, false),
      mBox(0, sBoxTable, sBoxTableDescriptions), mUnit(0, sUnitTable, sUnitTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("ABox"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(14, FourCC("SPdf"), &mSaveAsPDF, "SaveAsPDF"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(18, FourCC("TFon"), &mTextFont, "TextFont"));
    mResolution.SetMinimumValue(1);
  }

  // A new step measures the media box; an instance only constructed has the current box.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(75);
    mBox.SetSelection(kMediaBox);
    mUnit.SetSelection(FourCC("mm__"));
    mSaveAsPDF = 0;
    mTemplate.SetupDefault();
    mTextFont.SetString(Uni16String());
  }

private:
  StepKernel::IntegerProperty mResolution;
  int32_t mSaveAsPDF = 0;
  StepKernel::StringDataEntry mTextFont;
  StepKernel::Template mTemplate;
  VelGen::PopupDataModel mBox;
  VelGen::PopupDataModel mUnit;
};

} // namespace PagoraProcessor

void inkCoverageActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InkCoverageActivity>();
}
