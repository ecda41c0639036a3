// The document, import and linked-data activities: their parameters in order with their
// defaults, stored steps that read back every value, and what is particular to each kind.
#include "GeometryActivityTestSupport.h"

#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using GeometryTest::FindProperty;
using GeometryTest::NewStep;
using GeometryTest::ParameterRow;
using VelSys::FourCC;

// The data-file layout records that both linked-data steps declare first.
const std::vector<ParameterRow> kVelLinkLayout = {
  {"Colb", 18, "ColorBook", ""},
  {"Inkb", 18, "InkBook", ""},
  {"Fnam", 18, "FirstLineNameColumns", "True"},
  {"FnmR", 18, "FirstLineNameRows", "False"},
  {"Mquo", 14, "MatchQuotes", "1"},
  {"Mbra", 14, "MatchBrackets", "1"},
  {"RmWh", 14, "RemoveWhiteSpaces", "1"},
  {"RmQu", 14, "RemoveQuotes", "1"},
  {"Deli", 9, "Delimiter", "1"},
  {"AuPa", 14, "AutoParse", "0"},
  {"DirC", 18, "Direction", "True"},
  {"FitT", 9, "Scale Text to Fit", GeometryTest::Code("fit0")},
};


// One step kind to test: the code given to NewStep, and its expected rows in the order in which
// the step must declare them. A template parameter carries "*" as its default in the rows, and its
// actual pattern stands in templates under the same key. Kinds without templates leave that member
// out and get the empty list.
struct Kind {
  const char* id;
  std::vector<ParameterRow> parameters;
  // Templates by key with their default patterns.
  std::vector<std::pair<const char*, const char*>> templates = {};
};

// Builds the table on the first call and returns the same one afterwards, so the declaration test
// and the read-back test work from identical expectations.
const std::vector<Kind>& Kinds()
{
  // JoinRows takes two lists, so longer declarations nest it, and the order of joining is the
  // expected order of declaration. VLnk, for example, is the shared layout, its own seven rows,
  // the open settings and last the unit.
  static const std::vector<Kind> kinds = {
    {"OpnF", GeometryTest::OpenSettingsRows(true)},
    {"SavF",
     GeometryTest::JoinRows(
       {
         {"SOld", 9, "Compatibility", "0"},
         {"SRGB", 14, "AddPreview", "0"},
         {"SpAA", 14, "PreviewAntiAliasing", "0"},
         {"Reso", 18, "PreviewResolution", "72"},
         {"HdLy", 14, "AddHiddenLayers", "1"},
         {"SvSs", 14, "AddSessionInfo", "0"},
         {"SvXm", 14, "SaveCertifyInfoInXML", "0"},
         {"SXmp", 14, "SaveInfoInXMP", "0"},
         {"Tmpl", 18, "Template", "*"},
         {"SFlT", 18, "FlattenTemplate", "*"},
         {"SvXT", 18, "CertifyInfoTemplate", "*"},
         {"SXmT", 18, "XMPTemplate", "*"},
         {"SvPr", 0x200E, "", "1"},
         {"Pcea", 14, "EmbedNoProfilesForPlacedPicture", "0"},
         {"Pcep", 14, "EmbedEntireProfileInPagoraFile", "0"},
         {"CpLn", 14, "CopyLinksToOutput", "0"},
       },
       GeometryTest::FlattenOptionRows()),
     {{"Tmpl", "<file/>.pg"}, {"SFlT", "<file/>_Flat_1.tif"}, {"SvXT", "<file/>.xml"}, {"SXmT", "<file/>.xmp"}}},
    {"InsF", GeometryTest::JoinRows(
               {
                 {"IFil", 18, "Name", ""},
                 {"Plac", 14, "PlacePicture", "0"},
                 {"OvSp", 14, "OverwriteSeparation", "0"},
                 {"CBox", 9, "UseBox", "0"},
                 {"ABox", 9, "AlignOnBox On Place", "0"},
                 {"ABxI", 9, "AlignOnBox On Insert", "0"},
                 {"Merg", 14, "Merge Layers with same Name", "0"},
                 {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"},
                 {"ROCh", 14, "RecognizeTiffChannels", "1"},
                 {"IISE", 14, "IgnoreScreeningErrors", "0"},
                 {"IPag", 18, "Page", "1"},
                 {"OvLi", 14, "OverrideVelLinkFromInsertedFile", "0"},
               },
               GeometryTest::OpenSettingsRows(false))},
    {"PLst", GeometryTest::JoinRows(
               {
                 {"LBox", 9, "UseBox", "4"},
                 {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"},
               },
               GeometryTest::OpenSettingsRows(false))},
    {"VLnk", GeometryTest::JoinRows(GeometryTest::JoinRows(kVelLinkLayout,
                       {
                         {"Tmpl", 18, "Template", "*"},
                         {"LNam", 18, "LayerNameTemplate", "*"},
                         {"SvPr", 14, "SavePreferences", "1"},
                         {"SRGB", 14, "SavePreview", "0"},
                         {"Reso", 18, "SavePreviewResolution", "72"},
                         {"SavA", 9, "SaveRecordsAs", GeometryTest::Code("fils")},
                         {"File", 18, "PagoraFileWithLinks", ""},
                       }),
                  GeometryTest::JoinRows(GeometryTest::OpenSettingsRows(false), {{"VLUn", 9, "Unit", GeometryTest::Code("mm__")}})),
     {{"Tmpl", "<file/>_<pagora:versioningname/>.pg"}, {"LNam", "<file/>_#<pagora:versioningname/>"}}},
    {"ULnk", GeometryTest::JoinRows(GeometryTest::JoinRows(kVelLinkLayout, {{"SlRc", 18, "SelectedRecord", "0"}}),
                  GeometryTest::JoinRows(GeometryTest::OpenSettingsRows(false, false),
                       {{"VLUn", 9, "Unit", GeometryTest::Code("mm__")}, {"ExKV", 18, "ExtraKeyValues", "*"}}))},
  };
  return kinds;
}

// Gives a boolean or template property a value other than its default, for the read-back check.
// Flags are flipped rather than set, because their defaults differ: FnamR-like rows start both
// ways, as "True" for Fnam and "False" for FnmR. The result tells the caller whether the property
// was one of these two types.
bool ChangeTemplate(StepKernel::BasicActionPreference& property)
{
  if (auto* flag = dynamic_cast<StepKernel::BooleanProperty*>(&property)) {
    flag->SetValue(!flag->GetValue());
    return true;
  }
  // The pointer form of the cast yields null for another type, which becomes the false result. The
  // new pattern matches none of the defaults in Kinds, so a template that was not read back would
  // show.
  auto* name = dynamic_cast<StepKernel::Template*>(&property);
  if (name)
    name->SetTemplateName("<file/> copy");
  return name != nullptr;
}

TEST(FileActivities, DeclareTheirParametersInOrderWithTheirDefaults)
{
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    auto step = NewStep(kind.id);
    // A failed ASSERT leaves the whole test, so a kind that cannot be created also ends the check
    // of the kinds after it.
    ASSERT_NE(step, nullptr);
    GeometryTest::ExpectDeclaredParameters(*step, kind.parameters);
    // The patterns are compared separately because the parameter rows hold just "*" for them. The
    // typed lookup also checks that the key belongs to a Template property.
    for (const auto& [key, pattern] : kind.templates) {
      auto* name = FindProperty<StepKernel::Template>(*step, key);
      ASSERT_NE(name, nullptr) << key;
      EXPECT_EQ(name->GetTemplateName(), pattern);
    }
  }
}

TEST(FileActivities, StoredStepReadsBackEveryValue)
{
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    GeometryTest::ExpectStoredStepReadsBack(kind.id, kind.parameters, ChangeTemplate);
  }
}

TEST(FileActivities, CloseAndCreateStoreNothingAndHaveNoEditor)
{
  // Neither step has parameters, so there is nothing to edit: HasEditor is false, and asking for a
  // pane anyway must give null.
  for (const char* id : {"CloF", "CreF"}) {
    SCOPED_TRACE(id);
    auto step = NewStep(id);
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->GetParameters().empty());
    EXPECT_FALSE(step->HasEditor());
    EXPECT_EQ(step->CreateActivityPane(nullptr, nullptr), nullptr);
  }
  // The counter-check: OpnF does have parameters and must report an editor, so a HasEditor that
  // always answered false would fail here.
  EXPECT_TRUE(NewStep("OpnF")->HasEditor());
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
  // Keeps the pointer to the name without copying it, so the name must outlive the object; the
  // string literals used below do. The old value has to be saved before setenv replaces it.
  ScopedEnvironment(const char* name, const char* value) : mName(name)
  {
    // The text is copied into a string because a later setenv may invalidate what getenv returned.
    // A null result leaves mOld empty, which records that the variable was not set.
    if (const char* old = std::getenv(name))
      mOld = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment()
  {
    // A variable that was set to an empty text is set to that again, while one that did not exist
    // is removed. The optional keeps these two cases apart.
    if (mOld)
      setenv(mName, mOld->c_str(), 1);
    else
      unsetenv(mName);
  }

private:
  const char* mName;
  std::optional<std::string> mOld;
};

// The compatibility popup gains "Pagora 7.5J" as its second item under a Japanese locale. Japanese
// as a mere second choice does not count: a German locale with the language list "de:ja" still
// gives three items.
TEST(SaveFileActivity, JapaneseFamilyOnlyForAJapaneseUser)
{
  struct Case {
    const char* locale;
    const char* languages;
    std::vector<std::string> items;
  };
  const std::vector<std::string> three = {"Pagora 18.x - 8.x", "Pagora 7.5/7.0/6.5", "Pagora 6.0"};
  const std::vector<std::string> four = {"Pagora 18.x - 8.x", "Pagora 7.5J", "Pagora 7.5/7.0/6.5", "Pagora 6.0"};
  const Case cases[] = {
    {"ja_JP.UTF-8", "", four},
    {"de_DE.UTF-8", "", three},
    {"de_DE.UTF-8", "de:ja", three},
    {"C", "", three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.languages);
    // Both variables must be in place before NewStep, since the popup under test comes from the
    // step created there. They are restored at the end of each pass, so the cases do not affect
    // one another.
    ScopedEnvironment all("LC_ALL", c.locale);
    ScopedEnvironment languages("LANGUAGE", c.languages);
    auto step = NewStep("SavF");
    ASSERT_NE(step, nullptr);
    auto* popup = dynamic_cast<VelGen::PopupDataModel*>(
      StepKernel::FindParameter(step->GetParameters(), FourCC("SOld"))->GetChoice());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->CountItems(), static_cast<int>(c.items.size()));
    for (int i = 0; i < popup->CountItems(); ++i) {
      // Each item's value equals its position, so the same family has different values in the two
      // lists: "Pagora 7.5/7.0/6.5" is 1 among three items and 2 among four.
      EXPECT_EQ(popup->GetDescription(i), c.items[i]);
      EXPECT_EQ(popup->GetItemValue(i), i);
    }
  }
}

// The lower limits fit the defaults in Kinds: the selected record and the page start right at
// their minimum, 0 and 1, while both preview resolutions start at 72, above the limit of 10.
TEST(FileActivities, PageAndResolutionKeepTheirMinimum)
{
  auto merge = NewStep("VLnk");
  EXPECT_EQ(FindProperty<StepKernel::IntegerProperty>(*merge, "Reso")->mMinimum, 10);
  auto update = NewStep("ULnk");
  EXPECT_EQ(FindProperty<StepKernel::IntegerProperty>(*update, "SlRc")->mMinimum, 0);
  auto insert = NewStep("InsF");
  EXPECT_EQ(FindProperty<StepKernel::IntegerProperty>(*insert, "IPag")->mMinimum, 1);
  auto save = NewStep("SavF");
  EXPECT_EQ(FindProperty<StepKernel::IntegerProperty>(*save, "Reso")->mMinimum, 10);
}

TEST(FileActivities, BoxPopupsStoreTrimBoxAsFourAndArtBoxAsThree)
{
  // Position and stored value are crossed for these two boxes: the fourth item, TrimBox, at index
  // 3 is stored as 4, and the item at index 4 is stored as 3. Code that stored the index would
  // swap the boxes.
  for (const auto& [id, key] : {std::pair{"InsF", "CBox"}, std::pair{"InsF", "ABxI"}, std::pair{"PLst", "LBox"}}) {
    SCOPED_TRACE(key);
    auto step = NewStep(id);
    auto* popup =
      dynamic_cast<VelGen::PopupDataModel*>(StepKernel::FindParameter(step->GetParameters(), FourCC(key))->GetChoice());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->SetSelectionIndex(3));
    EXPECT_STREQ(popup->GetDescription(3), "TrimBox");
    EXPECT_EQ(GeometryTest::StoredValue(*step, key), "4");
    ASSERT_TRUE(popup->SetSelectionIndex(4));
    EXPECT_EQ(GeometryTest::StoredValue(*step, key), "3");
  }
}

TEST(UpdateVelLinkActivity, DefaultsKeepTheDirection)
{
  auto step = NewStep("ULnk");
  auto* direction = FindProperty<StepKernel::BooleanProperty>(*step, "DirC");
  ASSERT_NE(direction, nullptr);
  // False is the opposite of the declared default, so it shows whether SetupDefaults touches the
  // flag.
  direction->SetValue(false);
  step->SetupDefaults(nullptr);
  EXPECT_FALSE(direction->GetValue());

  // The merge step declares the same flag but does reset it: the identical call brings back true.
  // The two link steps therefore cannot share one treatment of the direction.
  auto merge = NewStep("VLnk");
  auto* mergeDirection = FindProperty<StepKernel::BooleanProperty>(*merge, "DirC");
  mergeDirection->SetValue(false);
  merge->SetupDefaults(nullptr);
  EXPECT_TRUE(mergeDirection->GetValue());
}

TEST(UpdateVelLinkActivity, ExtraKeyValuesKeepEveryRowInOrder)
{
  auto step = NewStep("ULnk");
  auto* list = FindProperty<StepKernel::ListProperty>(*step, "ExKV");
  ASSERT_NE(list, nullptr);
  PWSList rows;
  // The three rows share one key, and one has an empty value, so a reader that merged duplicate
  // keys or dropped empty values would fail the comparison below.
  for (const char* value : {"<file/>", "", "x"}) {
    PWSRecord record;
    record.SetKey(FourCC("PKey"), PWSDatum(std::string("Key")));
    record.SetKey(FourCC("PVal"), PWSDatum(std::string(value)));
    rows.AppendItem(record);
  }
  list->ReadFromPWSDatum(rows);
  auto stored = FrameworkTest::StoredStep(*step);
  // A second step does the reading, so its rows can come only from the stored XML and not from the
  // list filled above.
  auto read = NewStep("ULnk");
  read->ReadPropertiesFromXML(stored.get());
  PWSDatum readRows;
  FindProperty<StepKernel::ListProperty>(*read, "ExKV")->SaveToPWSDatum(readRows);
  EXPECT_EQ(readRows, rows);
  // Unlike the direction of this step, the extra rows do not survive SetupDefaults: the list ends
  // up empty.
  read->SetupDefaults(nullptr);
  FindProperty<StepKernel::ListProperty>(*read, "ExKV")->SaveToPWSDatum(readRows);
  EXPECT_EQ(readRows.CountListItems(), 0);
}

} // namespace
