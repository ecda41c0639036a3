#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sUnitTable[] = {FourCC("mm__"), FourCC("inch")};
const char* const sUnitTableDescriptions[] = {"mm", "inch", nullptr};

} // namespace

// Writes the document's picture list to a file. The default name has a blank before
// "_piclist" on purpose: stored lists rely on it.
class ExportPictureListActivity : public ProcessorActivity {
public:
  ExportPictureListActivity() : ProcessorActivity(FourCC("XPic"), "PictureList", 0), mTemplate("<file/> _piclist.picl", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(14, FourCC("Xmap"), &mAddMappedPicture, "AddMappedPicture"));
    parameters.push_back(new ActivityParameter(14, FourCC("BxIf"), &mAddBoxInfo, "AddBoxInfo"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mAddMappedPicture = 0;
    mAddBoxInfo = 1;
    mTemplate.SetupDefault();
    mUnit.SetSelection(FourCC("mm__"));
  }

private:
  int32_t mAddMappedPicture = 0;
  int32_t mAddBoxInfo = 1;
  StepKernel::Template mTemplate;
  VelGen::PopupDataModel mUnit{0, sUnitTable, sUnitTableDescriptions};
};

} // namespace PagoraProcessor

void exportPictureListActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ExportPictureListActivity>();
}
