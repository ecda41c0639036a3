#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

const int32_t sCreateNewObjectsTable[] = {1, 2};
const char* const sCreateNewObjectsTableDescriptions[] = {"In front of selection", "On top", nullptr};
constexpr int32_t kOnTop = 2;

} // namespace

class UniteActivity : public ProcessorActivity {
public:
  UniteActivity() : ProcessorActivity(VelSys::FourCC("Unit"), "Unite", 0x80)
  {
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
    GetParameters().push_back(new ActivityParameter(9, VelSys::FourCC("Wher"), &mCreateNewObjects, "Create new objects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mApplyOnAll = 1;
    mCreateNewObjects.SetSelection(kOnTop);
  }

private:
  int32_t mApplyOnAll = 1;
  VelGen::PopupDataModel mCreateNewObjects{1, sCreateNewObjectsTable, sCreateNewObjectsTableDescriptions};
};

} // namespace PagoraProcessor

void UniteActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::UniteActivity>();
}
