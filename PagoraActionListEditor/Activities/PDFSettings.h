#pragma once
// The PDF options of the PDF output activity, kept per flavour: each flavour has factory
// defaults, and the record derives the lowest PDF version its options need.
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class PDFSettings {
public:
  enum Flavour : int32_t {
    kCustom = 0,
    kPress = 1,
    kViewing = 2,
    kReader = 3,
    kJDF = 5,
    kNormalized = 7,
    kSeparated = 8,
    kNormalizedEmbedded = 9,
  };
  // Values of mCompatibility.
  static constexpr int32_t kPDF14 = 0;
  static constexpr int32_t kPDF13 = 1;
  static constexpr int32_t kPDF15 = 2;
  // Values of mLinkType.
  static constexpr int32_t kLinkNone = 0;
  static constexpr int32_t kLinkOPI = 1;
  static constexpr int32_t kLinkVexo = 2;

  // 0 "Turn right", 1 "Portrait", 2 "Turn left", 3 "Upside down".
  static const int32_t sOrientationValues[];
  static const char* const sOrientationDescriptions[];
  // 0 "Continuous", 1 "Reset for each external file".
  static const int32_t sScreenRegistrationValues[];
  static const char* const sScreenRegistrationDescriptions[];

  // Flavour 1 with the common defaults (not the Press values).
  PDFSettings();

  // Every field but the flavour, which no defaults operation writes.
  void SetCommonDefaults();
  void SetCustomFlavourDefaults();
  void SetPressFlavourDefaults();
  void SetViewingFlavourDefaults();
  void SetReaderFlavourDefaults();
  void SetJDFFlavourDefaults();
  void SetNormalizedFlavourDefaults();
  void SetSeparatedFlavourDefaults();
  void SetNormalizedEmbeddedFlavourDefaults();
  // The factory defaults of flavour 0 to 9 (4 and 6, obsolete, take the Press values); any
  // other number changes nothing.
  void ResetFlavourToFactoryDefaults(int flavour);

  bool RequiresToBeAtLeastPDF15() const { return IncludeLayers != 0; }
  bool RequiresToBeAtLeastPDF14() const { return EnableFlattening == 0 || NormalizedOutput != 0; }
  // Applies the rules of the JDF and Reader flavours, then derives mCompatibility.
  void VerifyCompatibility();

  double GetUIDistortionV() const { return VerticalDistortion; }
  double GetUIDistortionH() const { return HorizontalDistortion; }
  // Normalized output is never distorted; the entered values stay.
  double GetInternalDistortionV() const { return NormalizedOutput ? 0.0 : VerticalDistortion; }
  double GetInternalDistortionH() const { return NormalizedOutput ? 0.0 : HorizontalDistortion; }

  int32_t Flavour = kPress;
  int32_t CompressPages = 1;
  int32_t OutputGradientsAsImages = 0;
  int32_t IncludeRGBPreviewOfImages = 0;
  int32_t CertifiedEnabled = 0;
  int32_t CertifiedIncrementalSave = 0;
  int32_t CertifiedUseEmbeddedProfile = 0;
  VelGen::PopupDataModel Orientation;
  double VerticalDistortion = 0.0;
  double HorizontalDistortion = 0.0;
  int32_t Mirror = 0;
  int32_t EnableDotgain = 0;
  int32_t UseColormanagement = 0;
  int32_t UseSeparationDisabler = 0;
  int32_t CertifyInkCoverage = 0;
  int32_t mLinkType = kLinkNone;
  int32_t EmbedImages = 1;
  int32_t CopyLinksToOutput = 0;
  int32_t ImageClipping = 1;
  int32_t OutputFullyTransparentObjects = 0;
  int32_t NormalizedOutput = 0;
  int32_t AddAllPageBoxes = 0;
  int32_t SeparatedOutput = 0;
  int32_t OptimizeWhiteObjects = 0;
  int32_t CompositeOnPageOne = 0;
  int32_t MaxPathSize = 500000;
  int32_t DownsampleResolution = 144;
  int32_t UseDownsampling = 0;
  int32_t UseAveraging = 1;
  int32_t DownsampleFromPPI = 216;
  int32_t DownsampleUseMinimum = 0;
  int32_t DownsamplingFor1BitImages = 1;
  int32_t mCompatibility = kPDF14;
  int32_t VectorizeText = 0;
  int32_t SubsetThreshhold = 100;
  int32_t AddNotes = 0;
  int32_t AddThumbnail = 0;
  int32_t AddNonPrintingLayers = 1;
  int32_t UsePictureCache = 1;
  int32_t AddRegistrationMarks = 0;
  int32_t GenerateJDF = 0;
  int32_t JDFCopyPDF = 0;
  int32_t JDFCollectMarks = 0;
  int32_t EnableFlattening = 0;
  int32_t FlattenOverprints = 0;
  int32_t FlattenBlackOverprint = 0;
  int32_t ForceOpaqueSeparationsToKnockout = 0;
  int32_t VectorizeOpacity = 0;
  int32_t IgnorePlacedOverprints = 1;
  int32_t MaxSizeEnabled = 0;
  int32_t MaxSize = 5000;  // kilobytes
  int32_t IncludeStandardPreview = 1;
  int32_t IncludePreview = 1;
  int32_t IncludeSeparatedPreview = 0;
  int32_t PreviewAntiAliasing = 0;
  int32_t PreviewResolution = 72;
  int32_t IncludeScreening = 0;
  int32_t ForceDefaultScreening = 0;
  VelGen::PopupDataModel ScreenRegistration;
  int32_t IncludeLayers = 0;
  int32_t AddCMYKSeparations = 0;
  int32_t ProcessCMYKFlags = 0;
  int32_t PagoraPlusFlavouredNormalized = 0;
  int32_t IsolateOneUpsFromBackground = 0;
};

} // namespace PagoraProcessor
