#include "Framework/RegmarksSettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sBoxTable[] = {0, 1, 2, 3, 4, 5};
const char* const sBoxTableDescriptions[] = {"Current", "MediaBox", "CropBox", "BleedBox",
                                             "TrimBox", "ArtBox",   nullptr};
constexpr int32_t kCropBox = 2;

const int32_t sOutputTypeTable[] = {0, 1};
const char* const sOutputTypeDescriptions[] = {"For PS", "For PDF", nullptr};
constexpr int32_t kForPDF = 1;

const int32_t sUnitTable[] = {static_cast<int32_t>(FourCC("mm__")), static_cast<int32_t>(FourCC("cm__")),
                              static_cast<int32_t>(FourCC("inch"))};
const char* const sUnitTableDescriptions[] = {"mm", "cm", "inch", nullptr};

} // namespace

MarksSettings::MarksSettings()
  : MarksUseBox(0, sBoxTable, sBoxTableDescriptions), MarksOutputType(1, sOutputTypeTable, sOutputTypeDescriptions)
{
}

MarksSettings::~MarksSettings() = default;

void MarksSettings::SetupDefaults()
{
  MarksJobName = 1;
  MarksJobVersion = 0;
  MarksDateTime = 1;
  MarksSeparations = 1;
  MarksDistortion = 0;
  MarksDotgain = 0;
  MarksColorProfileName = 0;
  MarksVectorizeText = 0;
  MarksUseTextSettings = 0;
  MarksSetInsideBorders = 0;
  MarksCrop = 1;
  MarksRegistration = 1;
  MarksCentered = 0;
  MarksFile = 0;
  MarksCut = 0;
  MarksAdjustCropBox = 0;
  MarksAdjustMediaBox = 0;
  MarksOutputType.SetSelection(kForPDF);
  MarksUseBox.SetSelection(kCropBox);
}

int MarksSettings::getMargin() const
{
  const int margin = 3 * VelDB::getppi() / 8;
  if (MarksRegistration || MarksCrop)
    return margin;
  const bool anyText = MarksJobName || MarksJobVersion || MarksDateTime || MarksSeparations || MarksDistortion ||
                       MarksDotgain || MarksColorProfileName;
  if (!anyText || !MarksSetInsideBorders || MarksFile)
    return margin;
  return 0;
}

RegmarksSettings::RegmarksSettings() : MarksUnit(0, sUnitTable, sUnitTableDescriptions) {}

RegmarksSettings::~RegmarksSettings() = default;

void RegmarksSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  auto flag = [&parameters](const char* key, int32_t& member, const char* name) {
    parameters.push_back(new ActivityParameter(14, FourCC(key), &member, name));
  };
  flag("Mvec", MarksVectorizeText, "MarksVectorizeText");
  flag("Mtxs", MarksUseTextSettings, "MarksUseTextSettings");
  flag("Misb", MarksSetInsideBorders, "MarksSetInsideBorders");
  flag("Mreg", MarksRegistration, "MarksRegistration");
  flag("Mcen", MarksCentered, "MarksCentered");
  flag("Mcro", MarksCrop, "MarksCrop");
  flag("Mcut", MarksCut, "MarksCut");
  flag("Mjob", MarksJobName, "MarksJobName");
  flag("Mdat", MarksDateTime, "MarksDateTime");
  flag("Msep", MarksSeparations, "MarksSeparations");
  flag("Mcss", MarksColorProfileName, "MarksColorProfileName");
  flag("Mdis", MarksDistortion, "MarksDistortion");
  flag("Mdot", MarksDotgain, "MarksDotgain");
  flag("Mfil", MarksFile, "MarksFile");
  parameters.push_back(new ActivityParameter(18, FourCC("Mtex"), &MarksText, "MarksText"));
  parameters.push_back(new ActivityParameter(18, FourCC("Mfln"), &MarksFileName, "MarksFileName"));
  flag("Mver", MarksJobVersion, "MarksJobVersion");
  parameters.push_back(new ActivityParameter(16384, FourCC("MtxS"), &MarksTextSize, "MarksTextSize"));
  parameters.push_back(new ActivityParameter(18, FourCC("MtxF"), &MarksTextFont, "MarksTextFont"));
  parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &MarksUnit, "MarksUnit"));
  flag("Macb", MarksAdjustCropBox, "MarksAdjustCropBox");
  flag("Mamb", MarksAdjustMediaBox, "MarksAdjustMediaBox");
  parameters.push_back(new ActivityParameter(9, FourCC("MBox"), &MarksUseBox, "MarksUseBox"));
  parameters.push_back(new ActivityParameter(9, FourCC("MOTp"), &MarksOutputType, "MarksOutputType"));
}

void RegmarksSettings::SetupDefaults()
{
  MarksSettings::SetupDefaults();
  MarksTextFont.SetValue("Helvetica");
  MarksTextSize = VelSys::muldiv(6, VelDB::getppi(), 72);
  MarksUnit.SetSelection(FourCC("mm__"));
  MarksFileName.Reset();
  MarksText.SetValue(std::string());
}

void RegmarksSettings::SetupUnit() const
{
  const int32_t unit = MarksUnit.GetValue();
  if (unit == static_cast<int32_t>(FourCC("cm__")))
    VelGen::setuni(VelGen::kUnitCentimetre);
  else if (unit == static_cast<int32_t>(FourCC("inch")))
    VelGen::setuni(VelGen::kUnitInch);
  else
    VelGen::setuni(VelGen::kUnitMillimetre);
}

} // namespace PagoraProcessor
