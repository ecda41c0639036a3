#pragma once
// The transparency-flattening settings that several activities embed. The two resolutions are
// always held in pixels per inch; the unit only says how an editor shows them.
#include "StepKernel/ActivityParameterList.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class FlattenerSettings {
public:
  // Unit "ppi", 150 and 2400 pixels per inch, noise 1, opacity channels vectorized, no
  // no-noise range.
  FlattenerSettings();

  // One process-wide record with the initial values, made on the first call.
  static FlattenerSettings& Instance();

  VelGen::PopupDataModel mResolutionUnit;  // 0 "ppi", 1 "ppcm"
  double mResolution = 150.0;
  double mMaxResolution = 2400.0;
  int32_t mNoise = 1;
  int32_t mVectorizeOpacityChannels = 1;
  int32_t mNoNoiseRange = 0;
  double mNoNoiseStart = 0.0;
  double mNoNoiseEnd = 0.0;
};

class FlattenOptions : public FlattenerSettings {
public:
  // 'FlRe', 'FlMR', 'FlNo', 'FlUn', 'FlNr', 'FlNs', 'FlNe', 'FVCT', in this order. The records
  // point into this block, which must live as long as the list.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // The values the constructor gives.
  void SetupDefaults();
};

} // namespace PagoraProcessor
