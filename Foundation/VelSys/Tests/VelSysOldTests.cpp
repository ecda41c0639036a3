#include "VelSys/FileTesting.h"
#include "VelSys/VelSysOld.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace VelSys;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

namespace {

constexpr int32_t kMagic = 0x76656C63;   // "velc"

// A controls file as the preflight window writes it: a plain record and a name record.
void WriteControls(const FileSpec& spec)
{
  fil file;
  ASSERT_EQ(saveFile(&file, nullptr, spec, 0), 0);
  filwri32(&file, kMagic);
  filwri32(&file, 1);
  int32_t position = filwripos(&file);
  filwri32(&file, 3261);
  filwri32(&file, 1);
  filwrilen(&file, position);
  position = filwripos(&file);
  filwri32(&file, 3300);
  filwri32(&file, 2);
  filwristrnul(&file, "Helvetica");
  filwrilen(&file, position);
  filwri32(&file, 0);
  EXPECT_EQ(filclo(&file), 0);
}

} // namespace

TEST(VelSysOld, AnEmptyListIsTwelveBytes)
{
  TemporaryFolder temporary;
  const FileSpec spec = FileSpec::FromPath(temporary / "Controls");
  fil file;
  ASSERT_EQ(saveFile(&file, nullptr, spec, 0), 0);
  filwri32(&file, kMagic);
  filwri32(&file, 1);
  filwri32(&file, 0);
  ASSERT_EQ(filclo(&file), 0);
  EXPECT_EQ(ReadBytes(spec.GetPath()), std::string("velc\0\0\0\1\0\0\0\0", 12));
}

TEST(VelSysOld, WritesRecordsBigEndianWithTheirBodyLengths)
{
  TemporaryFolder temporary;
  const FileSpec spec = FileSpec::FromPath(temporary / "Controls");
  WriteControls(spec);
  EXPECT_EQ(ReadBytes(spec.GetPath()), std::string("velc\0\0\0\1"
                                                   "\0\0\0\x08\0\0\x0c\xbd\0\0\0\1"
                                                   "\0\0\0\x12\0\0\x0c\xe4\0\0\0\2Helvetica\0"
                                                   "\0\0\0\0",
                                                   8 + 12 + 22 + 4));
}

TEST(VelSysOld, ReadsBackWordsNamesAndPositions)
{
  TemporaryFolder temporary;
  const FileSpec spec = FileSpec::FromPath(temporary / "Controls");
  WriteControls(spec);

  fil file;
  ASSERT_EQ(openFile(&file, nullptr, spec), 0);
  EXPECT_EQ(filrea32(&file), kMagic);
  EXPECT_EQ(filrea32(&file), 1);
  int32_t length = filrea32(&file);
  int32_t start = filpos(&file);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(filrea32(&file), 3261);
  filpos(&file, start + length);                        // skip the rest of the body
  length = filrea32(&file);
  EXPECT_EQ(length, 18);
  EXPECT_EQ(filrea32(&file), 3300);
  EXPECT_EQ(filrea32(&file), 2);
  char name[256];
  EXPECT_EQ(filreastrnul(&file, name, sizeof name), 9);
  EXPECT_STREQ(name, "Helvetica");
  EXPECT_EQ(filrea32(&file), 0);
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(filclo(&file), 0);
  EXPECT_FALSE(file.IsOpen());
}

TEST(VelSysOld, LongNamesAreCutAndTruncatedFilesReadAsZeros)
{
  TemporaryFolder temporary;
  const std::string longName(300, 'n');
  WriteBytes(temporary / "damaged", longName + std::string("\0\0\0\0\x07\0\0", 7));

  fil file;
  ASSERT_EQ(openFile(&file, nullptr, FileSpec::FromPath(temporary / "damaged")), 0);
  char name[256];
  EXPECT_EQ(filreastrnul(&file, name, sizeof name), 255);
  EXPECT_EQ(std::string(name), std::string(255, 'n'));
  EXPECT_EQ(filrea32(&file), 7);                         // the reading went on after the zero
  EXPECT_EQ(filrea32(&file), 0);                         // two bytes left: no word
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(filreastrnul(&file, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  filpos(&file, -5);
  EXPECT_EQ(filrea32(&file), 0);
}

TEST(VelSysOld, FilesThatCannotBeOpenedAnswerNonZero)
{
  TemporaryFolder temporary;
  fil file;
  EXPECT_NE(openFile(&file, nullptr, FileSpec::FromPath(temporary / "missing")), 0);
  EXPECT_NE(openFile(&file, nullptr, FileSpec::FromPath(temporary.Path())), 0);
  EXPECT_NE(saveFile(&file, nullptr, FileSpec::FromPath(temporary / "missing/Controls"), 0), 0);
  EXPECT_NE(saveFile(&file, nullptr, FileSpec::FromPath(temporary.Path()), 0), 0);
  EXPECT_NE(saveFile(&file, nullptr, FileSpec(), 0), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(temporary.Entries().empty());
}

TEST(VelSysOld, AFailedSaveKeepsTheOldFile)
{
  TemporaryFolder temporary;
  const FileSpec spec = FileSpec::FromPath(temporary / "Controls");
  WriteBytes(spec.GetPath(), "old controls");
  fil file;
  ASSERT_EQ(saveFile(&file, nullptr, spec, 0), 0);
  filwri32(&file, kMagic);
  Testing::ScopedFileWriteFault fault(Testing::FileWriteFault::NoSpace);
  EXPECT_NE(filclo(&file), 0);
  EXPECT_EQ(ReadBytes(spec.GetPath()), "old controls");
}

TEST(VelSysOld, TheHandleSavesWhatIsLeftOpenWhenItGoes)
{
  TemporaryFolder temporary;
  const FileSpec spec = FileSpec::FromPath(temporary / "Controls");
  {
    fil file;
    ASSERT_EQ(saveFile(&file, nullptr, spec, 0), 0);
    filwri32(&file, kMagic);
  }
  EXPECT_EQ(ReadBytes(spec.GetPath()), "velc");
}
