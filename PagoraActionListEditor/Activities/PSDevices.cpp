#include "Activities/PSDevices.h"

#include "VelDB/VelDB.h"

namespace PagoraProcessor {

const int32_t sSizeValues[] = {7, 1, 2, 3, 4, 5, 6, 0, 8, 9};
const char* const sSizeDescriptions[] = {"From Page Setup", "A4",       "A3",       "US Letter",    "US Legal", "Tabloid",
                                         "Tabloid Extra",   "From Job", "From Pagebox", "From Mediabox", nullptr};
const int32_t sLayoutValues[] = {0, 1, 2, 3};
const char* const sLayoutDescriptions[] = {"Center", "Fit Always", "Tile", "Fit Large Paper", nullptr};
const int32_t sOrientationValues[] = {0, 1, 2, 3};
const char* const sOrientationDescriptions[] = {"Turn right", "Portrait", "Turn left", "Upside down", nullptr};
const int32_t sBoxTable[] = {0, 1, 2, 3, 4, 99};
const char* const sBoxDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "ArtBox", "TrimBox", "Current", nullptr};

// Bits are bit numbers of the word (Ph28, Ph30 and Ph31 do not sit at their number).
const std::array<PSFlag, kPSFlagCount> gPSFlags = {{
  {"Pf01", "HeaderEps", 0, 0, false},  // header says EPSF
  {"Pf02", "CreatorQuark", 0, 1, false},  // creator comment says Quark
  {"Pf03", "HeaderPages", 0, 2, false},  // page comments
  {"Pf04", "VignettesWithFreehand", 0, 3, false},  // gradations as Freehand commands
  {"Pf05", "IllustratorCustomColorCmds", 0, 4, false},  // define Illustrator custom colour commands
  {"Pf06", "AltSetPageParamsOrientation", 0, 5, false},  // alternate setpageparams orientation
  {"Pf07", "CompressPathsAsStrings", 0, 6, false},  // compress paths
  {"Pf08", "ColorPostscript", 0, 7, false},  // composite PostScript
  {"Pf09", "OutputRippedImage", 0, 8, false},  // bitmap output
  {"Pf10", "DotGainCompensation", 0, 9, false},  // dot-gain compensation
  {"Pf11", "ColorListInHeader", 0, 10, false},  // colour list in header
  {"Pf12", "SetPageParams", 0, 11, false},  // use setpageparams
  {"Pf13", "FileTypeEPSF", 0, 12, false},  // file type is EPSF
  {"Pf14", "MultiFileOutput", 0, 13, false},  // separations in multiple files
  {"Pf15", "PantoneCVCintoCV", 0, 14, false},  // change Pantone CVC into CV
  {"Pf16", "AddPreviewResource", 0, 15, false},  // add preview
  {"Pf17", "BinaryOutput", 0, 16, false},  // binary images and gradations
  {"Pf18", "TilePaths", 0, 17, false},  // split long paths (limit "TileSize")
  {"Pf19", "TileJob", 0, 18, false},  // clip the job with the clip rectangle
  {"Pf20", "MirrorJob", 0, 19, false},  // mirror
  {"Pf21", "NegativeOutput", 0, 20, false},  // negative
  {"Pf22", "CalcGradationsInPagora", 0, 21, false},  // output gradients as images
  {"Pf23", "ReplaceArtWByOPIComments", 0, 22, false},  // replace placed documents by OPI comments
  {"Pf24", "OmitTiffData", 0, 23, false},  // omit TIFF data
  {"Pf25", "TiffOPIComments", 0, 24, false},  // OPI comments for placed TIFF
  {"Pf26", "BoundingBoxIsBorders", 0, 25, false},  // bounding box on the job size
  {"Pf27", "Scitex4SepsOutput", 0, 26, false},  // output four separations as CMYK
  {"Pf28", "QuarkSeparatable", 0, 27, false},  // separable composite PostScript
  {"Pf29", "UseSetoverprint", 0, 28, false},  // use setoverprint
  {"Pf30", "UseSetCustomColor", 0, 29, false},  // use setcustomcolor
  {"Pf31", "ZeroTransBySmallValue", 0, 30, false},  // distinguish zero and transparent
  {"Pf32", "VignettesHaveCustomColors", 0, 31, false},  // custom-colour vignettes
  {"Pg01", "MakeDCS2File", 1, 0, false},  // make a DCS main file
  {"Pg02", "DeltaSRComments", 1, 1, false},  // Delta step-and-repeat comments
  {"Pg03", "SepsOnDifferentPages", 1, 2, false},  // separations on multiple pages
  {"Pg04", "UsePlateColorComments", 1, 3, false},  // plate colour comments
  {"Pg05", "DoShowPage", 1, 4, false},  // showpage at the end
  {"Pg06", "DIGComments", 1, 5, false},  // DIG comments
  {"Pg07", "SingleFileSinglePage", 1, 6, false},  // all on one page
  {"Pg08", "LHCImageColor", 1, 7, false},  // use the %LHCImageColor comment
  {"Pg09", "UseTIFFCaching", 1, 8, false},  // picture caching
  {"Pg10", "OptimizeOPIComments", 1, 9, false},  // cropped OPI comments
  {"Pg11", "DCSMultiFile", 1, 10, false},  // DCS multi-file format
  {"Pg12", "OneHeaderPerSeparation", 1, 11, false},  // a header for each page in the file
  {"Pg13", "MarkGradationsPseudoComments", 1, 12, false},  // gradation comments
  {"Pg14", "WhiteSurfacesInBackground", 1, 13, false},  // include white background paths
  {"Pg15", "DCSpecifySeparation", 1, 14, false},  // specify the separated file in OPI
  {"Pg16", "DoNotSeparateEPSImages", 1, 15, true},  // separation of placed EPS images
  {"Pg18", "BleedSizePagoraOPI", 1, 17, true},  // use the job size in OPI
  {"Pg19", "HiresPagoraOPI", 1, 18, false},  // use the high resolution in OPI
  {"Pg20", "PaperSizeUsingSetPageDevice", 1, 19, false},  // use setpagedevice
  {"Pg21", "QuarkPageNumber", 1, 20, false},  // add the %%QRKPageBegin comment
  {"Pg22", "BeginDocumentNoName", 1, 21, true},  // add BeginDocument without a name
  {"Pg24", "SSiDIGSurface", 1, 23, false},  // DIG surface back
  {"Pg25", "OutputForScitexPCF", 1, 24, false},  // Scitex PCF generation
  {"Pg26", "ClipRectLockedToRuler", 1, 25, false},  // clip rectangle locked to the ruler (in `PSClipSettings`)
  {"Pg27", "PreviewWithoutMask", 1, 26, false},  // no mask for the preview
  {"Pg28", "OutputUsingForms", 1, 27, false},  // use PostScript forms
  {"Pg29", "Trailer", 1, 28, true},  // BeginSetup, EndSetup and trailer
  {"Pg30", "LinkFileBBoxForKVF", 1, 29, false},  // set the link file bounding box
  {"Pg31", "AllSepsOnSame", 1, 30, false},  // all separated pages on the same film
  {"Pg32", "DIGPageComments", 1, 31, false},  // DIG page comments
  {"Ph02", "PCPreview", 2, 1, false},  // add a PC preview
  {"Ph03", "SeparatedComposite", 2, 2, false},  // separated composite
  {"Ph04", "KVFIncludeFile", 2, 3, false},  // include file, no plate colour for the same film
  {"Ph05", "AbsoluteCoordinates", 2, 4, false},  // absolute coordinates
  {"Ph06", "DownsampleImages", 2, 5, false},  // image downsampling
  {"Ph08", "NoBeginDocument", 2, 7, false},  // omit BeginDocument
  {"Ph10", "DeviceN", 2, 9, false},  // separations as DeviceN
  {"Ph11", "JobTicket", 2, 10, false},  // write a job ticket
  {"Ph12", "UsePseudoColours", 2, 11, false},  // replace images by pseudo colours
  {"Ph13", "AveragingWhenDownSampling", 2, 12, false},  // averaging when downsampling
  {"Ph14", "OnlyPrintTraps", 2, 13, false},  // print only the traps
  {"Ph15", "PlateSelect", 2, 14, false},  // plate select
  {"Ph17", "PhotoShopEPSSeparation", 2, 16, false},  // Photoshop EPS separation
  {"Ph23", "VectorizedTextAsText", 2, 22, false},  // rip vectorised text as text
  {"Ph24", "SeparatedPreview", 2, 23, false},  // separated preview
  {"Ph25", "SimpleSeparationCod", 2, 24, false},  // simple separation code
  {"Ph28", "IgnorePlacedOverprints", 2, 25, false},  // ignore overprints on top of placed artwork when flattening
  {"Ph27", "MarkAll100", 2, 26, false},  // mark all 100 %
  {"Ph30", "OmitPlateColorBrackets", 2, 27, false},  // omit brackets in plate colour comments
  {"Ph31", "FlattenTransparencies", 2, 28, true},  // flatten transparencies
  {"Ph01", "CalculateOverprints", 2, 0, false},  // flatten overprints and opacity channels
}};

namespace {

constexpr std::size_t FindFlag(const char* key)
{
  for (std::size_t i = 0; i < kPSFlagCount; ++i) {
    const char* a = gPSFlags[i].key;
    if (a[0] == key[0] && a[1] == key[1] && a[2] == key[2] && a[3] == key[3])
      return i;
  }
  return kPSFlagCount;
}

struct DeviceRow {
  const char* displayName;
  const char* shortName;
  int deviceClass;
  uint32_t psf, psg, psh, psfMask, psgMask, pshMask;
  int paperSize;
  int vectorizeText;
  int generateMarks;
};

constexpr DeviceRow kDeviceRows[kPSDeviceCount] = {
  {"Custom ImageSetter", "Imagesetter", 1, 0x01210E04, 0x0002001C, 0x00081000, 0xFFFFFFFF, 0xFFBEFFFF, 0x0B0346BE, 0, 0, 1},  // 0
  {"Custom Proofer", "Proofer", 0, 0x11210480, 0x000A0050, 0x00081000, 0xFFFFFFFF, 0xFFBEFFFF, 0x1AC36E3F, 0, 0, 1},  // 1
  {"Generic ImageSetter", "Imagesetter", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A3EC300, 0x09431430, 0, 0, 1},  // 2
  {"Color Proofer", "Proofer", 0, 0x11210480, 0x000A0050, 0x00081000, 0x73FF0240, 0x0A3E4300, 0x12021E73, 0, 0, 1},  // 3
  {"Bitmap Proofer", "Bitmap Proofer", 0, 0x00010580, 0x00080050, 0x00001000, 0x021D0200, 0x02080100, 0x00001432, 0, 0, 1},  // 4
  {"DCS-2 (single file)", "DCS-2 (single file)", 1, 0x01219401, 0x00022815, 0x00081000, 0x03C7C240, 0x0E06C310, 0x03831632, 0, 0, 0},  // 5
  {"Delta Technology", "Delta Technology", 1, 0x01210604, 0x000220C2, 0x00081000, 0xFFFFFFFF, 0x3A8EFFFF, 0x0A831632, 0, 0, 0},  // 6
  {"Scitex VIP", "Scitex VIP", 1, 0x55210685, 0x00080050, 0x00081000, 0x029F0240, 0x0A080300, 0x02021630, 0, 0, 1},  // 7
  {"Scitex Separated", "Scitex Separated", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 8
  {"Agfa", "Agfa", 1, 0x01210E04, 0x0032001C, 0x00081000, 0x03FF4A60, 0x4A3EC300, 0x0B031630, 0, 0, 1},  // 9
  {"Ornak", "Ornak", 1, 0x01210E07, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 10
  {"Crosfield", "Crosfield", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0ED300, 0x0B031630, 0, 0, 1},  // 11
  {"Linotype-Hell", "Linotype", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 12
  {"Optronics", "Optronics", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 13
  {"Screen", "Screen", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 14
  {"Creo (layout)", "Creo (layout)", 1, 0x01612604, 0x00000038, 0x00081000, 0x01FF4240, 0xCA868320, 0x0B035630, 7, 0, 0},  // 15
  {"Creo (single job)", "Creo (single job)", 1, 0x03213401, 0x00002411, 0x00081000, 0x03DFC240, 0x0A068300, 0x03835630, 0, 0, 0},  // 16
  {"Quark Separable EPS", "Quark Separable EPS", 1, 0x790194C1, 0x00020050, 0x00081000, 0x03E7C240, 0x0A164300, 0x03821632, 0, 0, 0},  // 17
  {"Corvane Linescribe", "Corvane Linescribe", 1, 0x31214C80, 0x000A0050, 0x00081000, 0x83EB4A79, 0x0A0E4300, 0x03021630, 0, 0, 1},  // 18
  {"Corvane Rasterscribe", "Corvane Rasterscribe", 1, 0x01210E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 19
  {"Separated Proofer", "Separated Proofer", 0, 0x01210404, 0x0002001C, 0x00081000, 0x73FF0240, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 20
  {"DCS-2 (multifile)", "DCS-2 (multifile)", 1, 0x0121B401, 0x00022C11, 0x00081000, 0x03C7C240, 0x0A06C300, 0x03831632, 0, 0, 0},  // 21
  {"Think Laboratories", "Think", 1, 0x03000E04, 0x0002001C, 0x00081000, 0x03FF4A60, 0x4A0EC300, 0x0B031630, 0, 0, 0},  // 22
  {"Halix", "Halix", 1, 0x00210E04, 0x2002111C, 0x00481408, 0x03FF4A60, 0x6A0ED300, 0x0B431638, 0, 0, 1},  // 23
  {"Scitex PCF", "Scitex PCF", 1, 0x01210600, 0x0106001C, 0x00081004, 0xFFFFFFF5, 0x1A0EFFDD, 0x0A831634, 0, 0, 1},  // 24
  {"Agfa ApogeeX", "Agfa ApogeeX", 0, 0x11210480, 0x000A0050, 0x00081200, 0x73FF0240, 0x0A364300, 0x02030C72, 0, 1, 1},  // 25
  {"Color L3 Proofer", "Proofer L3", 0, 0x11210480, 0x000A0050, 0x00081200, 0x73FF0A40, 0x0A3E4300, 0x02821E72, 0, 0, 1},  // 26
  {"Kodak", "Kodak", 0, 0x00210404, 0x000A001C, 0x00081000, 0x73FF0240, 0x4A0EC300, 0x0B031630, 0, 0, 1},  // 27
};

std::array<PSSettings, kPSDeviceCount> MakeDevices()
{
  std::array<PSSettings, kPSDeviceCount> devices;
  for (int i = 0; i < kPSDeviceCount; ++i) {
    const DeviceRow& row = kDeviceRows[i];
    // Every row: layout "Center", orientation "Portrait".
    devices[i] = PSSettings(row.deviceClass, row.shortName, row.psf, row.psg, row.psh, row.psfMask, row.psgMask,
                            row.pshMask, row.paperSize, 0, 1, row.vectorizeText, row.generateMarks);
  }
  return devices;
}

} // namespace

const std::size_t kClipRulerFlag = FindFlag("Pg26");

std::size_t PSFlagIndex(const char* key)
{
  return FindFlag(key);
}

const std::array<PSSettings, kPSDeviceCount> gPSDevices = MakeDevices();

const char* getDeviceName(int index)
{
  return index >= 0 && index < kPSDeviceCount ? kDeviceRows[index].displayName : "";
}

int32_t FlagFromWords(const PSFlag& flag, const PSSettings& settings)
{
  const bool set = (settings.Word(flag.word) >> flag.bit) & 1u;
  return set != flag.inverted ? 1 : 0;
}

void SetFlagFromWords(int32_t& value, const PSFlag& flag, const PSSettings& settings)
{
  const int32_t held = FlagFromWords(flag, settings);
  if ((value != 0) != (held != 0))
    value = held;
}

ExtraPSSettings::ExtraPSSettings()
  : paperSize(7, sSizeValues, sSizeDescriptions),
    layout(0, sLayoutValues, sLayoutDescriptions),
    orientation(0, sOrientationValues, sOrientationDescriptions)
{
}

PSClipSettings::PSClipSettings() : clippingBox(0, sBoxTable, sBoxDescriptions) {}

PSSettings::PSSettings()
  : paperSize(7, sSizeValues, sSizeDescriptions),
    layout(0, sLayoutValues, sLayoutDescriptions),
    orientation(0, sOrientationValues, sOrientationDescriptions),
    tileMargin(VelDB::getppi() / 2),
    tileOverlap(VelDB::getppi() / 2)
{
}

PSSettings::PSSettings(int deviceClass_, const char* shortName_, uint32_t psf_, uint32_t psg_, uint32_t psh_,
                       uint32_t psfMask_, uint32_t psgMask_, uint32_t pshMask_, int paperSize_, int layout_,
                       int orientation_, int vectorizeText_, int generateMarks_)
  : PSSettings()
{
  deviceClass = deviceClass_;
  shortName = shortName_;
  psf = psf_;
  psg = psg_;
  psh = psh_;
  psfMask = psfMask_;
  psgMask = psgMask_;
  pshMask = pshMask_;
  paperSize.SetSelection(paperSize_);
  layout.SetSelectionIndex(layout_);
  orientation.SetSelectionIndex(orientation_);
  vectorizeText = vectorizeText_;
  generateMarks = generateMarks_;
}

PSSettings::~PSSettings() = default;

void PSSettings::UpdatePsfPsgPsh(const ExtraPSSettings& extra)
{
  uint32_t words[3] = {0, 0, 0};
  for (std::size_t i = 0; i < kPSFlagCount; ++i) {
    if (i == kClipRulerFlag)
      continue;
    const PSFlag& flag = gPSFlags[i];
    if ((extra.flags[i] != 0) != flag.inverted)
      words[flag.word] |= 1u << flag.bit;
  }
  psf = words[0];
  psg = words[1];
  psh = words[2];
}

void PSSettings::TakeUserFlags(const ExtraPSSettings& extra)
{
  uint32_t* words[3] = {&psf, &psg, &psh};
  for (std::size_t i = 0; i < kPSFlagCount; ++i) {
    const PSFlag& flag = gPSFlags[i];
    if (i == kClipRulerFlag || ((Mask(flag.word) >> flag.bit) & 1u) == 0)
      continue;
    const uint32_t bit = 1u << flag.bit;
    if ((extra.flags[i] != 0) != flag.inverted)
      *words[flag.word] |= bit;
    else
      *words[flag.word] &= ~bit;
  }
}

} // namespace PagoraProcessor
