#include "Framework/ImportSettings.h"

#include "Framework/ParameterDeclarations.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

namespace PagoraProcessor {

const int32_t ImportSettings::sVectorizeBitmapsTable[] = {0, 1, 2};
const char* const ImportSettings::sVectorizeBitmapsDescriptions[] = {"Never", "Most", "Always", nullptr};
const int32_t ImportSettings::sImageFormatTable[] = {0, 1, 100, 75, 50};
const char* const ImportSettings::sImageFormatDescriptions[] = {"Tiff", "Lossless Compression", "High Quality JPEG",
                                                "Medium Quality JPEG", "High Compression JPEG", nullptr};
const int32_t ImportSettings::sPrecisionTable[] = {0, 1, 2, 3};
const char* const ImportSettings::sPrecisionDescriptions[] = {"Exact", "Fine (text)", "Normal", "Coarse", nullptr};
const int32_t ImportSettings::sConvertCVCTable[] = {0, 1, 2, 3};
const char* const ImportSettings::sConvertCVCDescriptions[] = {"CVC", "CV", "C", "HC", nullptr};
const int32_t ImportSettings::sPreviousPagesTable[] = {0, 1, 2};
const char* const ImportSettings::sPreviousPagesDescription[] = {"Until Selected", "First and Selected", "Selected Only", nullptr};
const int32_t ImportSettings::sUnitTable[] = {0, 1};
const char* const ImportSettings::sUnitDescriptions[] = {"ppi", "ppcm", nullptr};

namespace {

constexpr int32_t kVectorizeMost = 1;

// Empties the text and announces it, changed or not: the import pane redraws every text field
// from this notice after new defaults.
void EmptyAndAnnounce(StepKernel::StringDataEntry& text)
{
  text.mString.clear();
  text.DoSendMessage(StepKernel::kModelChangedMessage);
}

} // namespace

ImportSettings::ImportSettings()
  : Vectorize(kVectorizeMost, sVectorizeBitmapsTable, sVectorizeBitmapsDescriptions),
    TIFFJPEGCompression(0, sImageFormatTable, sImageFormatDescriptions),
    VectorizePrecision(0, sPrecisionTable, sPrecisionDescriptions),
    ConvertCVCTo(0, sConvertCVCTable, sConvertCVCDescriptions),
    PreviousPages(0, sPreviousPagesTable, sPreviousPagesDescription),
    TiffResolutionUnit(0, sUnitTable, sUnitDescriptions), ShadingResolutionUnit(0, sUnitTable, sUnitDescriptions),
    BlendsResolutionUnit(0, sUnitTable, sUnitDescriptions)
{
}

void ImportSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  DeclareFlag(parameters, "Psfn", UseStandardFonts, "UseStandardFonts");
  DeclareFlag(parameters, "Prgr", RecognizeGradations, "RecognizeGradations");
  DeclareFlag(parameters, "Pfop", ForceOverprint, "ForceOverprint");
  DeclareFlag(parameters, "Piop", IgnoreOverprint, "IgnoreOverprint");
  DeclareFlag(parameters, "Pm=p", MergeEqualPaths, "MergeEqualPaths");
  DeclareFlag(parameters, "Pssp", ImportSeparated, "ImportSeparated");
  DeclareFlag(parameters, "Popi", OpiSwap, "OpiSwap");
  DeclareFlag(parameters, "Pclt", ClipText, "ClipText");
  DeclarePopup(parameters, "Pvec", Vectorize, "Vectorize");
  DeclareFlag(parameters, "Pm=l", MergeEqualLayers, "MergeEqualLayers");
  DeclareFlag(parameters, "Prtl", RulerTopLeft, "RulerTopLeft");
  DeclareFlag(parameters, "Pmpo", MultiplePageOffset, "MultiplePageOffset");
  DeclareProperty(parameters, "PTrs", TiffResolution, "TiffResolution");
  DeclareFlag(parameters, "PTdr", DetectImageResolutions, "DetectImageResolutions");
  DeclareProperty(parameters, "PSrs", ShadingResolution, "ShadingResolution");
  DeclareProperty(parameters, "PSex", SampleExtension, "SampleExtension");
  DeclareProperty(parameters, "PHex", HiResExtension, "HiResExtension");
  DeclareFlag(parameters, "PCuA", ConvertAllCustomColors, "ConvertAllCustomColors");
  DeclareFlag(parameters, "PCuO", ConvertOtherCustomColors, "ConvertOtherCustomColors");
  DeclareProperty(parameters, "Pmem", Memory, "Memory");
  DeclareProperty(parameters, "PPgN", WantedPage, "WantedPage");
  DeclareProperty(parameters, "Pslx", SkipLinkExtension, "SkipLinkExtension");
  DeclareProperty(parameters, "Pimx", ImportExtension, "ImportExtension");
  DeclareFlag(parameters, "Pigp", IgnorePageCommands, "IgnorePageCommands");
  DeclareFlag(parameters, "Pint", MakeInternal, "MakeInternal");
  DeclareProperty(parameters, "Pplx", PlaceLinkExtension, "PlaceLinkExtension");
  DeclareFlag(parameters, "Pepa", EPSPlaceAll, "EPSPlaceAll");
  DeclareFlag(parameters, "Peia", EPSImportAll, "EPSImportAll");
  DeclareFlag(parameters, "Pesa", EPSSkipAll, "EPSSkipAll");
  DeclareFlag(parameters, "Ptpa", TiffPlaceAll, "TiffPlaceAll");
  DeclareFlag(parameters, "Ptia", TiffImportAll, "TiffImportAll");
  DeclareFlag(parameters, "Ptsa", TiffSkipAll, "TiffSkipAll");
  DeclareFlag(parameters, "PEsa", VexoLinkSkipAll, "VexoLinkSkipAll");
  DeclareFlag(parameters, "PEia", VexoLinkImportAll, "VexoLinkImportAll");
  DeclareFlag(parameters, "PEpa", VexoLinkPlaceAll, "VexoLinkPlaceAll");
  DeclareFlag(parameters, "P5op", Channel5IntoOpacity, "Channel5IntoOpacity");
  DeclareProperty(parameters, "PexF", OPIExcludeFolder, "OPIExcludeFolder");
  DeclareProperty(parameters, "PSaF", SampleFolder, "SampleFolder");
  DeclareProperty(parameters, "PHrF", HiResFolder, "HiResFolder");
  DeclarePopup(parameters, "PTJc", TIFFJPEGCompression, "TIFFJPEGCompression");
  DeclareFlag(parameters, "PBWo", BWIntoOpacity, "BWIntoOpacity");
  DeclareFlag(parameters, "PGro", GrayIntoOpacity, "GrayIntoOpacity");
  DeclareFlag(parameters, "Pino", InvertOpacity, "InvertOpacity");
  DeclareFlag(parameters, "Porn", OPIOriginalName, "OPIOriginalName");
  DeclareProperty(parameters, "Popx", OPIOpacityExtension, "OPIOpacityExtension");
  DeclareProperty(parameters, "P5cx", OPI5ChannelOpaExtension, "OPI5ChannelOpaExtension");
  DeclarePopup(parameters, "Pvcp", VectorizePrecision, "VectorizePrecision");
  DeclareFlag(parameters, "Pone", OnePage, "OnePage");
  DeclareFlag(parameters, "Psin", SingleSeparation, "SingleSeparation");
  DeclareFlag(parameters, "Psks", KeepStrokes, "KeepStrokes");
  DeclareFlag(parameters, "Psth", StrokeHairlines, "StrokeHairlines");
  DeclareProperty(parameters, "Phsw", HairlinesStrokesWidth, "HairlinesStrokesWidth");
  DeclareProperty(parameters, "Psna", SingleSeparationName, "SingleSeparationName");
  DeclareFlag(parameters, "Prsp", RemoveSeparation, "RemoveSeparation");
  DeclareFlag(parameters, "Pclp", UseClippingPath, "UseClippingPath");
  DeclareFlag(parameters, "PdlS", DeleteUnusedSeps, "DeleteUnusedSeps");
  DeclareFlag(parameters, "PBle", BlendOptimize, "BlendOptimize");
  DeclareProperty(parameters, "PBrs", BlendsResolution, "BlendsResolution");
  DeclareFlag(parameters, "PIpS", InterpolateShadingsTo300, "InterpolateShadingsTo300");
  DeclareFlag(parameters, "PCVC", ConvertCVC, "ConvertCVC");
  DeclarePopup(parameters, "PCV2", ConvertCVCTo, "ConvertCVCTo");
  DeclareFlag(parameters, "PsHX", Hexachrome, "Hexachrome");
  DeclareFlag(parameters, "Psha", RecognizeShadings, "RecognizeShadings");
  DeclareFlag(parameters, "Pscr", KeepScreening, "KeepScreening");
  DeclareFlag(parameters, "Pffo", FailMissingFont, "FailMissingFont");
  DeclareFlag(parameters, "Pfco", FailCourier, "FailCourier");
  DeclareProperty(parameters, "FMem", FontMemory, "FontMemory");
  DeclareFlag(parameters, "Prtc", RecognizeTiffChannels, "RecognizeTiffChannels");
  DeclareFlag(parameters, "CoBE", EnablePsinColorBook, "EnablePsinColorBook");
  DeclarePopup(parameters, "Ppre", PreviousPages, "PreviousPages");
  DeclareFlag(parameters, "ICad", ImportCADLines, "ImportCADLines");
  DeclareFlag(parameters, "StCd", StrokeCADLines, "Stroke CADLines");
}

void ImportSettings::SetupDefaults()
{
  UseStandardFonts = 0;
  RecognizeGradations = 1;
  ForceOverprint = 0;
  IgnoreOverprint = 0;
  MergeEqualPaths = 0;
  ImportSeparated = 0;
  OpiSwap = 0;
  ClipText = 1;
  Vectorize.SetSelection(kVectorizeMost);
  MergeEqualLayers = 0;
  RulerTopLeft = 0;
  MultiplePageOffset = 0;
  TiffResolution.SetValue(300.0);
  DetectImageResolutions = 1;
  ShadingResolution.SetValue(50.0);
  EmptyAndAnnounce(SampleExtension);
  EmptyAndAnnounce(HiResExtension);
  ConvertAllCustomColors = 0;
  ConvertOtherCustomColors = 0;
  Memory.SetValue(100000);
  WantedPage.SetString(VelSys::Uni16StringFromUTF8("1"));
  EmptyAndAnnounce(SkipLinkExtension);
  EmptyAndAnnounce(ImportExtension);
  IgnorePageCommands = 0;
  MakeInternal = 0;
  EmptyAndAnnounce(PlaceLinkExtension);
  EPSPlaceAll = 0;
  EPSImportAll = 0;
  EPSSkipAll = 1;
  TiffPlaceAll = 0;
  TiffImportAll = 0;
  TiffSkipAll = 1;
  VexoLinkSkipAll = 0;
  VexoLinkImportAll = 0;
  VexoLinkPlaceAll = 1;
  Channel5IntoOpacity = 0;
  EmptyAndAnnounce(OPIExcludeFolder);
  EmptyAndAnnounce(SampleFolder);
  EmptyAndAnnounce(HiResFolder);
  TIFFJPEGCompression.SetSelection(0);
  BWIntoOpacity = 0;
  GrayIntoOpacity = 0;
  InvertOpacity = 0;
  OPIOriginalName = 0;
  EmptyAndAnnounce(OPIOpacityExtension);
  EmptyAndAnnounce(OPI5ChannelOpaExtension);
  VectorizePrecision.SetSelection(0);
  OnePage = 0;
  SingleSeparation = 0;
  KeepStrokes = 1;
  StrokeHairlines = 0;
  HairlinesStrokesWidth.SetValue(0.0);
  SingleSeparationName.SetString(VelSys::Uni16StringFromUTF8("Black"));
  RemoveSeparation = 0;
  UseClippingPath = 0;
  DeleteUnusedSeps = 0;
  BlendOptimize = 0;
  BlendsResolution.SetValue(300.0);
  InterpolateShadingsTo300 = 0;
  ConvertCVC = 0;
  ConvertCVCTo.SetSelection(0);
  Hexachrome = 0;
  RecognizeShadings = 1;
  KeepScreening = 0;
  FailMissingFont = 1;
  FailCourier = 1;
  FontMemory.SetValue(50000);
  RecognizeTiffChannels = 1;
  EnablePsinColorBook = 0;
  PreviousPages.SetSelection(0);
  ImportCADLines = 1;
  StrokeCADLines = 0;
  TiffResolutionUnit.SetSelection(0);
  ShadingResolutionUnit.SetSelection(0);
  BlendsResolutionUnit.SetSelection(0);
}

} // namespace PagoraProcessor
