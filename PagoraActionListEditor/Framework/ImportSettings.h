#pragma once
// How the processor imports a PostScript, EPS or PDF file: fonts, overprint, merging, vectorising
// of bitmaps, resolutions, linked EPS, TIFF and native files, OPI, separations, strokes, colour
// books and memory. The block always declares its 72 records.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class ImportSettings {
public:
  // 0 "Never", 1 "Most", 2 "Always".
  static const int32_t sVectorizeBitmapsTable[];
  static const char* const sVectorizeBitmapsDescriptions[];
  // 0 "Tiff", 1 lossless, then the JPEG qualities 100, 75 and 50.
  static const int32_t sImageFormatTable[];
  static const char* const sImageFormatDescriptions[];
  // 0 "Exact" to 3 "Coarse".
  static const int32_t sPrecisionTable[];
  static const char* const sPrecisionDescriptions[];
  // 0 "CVC", 1 "CV", 2 "C", 3 "HC".
  static const int32_t sConvertCVCTable[];
  static const char* const sConvertCVCDescriptions[];
  // 0 "Until Selected", 1 "First and Selected", 2 "Selected Only".
  static const int32_t sPreviousPagesTable[];
  static const char* const sPreviousPagesDescription[];
  // 0 "ppi", 1 "ppcm".
  static const int32_t sUnitTable[];
  static const char* const sUnitDescriptions[];

  // Flags and popups on their defaults; the numbers and texts empty (0) until SetupDefaults.
  ImportSettings();
  ImportSettings(const ImportSettings&) = delete;
  ImportSettings& operator=(const ImportSettings&) = delete;

  // The 72 records in their stored order; the three resolution units are not among them.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // Every value to its default and the three units to "ppi". The texts whose default is empty
  // announce a change even when they were empty already.
  void SetupDefaults();

  int32_t UseStandardFonts = 0;
  int32_t RecognizeGradations = 1;
  int32_t ForceOverprint = 0;
  int32_t IgnoreOverprint = 0;
  int32_t MergeEqualPaths = 0;
  int32_t ImportSeparated = 0;
  int32_t OpiSwap = 0;
  int32_t ClipText = 1;
  VelGen::PopupDataModel Vectorize;
  int32_t MergeEqualLayers = 0;
  int32_t RulerTopLeft = 0;
  int32_t MultiplePageOffset = 0;
  StepKernel::DoubleProperty TiffResolution;
  int32_t DetectImageResolutions = 1;
  StepKernel::DoubleProperty ShadingResolution;
  StepKernel::StringDataEntry SampleExtension;
  StepKernel::StringDataEntry HiResExtension;
  int32_t ConvertAllCustomColors = 0;
  int32_t ConvertOtherCustomColors = 0;
  StepKernel::IntegerProperty Memory;
  StepKernel::StringDataEntry WantedPage;
  StepKernel::StringDataEntry SkipLinkExtension;
  StepKernel::StringDataEntry ImportExtension;
  int32_t IgnorePageCommands = 0;
  int32_t MakeInternal = 0;
  StepKernel::StringDataEntry PlaceLinkExtension;
  // Each of the three link choices (place, import, skip) has exactly one flag on.
  int32_t EPSPlaceAll = 0;
  int32_t EPSImportAll = 0;
  int32_t EPSSkipAll = 1;
  int32_t TiffPlaceAll = 0;
  int32_t TiffImportAll = 0;
  int32_t TiffSkipAll = 1;
  int32_t VexoLinkSkipAll = 0;
  int32_t VexoLinkImportAll = 0;
  int32_t VexoLinkPlaceAll = 1;
  int32_t Channel5IntoOpacity = 0;
  StepKernel::StringDataEntry OPIExcludeFolder;
  StepKernel::StringDataEntry SampleFolder;
  StepKernel::StringDataEntry HiResFolder;
  VelGen::PopupDataModel TIFFJPEGCompression;
  int32_t BWIntoOpacity = 0;
  int32_t GrayIntoOpacity = 0;
  int32_t InvertOpacity = 0;
  int32_t OPIOriginalName = 0;
  StepKernel::StringDataEntry OPIOpacityExtension;
  StepKernel::StringDataEntry OPI5ChannelOpaExtension;
  VelGen::PopupDataModel VectorizePrecision;
  int32_t OnePage = 0;
  int32_t SingleSeparation = 0;
  int32_t KeepStrokes = 1;
  int32_t StrokeHairlines = 0;
  StepKernel::DoubleProperty HairlinesStrokesWidth;
  StepKernel::StringDataEntry SingleSeparationName;
  int32_t RemoveSeparation = 0;
  int32_t UseClippingPath = 0;
  int32_t DeleteUnusedSeps = 0;
  int32_t BlendOptimize = 0;
  StepKernel::DoubleProperty BlendsResolution;
  int32_t InterpolateShadingsTo300 = 0;
  int32_t ConvertCVC = 0;
  VelGen::PopupDataModel ConvertCVCTo;
  int32_t Hexachrome = 0;
  int32_t RecognizeShadings = 1;
  int32_t KeepScreening = 0;
  int32_t FailMissingFont = 1;
  int32_t FailCourier = 1;
  StepKernel::IntegerProperty FontMemory;
  int32_t RecognizeTiffChannels = 1;
  int32_t EnablePsinColorBook = 0;
  VelGen::PopupDataModel PreviousPages;
  int32_t ImportCADLines = 1;
  int32_t StrokeCADLines = 0;

  // How an editor shows the three resolutions; never stored.
  VelGen::PopupDataModel TiffResolutionUnit;
  VelGen::PopupDataModel ShadingResolutionUnit;
  VelGen::PopupDataModel BlendsResolutionUnit;
};

} // namespace PagoraProcessor
