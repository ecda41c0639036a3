// Every reader of files that other programs or people made, given what a hostile link or name
// can lead it to (a fifo, a device, a file far too large, a folder) and given too little
// memory: each answers failure, promptly, and the program goes on.
#include "Activities/CruiseFilter.h"
#include "Activities/PSImportColorList.h"
#include "Activities/TrappingPairs.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Tests/ProcessorSetupTestSupport.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/Tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Allocations on this thread larger than the cap fail, as they would when memory runs out.
namespace {
thread_local std::size_t tAllocationCap = 0; // 0: no cap
}

void* operator new(std::size_t size)
{
  if (tAllocationCap != 0 && size > tAllocationCap)
    throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1))
    return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The replacements pair malloc with free; the compiler, seeing new and free inlined together,
// would take them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

struct Reader {
  const char* name;
  // Reads the file; true when the reader took it.
  std::function<bool(const std::string& path)> read;
  // A well-formed file of the reader's kind, about a megabyte long.
  std::function<std::string()> largeFile;
};

VelSys::FileSpec Spec(const std::string& path)
{
  return VelSys::FileSpec::FromPath(path);
}

const std::string kMegabyte(1 << 20, 'x');

std::vector<Reader> Readers()
{
  return {
      {"action list",
       [](const std::string& path) { return ActionListFile::Load(Spec(path)).has_value(); },
       [] { return "<?xml version=\"1.0\"?>\n<pws.activities><!-- " + kMegabyte + " --></pws.activities>\n"; }},
      {"rule sheet",
       [](const std::string& path) {
         RuleSheets::RuleSheet sheet;
         return RuleSheets::ReadRuleSheetFromFile(Spec(path), sheet);
       },
       [] { return "<?xml version=\"1.0\"?>\n<RuleSheet><TicketName>" + kMegabyte + "</TicketName></RuleSheet>\n"; }},
      {"trapping pairs",
       [](const std::string& path) { return TrappingPairs::TrappingPairList().loadFromXML(Spec(path)) == 0; },
       [] { return "<TrapDefinitions><D><S><Name>" + kMegabyte + "</Name></S></D></TrapDefinitions>"; }},
      {"colour list",
       [](const std::string& path) { return PagoraProcessor::PSImportColorList().ReadColorList(Spec(path)); },
       [] { return "<Colorlist><ColorMap><Name>" + kMegabyte + "</Name></ColorMap></Colorlist>"; }},
      {"preflight controls",
       [](const std::string& path) {
         VelCruise::FilterList filters;
         return VelCruise::LoadFilters(Spec(path), filters);
       },
       [] {
         std::string bytes = "velc";
         VelCruise::AppendWord(bytes, 1);
         VelCruise::AppendWord(bytes, 8 + (1 << 20));
         VelCruise::AppendWord(bytes, 3261);
         VelCruise::AppendWord(bytes, 1);
         bytes += kMegabyte;
         VelCruise::AppendWord(bytes, 0);
         return bytes;
       }},
  };
}

class HostileFiles : public testing::Test {
protected:
  void SetUp() override
  {
    ProcessorSetupTest::RegisterTestActivities();
    RuleSheets::Initialize();
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder / "zero").c_str()), 0);
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    // Sparse: it claims 6 GiB and takes no room.
    const int descriptor = open((folder / "huge").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(ftruncate(descriptor, off_t(6) << 30), 0);
    close(descriptor);
  }

  TemporaryFolder folder;
  VelGen::ScopedMessageSink quiet{[](const VelGen::UserMessage&) {}};
};

} // namespace

TEST_F(HostileFiles, EveryReaderRefusesFifosDevicesFoldersAndHugeFilesWithoutWaiting)
{
  for (const Reader& reader : Readers()) {
    for (const char* kind : {"fifo", "zero", "folder", "huge"}) {
      SCOPED_TRACE(std::string(reader.name) + " given " + kind);
      auto result = std::async(std::launch::async, [&] { return reader.read(folder / kind); });
      if (result.wait_for(std::chrono::minutes(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader waits";
        // Its open of the fifo returns once the fifo has a writer.
        const int writer = open((folder / "fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
          close(writer);
      }
      EXPECT_FALSE(result.get());
    }
  }
}

TEST_F(HostileFiles, EveryReaderFailsCleanlyWhenMemoryRunsOut)
{
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    const std::string path = folder / "large";
    WriteBytes(path, reader.largeFile());
    EXPECT_TRUE(reader.read(path)) << "the file is good";
    tAllocationCap = 256 * 1024;
    const bool read = reader.read(path);
    tAllocationCap = 0;
    EXPECT_FALSE(read);
  }
}
