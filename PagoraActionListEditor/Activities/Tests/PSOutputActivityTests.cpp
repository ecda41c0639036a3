/*
 * Tests the PostScript output step "PSOu" and the device table behind it, without any window. The
 * step's values are reached by four-character key through Find, Int and Choice, while the device
 * goes through the "Pdev" property, so that a switch runs the step's own code. What a key yields
 * depends on the selected device, so a test selects the device first and reads afterwards. The
 * step tests cover declaration order, defaults, per-device edits, masks and the XML round trip.
 * The two PSDevices tests then work on table rows and on copies of them.
 */
#include "GeometryActivityTestSupport.h"

#include "Activities/PSDevices.h"
#include "Framework/RegmarksSettings.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Template.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using GeometryTest::NewStep;
using PagoraProcessor::ExtraPSSettings;
using PagoraProcessor::gPSDevices;
using PagoraProcessor::gPSFlags;
using PagoraProcessor::kPSFlagCount;
using PagoraProcessor::PSSettings;
using StepKernel::Activity;
using VelSys::FourCC;

// The key has to be one the step declares, because the result is dereferenced whatever the
// expectation finds. Streaming the key names the culprit in the failure.
ActivityParameter& Find(Activity& step, const char* key)
{
  ActivityParameter* parameter = StepKernel::FindParameter(step.GetParameters(), FourCC(key));
  EXPECT_NE(parameter, nullptr) << key;
  return *parameter;
}

// Hands out the live value, so the same call serves for reading and for assigning. An assignment
// here bypasses the device's masks until CheckUpdatedParameters runs. The tests call this again
// after each device switch instead of holding on to the reference.
int32_t& Int(Activity& step, const char* key)
{
  return *Find(step, key).GetInteger();
}

VelGen::PopupDataModel& Choice(Activity& step, const char* key)
{
  return *dynamic_cast<VelGen::PopupDataModel*>(Find(step, key).GetChoice());
}

// Goes through the property's own datum read rather than setting a number, so the settings that
// belong to the device change along with it.
void SelectDevice(Activity& step, int device)
{
  Find(step, "Pdev").GetProperty()->ReadFromPWSDatum(PWSDatum(device));
}

int Device(Activity& step)
{
  PWSDatum value;
  Find(step, "Pdev").GetProperty()->SaveToPWSDatum(value);
  return value.GetInteger();
}

// Order matters here, not just presence: one running index walks the step's list through head, the
// flag table, tail and the marks block. The blocks after that are checked by key, plus a few fixed
// positions.
TEST(PSOutputActivity, DeclaresItsParametersInOrder)
{
  auto step = NewStep("PSOu");
  ASSERT_NE(step, nullptr);
  const auto& parameters = step->GetParameters();
  struct Row {
    const char* key;
    int type;
    const char* name;
  };
  const Row head[] = {
    {"Tmpl", 18, "Template"},       {"TiTp", 18, "TitleTemplate"},
    {"Pdev", 18, "OutputDevice"},   {"Ppsl", 18, "PlateName"},
    {"PSsz", 9, "Size"},            {"Pfit", 9, "Layout"},
    {"Pori", 9, "Orientation"},     {"PTsz", 0, "TileSize"},
    {"PTmg", 4096, "TileMargin"},   {"PTov", 4096, "TileOverlap"},
    {"Disv", 3, "VerticalDistortion"}, {"Dish", 3, "HorizontalDistortion"},
    {"ICmp", 0, "ImageCompression"}, {"Tivn", 0, "TileVerticalCount"},
    {"Tihn", 0, "TileHorizontalCount"}, {"Tivp", 0, "TilePrintVerticalPosition"},
    {"Tihp", 0, "TilePrintHorizontalPosition"}, {"ClBo", 9, "ClippingBox"},
    {"Tiau", 0, "Clipping"},        {"Tidv", 4096, "ManualClippingVertical"},
    {"Tidh", 4096, "ManualClippingHorizontal"},
  };
  const Row tail[] = {
    {"SSep", 14, "SearchSeparations"}, {"Fnts", 14, "VectorizeText"},
    {"Fsst", 0, "FontSubsetThreshhold"}, {"Mark", 14, "GenerateMarks"},
    {"PRes", 0, "RipResolution"},   {"DSRe", 0, "DownsamplingResolution"},
    {"Slis", 274, "SeparationList"}, {"DGfi", 18, "DotgainFile"},
    {"Ph29", 14, "Ignore Screening Errors"}, {"CaRo", 18, "CalibrationRoot"},
    {"PSos", 18, "OutputSeparations"}, {"PSEE", 14, "EnableExclude"},
    {"PSOE", 18, "ExcludeSeparations"},
  };
  std::size_t at = 0;
  auto expectRecord = [&](uint32_t key, int type, const std::string& name) {
    // An ASSERT inside a lambda leaves only the lambda. If the step declares too few parameters,
    // each remaining row reports its own failure and no element past the end is read.
    ASSERT_LT(at, parameters.size());
    SCOPED_TRACE(name);
    EXPECT_EQ(parameters[at].GetKey(), key);
    EXPECT_EQ(parameters[at].GetType(), type);
    EXPECT_EQ(parameters[at].GetName(), name);
    EXPECT_TRUE(parameters[at].IsValid());
    ++at;
  };
  auto expect = [&](const Row& row) { expectRecord(FourCC(row.key), row.type, row.name); };
  for (const Row& row : head)
    expect(row);
  // The flag rows below take their expected names and order from gPSFlags itself, so pinning its
  // first and last entry anchors the table independently.
  EXPECT_EQ(gPSFlags.front().name, std::string("HeaderEps"));
  EXPECT_EQ(gPSFlags.back().name, std::string("CalculateOverprints"));
  for (const auto& flag : gPSFlags)
    expect({flag.key, 14, flag.name});
  for (const Row& row : tail)
    expect(row);
  // The marks block, the output colour block, the preview resolution, the opening settings
  // (without ink books) and the flattening block follow.
  PagoraProcessor::RegmarksSettings marks;
  StepKernel::ActivityParameterList marksRecords;
  marks.AddParameters(marksRecords);
  // With an empty list the loop below would pass without comparing anything.
  ASSERT_FALSE(marksRecords.empty());
  for (const auto& record : marksRecords)
    expectRecord(record.GetKey(), record.GetType(), record.GetName());
  std::set<uint32_t> keys;
  for (const auto& parameter : parameters)
    keys.insert(parameter.GetKey());
  for (const char* key : {"Pcge", "Pcou", "Pcrn", "Povo", "PcoL", "Prso", "PicF", "Pmap", "FlRe", "FVCT"})
    EXPECT_TRUE(keys.count(FourCC(key))) << key;
  EXPECT_FALSE(keys.count(FourCC("VxOn")));
  EXPECT_FALSE(keys.count(FourCC("OpiF")));
  EXPECT_EQ(parameters.back().GetKey(), FourCC("FVCT"));
  // Writing the bound as i + 1 < size keeps parameters[i + 1] valid and avoids the unsigned wrap
  // that size() - 1 would give for an empty list.
  for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
    if (parameters[i].GetKey() == FourCC("PcoL")) {
      EXPECT_EQ(parameters[i + 1].GetKey(), FourCC("Prso"));
    }
  }
}

TEST(PSOutputActivity, NewStepHasTheDefaultDevice)
{
  auto step = NewStep("PSOu");
  EXPECT_EQ(Device(*step), 23);
  EXPECT_EQ(Choice(*step, "PSsz").GetValue(), 0);  // "From Job"
  EXPECT_EQ(Choice(*step, "Pfit").GetValue(), 0);
  EXPECT_EQ(Choice(*step, "Pori").GetValue(), 1);
  EXPECT_EQ(Int(*step, "PTsz"), 10000);
  EXPECT_EQ(Int(*step, "PRes"), 300);
  // Expected as half of getppi() instead of a literal, so the expectation follows the unit the
  // library works in.
  EXPECT_EQ(Int(*step, "PTmg"), VelDB::getppi() / 2);
  EXPECT_EQ(Int(*step, "PTov"), VelDB::getppi() / 2);
  EXPECT_EQ(Int(*step, "Fsst"), 100);
  EXPECT_EQ(Int(*step, "DSRe"), 72);
  EXPECT_EQ(*Find(*step, "Disv").GetFloat(), 0.0f);
  EXPECT_EQ(Int(*step, "Fnts"), 0);
  EXPECT_EQ(Int(*step, "Mark"), 1);
  EXPECT_EQ(Int(*step, "ICmp"), 101);
  EXPECT_EQ(Int(*step, "Prso"), 72);
  EXPECT_EQ(Int(*step, "Tiau"), 2);
  EXPECT_EQ(Choice(*step, "ClBo").GetValue(), 0);
  EXPECT_EQ(Int(*step, "SSep"), 1);
  EXPECT_EQ(Int(*step, "Ph29"), 0);
  auto* output = dynamic_cast<StepKernel::Template*>(Find(*step, "Tmpl").GetProperty());
  auto* title = dynamic_cast<StepKernel::Template*>(Find(*step, "TiTp").GetProperty());
  ASSERT_TRUE(output && title);
  EXPECT_EQ(output->GetTemplateName(), "<file/>.eps");
  EXPECT_EQ(title->GetTemplateName(), "<file/>");

  // The loop below visits the whole flag table, so a flag missing from this set is required to be
  // 0, not merely left unchecked.
  const std::set<std::string> on = {
    "HeaderPages", "DotGainCompensation", "ColorListInHeader", "SetPageParams", "BinaryOutput",
    "CalcGradationsInPagora", "SepsOnDifferentPages", "UsePlateColorComments", "DoShowPage", "UseTIFFCaching",
    "MarkGradationsPseudoComments", "DoNotSeparateEPSImages", "BeginDocumentNoName", "Trailer", "LinkFileBBoxForKVF",
    "KVFIncludeFile", "JobTicket", "AveragingWhenDownSampling", "VectorizedTextAsText", "FlattenTransparencies"};
  for (const auto& flag : gPSFlags)
    EXPECT_EQ(Int(*step, flag.key), on.count(flag.name) ? 1 : 0) << flag.name;
}

TEST(PSOutputActivity, EachDeviceKeepsItsEditsWhileTheActivityLives)
{
  auto step = NewStep("PSOu");
  SelectDevice(*step, 5);
  EXPECT_EQ(Device(*step), 5);
  Choice(*step, "PSsz").SetSelection(1);  // A4
  SelectDevice(*step, 23);
  // Device 23 still shows its own 0 after device 5 was set to 1. A single shared setting would
  // fail here, before the switch back is even tried.
  EXPECT_EQ(Choice(*step, "PSsz").GetValue(), 0);
  SelectDevice(*step, 5);
  EXPECT_EQ(Choice(*step, "PSsz").GetValue(), 1);

  // New defaults keep the slot of the device shown so far, and reset device 23.
  step->SetupDefaults(nullptr);
  SelectDevice(*step, 5);
  EXPECT_EQ(Choice(*step, "PSsz").GetValue(), 1);
}

// The keys count bits from one: "Pf20" is psf bit 19, "Pg26" psg bit 25 and "Ph27" psh bit 26.
// Where the mask bit is clear, CheckUpdatedParameters puts the option back to the device's value;
// where it is set, the edit stands.
TEST(PSOutputActivity, DeviceFixesTheOptionsItsMaskDoesNotOffer)
{
  auto step = NewStep("PSOu");
  SelectDevice(*step, 5);  // "DCS-2 (single file)": psfMask bit 19 clear
  Int(*step, "Pf20") = 1;  // MirrorJob
  step->CheckUpdatedParameters();
  EXPECT_EQ(Int(*step, "Pf20"), 0);

  SelectDevice(*step, 0);  // every psfMask bit set
  Int(*step, "Pf20") = 1;
  step->CheckUpdatedParameters();
  EXPECT_EQ(Int(*step, "Pf20"), 1);
  // The rebuilt word now has the bit: a switch away and back derives the option from it.
  SelectDevice(*step, 1);
  SelectDevice(*step, 0);
  EXPECT_EQ(Int(*step, "Pf20"), 1);

  for (int device = 0; device < PagoraProcessor::kPSDeviceCount; ++device) {
    SCOPED_TRACE(device);
    SelectDevice(*step, device);
    EXPECT_EQ(Int(*step, "Pg26"), 0);  // the ruler lock follows psg bit 25, clear in every row
    Int(*step, "Ph27") = 1;  // MarkAll100: mask and word bit 26 clear everywhere
    step->CheckUpdatedParameters();
    EXPECT_EQ(Int(*step, "Ph27"), 0);
  }
}

// Device 23 is the default, so reading 23 back means that no switch took place. Leading digits
// count, so "12abc" gives 12. Text without digits must not be taken for 0, which is a valid
// device.
TEST(PSOutputActivity, OnlyAStoredDeviceNumberInRangeSwitches)
{
  const struct {
    const char* text;
    int device;
  } cases[] = {{"28", 23}, {"-1", 23}, {"5", 5}, {" 7 ", 7}, {"12abc", 12}, {"abc", 23}, {"", 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh step for each case, so that a device accepted in one row cannot pass for the result
    // of the next.
    auto step = NewStep("PSOu");
    Xml::Element parameter("Preference");
    parameter.setAttribute("Key", Xml::DataHolder("Pdev"));
    parameter.setAttribute("Type", Xml::DataHolder("Integer"));
    parameter.addElement("Value")->setCharData(c.text);
    EXPECT_TRUE(Find(*step, "Pdev").GetProperty()->ReadFromXml(parameter));
    EXPECT_EQ(Device(*step), c.device);
  }
}

TEST(PSOutputActivity, StoredStepReadsBackOverTheDevicesValues)
{
  auto step = NewStep("PSOu");
  SelectDevice(*step, 0);
  // Every option away from the device's value, fixed or not: reading does not apply the masks.
  for (const auto& flag : gPSFlags)
    Int(*step, flag.key) = 1 - Int(*step, flag.key);
  Choice(*step, "PSsz").SetSelection(3);
  Int(*step, "PTsz") = 2500;
  *Find(*step, "Dish").GetFloat() = 1.5f;
  Int(*step, "ICmp") = 90;
  Int(*step, "Tiau") = 0;
  Int(*step, "Pg26") = 1;
  Int(*step, "Prso") = 150;
  std::string written;
  auto stored = FrameworkTest::StoredStep(*step, &written);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(GeometryTest::StoredValue(*step, "Pdev"), "0");
  EXPECT_NE(written.find("<ValueDescription Key=\"27\">Kodak</ValueDescription>"), std::string::npos);

  std::unique_ptr<Activity> read(Activity::CreateActivity(FourCC("PSOu")));
  // Starting from the defaults means that the values compared below have to come out of the stored
  // XML.
  read->SetupDefaults(nullptr);
  read->ReadPropertiesFromXML(stored.get());
  std::string readBack;
  FrameworkTest::StoredStep(*read, &readBack);
  EXPECT_EQ(readBack, written);
  EXPECT_EQ(Device(*read), 0);
  // Equal texts alone would not show an option that is missing from both. These two options were
  // flipped from the values of device 0, so they prove that the flags really were read.
  EXPECT_EQ(Int(*read, "Pf20"), 1);
  EXPECT_EQ(Int(*read, "Pf03"), 0);
}

// With all options at 0 only the inverted bits are set, which makes psg 0x10228000 and psh
// 0x10000000. The mask describes what the device offers and must stay as the row has it.
TEST(PSDevices, WordsAreRebuiltFromTheOptionInts)
{
  ExtraPSSettings extra;
  PSSettings settings = gPSDevices[0];
  extra.flags.fill(0);
  settings.UpdatePsfPsgPsh(extra);
  EXPECT_EQ(settings.psf, 0u);
  EXPECT_EQ(settings.psg, (1u << 15) | (1u << 17) | (1u << 21) | (1u << 28));
  EXPECT_EQ(settings.psh, 1u << 28);
  EXPECT_EQ(settings.psfMask, gPSDevices[0].psfMask);

  // Any non-zero int counts as on and sets just its own bit. The values 5 and -1 would spill into
  // neighbouring bits if the int were shifted into the word as it is.
  for (int32_t on : {1, 5, -1}) {
    SCOPED_TRACE(on);
    extra.flags.fill(on);
    settings.UpdatePsfPsgPsh(extra);
    EXPECT_EQ(settings.psf, 0xFFFFFFFFu);
    // psg: no option at bits 16 and 22, inverted at 15, 17, 21, 28, the clip record's at 25.
    EXPECT_EQ(settings.psg, 0xFFFFFFFFu & ~((1u << 15) | (1u << 16) | (1u << 17) | (1u << 21) | (1u << 22) |
                                             (1u << 25) | (1u << 28)));
    // The listed bits add up to 0x0FC17EBF. Bit 28 is absent because it is inverted: it was set
    // when the options were all 0.
    uint32_t psh = 0;
    for (int bit : {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 16, 22, 23, 24, 25, 26, 27})
      psh |= 1u << bit;
    EXPECT_EQ(settings.psh, psh);
  }
}

TEST(PSDevices, TableRowsAndNames)
{
  EXPECT_STREQ(PagoraProcessor::getDeviceName(27), "Kodak");
  EXPECT_STREQ(PagoraProcessor::getDeviceName(23), "Halix");
  EXPECT_STREQ(PagoraProcessor::getDeviceName(28), "");
  EXPECT_STREQ(PagoraProcessor::getDeviceName(-1), "");
  for (int i = 0; i < PagoraProcessor::kPSDeviceCount; ++i) {
    SCOPED_TRACE(i);
    // The index is not the value. Index 7 carries value 0, "From Job", as device 23 shows in a new
    // step, while row 15 has index 0 and value 7.
    EXPECT_EQ(gPSDevices[i].paperSize.GetSelectionIndex(), i == 15 ? 0 : 7);
    EXPECT_EQ(gPSDevices[i].layout.GetValue(), 0);
    EXPECT_EQ(gPSDevices[i].orientation.GetValue(), 1);
  }
  EXPECT_EQ(gPSDevices[23].psg, 0x2002111Cu);
  EXPECT_EQ(gPSDevices[25].vectorizeText, 1);
  EXPECT_EQ(gPSDevices[5].generateMarks, 0);

  // Row 15 serves as the source because its paper value, 7, differs from the other rows' 0, so a
  // copy that fell back to a default would show.
  PSSettings copy = gPSDevices[15];
  copy.layout.SetSelection(2);
  PSSettings second(copy);
  EXPECT_EQ(second.paperSize.GetValue(), 7);
  EXPECT_EQ(second.layout.GetValue(), 2);
  // Self-assignment must not lose the selections, for example by clearing the target before
  // copying.
  second = second;
  EXPECT_EQ(second.layout.GetValue(), 2);
}

} // namespace
