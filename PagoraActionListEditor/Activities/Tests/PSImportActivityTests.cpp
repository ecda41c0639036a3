// The PostScript import step: its parameters in order with their defaults, a stored step that
// reads back every value, and the stored form of its separations list.
#include "GeometryActivityTestSupport.h"

#include "Activities/PSImportColorList.h"
#include "Framework/PictureFolderMappingList.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using GeometryTest::FindProperty;
using GeometryTest::JoinRows;
using GeometryTest::NewStep;
using GeometryTest::ParameterRow;
using PagoraProcessor::PSImportColor;
using PagoraProcessor::PSImportColorList;
using VelSys::FourCC;

const std::vector<ParameterRow> kImportSettingsRows = {
  {"Psfn", 14, "UseStandardFonts", "0"},
  {"Prgr", 14, "RecognizeGradations", "1"},
  {"Pfop", 14, "ForceOverprint", "0"},
  {"Piop", 14, "IgnoreOverprint", "0"},
  {"Pm=p", 14, "MergeEqualPaths", "0"},
  {"Pssp", 14, "ImportSeparated", "0"},
  {"Popi", 14, "OpiSwap", "0"},
  {"Pclt", 14, "ClipText", "1"},
  {"Pvec", 9, "Vectorize", "1"},
  {"Pm=l", 14, "MergeEqualLayers", "0"},
  {"Prtl", 14, "RulerTopLeft", "0"},
  {"Pmpo", 14, "MultiplePageOffset", "0"},
  {"PTrs", 18, "TiffResolution", "300"},
  {"PTdr", 14, "DetectImageResolutions", "1"},
  {"PSrs", 18, "ShadingResolution", "50"},
  {"PSex", 18, "SampleExtension", ""},
  {"PHex", 18, "HiResExtension", ""},
  {"PCuA", 14, "ConvertAllCustomColors", "0"},
  {"PCuO", 14, "ConvertOtherCustomColors", "0"},
  {"Pmem", 18, "Memory", "100000"},
  {"PPgN", 18, "WantedPage", "1"},
  {"Pslx", 18, "SkipLinkExtension", ""},
  {"Pimx", 18, "ImportExtension", ""},
  {"Pigp", 14, "IgnorePageCommands", "0"},
  {"Pint", 14, "MakeInternal", "0"},
  {"Pplx", 18, "PlaceLinkExtension", ""},
  {"Pepa", 14, "EPSPlaceAll", "0"},
  {"Peia", 14, "EPSImportAll", "0"},
  {"Pesa", 14, "EPSSkipAll", "1"},
  {"Ptpa", 14, "TiffPlaceAll", "0"},
  {"Ptia", 14, "TiffImportAll", "0"},
  {"Ptsa", 14, "TiffSkipAll", "1"},
  {"PEsa", 14, "VexoLinkSkipAll", "0"},
  {"PEia", 14, "VexoLinkImportAll", "0"},
  {"PEpa", 14, "VexoLinkPlaceAll", "1"},
  {"P5op", 14, "Channel5IntoOpacity", "0"},
  {"PexF", 18, "OPIExcludeFolder", ""},
  {"PSaF", 18, "SampleFolder", ""},
  {"PHrF", 18, "HiResFolder", ""},
  {"PTJc", 9, "TIFFJPEGCompression", "0"},
  {"PBWo", 14, "BWIntoOpacity", "0"},
  {"PGro", 14, "GrayIntoOpacity", "0"},
  {"Pino", 14, "InvertOpacity", "0"},
  {"Porn", 14, "OPIOriginalName", "0"},
  {"Popx", 18, "OPIOpacityExtension", ""},
  {"P5cx", 18, "OPI5ChannelOpaExtension", ""},
  {"Pvcp", 9, "VectorizePrecision", "0"},
  {"Pone", 14, "OnePage", "0"},
  {"Psin", 14, "SingleSeparation", "0"},
  {"Psks", 14, "KeepStrokes", "1"},
  {"Psth", 14, "StrokeHairlines", "0"},
  {"Phsw", 18, "HairlinesStrokesWidth", "0"},
  {"Psna", 18, "SingleSeparationName", "Black"},
  {"Prsp", 14, "RemoveSeparation", "0"},
  {"Pclp", 14, "UseClippingPath", "0"},
  {"PdlS", 14, "DeleteUnusedSeps", "0"},
  {"PBle", 14, "BlendOptimize", "0"},
  {"PBrs", 18, "BlendsResolution", "300"},
  {"PIpS", 14, "InterpolateShadingsTo300", "0"},
  {"PCVC", 14, "ConvertCVC", "0"},
  {"PCV2", 9, "ConvertCVCTo", "0"},
  {"PsHX", 14, "Hexachrome", "0"},
  {"Psha", 14, "RecognizeShadings", "1"},
  {"Pscr", 14, "KeepScreening", "0"},
  {"Pffo", 14, "FailMissingFont", "1"},
  {"Pfco", 14, "FailCourier", "1"},
  {"FMem", 18, "FontMemory", "50000"},
  {"Prtc", 14, "RecognizeTiffChannels", "1"},
  {"CoBE", 14, "EnablePsinColorBook", "0"},
  {"Ppre", 9, "PreviousPages", "0"},
  {"ICad", 14, "ImportCADLines", "1"},
  {"StCd", 14, "Stroke CADLines", "0"},
};

const std::vector<ParameterRow> kInputColorRows = {
  {"Pcrp", 18, "ImportRGBProfile", ""},
  {"Pccp", 18, "ImportCMYKProfile", ""},
  {"Povp", 14, "OverrideColorManagementSettings", "0"},
  {"Pcri", 18, "PlaceRGBProfile", ""},
  {"Pcgi", 18, "PlaceGrayProfile", ""},
  {"Pcci", 18, "PlaceCMYKProfile", ""},
  {"Pcem", 9, "EmbeddedProfile", "0"},
  {"Pcpu", 14, "EnableColorManagement", "0"},
  {"Pcmg", 18, "PagoraColorSettingFile", ""},
  {"Pcws", 18, "WorkingSpaceProfile", ""},
  {"PcIm", 9, "CMYKImages", "0"},
  {"PcLi", 9, "CMYKLineart", "0"},
  {"PrIm", 9, "RGBImages", "0"},
  {"PrLi", 9, "RGBLineart", "0"},
  {"PcBl", 9, "Blacks", "0"},
  {"PcSo", 9, "SingleSeparation", "0"},
  {"PcMi", 9, "MixedColors", "0"},
  {"PNPr", 9, "RenderingIntent", "0"},
};

const std::vector<ParameterRow>& ImportRows()
{
  static const std::vector<ParameterRow> rows = [] {
    std::vector<ParameterRow> all = {
      {"Tmpl", 18, "Template", "*"},
      {"Crep", 18, "ReportTemplate", "*"},
      {"C.tm", 18, "RePreflightTemplate", "*"},
      {"Pnbm", 14, "FailOnNonseparableBlendmodes", "1"},
      {"Ptcs", 14, "FailOnTransIncompatibleCS", "1"},
      {"PfTJ", 14, "FailIfTransOnExistingJob", "1"},
      {"CRUS", 18, "CruiseSettings", "*"},
      {"Srep", 14, "SaveCruiseReport", "0"},
      {"Inkb", 18, "InkBook", ""},
      {"Colb", 18, "ColorBook", ""},
      {"Psep", 18, "Separations", "*"},
    };
    all = JoinRows(all, kImportSettingsRows);
    all = JoinRows(all, {
                          {"PRoo", 18, "OPI RootFolder", ""},
                          {"Ceir", 18, "CertifiedInputProfile", ""},
                          {"C.io", 14, "ImportOnOff", "0"},
                          {"C.rp", 14, "RePreflight", "0"},
                          {"C.ov", 14, "Overwrite", "0"},
                          {"C.bx", 14, "ReportBBox", "0"},
                          {"PFDl", 14, "FontFolderDelayedLoad", "1"},
                          {"Affn", 18, "FontFolders", "*"},
                          {"PFFe", 9, "FontFolderTTEncoding", "0"},
                          {"Pult", 14, "UseRealText", "0"},
                        });
    all = JoinRows(all, kInputColorRows);
    return JoinRows(all, {
                           {"PFmp", 18, "FolderMappings", "*"},
                           {"VxOn", 14, "UseVexoInkBooks", "0"},
                           {"VxIB", 18, "PreferredVexoInkBook", "designer"},
                         });
  }();
  return rows;
}

bool ChangeTemplate(StepKernel::BasicActionPreference& property)
{
  auto* name = dynamic_cast<StepKernel::Template*>(&property);
  if (name)
    name->SetTemplateName("<file/> copy");
  return name != nullptr;
}

PSImportColorList* Separations(StepKernel::Activity& step)
{
  return dynamic_cast<PSImportColorList*>(FindProperty<StepKernel::BasicActionPreference>(step, "Psep"));
}

// A stored separation record; keys left out when their value is null.
PWSRecord SeparationRecord(const char* name, const char* rename, int k, const bool* convert = nullptr)
{
  PWSRecord record;
  record.SetKey(FourCC("Psef"), PWSDatum(name));
  record.SetKey(FourCC("Pset"), PWSDatum(rename));
  record.SetKey(FourCC("PseC"), PWSDatum(10));
  record.SetKey(FourCC("PseM"), PWSDatum(20));
  record.SetKey(FourCC("PseY"), PWSDatum(30));
  record.SetKey(FourCC("PseK"), PWSDatum(k));
  if (convert) {
    record.SetKey(FourCC("PsCo"), PWSDatum(*convert));
    record.SetKey(FourCC("PExc"), PWSDatum(*convert));
  }
  return record;
}

TEST(PSImportActivity, DeclaresItsParametersInOrderWithTheirDefaults)
{
  auto step = NewStep("PSIN");
  ASSERT_NE(step, nullptr);
  GeometryTest::ExpectDeclaredParameters(*step, ImportRows());
  std::set<uint32_t> keys;
  for (const ActivityParameter& parameter : step->GetParameters())
    EXPECT_TRUE(keys.insert(parameter.GetKey()).second) << parameter.GetName() << " shares its key";

  const std::pair<const char*, const char*> templates[] = {
    {"Tmpl", "<file/>_1.tif"}, {"Crep", "<file/>_report.pdf"}, {"C.tm", "<file/>_repreflight.pdf"}};
  for (const auto& [key, pattern] : templates) {
    auto* name = FindProperty<StepKernel::Template>(*step, key);
    ASSERT_NE(name, nullptr) << key;
    EXPECT_EQ(name->GetTemplateName(), pattern);
    EXPECT_FALSE(name->IsNameOnly());
  }
  auto* fonts = FindProperty<PagoraProcessor::FolderList>(*step, "Affn");
  ASSERT_NE(fonts, nullptr);
  ASSERT_EQ(fonts->GetFolders().size(), 1u);
  EXPECT_EQ(fonts->GetFolders()[0].GetGenericPath(), "PS default fonts");
}

TEST(PSImportActivity, StoredStepReadsBackEveryValue)
{
  GeometryTest::ExpectStoredStepReadsBack("PSIN", ImportRows(), ChangeTemplate);
}

// New defaults leave the separations, the OPI root folder and the folder mappings alone but
// empty the preflight controls.
TEST(PSImportActivity, DefaultsKeepTheListsOfTheImportedFile)
{
  auto step = NewStep("PSIN");
  ASSERT_NE(step, nullptr);
  Separations(*step)->AddColorMapping("Spot 1", "", 0, 0, 0, 255, PSImportColor::kUserDefined, false, false);
  FindProperty<StepKernel::FileProperty>(*step, "PRoo")->SetURL(VelSys::FileSpecURL("file:///srv/opi/"));
  auto* mappings = FindProperty<PagoraProcessor::PictureFolderMappingList>(*step, "PFmp");
  mappings->GetMappings().push_back({"/Volumes/Art", "/srv/art"});
  auto* cruise = FindProperty<StepKernel::ListProperty>(*step, "CRUS");
  PWSRecord control;
  control.SetKey(FourCC("Crfi"), PWSDatum(3));
  cruise->AppendItem(control);
  FindProperty<StepKernel::FileProperty>(*step, "Inkb")->SetURL(VelSys::FileSpecURL("file:///srv/books/A.ink"));

  step->SetupDefaults(nullptr);
  EXPECT_EQ(Separations(*step)->GetNumberOfItems(), 1);
  EXPECT_EQ(FindProperty<StepKernel::FileProperty>(*step, "PRoo")->GetFullPath(), "file:///srv/opi/");
  EXPECT_EQ(mappings->GetMappings().size(), 1u);
  EXPECT_EQ(cruise->CountItems(), 0);
  EXPECT_TRUE(FindProperty<StepKernel::FileProperty>(*step, "Inkb")->IsEmpty());
}

TEST(PSImportActivity, StoresOnlyUserDefinedSeparations)
{
  auto step = NewStep("PSIN");
  PSImportColorList* colors = Separations(*step);
  ASSERT_NE(colors, nullptr);
  colors->AddColorMapping("Spot 1", "Gold", 1, 2, 3, 4, PSImportColor::kUserDefined, true, false);
  colors->AddColorMapping("Found", "", 0, 0, 0, 255, PSImportColor::kFoundInFile, false, false);

  PWSDatum stored;
  FindProperty<StepKernel::ListProperty>(*step, "Psep")->SaveToPWSDatum(stored);
  const PWSList list(stored);
  ASSERT_EQ(list.CountItems(), 1);
  const PWSRecord record(*list.GetItem(1));
  EXPECT_EQ(record.GetKey(FourCC("Psef"))->GetString(), "Spot 1");
  EXPECT_EQ(record.GetKey(FourCC("Pset"))->GetString(), "Gold");
  EXPECT_EQ(record.GetKey(FourCC("PseK"))->GetInteger(), 4);
  EXPECT_TRUE(record.GetKey(FourCC("PsCo"))->GetBool());
  EXPECT_FALSE(record.GetKey(FourCC("PExc"))->GetBool());

  // Through the step's XML the entry comes back whole.
  auto read = NewStep("PSIN");
  auto xml = FrameworkTest::StoredStep(*step);
  ASSERT_NE(xml, nullptr);
  read->ReadPropertiesFromXML(xml.get());
  PSImportColorList* readColors = Separations(*read);
  ASSERT_EQ(readColors->GetNumberOfItems(), 1);
  const PSImportColor& color = *readColors->GetColor(0);
  EXPECT_EQ(color.name, "Spot 1");
  EXPECT_EQ(color.rename, "Gold");
  EXPECT_EQ(color.cmyk[2], 3);
  EXPECT_TRUE(color.convert);
  EXPECT_EQ(color.originFlags, PSImportColor::kUserDefined);
}

TEST(PSImportActivity, ReadingSeparationsMergesAndFiltersAsTheColourListDoes)
{
  auto step = NewStep("PSIN");
  PSImportColorList* colors = Separations(*step);
  colors->AddColorMapping("Stale", "", 0, 0, 0, 255, PSImportColor::kUserDefined, false, false);

  const bool on = true;
  PWSList list;
  list.AppendItem(SeparationRecord("Spot 1", "Gold", 40, &on));
  list.AppendItem(SeparationRecord("All", "", 0));
  list.AppendItem(SeparationRecord("Spot 1", "", 255));
  list.AppendItem(SeparationRecord("Registration", "", 0));
  list.AppendItem(SeparationRecord("Spot 2", "", 255 + 256));
  FindProperty<StepKernel::ListProperty>(*step, "Psep")->ReadFromPWSDatum(list);

  ASSERT_EQ(colors->GetNumberOfItems(), 2);
  const PSImportColor& spot = *colors->GetColor(0);
  EXPECT_EQ(spot.name, "Spot 1");
  EXPECT_EQ(spot.rename, "Gold") << "an empty rename keeps the earlier one";
  EXPECT_EQ(spot.cmyk[3], 40) << "K 255 keeps the earlier colour";
  EXPECT_FALSE(spot.convert) << "missing flags read as off";
  EXPECT_FALSE(spot.exclude);
  const PSImportColor& cut = *colors->GetColor(1);
  EXPECT_EQ(cut.name, "Spot 2");
  EXPECT_EQ(cut.cmyk[3], PSImportColor::kNoColor) << "only the low 8 bits count";
  EXPECT_EQ(cut.cmyk[0], 0);
}

TEST(PSImportActivity, ASeparationRecordWithoutColourKeysHasNoColour)
{
  auto step = NewStep("PSIN");
  PWSRecord record;
  record.SetKey(FourCC("Psef"), PWSDatum("Spot 3"));
  PWSList list;
  list.AppendItem(record);
  FindProperty<StepKernel::ListProperty>(*step, "Psep")->ReadFromPWSDatum(list);
  PSImportColorList* colors = Separations(*step);
  ASSERT_EQ(colors->GetNumberOfItems(), 1);
  EXPECT_EQ(colors->GetColor(0)->cmyk[3], PSImportColor::kNoColor);
}

} // namespace
