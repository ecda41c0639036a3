#include "PanelKitLib/FolderMappingList.h"

#include <gtest/gtest.h>

namespace {

FolderMappingList& AddPairs(FolderMappingList& list, std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
  for (const auto& [client, server] : pairs)
    list.PushBackItem(new FolderMapping(client, server));
  return list;
}

} // namespace

TEST(FolderMappingList, MapsWithTheFirstMatchingPairInListOrder)
{
  FolderMappingList list;
  AddPairs(list, {{u"/Volumes/Jobs", u"/srv/jobs"}, {u"/Volumes/Jobs/Big", u"/srv/big"}, {u"/Art/", u"/srv/art/"}});

  struct Case {
    const char16_t* path;
    bool clientToServer;
    bool found;
    const char16_t* expected;
  };
  const Case cases[] = {
      // The shorter first pair wins over the longer, later one.
      {u"/Volumes/Jobs/Big/a.pdf", true, true, u"/srv/jobs/Big/a.pdf"},
      {u"/Art/logo.eps", true, true, u"/srv/art/logo.eps"},
      {u"/srv/big/x", false, true, u"/Volumes/Jobs/Big/x"},
      {u"/srv/jobs", false, true, u"/Volumes/Jobs"},
      // Only a beginning counts, and case matters.
      {u"/home/Volumes/Jobs/a", true, false, u"unchanged"},
      {u"/volumes/jobs/a", true, false, u"unchanged"},
  };
  for (const Case& c : cases) {
    Uni16String result = u"unchanged";
    const bool found = c.clientToServer ? list.MapClientToServerPath(c.path, result)
                                        : list.MapServerToClientPath(c.path, result);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(result, Uni16String(c.expected));
  }
}

TEST(FolderMappingList, MapsIntoThePathItselfAndFindsNothingWhenEmpty)
{
  FolderMappingList list;
  Uni16String path = u"/a/b";
  EXPECT_FALSE(list.MapClientToServerPath(path, path));
  EXPECT_EQ(path, u"/a/b");

  AddPairs(list, {{u"/a", u"/server/a"}});
  EXPECT_TRUE(list.MapClientToServerPath(path, path));
  EXPECT_EQ(path, u"/server/a/b");
}

TEST(FolderMappingCells, ServerFolderFollowsTheClientFoldersTrailingSlash)
{
  struct Case {
    const char16_t* client;
    const char16_t* typed;
    const char16_t* expectedClient;
    const char16_t* expectedServer;
  };
  const Case cases[] = {
      {u"/in/", u"/out", u"/in/", u"/out/"},
      {u"/in/", u"/out/", u"/in/", u"/out/"},
      {u"/in", u"/out/", u"/in", u"/out"},
      {u"/in", u"/out", u"/in", u"/out"},
      {u"/in", u"/", u"/in/", u"/"},
      {u"", u"/out/", u"", u"/out/"},
  };
  FolderMappingServerConvertor server;
  FolderMappingClientConvertor client;
  for (const Case& c : cases) {
    FolderMapping pair(c.client, u"/old");
    server.SetString(pair, c.typed);
    EXPECT_EQ(client.GetString(pair), Uni16String(c.expectedClient)) << int(c.typed[1]);
    EXPECT_EQ(server.GetString(pair), Uni16String(c.expectedServer));
  }
}

TEST(FolderMappingCells, ConvertorsAnnounceTheChangeOfTheirRow)
{
  FolderMappingList list;
  AddPairs(list, {{u"/a", u"/b"}});
  struct Counter : VelSys::Listener {
    int messages = 0;
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long, VelSys::BroadcastParameter*) override
    {
      ++messages;
      return false;
    }
  } counter;
  list.AddListener(&counter);
  FolderMappingClientConvertor().SetString(*list.GetMapping(0), u"/c");
  EXPECT_EQ(list.GetMapping(0)->mClientPath, u"/c");
  EXPECT_GT(counter.messages, 0);
}

// A text that is no path yet is typed as it comes (never put back under the keys) and refused
// when accepted, with why.
TEST(FolderMappingCells, ValidatorAcceptsOnlyAbsoluteGenericPathsAndSaysWhyNot)
{
  struct Case {
    const char16_t* text;
    const char16_t* said; // null: acceptable
  };
  const Case cases[] = {
      {u"/Volumes/Jobs", nullptr},
      {u"/", nullptr},
      {u"/Jobs/Gr\u00fcn", nullptr},
      {u"", u"Empty: a folder is needed."},
      {u"  ", u"Empty: a folder is needed."},
      {u"x", u"Not an absolute path: x."},
      {u"Jobs/a", u"Not an absolute path: Jobs/a."},
      {u"C:\\Jobs", u"Not an absolute path: C:\\Jobs."},
      {u"/Jobs\\a", u"Not a folder path: /Jobs\\a (folders are separated by /; \\ and : are not taken)."},
      {u"/Jobs:a", u"Not a folder path: /Jobs:a (folders are separated by /; \\ and : are not taken)."},
  };
  FolderMappingValidator validator;
  for (const Case& c : cases) {
    SCOPED_TRACE(VelSys::UTF8FromUni16String(c.text));
    if (c.said == nullptr) {
      EXPECT_EQ(validator.Validate(c.text), VelUI::VelUIValidator::kAcceptable);
      continue;
    }
    EXPECT_EQ(validator.Validate(c.text), VelUI::VelUIValidator::kIncomplete);
    EXPECT_EQ(VelUI::DescribeRefusal(c.text, validator.ExplainRefusal(c.text)), c.said);
  }
}

// A folder that is a URL with a password shows it masked; the masked text typed back, or edited
// where it leaves the mask, keeps the stored password.
TEST(FolderMappingCells, ShowAPasswordMaskedAndKeepItWhereTheEditLeavesTheMask)
{
  struct Case {
    const char16_t* stored;
    const char16_t* shown;
    const char16_t* typed;
    const char16_t* kept;
  };
  const Case cases[] = {
      {u"smb://op:secret@server/jobs", u"smb://op:***@server/jobs", u"smb://op:***@server/jobs",
       u"smb://op:secret@server/jobs"},
      {u"smb://op:p%40s%3A@server/jobs", u"smb://op:***@server/jobs", u"smb://op:***@other/jobs",
       u"smb://op:p%40s%3A@other/jobs"},
      {u"smb://op:secret@server/jobs", u"smb://op:***@server/jobs", u"smb://op:new@server/jobs",
       u"smb://op:new@server/jobs"},
      {u"smb://op@server/jobs", u"smb://op@server/jobs", u"smb://op@server/art", u"smb://op@server/art"},
      {u"/Volumes/Jobs", u"/Volumes/Jobs", u"/Volumes/Art", u"/Volumes/Art"},
  };
  FolderMappingClientConvertor client;
  FolderMappingServerConvertor server;
  for (const Case& c : cases) {
    SCOPED_TRACE(VelSys::UTF8FromUni16String(c.stored));
    FolderMapping pair(c.stored, c.stored);
    EXPECT_EQ(client.GetString(pair), Uni16String(c.shown));
    EXPECT_EQ(server.GetString(pair), Uni16String(c.shown));
    client.SetString(pair, c.typed);
    server.SetString(pair, c.typed);
    EXPECT_EQ(pair.mClientPath, Uni16String(c.kept));
    EXPECT_EQ(pair.mServerPath, Uni16String(c.kept));
  }
}
