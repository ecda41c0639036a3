// The import settings, the input colour-management settings, and the rules of the marks and
// flattening records that only code (no stored step) shows.
#include "Framework/FlattenOptions.h"
#include "Framework/ImportSettings.h"
#include "Framework/InputColorMgmtSettings.h"
#include "Framework/RegmarksSettings.h"
#include "Framework/StringProperty.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/Units.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelSys/Uni16String.h"
#include "VelSys/VelSysOld.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using PagoraProcessor::ImportSettings;
using PagoraProcessor::InputColorMgmtSettings;
using VelSys::FourCC;

class MessageCounter : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == StepKernel::kModelChangedMessage)
      ++counts[sender];
    return true;
  }
  std::map<const VelSys::Broadcaster*, int> counts;
};

TEST(ImportSettings, DeclaresSeventyTwoDistinctRecordsWithoutTheUnits)
{
  ImportSettings settings;
  StepKernel::ActivityParameterList parameters;
  settings.AddParameters(parameters);
  ASSERT_EQ(parameters.size(), 72u);
  std::set<uint32_t> keys;
  for (const ActivityParameter& parameter : parameters) {
    EXPECT_TRUE(parameter.IsValid()) << parameter.GetName();
    EXPECT_EQ(parameter.GetSubKey(), 0);
    keys.insert(parameter.GetKey());
    for (const StepKernel::ChoiceModel* unit :
         {&settings.TiffResolutionUnit, &settings.ShadingResolutionUnit, &settings.BlendsResolutionUnit})
      EXPECT_NE(parameter.GetChoice(), unit) << parameter.GetName();
  }
  EXPECT_EQ(keys.size(), 72u);
  EXPECT_EQ(parameters[71].GetName(), "Stroke CADLines");
  EXPECT_EQ(parameters[71].GetKey(), FourCC("StCd"));
}

TEST(ImportSettings, ConstructionLeavesNumbersAndTextsEmptyUntilTheDefaults)
{
  ImportSettings settings;
  EXPECT_EQ(settings.Vectorize.GetValue(), 1);
  EXPECT_EQ(settings.TiffResolution.GetValue(), 0.0);
  EXPECT_EQ(settings.Memory.GetValue(), 0);
  EXPECT_TRUE(settings.WantedPage.GetString().empty());

  settings.TiffResolutionUnit.SetSelection(1);
  settings.Vectorize.SetSelection(2);
  settings.SetupDefaults();
  EXPECT_EQ(settings.Vectorize.GetValue(), 1);
  EXPECT_EQ(settings.TIFFJPEGCompression.GetValue(), 0);
  EXPECT_EQ(settings.TiffResolutionUnit.GetValue(), 0);
  EXPECT_EQ(settings.TiffResolution.GetValue(), 300.0);
  EXPECT_EQ(settings.ShadingResolution.GetValue(), 50.0);
  EXPECT_EQ(settings.BlendsResolution.GetValue(), 300.0);
  EXPECT_EQ(settings.Memory.GetValue(), 100000);
  EXPECT_EQ(settings.FontMemory.GetValue(), 50000);
  EXPECT_EQ(VelSys::UTF8FromUni16String(settings.WantedPage.GetString()), "1");
  EXPECT_EQ(VelSys::UTF8FromUni16String(settings.SingleSeparationName.GetString()), "Black");
}

TEST(ImportSettings, DefaultsChooseOneFlagOfEachLinkTriple)
{
  ImportSettings settings;
  settings.EPSPlaceAll = settings.TiffImportAll = settings.VexoLinkSkipAll = 1;
  settings.EPSSkipAll = settings.TiffSkipAll = settings.VexoLinkPlaceAll = 0;
  settings.SetupDefaults();
  const int32_t triples[3][3] = {{settings.EPSPlaceAll, settings.EPSImportAll, settings.EPSSkipAll},
                                 {settings.TiffPlaceAll, settings.TiffImportAll, settings.TiffSkipAll},
                                 {settings.VexoLinkPlaceAll, settings.VexoLinkImportAll, settings.VexoLinkSkipAll}};
  const int32_t expected[3][3] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(triples[i][j], expected[i][j]) << i << "," << j;
}

// The empty texts always announce the defaults; the others only a change.
TEST(ImportSettings, DefaultsAnnounceEmptiedTextsEvenWhenAlreadyEmpty)
{
  ImportSettings settings;
  settings.SetupDefaults();
  MessageCounter counter;
  for (const VelSys::Broadcaster* text : {static_cast<VelSys::Broadcaster*>(&settings.SampleExtension),
                                          static_cast<VelSys::Broadcaster*>(&settings.WantedPage),
                                          static_cast<VelSys::Broadcaster*>(&settings.TiffResolution)})
    text->AddListener(&counter);
  settings.SetupDefaults();
  EXPECT_EQ(counter.counts[&settings.SampleExtension], 1);
  EXPECT_EQ(counter.counts[&settings.WantedPage], 0);
  EXPECT_EQ(counter.counts[&settings.TiffResolution], 0);

  settings.WantedPage.SetString(VelSys::Uni16StringFromUTF8("3"));
  counter.counts.clear();
  settings.SetupDefaults();
  EXPECT_EQ(counter.counts[&settings.WantedPage], 1);
}

TEST(ImportSettings, PopupsSelectByValue)
{
  ImportSettings settings;
  settings.TIFFJPEGCompression.SetSelection(75);
  EXPECT_EQ(settings.TIFFJPEGCompression.GetSelectionIndex(), 3);
  EXPECT_STREQ(settings.TIFFJPEGCompression.GetDescription(3), "Medium Quality JPEG");
  settings.PreviousPages.SetSelection(2);
  EXPECT_STREQ(settings.PreviousPages.GetDescription(settings.PreviousPages.GetSelectionIndex()), "Selected Only");
}

TEST(InputColorMgmtSettings, UsesTheEmbeddedProfileUntilTheDefaultsOverrideIt)
{
  InputColorMgmtSettings settings;
  EXPECT_EQ(settings.EmbeddedProfile.GetValue(), 1);
  EXPECT_EQ(settings.EmbeddedProfile.GetSelectionIndex(), 0);
  settings.EnableColorManagement = 1;
  settings.WorkingSpaceProfile.SetURL(VelSys::FileSpecURL("file:///srv/profiles/Work.icc"));
  settings.RGBImages.SetSelection(3);
  settings.SetupDefaults();
  EXPECT_EQ(settings.EmbeddedProfile.GetValue(), 0);
  EXPECT_STREQ(settings.EmbeddedProfile.GetDescription(settings.EmbeddedProfile.GetSelectionIndex()),
               "Override embedded profile");
  EXPECT_EQ(settings.EnableColorManagement, 0);
  EXPECT_TRUE(settings.WorkingSpaceProfile.IsEmpty());
  EXPECT_EQ(settings.RGBImages.GetValue(), 0);
}

TEST(InputColorMgmtSettings, RenderingIntentsAreNotInValueOrder)
{
  InputColorMgmtSettings settings;
  settings.RenderingIntent.SetSelection(4);
  EXPECT_EQ(settings.RenderingIntent.GetSelectionIndex(), 1);
  EXPECT_STREQ(settings.RenderingIntent.GetDescription(1), "Absolute Colometric");
  settings.RenderingIntent.SetSelection(1);
  EXPECT_STREQ(settings.RenderingIntent.GetDescription(settings.RenderingIntent.GetSelectionIndex()), "Perceptual");
}

TEST(InputColorMgmtSettings, AssigningASnapshotRestoresEveryValue)
{
  InputColorMgmtSettings settings;
  settings.OverrideColorManagementSettings = 1;
  settings.Blacks.SetSelection(2);
  settings.PlaceGrayProfile.SetURL(VelSys::FileSpecURL("file:///srv/profiles/Gray.icc"));
  InputColorMgmtSettings snapshot;
  snapshot.AssignValues(settings);

  settings.OverrideColorManagementSettings = 0;
  settings.Blacks.SetSelection(0);
  settings.PlaceGrayProfile.Reset();
  settings.AssignValues(snapshot);
  EXPECT_EQ(settings.OverrideColorManagementSettings, 1);
  EXPECT_EQ(settings.Blacks.GetValue(), 2);
  EXPECT_EQ(settings.PlaceGrayProfile.GetFullPath(), "file:///srv/profiles/Gray.icc");
}

TEST(InputColorMgmtSettings, StoredRecordsReadBack)
{
  InputColorMgmtSettings written;
  FrameworkTest::HostActivity host([&](StepKernel::ActivityParameterList& list) { written.AddParameters(list); });
  ASSERT_EQ(host.GetParameters().size(), 18u);
  written.EnableColorManagement = 1;
  written.EmbeddedProfile.SetSelection(0);
  written.RenderingIntent.SetSelection(3);
  written.ColorSettingsFile.SetURL(VelSys::FileSpecURL("file:///srv/settings/House.csf"));
  std::string text;
  auto stored = FrameworkTest::StoredStep(host, &text);
  ASSERT_NE(stored, nullptr);
  const Xml::Element* file = FrameworkTest::StoredParameter(*stored, "Pcmg");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getAttributeValue("Name")->toString(), "PagoraColorSettingFile");

  InputColorMgmtSettings read;
  FrameworkTest::HostActivity reader([&](StepKernel::ActivityParameterList& list) { read.AddParameters(list); });
  reader.ReadPropertiesFromXML(stored.get());
  EXPECT_EQ(read.EnableColorManagement, 1);
  EXPECT_EQ(read.EmbeddedProfile.GetValue(), 0);
  EXPECT_EQ(read.RenderingIntent.GetValue(), 3);
  EXPECT_EQ(read.ColorSettingsFile.GetFullPath(), "file:///srv/settings/House.csf");
}

TEST(MarksSettings, MarginIsZeroOnlyForTextsInsideTheBordersWithoutAFile)
{
  const int margin = 3 * VelDB::getppi() / 8;
  struct Case {
    const char* what;
    int32_t registration, crop, jobName, insideBorders, file;
    int expected;
  };
  const Case cases[] = {
    {"registration marks", 1, 0, 1, 1, 0, margin},
    {"crop marks", 0, 1, 1, 1, 0, margin},
    {"texts inside the borders", 0, 0, 1, 1, 0, 0},
    {"texts inside with a marks file", 0, 0, 1, 1, 1, margin},
    {"texts outside the borders", 0, 0, 1, 0, 0, margin},
    {"no text at all", 0, 0, 0, 1, 0, margin},
  };
  for (const Case& c : cases) {
    PagoraProcessor::MarksSettings marks;
    marks.MarksDateTime = marks.MarksSeparations = 0;
    marks.MarksRegistration = c.registration;
    marks.MarksCrop = c.crop;
    marks.MarksJobName = c.jobName;
    marks.MarksSetInsideBorders = c.insideBorders;
    marks.MarksFile = c.file;
    EXPECT_EQ(marks.getMargin(), c.expected) << c.what;
  }
  EXPECT_EQ(margin, 27000);
}

TEST(RegmarksSettings, SetupUnitMakesTheMarksUnitCurrent)
{
  const int before = VelGen::getuni();
  PagoraProcessor::RegmarksSettings marks;
  const std::pair<const char*, int> cases[] = {
    {"cm__", VelGen::kUnitCentimetre}, {"inch", VelGen::kUnitInch}, {"mm__", VelGen::kUnitMillimetre}};
  for (const auto& [unit, code] : cases) {
    marks.MarksUnit.SetSelection(static_cast<int32_t>(FourCC(unit)));
    marks.SetupUnit();
    EXPECT_EQ(VelGen::getuni(), code) << unit;
  }
  VelGen::setuni(before);
}

TEST(FlattenerSettings, InstanceIsOneRecordWithTheInitialValues)
{
  PagoraProcessor::FlattenerSettings& settings = PagoraProcessor::FlattenerSettings::Instance();
  EXPECT_EQ(&settings, &PagoraProcessor::FlattenerSettings::Instance());
  EXPECT_EQ(settings.mResolution, 150.0);
  EXPECT_EQ(settings.mMaxResolution, 2400.0);
}

TEST(PagoraCoreStringProperty, ReadsAtMostTheGivenLengthThroughTheZeroByte)
{
  VelSysTesting::TemporaryFolder temporary;
  const VelSys::FileSpec spec = VelSys::FileSpec::FromPath(temporary / "texts");
  {
    VelSys::fil file;
    ASSERT_EQ(VelSys::saveFile(&file, nullptr, spec, 0), 0);
    PagoraCore::StringProperty("Helvetica").writeToFile(&file);
    PagoraCore::StringProperty("Times").writeToFile(&file);
    PagoraCore::StringProperty("Courier").writeToFile(&file);
    PagoraCore::StringProperty("Symbol").writeToFile(&file);
    ASSERT_EQ(VelSys::filclo(&file), 0);
  }
  VelSys::fil file;
  ASSERT_EQ(VelSys::openFile(&file, nullptr, spec), 0);
  PagoraCore::StringProperty text;
  text.readFromFile(&file, 64);
  EXPECT_EQ(text.GetText(), "Helvetica");
  text.readFromFile(&file, 3);
  EXPECT_EQ(text.GetText(), "Tim");
  text.readFromFile(&file, 64);
  EXPECT_EQ(text.GetText(), "Courier");
  text.readFromFile(&file, -1);
  EXPECT_EQ(text.GetText(), "");
  EXPECT_EQ(VelSys::filclo(&file), 0);
}

} // namespace
