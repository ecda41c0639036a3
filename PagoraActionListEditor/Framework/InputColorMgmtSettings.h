#pragma once
// How the processor colour-manages what it imports and the pictures it places: colour
// management on or off, a colour-settings file, whether this block's settings override it, the
// import, place and working-space profiles, the conversion of images and line art, the handling
// of CMYK line art and the picture's embedded profile.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class InputColorMgmtSettings {
public:
  // 0 "No Conversion", 1 "Use Default Profile", 2 "Use Embedded Profile", 3 "Use Embedded or
  // Default Profile".
  static const int32_t sCMYKTable[];
  static const char* const sCMYKDescriptions[];
  // As the CMYK table, but 0 is "PostScript Conversion".
  static const int32_t sRGBTable[];
  static const char* const sRGBDescriptions[];
  // 0 "Apply Profile", 1 "Preserve Solids", 2 "Preserve All".
  static const int32_t sColorsTable[];
  static const char* const sColorsDescriptions[];
  // 1 "Use the embedded profile" first, then 0 "Override embedded profile".
  static const int32_t sEmbeddedProfileTable[];
  static const char* const sEmbeddedProfileDescriptions[];
  // The rendering intents are those of the output block (0, 4, 2, 3, 1).

  // Both flags off, every popup on its first item (so the embedded profile is used), no files.
  InputColorMgmtSettings();
  InputColorMgmtSettings(const InputColorMgmtSettings&) = delete;
  InputColorMgmtSettings& operator=(const InputColorMgmtSettings&) = delete;

  // The 18 records, 'Pcrp' to 'PNPr', in their stored order.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // Both flags off, every popup on value 0 (so the embedded profile is overridden), no files.
  void SetupDefaults();

  // Copies every value of `other`, as a settings window's snapshot does.
  void AssignValues(const InputColorMgmtSettings& other);

  int32_t EnableColorManagement = 0;
  int32_t OverrideColorManagementSettings = 0;
  VelGen::PopupDataModel CMYKLineart;
  VelGen::PopupDataModel CMYKImages;
  VelGen::PopupDataModel RGBLineart;
  VelGen::PopupDataModel RGBImages;
  VelGen::PopupDataModel RenderingIntent;
  VelGen::PopupDataModel Blacks;
  VelGen::PopupDataModel SingleSeparation;
  VelGen::PopupDataModel MixedColors;
  VelGen::PopupDataModel EmbeddedProfile;
  StepKernel::FileProperty ColorSettingsFile;
  StepKernel::FileProperty ImportRGBProfile;
  StepKernel::FileProperty ImportCMYKProfile;
  StepKernel::FileProperty PlaceRGBProfile;
  StepKernel::FileProperty PlaceGrayProfile;
  StepKernel::FileProperty PlaceCMYKProfile;
  StepKernel::FileProperty WorkingSpaceProfile;
};

} // namespace PagoraProcessor
