// How the layer, separation, ink and selection activities read their stored lists, and what
// else they do besides declaring parameters.
#include "Activities/DeleteActivity.h"
#include "Activities/LayerVersioningActivity.h"
#include "VelDB/Layer.h"
#include "GeometryActivityTestSupport.h"

#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GeometryTest::FindProperty;
using GeometryTest::NewStep;
using StepKernel::Activity;
using VelSys::FourCC;

// Literals are read as UTF-8, so the bytes \xC3\xA9 in a test name stand for one accented letter.
// Text built this way is 16-bit text, in contrast to the plain char literals that the screen angle
// test stores.
Uni16String U(const char* text)
{
  return VelSys::Uni16StringFromUTF8(text);
}

// One key and its value for Record. The key is passed to FourCC, so it has to be a four-character
// text such as "pnam" or "Box_".
struct Field {
  const char* key;
  PWSDatum value;
};

// Sets the keys in the order given. Several tests deliberately list them in another order than the
// activity saves them, or leave some out, to show what reading fills in.
PWSRecord Record(const std::vector<Field>& fields)
{
  PWSRecord record;
  for (const Field& field : fields)
    record.SetKey(FourCC(field.key), field.value);
  return record;
}

// Items may themselves be records or lists, which is how the versions test nests a layer list
// inside a version record.
PWSList List(const std::vector<PWSDatum>& items)
{
  PWSList list;
  for (const PWSDatum& item : items)
    list.AppendItem(item);
  return list;
}

// Reads `stored` into the list parameter `key` of a new step and answers what it stores then.
PWSList ReadAndSave(const char* id, const char* key, const PWSDatum& stored)
{
  auto step = NewStep(id);
  auto* list = FindProperty<StepKernel::ListProperty>(*step, key);
  if (!list) {
    // ASSERT macros can't be used in a function that returns a value, so the failure is recorded
    // here and an empty list is returned. A caller that expects an empty list still fails through
    // this record.
    ADD_FAILURE() << "no list " << key;
    return PWSList();
  }
  // The list is read and then saved again, so a result shows both the defaults filled in by
  // reading and the form chosen by saving.
  list->ReadFromPWSDatum(stored);
  PWSDatum saved;
  list->SaveToPWSDatum(saved);
  return PWSList(saved);
}

std::string CodeText(uint32_t code)
{
  // Takes the bytes from the highest to the lowest, so 0x706E616D becomes "pnam".
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code)};
}

// The keys of a record in their order, as "Key Key ...".
std::string KeysOf(const PWSDatum& item)
{
  const PWSRecord record(item);
  std::string keys;
  // Record keys are counted from 1, so the loop runs up to and including CountKeys. The blank goes
  // before each key but the first, which leaves none at the end.
  for (int32_t i = 1; i <= record.CountKeys(); ++i)
    keys += (i > 1 ? " " : "") + CodeText(record.GetKeyAt(i));
  return keys;
}

TEST(NameLists, ReadRecordsUnderTheirKeyAndSavePlainTexts)
{
  struct Case {
    const char* id;
    const char* key;
    // The key that holds the name inside a stored record. It differs between lists of the same
    // activity: DelO reads "Sepn" for its separations but "pnam" for its layers.
    const char* recordKey;
  } cases[] = {{"ROLY", "ROLi", "pnam"}, {"ROSP", "ROLi", "pnam"}, {"DelO", "SepL", "Sepn"}, {"DelO", "LayL", "pnam"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.key);
    // Four forms of an item: a record with the name and a foreign key, a plain text, a record
    // without the name key, and a lone "*".
    const PWSList stored = List({Record({{c.recordKey, PWSDatum(U("Cyan \xC3\xA9"))}, {"Othr", PWSDatum(U("x"))}}),
                                 PWSDatum(U("Plain")), Record({{"Othr", PWSDatum(U("x"))}}), PWSDatum(U("*"))});
    const PWSList saved = ReadAndSave(c.id, c.key, stored);
    // The foreign key is gone and the record without a name becomes an empty text. It isn't
    // dropped, so four items in give four items out.
    EXPECT_EQ(saved, List({PWSDatum(U("Cyan \xC3\xA9")), PWSDatum(U("Plain")), PWSDatum(U("")), PWSDatum(U("*"))}));

    // Reading replaces every row; an empty list stays empty and is stored empty.
    EXPECT_EQ(ReadAndSave(c.id, c.key, PWSList()).CountItems(), 0);
    EXPECT_EQ(ReadAndSave(c.id, c.key, PWSList()).GetDataType(), PWSDatum::kList);
  }
}

TEST(DeleteActivity, AGivenSeparationsValueChoosesTheOption)
{
  struct Case {
    // The value put into "Sepa", followed by the option chosen beforehand and the option expected
    // afterwards. 1 and 7 both lead to "Remo", so any of these non-zero positive values counts as
    // on; 0 leads to "Leav"; -1 means no value was given and keeps "Incl".
    int32_t value;
    const char* stored;
    const char* shown;
  } cases[] = {{1, "Incl", "Remo"}, {7, "Leav", "Remo"}, {0, "Remo", "Leav"}, {-1, "Incl", "Incl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto step = NewStep("DelO");
    auto* activity = dynamic_cast<PagoraProcessor::DeleteActivity*>(step.get());
    ASSERT_NE(activity, nullptr);
    *StepKernel::FindParameter(step->GetParameters(), FourCC("Sepa"))->GetInteger() = c.value;
    // In the first three cases this choice differs from the expected one, so a pass proves that
    // TakeSeparationsValue changed it. In the -1 case both are the same, which proves that it was
    // left alone.
    StepKernel::FindParameter(step->GetParameters(), FourCC("SpRm"))->GetChoice()->SelectChoiceValue(FourCC(c.stored));
    activity->TakeSeparationsValue();
    // The option is reported as the number of its four-character code, not as a position in the
    // choice.
    EXPECT_EQ(activity->GetSeparationOption(), static_cast<int32_t>(FourCC(c.shown)));
    // Taken once: the value is cleared, so the option chosen afterwards is the one that counts.
    EXPECT_EQ(*StepKernel::FindParameter(step->GetParameters(), FourCC("Sepa"))->GetInteger(), -1);
  }
}

TEST(ModifyPaintActivity, StoresTheStartValueAndReadsMissingKeysAsOff)
{
  // The first record has only a name, the second has all keys in another order, and the third
  // lacks just "OvPR". Each default is therefore tested apart from the others.
  const PWSList stored =
    List({Record({{"pnam", PWSDatum(U("Cyan"))}}),
          Record({{"Valu", PWSDatum(12.5)}, {"OvPR", PWSDatum(true)}, {"pnam", PWSDatum(U("Spot"))}}),
          Record({{"pnam", PWSDatum(U("Black"))}, {"Valu", PWSDatum(40.0)}})});
  const PWSList saved = ReadAndSave("ModP", "ValL", stored);
  ASSERT_EQ(saved.CountItems(), 3);
  // Saved rows carry all three keys even where the stored record lacked them: a missing "OvPR"
  // becomes false and a missing "Valu" becomes 0.0.
  const PWSList expected =
    List({Record({{"pnam", PWSDatum(U("Cyan"))}, {"OvPR", PWSDatum(false)}, {"Valu", PWSDatum(0.0)}}),
          Record({{"pnam", PWSDatum(U("Spot"))}, {"OvPR", PWSDatum(true)}, {"Valu", PWSDatum(12.5)}}),
          Record({{"pnam", PWSDatum(U("Black"))}, {"OvPR", PWSDatum(false)}, {"Valu", PWSDatum(40.0)}})});
  EXPECT_EQ(saved, expected);
}

TEST(ModifyScreenActivity, SpellsProcessColoursOneWayAndDropsIncompleteRecords)
{
  // Nine records, of which two are incomplete: "Lost" has no angle and the next one has no name.
  // "c" and "cyan" both become "Cyan", while "CYAN" is kept as written, as is a name that is no
  // process colour.
  const PWSList stored = List({
    Record({{"Sepn", PWSDatum("c")}, {"SAng", PWSDatum(15.0)}}),
    Record({{"Sepn", PWSDatum("cyan")}, {"SAng", PWSDatum(33.3333)}}),
    Record({{"Sepn", PWSDatum("CYAN")}, {"SAng", PWSDatum(45.0)}}),
    Record({{"Sepn", PWSDatum("Lost")}}),
    Record({{"SAng", PWSDatum(10.0)}}),
    Record({{"SAng", PWSDatum(75.0)}, {"Sepn", PWSDatum("M")}}),
    Record({{"Sepn", PWSDatum("y")}, {"SAng", PWSDatum(0.0)}}),
    Record({{"Sepn", PWSDatum("B")}, {"SAng", PWSDatum(45.0)}}),
    Record({{"Sepn", PWSDatum("PANTONE 185 C")}, {"SAng", PWSDatum(22.5)}}),
  });
  const PWSList saved = ReadAndSave("MScr", "NScA", stored);
  // Angles are compared exactly. 33.3333 has no exact binary form and comes back with float
  // precision, so the expected value needs the same cast; 15.0 or 22.5 are exact in both types and
  // need none.
  struct Row {
    const char* name;
    double angle;
  } expected[] = {{"Cyan", 15.0},  {"Cyan", static_cast<float>(33.3333)}, {"CYAN", 45.0},           {"Magenta", 75.0},
                  {"Yellow", 0.0}, {"Black", 45.0},                       {"PANTONE 185 C", 22.5}};
  // Stops the test on a wrong count, because the loop below indexes the seven expected rows by the
  // saved count.
  ASSERT_EQ(saved.CountItems(), 7);
  for (int32_t i = 1; i <= saved.CountItems(); ++i) {
    // List items count from 1 and the expected array from 0, hence the i - 1 below.
    const PWSRecord row(*saved.GetItem(i));
    // The order is fixed on saving: the "M" record was stored with its angle first and still comes
    // back with the name first.
    EXPECT_EQ(KeysOf(row), "Sepn SAng");
    EXPECT_EQ(row.GetKey(FourCC("Sepn"))->GetString(), expected[i - 1].name);
    // These names are saved as plain char text, unlike the 16-bit names in the other lists, so a
    // change of text type would alter the stored form.
    EXPECT_FALSE(row.GetKey(FourCC("Sepn"))->IsUni16Text());
    EXPECT_EQ(row.GetKey(FourCC("SAng"))->GetDouble(), expected[i - 1].angle);
  }
}

TEST(ModifySeparationsActivity, OlderRecordsLoadWithoutRenameOrCreate)
{
  // The first record lacks "Rena", "Scre" and "MapT", the second lacks "Opaq", "DieL" and "Rena",
  // and the third is empty.
  const PWSList stored = List({
      Record({{"Form", PWSDatum(U("Spot 1"))},
              {"Opaq", PWSDatum(true)},
              {"DieL", PWSDatum(false)},
              {"Tran", PWSDatum(false)}}),
      Record({{"Form", PWSDatum(U("*"))},
              {"MapT", PWSDatum(U("Varnish"))},
              {"Scre", PWSDatum(true)},
              {"Tran", PWSDatum(true)}}),
      Record({}),
  });
  const PWSList saved = ReadAndSave("MoSp", "Slis", stored);
  // Builds a complete saved row. The arguments follow the order of the keys, so "technical" goes
  // to "DieL", "varnish" to "Tran", "create" to "Scre" and "setTo" to "MapT".
  auto row = [](const char* name, bool opaque, bool technical, bool varnish, bool rename, bool create,
                const char* setTo) {
    return Record({{"Form", PWSDatum(U(name))},
                   {"Opaq", PWSDatum(opaque)},
                   {"DieL", PWSDatum(technical)},
                   {"Tran", PWSDatum(varnish)},
                   {"Rena", PWSDatum(rename)},
                   {"Scre", PWSDatum(create)},
                   {"MapT", PWSDatum(U(setTo))}});
  };
  // Missing flags read as false and missing texts as empty. The empty record stays as a row of its
  // own, whereas the screen angle list drops records that lack a key.
  EXPECT_EQ(saved, List({row("Spot 1", true, false, false, false, false, ""),
                         row("*", false, false, true, false, true, "Varnish"),
                         row("", false, false, false, false, false, "")}));
}

TEST(ModifyLayersActivity, MatchDefaultsOnAndFailOffWhenNotStored)
{
  // The first record leaves out "Matc" and "Fail" to test their defaults. The second stores "Matc"
  // as false, which must win over the default of true.
  const PWSList stored = List({
      Record({{"Form", PWSDatum(U("Dielines"))}, {"Hide", PWSDatum(true)}, {"Show", PWSDatum(true)}}),
      Record({{"Form", PWSDatum(U("Text"))},
              {"Matc", PWSDatum(false)},
              {"Fail", PWSDatum(true)},
              {"NoPr", PWSDatum(true)}}),
  });
  const PWSList saved = ReadAndSave("MoLa", "Llis", stored);
  ASSERT_EQ(saved.CountItems(), 2);
  EXPECT_EQ(KeysOf(*saved.GetItem(1)), "Form Matc Show Hide LOCK UNLO Prin NoPr Fail");
  // Writes one digit per flag in the order of the key list. The first row gives "11100000": "Matc"
  // by default, then the stored "Show" and "Hide". The second gives "00000011" for "NoPr" and
  // "Fail".
  auto flags = [](const PWSDatum& item) {
    const PWSRecord record(item);
    std::string text;
    for (const char* key : {"Matc", "Show", "Hide", "LOCK", "UNLO", "Prin", "NoPr", "Fail"})
      text += record.GetKey(FourCC(key))->GetBool() ? '1' : '0';
    return text;
  };
  // Both flags of a pair stay as stored.
  EXPECT_EQ(flags(*saved.GetItem(1)), "11100000");
  EXPECT_EQ(flags(*saved.GetItem(2)), "00000011");
  EXPECT_EQ(PWSRecord(*saved.GetItem(2)).GetKey(FourCC("Form"))->GetUni16String(), U("Text"));
}

TEST(SelectorActivity, PaintRowsWithoutARangeReadAsZeroToHundred)
{
  const PWSList paint = List({
      Record({{"pnam", PWSDatum(U("Cyan"))}}),
      Record({{"pnam", PWSDatum(U("Spot"))},
              {"OvPR", PWSDatum(true)},
              {"RSta", PWSDatum(10.0)},
              {"REnd", PWSDatum(20.0)}}),
  });
  // The double parameters turn whole numbers such as 0 and 100 into doubles, so the expected
  // records hold the same kind of number as the saved ones.
  auto row = [](const char* name, bool overprint, double start, double end) {
    return Record({{"pnam", PWSDatum(U(name))},
                   {"OvPR", PWSDatum(overprint)},
                   {"RSta", PWSDatum(start)},
                   {"REnd", PWSDatum(end)}});
  };
  EXPECT_EQ(ReadAndSave("SelO", "MatL", paint), List({row("Cyan", false, 0, 100), row("Spot", true, 10, 20)}));

  // A missing "Matc" reads as false in this list, but as true in the "Llis" list of MoLa. The same
  // key therefore has no common default.
  const PWSList layers = List({Record({{"pnam", PWSDatum(U("Art"))}, {"Matc", PWSDatum(true)}}), Record({})});
  EXPECT_EQ(ReadAndSave("SelO", "SLaL", layers),
            List({Record({{"pnam", PWSDatum(U("Art"))}, {"Matc", PWSDatum(true)}}),
                  Record({{"pnam", PWSDatum(U(""))}, {"Matc", PWSDatum(false)}})}));
}

TEST(SelectorActivity, DefaultsLeaveTheTransparencyFlagsAlone)
{
  auto step = NewStep("SelO");
  // All three start at 1, a value that differs from the default of "Trap". Its change to 0 below
  // proves that SetupDefaults ran, so the two flags that remain 1 were really left alone.
  for (const char* key : {"STOb", "STGr", "Trap"})
    *StepKernel::FindParameter(step->GetParameters(), FourCC(key))->GetInteger() = 1;
  StepKernel::actdefaultpartyp defaults;
  step->SetupDefaults(&defaults);
  EXPECT_EQ(GeometryTest::StoredValue(*step, "STOb"), "1");
  EXPECT_EQ(GeometryTest::StoredValue(*step, "STGr"), "1");
  EXPECT_EQ(GeometryTest::StoredValue(*step, "Trap"), "0");
}

TEST(SelectorActivity, AConstructedInstanceDoesNotSelectYet)
{
  ProcessorActionLibInitialize();
  // Creates the activity directly instead of through NewStep, so the values checked are those
  // present before a new step's defaults. The unique_ptr takes ownership of the returned object.
  std::unique_ptr<Activity> constructed(Activity::CreateActivity(FourCC("SelO")));
  ASSERT_NE(constructed, nullptr);
  EXPECT_EQ(GeometryTest::StoredValue(*constructed, "selM"), "0");
  EXPECT_EQ(GeometryTest::StoredValue(*constructed, "SPBx"), "0");
  EXPECT_EQ(GeometryTest::StoredValue(*constructed, "SCAT"), "1024");
  // 12 points and 1 of the current distance unit, in internal units.
  EXPECT_EQ(GeometryTest::StoredValue(*constructed, "TexU"), "12000");
}

TEST(LayerVersioningActivity, StoresVersionsWithTheirLayersAndNothingElse)
{
  // "English" has a key and two layers, the second of them without "FMis". "Empty" has just a
  // name, so its key and layer list must be filled in.
  const PWSList stored = List({
    Record({{"pnam", PWSDatum(U("English"))},
            {"LKey", PWSDatum(U("EN"))},
            {"LayL", List({Record({{"pnam", PWSDatum(U("Text EN"))}, {"FMis", PWSDatum(true)}}),
                           Record({{"pnam", PWSDatum(U("Legal*"))}})})}}),
    Record({{"pnam", PWSDatum(U("Empty"))}}),
  });
  auto step = NewStep("LayV");
  auto* versions = FindProperty<PagoraProcessor::VersionsTreeModel>(*step, "VerL");
  ASSERT_NE(versions, nullptr);
  versions->ReadFromPWSDatum(stored);
  // The count must hold before the second version is accessed by its index, which starts at 0
  // here, unlike the items of a PWSList.
  ASSERT_EQ(versions->GetVersions().size(), 2u);
  EXPECT_TRUE(versions->GetVersions()[1]->GetLayers().empty());

  PWSDatum saved;
  versions->SaveToPWSDatum(saved);
  auto layer = [](const char* name, bool failIfMissing) {
    return Record({{"pnam", PWSDatum(U(name))}, {"FMis", PWSDatum(failIfMissing)}});
  };
  // The missing "FMis" is saved as false, the missing "LKey" as an empty text and the missing
  // "LayL" as an empty list, so each version is saved with all three keys.
  EXPECT_EQ(PWSList(saved),
            List({Record({{"pnam", PWSDatum(U("English"))},
                          {"LKey", PWSDatum(U("EN"))},
                          {"LayL", List({layer("Text EN", true), layer("Legal*", false)})}}),
                  Record({{"pnam", PWSDatum(U("Empty"))}, {"LKey", PWSDatum(U(""))}, {"LayL", PWSList()}})}));

  // The nested layer lists survive the step's stored form.
  auto element = FrameworkTest::StoredStep(*step);
  ASSERT_NE(element, nullptr);
  // A second step does the reading, so the versions still held by the first one can't hide a loss
  // in the stored form.
  auto read = NewStep("LayV");
  read->ReadPropertiesFromXML(element.get());
  PWSDatum readBack;
  FindProperty<PagoraProcessor::VersionsTreeModel>(*read, "VerL")->SaveToPWSDatum(readBack);
  EXPECT_EQ(readBack, saved);

  // Reading replaces the versions.
  versions->ReadFromPWSDatum(PWSList());
  EXPECT_TRUE(versions->GetVersions().empty());

  auto* base = FindProperty<PagoraProcessor::LayerVersioningActivity::BaseLayerList>(*step, "BasL");
  ASSERT_NE(base, nullptr);
  // Base layers are records with nothing but a name. An empty record is kept and saved with an
  // empty name.
  base->ReadFromPWSDatum(List({Record({{"pnam", PWSDatum(U("Background"))}}), Record({})}));
  PWSDatum baseSaved;
  base->SaveToPWSDatum(baseSaved);
  EXPECT_EQ(PWSList(baseSaved),
            List({Record({{"pnam", PWSDatum(U("Background"))}}), Record({{"pnam", PWSDatum(U(""))}})}));
}

TEST(LayerVersioningActivity, AVersionLayerIsTheFirstThatMatches)
{
  // Builds a new version on each call, because IsVersionLayer marks the layer it finds and those
  // marks would carry over into the next case.
  auto version = [](bool withLayers) {
    auto made = std::make_unique<PagoraProcessor::VersionLayerList>(U("German"), U("DE"));
    if (withLayers) {
      made->AddLayer(std::make_unique<PagoraProcessor::VersionLayer>(U("Legal*")));
      // Stands before "Text*" on purpose. Both patterns fit "Text DE" once case is ignored, so
      // their order decides which one is marked.
      made->AddLayer(std::make_unique<PagoraProcessor::VersionLayer>(U("text ??")));
      made->AddLayer(std::make_unique<PagoraProcessor::VersionLayer>(U("Text*"), true));
    }
    return made;
  };
  const VelDB::Layer text("Text DE");
  // A version without layers matches nothing, even with case ignored.
  EXPECT_FALSE(version(false)->IsVersionLayer(nullptr, &text, true));

  struct Case {
    const char* layer;
    bool ignoreCase;
    bool found;
    const char* marked;  // the matched flags of the three layers
  } cases[] = {
    {"Text DE", false, true, "001"},
    {"Text DE", true, true, "010"},
    {"Legal notes", false, true, "100"},
    {"Artwork", true, false, "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    auto fresh = version(true);
    const VelDB::Layer layer(c.layer);
    EXPECT_EQ(fresh->IsVersionLayer(nullptr, &layer, c.ignoreCase), c.found);
    std::string marked;
    for (const auto& item : fresh->GetLayers())
      marked += item->IsMatched() ? '1' : '0';
    EXPECT_EQ(marked, c.marked);
  }
}

TEST(InkActivities, DeclareTheRangesOfTheirValues)
{
  auto check = NewStep("IChk");
  auto* limit = FindProperty<StepKernel::IntegerProperty>(*check, "Limi");
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->mMinimum, 0);
  EXPECT_EQ(limit->mMaximum, 10000);
  EXPECT_TRUE(limit->mPercent);
  // "Reso" is a double in this activity but an integer in LayV, InkC and Diff, each with its own
  // minimum. The property type asked for has to follow the activity, not the key.
  auto* resolution = FindProperty<StepKernel::DoubleProperty>(*check, "Reso");
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->mMinimum, 1);
  EXPECT_FALSE(resolution->mPercent);

  auto compare = NewStep("DPDF");
  for (const char* key : {"NuTo", "ImTo"}) {
    // Zero has to remain allowed for both tolerances, so the minimum is checked as 0 rather than a
    // small positive number.
    auto* tolerance = FindProperty<StepKernel::DoubleProperty>(*compare, key);
    ASSERT_NE(tolerance, nullptr);
    EXPECT_EQ(tolerance->mMinimum, 0);
  }
  auto separate = NewStep("PSep");
  auto* columns = FindProperty<StepKernel::IntegerProperty>(*separate, "Colu");
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(columns->mMinimum, 0);

  auto versioning = NewStep("LayV");
  auto* preview = FindProperty<StepKernel::IntegerProperty>(*versioning, "Reso");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->mMinimum, 2);
  EXPECT_EQ(preview->mMaximum, 1000000000);

  auto selector = NewStep("SelO");
  auto* count = FindProperty<StepKernel::IntegerProperty>(*selector, "NumS");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->mMinimum, 0);
  EXPECT_EQ(count->mMaximum, 1000000000);

  auto coverage = NewStep("InkC");
  auto* samples = FindProperty<StepKernel::IntegerProperty>(*coverage, "Reso");
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(samples->mMinimum, 1);
}

TEST(InkCoverageActivity, OnlyANewStepMeasuresTheMediaBox)
{
  ProcessorActionLibInitialize();
  std::unique_ptr<Activity> constructed(Activity::CreateActivity(FourCC("InkC")));
  ASSERT_NE(constructed, nullptr);
  // This is the position of the choice, while the check on the new step below compares the stored
  // value. The two numbers need not agree for the same entry.
  EXPECT_EQ(StepKernel::FindParameter(constructed->GetParameters(), FourCC("ABox"))->GetChoice()->GetSelectedChoice(),
            0);
  auto step = NewStep("InkC");
  EXPECT_EQ(GeometryTest::StoredValue(*step, "ABox"), "1");
}

TEST(DifferenceActivity, OnlyANewStepAlignsThePagesBottomRight)
{
  ProcessorActionLibInitialize();
  std::unique_ptr<Activity> constructed(Activity::CreateActivity(FourCC("Diff")));
  ASSERT_NE(constructed, nullptr);
  // The constructed activity holds 2 for both directions and the new step holds 3. Checking both
  // keeps a change to the constructor from passing as a change to the step's defaults, or the
  // other way round.
  EXPECT_EQ(GeometryTest::StoredValue(*constructed, "AliV"), "2");
  EXPECT_EQ(GeometryTest::StoredValue(*constructed, "AliH"), "2");
  auto step = NewStep("Diff");
  EXPECT_EQ(GeometryTest::StoredValue(*step, "AliV"), "3");
  EXPECT_EQ(GeometryTest::StoredValue(*step, "AliH"), "3");
  auto* resolution = FindProperty<StepKernel::IntegerProperty>(*step, "Reso");
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->mMinimum, 10);
}

TEST(LayerInkActivities, PositionsOfChoicesFollowTheirTables)
{
  // Stored values and the positions they select, where the two orders differ.
  struct Case {
    // Each row gives a stored value and the position it must select. For "Psds", value 13 sits at
    // position 7 and value 7 at position 8, so using a value as a position would pick the wrong
    // entry.
    const char* id;
    const char* key;
    int32_t value;
    int position;
  } cases[] = {{"Apic", "Cbox", 3, 4},    {"Apic", "Cbox", 4, 3},  {"IChk", "Box_", 4, 3}, {"IChk", "Box_", 3, 4},
               {"InkC", "ABox", 5, 4},    {"InkC", "ABox", 4, 5},  {"MScr", "Psds", 13, 7}, {"MScr", "Psds", 7, 8},
               {"MScr", "Psds", 99, 14},  {"ClpB", "Acti", 0, 0},  {"RegF", "MBox", 100, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.value));
    auto step = NewStep(c.id);
    StepKernel::ChoiceModel* choice = StepKernel::FindParameter(step->GetParameters(), FourCC(c.key))->GetChoice();
    // Selects by value. The two checks below then show that the position comes from the table
    // while the step still stores the value itself: 99 selects position 14 but is stored as "99".
    choice->SelectChoiceValue(c.value);
    EXPECT_EQ(choice->GetSelectedChoice(), c.position);
    EXPECT_EQ(GeometryTest::StoredValue(*step, c.key), std::to_string(c.value));
  }
}

} // namespace
