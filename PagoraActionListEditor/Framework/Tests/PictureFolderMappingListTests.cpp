#include "Framework/PictureFolderMappingList.h"
#include "FrameworkTestSupport.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using FrameworkTest::HostActivity;
using PagoraProcessor::PictureFolderMappingList;
using PagoraProcessor::PictureOPIFolderList;
using Mapping = PictureFolderMappingList::FolderMapping;
using Replacement = PictureOPIFolderList::FolderReplacement;
using VelSys::FourCC;

PWSRecord Record(std::initializer_list<std::pair<const char*, const char*>> fields)
{
  PWSRecord record;
  for (const auto& [key, text] : fields)
    record.SetKey(FourCC(key), PWSDatum(text));
  return record;
}

TEST(PictureFolderLists, DescribeTheirTwoTextFields)
{
  struct Case {
    const VelGen::PreferenceEntry* table;
    const char* firstKey;
    const char* firstName;
    const char* secondKey;
    const char* secondName;
  } cases[] = {
    {PictureFolderMappingList().GetPropertyNames(), "Pcli", "ClientFolderName", "Pser", "ServerFolderName"},
    {PictureOPIFolderList().GetPropertyNames(), "OriF", "OriginalFolderName", "FinF", "FinalFolderName"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.table, nullptr);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.table[i].marker, -1);
      EXPECT_EQ(c.table[i].type, 7);
      EXPECT_EQ(c.table[i].prototype.GetProperty(), nullptr);
    }
    EXPECT_EQ(c.table[0].key, FourCC(c.firstKey));
    EXPECT_STREQ(c.table[0].name, c.firstName);
    EXPECT_EQ(c.table[1].key, FourCC(c.secondKey));
    EXPECT_STREQ(c.table[1].name, c.secondName);
    EXPECT_EQ(c.table[2].marker, 0);
    EXPECT_EQ(c.table[2].type, 5);
    EXPECT_EQ(c.table[2].key, 0u);
    EXPECT_EQ(c.table[2].name, nullptr);
  }
}

TEST(PictureFolderMappingList, StoresOneRecordPerPairInOrder)
{
  PictureFolderMappingList list;
  list.GetMappings() = {{"/Volumes/Art/", "/srv/art/"}, {"C:\\Pictures", ""}};
  PWSDatum datum;
  list.SaveToPWSDatum(datum);
  EXPECT_EQ(datum, PWSDatum([] {
              PWSList expected;
              expected.AppendItem(Record({{"Pcli", "/Volumes/Art/"}, {"Pser", "/srv/art/"}}));
              expected.AppendItem(Record({{"Pcli", "C:\\Pictures"}, {"Pser", ""}}));
              return expected;
            }()));

  PictureFolderMappingList read;
  read.GetMappings() = {{"stale", "stale"}};
  read.ReadFromPWSDatum(datum);
  EXPECT_EQ(read.GetMappings(), list.GetMappings());
}

TEST(PictureFolderMappingList, EmptyListIsStoredAsAnEmptyList)
{
  PWSDatum datum;
  PictureFolderMappingList().SaveToPWSDatum(datum);
  EXPECT_EQ(datum.GetDataType(), PWSDatum::kList);
  EXPECT_EQ(datum.CountListItems(), 0);
}

TEST(PictureFolderMappingList, ReadsOnePairPerRecordWhateverItsKeys)
{
  PWSList stored;
  stored.AppendItem(Record({{"Pser", "/srv/b"}, {"Pcli", "/b"}}));
  stored.AppendItem(Record({{"OriF", "/x"}, {"FinF", "/y"}}));
  stored.AppendItem(Record({{"Pcli", "/only-client"}}));
  PictureFolderMappingList list;
  list.ReadFromPWSDatum(stored);
  EXPECT_EQ(list.GetMappings(), (std::vector<Mapping>{{"/b", "/srv/b"}, {"", ""}, {"/only-client", ""}}));
}

TEST(PictureFolderMappingList, ValueThatIsNotAListGivesNoPairs)
{
  for (const PWSDatum& stored : {PWSDatum("/a"), PWSDatum(3), PWSDatum(), PWSDatum(Record({{"Pcli", "/a"}}))}) {
    PictureFolderMappingList list;
    list.GetMappings() = {{"/old", "/old"}};
    list.ReadFromPWSDatum(stored);
    EXPECT_TRUE(list.GetMappings().empty());
  }
}

TEST(PictureFolderMappingList, ClearRemovesEveryPair)
{
  PictureFolderMappingList list;
  list.GetMappings() = {{"/a", "/b"}};
  list.Clear();
  EXPECT_TRUE(list.GetMappings().empty());
}

TEST(PictureOPIFolderList, StoresAndReadsItsPairsUnderItsOwnKeys)
{
  PictureOPIFolderList list;
  list.GetReplacements() = {{"OPI:Low Res", "/srv/high res/"}, {"", "/srv/empty"}};
  PWSDatum datum;
  list.SaveToPWSDatum(datum);
  const PWSList stored(datum);
  ASSERT_EQ(stored.CountItems(), 2);
  EXPECT_EQ(PWSRecord(*stored.GetItem(1)), Record({{"OriF", "OPI:Low Res"}, {"FinF", "/srv/high res/"}}));

  PictureOPIFolderList read;
  read.GetReplacements() = {{"stale", "stale"}};
  read.ReadFromPWSDatum(datum);
  EXPECT_EQ(read.GetReplacements(), list.GetReplacements());
  read.Clear();
  EXPECT_TRUE(read.GetReplacements().empty());
}

// An activity owning both lists, as the document-open settings declare them.
class FolderListsHost : public HostActivity {
public:
  FolderListsHost() : HostActivity(nullptr)
  {
    GetParameters().push_back(new ActivityParameter(18, FourCC("Pmap"), &mappings, "FolderMapping"));
    GetParameters().push_back(new ActivityParameter(18, FourCC("POpi"), &replacements, "FolderReplacement"));
  }
  PictureFolderMappingList mappings;
  PictureOPIFolderList replacements;
};

TEST(PictureFolderLists, StoredPairsReadBackFromTheStep)
{
  FolderListsHost written;
  written.mappings.GetMappings() = {{"/Volumes/Bilder \u00e4\u00f6/", "smb://server/share/"}, {"/a & <b>", ""}};
  written.replacements.GetReplacements() = {{"Low:Res", "/srv/hi"}};
  auto step = FrameworkTest::StoredStep(written);
  ASSERT_NE(step, nullptr);

  FolderListsHost read;
  read.mappings.GetMappings() = {{"stale", "stale"}};
  read.ReadPropertiesFromXML(step.get());
  EXPECT_EQ(read.mappings.GetMappings(), written.mappings.GetMappings());
  EXPECT_EQ(read.replacements.GetReplacements(), written.replacements.GetReplacements());

  // Empty lists stay empty: no placeholder entry.
  FolderListsHost empty;
  auto emptyStep = FrameworkTest::StoredStep(empty);
  ASSERT_NE(emptyStep, nullptr);
  EXPECT_EQ(FrameworkTest::StoredParameter(*emptyStep, "Pmap")->getElementCount("Preference"), 0u);
  read.ReadPropertiesFromXML(emptyStep.get());
  EXPECT_TRUE(read.mappings.GetMappings().empty());
  EXPECT_TRUE(read.replacements.GetReplacements().empty());
}

} // namespace
