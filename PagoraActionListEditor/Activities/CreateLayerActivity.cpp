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

const int32_t sPositionTable[] = {static_cast<int32_t>(FourCC("LTop")), static_cast<int32_t>(FourCC("LBot"))};
const char* const sPositionDescriptions[] = {"Top", "Bottom", nullptr};

} // namespace

class CreateLayerActivity : public ProcessorActivity {
public:
  CreateLayerActivity()
    : ProcessorActivity(FourCC("CrLa"), "CreateLayer", 0x80), mTemplate("Layer <file/>", false),
      mPosition(0, sPositionTable, sPositionDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(14, FourCC("MvSl"), &mMoveSelections, "MoveSelections"));
    parameters.push_back(new ActivityParameter(9, FourCC("LPos"), &mPosition, "Position"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mTemplate.SetupDefault();
    mMoveSelections = 0;
    mPosition.SetSelection(FourCC("LTop"));
    mApplyOnAll = 1;
  }

private:
  int32_t mApplyOnAll = 1;
  StepKernel::NameTemplate mTemplate;
  int32_t mMoveSelections = 0;
  VelGen::PopupDataModel mPosition;
};

} // namespace PagoraProcessor

void CreateLayerActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CreateLayerActivity>();
}
