#pragma once
// How the server colour-manages output: an override flag that puts this block's settings in
// force, the press and proofer CMYK profiles, the rendering intent and the handling of line art.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class OutputColorMgmtSettings {
public:
  // 0 "Apply Profile", 1 "Leave Black Unchanged", 2 "Leave Unchanged".
  static const int32_t sLineartTable[];
  static const char* const sLineartDescriptions[];
  // 0 "Default", 4, 2, 3, 1 "Perceptual": list order is not value order.
  static const int32_t sRenderingIntentTable[];
  static const char* const sRenderingIntentDescriptions[];

  // Flag 0, both popups on value 0, no profiles.
  OutputColorMgmtSettings();

  // 'Pcge', 'Pcou', 'Pcrn', 'Povo', 'PcoL', in this order.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // The values the constructor gives.
  void SetupDefaults();

  int32_t OverrideColorSettings = 0;
  VelGen::PopupDataModel LineArtOutput;
  VelGen::PopupDataModel RenderingIntent;
  StepKernel::FileProperty PressColorProfile;
  StepKernel::FileProperty ProoferColorProfile;
};

} // namespace PagoraProcessor
