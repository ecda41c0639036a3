#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FontSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/StationNumberSettings.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sNestedTextColor[] = {FourCC("NRgC"), FourCC("NRDC")};
const char* const sTextColorDescriptions[] = {"Registration Color", "Darkest Color", nullptr};

// 10 points in internal units.
int32_t DefaultTextSize()
{
  return VelSys::iround((10 * VelDB::getppi()) / 72);
}

} // namespace

class StationNumbersActivity : public ProcessorActivity {
public:
  StationNumbersActivity() : ProcessorActivity(FourCC("StNu"), "StationNumbers", 0), mTextSize(DefaultTextSize())
  {
    auto& parameters = GetParameters();
    for (const char* key :
         {"Nsta", "Ndir", "Nsna", "Nzig", "Nnu0", "Nnu1", "NnuT", "Nver", "Nhor", "Nori", "Nnum", "NStS"})
      parameters.push_back(mStationNumbers.NewParameter(FourCC(key)));
    parameters.push_back(new ActivityParameter(16384, FourCC("NTsz"), &mTextSize, "TextSize"));
    parameters.push_back(new ActivityParameter(9, FourCC("NTCo"), &mTextColor, "TextColor"));
    mFonts.AddParameters(parameters);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mFonts.SetupDefaults();
    mStationNumbers.SetupDefaults();
    mTextColor.SetSelection(FourCC("NRgC"));
    mTextSize = DefaultTextSize();
  }

private:
  StationNumberSettings mStationNumbers;
  int32_t mTextSize;
  VelGen::PopupDataModel mTextColor{0, sNestedTextColor, sTextColorDescriptions};
  FontSettings mFonts;
};

} // namespace PagoraProcessor

void stationNumbersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StationNumbersActivity>();
}
