// The two trapping activities: their parameters and stored forms, the trapper-version rule,
// the trapping-pair list parameter and the rule sheet built from the rule-based step.
#include "GeometryActivityTestSupport.h"
#include "TrappingTestSupport.h"

#include "Activities/SnaremasterActivity.h"
#include "Activities/TrappingActivity.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "RuleSheet/RuleSheet.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/VelMath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using GeometryTest::NewStep;
using GeometryTest::ParameterRow;
using PagoraProcessor::SnaremasterActivity;
using PagoraProcessor::TrappingActivity;
using TrappingPairs::cDontCareRange;
using TrappingPairs::PGCMYKColor;
using TrappingPairs::PGColorRange;
using TrappingPairs::TrappingPair;
using TrappingTest::Reports;
using VelSys::FourCC;

// The trapping records (a new step holds what its version "4Stage" forces: rounded corners,
// images trapped in all separations), the flattening block, then the apply-on flag.
const std::vector<ParameterRow> kTrappingParameters = GeometryTest::JoinRows(
  GeometryTest::JoinRows(
    {
      {"DBlk", 0x1000, "DistanceIntoBlack", "47"},
      {"DCol", 0x1000, "DistanceIntoColor", "47"},
      {"Corn", 0, "Corners", "1"},
      {"TCCe", 0, "ColorCenterError", "2"},
      {"TBCe", 0, "BlackCenterError", "2"},
      {"TMat", 3, "MitreRatio", "4"},
      {"DCT_", 0x1000, "DistanceIntoCT", "47"},
      {"Sgra", 14, "SplitGradation", "0"},
      {"SgrF", 14, "SpreadGradationIntoFlat", "0"},
      {"TrCT", 14, "TrapCT", "1"},
      {"TCli", 14, "ClipChokes", "1"},
      {"TrIn", 0, "Intensity", "100"},
      {"TTrh", 0, "Threshold", "20"},
      {"TCTa", 14, "CTAllSeparations", "1"},
      {"TCtC", 14, "TrapCTToCT", "1"},
      {"TCTm", 14, "TrapCTMode", "0"},
      {"TOut", 14, "OutputTrapsOpaque", "0"},
      {"CRBW", 14, "KeepAwayRichBlack", "1"},
      {"TBMa", 0, "BlackMargin", "85"},
      {"TVer", 9, "TrapperVersion", "2"},
      {"TWFr", 14, "WhiteFrame", "0"},
      {"TWFS", 0x4000, "WhiteFrameMaxSize", "2000"},
      {"TRem", 14, "RemoveTraps", "0"},
      {"TOne", 14, "HandleAsOne", "0"},
      {"TSma", 14, "DetectSmallGaps", "0"},
      {"TVec", 14, "VectorizeOpacityMasks", "1"},
      {"Tmpl", 18, "OpaqueTrapTemplate", "*"},
      {"TrPa", 18, "TrappingPairs", "*"},
    },
    GeometryTest::FlattenOptionRows()),
  {{"AAll", 14, "OnAllObjects", "1"}});

// One millimetre at 72000 units per inch, truncated: 2834.
const std::vector<ParameterRow> kRuleBasedParameters = {
  {"Revs", 9, "Trapping Mode", "0"},
  {"DCol", 0x1000, "TrapDistance", "94"},
  {"TTrh", 18, "MinimumInkDifference", "0.1"},
  {"ImDi", 9, "ImageTrapDirection", "0"},
  {"RvDi", 9, "ReverseTrapDirection", "0"},
  {"Opac", 18, "Opacity", "1"},
  {"ImTy", 9, "ImageTrapType", "0"},
  {"Trun", 9, "Truncation", "1"},
  {"Caps", 9, "Caps", "0"},
  {"Corn", 9, "Corners", "0"},
  {"MiLi", 18, "MiterLimit", "4"},
  {"PaHa", 9, "ColorPairHandling", "0"},
  {"SmSi", 0x1000, "SmallObjectSize", "2834"},
  {"IgLy", 14, "IgnoreTrapLayers", "0"},
  {"IgBm", 14, "IgnoreBitmaps", "0"},
  {"ClGa", 14, "CloseSmallGaps", "0"},
  {"GpSz", 0x1000, "SmallGapSize", "5"},
  {"HBla", 14, "HasBlackDistance", "0"},
  {"BlaD", 0x1000, "BlackDistance", "94"},
  {"HSpo", 14, "HasSpotDistance", "0"},
  {"SpoD", 0x1000, "SpotDistance", "94"},
  {"HIma", 14, "HasImageDistance", "0"},
  {"ImaD", 0x1000, "ImageDistance", "94"},
  {"HPul", 14, "HasPullbackDistance", "0"},
  {"PulD", 0x1000, "PullbackDistance", "94"},
  {"NItI", 14, "DontTrapImageToImage", "0"},
  {"PulM", 9, "PullbackMode", "0"},
  {"PuLi", 14, "AlsoPullbackLightInks", "0"},
  {"NPuV", 14, "DontPullbackVariable", "1"},
  {"HBlT", 14, "HasBlackTruncation", "0"},
  {"BlaT", 9, "BlackTruncation", "1"},
  {"NCoM", 9, "OvershootMode", "0"},
  {"ItIS", 9, "TrapInksToInkSequence", "0"},
  {"Rule", 18, "TrapRules", ""},
  {"AAll", 14, "OnAllObjects", "1"},
};

// Makes a new step by its four-letter id and hands it over as its concrete class. Gives null when
// the id yields another class, so callers can assert on the result before using it.
template <class Kind>
std::unique_ptr<Kind> NewStepOf(const char* id)
{
  auto step = NewStep(id);
  auto* kind = dynamic_cast<Kind*>(step.get());
  // Ownership moves only once the cast has succeeded. Without the release two smart pointers would
  // delete the same step; on a failed cast `step` still owns the object and destroys it on return.
  if (kind)
    step.release();
  return std::unique_ptr<Kind>(kind);
}

// A rule list of one rule, as a rules text archive.
std::string OneRuleText()
{
  // The one rule takes the spot ink "Gold" as its from ink and is otherwise left at its defaults.
  // The text comes from the sheet's own serializer, so DeserializeRules can take it back in.
  RuleSheets::RuleSheet sheet;
  RuleSheets::Rule rule;
  RuleSheets::Ink ink;
  ink.SetType(RuleSheets::Ink::Type::SpotInk);
  ink.SetSpotName(VelSys::Uni16StringFromUTF8("Gold"));
  rule.SetFromInk(ink);
  sheet.AddRule(rule);
  std::string text;
  sheet.SerializeRules(text);
  return text;
}

// Callback for the store-and-read-back helper: gives the properties that need a meaningful text a
// value other than their default. True means the property was changed here, false that it was left
// as it was.
bool ChangeTrappingProperty(StepKernel::BasicActionPreference& property)
{
  if (auto* name = dynamic_cast<StepKernel::Template*>(&property)) {
    name->SetTemplateName("<file/>_Opaque.tif");
    return true;
  }
  if (auto* text = dynamic_cast<StepKernel::StringProperty*>(&property)) {
    // A real rules archive rather than arbitrary text, because GetRuleSheet parses the value of
    // TrapRules as rules.
    text->SetValue(OneRuleText());
    return true;
  }
  return false;
}

// Checks both activities against the tables above. The trapping table has only "*" for the opaque
// trap template and the trapping pairs, so their defaults are checked separately by value.
TEST(TrappingActivities, DeclareTheirParametersInOrderWithTheirDefaults)
{
  auto trapping = NewStepOf<TrappingActivity>("Trap");
  ASSERT_NE(trapping, nullptr);
  GeometryTest::ExpectDeclaredParameters(*trapping, kTrappingParameters);
  EXPECT_EQ(trapping->GetOpaqueTrapTemplate().GetTemplateName(), "<file/>_Trap_1.tif");
  EXPECT_TRUE(trapping->GetTrappingPairs().GetPairs().empty());
  // The table holds the version as index 2; looking up the description of the selected index ties
  // that number to "4Stage".
  EXPECT_EQ(trapping->GetVersionModel().GetDescription(trapping->GetVersionModel().GetSelectionIndex()),
            std::string("4Stage"));

  auto ruleBased = NewStepOf<SnaremasterActivity>("SnMr");
  ASSERT_NE(ruleBased, nullptr);
  GeometryTest::ExpectDeclaredParameters(*ruleBased, kRuleBasedParameters);
  // Both activities report the same name although their ids differ ("SnMr" and "Trap"), so the
  // name cannot tell them apart.
  EXPECT_EQ(ruleBased->GetName(), "VectorTrapping");
  EXPECT_EQ(trapping->GetName(), "VectorTrapping");
}

TEST(TrappingActivities, StoredStepReadsBackEveryValue)
{
  // The tables used for the declared parameters serve here too, so a parameter added to an
  // activity needs its row in one place only.
  GeometryTest::ExpectStoredStepReadsBack("Trap", kTrappingParameters, ChangeTrappingProperty);
  GeometryTest::ExpectStoredStepReadsBack("SnMr", kRuleBasedParameters, ChangeTrappingProperty);
}

// Sends a list of pairs through the stored XML into a second step and compares the whole lists,
// then checks that setting up defaults empties the list again.
TEST(TrappingActivity, StoredPairsReadBack)
{
  auto step = NewStepOf<TrappingActivity>("Trap");
  TrappingPair pair;
  // Colours and ranges count 256 units to the percent, so 25600 is 100 %. The range 1 to 12801
  // lies one unit off 0 % and 50 %, so rounding to whole percents on the way would show. The name
  // holds a two-byte UTF-8 character to test the text encoding.
  pair.addSeparation(PGCMYKColor(static_cast<unsigned short>(25600), 0, 0, 0), "Cyan \xC3\xA9",
                     PGColorRange(static_cast<unsigned short>(1), static_cast<unsigned short>(12801)), cDontCareRange,
                     TrappingPairs::kMixExclude);
  pair.addSeparation("Black");
  auto& pairs = step->GetTrappingPairs().GetPairs();
  pairs.addEntry(pair);
  // A pair without separations has to survive as an entry of its own, not be dropped on storing or
  // reading.
  pairs.addEntry(TrappingPair());

  auto stored = FrameworkTest::StoredStep(*step);
  ASSERT_NE(stored, nullptr);
  auto read = NewStepOf<TrappingActivity>("Trap");
  read->ReadPropertiesFromXML(stored.get());
  EXPECT_EQ(read->GetTrappingPairs().GetPairs(), pairs);

  // The step has just read two pairs, so an empty list afterwards shows that the defaults replace
  // what was read instead of adding to it.
  read->SetupDefaults(nullptr);
  EXPECT_TRUE(read->GetTrappingPairs().GetPairs().empty());
}

// Pins down the stored layout: a list of pairs, each a list of separations, each a record of ten
// keys. Stored steps depend on these keys and numbers, so a change here changes the stored form.
TEST(TrappingActivity, PairValueTreeHoldsTheStoredNumbers)
{
  TrappingActivity::TrappingPairListProperty property;
  property.GetPairs().addEntry(TrappingPair());
  TrappingPair pair;
  pair.addSeparation("Cyan");
  property.GetPairs().addEntry(pair);
  PWSDatum datum;
  property.SaveToPWSDatum(datum);
  const PWSList pairs(datum);
  ASSERT_EQ(pairs.CountItems(), 2);
  // Items of a PWSList count from 1, so this is the pair without separations that was added first.
  // It is stored as an empty list and keeps its place before the "Cyan" pair.
  EXPECT_EQ(PWSList(*pairs.GetItem(1)).CountItems(), 0);
  const PWSList separations(*pairs.GetItem(2));
  ASSERT_EQ(separations.CountItems(), 1);
  const PWSRecord record(*separations.GetItem(1));
  const char* keys[] = {"TPSN", "TPCc", "TPCm", "TPCy", "TPCk", "TPFb", "TPFe", "TPTb", "TPTe", "TPMi"};
  // The numbers a separation gets when it is added by name alone. The first 0 only fills the place
  // of the name, which is compared as text below. The mix 25601 is one above 25600, the unit value
  // of 100 %, so it cannot be mistaken for a percentage.
  const int values[] = {0, 0, 0, 0, 0, 65534, 65535, 65534, 65535, 25601};
  ASSERT_EQ(record.CountKeys(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(keys[i]);
    // Key positions count from 1 as well, hence i + 1. Asking by position checks the order of the
    // keys, not just their presence.
    EXPECT_EQ(record.GetKeyAt(i + 1), FourCC(keys[i]));
    if (i == 0) {
      EXPECT_EQ(record.GetKey(FourCC(keys[i]))->GetString(), "Cyan");
    } else {
      EXPECT_EQ(record.GetKey(FourCC(keys[i]))->GetInteger(), values[i]);
    }
  }

  TrappingActivity::TrappingPairListProperty empty;
  PWSDatum nothing;
  empty.SaveToPWSDatum(nothing);
  // With no pairs the property still writes a list, an empty one, rather than leaving the datum
  // without that type.
  EXPECT_EQ(nothing.GetDataType(), PWSDatum::kList);
  EXPECT_EQ(nothing.CountListItems(), 0);
}

// What each change of the pairs touches: an edit of one pair's separations (every pair takes
// its names and colours) the pairs it changes; anything done through the pairs handed out, or
// clearing and reading, the whole.
TEST(TrappingActivity, APairEditedTouchesThePairsItChangesAndAnythingElseTheWhole)
{
  TrappingPair pair;
  pair.addSeparation(PGCMYKColor(100.0, 0.0, 0.0, 0.0), "Cyan", PGColorRange(0.0, 50.0), cDontCareRange, 12800);
  pair.addSeparation(PGCMYKColor(0.0, 0.0, 0.0, 100.0), "Black", cDontCareRange, cDontCareRange, 25601);
  // Differs from `pair` only in the from range of its first separation. Names and colours stay the
  // same, so the other pairs have nothing to take over and setting it at index 1 touches "1"
  // alone.
  TrappingPair otherRange = pair;
  otherRange.setFromAt(0, PGColorRange(10.0, 20.0));
  // One more name in a pair is taken over by every pair, so setting this at index 0 touches all
  // three: "0 1 2".
  TrappingPair moreSeparations = pair;
  moreSeparations.addSeparation("Varnish");
  struct Case {
    const char* what;
    std::function<void(TrappingActivity::TrappingPairListProperty&)> change;
    std::string touched;
  };
  using Property = TrappingActivity::TrappingPairListProperty;
  // Pair indices count from 0 and each case starts with three pairs, so 3 is the first index out
  // of range. Calling GetPairs is enough to touch the whole, even when nothing is done with the
  // result: the property cannot see what a caller changes through the reference.
  const Case cases[] = {
    {"nothing", [](Property&) {}, ""},
    {"a pair's range", [&](Property& pairs) { pairs.ModifyPair(1, otherRange); }, "1"},
    {"a pair set as it was", [&](Property& pairs) { pairs.ModifyPair(2, pair); }, ""},
    {"a separation added", [&](Property& pairs) { pairs.ModifyPair(0, moreSeparations); }, "0 1 2"},
    {"a pair out of range", [&](Property& pairs) { pairs.ModifyPair(3, otherRange); }, ""},
    {"the pairs handed out", [](Property& pairs) { pairs.GetPairs(); }, "whole"},
    {"a pair removed", [](Property& pairs) { pairs.GetPairs().DeleteEntry(0); }, "whole"},
    {"cleared", [](Property& pairs) { pairs.Clear(); }, "whole"},
    {"read", [](Property& pairs) { pairs.ReadFromPWSDatum(PWSList()); }, "whole"},
  };
  Reports reports; // the pair out of range is reported
  for (const Case& c : cases) {
    Property pairs;
    for (int i = 0; i < 3; ++i)
      pairs.GetPairs().addEntry(pair);
    // Taking the touches also clears them. The first call returns the "whole" left by filling the
    // list through GetPairs, the second returns nothing, so the text taken after the change comes
    // from that change alone.
    ASSERT_EQ(FrameworkTest::TakeTouchesText(pairs), "whole") << "new pairs";
    ASSERT_EQ(FrameworkTest::TakeTouchesText(pairs), "") << "asked again";
    c.change(pairs);
    EXPECT_EQ(FrameworkTest::TakeTouchesText(pairs), c.touched) << c.what;
  }
}

// Separates two kinds of bad data: a bad value costs only that value, while a separation without a
// name ends the reading and loses its pair.
TEST(TrappingActivity, InvalidStoredSeparationStopsReading)
{
  // Builds a separation whose from range runs backwards (20 to 10) and whose mix, 30000, lies
  // above 25601. The remaining colour keys and the to range are left out.
  auto record = [](const std::string& name, int cyan) {
    PWSRecord r;
    r.SetKey(FourCC("TPSN"), PWSDatum(name));
    r.SetKey(FourCC("TPCc"), PWSDatum(cyan));
    r.SetKey(FourCC("TPFb"), PWSDatum(20));
    r.SetKey(FourCC("TPFe"), PWSDatum(10));
    r.SetKey(FourCC("TPMi"), PWSDatum(30000));
    return r;
  };
  PWSList first;
  first.AppendItem(record("Cyan", 30000));
  PWSList second;
  second.AppendItem(record("Black", 0));
  // The empty name makes this separation invalid. The valid "Black" before it does not save the
  // second pair, and the third pair, harmless in itself, is no longer read.
  second.AppendItem(record("", 0));
  PWSList third;
  PWSList pairs;
  pairs.AppendItem(first);
  pairs.AppendItem(second);
  pairs.AppendItem(third);

  Reports reports;
  TrappingActivity::TrappingPairListProperty property;
  // An entry already present before reading. The single pair expected below holds the "Cyan"
  // separation, so reading replaces the old content instead of appending to it.
  property.GetPairs().addEntry(TrappingPair());
  property.ReadFromPWSDatum(pairs);
  ASSERT_EQ(property.GetPairs().size(), 1u);
  // Bad colour, range and mix are refused one by one and leave the separation's defaults.
  const auto& cyan = property.GetPairs().at(0).getPair().getSeparations().at(0);
  EXPECT_EQ(cyan.getColor(), PGCMYKColor());
  EXPECT_EQ(cyan.getFrom(), cDontCareRange);
  EXPECT_EQ(cyan.getMix(), TrappingPairs::kMixDontCare);
  // The user gets one message, for the unnamed separation. The refused colour, range and mix of
  // "Cyan" do not appear in the user reports.
  EXPECT_EQ(reports.user, std::vector<std::string>{"invalid separation in trap definitions"});
}

TEST(TrappingActivity, StoredPairValuesAreCheckedAtFullWidth)
{
  // 68096 is 0x10A00: cut to 16 bits it would read as a valid 10 %.
  struct Case {
    const char* key;
    int value;
    const char* debug;
  };
  // Each value is wrong as an int but would pass if cut to 16 bits: -1 and 65535 + 65536 would
  // become 65535, and 25601 + 65536 = 91137 would become 25601, a mix that is in use.
  const Case cases[] = {
    {"TPCc", 68096, "invalid color"},      {"TPCk", -1, "invalid color"},
    {"TPFb", 68096, "invalid from range"}, {"TPFe", 65535 + 65536, "invalid from range"},
    {"TPTe", 68096, "invalid to range"},   {"TPMi", 68096, "invalid mix value"},
    {"TPMi", 25601 + 65536, "invalid mix value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    PWSRecord record;
    record.SetKey(FourCC("TPSN"), PWSDatum(std::string("Cyan")));
    // A wholly valid record first: colour 0 and both ranges and the mix up to 2560, which is 10 %.
    // The case then overwrites one key, so the single debug message expected below can come only
    // from that key.
    for (const char* key : {"TPCc", "TPCm", "TPCy", "TPCk", "TPFb", "TPTb"})
      record.SetKey(FourCC(key), PWSDatum(0));
    record.SetKey(FourCC("TPFe"), PWSDatum(2560));
    record.SetKey(FourCC("TPTe"), PWSDatum(2560));
    record.SetKey(FourCC("TPMi"), PWSDatum(2560));
    record.SetKey(FourCC(c.key), PWSDatum(c.value));
    PWSList separations;
    separations.AppendItem(record);
    PWSList pairs;
    pairs.AppendItem(separations);

    Reports reports;
    TrappingActivity::TrappingPairListProperty property;
    property.ReadFromPWSDatum(pairs);
    ASSERT_EQ(property.GetPairs().size(), 1u);
    const auto& separation = property.GetPairs().at(0).getPair().getSeparations().at(0);
    EXPECT_EQ(reports.debug, std::vector<std::string>{c.debug});
    // The refused field keeps its default; the others hold what was stored.
    const std::string key = c.key;
    // Holds in every case, because the valid stored colour is all zeros, just like the default.
    EXPECT_EQ(separation.getColor(), PGCMYKColor());
    // The third letter of the key tells which range was spoiled: F for from, T for to. One bad end
    // refuses the whole range, so a bad TPFe also discards the good 0 in TPFb.
    EXPECT_EQ(separation.getFrom(), key[2] == 'F' ? cDontCareRange : PGColorRange(static_cast<unsigned short>(0), 2560));
    EXPECT_EQ(separation.getTo(), key[2] == 'T' ? cDontCareRange : PGColorRange(static_cast<unsigned short>(0), 2560));
    EXPECT_EQ(separation.getMix(), key == "TPMi" ? TrappingPairs::kMixDontCare : 2560);
  }
}

// Follows values through the version switches. A version overwrites the fields it forces, and the
// saved copies allow the user's own values to return under a version that leaves them free.
TEST(TrappingActivity, VersionRuleForcesAndGivesBackValues)
{
  TrappingActivity::TrapParameters p;
  EXPECT_EQ(p.OldClipChokes, 1);
  p.SaveParameters();
  TrappingActivity::TrapParameters defaults;
  // Saving an untouched set must not alter a byte: the saved copies already match the values they
  // belong to, as OldClipChokes does with ClipChokes.
  EXPECT_EQ(std::memcmp(&p, &defaults, sizeof p), 0);

  // The user's values under "Packaging", then "4Stage" forces its fields.
  p.ApplyTrapperVersion(TrappingActivity::kPackaging);
  p.SplitGradation = 1;
  p.SpreadGradationIntoFlat = 1;
  p.ClipChokes = 0;
  p.Corners = 0;
  p.TrapCT = 0;
  p.CTAllSeparations = 0;
  // Keeps the user's values before "4Stage" overwrites them; the checks after the return to
  // "Packaging" look for exactly these.
  p.SaveParameters();
  p.ApplyTrapperVersion(TrappingActivity::kFourStage);
  EXPECT_EQ(p.SplitGradation, 0);
  EXPECT_EQ(p.SpreadGradationIntoFlat, 0);
  EXPECT_EQ(p.ClipChokes, 1);
  EXPECT_EQ(p.Corners, 1);
  EXPECT_EQ(p.TrapCT, 1);
  EXPECT_EQ(p.CTAllSeparations, 1);
  EXPECT_EQ(p.WhiteFrame, 0);

  // The six fields set by the user come back, while image to image, the image mode and handling as
  // one now hold what "Packaging" forces: 0, 1 and 0.
  p.ApplyTrapperVersion(TrappingActivity::kPackaging);
  EXPECT_EQ(p.SplitGradation, 1);
  EXPECT_EQ(p.SpreadGradationIntoFlat, 1);
  EXPECT_EQ(p.ClipChokes, 0);
  EXPECT_EQ(p.Corners, 0);
  EXPECT_EQ(p.TrapCT, 0);
  EXPECT_EQ(p.CTAllSeparations, 0);
  EXPECT_EQ(p.TrapCTToCT, 0);
  EXPECT_EQ(p.TrapCTMode, 1);
  EXPECT_EQ(p.HandleAsOne, 0);

  // Straight back to "4Stage": image to image and the image mode come back.
  TrappingActivity::TrapParameters q;
  q.TrapCTToCT = 1;
  q.TrapCTMode = 0;
  q.HandleAsOne = 1;
  q.SaveParameters();
  q.ApplyTrapperVersion(TrappingActivity::kPackaging);
  // No save comes between the two switches, so the copies still hold 1, 0 and 1 from before
  // "Packaging" and not its forced values.
  q.ApplyTrapperVersion(TrappingActivity::kFourStage);
  EXPECT_EQ(q.TrapCTToCT, 1);
  EXPECT_EQ(q.TrapCTMode, 0);
  EXPECT_EQ(q.HandleAsOne, 1);

  // "Packaging" to "Commercial" saves the forced values, so "4Stage" then gets them.
  q.ApplyTrapperVersion(TrappingActivity::kPackaging);
  q.ApplyTrapperVersion(TrappingActivity::kCommercial);
  q.ApplyTrapperVersion(TrappingActivity::kFourStage);
  EXPECT_EQ(q.TrapCTToCT, 0);
  EXPECT_EQ(q.TrapCTMode, 1);
  EXPECT_EQ(q.TrapperVersionValue, TrappingActivity::kFourStage);
}

TEST(TrappingActivity, VersionRuleOffersTheWhiteFrameOnlyInCommercial)
{
  TrappingActivity::TrapParameters p;
  p.ApplyTrapperVersion(TrappingActivity::kCommercial);
  p.WhiteFrame = 1;
  p.SaveParameters();
  p.ApplyTrapperVersion(TrappingActivity::kPackaging);
  // "Packaging" turns the white frame off, yet the saved 1 survives and returns with "Commercial".
  EXPECT_EQ(p.WhiteFrame, 0);
  p.ApplyTrapperVersion(TrappingActivity::kCommercial);
  EXPECT_EQ(p.WhiteFrame, 1);

  // Equal distances make the black centre error follow the colour one.
  p.ColorCenterError = 5;
  // Applying the version already in force runs the rule again, which is how an edited field takes
  // effect on those that depend on it.
  p.ApplyTrapperVersion(TrappingActivity::kCommercial);
  EXPECT_EQ(p.BlackCenterError, 5);
  // The distances now differ, so the black centre error is independent: it stays at 5 while the
  // colour one drops to 1.
  p.DistanceIntoBlack = 10;
  p.ColorCenterError = 1;
  p.ApplyTrapperVersion(TrappingActivity::kCommercial);
  EXPECT_EQ(p.BlackCenterError, 5);
  for (int version : {0, 1, 2}) {
    p.ApplyTrapperVersion(version);
    EXPECT_NE(p.Corners, 2);
  }
}

// Checks how the stored defaults turn into sheet values: units into millimetres, indices into enum
// values, texts into numbers.
TEST(SnaremasterActivity, NewStepGivesTheDefaultSheet)
{
  auto step = NewStepOf<SnaremasterActivity>("SnMr");
  ASSERT_NE(step, nullptr);
  RuleSheets::RuleSheet sheet;
  // A rule already in the sheet, to show at the end that an empty rule text does not remove it.
  sheet.AddRule(RuleSheets::Rule());
  step->GetRuleSheet(sheet);
  // 94 units at 72000 to the inch are about 0.033 mm. The black, spot, image and pullback
  // distances are filled in even though their flags are off.
  const double distance = 94 * 25.4 / 72000;
  EXPECT_FALSE(sheet.GetReverseTrapping());
  EXPECT_DOUBLE_EQ(sheet.GetTrapDistance(), distance);
  EXPECT_DOUBLE_EQ(sheet.GetBlackDistance(), distance);
  EXPECT_DOUBLE_EQ(sheet.GetSpotDistance(), distance);
  EXPECT_DOUBLE_EQ(sheet.GetImageDistance(), distance);
  EXPECT_DOUBLE_EQ(sheet.GetPullbackDistance(), distance);
  EXPECT_FALSE(sheet.GetHasBlackDistance() || sheet.GetHasSpotDistance() || sheet.GetHasImageDistance() ||
               sheet.GetHasPullbackDistance());
  // Compared exactly, since no unit conversion touches these three. The distances pass through
  // arithmetic and are compared with EXPECT_DOUBLE_EQ, which allows a few last-place steps.
  EXPECT_EQ(sheet.GetMinimumInkDifference(), 0.1);
  EXPECT_EQ(sheet.GetOpacity(), 1.0);
  EXPECT_EQ(sheet.GetMiterLimit(), 4.0);
  EXPECT_EQ(sheet.GetTruncation(), RuleSheets::Truncation::OnCenter);
  EXPECT_EQ(sheet.GetBlackTruncation(), RuleSheets::Truncation::OnCenter);
  // Index 0 means rounded corners here, whereas the other trapping activity stores rounded corners
  // as 1, so the two Corners parameters must not be exchanged.
  EXPECT_EQ(sheet.GetCorners(), RuleSheets::Corners::Rounded);
  EXPECT_EQ(sheet.GetCaps(), RuleSheets::Caps::Perpendicular);
  // The truncated 2834 units give about 0.9998 mm, not a full millimetre, so comparing with 1.0
  // would fail.
  EXPECT_DOUBLE_EQ(sheet.GetSmallObjectSize(), 2834 * 25.4 / 72000);
  EXPECT_DOUBLE_EQ(sheet.GetSmallGapSize(), 5 * 25.4 / 72000);
  EXPECT_EQ(sheet.GetPullbackMode(), RuleSheets::RuleSheet::PullbackMode::Allow);
  EXPECT_TRUE(sheet.GetDontPullbackVariable());
  // An empty rule text keeps the rules of the sheet passed in.
  EXPECT_EQ(std::distance(sheet.RulesBegin(), sheet.RulesEnd()), 1);
}

TEST(SnaremasterActivity, SheetTravelsThroughTheParameters)
{
  // A sheet of a new step, whose other distances are whole units, edited.
  RuleSheets::RuleSheet edited;
  // Starting from a step's sheet matters for the comparison at the end: a distance that is no
  // whole number of units would be rounded on storing and make the sheets differ.
  NewStepOf<SnaremasterActivity>("SnMr")->GetRuleSheet(edited);
  edited.SetReverseTrapping(true);
  edited.SetTrapDistance(0.5);
  // Zero is a distance like any other and has to come back as 0, not as the default of 94 units.
  edited.SetBlackDistance(0);
  edited.SetMinimumInkDifference(0.25);
  edited.SetImageTrapDirection(RuleSheets::RuleSheet::ImageTrapDirection::AlwaysToLinework);
  edited.SetCorners(RuleSheets::Corners::Beveled);
  edited.SetHasBlackTruncation(true);
  edited.SetBlackTruncation(RuleSheets::Truncation::OnEdge);
  edited.SetTrapInksToInkSequence(RuleSheets::RuleSheet::InkSequenceMode::AllInksAndReverseOrder);
  edited.SetCloseSmallGaps(true);
  edited.DeserializeRules(OneRuleText());

  auto step = NewStepOf<SnaremasterActivity>("SnMr");
  step->SetRuleSheet(edited);
  // 0.5 mm is 1417.32 units and is rounded to 1417.
  EXPECT_EQ(step->TrapDistance, VelSys::iround(0.5 * 72000 / 25.4));
  EXPECT_EQ(step->BlackDistance, 0);

  auto stored = FrameworkTest::StoredStep(*step);
  auto read = NewStepOf<SnaremasterActivity>("SnMr");
  read->ReadPropertiesFromXML(stored.get());
  RuleSheets::RuleSheet sheet;
  read->GetRuleSheet(sheet);
  EXPECT_EQ(sheet.GetBlackDistance(), 0.0);
  // 1417 units read back as about 0.49989 mm. The tolerance is one unit, about 0.00035 mm.
  EXPECT_NEAR(sheet.GetTrapDistance(), 0.5, 25.4 / 72000);
  // The trap distance is the one value altered by rounding. Putting the exact one back lets the
  // comparison cover everything else in the sheet, the rules included.
  sheet.SetTrapDistance(edited.GetTrapDistance());
  EXPECT_TRUE(sheet == edited);

  // Whole units survive the way back and forth.
  read->SmallGapSize = 17;
  read->GetRuleSheet(sheet);
  read->SetRuleSheet(sheet);
  // 17 units become about 0.006 mm and must become 17 again. A conversion that cut off instead of
  // rounding could land on 16 when the product falls just below 17.
  EXPECT_EQ(read->SmallGapSize, 17);
}

TEST(SnaremasterActivity, UnreadableRuleTextKeepsTheSheetRules)
{
  auto step = NewStepOf<SnaremasterActivity>("SnMr");
  // The text begins in the form of a text archive and then goes wrong, so it is neither empty nor
  // readable as rules.
  step->TrapRules.SetValue("22 serialization::archive 15 damaged");
  RuleSheets::RuleSheet sheet;
  sheet.AddRule(RuleSheets::Rule());
  sheet.AddRule(RuleSheets::Rule());
  step->GetRuleSheet(sheet);
  // Two rules went in, so a sheet emptied, or reduced to a single rule, by the failed reading
  // would be noticed.
  EXPECT_EQ(std::distance(sheet.RulesBegin(), sheet.RulesEnd()), 2);
}

} // namespace
