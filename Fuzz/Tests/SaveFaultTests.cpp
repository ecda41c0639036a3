// Every writer of the program's files under injected write faults: a save that fails at any
// point leaves the old file byte for byte, tells the caller, leaves no temporary file behind and
// keeps the change in memory, so that a later save writes it.
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Tests/ProcessorSetupTestSupport.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "RuleSheet/RuleSheetTypes.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Fault = VelSys::Testing::FileWriteFault;

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every name in the folder and below it.
std::set<std::string> Listing(const fs::path& folder)
{
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

// One writer of the program: it holds a document in memory, changes it and saves it.
class Writer {
public:
  virtual ~Writer() = default;
  // The file the writer saves to, in the folder.
  virtual fs::path File() const = 0;
  // Changes the document in memory, so that the next save writes other bytes.
  virtual void Change() = 0;
  // Saves; true when the writer reports success.
  virtual bool Save() = 0;
  // Whether the file holds the document as it is in memory now.
  virtual bool ReadsBack() = 0;
};

class ActionListWriter : public Writer {
public:
  explicit ActionListWriter(const fs::path& folder) : mFile(folder / "list.pal")
  {
    ProcessorSetupTest::RegisterTestActivities();
    Add(ProcessorSetupTest::PlainActivity::kID);
  }
  fs::path File() const override { return mFile; }
  void Change() override { Add(ProcessorSetupTest::EveryTypeActivity::kID); }
  bool Save() override
  {
    const ActionListSaveResult result = ActionListFile::Save(mSteps, VelSys::FileSpec::FromPath(mFile.string()));
    EXPECT_EQ(result.saved, result.error.empty()) << "a failed save says why, a good one does not: " << result.error;
    return result.saved;
  }
  bool ReadsBack() override
  {
    const auto steps = ActionListFile::Load(VelSys::FileSpec::FromPath(mFile.string()));
    return steps && steps->size() == mSteps.size();
  }

private:
  void Add(unsigned kind)
  {
    mSteps.push_back(std::make_unique<WorkflowStep>(ProcessorSetupTest::Prototype(kind), nullptr, true));
  }
  fs::path mFile;
  WorkflowStepList mSteps;
};

class RuleSheetWriter : public Writer {
public:
  explicit RuleSheetWriter(const fs::path& folder) : mFile(folder / "sheet.xml")
  {
    RuleSheets::Initialize();
    mSheet.AddRule(RuleSheets::Rule());
  }
  fs::path File() const override { return mFile; }
  void Change() override
  {
    mSheet.AddRule(RuleSheets::Rule());
    mSheet.SetReverseTrapping(!mSheet.GetReverseTrapping());
  }
  bool Save() override { return RuleSheets::WriteRuleSheetToFile(VelSys::FileSpec::FromPath(mFile.string()), mSheet); }
  bool ReadsBack() override
  {
    RuleSheets::RuleSheet read;
    return RuleSheets::ReadRuleSheetFromFile(VelSys::FileSpec::FromPath(mFile.string()), read) && read == mSheet;
  }

private:
  fs::path mFile;
  RuleSheets::RuleSheet mSheet;
};

// The user settings of the standard handler, kept under the folder as their configuration home.
class PreferencesWriter : public Writer {
public:
  explicit PreferencesWriter(const fs::path& folder) : mFolder(folder)
  {
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
      mOldHome = old, mHadHome = true;
    ::setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    VelSys::Preferences::SetStandardUserSettingsHandler("SaveFaultTests");
    VelSys::Preferences::GetUserSettingsBaseGroup()->SetString("Distance", mDistance);
  }
  ~PreferencesWriter() override
  {
    VelSys::Preferences::RemoveUserSettingsHandler();
    if (mHadHome)
      ::setenv("XDG_CONFIG_HOME", mOldHome.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  fs::path File() const override { return mFolder / "SaveFaultTests" / "Preferences.conf"; }
  void Change() override
  {
    mDistance += "+";
    VelSys::Preferences::GetUserSettingsBaseGroup()->SetString("Distance", mDistance);
  }
  bool Save() override
  {
    // The settings handler reports its failures on stderr; the test checks the answer.
    testing::internal::CaptureStderr();
    const bool saved = VelSys::Preferences::SaveAllSettings();
    testing::internal::GetCapturedStderr();
    return saved;
  }
  // Forgets the settings in memory and reads them from the file.
  bool ReadsBack() override
  {
    return VelSys::Preferences::SaveAndClearAllSettings() &&
           VelSys::Preferences::GetUserSettingsBaseGroup()->GetString("Distance") == mDistance;
  }

private:
  std::string mDistance = "mm";
  fs::path mFolder;
  std::string mOldHome;
  bool mHadHome = false;
};

enum class Kind { ActionList, RuleSheet, Preferences };

struct FaultCase {
  Fault fault;
  const char* where;
};

// The points at which a save can fail: the first write, partway through the file, flushing it
// to the disk, and putting it in the old file's place.
const FaultCase kFaults[] = {
  {Fault::NoSpace, "NoSpaceAtTheFirstWrite"},
  {Fault::IOError, "IOErrorAtTheFirstWrite"},
  {Fault::ShortWrite, "ShortWritePartway"},
  {Fault::FsyncFails, "FlushFails"},
  {Fault::RenameFails, "RenameFails"},
};

std::unique_ptr<Writer> MakeWriter(Kind kind, const fs::path& folder)
{
  switch (kind) {
  case Kind::ActionList:
    return std::make_unique<ActionListWriter>(folder);
  case Kind::RuleSheet:
    return std::make_unique<RuleSheetWriter>(folder);
  case Kind::Preferences:
    break;
  }
  return std::make_unique<PreferencesWriter>(folder);
}

const char* KindName(Kind kind)
{
  static const char* const kNames[] = {"ActionList", "RuleSheet", "Preferences"};
  return kNames[static_cast<int>(kind)];
}

// A writer over a folder of the case's own.
template <typename Parameter>
class WriterTest : public testing::TestWithParam<Parameter> {
protected:
  void Start(Kind kind)
  {
    std::string pattern = (fs::temp_directory_path() / "save-fault-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    mFolder = pattern;
    mWriter = MakeWriter(kind, mFolder);
  }
  void TearDown() override
  {
    VelSys::Testing::SetFileWriteFault(Fault::None);
    mWriter.reset();
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }

  fs::path mFolder;
  std::unique_ptr<Writer> mWriter;
};

class SaveFault : public WriterTest<std::tuple<Kind, FaultCase>> {
protected:
  void SetUp() override { Start(std::get<0>(GetParam())); }
  Fault TheFault() const { return std::get<1>(GetParam()).fault; }
};

TEST_P(SaveFault, OldFileStaysByteForByteAndTheChangeIsSavedLater)
{
  ASSERT_TRUE(mWriter->Save());
  const std::string oldBytes = ReadFile(mWriter->File());
  ASSERT_FALSE(oldBytes.empty());
  const std::set<std::string> oldListing = Listing(mFolder);

  mWriter->Change();
  {
    VelSys::Testing::ScopedFileWriteFault fault(TheFault());
    EXPECT_FALSE(mWriter->Save()) << "the caller is told";
  }
  EXPECT_EQ(ReadFile(mWriter->File()), oldBytes);
  EXPECT_EQ(Listing(mFolder), oldListing) << "no temporary file stays";

  // Nothing of the change was lost: the next save without a fault writes it.
  ASSERT_TRUE(mWriter->Save());
  EXPECT_NE(ReadFile(mWriter->File()), oldBytes);
  EXPECT_TRUE(mWriter->ReadsBack());
  EXPECT_EQ(Listing(mFolder), oldListing);
}

TEST_P(SaveFault, FirstSaveThatFailsLeavesNoFile)
{
  {
    VelSys::Testing::ScopedFileWriteFault fault(TheFault());
    EXPECT_FALSE(mWriter->Save());
  }
  EXPECT_FALSE(fs::exists(mWriter->File()));
  // At most the folder the writer made for the file; nothing in it.
  for (const std::string& name : Listing(mFolder))
    EXPECT_TRUE(fs::is_directory(mFolder / name)) << name << " stays after a failed save";
}

std::string CaseName(const testing::TestParamInfo<SaveFault::ParamType>& info)
{
  return std::string(KindName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).where;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, SaveFault,
                         testing::Combine(testing::Values(Kind::ActionList, Kind::RuleSheet, Kind::Preferences),
                                          testing::ValuesIn(kFaults)),
                         CaseName);

} // namespace

namespace {

// Interrupted writes that store a few bytes at a time are no fault: the whole file is saved.
class ChoppedWrites : public WriterTest<Kind> {
protected:
  void SetUp() override { Start(GetParam()); }
};

TEST_P(ChoppedWrites, StillSaveTheWholeFile)
{
  ASSERT_TRUE(mWriter->Save());
  mWriter->Change();
  {
    VelSys::Testing::ScopedFileWriteFault fault(Fault::ChoppedWrites);
    ASSERT_TRUE(mWriter->Save());
  }
  EXPECT_TRUE(mWriter->ReadsBack());
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ChoppedWrites,
                         testing::Values(Kind::ActionList, Kind::RuleSheet, Kind::Preferences),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(KindName(info.param)); });

} // namespace
