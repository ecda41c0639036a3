#include "Framework/OutputColorMgmtSettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

using VelSys::FourCC;

const int32_t OutputColorMgmtSettings::sLineartTable[] = {0, 1, 2};
const char* const OutputColorMgmtSettings::sLineartDescriptions[] = {"Apply Profile", "Leave Black Unchanged",
                                                                      "Leave Unchanged", nullptr};
const int32_t OutputColorMgmtSettings::sRenderingIntentTable[] = {0, 4, 2, 3, 1};
const char* const OutputColorMgmtSettings::sRenderingIntentDescriptions[] = {
  "Default", "Absolute Colometric", "Relative Colometric", "Saturation", "Perceptual", nullptr};

OutputColorMgmtSettings::OutputColorMgmtSettings()
  : LineArtOutput(0, sLineartTable, sLineartDescriptions),
    RenderingIntent(0, sRenderingIntentTable, sRenderingIntentDescriptions)
{
}

void OutputColorMgmtSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  parameters.push_back(new ActivityParameter(18, FourCC("Pcge"), &PressColorProfile, "PressColorProfile"));
  parameters.push_back(new ActivityParameter(18, FourCC("Pcou"), &ProoferColorProfile, "ProoferColorProfile"));
  parameters.push_back(new ActivityParameter(9, FourCC("Pcrn"), &RenderingIntent, "RenderingIntent"));
  parameters.push_back(new ActivityParameter(14, FourCC("Povo"), &OverrideColorSettings, "OverrideColorSettings"));
  parameters.push_back(new ActivityParameter(9, FourCC("PcoL"), &LineArtOutput, "LineArtOutput"));
}

void OutputColorMgmtSettings::SetupDefaults()
{
  OverrideColorSettings = 0;
  LineArtOutput.SetSelection(0);
  RenderingIntent.SetSelection(0);
  PressColorProfile.Reset();
  ProoferColorProfile.Reset();
}

} // namespace PagoraProcessor
