#include "VelSys/UrlMasking.h"
#include "VelSys/Tests/UrlPasswordSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UrlMasking, ThePasswordOfEveryUrlIsMasked)
{
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
    {"", ""},
    {"smb://server/jobs/a.pdf", "smb://server/jobs/a.pdf"},
    {"smb://op@server/jobs", "smb://op@server/jobs"},
    {"smb://server:445/jobs", "smb://server:445/jobs"},
    {"value smb://op:secret@server/jobs would become 1", "value smb://op:***@server/jobs would become 1"},
    {"ftp://op:p%40ss@host:21/x", "ftp://op:***@host:21/x"},
    {"ftp://op:p@ss:w/rd!@host/x", "ftp://op:***@host/x"},
    {"afp://op:@host/", "afp://op:***@host/"},
    {"holds smb://op:Pw Blank\"Q<x@server/jobs, shown as 1", "holds smb://op:***@server/jobs, shown as 1"},
    {"smb://op:a://b@server/x", "smb://op:***@server/x"},
    // Each password to the last "@": a second URL in the text may go with the first.
    {"smb://a@s1/x smb://b@s2/y,ftp://c:two@s3", "smb://a@s1/x smb:***@s3"},
    {"smb://a:one@s1/x smb://b@s2/y", "smb://a:***@s2/y"},
    {"\"smb://a:one@s1\" and <ftp://c:two@s3/z>", "\"smb://a:***@s3/z>"},
    // The user information runs to the last "@" whatever it holds: a blank, an "@", a colon.
    {"smb://John Smith:secret1@server/jobs", "smb://John Smith:***@server/jobs"},
    {"smb://op@corp:p w2@server/jobs", "smb://op@corp:***@server/jobs"},
    {"smb://dom:op:pw@server", "smb://dom:***@server"},
    {"http://host/a:b@c d@e", "http://host/a:***@e"},
    {"see http://host/page: mail a@b", "see http://host/page:***@b"},
    {"smb://server:445/jobs", "smb://server:445/jobs"},
    {"mail op@host at 12:30, re: a@b:c", "mail op@host at 12:30, re: a@b:c"},
    {"://x:y@z", "://x:***@z"},
    {"trailing smb://op:", "trailing smb://op:"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::MaskUrlPassword(c.text), c.shown) << c.text;
}

// URLs over every kind of user name and password, in the places a URL stands in a message:
// nothing of the password is left, and the rest of the text is as it was.
TEST(UrlMasking, NoCharacterOfAGeneratedPasswordIsShown)
{
  struct Place {
    const char* before; // holds no "://"
    const char* after;  // holds no "@"
  };
  const Place places[] = {
    {"", ""},
    {"parameter Server (Srvr): value ", " would become smb://server/jobs"},
    {"step 3 (CrLa): Folder (Fold) holds \"", "\", shown as 1; an edit of this step saves 1"},
    {"<", ">"},
    {"Could not reach\n", "\n: check the settings."},
  };
  int run = 0;
  for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(4000)) {
    const Place& place = places[run++ % std::size(places)];
    const std::string text = place.before + sample.url + place.after;
    const std::string shown = VelSys::MaskUrlPassword(text);
    ASSERT_EQ(shown, place.before + sample.shown + place.after) << text;
    ASSERT_EQ(VelSys::MaskUrlPassword(shown), shown) << "masked again";
    ASSERT_EQ(VelSys::KeepMaskedUrlPasswords(shown, text), text) << "left as shown";
    const Uni16String wide = VelSys::Uni16StringFromUTF8(text);
    ASSERT_EQ(VelSys::UTF8FromUni16String(VelSys::MaskUrlPassword(wide)), shown) << text;
  }
}

// An edit of a masked text keeps each password it left masked and takes one typed anew.
TEST(UrlMasking, AnEditThatLeavesTheMaskKeepsTheStoredPassword)
{
  struct Case {
    const char* stored;
    const char* edited;
    const char* kept;
  };
  const Case cases[] = {
    {"smb://op:secret@server/jobs", "smb://op:***@server/jobs", "smb://op:secret@server/jobs"},
    {"smb://op:secret@server/jobs", "smb://op:***@server/jobs/art", "smb://op:secret@server/jobs/art"},
    {"smb://op:p@ss:w@server/jobs", "smb://me:***@other/x", "smb://me:p@ss:w@other/x"},
    {"smb://op:secret@server/jobs", "smb://op:typed@server/jobs", "smb://op:typed@server/jobs"},
    {"smb://op:secret@server/jobs", "smb://op@server/jobs", "smb://op@server/jobs"},
    // The text masked hides a second URL with the first password: unchanged, it is the stored one.
    {"smb://a:one@s1/x smb://b:two@s2/y", "smb://a:***@s2/y", "smb://a:one@s1/x smb://b:two@s2/y"},
    {"ftp://a:one@h/x ftp://b:two@k/y", "ftp://a:***@k/z", "ftp://a:one@h/x ftp://b:two@k/z"},
    // A mask with no stored password behind it stays as it is.
    {"smb://server/jobs", "smb://op:***@server/jobs", "smb://op:***@server/jobs"},
    {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::KeepMaskedUrlPasswords(c.edited, c.stored), c.kept) << c.stored << " / " << c.edited;
  const Uni16String stored = VelSys::Uni16StringFromUTF8("smb://op:gr\xC3\xBCn@server/x");
  EXPECT_EQ(VelSys::MaskUrlPassword(stored), u"smb://op:***@server/x");
  EXPECT_EQ(VelSys::KeepMaskedUrlPasswords(Uni16String(u"smb://op:***@server/y"), stored),
            VelSys::Uni16StringFromUTF8("smb://op:gr\xC3\xBCn@server/y"));
}
