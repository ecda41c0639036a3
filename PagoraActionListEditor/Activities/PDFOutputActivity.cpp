/*
 * Sets up the PDF output step: its choice tables, its default values, its parameters and the
 * reading of stored lists. The constructor builds the members first and then calls
 * DeclareParameters, which ties a four-character code and a name to the address of each stored
 * field. SetupDefaultsSelf and ReadPropertiesFromXMLSelf work on those same members later, and
 * CreateActivityPane hands the whole step to its editor. PDFOutputActivityInitialize registers the
 * class.
 */
#include "Activities/PDFOutputActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Activities/PDFOutputActivityPane.h"
#include "Framework/ActivityRegistration.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Value and text belong together by index, so both arrays must change in step: index 2 is the
// value 99 with the text "Maximum Quality JPEG". Index and value differ from there on and must not
// be mixed up. The texts end in nullptr, the values have no end mark.
const int32_t sCompressionTable[] = {0, 1, 99, 90, 75, 50};
const char* const sCompressionDescriptions[] = {"No Compression",    "Lossless Compression", "Maximum Quality JPEG",
                                                "High Quality JPEG", "Medium Quality JPEG",  "High Compression JPEG",
                                                nullptr};
const int32_t sLinkTypeTable[] = {0, 1, 2};
const char* const sLinkTypeDescriptions[] = {"None", "OPI", "Vexo", nullptr};

// Both tables below point at this one object, so it has to be defined before them and live as long
// as they do.
const StepKernel::SeparationNameProperty sPDFSeparation;

// The code in the first row is the one DeclareParameters uses for the list built on this table:
// PSOE for mExclude here, InSL for mInclude in the next table. The kEnd row closes the table.
const VelGen::PreferenceEntry sExcludeSeparationsDescriptions[] = {
  {-1, VelGen::PreferenceEntry::kProperty, &sPDFSeparation, FourCC("PSOE"), "Name"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};
const VelGen::PreferenceEntry sIncludeSeparationsDescriptions[] = {
  {-1, VelGen::PreferenceEntry::kProperty, &sPDFSeparation, FourCC("InSL"), "Name"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

} // namespace

PDFOutputActivity::PDFOutputActivity()
  : ProcessorActivity(FourCC("PDFo"), "PDFOutput", 0x8000),
    mExclude(sExcludeSeparationsDescriptions),
    mInclude(sIncludeSeparationsDescriptions),
    mTemplate("<file/>", false, false),
    mCertifyInfoTemplate("<file/>.xml", false, false),
    mSeparationList(""),
    mOpenSettings(false),
    mImageCompression(0, sCompressionTable, sCompressionDescriptions),
    mLinkType(0, sLinkTypeTable, sLinkTypeDescriptions)
{
  // Comes before DeclareParameters, so the ink books are already inactive when mOpenSettings adds
  // its parameters.
  mOpenSettings.mInkBooks.SetActive(false);
  DeclareParameters();
}

PDFOutputActivity::~PDFOutputActivity() = default;

// Puts the step into the press flavour with the exclude and include lists empty and switched off.
// The grouped options reset themselves through their own SetupDefaults.
void PDFOutputActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mCertifiedOutputProfile.Reset();
  mDotGainFile.Reset();
  mRegmarks.SetupDefaults();
  mPDFSettings.SetPressFlavourDefaults();
  // Set after the press defaults are loaded, so the record is marked as kPress whatever that call
  // leaves in the field.
  mPDFSettings.Flavour = PDFSettings::kPress;
  mIgnoreScreeningErrors = 0;
  mFailOnNonseparableBlendmodes = 1;
  mExportOnlyUsedSeparations = 1;
  mEnableExclude = 0;
  mEnableIncludeSeparations = 0;
  mSaveCertifyInfoInXML = 0;
  mPdfOPI = 0;
  mFlatten.SetupDefaults();
  mColorManagement.SetupDefaults();
  mOutputSeparations.Clear();
  mExclude.Clear();
  mInclude.Clear();
  mTemplate.SetupDefault();
  mCertifyInfoTemplate.SetupDefault();
  mOpenSettings.SetupDefaults();
  // This is an index and not a stored value: entry 1 of sCompressionTable is "Lossless
  // Compression".
  mImageCompression.SetSelectionIndex(1);
  mLinkType.SetSelectionIndex(0);
}

// Lists written before "ForceDefaultScreening" existed force the default screening exactly
// when they ask for normalized output.
void PDFOutputActivity::ReadPropertiesFromXMLSelf(const Xml::Element* element)
{
  // -1 marks the field as not read. The base class call replaces it when the element carries the
  // parameter, so a stored 0 or 1 stays. Without it, NormalizedOutput 1 gives 1 and
  // NormalizedOutput 0 gives 0. The test has to follow the base call, because NormalizedOutput is
  // read there too.
  mPDFSettings.ForceDefaultScreening = -1;
  ProcessorActivity::ReadPropertiesFromXMLSelf(element);
  if (mPDFSettings.ForceDefaultScreening == -1)
    mPDFSettings.ForceDefaultScreening = mPDFSettings.NormalizedOutput;
}

VelUI::VelUIPane* PDFOutputActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                        const StepKernel::acteditpartyp* edit)
{
  return new PDFOutputActivityPane(parent, *this, edit);
}

// The pane asks for its links by the same codes, so a code changed here must change in the pane as
// well. The parameters receive addresses of members, which means those members must not move while
// the parameters are in use.
void PDFOutputActivity::DeclareParameters()
{
  auto& parameters = GetParameters();
  PDFSettings& s = mPDFSettings;
  // The member type is deduced from the argument exactly as passed. That is why the property
  // members are cast to Property at the call: without the cast, the pointer would have the derived
  // type.
  auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
    parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
  };
  using Property = StepKernel::BasicActionPreference*;
  // Template members are wrapped in a TemplateParameter, which takes the object itself, so they
  // bypass the helper above.
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  add(14, "Norm", &s.NormalizedOutput, "NormalizedOutput");
  add(14, "Sepa", &s.SeparatedOutput, "SeparatedOutput");
  add(14, "Cmp1", &s.CompositeOnPageOne, "CompositeOnPageOne");
  add(14, "PFlO", &s.FlattenOverprints, "FlattenOverprints");
  add(14, "PFbo", &s.FlattenBlackOverprint, "FlattenBlackOverprint");
  add(14, "IgPO", &s.IgnorePlacedOverprints, "IgnorePlacedOverprints");
  add(14, "CmPg", &s.CompressPages, "CompressPages");
  add(9, "CmIm", &mImageCompression, "ImageCompression");
  add(14, "VcTx", &s.VectorizeText, "VectorizeText");
  add(0, "Fsst", &s.SubsetThreshhold, "SubsetThreshhold");
  add(0, "PtSz", &s.MaxPathSize, "MaxPathSize");
  add(0, "Sre2", &s.DownsampleResolution, "DownsampleResolution");
  add(14, "DSMi", &s.DownsampleUseMinimum, "DownsampleUseMinimum");
  add(0, "DSfP", &s.DownsampleFromPPI, "DownsampleFromPPI");
  add(14, "Suse", &s.UseDownsampling, "UseDownsampling");
  add(14, "Savg", &s.UseAveraging, "UseAveraging");
  add(14, "1btd", &s.DownsamplingFor1BitImages, "DownsamplingFor1BitImages");
  add(14, "PgBx", &s.AddAllPageBoxes, "Add All Page Boxes");
  add(14, "Note", &s.AddNotes, "AddNotes");
  add(14, "Thum", &s.AddThumbnail, "AddThumbnail");
  add(14, "Lnpr", &s.AddNonPrintingLayers, "AddNonPrintingLayers");
  add(14, "Picc", &s.UsePictureCache, "UsePictureCache");
  add(14, "GaIm", &s.OutputGradientsAsImages, "OutputGradientsAsImages");
  add(14, "JdfG", &s.GenerateJDF, "GenerateJDF");
  add(14, "JdfC", &s.JDFCopyPDF, "JDFCopyPDF");
  add(14, "JdCM", &s.JDFCollectMarks, "JDFCollectMarks");
  add(14, "PFlE", &s.EnableFlattening, "EnableFlattening");
  add(14, "VcOp", &s.VectorizeOpacity, "VectorizeOpacity");
  add(14, "Iso1", &s.IsolateOneUpsFromBackground, "Isolate one ups from background");
  add(14, "Rpri", &s.IncludeStandardPreview, "IncludeStandardPreview");
  add(14, "Ppri", &s.IncludePreview, "IncludePreview");
  add(14, "Spri", &s.IncludeSeparatedPreview, "IncludeSeparatedPreview");
  add(14, "SpAA", &s.PreviewAntiAliasing, "PreviewAntiAliasing");
  add(0, "Pprr", &s.PreviewResolution, "PreviewResolution");
  add(0, "MaxS", &s.MaxSize, "MaxSize");
  add(14, "MaxE", &s.MaxSizeEnabled, "MaxSizeEnabled");
  add(14, "OWhi", &s.OptimizeWhiteObjects, "OptimizeWhiteObjects");
  add(14, "IScr", &s.IncludeScreening, "IncludeScreening");
  add(14, "FScr", &s.ForceDefaultScreening, "ForceDefaultScreening");
  add(14, "PgPl", &s.PagoraPlusFlavouredNormalized, "PagoraPlusFlavouredNormalized");
  add(9, "ScrR", &s.ScreenRegistration, "ScreenRegistration");
  add(14, "ILay", &s.IncludeLayers, "IncludeLayers");
  add(14, "TraO", &s.OutputFullyTransparentObjects, "OutputFullyTransparentObjects");
  add(14, "RGma", &s.AddRegistrationMarks, "AddRegistrationMarks");
  add(14, "NoOO", &s.ForceOpaqueSeparationsToKnockout, "ForceOpaqueSeparationsToKnockout");
  add(9, "Orie", &s.Orientation, "Orientation");
  add(2, "DstV", &s.VerticalDistortion, "VerticalDistortion");
  add(2, "DstH", &s.HorizontalDistortion, "HorizontalDistortion");
  add(14, "Mirr", &s.Mirror, "Mirror");
  add(14, "Dotg", &s.EnableDotgain, "EnableDotgain");
  add(14, "PckS", &s.AddCMYKSeparations, "AddCMYKSeparations");
  add(14, "cmyk", &s.ProcessCMYKFlags, "ProcessCMYKFlags");
  add(18, "DotF", static_cast<Property>(&mDotGainFile), "DotGainFile");
  add(14, "IClp", &s.ImageClipping, "ImageClipping");
  add(14, "Cmmt", &s.UseColormanagement, "UseColormanagement");
  add(14, "NoSp", &s.UseSeparationDisabler, "UseSeparationDisabler");
  add(14, "CInk", &s.CertifyInkCoverage, "CertifyInkCoverage");
  add(9, "PLnk", &mLinkType, "LinkType");
  add(14, "PemI", &s.EmbedImages, "EmbedImages");
  add(14, "CpLn", &s.CopyLinksToOutput, "CopyLinksToOutput");
  add(0, "Flav", &s.Flavour, "Flavour");
  add(14, "ImAl", &s.IncludeRGBPreviewOfImages, "IncludeRGBPreviewOfImages");
  add(14, "CerE", &s.CertifiedEnabled, "CertifiedEnabled");
  add(14, "CerI", &s.CertifiedIncrementalSave, "CertifiedIncrementalSave");
  add(14, "CerQ", &s.CertifiedUseEmbeddedProfile, "CertifiedUseEmbeddedProfile");
  add(18, "CerP", static_cast<Property>(&mCertifiedOutputProfile), "CertifiedOutputProfile");
  add(14, "NScE", &mIgnoreScreeningErrors, "IgnoreScreeningErrors");
  add(14, "FNBm", &mFailOnNonseparableBlendmodes, "FailOnNonseparableBlendmodes");
  // These four option groups know their own fields and append their own parameters to the same
  // list, between the ones added here.
  mRegmarks.AddParameters(parameters);
  mOpenSettings.AddParameters(parameters);
  mFlatten.AddParameters(parameters);
  mColorManagement.AddParameters(parameters);
  // The switches mEnableExclude and mEnableIncludeSeparations are separate parameters from the
  // lists they go with, so a list can keep its entries while its switch is off.
  add(18, "PSos", static_cast<Property>(&mOutputSeparations), "OutputSeparations");
  add(14, "SSep", &mExportOnlyUsedSeparations, "Export only used separations");
  add(14, "PSEE", &mEnableExclude, "EnableExclude");
  add(18, "PSOE", static_cast<Property>(&mExclude), "ExcludeSeparations");
  add(14, "IncS", &mEnableIncludeSeparations, "EnableIncludeSeparations");
  add(18, "InSL", static_cast<Property>(&mInclude), "IncludeSeparations");
  add(274, "Slis", static_cast<Property>(&mSeparationList), "SeparationList");
  add(270, "POpi", &mPdfOPI, "PdfOPI");
  add(14, "SvXm", &mSaveCertifyInfoInXML, "SaveCertifyInfoInXML");
  parameters.push_back(new StepKernel::TemplateParameter(mCertifyInfoTemplate, FourCC("SvXT"), "CertifyInfoTemplate"));
}

} // namespace PagoraProcessor

void PDFOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PDFOutputActivity>();
}
