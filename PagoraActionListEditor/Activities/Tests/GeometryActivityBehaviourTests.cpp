/*
 * Checks how the geometry steps convert, limit and store their values, beyond the plain list of
 * their parameters. Most tests create a step by its code, fetch one property by key, feed it a
 * value and compare what the step then stores. Two fixtures hold a step together with a pointer to
 * one of its properties, for the ruler position and for the tabular run list. The last tests leave
 * the steps aside and work directly on the repeat settings and the staggered options, including
 * the change signal of the latter. Stored box and angle values are codes, so they need not match a
 * popup position or a number of degrees.
 */
#include "GeometryActivityTestSupport.h"

#include "Framework/FontSettings.h"
#include "Framework/RepeatSettings.h"
#include "Framework/StaggeredOptions.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/Properties.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/Units.h"
#include "VelXml/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using GeometryTest::FindProperty;
using GeometryTest::Code;
using GeometryTest::NewStep;
using GeometryTest::StoredValue;
using StepKernel::Activity;
using VelSys::FourCC;


// Reads the prototypes themselves, without a SetupDefaults call, so the expected values are those
// set at construction. They can differ from the values of a step made by NewStep.
TEST(GeometryActivities, PrototypesKeepTheirConstructedValuesUntilGivenDefaults)
{
  // Comes before the lookups because this test goes straight to FindActivity instead of through
  // NewStep.
  ProcessorActionLibInitialize();
  struct Case {
    const char* id;
    const char* key;
    std::string constructed;
  } cases[] = {
    {"Strk", "MiLi", "4"},   {"Strk", "Corn", Code("mitr")}, {"Sprd", "Dist", "0"},
    {"StWd", "Wdth", "100"}, {"GriW", "GKep", "1"},          {"BorS", "Tidi", "6"},
    {"BorF", "CuBo", "3"},   {"FitP", "Layo", Code("FPag")}, {"TrBl", "Blee", "0"},
    {"SRGr", "BoxU", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.key);
    // The prototype is reached through a pointer to const and is only read here; changing it could
    // affect other users of the same prototype.
    const Activity* prototype = Activity::FindActivity(FourCC(c.id));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(StoredValue(*prototype, c.key), c.constructed);
  }
}

// The ruler position is stored as one integer: 24023 for the current position, else the
// code of the box position.
class RulerPosition : public ::testing::Test {
protected:
  // Runs anew for each test, so no test sees a position left by another. The position belongs to
  // the step's parameters, which is why the fixture keeps the step as well.
  void SetUp() override
  {
    step = NewStep("MvRu");
    ASSERT_NE(step, nullptr);
    position = StepKernel::FindParameter(step->GetParameters(), FourCC("RuMP"))->GetProperty();
    ASSERT_NE(position, nullptr);
  }

  // Returns the stored code after checking that it is an integer. EXPECT is needed here because
  // the ASSERT macros work only in functions that return void.
  int32_t Stored() const
  {
    PWSDatum datum;
    position->SaveToPWSDatum(datum);
    EXPECT_EQ(datum.GetDataType(), PWSDatum::kInteger);
    return datum.GetInteger();
  }

  // Reads a "Preference" element of the given type and value text.
  void ReadXml(const char* type, const char* value)
  {
    // The type attribute and the value text are set independently, so a test can present a number
    // marked as text.
    Xml::Element element("Preference");
    element.setAttribute("Key", Xml::DataHolder(std::string("RuMP")));
    element.setAttribute("Type", Xml::DataHolder(std::string(type)));
    StepKernel::SetStoredValueText(element, value);
    // Reading must report success even for a text such as "Center", which leaves the code as it
    // was.
    EXPECT_TRUE(position->ReadFromXml(element));
  }

  std::unique_ptr<Activity> step;
  StepKernel::BasicActionPreference* position = nullptr;
};

TEST_F(RulerPosition, NewStepStoresTheCurrentPosition)
{
  EXPECT_EQ(Stored(), 24023);
}

TEST_F(RulerPosition, StoredCodesReadBack)
{
  position->ReadFromPWSDatum(PWSDatum(24018));
  EXPECT_EQ(Stored(), 24018);
  position->ReadFromPWSDatum(PWSDatum(24023));
  EXPECT_EQ(Stored(), 24023);
}

TEST_F(RulerPosition, DatumThatIsNoIntegerKeepsTheCodeAndTurnsToTheBox)
{
  // Reading 24018 and then 24023 leaves no box position behind, so the text that follows cannot
  // bring 24018 back.
  position->ReadFromPWSDatum(PWSDatum(24018));
  position->ReadFromPWSDatum(PWSDatum(24023));
  // Relative to the box but with no position chosen: still stored as the current position.
  position->ReadFromPWSDatum(PWSDatum("TopLeft"));
  EXPECT_EQ(Stored(), 24023);

  // With a position chosen, a datum of another type leaves it alone: 1.5 is not cut to 1, and
  // 24016 stays stored.
  position->ReadFromPWSDatum(PWSDatum(24016));
  position->ReadFromPWSDatum(PWSDatum(1.5));
  EXPECT_EQ(Stored(), 24016);
}

TEST_F(RulerPosition, ReadsTheNumberOfAnyStoredForm)
{
  ReadXml("Integer", "24020");
  EXPECT_EQ(Stored(), 24020);
  // A number written as text is still the position.
  ReadXml("Text", " 24021 ");
  EXPECT_EQ(Stored(), 24021);
  ReadXml("Integer", "24023");
  EXPECT_EQ(Stored(), 24023);
}

TEST_F(RulerPosition, TextThatIsNoNumberOnlyTurnsToTheBox)
{
  // A valid code is read first, so the test can tell that "Center" keeps 24019 instead of turning
  // it into 0 or the current position.
  ReadXml("Integer", "24019");
  ReadXml("Text", "Center");
  EXPECT_EQ(Stored(), 24019);
}

// The factor turns an entry into the internal value: with 0.01, an entry of 150 per cent is 1.5.
// The limits of the shear are given in internal units, so they are radians although the entry is
// in degrees.
TEST(TransformActivity, DeclaresItsScalesInPerCentAndItsAnglesInDegrees)
{
  auto step = NewStep("Trnf");
  ASSERT_NE(step, nullptr);
  for (const char* key : {"Scav", "Scah"}) {
    auto* scale = FindProperty<StepKernel::DoubleProperty>(*step, key);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->mFactor, 0.01);
    EXPECT_EQ(scale->mMinimum, -1e9);
    EXPECT_EQ(scale->mMaximum, 1e9);
  }
  auto* angle = FindProperty<StepKernel::DoubleProperty>(*step, "Angl");
  auto* shear = FindProperty<StepKernel::DoubleProperty>(*step, "Shea");
  ASSERT_NE(angle, nullptr);
  ASSERT_NE(shear, nullptr);
  // EXPECT_EQ compares doubles without tolerance, so the factor must be the very next double above
  // 0.0174532925; the literal itself would fail.
  EXPECT_EQ(angle->mFactor, std::nextafter(0.0174532925, 1.0));
  EXPECT_EQ(shear->mFactor, angle->mFactor);
  EXPECT_EQ(angle->mMinimum, -1e9);
  // 90 degrees is exactly the shear limit, so the entry accepts it.
  EXPECT_EQ(90 * shear->mFactor, 1.570796325);
  EXPECT_EQ(shear->mMaximum, 1.570796325);
  EXPECT_EQ(shear->mMinimum, -1.570796325);

  auto* count = FindProperty<StepKernel::IntegerProperty>(*step, "Coun");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->mMinimum, 1);
  EXPECT_EQ(count->mMaximum, 1000000000);
}

// Rotation and shear share the same factor, but only the rotation is stored with a Content
// attribute. The shear must have no such attribute at all, hence the comparison with null.
TEST(TransformActivity, OnlyTheRotationIsMarkedAsRadians)
{
  auto step = NewStep("Trnf");
  ASSERT_NE(step, nullptr);
  auto stored = FrameworkTest::StoredStep(*step);
  ASSERT_NE(stored, nullptr);
  const Xml::Element* rotation = FrameworkTest::StoredParameter(*stored, "Angl");
  const Xml::Element* shear = FrameworkTest::StoredParameter(*stored, "Shea");
  ASSERT_NE(rotation, nullptr);
  ASSERT_NE(shear, nullptr);
  ASSERT_NE(rotation->getAttributeValue("Content"), nullptr);
  EXPECT_EQ(rotation->getAttributeValue("Content")->toString(), "Radian");
  EXPECT_EQ(shear->getAttributeValue("Content"), nullptr);
  // The offsets keep the two blanks of their keys.
  EXPECT_NE(FrameworkTest::StoredParameter(*stored, "Dv  "), nullptr);
  EXPECT_NE(FrameworkTest::StoredParameter(*stored, "Dh  "), nullptr);
}

TEST(FitToPaperActivity, NewStepListsA4ThenA3InWholeInternalUnits)
{
  auto step = NewStep("FitP");
  ASSERT_NE(step, nullptr);
  auto* papers = FindProperty<StepKernel::ListProperty>(*step, "PapL");
  ASSERT_NE(papers, nullptr);
  ASSERT_EQ(papers->CountItems(), 2);
  // Internal units per inch divided by 25.4 millimetres per inch gives the units per millimetre.
  const double perMillimetre = VelDB::getppi() / 25.4;
  struct Row {
    const char* name;
    double width;
    double height;
  } rows[] = {{"A4", 210, 297}, {"A3", 297, 420}};
  for (int i = 0; i < 2; ++i) {
    PWSRecord record;
    // List items count from 1, while the expected rows count from 0.
    ASSERT_TRUE(papers->GetItem(i + 1, record));
    ASSERT_TRUE(record.HasKey(FourCC("pnam")));
    EXPECT_EQ(record.GetKey(FourCC("pnam"))->GetString(), rows[i].name);
    // Sizes are truncated, not rounded. At 72000 units per inch, 210 mm is 595275.59 units and is
    // stored as 595275, where rounding would give 595276.
    EXPECT_EQ(record.GetKey(FourCC("Wdth"))->GetInteger(), static_cast<int32_t>(rows[i].width * perMillimetre));
    EXPECT_EQ(record.GetKey(FourCC("Hght"))->GetInteger(), static_cast<int32_t>(rows[i].height * perMillimetre));
  }
  // Fixed numbers back up the computed ones, so a change of the resolution shows here even though
  // the loop above would follow it.
  EXPECT_EQ(papers->GetItem(1)->GetRecordValue(FourCC("Wdth"))->GetInteger(), 595275);
  EXPECT_EQ(papers->GetItem(2)->GetRecordValue(FourCC("Hght"))->GetInteger(), 1190551);
}

TEST(FitToPaperActivity, EmptiedListIsStoredEmptyAndReadsBackEmpty)
{
  auto step = NewStep("FitP");
  ASSERT_NE(step, nullptr);
  // Removes the two papers that a new step starts with.
  FindProperty<StepKernel::ListProperty>(*step, "PapL")->Reinitialise();
  auto stored = FrameworkTest::StoredStep(*step);
  ASSERT_NE(stored, nullptr);
  auto read = NewStep("FitP");
  read->ReadPropertiesFromXML(stored.get());
  // The reading step began with A4 and A3 of its own, so a count of 0 shows that the stored empty
  // list replaced them and was not taken for a missing value.
  EXPECT_EQ(FindProperty<StepKernel::ListProperty>(*read, "PapL")->CountItems(), 0);
}

TEST(GeometryActivities, NumericPropertiesDeclareTheirEntryLimits)
{
  struct Case {
    const char* id;
    const char* key;
    int32_t minimum;
    int32_t maximum;
    bool percent;
  } cases[] = {
    {"Vect", "Tres", 1, 100, true},
    {"BorT", "Rsca", 0, 100000, true},
    {"BorT", "ScLm", 0, 100000, true},
    {"GriW", "CTrs", 1, 1000000000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.key);
    auto step = NewStep(c.id);
    ASSERT_NE(step, nullptr);
    auto* property = FindProperty<StepKernel::IntegerProperty>(*step, c.key);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->mMinimum, c.minimum);
    EXPECT_EQ(property->mMaximum, c.maximum);
    // The percent mark does not imply scaling: these integers keep a factor of 1, so an entry of
    // 100 stays 100, unlike the scales of the transform step with their 0.01.
    EXPECT_EQ(property->mPercent, c.percent);
    EXPECT_EQ(property->mFactor, 1);
  }
  auto spread = NewStep("Sprd");
  auto* miter = FindProperty<StepKernel::DoubleProperty>(*spread, "MiLi");
  ASSERT_NE(miter, nullptr);
  EXPECT_EQ(miter->mMinimum, 0);
  EXPECT_EQ(miter->mMaximum, 1e9);
}

TEST(VectorizeActivity, DefaultsMeasureTheMarginsInScanPixels)
{
  // The unit is a global, so it is first set to something else; otherwise the value expected below
  // might already have been there. Creating the step changes it for the whole process.
  VelGen::scauni = VelGen::kUnitMillimetre;
  auto step = NewStep("Vect");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(VelGen::scauni, VelGen::kUnitScanPixel);
}

TEST(FitBorderActivity, StoresTheBoxAsItsValueNotItsPosition)
{
  auto step = NewStep("BorF");
  ASSERT_NE(step, nullptr);
  auto* box = dynamic_cast<VelGen::PopupDataModel*>(
    StepKernel::FindParameter(step->GetParameters(), FourCC("CuBo"))->GetChoice());
  ASSERT_NE(box, nullptr);
  struct Case {
    const char* description;
    const char* stored;
  } cases[] = {{"ArtBox", "3"}, {"TrimBox", "4"}, {"All", "99"}, {"MediaBox", "0"}};
  for (const Case& c : cases) {
    // The entry is found by its description because its position says nothing about the stored
    // value, as "All" with 99 shows.
    for (int i = 0; i < box->CountItems(); ++i)
      if (std::string(box->GetDescription(i)) == c.description)
        box->SetSelectionIndex(i);
    EXPECT_EQ(StoredValue(*step, "CuBo"), c.stored) << c.description;
  }
}

// The run list of the tabular step and repeat, as stored.
class TabularRunList : public ::testing::Test {
protected:
  // Fetches the run list from a fresh step for each test; the pointer is usable only while that
  // step exists.
  void SetUp() override
  {
    step = NewStep("SRTb");
    ASSERT_NE(step, nullptr);
    runList = StepKernel::FindParameter(step->GetParameters(), FourCC("Repl"))->GetProperty();
    ASSERT_NE(runList, nullptr);
  }

  // Returns the list in its stored form, so the tests see what would be written and not the
  // internal rows.
  PWSList Saved() const
  {
    PWSDatum datum;
    runList->SaveToPWSDatum(datum);
    EXPECT_EQ(datum.GetDataType(), PWSDatum::kList);
    return PWSList(datum);
  }

  // Sets three of the nine keys of a stored row. The tests built on it thus also cover rows in
  // which the angle, offsets, distances and positioning are absent.
  static PWSRecord Row(const char* picture, int vertical, int horizontal)
  {
    PWSRecord row;
    row.SetKey(FourCC("Rpic"), PWSDatum(picture));
    row.SetKey(FourCC("Rpnv"), PWSDatum(vertical));
    row.SetKey(FourCC("Rpnh"), PWSDatum(horizontal));
    return row;
  }

  // The stored form read back from the step's XML.
  void StoreAndReadBack()
  {
    auto stored = FrameworkTest::StoredStep(*step);
    ASSERT_NE(stored, nullptr);
    // The assignment destroys the old step, so the XML has to be produced before it, and runList
    // must be fetched again afterwards or it would point into the destroyed step.
    step = NewStep("SRTb");
    step->ReadPropertiesFromXML(stored.get());
    runList = StepKernel::FindParameter(step->GetParameters(), FourCC("Repl"))->GetProperty();
  }

  std::unique_ptr<Activity> step;
  StepKernel::BasicActionPreference* runList = nullptr;
};

TEST_F(TabularRunList, NewStepStoresOneBlockOfOne)
{
  const PWSList saved = Saved();
  ASSERT_EQ(saved.CountItems(), 1);
  // The whole record is compared, with all nine keys: no picture, one by one, zero angle, offsets
  // and distances, and absolute positioning.
  PWSRecord expected;
  expected.SetKey(FourCC("Rpic"), PWSDatum(""));
  for (const char* key : {"Rang", "Rpvo", "Rpho", "Rpdv", "Rpdh"})
    expected.SetKey(FourCC(key), PWSDatum(0));
  expected.SetKey(FourCC("Rpnv"), PWSDatum(1));
  expected.SetKey(FourCC("Rpnh"), PWSDatum(1));
  expected.SetKey(FourCC("Rpos"), PWSDatum::MakeEnumeration(FourCC("abso")));
  EXPECT_EQ(PWSDatum(*saved.GetItem(1)), PWSDatum(expected));

  // An empty stored list reads as the same single block.
  runList->ReadFromPWSDatum(PWSList());
  EXPECT_EQ(PWSDatum(Saved()), PWSDatum(saved));
}

// Angles are stored as quarter turns from 0 to 3, but degrees are accepted too: 180 becomes 2,
// while 3 is already such a value and stays. The unknown code "wild" falls back to "abso", while
// the known "colu" survives the trip through XML.
TEST_F(TabularRunList, ReadsAnglesInDegreesAndUnknownPositioningAsAbsolute)
{
  PWSList rows;
  PWSRecord first = Row("/srv/art/a.pdf", 2, 3);
  first.SetKey(FourCC("Rang"), PWSDatum(180));
  first.SetKey(FourCC("Rpos"), PWSDatum::MakeEnumeration(FourCC("wild")));
  PWSRecord second = Row("/srv/art/b.pdf", 1, 1);
  second.SetKey(FourCC("Rang"), PWSDatum(3));
  second.SetKey(FourCC("Rpos"), PWSDatum::MakeEnumeration(FourCC("colu")));
  second.SetKey(FourCC("Rpdh"), PWSDatum(612000));
  rows.AppendItem(first);
  rows.AppendItem(second);
  runList->ReadFromPWSDatum(rows);
  StoreAndReadBack();

  const PWSList saved = Saved();
  ASSERT_EQ(saved.CountItems(), 2);
  const PWSDatum* a = saved.GetItem(1);
  const PWSDatum* b = saved.GetItem(2);
  EXPECT_EQ(a->GetRecordValue(FourCC("Rpic"))->GetString(), "/srv/art/a.pdf");
  EXPECT_EQ(a->GetRecordValue(FourCC("Rang"))->GetInteger(), 2);
  EXPECT_EQ(a->GetRecordValue(FourCC("Rpos"))->GetEnum(), FourCC("abso"));
  EXPECT_EQ(a->GetRecordValue(FourCC("Rpnv"))->GetInteger(), 2);
  EXPECT_EQ(a->GetRecordValue(FourCC("Rpnh"))->GetInteger(), 3);
  EXPECT_EQ(b->GetRecordValue(FourCC("Rang"))->GetInteger(), 3);
  EXPECT_EQ(b->GetRecordValue(FourCC("Rpos"))->GetEnum(), FourCC("colu"));
  EXPECT_EQ(b->GetRecordValue(FourCC("Rpdh"))->GetInteger(), 612000);
}

TEST_F(TabularRunList, DropsRowsWithoutPictureOrCount)
{
  PWSList rows;
  rows.AppendItem(Row("/srv/art/a.pdf", 0, 0));  // a picture: kept
  rows.AppendItem(Row("", 0, 0));                // nothing: dropped
  rows.AppendItem(Row("", 2, 0));                // a count: kept
  runList->ReadFromPWSDatum(rows);
  const PWSList saved = Saved();
  // Two of the three rows remain, in their order, so the second saved row is the third one given,
  // with its vertical count of 2.
  ASSERT_EQ(saved.CountItems(), 2);
  EXPECT_EQ(saved.GetItem(1)->GetRecordValue(FourCC("Rpic"))->GetString(), "/srv/art/a.pdf");
  EXPECT_EQ(saved.GetItem(2)->GetRecordValue(FourCC("Rpnv"))->GetInteger(), 2);
}

TEST_F(TabularRunList, KeepsAtMostItsFixedNumberOfRows)
{
  PWSList rows;
  // Every row has a count, so none is dropped as empty, and its vertical count doubles as its
  // number. Row 1024 holding 1024 shows that the first rows are kept and the last six are cut off.
  for (int i = 0; i < 1030; ++i)
    rows.AppendItem(Row("", i + 1, 1));
  runList->ReadFromPWSDatum(rows);
  const PWSList saved = Saved();
  ASSERT_EQ(saved.CountItems(), 1024);
  EXPECT_EQ(saved.GetItem(1024)->GetRecordValue(FourCC("Rpnv"))->GetInteger(), 1024);
}

// A step written with an angle in degrees, as older files hold it.
TEST(StepAndRepeatActivities, StoredAnglesInDegreesReadAsEntryValues)
{
  struct Case {
    const char* id;
    const char* key;
  } cases[] = {{"SRFu", "Rang"}, {"SRNs", "Nang"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto step = NewStep(c.id);
    ASSERT_NE(step, nullptr);
    auto stored = FrameworkTest::StoredStep(*step);
    ASSERT_NE(stored, nullptr);
    // The lookup returns a pointer to const, but the element lies in the stored XML that this test
    // owns, so its text can be changed in place.
    auto* angle = const_cast<Xml::Element*>(FrameworkTest::StoredParameter(*stored, c.key));
    ASSERT_NE(angle, nullptr);
    StepKernel::SetStoredValueText(*angle, "180");
    step->ReadPropertiesFromXML(stored.get());
    // 180 degrees are two quarter turns, so both steps store 2 after reading.
    EXPECT_EQ(StoredValue(*step, c.key), "2");
  }
}

TEST(NestedSRActivity, NewStepHasOneLayoutPictureForStationsOneToThree)
{
  auto step = NewStep("SRNs");
  ASSERT_NE(step, nullptr);
  auto* pictures = FindProperty<StepKernel::ListProperty>(*step, "NLis");
  ASSERT_NE(pictures, nullptr);
  // The count is asserted first because the items are dereferenced right after.
  ASSERT_EQ(pictures->CountItems(), 1);
  EXPECT_EQ(pictures->GetItem(1)->GetRecordValue(FourCC("FTPc"))->GetString(), "");
  EXPECT_EQ(pictures->GetItem(1)->GetRecordValue(FourCC("NRan"))->GetString(), "1-3");
}

TEST(StationNumbersActivity, NewStepLoadsThePostScriptDefaultFonts)
{
  auto step = NewStep("StNu");
  ASSERT_NE(step, nullptr);
  auto* folders = FindProperty<PagoraProcessor::FontSettings::FontFolderList>(*step, "Affn");
  ASSERT_NE(folders, nullptr);
  // Exactly one folder must be present, and the check also guards the access to the first element
  // below.
  ASSERT_EQ(folders->GetFolders().size(), 1u);
  EXPECT_EQ(folders->GetFolders()[0].GetGenericPath(), "PS default fonts");
}

// Stored angles in degrees select the same entry as their entry values.
TEST(RepeatSettings, AngleModelTakesDegreesAndEntryValues)
{
  RepeatSettings settings;
  struct Case {
    int32_t given;
    int32_t selected;
  } cases[] = {{90, 1}, {0, 0}, {1, 1}, {180, 2}, {270, 3}, {3, 3}, {2, 2}};
  for (const Case& c : cases) {
    // Degrees and entry values share one input: 90, 180 and 270 select 1, 2 and 3, while 0 to 3
    // select themselves.
    settings.mAngle.SetValue(c.given);
    EXPECT_EQ(settings.mAngle.GetValue(), c.selected) << c.given;
  }
  // Reading a stored value goes through the same mapping.
  settings.mAngle.SelectChoiceValue(180);
  EXPECT_EQ(settings.mAngle.GetValue(), 2);
}

TEST(RepeatSettings, StartsWithOneTrimBoxLabel)
{
  RepeatSettings settings;
  // Four settings are moved off their defaults first, so the checks show that SetupDefaults really
  // resets them and does not just leave fresh values alone.
  settings.mVerticalCount = 5;
  settings.mBox.SetSelection(3);
  settings.mPattern.SetSelection(6);
  settings.mVerticalDistortion = 1.5f;
  settings.SetupDefaults();
  // The value 4 is the code of the TrimBox and not its position, so the description is looked up
  // through the selection index.
  EXPECT_EQ(settings.mBox.GetValue(), 4);
  EXPECT_STREQ(settings.mBox.GetDescription(settings.mBox.GetSelectionIndex()), "TrimBox");
  EXPECT_EQ(settings.mAngle.GetValue(), 0);
  EXPECT_EQ(settings.mPattern.GetValue(), 0);
  EXPECT_EQ(settings.mVerticalCount, 1);
  EXPECT_EQ(settings.mHorizontalCount, 1);
  EXPECT_EQ(settings.mGapAfterVerticalCount, 1);
  EXPECT_EQ(settings.mGapAfterHorizontalCount, 1);
  EXPECT_EQ(settings.mStaggerOffsetOption, 1);
  EXPECT_EQ(settings.mVerticalDistortion, 0.0f);
}

class StaggeredOptionsSignal : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The slot counts signals in the fixture. It captures this, which is valid because the options
    // are a member of the same fixture.
    options.ConnectChangeSignal([this] { ++changes; });
  }
  PagoraLib::StaggeredOptions options;
  int changes = 0;
};

TEST_F(StaggeredOptionsSignal, DistanceSetterFiresOnlyWhenTheRoundedValueChanges)
{
  options.SetGapSize(2.0);
  // The first call already fires, since it moves the size from its default of 1417 to 2, so the
  // count is cleared before the part under test.
  changes = 0;
  // 2.4 rounds to the present 2 and stays silent, while 2.6 rounds to 3 and fires. The getter
  // returns the rounded 3.0, not the distance that was passed in.
  options.SetGapSize(2.4);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(options.gapSize, 2);
  options.SetGapSize(2.6);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(options.gapSize, 3);
  EXPECT_EQ(options.GetGapSize(), 3.0);
}

TEST_F(StaggeredOptionsSignal, FlagSetterFiresOnlyOnAChange)
{
  options.SetRoundCorners(true);  // already on
  EXPECT_EQ(changes, 0);
  // Two real changes on two different flags give two signals; the first call above set what was
  // already the default and gave none.
  options.SetRoundCorners(false);
  options.SetAddNicks(true);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(options.GetRoundCorners());
  EXPECT_TRUE(options.GetAddNicks());
}

TEST_F(StaggeredOptionsSignal, AssignmentFiresOnceAndKeepsTheSlots)
{
  PagoraLib::StaggeredOptions& self = options;
  // Assigning an object to itself must do nothing, so no signal is sent.
  options = self;
  EXPECT_EQ(changes, 0);

  PagoraLib::StaggeredOptions equal;
  // Assignment does not compare contents: even an equal object causes one signal, unlike the
  // setters.
  options = equal;
  EXPECT_EQ(changes, 1);

  PagoraLib::StaggeredOptions other;
  other.separationSwitches[7] = 1;
  other.blankArea = 1;
  // Two fields differ, yet the assignment sends a single signal.
  options = other;
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(options.separationSwitches[7], 1);
  EXPECT_TRUE(options.GetBlankArea());
  // The slots stayed with the target.
  options.SetBlankArea(false);
  EXPECT_EQ(changes, 3);
}

// The expected sizes follow from 72000 units per inch: 0.5 mm is 1417.32 and gives 1417, 3 mm is
// 8503.94 and gives 8504, and 0.25 mm is 708.66 and gives 709.
TEST(StaggeredOptions, MillimetreDefaultsInInternalUnits)
{
  PagoraLib::StaggeredOptions options;
  EXPECT_EQ(options.separationSwitches.size(), 64u);
  // 0.5 mm, 3 mm and 0.25 mm rounded; 1/50 mm truncated.
  EXPECT_EQ(options.gapSize, 1417);
  EXPECT_EQ(options.nickSize, 1417);
  EXPECT_EQ(options.roundRadius, 8504);
  EXPECT_EQ(options.blankUnderPathSize, 709);
  // The stroke width is the exception to rounding: 1/50 mm is 56.69 units and is cut to 56, where
  // rounding would give 57.
  EXPECT_EQ(options.strokeWidth, 56);
  EXPECT_TRUE(options.GetRoundCorners());
  EXPECT_TRUE(options.GetEnableAllSeparations());
}

} // namespace
