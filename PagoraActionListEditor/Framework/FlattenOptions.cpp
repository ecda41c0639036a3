#include "Framework/FlattenOptions.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

const int32_t sResolutionUnitTable[] = {0, 1};
const char* const sResolutionUnitDescriptions[] = {"ppi", "ppcm", nullptr};

} // namespace

FlattenerSettings::FlattenerSettings() : mResolutionUnit(0, sResolutionUnitTable, sResolutionUnitDescriptions) {}

FlattenerSettings& FlattenerSettings::Instance()
{
  static FlattenerSettings settings;
  return settings;
}

void FlattenOptions::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  using VelSys::FourCC;
  parameters.push_back(new ActivityParameter(2, FourCC("FlRe"), &mResolution, "FlatteningResolution"));
  parameters.push_back(new ActivityParameter(2, FourCC("FlMR"), &mMaxResolution, "FlatteningMaxResolution"));
  parameters.push_back(new ActivityParameter(0, FourCC("FlNo"), &mNoise, "FlatteningNoise"));
  parameters.push_back(new ActivityParameter(9, FourCC("FlUn"), &mResolutionUnit, "FlatteningUnit"));
  parameters.push_back(new ActivityParameter(14, FourCC("FlNr"), &mNoNoiseRange, "FlatteningNoNoiseRange"));
  parameters.push_back(new ActivityParameter(2, FourCC("FlNs"), &mNoNoiseStart, "FlatteningNoNoiseStart"));
  parameters.push_back(new ActivityParameter(2, FourCC("FlNe"), &mNoNoiseEnd, "FlatteningNoNoiseEnd"));
  parameters.push_back(
    new ActivityParameter(14, FourCC("FVCT"), &mVectorizeOpacityChannels, "FlatteningVectorizeOpacityChannels"));
}

void FlattenOptions::SetupDefaults()
{
  mResolutionUnit.SetSelection(0);
  mResolution = 150.0;
  mMaxResolution = 2400.0;
  mNoise = 1;
  mVectorizeOpacityChannels = 1;
  mNoNoiseRange = 0;
  mNoNoiseStart = 0.0;
  mNoNoiseEnd = 0.0;
}

} // namespace PagoraProcessor
