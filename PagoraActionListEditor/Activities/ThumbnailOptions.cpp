#include "Activities/ThumbnailOptions.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

constexpr int32_t kDefaultResolution = 80;
constexpr int32_t kDefaultNoise = 3;

} // namespace

const int32_t ThumbnailOptions::sCompressionTable[] = {0, 1, 2, 3};
const char* const ThumbnailOptions::sCompressionDescriptions[] = {"Tiff", "High Quality JPEG", "Medium Quality JPEG",
                                                                  "High Compression JPEG", nullptr};
const int32_t ThumbnailOptions::sFileFormatTable[] = {0, 1};
const char* const ThumbnailOptions::sFileFormatDescriptions[] = {"Tiff or JPEG", "EPS", nullptr};
const int32_t ThumbnailOptions::sBoxTable[] = {0, 1, 2, 4, 3};
const char* const ThumbnailOptions::sBoxDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox",
                                                          nullptr};

ThumbnailOptions::ThumbnailOptions()
  : mCompression(0, sCompressionTable, sCompressionDescriptions),
    mOutputFileFormat(0, sFileFormatTable, sFileFormatDescriptions),
    mUseBox(0, sBoxTable, sBoxDescriptions),
    mResolution(kDefaultResolution),
    mNoise(kDefaultNoise),
    mTemplate("<file/>.tif", false, false)
{
  mResolution.SetMinimumValue(2);
  mNoise.SetMinimumValue(0);
  mNoise.SetMaximumValue(100);
  mNoise.mPercent = true;
}

void ThumbnailOptions::AddParameters(boost::ptr_vector<ActivityParameter>& parameters, bool withFileFormat)
{
  parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
  parameters.push_back(new ActivityParameter(18, FourCC("Nois"), &mNoise, "Noise"));
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  parameters.push_back(new ActivityParameter(9, FourCC("TCom"), &mCompression, "Compression"));
  if (withFileFormat)
    parameters.push_back(new ActivityParameter(9, FourCC("FFmt"), &mOutputFileFormat, "OutputFileFormat"));
  parameters.push_back(new ActivityParameter(9, FourCC("ABox"), &mUseBox, "UseBox"));
}

void ThumbnailOptions::SetupDefaults()
{
  mResolution.SetValue(kDefaultResolution);
  mCompression.SetSelection(0);
  mOutputFileFormat.SetSelection(0);
  mUseBox.SetSelection(0);
  mNoise.SetValue(kDefaultNoise);
  mTemplate.SetupDefault();
}

} // namespace PagoraProcessor
