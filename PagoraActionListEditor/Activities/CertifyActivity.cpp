#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

#include <array>
#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

struct TextField {
  const char* key;
  const char* name;
};

// In member order; "Username" first.
constexpr std::array<TextField, 13> kTextFields = {{
  {"C.un", "Username"},
  {"C.dp", "Company"},
  {"C.st", "Street"},
  {"C.ci", "City"},
  {"C.St", "State"},
  {"C.pc", "PostalCode"},
  {"C.co", "Country"},
  {"C.ph", "Phone"},
  {"C.fx", "Fax"},
  {"C.em", "Email"},
  {"C.me", "Message"},
  {"C.su", "ShortUsername"},
  {"C.c1", "SessionComment"},
}};

constexpr const char* kDefaultUsername = "Orbelle Engine";

} // namespace

// Switches certified-PDF recording on and names who is responsible for it.
class CertifyActivity : public ProcessorActivity {
public:
  CertifyActivity() : ProcessorActivity(FourCC("CPDF"), "Certify", 0)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("C.on"), &mCertifyOn, "CertifyOn"));
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
      parameters.push_back(new ActivityParameter(18, FourCC(kTextFields[i].key), &mTexts[i], kTextFields[i].name));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mCertifyOn = 0;
    mTexts[0].SetString(VelSys::Uni16StringFromUTF8(kDefaultUsername));
    for (std::size_t i = 1; i < mTexts.size(); ++i)
      mTexts[i].SetString(Uni16String());
  }

private:
  int32_t mCertifyOn = 0;
  std::array<StepKernel::StringDataEntry, kTextFields.size()> mTexts;
};

} // namespace PagoraProcessor

void certifyActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CertifyActivity>();
}
