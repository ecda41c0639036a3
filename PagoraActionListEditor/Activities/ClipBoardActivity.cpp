#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// 0 ("Cut") is an action like the others, not the absence of one.
const int32_t sActionTable[] = {0, 1, 2, 3};
const char* const sActionTableDescriptions[] = {"Cut", "Copy", "Paste", "Clear", nullptr};

} // namespace

class ClipBoardActivity : public ProcessorActivity {
public:
  ClipBoardActivity()
    : ProcessorActivity(FourCC("ClpB"), "ClipBoard", 0x80), mAction(1, sActionTable, sActionTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Acti"), &mAction, "Action"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mAction.SetSelection(1);
    mApplyOnAll = 1;
  }

private:
  VelGen::PopupDataModel mAction;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void ClipBoardActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ClipBoardActivity>();
}
