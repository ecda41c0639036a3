#include "Framework/GeometrySettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

const int32_t kPageBoxValues[] = {0, 1, 2, 4, 3};
const char* const kPageBoxDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

void AddApplyOnAllParameter(boost::ptr_vector<ActivityParameter>& parameters, int32_t* applyOnAll)
{
  parameters.push_back(new ActivityParameter(14, VelSys::FourCC("AAll"), applyOnAll, "OnAllObjects"));
}

int32_t MillimetresToUnits(double millimetres)
{
  const double unitsPerMillimetre = VelDB::getppi() / 25.4;
  return static_cast<int32_t>(millimetres * unitsPerMillimetre);
}

} // namespace PagoraProcessor
