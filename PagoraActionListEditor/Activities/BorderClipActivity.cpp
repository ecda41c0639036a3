#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

class BorderClipActivity : public ProcessorActivity {
public:
  BorderClipActivity() : ProcessorActivity(VelSys::FourCC("BorC"), "BorderClip", 0x80)
  {
    GetParameters().push_back(new ActivityParameter(9, VelSys::FourCC("CuBo"), &mBox, "Box"));
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBox.SetSelection(0);
    mApplyOnAll = 1;
  }

private:
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void BorderClipActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::BorderClipActivity>();
}
