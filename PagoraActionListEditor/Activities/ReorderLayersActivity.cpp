#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/NameRowList.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::LayerNameProperty sReorderLayer;
const VelGen::PreferenceEntry sReorderLayersDescriptions[] = {
  {-1, 18, &sReorderLayer, FourCC("ROLi"), "Name"},
  {0, 5, nullptr, 0, nullptr},
};

} // namespace

class ReorderLayersActivity : public ProcessorActivity {
public:
  // The layer names in the wanted order; patterns such as "*" are allowed.
  class LayerList : public NameRowList {
  public:
    LayerList() : NameRowList(sReorderLayersDescriptions, FourCC("pnam")) {}
  };

  ReorderLayersActivity() : ProcessorActivity(FourCC("ROLY"), "CreateLayer", 0)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ROLi"), &mOrderList, "OrderList"));
    parameters.push_back(new ActivityParameter(14, FourCC("IgnC"), &mIgnoreCase, "IgnoreCase"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mOrderList.Clear();
    mOrderList.Append(VelSys::Uni16StringFromUTF8("*"));
    mIgnoreCase = 1;
  }

private:
  LayerList mOrderList;
  int32_t mIgnoreCase = 1;
};

} // namespace PagoraProcessor

void ReorderLayersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ReorderLayersActivity>();
}
