#include "ContainerServer/ContainerServer.h"
#include "ContainerServer/CW_TProxy.h"

#include "PanelKitLib/HalixServerManager.h"
#include "Private/Tests/ServerLinkTestSupport.h"

#include "Tools/WorkflowServerStandIn/Services/ContainerService.h"
#include "Tools/WorkflowServerStandIn/Services/FileServerService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TURL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ServerLinkTest::S;

class ContainerServerTest : public testing::Test {
protected:
  void SetUp() override
  {
    StandIn::InstallContainerService(server);
    StandIn::InstallFileServerService(server);
    server.Start();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(server.Address());
    gServerContainers.clear();
  }

  StandIn::WorkflowServer server;
};

TEST_F(ContainerServerTest, ReadsTheJobContainersAndToleratesMissingEntries)
{
  QM_TDict containers = StandIn::SampleJobContainers();
  QM_TDict bare;
  bare.Insert(QM_TString("URL"), QM_TAny(QM_TURL(QM_TString("smb://standin/Jobs/Bare/"))));
  containers.Insert(QM_TString("bare"), QM_TAny(bare));
  containers.Insert(QM_TString("nourl"), QM_TAny(QM_TDict()));
  StandIn::SetJobContainers(server, containers);

  ContainerServerUpdate();

  ASSERT_EQ(gServerContainers.size(), 4u);
  EXPECT_EQ(S(gServerContainers[0].name), "Job 1001");
  EXPECT_EQ(S(gServerContainers[0].status), "Active");
  EXPECT_EQ(gServerContainers[0].url.GetURLString(), "file://standin/Jobs/Job%201001/");
  EXPECT_EQ(S(gServerContainers[2].name), "");
  EXPECT_EQ(S(gServerContainers[2].status), "");
  EXPECT_FALSE(gServerContainers[3].url.IsValid());
}

TEST_F(ContainerServerTest, TheRootListsTheContainersOfTheLastUpdateEvenWhenTheServerIsGone)
{
  ContainerServerUpdate();
  ASSERT_EQ(gServerContainers.size(), 2u);
  server.Stop();

  std::vector<VelSys::FileSpecURL> urls;
  std::vector<bool> folders;
  GetFilesOnServer(urls, folders, VelSys::FileSpecURL(), "*", "*", 1);

  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[1], gServerContainers[1].url);
  EXPECT_EQ(folders, (std::vector<bool>{true, true}));
}

TEST_F(ContainerServerTest, AFailedUpdateLeavesNoContainers)
{
  gServerContainers.emplace_back(Uni16String(), VelSys::FileSpecURL(), Uni16String());
  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");
  ContainerServerUpdate();
  EXPECT_TRUE(gServerContainers.empty());
}

TEST_F(ContainerServerTest, ListsAFolderWithKindZeroAsFolders)
{
  StandIn::AddFolderEntry(server, "file://standin/Jobs/Job_1", "smb://standin/Jobs/Job_1/Art/", true);
  StandIn::AddFolderEntry(server, "file://standin/Jobs/Job_1", "smb://standin/Jobs/Job_1/a.pdf", false);

  std::vector<VelSys::FileSpecURL> urls;
  std::vector<bool> folders;
  GetFilesOnServer(urls, folders, VelSys::FileSpecURL("smb://standin/Jobs/Job%5f1/"), "*", "*", 0);

  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].GetURLString(), "smb://standin/Jobs/Job_1/Art/");
  EXPECT_EQ(urls[1].GetURLString(), "smb://standin/Jobs/Job_1/a.pdf");
  EXPECT_EQ(folders, (std::vector<bool>{true, false}));
  EXPECT_EQ(StandIn::LastFileServerArguments(server),
            (std::vector<std::string>{"file://standin/Jobs/Job_1", "*", "*", "false", "0"}));
}

TEST_F(ContainerServerTest, AnUnreachableFileServerListsNothing)
{
  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");
  std::vector<VelSys::FileSpecURL> urls;
  std::vector<bool> folders;
  GetFilesOnServer(urls, folders, VelSys::FileSpecURL("smb://standin/Jobs/"), "*", "*", 1);
  EXPECT_TRUE(urls.empty());
  EXPECT_TRUE(folders.empty());
}

TEST(ContainerServerURL, SendsFolderURLsAsFileURLsWithoutTrailingSlashAndEscapedUnderscores)
{
  struct Case {
    const char* url;
    const char* sent;
  };
  const Case cases[] = {
    {"smb://standin/Jobs/A/", "file://standin/Jobs/A"},
    {"smb://standin/Jobs/A%5fB/", "file://standin/Jobs/A_B"},
    {"file:///Volumes/x%5f%5fy", "file:///Volumes/x__y"},
    // URL texts come normalised, so no escaped underscore of either case is left to send.
    {"smb://standin/Jobs/A%5FB/", "file://standin/Jobs/A_B"},
    {"afp://standin/", "file://standin"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CreateQM_TURLFromPWSURL(VelSys::FileSpecURL(c.url)).GetText().str(), c.sent) << c.url;
}

TEST_F(ContainerServerTest, CreatesAFolderAndAnswersFalseForAnExistingOne)
{
  const VelSys::FileSpecURL parent("smb://standin/Jobs/Job_1/");
  EXPECT_TRUE(CreateFolderOnServer(parent, "Proofs"));
  EXPECT_FALSE(CreateFolderOnServer(parent, "Proofs"));

  std::vector<VelSys::FileSpecURL> urls;
  std::vector<bool> folders;
  GetFilesOnServer(urls, folders, parent, "*", "*", 1);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].GetURLString(), "file://standin/Jobs/Job_1/Proofs/");
}

TEST_F(ContainerServerTest, CreatingAFolderAnswersFalseWhenTheServerFailsOrAnswersOtherwise)
{
  server.Stop();
  EXPECT_FALSE(CreateFolderOnServer(VelSys::FileSpecURL("smb://standin/Jobs/"), "New"));

  StandIn::WorkflowServer odd;
  odd.AddMethod("FileServer", "CreateFolder", [](StandIn::Call&) { return QM_TAny(QM_TString("yes")); });
  odd.Start();
  Halix::ServerManager::Instance()->SetOrbelleEngineServer(odd.Address());
  EXPECT_FALSE(CreateFolderOnServer(VelSys::FileSpecURL("smb://standin/Jobs/"), "New"));
}

TEST(CW_TProxy, KeepsAnEmptyServerNameWithoutQM_SERVER)
{
  unsetenv("QM_SERVER");
  EXPECT_EQ(CW_TProxy::ResolveServer(""), "");
  setenv("QM_SERVER", "prepress9", 1);
  EXPECT_EQ(CW_TProxy::ResolveServer(nullptr), "prepress9");
  EXPECT_EQ(CW_TProxy::ResolveServer("prepress1"), "prepress1");
  unsetenv("QM_SERVER");
}

} // namespace
