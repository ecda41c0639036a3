/*
 * Fills the PDF options record with the factory values of a flavour and derives the PDF version
 * that the options need. Most flavour methods start from a more general one, which leads back to
 * SetCommonDefaults, and then override single fields. VerifyCompatibility goes by the record's
 * Flavour field, which the resets leave alone, so a caller that switches flavour has to store the
 * number itself.
 */
#include "Activities/PDFSettings.h"

namespace PagoraProcessor {

// Value and position coincide in both pairs of tables, so the 1 given to Orientation means
// "Portrait" either way. A null pointer ends each list of descriptions.
const int32_t PDFSettings::sOrientationValues[] = {0, 1, 2, 3};
const char* const PDFSettings::sOrientationDescriptions[] = {"Turn right", "Portrait", "Turn left", "Upside down",
                                                             nullptr};
const int32_t PDFSettings::sScreenRegistrationValues[] = {0, 1};
const char* const PDFSettings::sScreenRegistrationDescriptions[] = {"Continuous", "Reset for each external file",
                                                                    nullptr};

PDFSettings::PDFSettings()
  : Orientation(1, sOrientationValues, sOrientationDescriptions),
    ScreenRegistration(0, sScreenRegistrationValues, sScreenRegistrationDescriptions)
{
}

void PDFSettings::SetCommonDefaults()
{
  // The member initialisers hold the common values; only the flavour survives.
  const int32_t flavour = Flavour;
  *this = PDFSettings();
  Flavour = flavour;
}

void PDFSettings::SetCustomFlavourDefaults()
{
  SetCommonDefaults();
}

void PDFSettings::SetPressFlavourDefaults()
{
  SetCommonDefaults();
  IncludeLayers = 1;
  // The threshold is 1.5 times the resolution, as in the other flavours; UseDownsampling keeps its
  // common 0.
  DownsampleResolution = 300;
  DownsampleFromPPI = 450;
}

void PDFSettings::SetViewingFlavourDefaults()
{
  // Has to come first: it replaces the whole record, so a field set before it would be lost.
  SetCommonDefaults();
  DownsampleResolution = 72;
  UseDownsampling = 1;
  DownsampleFromPPI = 108;
  mCompatibility = kPDF15;
}

void PDFSettings::SetReaderFlavourDefaults()
{
  SetCommonDefaults();
  DownsampleResolution = 72;
  UseDownsampling = 1;
  DownsampleFromPPI = 108;
  EnableFlattening = 1;
  FlattenOverprints = 1;
  FlattenBlackOverprint = 1;
  IncludeSeparatedPreview = 1;
  mCompatibility = kPDF13;
}

void PDFSettings::SetJDFFlavourDefaults()
{
  SetPressFlavourDefaults();
  GenerateJDF = 1;
  JDFCollectMarks = 1;
}

void PDFSettings::SetNormalizedFlavourDefaults()
{
  SetCommonDefaults();
  NormalizedOutput = 1;
  IncludeScreening = 1;
  ForceDefaultScreening = 1;
  IncludeLayers = 1;
  IncludeStandardPreview = 0;
  AddThumbnail = 1;
  AddNotes = 1;
  DownsampleResolution = 96;
  UseDownsampling = 1;
  DownsampleFromPPI = 144;
  mLinkType = kLinkVexo;
  mCompatibility = kPDF15;
}

void PDFSettings::SetSeparatedFlavourDefaults()
{
  SetPressFlavourDefaults();
  SeparatedOutput = 1;
  OptimizeWhiteObjects = 1;
}

void PDFSettings::SetNormalizedEmbeddedFlavourDefaults()
{
  SetNormalizedFlavourDefaults();
  UseDownsampling = 0;
  mLinkType = kLinkNone;
}

void PDFSettings::ResetFlavourToFactoryDefaults(int flavour)
{
  switch (flavour) {
  case kCustom:
    SetCustomFlavourDefaults();
    break;
  case kPress:
  case 4:
  case 6:
    SetPressFlavourDefaults();
    break;
  case kViewing:
    SetViewingFlavourDefaults();
    break;
  case kReader:
    SetReaderFlavourDefaults();
    break;
  case kJDF:
    SetJDFFlavourDefaults();
    break;
  case kNormalized:
    SetNormalizedFlavourDefaults();
    break;
  case kSeparated:
    SetSeparatedFlavourDefaults();
    break;
  case kNormalizedEmbedded:
    SetNormalizedEmbeddedFlavourDefaults();
    break;
  default:
    break;
  }
}

void PDFSettings::VerifyCompatibility()
{
  if (Flavour == kJDF) {
    GenerateJDF = 1;
  } else if (Flavour == kReader) {
    // These have to be set before the version is derived: without layers and with flattening the
    // result is PDF 1.3, or 1.4 if NormalizedOutput is set.
    IncludeLayers = 0;
    FlattenBlackOverprint = 1;
    EnableFlattening = 1;
    FlattenOverprints = 1;
  }
  // Replaces the stored version, be it higher or lower. The highest need is tested first, and the
  // constants cannot be compared by size, as kPDF13 is 1 and kPDF14 is 0.
  if (RequiresToBeAtLeastPDF15())
    mCompatibility = kPDF15;
  else if (RequiresToBeAtLeastPDF14())
    mCompatibility = kPDF14;
  else
    mCompatibility = kPDF13;
}

} // namespace PagoraProcessor
