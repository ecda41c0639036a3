#pragma once
// The parameters that the thumbnail and print-check activities share: a raster image of one
// page box, with an output format choice (Tiff/JPEG or EPS) in the print check only.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace Halix {
class ActivityPane;
}
namespace VelUI {
class VelUILayout;
}

namespace PagoraProcessor {

class ThumbnailOptions {
public:
  // The values 0 "Tiff" to 3 "High Compression JPEG".
  static const int32_t sCompressionTable[];
  static const char* const sCompressionDescriptions[];
  // 0 "Tiff or JPEG", 1 "EPS".
  static const int32_t sFileFormatTable[];
  static const char* const sFileFormatDescriptions[];
  // MediaBox 0, CropBox 1, BleedBox 2, TrimBox 4, ArtBox 3: list order is not value order.
  static const int32_t sBoxTable[];
  static const char* const sBoxDescriptions[];

  ThumbnailOptions();

  // 'Reso', 'Nois', 'Tmpl', 'TCom', ('FFmt' with the file format), 'ABox'.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters, bool withFileFormat);
  void SetupDefaults();
  // The rows of both panes (the format row with the file format), built under the localisation
  // setup the pane pushed on its window.
  VelUI::VelUILayout* CreatePaneLayout(Halix::ActivityPane& pane, bool withFileFormat);

  VelGen::PopupDataModel mCompression;
  VelGen::PopupDataModel mOutputFileFormat;
  VelGen::PopupDataModel mUseBox;
  StepKernel::IntegerProperty mResolution;
  StepKernel::IntegerProperty mNoise;
  StepKernel::Template mTemplate;
};

} // namespace PagoraProcessor
