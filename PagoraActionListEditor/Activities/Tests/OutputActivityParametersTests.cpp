/*
 * Checks the output steps as activities, without a pane: what each kind declares, which defaults
 * it stores and whether a stored step reads back unchanged. Kinds() is the shared table; the first
 * test compares it with fresh steps and the second sends the same rows through a store-and-read
 * round trip. The kinds PSOu and PDFo are not in the table, so their test walks the parameters the
 * step itself declares. The remaining tests look at single rules: a flag that depends on how the
 * step was made, number ranges, choice values and free text. Stored values are read from the XML
 * form of the step, so the checks see what a written list would hold.
 */
#include "GeometryActivityTestSupport.h"

#include "Framework/ExcludeSeparationList.h"
#include "Framework/SeparationMappings.h"
#include "KVF/KVFFramework.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GeometryTest::Code;
using GeometryTest::FindProperty;
using GeometryTest::NewStep;
using GeometryTest::ParameterRow;
using StepKernel::Activity;
using VelSys::FourCC;

// A template row gives the template's name pattern as its value.
struct Kind {
  const char* id;
  // Each row gives the key, a type number, the name and the expected default as text, so numbers
  // and flags are compared in their stored spelling, such as "2500." with its trailing point.
  std::vector<ParameterRow> parameters;
};

const std::vector<Kind>& Kinds()
{
  // Built on the first call and shared by the tests after that. The Code() call in the XPic row
  // therefore runs when a test first asks for the table, not during static initialization.
  static const std::vector<Kind> kinds = {
    {"Cip3",
     {{"Reso", 18, "Resolution", "72"},
      {"Unit", 9, "Unit", "0"},
      {"Samp", 9, "OverSampling", "1"},
      {"Tmpl", 18, "Template", "<file/>.cip"}}},
    {"TIFO",
     {{"Reso", 18, "Resolution", "140"},
      {"TCom", 14, "Compress TIFF", "1"},
      {"TPbH", 14, "PackBits For HiRes", "0"},
      {"1Bit", 14, "1 Bit", "0"},
      {"Nois", 18, "Noise", "3"},
      {"Tsam", 9, "Sample", "4"},
      {"TSal", 14, "Sample All Objects", "0"},
      {"Tuni", 9, "Unit", "1"},
      {"Tpco", 14, "IBM PC Byte Order", "1"},
      {"TFFW", 14, "Save FastForward Data", "0"},
      {"TfwM", 18, "Minimum FastForward", "280"},
      {"Tdvn", 0x200E, "DeviceN TIFF", "0"},
      {"TOne", 14, "OnOneCylinder", "0"},
      {"Tmpl", 18, "Template", "<file/><pagora:separationname/>.tif"},
      {"TFFT", 18, "FastForward Template", "<file/><pagora:separationname/>_FFW"},
      {"PSos", 18, "Output Separations", ""}}},
    {"JTic",
     {{"Reso", 18, "Resolution", "140"},
      {"TCom", 14, "Compress TIFF", "1"},
      {"TPbH", 14, "PackBitsForHiRes", "0"},
      {"Tsam", 9, "Sample", "4"},
      {"TSal", 14, "SampleAllObjects", "0"},
      {"SepM", 14, "SeparationCountMustMatch", "0"},
      {"SizM", 14, "Error On JobSizes MisMatch", "1"},
      {"Tuni", 9, "Unit", "1"},
      {"TFol", 18, "TicketFolder", ""}}},
    {"MKTN",
     {{"Reso", 18, "Resolution", "80"},
      {"Nois", 18, "Noise", "3"},
      {"Tmpl", 18, "Template", "<file/>.tif"},
      {"TCom", 9, "Compression", "0"},
      {"ABox", 9, "UseBox", "0"}}},
    {"PChk",
     {{"Reso", 18, "Resolution", "80"},
      {"Nois", 18, "Noise", "3"},
      {"Tmpl", 18, "Template", "<file/>.tif"},
      {"TCom", 9, "Compression", "0"},
      {"FFmt", 9, "OutputFileFormat", "0"},
      {"ABox", 9, "UseBox", "0"}}},
    {"TiOp", {{"Res_", 18, "Resolution", "72"}, {"Tmpl", 18, "Template", "<file/>.lr"}}},
    {"DrvX", {{"Tmpl", 18, "Template", "<file/>_macro.dhm"}, {"AAll", 14, "OnAllObjects", "1"}}},
    {"CylX",
     {{"Tmpl", 18, "Template", "<file/>_matic.mom"},
      {"MJbN", 18, "JobNumber", ""},
      {"MtWd", 18, "CylinderWidth", "2500."},
      {"MtRp", 18, "CylinderRepeat", "1365."},
      {"MShr", 18, "Shrink", "0.0"},
      {"AAll", 14, "OnAllObjects", "1"}}},
    {"XPic",
     {{"Tmpl", 18, "Template", "<file/> _piclist.picl"},
      {"Xmap", 14, "AddMappedPicture", "0"},
      {"BxIf", 14, "AddBoxInfo", "1"},
      {"Unit", 9, "Unit", Code("mm__")}}},
    {"ILLO",
     {{"ITrp", 14, "IncludeTraps", "1"},
      {"ITrO", 14, "OutputFullyTransparentObjects", "0"},
      {"IMod", 9, "Compatibility", "2"},
      {"IRes", 18, "MultistepResolution", "100"},
      {"Isam", 9, "Sample", "2"},
      {"Tmpl", 18, "Template", "<file/>.ill"}}},
    {"CPDF",
     {{"C.on", 14, "CertifyOn", "0"},
      {"C.un", 18, "Username", "Orbelle Engine"},
      {"C.dp", 18, "Company", ""},
      {"C.st", 18, "Street", ""},
      {"C.ci", 18, "City", ""},
      {"C.St", 18, "State", ""},
      {"C.pc", 18, "PostalCode", ""},
      {"C.co", 18, "Country", ""},
      {"C.ph", 18, "Phone", ""},
      {"C.fx", 18, "Fax", ""},
      {"C.em", 18, "Email", ""},
      {"C.me", 18, "Message", ""},
      {"C.su", 18, "ShortUsername", ""},
      {"C.c1", 18, "SessionComment", ""}}},
  };
  return kinds;
}

// A template stores its name pattern in a nested 'pnam' record.
std::string StoredValue(const Activity& step, const std::string& key)
{
  // Failures come back as text in angle brackets, so a comparison prints what went wrong.
  // "<missing>" also stays distinct from "", which is a valid stored value, as for an emptied
  // cylinder text.
  auto stored = FrameworkTest::StoredStep(step);
  if (!stored)
    return "<unreadable>";
  const Xml::Element* parameter = FrameworkTest::StoredParameter(*stored, key);
  if (!parameter)
    return "<missing>";
  // The second lookup searches inside the parameter just found. Only a parameter with a nested
  // name record takes this branch; the others return their own text below.
  if (const Xml::Element* name = FrameworkTest::StoredParameter(*parameter, "pnam"))
    return StepKernel::GetStoredValueText(*name);
  return StepKernel::GetStoredValueText(*parameter);
}

TEST(OutputActivities, DeclareTheirParametersInOrderWithTheirDefaults)
{
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    auto step = NewStep(kind.id);
    ASSERT_NE(step, nullptr);
    // A copy, because the loop overwrites values and the round-trip test still needs the real
    // patterns from the shared table.
    std::vector<ParameterRow> rows = kind.parameters;
    for (ParameterRow& row : rows) {
      if (FindProperty<StepKernel::Template>(*step, row.key)) {
        EXPECT_EQ(StoredValue(*step, row.key), row.value) << row.key;
        row.value = "*";
      }
    }
    GeometryTest::ExpectDeclaredParameters(*step, rows);
  }
}

// The property objects of these kinds that the shared rules do not change.
bool ChangeOutputProperty(StepKernel::BasicActionPreference& property)
{
  if (auto* pattern = dynamic_cast<StepKernel::Template*>(&property)) {
    pattern->SetTemplateName(pattern->GetDefaultName() + "_<date/>");
    return true;
  }
  if (auto* mappings = dynamic_cast<PagoraProcessor::SeparationMappings*>(&property)) {
    auto& mapping = mappings->AppendMapping();
    mapping.SetFrom(VelSys::Uni16StringFromUTF8("Cyan"));
    mapping.SetTo(VelSys::Uni16StringFromUTF8("Spot 1"));
    mapping.SetToBePrinted(false);
    return true;
  }
  // False means the property was not touched here, which leaves it to the caller's other rules.
  // The large-kinds test relies on this to go on to its text and integer cases.
  return false;
}

TEST(OutputActivities, StoredStepReadsBackEveryValue)
{
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    GeometryTest::ExpectStoredStepReadsBack(kind.id, kind.parameters, ChangeOutputProperty);
  }
}

// The two large kinds: every declared parameter, the settings blocks' included, changed. The
// device comes first, so the values changed after it are those of device 5.
TEST(OutputActivities, LargeKindsReadBackEveryValue)
{
  for (const char* id : {"PSOu", "PDFo"}) {
    SCOPED_TRACE(id);
    auto step = NewStep(id);
    ASSERT_NE(step, nullptr);
    // Taken before anything is changed, and used only to judge "Pdev". The other baseline already
    // has device 5 there, the same value the changed step gets, so comparing against it would show
    // no difference.
    auto storedDefaults = FrameworkTest::StoredStep(*step);
    ASSERT_NE(storedDefaults, nullptr);
    // Values after the device are compared with device 5's.
    auto device5 = NewStep(id);
    if (ActivityParameter* device = StepKernel::FindParameter(device5->GetParameters(), FourCC("Pdev")))
      device->GetProperty()->ReadFromPWSDatum(PWSDatum(5));
    auto storedDevice5 = FrameworkTest::StoredStep(*device5);
    ASSERT_NE(storedDevice5, nullptr);

    // The shared rules add a record of the wrong kind to the pattern lists: give them a pattern.
    for (const char* key : {"PSOE", "InSL"})
      if (auto* list = FindProperty<PagoraProcessor::ExcludeSeparationList>(*step, key))
        list->AddSeparation(VelSys::Uni16StringFromUTF8("PANTONE 1* C"));
    // The callback returns true once it has changed a property itself. The order is templates and
    // mappings first, then strings, then integers; anything else returns false.
    GeometryTest::ChangeEveryValue(*step, [](StepKernel::BasicActionPreference& property) {
      if (ChangeOutputProperty(property))
        return true;
      if (auto* text = dynamic_cast<StepKernel::StringProperty*>(&property)) {
        // The added text holds a separator and a two-byte UTF-8 letter, so both must survive
        // storing and reading. An empty string becomes "Cyan;Spot é".
        text->SetValue(text->GetValue() + "Cyan;Spot \xC3\xA9");
        return true;
      }
      PWSDatum value;
      property.SaveToPWSDatum(value);
      // The kind of value is taken from the saved datum, not from the property's class, so this
      // branch catches a property by what it stores.
      if (value.GetDataType() != PWSDatum::kInteger)
        return false;
      property.ReadFromPWSDatum(PWSDatum(5));  // the output device
      return true;
    });
    std::string changed;
    auto stored = FrameworkTest::StoredStep(*step, &changed);
    ASSERT_NE(stored, nullptr);
    for (const auto& parameter : step->GetParameters()) {
      const std::string key = KVFFramework::KeyTypeToString(parameter.GetKey());
      const Xml::Element* before =
        FrameworkTest::StoredParameter(key == "Pdev" ? *storedDefaults : *storedDevice5, key);
      const Xml::Element* after = FrameworkTest::StoredParameter(*stored, key);
      // Both records must exist before they are compared; a declared parameter that is not stored
      // ends the test here instead of leading to a null dereference below.
      ASSERT_TRUE(before && after) << key;
      // This gives the round trip below its meaning: a value still at its default would read back
      // equal even if reading had skipped it.
      EXPECT_FALSE(before->equals(*after)) << key << " kept its default";
    }

    std::unique_ptr<Activity> read(Activity::CreateActivity(FourCC(id)));
    // The reading step starts from defaults, so a parameter that reading passes over keeps its
    // default and makes the two texts differ.
    read->SetupDefaults(nullptr);
    read->ReadPropertiesFromXML(stored.get());
    std::string readBack;
    FrameworkTest::StoredStep(*read, &readBack);
    EXPECT_EQ(readBack, changed);
  }
}

TEST(OutputActivities, JobTicketSizeCheckIsOnOnlyForAnInsertedStep)
{
  // The first activity here is created directly, not through NewStep, so the test initializes the
  // library itself before asking for one.
  ProcessorActionLibInitialize();
  std::unique_ptr<Activity> step(Activity::CreateActivity(FourCC("JTic")));
  ASSERT_NE(step, nullptr);
  StepKernel::actdefaultpartyp loaded;  // loading or converting a list: the flag is clear
  step->SetupDefaults(&loaded);
  EXPECT_EQ(StoredValue(*step, "SizM"), "0");
  // Setting up defaults with null does not switch the check on by itself. Only the step from
  // NewStep has "1", as the JTic row in the table expects.
  step->SetupDefaults(nullptr);  // preparing a stored step for editing
  EXPECT_EQ(StoredValue(*step, "SizM"), "0");

  // A list written without the parameter reads as off.
  auto inserted = NewStep("JTic");
  auto stored = FrameworkTest::StoredStep(*inserted);
  ASSERT_NE(stored, nullptr);
  // Rebuilds the stored step child by child without "SizM". The children are cloned, so the record
  // they come from keeps its own.
  Xml::Element withoutCheck("pws.activity");
  for (std::size_t i = 0; i < stored->getChildElementCount(); ++i) {
    const Xml::Element* child = stored->getChildElement(i);
    if (child->getAttributeValue("Key")->toString() != "SizM")
      withoutCheck.addChild(child->clone());
  }
  step->ReadPropertiesFromXML(&withoutCheck);
  EXPECT_EQ(StoredValue(*step, "SizM"), "0");
}

// The expected bounds of one integer property, and whether it is marked as a percentage.
struct Limit {
  const char* id;
  const char* key;
  int32_t minimum;
  int32_t maximum;
  bool percent;
};

TEST(OutputActivities, NumberPropertiesCarryTheirRanges)
{
  // The lowest resolution differs between kinds, 10 for TIFO, 2 for MKTN and 1 for JTic, so a
  // bound cannot be carried over from one kind to another.
  const Limit limits[] = {
    {"TIFO", "Reso", 10, 1000000000, false}, {"TIFO", "Nois", 0, 100, true},
    {"TIFO", "TfwM", 0, 1000000000, false},  {"JTic", "Reso", 1, 1000000000, false},
    {"MKTN", "Reso", 2, 1000000000, false},  {"PChk", "Nois", 0, 100, true},
    {"TiOp", "Res_", 10, 1000000000, false}, {"ILLO", "IRes", 2, 1000000000, false},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(std::string(limit.id) + " " + limit.key);
    auto step = NewStep(limit.id);
    auto* property = FindProperty<StepKernel::IntegerProperty>(*step, limit.key);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->mMinimum, limit.minimum);
    EXPECT_EQ(property->mMaximum, limit.maximum);
    EXPECT_EQ(property->mPercent, limit.percent);
  }
  // Cip3 is checked apart because its resolution is a DoubleProperty, which the integer lookup in
  // the loop does not ask for. Both bounds are whole numbers that a double holds exactly, so plain
  // equality works.
  auto cip3 = NewStep("Cip3");
  auto* resolution = FindProperty<StepKernel::DoubleProperty>(*cip3, "Reso");
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->mMinimum, 1.0);
  EXPECT_EQ(resolution->mMaximum, 1000000000.0);
}

TEST(OutputActivities, ChoicesStoreTheirValuesNotTheirPositions)
{
  auto thumbnail = NewStep("MKTN");
  auto* box = dynamic_cast<VelGen::PopupDataModel*>(StepKernel::FindParameter(thumbnail->GetParameters(), FourCC("ABox"))->GetChoice());
  ASSERT_NE(box, nullptr);
  // The popup order and the stored values cross here: index 3 stores 4 and index 4 stores 3.
  // Storing the position would swap the trim box and the art box.
  box->SetSelectionIndex(3);  // "TrimBox"
  EXPECT_EQ(StoredValue(*thumbnail, "ABox"), "4");
  box->SetSelectionIndex(4);  // "ArtBox"
  EXPECT_EQ(StoredValue(*thumbnail, "ABox"), "3");

  auto pictures = NewStep("XPic");
  auto* unit = dynamic_cast<VelGen::PopupDataModel*>(StepKernel::FindParameter(pictures->GetParameters(), FourCC("Unit"))->GetChoice());
  ASSERT_NE(unit, nullptr);
  // The second item stores the four-character code for "inch", not its index 1.
  unit->SetSelectionIndex(1);
  EXPECT_EQ(StoredValue(*pictures, "Unit"), Code("inch"));

  // Only the defaults select "2_Times"; the constructor leaves "No_Sampling".
  std::unique_ptr<Activity> constructed(Activity::CreateActivity(FourCC("ILLO")));
  // A step that has not been through its defaults stores 1, whereas the table expects 2 from
  // NewStep.
  EXPECT_EQ(StoredValue(*constructed, "Isam"), "1");
}

TEST(OutputActivities, CylinderValuesAreStoredAsTyped)
{
  auto step = NewStep("CylX");
  // These entries hold text, not numbers, so "abc" is kept as it is.
  FindProperty<StepKernel::StringDataEntry>(*step, "MtWd")->SetString(VelSys::Uni16StringFromUTF8("abc"));
  FindProperty<StepKernel::StringDataEntry>(*step, "MShr")->SetString(Uni16String());
  auto stored = FrameworkTest::StoredStep(*step);
  // The reading step already holds "0.0" for the shrink value, so the empty result below shows
  // that a stored empty text replaces a default.
  auto read = NewStep("CylX");
  read->ReadPropertiesFromXML(stored.get());
  EXPECT_EQ(StoredValue(*read, "MtWd"), "abc");
  EXPECT_EQ(StoredValue(*read, "MShr"), "");
  // The untouched repeat keeps its trailing point, which a pass through a number would be likely
  // to lose.
  EXPECT_EQ(StoredValue(*read, "MtRp"), "1365.");
}

} // namespace
