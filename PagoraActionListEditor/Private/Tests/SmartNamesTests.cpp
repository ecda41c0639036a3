#include "ProcessorSetupUI/Private/Source/SmartNames.h"

#include "PanelKitLib/HalixServerManager.h"
#include "Private/Tests/ServerLinkTestSupport.h"

#include "Tools/WorkflowServerStandIn/Services/CfsResourceTreeService.h"
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_TTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ServerLinkTest::S;
using ServerLinkTest::U;

// "file" and "pagora:separationname" have texts in the "SmartNames" table; "nolabel" has none.
class SmartNamesConversion : public testing::Test {
protected:
  void SetUp() override
  {
    // The second argument is the category, which does not appear in converted text: "nolabel" of
    // category "Other" is shown as "[nolabel]".
    names.AddSmartName("file", "File");
    names.AddSmartName("pagora:separationname", "Separation");
    names.AddSmartName("nolabel", "Other");
    names.BuildDictionaries();
  }

  SmartNamesDB names;
};

TEST_F(SmartNamesConversion, ShowsKnownTokensByTheirDisplayedNamesAndConvertsBack)
{
  const Uni16String stored = U("<file/><pagora:separationname/>.tif");
  const Uni16String shown = names.ConvertFromInternalRepresentation(stored);
  EXPECT_EQ(S(shown), "[File Name][Separation Name].tif");
  // The way back must give the stored text exactly, otherwise showing a name and storing it again
  // would change it.
  EXPECT_EQ(S(names.ConvertToInternalRepresentation(shown)), S(stored));
}

TEST_F(SmartNamesConversion, ConvertsStoredTextToShownText)
{
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Whatever is not a known, complete token must come out unchanged, so that no text is lost. The
  // last row puts a character that needs two UTF-16 units before a token: both units must survive.
  const Case cases[] = {
    {"", ""},
    {"<unknown/>.tif", "<unknown/>.tif"},                     // unknown tokens pass unchanged
    {"<file a=\"1\"/>", "[File Name]"},                        // attributes after a blank
    {"<file>", "<file>"},                                      // without "/" the key loses a letter
    {"< file />", "< file />"},                                // the blank ends the name at once
    {"<a<file/>", "<a[File Name]"},                            // a second opening restarts
    {">x<file/>", ">x[File Name]"},                            // a lone closing is plain text
    {"abc<file", "abc<file"},                                  // an unclosed token stays
    {"<nolabel/>", "[nolabel]"},                               // no text in the table: the key
    {"\xF0\x9F\x98\x80<file/>", "\xF0\x9F\x98\x80[File Name]"}, // beyond 16 bits
  };
  // The input is streamed as the message because the rows share one expectation; a failing row
  // does not stop the later ones.
  for (const Case& c : cases)
    EXPECT_EQ(S(names.ConvertFromInternalRepresentation(U(c.stored))), c.shown) << c.stored;
}

TEST_F(SmartNamesConversion, ConvertsShownTextToStoredText)
{
  struct Case {
    const char* shown;
    const char* stored;
  };
  // Only a bracketed name that matches a shown name exactly becomes a token. In the fifth row the
  // "]" comes before any opening, so it stays and the name after it still converts.
  const Case cases[] = {
    {"", ""},
    {"[Unknown].tif", "[Unknown].tif"},
    {"[file name]", "[file name]"},       // looked up exactly: no case folding
    {"[ File Name ]", "[ File Name ]"},   // nor trimming
    {"x][File Name]", "x]<file/>"},
    {"[nolabel]_[Separation Name]", "<nolabel/>_<pagora:separationname/>"},
    {"[File Name", "[File Name"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(names.ConvertToInternalRepresentation(U(c.shown))), c.stored) << c.shown;
}

TEST(SmartNamesDictionaries, KeepEarlierEntriesAndLetTheLaterKeyWinASharedName)
{
  SmartNamesDB names;
  names.AddSmartName("file", "File");
  names.BuildDictionaries();
  // Clearing empties the list of names but not the dictionaries; the second build adds to them,
  // which is why "file" still converts below.
  names.ClearSmartNames();
  // A second key that the table lacks, whose key text is another's displayed name.
  names.AddSmartName("File Name", "File");
  names.BuildDictionaries();

  EXPECT_EQ(S(names.ConvertFromInternalRepresentation(U("<file/>"))), "[File Name]");
  EXPECT_EQ(S(names.ConvertToInternalRepresentation(U("[File Name]"))), "<File Name/>");
}

// A stand-in whose resource trees hold the sample smart names.
class SmartNamesUpdateTest : public testing::Test {
protected:
  void SetUp() override
  {
    // The services and sample trees are in place before the server starts, and the manager gets
    // its address last, so an update finds complete data.
    StandIn::InstallCfsService(server);
    StandIn::InstallCfsResourceTreeService(server);
    StandIn::SetServerTreeName(server, "Prepress");
    StandIn::SetSampleSmartNames(server, "Prepress");
    server.Start();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(server.Address());
  }

  StandIn::WorkflowServer server;
};

TEST_F(SmartNamesUpdateTest, LoadsTheVisibleSmartNamesOfBothTreesInOrder)
{
  ASSERT_TRUE(SmartNamesUpdate());
  std::vector<std::string> keys;
  for (const SmartNameKey& name : gSmartNamesDB.GetSmartNames())
    keys.push_back(name.key + "/" + name.category);
  EXPECT_EQ(keys, (std::vector<std::string>{"file/File", "pagora:separationname/Separation",
                                            "pagora:pagenumber/Page"}));
  EXPECT_EQ(S(gSmartNamesDB.ConvertFromInternalRepresentation(U("<file/><pagora:separationname/>.tif"))),
            "[File Name][Separation Name].tif");
  // A name that was not loaded is treated like any unknown token and stays as stored.
  EXPECT_EQ(S(gSmartNamesDB.ConvertFromInternalRepresentation(U("<hidden/>"))), "<hidden/>");
}

TEST_F(SmartNamesUpdateTest, SkipsAFailingResourceAndEntriesWithoutCategory)
{
  QM_TTree templateNames;
  // No tree is set for this entry, so reading it fails. The update must go on to the next entry
  // and still answer true.
  templateNames.Insert(QM_TString("1"), QM_TAny(QM_TString("SmartNames/Missing")));
  templateNames.Insert(QM_TString("2"), QM_TAny(QM_TString("SmartNames/Mixed")));
  StandIn::SetResourceTree(server, "/Resources/Prepress/TemplateNames", templateNames);
  QM_TTree mixed;
  QM_TTree withCategory;
  withCategory.Insert(QM_TString("Category"), QM_TAny(QM_TString("Job")));
  withCategory.Insert(QM_TString("Visibility"), QM_TAny(QM_TString("1")));
  // An empty tree has no "Category", so this entry must be left out although its neighbour in the
  // same resource is taken.
  mixed.Insert(QM_TString("nocategory"), QM_TAny(QM_TTree()));
  mixed.Insert(QM_TString("jobname"), QM_TAny(withCategory));
  StandIn::SetResourceTree(server, "Resources/SmartNames/Mixed", mixed);

  ASSERT_TRUE(SmartNamesUpdate());
  std::vector<std::string> keys;
  for (const SmartNameKey& name : gSmartNamesDB.GetSmartNames())
    keys.push_back(name.key);
  // "jobname" comes from the replaced tree; "pagora:pagenumber" comes from the other tree, which
  // this test leaves as SetUp made it.
  EXPECT_EQ(keys, (std::vector<std::string>{"jobname", "pagora:pagenumber"}));
}

TEST(SmartNamesUpdateFailure, AnUnreachableServerAnswersFalseAndKeepsTheDictionary)
{
  gSmartNamesDB.AddSmartName("date", "Date");
  gSmartNamesDB.BuildDictionaries();
  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");

  EXPECT_FALSE(SmartNamesUpdate());
  // The capital letter shows that the text comes from the dictionary built above: a key without a
  // text would be shown as "[date]".
  EXPECT_EQ(S(gSmartNamesDB.ConvertFromInternalRepresentation(U("<date/>"))), "[Date]");
}

// The names listed for choosing stay while their server is away and go when another server is
// named and fails; the shown forms of stored names stay either way.
TEST_F(SmartNamesUpdateTest, AFailureKeepsTheNamesOfTheSameServerAndDropsAnotherServers)
{
  ASSERT_TRUE(SmartNamesUpdate());
  // Stopping the server leaves its address set, so the next update fails against the same server
  // that supplied the three names.
  server.Stop();
  EXPECT_FALSE(SmartNamesUpdate());
  EXPECT_EQ(gSmartNamesDB.GetSmartNames().size(), 3u);

  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");
  EXPECT_FALSE(SmartNamesUpdate());
  EXPECT_TRUE(gSmartNamesDB.GetSmartNames().empty());
  EXPECT_EQ(S(gSmartNamesDB.ConvertFromInternalRepresentation(U("<file/>"))), "[File Name]");
}

TEST_F(SmartNamesUpdateTest, InitTriesAgainUntilALoadSucceedsAndThenNeverReloads)
{
  // A failed first try must not count as loaded, or the call after the address is corrected would
  // do nothing.
  Halix::ServerManager::Instance()->SetOrbelleEngineServer("127.0.0.1:1");
  SmartNamesInit();

  Halix::ServerManager::Instance()->SetOrbelleEngineServer(server.Address());
  SmartNamesInit();
  // The call log proves that the second call reached the server, which the number of names alone
  // would not.
  EXPECT_FALSE(server.CallLog().empty()) << "no second try after the failure";
  EXPECT_EQ(gSmartNamesDB.GetSmartNames().size(), 3u);

  // Emptied here so that any entry found below can only come from the third call.
  server.ClearCallLog();
  SmartNamesInit();
  EXPECT_TRUE(server.CallLog().empty()) << "loaded again after a success";
}

} // namespace
