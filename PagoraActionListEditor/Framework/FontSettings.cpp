#include "Framework/FontSettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

namespace PagoraProcessor {

namespace {

constexpr const char* kPSDefaultFonts = "PS default fonts";

const int32_t sEncodingTable[] = {0, 1, 2};
const char* const sEncodingDescriptions[] = {"Standard", "Macintosh", "Windows", nullptr};

} // namespace

void FontSettings::FontFolderList::SetupDefaults()
{
  Clear();
  AddFolder(VelSys::FileSpecURL(kPSDefaultFonts, true));
}

FontSettings::FontSettings() : mEncoding(0, sEncodingTable, sEncodingDescriptions) {}

void FontSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  using VelSys::FourCC;
  parameters.push_back(new ActivityParameter(14, FourCC("PFDl"), &mDelayedLoad, "FontFolderDelayedLoad"));
  parameters.push_back(new ActivityParameter(18, FourCC("Affn"), &mFontFolders, "FontFolders"));
  parameters.push_back(new ActivityParameter(9, FourCC("PFFe"), &mEncoding, "FontFolderTTEncoding"));
}

void FontSettings::SetupDefaults()
{
  mDelayedLoad = 1;
  mFontFolders.SetupDefaults();
  mEncoding.SetSelection(0);
}

bool FontSettings::IsPSDefaultFonts(const StepKernel::FileProperty& folder)
{
  return VelSys::Uni16CharCompareWithOptions(VelSys::Uni16StringFromUTF8(folder.GetGenericPath()),
                                             VelSys::Uni16StringFromUTF8(kPSDefaultFonts),
                                             VelSys::kCompareIgnoreCase) == 0;
}

} // namespace PagoraProcessor
