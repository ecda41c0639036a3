#include "VelSys/Launcher.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace VelSys;

namespace {

// Records what would have been started.
class RecordingLauncher {
public:
  RecordingLauncher()
  {
    Launcher::SetHandler([this](const std::vector<std::string>& arguments) {
      started.push_back(arguments);
      return true;
    });
  }
  ~RecordingLauncher() { Launcher::SetHandler({}); }
  std::vector<std::vector<std::string>> started;
};

} // namespace

TEST(Launcher, HandsURLsToTheDesktopWithoutThePassword)
{
  RecordingLauncher recorder;
  EXPECT_TRUE(Launcher::OpenURL(FileSpecURL("https://joe:secret@example.com/help page")));
  EXPECT_FALSE(Launcher::OpenURL(FileSpecURL()));
  EXPECT_FALSE(Launcher::OpenURL(FileSpecURL(std::string("PS default fonts"), true)));
  ASSERT_EQ(recorder.started.size(), 1u);
  EXPECT_EQ(recorder.started[0], (std::vector<std::string>{"xdg-open", "https://joe@example.com/help%20page"}));
}

TEST(Launcher, OpensFilesWithTheirApplicationOrTheDesktopsChoice)
{
  VelSysTesting::TemporaryFolder temporary;
  VelSysTesting::WriteBytes(temporary / "viewer", "#!/bin/sh\n");
  RecordingLauncher recorder;
  const FileSpec file = FileSpec::FromPath(temporary / "list.pdf");
  EXPECT_TRUE(Launcher::OpenFileWithApplication(file, FileSpec::FromPath(temporary / "viewer"), true));
  EXPECT_TRUE(Launcher::OpenFileWithApplication(file, FileSpec(), true));
  EXPECT_FALSE(Launcher::OpenFileWithApplication(FileSpec(), FileSpec(), true));
  ASSERT_EQ(recorder.started.size(), 2u);
  EXPECT_EQ(recorder.started[0], (std::vector<std::string>{temporary / "viewer", file.GetPath()}));
  EXPECT_EQ(recorder.started[1], (std::vector<std::string>{"xdg-open", file.GetPath()}));
}
