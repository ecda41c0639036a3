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

const StepKernel::SeparationNameProperty sReorderSeparation;
const VelGen::PreferenceEntry sReorderSeparationsDescriptions[] = {
  {-1, 18, &sReorderSeparation, FourCC("ROLi"), "Name"},
  {0, 5, nullptr, 0, nullptr},
};

const char* const kDefaultOrder[] = {"Cyan", "Magenta", "Yellow", "Black", "Pantone*"};

} // namespace

class ReorderSeparationsActivity : public ProcessorActivity {
public:
  // The separation names in the wanted order; patterns such as "Pantone*" are allowed.
  class SeparationList : public NameRowList {
  public:
    SeparationList() : NameRowList(sReorderSeparationsDescriptions, FourCC("pnam")) {}
  };

  ReorderSeparationsActivity() : ProcessorActivity(FourCC("ROSP"), "ReorderSeparations", 0)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ROLi"), &mOrderList, "OrderList"));
    parameters.push_back(new ActivityParameter(14, FourCC("Reve"), &mReverseOrder, "ReverseOrder"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mOrderList.Clear();
    for (const char* name : kDefaultOrder)
      mOrderList.Append(VelSys::Uni16StringFromUTF8(name));
    mReverseOrder = 0;
  }

private:
  SeparationList mOrderList;
  int32_t mReverseOrder = 0;
};

} // namespace PagoraProcessor

void reorderSeparationsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ReorderSeparationsActivity>();
}
