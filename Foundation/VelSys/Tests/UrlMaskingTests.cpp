#include "VelSys/UrlMasking.h"
#include "VelSys/Tests/UrlPasswordSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each case as one value (masked whole as it enters a message) and as a text that passes the mask
// on its way out (each URL where it stands, line by line).
TEST(UrlMasking, ThePasswordOfEveryUrlIsMasked)
{
  struct Case {
    const char* text;
    const char* value; // MaskUrlPasswordInValue
    const char* shown; // MaskUrlPassword
  };
  const Case cases[] = {
    {"", "", ""},
    {"smb://server/jobs/a.pdf", "smb://server/jobs/a.pdf", "smb://server/jobs/a.pdf"},
    {"smb://op@server/jobs", "smb://op@server/jobs", "smb://op@server/jobs"},
    {"smb://server:445/jobs", "smb://server:445/jobs", "smb://server:445/jobs"},
    {"value smb://op:secret@server/jobs would become 1", "value smb://op:***@server/jobs would become 1",
     "value smb://op:***@server/jobs would become 1"},
    {"ftp://op:p%40ss@host:21/x", "ftp://op:***@host:21/x", "ftp://op:***@host:21/x"},
    {"ftp://op:p@ss:w/rd!@host/x", "ftp://op:***@host/x", "ftp://op:***@host/x"},
    {"afp://op:@host/", "afp://op:***@host/", "afp://op:***@host/"},
    {"holds smb://op:Pw Blank\"Q<x@server/jobs, shown as 1", "holds smb://op:***@server/jobs, shown as 1",
     "holds smb://op:***@server/jobs, shown as 1"},
    {"smb://op:p/w#x?y%z@server/x", "smb://op:***@server/x", "smb://op:***@server/x"},
    // The user information runs to the last "@" whatever it holds: a blank, an "@", a colon.
    {"smb://John Smith:secret1@server/jobs", "smb://John Smith:***@server/jobs", "smb://John Smith:***@server/jobs"},
    {"smb://op@corp:p w2@server/jobs", "smb://op@corp:***@server/jobs", "smb://op@corp:***@server/jobs"},
    {"smb://dom:op:pw@server", "smb://dom:***@server", "smb://dom:***@server"},
    {"http://host/a:b@c d@e", "http://host/a:***@e", "http://host/a:***@e"},
    {"mail op@host at 12:30, re: a@b:c", "mail op@host at 12:30, re: a@b:c", "mail op@host at 12:30, re: a@b:c"},
    {"://x:y@z", "://x:***@z", "://x:***@z"},
    {"trailing smb://op:", "trailing smb://op:", "trailing smb://op:"},
    // A value's password may hold a line end or "://": hidden whole in the value. A text's line
    // ends, and the next URL, end a URL: no later line nor URL is hidden with it.
    {"smb://op:line\nend@server/x", "smb://op:***@server/x", "smb://op:line\nend@server/x"},
    {"smb://op:a://b@server/x", "smb://op:***@server/x", "smb://op:a://b@server/x"},
    {"http://h:80/x\nabc\na@b", "http://h:***@b", "http://h:80/x\nabc\na@b"},
    {"1: http://h:80/x\r\n2: smb://op:pw@s/y\r\n3: a@b", "1: http://h:***@b",
     "1: http://h:80/x\r\n2: smb://op:***@s/y\r\n3: a@b"},
    {"smb://a@s1/x smb://b@s2/y,ftp://c:two@s3", "smb://a@s1/x smb:***@s3", "smb://a@s1/x smb://b@s2/y,ftp://c:***@s3"},
    {"smb://a:one@s1/x smb://b@s2/y", "smb://a:***@s2/y", "smb://a:***@s1/x smb://b@s2/y"},
    {"\"smb://a:one@s1\" and <ftp://c:two@s3/z>", "\"smb://a:***@s3/z>", "\"smb://a:***@s1\" and <ftp://c:***@s3/z>"},
    {"see http://host/page: mail a@b", "see http://host/page:***@b", "see http://host/page:***@b"},
    {"x://h:1 y://op:pw@h", "x://h:***@h", "x://h:1 y://op:***@h"},
    // A URL already masked as a value ends at its mask: what follows on its line stays.
    {"parameter smb://a:***@s/x (AAll): value b@c", "parameter smb://a:***@c",
     "parameter smb://a:***@s/x (AAll): value b@c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelSys::MaskUrlPasswordInValue(c.text), c.value) << c.text;
    EXPECT_EQ(VelSys::MaskUrlPassword(c.text), c.shown) << c.text;
    EXPECT_EQ(VelSys::HoldsUrlPassword(c.text), std::string(c.value) != c.text) << c.text;
    EXPECT_EQ(VelSys::UTF8FromUni16String(VelSys::MaskUrlPassword(VelSys::Uni16StringFromUTF8(c.text))), c.shown);
  }
}

// URLs over every kind of user name and password, masked as values and put in the places a URL
// stands in a message: nothing of the password is left, the rest of the text is as it was, and
// the mask on the way out leaves it so.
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
    const std::string value = VelSys::MaskUrlPasswordInValue(sample.url);
    ASSERT_EQ(value, sample.shown) << sample.url;
    ASSERT_TRUE(VelSys::HoldsUrlPassword(sample.url)) << sample.url;
    ASSERT_EQ(VelSys::MaskUrlPasswordInValue(value), value) << "masked again";
    const std::string text = place.before + value + place.after;
    ASSERT_EQ(VelSys::MaskUrlPassword(text), text) << text;
    ASSERT_EQ(VelSys::KeepMaskedUrlPasswords(value, sample.url), sample.url) << "left as shown";
    const Uni16String wide = VelSys::Uni16StringFromUTF8(sample.url);
    ASSERT_EQ(VelSys::UTF8FromUni16String(VelSys::MaskUrlPasswordInValue(wide)), value) << sample.url;
  }
  // A password with no line end and no "://" in it is hidden by the mask on the way out too.
  for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(2000, 96, true)) {
    const Place& place = places[run++ % std::size(places)];
    ASSERT_EQ(VelSys::MaskUrlPassword(place.before + sample.url + place.after), place.before + sample.shown + place.after)
      << sample.url;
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
