#include "Framework/InputColorMgmtSettings.h"

#include "Framework/OutputColorMgmtSettings.h"
#include "Framework/ParameterDeclarations.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

const int32_t InputColorMgmtSettings::sCMYKTable[] = {0, 1, 2, 3};
const char* const InputColorMgmtSettings::sCMYKDescriptions[] = {
  "No Conversion", "Use Default Profile", "Use Embedded Profile", "Use Embedded or Default Profile", nullptr};
const int32_t InputColorMgmtSettings::sRGBTable[] = {0, 1, 2, 3};
const char* const InputColorMgmtSettings::sRGBDescriptions[] = {
  "PostScript Conversion", "Use Default Profile", "Use Embedded Profile", "Use Embedded or Default Profile",
  nullptr};
const int32_t InputColorMgmtSettings::sColorsTable[] = {0, 1, 2};
const char* const InputColorMgmtSettings::sColorsDescriptions[] = {"Apply Profile", "Preserve Solids",
                                                                    "Preserve All", nullptr};
const int32_t InputColorMgmtSettings::sEmbeddedProfileTable[] = {1, 0};
const char* const InputColorMgmtSettings::sEmbeddedProfileDescriptions[] = {"Use the embedded profile",
                                                                             "Override embedded profile", nullptr};

InputColorMgmtSettings::InputColorMgmtSettings()
  : CMYKLineart(0, sCMYKTable, sCMYKDescriptions), CMYKImages(0, sCMYKTable, sCMYKDescriptions),
    RGBLineart(0, sRGBTable, sRGBDescriptions), RGBImages(0, sRGBTable, sRGBDescriptions),
    RenderingIntent(0, OutputColorMgmtSettings::sRenderingIntentTable,
                    OutputColorMgmtSettings::sRenderingIntentDescriptions),
    Blacks(0, sColorsTable, sColorsDescriptions), SingleSeparation(0, sColorsTable, sColorsDescriptions),
    MixedColors(0, sColorsTable, sColorsDescriptions),
    EmbeddedProfile(0, sEmbeddedProfileTable, sEmbeddedProfileDescriptions)
{
}

void InputColorMgmtSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  DeclareProperty(parameters, "Pcrp", ImportRGBProfile, "ImportRGBProfile");
  DeclareProperty(parameters, "Pccp", ImportCMYKProfile, "ImportCMYKProfile");
  DeclareFlag(parameters, "Povp", OverrideColorManagementSettings, "OverrideColorManagementSettings");
  DeclareProperty(parameters, "Pcri", PlaceRGBProfile, "PlaceRGBProfile");
  DeclareProperty(parameters, "Pcgi", PlaceGrayProfile, "PlaceGrayProfile");
  DeclareProperty(parameters, "Pcci", PlaceCMYKProfile, "PlaceCMYKProfile");
  DeclarePopup(parameters, "Pcem", EmbeddedProfile, "EmbeddedProfile");
  DeclareFlag(parameters, "Pcpu", EnableColorManagement, "EnableColorManagement");
  // Stored without the "s" the document-open block writes.
  DeclareProperty(parameters, "Pcmg", ColorSettingsFile, "PagoraColorSettingFile");
  DeclareProperty(parameters, "Pcws", WorkingSpaceProfile, "WorkingSpaceProfile");
  DeclarePopup(parameters, "PcIm", CMYKImages, "CMYKImages");
  DeclarePopup(parameters, "PcLi", CMYKLineart, "CMYKLineart");
  DeclarePopup(parameters, "PrIm", RGBImages, "RGBImages");
  DeclarePopup(parameters, "PrLi", RGBLineart, "RGBLineart");
  DeclarePopup(parameters, "PcBl", Blacks, "Blacks");
  DeclarePopup(parameters, "PcSo", SingleSeparation, "SingleSeparation");
  DeclarePopup(parameters, "PcMi", MixedColors, "MixedColors");
  DeclarePopup(parameters, "PNPr", RenderingIntent, "RenderingIntent");
}

void InputColorMgmtSettings::SetupDefaults()
{
  EnableColorManagement = 0;
  OverrideColorManagementSettings = 0;
  for (VelGen::PopupDataModel* popup : {&CMYKLineart, &CMYKImages, &RGBLineart, &RGBImages, &RenderingIntent, &Blacks,
                                        &SingleSeparation, &MixedColors, &EmbeddedProfile})
    popup->SetSelection(0);
  for (StepKernel::FileProperty* file : {&ColorSettingsFile, &ImportRGBProfile, &ImportCMYKProfile, &PlaceRGBProfile,
                                         &PlaceGrayProfile, &PlaceCMYKProfile, &WorkingSpaceProfile})
    file->Reset();
}

void InputColorMgmtSettings::AssignValues(const InputColorMgmtSettings& other)
{
  EnableColorManagement = other.EnableColorManagement;
  OverrideColorManagementSettings = other.OverrideColorManagementSettings;
  CMYKLineart = other.CMYKLineart;
  CMYKImages = other.CMYKImages;
  RGBLineart = other.RGBLineart;
  RGBImages = other.RGBImages;
  RenderingIntent = other.RenderingIntent;
  Blacks = other.Blacks;
  SingleSeparation = other.SingleSeparation;
  MixedColors = other.MixedColors;
  EmbeddedProfile = other.EmbeddedProfile;
  ColorSettingsFile = other.ColorSettingsFile;
  ImportRGBProfile = other.ImportRGBProfile;
  ImportCMYKProfile = other.ImportCMYKProfile;
  PlaceRGBProfile = other.PlaceRGBProfile;
  PlaceGrayProfile = other.PlaceGrayProfile;
  PlaceCMYKProfile = other.PlaceCMYKProfile;
  WorkingSpaceProfile = other.WorkingSpaceProfile;
}

} // namespace PagoraProcessor
