/*
 * Checks the PDF settings record by itself and then the "PDFo" step that stores such settings. The
 * record tests set fields directly, call a reset or VerifyCompatibility, and compare single fields
 * or the whole row that Fields builds. The step tests start from NewStep and address values by
 * four-character key, since both the order of the parameter list and the stored text matter there.
 * The last test sends a step through its XML form and back, with some keys taken out, to pin down
 * what a missing key means.
 */
#include "GeometryActivityTestSupport.h"

#include "Activities/PDFSettings.h"
#include "Framework/RegmarksSettings.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using GeometryTest::NewStep;
using GeometryTest::StoredValue;
using PagoraProcessor::PDFSettings;
using StepKernel::Activity;
using VelSys::FourCC;

// The fields that differ between flavours, as one comparable row.
std::vector<double> Fields(const PDFSettings& s)
{
  // Everything becomes a double so that one vector comparison covers switches, numbers and popup
  // selections; a mismatch is reported by position in this order. Flavour is part of the row, so
  // two records match only when their flavours agree too. Fields not listed, such as MaxSize,
  // mCompatibility and HorizontalDistortion, are not compared.
  return {double(s.Flavour),
          double(s.IncludeLayers),
          double(s.DownsampleResolution),
          double(s.DownsampleFromPPI),
          double(s.UseDownsampling),
          double(s.EnableFlattening),
          double(s.FlattenOverprints),
          double(s.FlattenBlackOverprint),
          double(s.IncludeSeparatedPreview),
          double(s.GenerateJDF),
          double(s.JDFCollectMarks),
          double(s.NormalizedOutput),
          double(s.IncludeScreening),
          double(s.ForceDefaultScreening),
          double(s.IncludeStandardPreview),
          double(s.AddThumbnail),
          double(s.AddNotes),
          double(s.mLinkType),
          double(s.SeparatedOutput),
          double(s.OptimizeWhiteObjects),
          double(s.CompressPages),
          double(s.MaxPathSize),
          double(s.Orientation.GetValue()),
          double(s.ScreenRegistration.GetValue()),
          s.VerticalDistortion};
}

// A bare record already says flavour 1 but does not hold that flavour's factory values: it has
// 144/216 and no layers, while a reset to flavour 1 gives 300/450 with layers.
TEST(PDFSettings, ConstructedRecordHoldsTheCommonValues)
{
  PDFSettings s;
  EXPECT_EQ(s.Flavour, 1);
  EXPECT_EQ(s.IncludeLayers, 0);
  EXPECT_EQ(s.DownsampleResolution, 144);
  EXPECT_EQ(s.DownsampleFromPPI, 216);
  EXPECT_EQ(s.Orientation.GetValue(), 1);
  EXPECT_EQ(s.ScreenRegistration.GetValue(), 0);
}

TEST(PDFSettings, FactoryDefaultsPerFlavour)
{
  // Serves as the reference row below; its Flavour is still the constructor's 1, because the reset
  // leaves that field alone.
  PDFSettings press;
  press.ResetFlavourToFactoryDefaults(1);
  EXPECT_EQ(press.IncludeLayers, 1);
  EXPECT_EQ(press.DownsampleResolution, 300);
  EXPECT_EQ(press.DownsampleFromPPI, 450);
  // The numbers 4 and 6 get the same values as flavour 1.
  for (int obsolete : {4, 6}) {
    PDFSettings s;
    // The reset has to go by its argument, so the field holds a different number during the call.
    // It is set to 1 afterwards only because Fields compares it as well.
    s.Flavour = 0;
    s.ResetFlavourToFactoryDefaults(obsolete);
    s.Flavour = 1;
    EXPECT_EQ(Fields(s), Fields(press)) << obsolete;
  }

  // Unknown numbers change nothing; no reset changes the flavour.
  PDFSettings changed;
  // Values away from the defaults, so that a reset which touches them shows up: 12 against the
  // factory 500000, selection 3 against 1.
  changed.Flavour = 7;
  changed.MaxPathSize = 12;
  changed.Orientation.SetSelection(3);
  // The first numbers outside the known range 0 to 9, one on each side.
  for (int unknown : {10, -1}) {
    PDFSettings s = changed;
    s.ResetFlavourToFactoryDefaults(unknown);
    EXPECT_EQ(Fields(s), Fields(changed));
  }
  // Each known number, 4 and 6 included, restores the path size and orientation, yet the record
  // still says flavour 7.
  for (int flavour = 0; flavour <= 9; ++flavour) {
    PDFSettings s = changed;
    s.ResetFlavourToFactoryDefaults(flavour);
    EXPECT_EQ(s.Flavour, 7);
    EXPECT_EQ(s.MaxPathSize, 500000);
    EXPECT_EQ(s.Orientation.GetValue(), 1);
  }

  // Flavour 9 is applied on top of the normalized values, so the row comparison below shows that
  // it departs from them only in link type and downsampling.
  PDFSettings normalized, embedded;
  normalized.SetNormalizedFlavourDefaults();
  embedded.SetNormalizedFlavourDefaults();
  embedded.ResetFlavourToFactoryDefaults(9);
  EXPECT_EQ(normalized.mLinkType, 2);
  EXPECT_EQ(normalized.UseDownsampling, 1);
  EXPECT_EQ(normalized.IncludeStandardPreview, 0);
  EXPECT_EQ(embedded.mLinkType, 0);
  EXPECT_EQ(embedded.UseDownsampling, 0);
  // Level the two known differences so that the rest of the row can be compared at once.
  normalized.mLinkType = 0;
  normalized.UseDownsampling = 0;
  EXPECT_EQ(Fields(embedded), Fields(normalized));

  PDFSettings jdf, separated, reader;
  jdf.SetJDFFlavourDefaults();
  separated.SetSeparatedFlavourDefaults();
  reader.SetReaderFlavourDefaults();
  EXPECT_EQ(jdf.GenerateJDF, 1);
  EXPECT_EQ(jdf.JDFCollectMarks, 1);
  EXPECT_EQ(jdf.IncludeLayers, 1);
  EXPECT_EQ(separated.SeparatedOutput, 1);
  EXPECT_EQ(separated.OptimizeWhiteObjects, 1);
  EXPECT_EQ(separated.DownsampleResolution, 300);
  EXPECT_EQ(reader.EnableFlattening, 1);
  EXPECT_EQ(reader.IncludeSeparatedPreview, 1);
  EXPECT_EQ(reader.IncludeLayers, 0);
}

TEST(PDFSettings, CompatibilityFollowsTheOptions)
{
  // The four inputs come first, the version expected from VerifyCompatibility last.
  struct Case {
    int flavour;
    int layers;
    int flattening;
    int normalized;
    int compatibility;
  };
  // Layers give 1.5 even with flattening on. Without layers, flattening gives 1.3, but normalized
  // output raises that to 1.4; with neither layers nor flattening the result is 1.4. The first row
  // asks for layers without flattening, but flavour 3 reverses both, so it ends at 1.3.
  const Case cases[] = {
    {3, 1, 0, 0, PDFSettings::kPDF13},  // Reader drops the layers and flattens
    {3, 1, 0, 1, PDFSettings::kPDF14},
    {1, 1, 1, 0, PDFSettings::kPDF15},
    {0, 0, 0, 0, PDFSettings::kPDF14},
    {0, 0, 1, 0, PDFSettings::kPDF13},
    {0, 0, 1, 1, PDFSettings::kPDF14},
  };
  for (const Case& c : cases) {
    // A fresh record per row, because VerifyCompatibility writes to the options as well as to
    // mCompatibility.
    PDFSettings s;
    s.Flavour = c.flavour;
    s.IncludeLayers = c.layers;
    s.EnableFlattening = c.flattening;
    s.NormalizedOutput = c.normalized;
    s.VerifyCompatibility();
    // The message runs the four inputs together: the first row prints as 3100.
    EXPECT_EQ(s.mCompatibility, c.compatibility) << c.flavour << c.layers << c.flattening << c.normalized;
    if (c.flavour == 3) {
      EXPECT_EQ(s.IncludeLayers, 0);
      EXPECT_EQ(s.FlattenOverprints, 1);
      EXPECT_EQ(s.FlattenBlackOverprint, 1);
      EXPECT_EQ(s.EnableFlattening, 1);
    }
  }
  // Flavour 5 implies JDF output, so the check switches it back on.
  PDFSettings jdf;
  jdf.Flavour = 5;
  jdf.GenerateJDF = 0;
  jdf.VerifyCompatibility();
  EXPECT_EQ(jdf.GenerateJDF, 1);
}

TEST(PDFSettings, DistortionsAndCopies)
{
  PDFSettings s;
  // Both numbers are exact in binary, which makes plain equality on doubles reliable here.
  s.VerticalDistortion = 0.5;
  s.HorizontalDistortion = -0.25;
  EXPECT_EQ(s.GetInternalDistortionV(), 0.5);
  // Normalized output makes the internal distortions read as zero, while the UI getter still
  // returns the entered -0.25.
  s.NormalizedOutput = 1;
  EXPECT_EQ(s.GetInternalDistortionV(), 0.0);
  EXPECT_EQ(s.GetInternalDistortionH(), 0.0);
  EXPECT_EQ(s.GetUIDistortionH(), -0.25);

  PDFSettings copy = s;
  copy.Orientation.SetSelection(3);
  copy.ScreenRegistration.SetSelection(1);
  copy.MaxSize = 1;
  // Taken before copy is overwritten, so it has to keep selection 3 by itself. Assigning in both
  // directions shows that the popup models carry their selection along and are not shared between
  // records.
  PDFSettings back = copy;
  copy = s;
  EXPECT_EQ(copy.Orientation.GetValue(), 1);
  copy = back;
  EXPECT_EQ(copy.Orientation.GetValue(), 3);
  EXPECT_EQ(copy.ScreenRegistration.GetValue(), 1);
  EXPECT_EQ(copy.MaxSize, 1);
}

TEST(PDFOutputActivity, NewStepAndDeclarationOrder)
{
  auto step = NewStep("PDFo");
  ASSERT_NE(step, nullptr);
  const auto& parameters = step->GetParameters();
  // Compared index by index from the start of the list, so a parameter added or moved here shifts
  // each one after it.
  const std::vector<std::string> head = {
    "Tmpl", "Norm", "Sepa", "Cmp1", "PFlO", "PFbo", "IgPO", "CmPg", "CmIm", "VcTx", "Fsst", "PtSz", "Sre2",
    "DSMi", "DSfP", "Suse", "Savg", "1btd", "PgBx", "Note", "Thum", "Lnpr", "Picc", "GaIm", "JdfG", "JdfC",
    "JdCM", "PFlE", "VcOp", "Iso1", "Rpri", "Ppri", "Spri", "SpAA", "Pprr", "MaxS", "MaxE", "OWhi", "IScr",
    "FScr", "PgPl", "ScrR", "ILay", "TraO", "RGma", "NoOO", "Orie", "DstV", "DstH", "Mirr", "Dotg", "PckS",
    "cmyk", "DotF", "IClp", "Cmmt", "NoSp", "CInk", "PLnk", "PemI", "CpLn", "Flav", "ImAl", "CerE", "CerI",
    "CerQ", "CerP", "NScE", "FNBm"};
  // Matched from the end of the list, key and type together, so the length of the middle part does
  // not matter.
  const std::vector<std::pair<std::string, int>> tail = {
    {"PSos", 18}, {"SSep", 14}, {"PSEE", 14}, {"PSOE", 18}, {"IncS", 14},
    {"InSL", 18}, {"Slis", 274}, {"POpi", 270}, {"SvXm", 14}, {"SvXT", 18}};
  // Must hold before tailStart is computed: the subtraction is unsigned and would wrap on a
  // shorter list.
  ASSERT_GT(parameters.size(), head.size() + tail.size());
  for (std::size_t i = 0; i < head.size(); ++i)
    EXPECT_EQ(parameters[i].GetKey(), FourCC(head[i])) << i;
  const std::size_t tailStart = parameters.size() - tail.size();
  for (std::size_t i = 0; i < tail.size(); ++i) {
    EXPECT_EQ(parameters[tailStart + i].GetKey(), FourCC(tail[i].first)) << tail[i].first;
    EXPECT_EQ(parameters[tailStart + i].GetType(), tail[i].second) << tail[i].first;
  }
  // The marks block comes right after "FailOnNonseparableBlendmodes".
  PagoraProcessor::RegmarksSettings marks;
  // The expected marks keys come from RegmarksSettings itself, so a change in its parameters needs
  // no edit here.
  StepKernel::ActivityParameterList marksRecords;
  marks.AddParameters(marksRecords);
  ASSERT_FALSE(marksRecords.empty());
  for (std::size_t i = 0; i < marksRecords.size(); ++i)
    EXPECT_EQ(parameters[head.size() + i].GetKey(), marksRecords[i].GetKey()) << i;
  // Between head and tail, past the marks, only the presence of a few keys is checked, not their
  // positions.
  std::set<uint32_t> blocks;
  for (std::size_t i = head.size(); i < tailStart; ++i)
    blocks.insert(parameters[i].GetKey());
  for (const char* key : {"PicF", "FlRe", "Pcge", "PcoL"})
    EXPECT_TRUE(blocks.count(FourCC(key))) << key;
  EXPECT_FALSE(blocks.count(FourCC("VxOn")));
  EXPECT_EQ(parameters[tailStart - 1].GetKey(), FourCC("PcoL"));  // the colour block comes last
  for (const auto& parameter : parameters)
    EXPECT_TRUE(parameter.IsValid()) << parameter.GetName();

  // A new step holds the factory values of flavour 1, 300 and 450, not the 144 and 216 of a bare
  // record.
  const std::vector<std::pair<const char*, std::string>> values = {
    {"Flav", "1"}, {"ILay", "1"}, {"Sre2", "300"}, {"DSfP", "450"}, {"CmIm", "1"}, {"PLnk", "0"},
    {"FNBm", "1"}, {"SSep", "1"}, {"NScE", "0"}, {"POpi", "0"}, {"Orie", "1"}, {"FScr", "0"}};
  for (const auto& [key, value] : values)
    EXPECT_EQ(StoredValue(*step, key), value) << key;
  auto* output = GeometryTest::FindProperty<StepKernel::Template>(*step, "Tmpl");
  auto* info = GeometryTest::FindProperty<StepKernel::Template>(*step, "SvXT");
  ASSERT_TRUE(output && info);
  EXPECT_EQ(output->GetTemplateName(), "<file/>");
  EXPECT_EQ(info->GetTemplateName(), "<file/>.xml");

  // The defaults leave the separation list as it was.
  auto* list = GeometryTest::FindProperty<StepKernel::StringProperty>(*step, "Slis");
  ASSERT_NE(list, nullptr);
  list->SetValue("Cyan,Spot");
  step->SetupDefaults(nullptr);
  EXPECT_EQ(list->GetValue(), "Cyan,Spot");
}

TEST(PDFOutputActivity, OlderListsForceScreeningWhenNormalized)
{
  // Norm is switched on directly in the parameter, so FScr keeps its default 0 and the stored step
  // holds the pair 1 and 0.
  auto written = NewStep("PDFo");
  *StepKernel::FindParameter(written->GetParameters(), FourCC("Norm"))->GetInteger() = 1;
  *StepKernel::FindParameter(written->GetParameters(), FourCC("DstV"))->GetDouble() = 0.125;
  auto stored = FrameworkTest::StoredStep(*written);
  ASSERT_NE(stored, nullptr);

  // Copies the children except the one with the given key into a new element, leaving the source
  // intact for the next variant. Calls can be nested to drop two keys. Each child must have a
  // "Key" attribute.
  auto withoutKey = [](const Xml::Element& step, const char* key) {
    auto copy = std::make_unique<Xml::Element>("pws.activity");
    for (std::size_t i = 0; i < step.getChildElementCount(); ++i) {
      const Xml::Element* child = step.getChildElement(i);
      if (child->getAttributeValue("Key")->toString() != key)
        copy->addChild(child->clone());
    }
    return copy;
  };
  // Defaults go in before the XML is read, as a key missing from the XML has no stored value to
  // supply.
  auto read = [](const Xml::Element& element) {
    std::unique_ptr<Activity> step(Activity::CreateActivity(FourCC("PDFo")));
    step->SetupDefaults(nullptr);
    step->ReadPropertiesFromXML(&element);
    return step;
  };

  // Normalized, no 'FScr': forced on.
  EXPECT_EQ(StoredValue(*read(*withoutKey(*stored, "FScr")), "FScr"), "1");
  // Its own stored value wins.
  auto kept = read(*stored);
  EXPECT_EQ(StoredValue(*kept, "FScr"), "0");
  // The distortion stays stored although normalized output makes it read as zero internally.
  EXPECT_EQ(StoredValue(*kept, "DstV"), "0.125");
  // Neither key: off.
  EXPECT_EQ(StoredValue(*read(*withoutKey(*withoutKey(*stored, "FScr"), "Norm")), "FScr"), "0");

  // Reading a complete step and storing it again must reproduce the same text.
  std::string before, after;
  FrameworkTest::StoredStep(*written, &before);
  FrameworkTest::StoredStep(*kept, &after);
  EXPECT_EQ(after, before);
}

} // namespace
