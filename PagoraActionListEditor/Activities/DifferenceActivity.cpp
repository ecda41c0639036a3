#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sKindTable[] = {0, 1, 2, 3};
const char* const sKindDescriptions[] = {"Separated", "CMYK", "Binary", "Log", nullptr};

// The trim box is 4 and the art box 3, though they stand in the opposite order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

const int32_t sAlignTable[] = {1, 2, 3};
const char* const sAlignVerticalDescriptions[] = {"Top", "Middle", "Bottom", nullptr};
const char* const sAlignHorizontalDescriptions[] = {"Left", "Middle", "Right", nullptr};

constexpr int32_t kResolution = 300;

} // namespace

class DifferenceActivity : public ProcessorActivity {
public:
  DifferenceActivity()
    : ProcessorActivity(FourCC("Diff"), "Difference", 0), mKind(0, sKindTable, sKindDescriptions),
      mBox(0, sBoxTable, sBoxTableDescriptions), mResolution(kResolution),
      mAlignVertical(1, sAlignTable, sAlignVerticalDescriptions),
      mAlignHorizontal(1, sAlignTable, sAlignHorizontalDescriptions),
      mOutputTemplate("<file/><pagora:separationname/>.tif", false, false),
      mReportTemplate("<file/>_Diff.pg", false, false), mOpenSettings(false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Kind"), &mKind, "Kind"));
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(14, FourCC("DelM"), &mDeleteMatching, "DeleteMatching"));
    parameters.push_back(new ActivityParameter(14, FourCC("MkRp"), &mMakeReport, "MakeReport"));
    parameters.push_back(new ActivityParameter(9, FourCC("AliV"), &mAlignVertical, "AlignVertical"));
    parameters.push_back(new ActivityParameter(9, FourCC("AliH"), &mAlignHorizontal, "AlignHorizontal"));
    parameters.push_back(new ActivityParameter(9, FourCC("DBox"), &mBox, "Box"));
    parameters.push_back(new StepKernel::TemplateParameter(mOutputTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mReportTemplate, FourCC("RpTm"), "ReportTemplate"));
    mOpenSettings.AddParameters(parameters);
    mResolution.SetMinimumValue(10);
  }

  // A new step aligns the pages bottom right; an instance only constructed centres them.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mKind.SetSelectionIndex(0);
    mBox.SetSelectionIndex(0);
    mResolution.SetValue(kResolution);
    mDeleteMatching = 1;
    mMakeReport = 0;
    mAlignVertical.SetSelectionIndex(2);
    mAlignHorizontal.SetSelectionIndex(2);
    mOutputTemplate.SetupDefault();
    mReportTemplate.SetupDefault();
    mOpenSettings.SetupDefaults();
  }

private:
  VelGen::PopupDataModel mKind;
  VelGen::PopupDataModel mBox;
  StepKernel::IntegerProperty mResolution;
  int32_t mDeleteMatching = 1;
  int32_t mMakeReport = 0;
  VelGen::PopupDataModel mAlignVertical;
  VelGen::PopupDataModel mAlignHorizontal;
  StepKernel::Template mOutputTemplate;
  StepKernel::Template mReportTemplate;
  OpenPGFileSettings mOpenSettings;
};

} // namespace PagoraProcessor

void differenceActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DifferenceActivity>();
}
