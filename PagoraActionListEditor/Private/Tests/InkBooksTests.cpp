#include "ProcessorSetupUI/Private/Source/InkBooks.h"

#include "PanelKitLib/HalixServerManager.h"
#include "Private/Tests/ServerLinkTestSupport.h"

#include "Tools/WorkflowServerStandIn/Services/QmcmsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TArray.h"
#include "VelUI/Models/VelUIModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ServerLinkTest::S;
using ServerLinkTest::U;

class InkBooksTest : public testing::Test {
protected:
  void SetUp() override
  {
    StandIn::InstallQmcmsService(server);
    // The list is a global that outlives the fixture, so without this a test could pass or fail on
    // books loaded by the one before.
    gColorInkBooksDB.clear();
  }

  // Kept apart from SetUp so that a test can first set the books or try a dead address. The
  // manager gets the address only after the start, once the server is listening.
  void Start()
  {
    server.Start();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(server.Address());
  }

  StandIn::WorkflowServer server;
};

TEST_F(InkBooksTest, LoadsTheBooksInTheServersOrder)
{
  // The names are in reverse alphabetical order, so a loader that sorted them would fail here.
  StandIn::SetInkBooks(server, {{"zeta", "Zeta Inks"}, {"alpha", "Alpha Inks"}});
  Start();
  ASSERT_TRUE(ColorInkBooksUpdate());
  ASSERT_EQ(gColorInkBooksDB.size(), 2u);
  EXPECT_EQ(S(gColorInkBooksDB[0].internalName), "zeta");
  EXPECT_EQ(S(gColorInkBooksDB[0].displayName), "Zeta Inks");
  EXPECT_EQ(S(gColorInkBooksDB[1].internalName), "alpha");
}

TEST_F(InkBooksTest, ChoosersShowDisplayNamesAndStoreInternalNames)
{
  // Two books share a display name; one internal name is another book's display name.
  StandIn::SetInkBooks(server, {{"b1", "Shared"}, {"b2", "Shared"}, {"Other", "b1"}, {"c", "Other"}});
  Start();
  ASSERT_TRUE(ColorInkBooksUpdate());

  // "Other" is the internal name of the third book and the display name of the fourth. Reading
  // must match internal names only, which gives "b1".
  VelUI::VelUIPersistentStringModel stored(U("Other"));
  ColorInkBookInfoModel chooser(stored);
  int changes = 0;
  struct Counter : VelSys::Listener {
    int* count;
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      *count += message == VelUI::kModelChangedMessage;
      return false;
    }
  } counter;
  // The pointer has no initial value, so it must be set before the listener can receive a message.
  counter.count = &changes;
  chooser.AddListener(&counter);

  EXPECT_EQ(S(chooser.GetString()), "b1");  // the display name of the book named "Other"
  chooser.SetString(U("Shared"));
  EXPECT_EQ(S(stored.GetString()), "b1");   // the first of the two books
  EXPECT_EQ(S(chooser.GetString()), "Shared");
  EXPECT_EQ(changes, 1);                    // the wrapped model's change is passed on
  chooser.SetString(U("typed text"));
  EXPECT_EQ(S(stored.GetString()), "b1");
  stored.SetString(U("unknown"));
  EXPECT_EQ(S(chooser.GetString()), "unknown");
}

// A failure keeps what the same server gave; another server's books are never offered.
TEST_F(InkBooksTest, AFailedConnectionKeepsTheListOfItsServerAndALaterFailureKeepsWhatWasRead)
{
  StandIn::SetInkBooks(server, {{"kept", "Kept"}});
  Start();
  ASSERT_TRUE(ColorInkBooksUpdate());
  // Read before the stop, so that the restart below can listen at the address the manager already
  // holds and count as the same server.
  const unsigned short port = server.Port();
  server.Stop();
  EXPECT_FALSE(ColorInkBooksUpdate());
  ASSERT_EQ(gColorInkBooksDB.size(), 1u);

  // The second name cannot be translated: the first book stays.
  server.AddMethod("QMCMS", "QMNameToGUINameOfBook", [](StandIn::Call& call) -> QM_TAny {
    if (call.arguments.at(0).AsString().str() == "bad")
      QM_RAISE("QM_EException", QM_TString("no such book"));
    return QM_TAny(QM_TString("Good"));
  });
  StandIn::SetInkBooks(server, {{"good", "Good"}, {"bad", "Bad"}});
  server.Start(port);
  EXPECT_FALSE(ColorInkBooksUpdate());
  // "kept" is gone and "good" was added before "bad" raised, so the failed load leaves one book,
  // not two or none.
  ASSERT_EQ(gColorInkBooksDB.size(), 1u);
  EXPECT_EQ(S(gColorInkBooksDB[0].internalName), "good");

  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");
  EXPECT_FALSE(ColorInkBooksUpdate());
  EXPECT_TRUE(gColorInkBooksDB.empty());
}

TEST_F(InkBooksTest, AListReplyOfAnotherTypeEmptiesTheList)
{
  server.AddMethod("QMCMS", "GetListOfBooks",
                   [](StandIn::Call&) { return QM_TAny(QM_TString("not an array")); });
  Start();
  // A leftover entry shows that a wrong reply type clears the list, unlike a lost connection to
  // the same server.
  gColorInkBooksDB.emplace_back(U("old"), U("Old"));
  EXPECT_FALSE(ColorInkBooksUpdate());
  EXPECT_TRUE(gColorInkBooksDB.empty());
}

TEST_F(InkBooksTest, InitTriesAgainUntilALoadSucceedsAndThenNeverReloads)
{
  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");
  ColorInkBooksDBInit();
  EXPECT_TRUE(gColorInkBooksDB.empty());

  StandIn::SetInkBooks(server, {{"first", "First"}});
  Start();
  ColorInkBooksDBInit();
  ASSERT_EQ(gColorInkBooksDB.size(), 1u);

  StandIn::SetInkBooks(server, {{"first", "First"}, {"second", "Second"}});
  ColorInkBooksDBInit();
  // The server now offers two books, so a size of one shows that the second init did not load
  // again.
  EXPECT_EQ(gColorInkBooksDB.size(), 1u);
  // A server change reloads through the update itself.
  ASSERT_TRUE(ColorInkBooksUpdate());
  EXPECT_EQ(gColorInkBooksDB.size(), 2u);
}

} // namespace
