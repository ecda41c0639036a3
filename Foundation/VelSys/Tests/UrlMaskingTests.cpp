#include "VelSys/UrlMasking.h"

#include <gtest/gtest.h>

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
    {"value smb://op:secret@server/jobs would become 1", "value smb://op:***@server/jobs would become 1"},
    {"ftp://op:p%40ss@host:21/x", "ftp://op:***@host:21/x"},
    {"ftp://op:p@ss:w/rd!@host/x", "ftp://op:***@host/x"},
    {"afp://op:@host/", "afp://op:***@host/"},
    {"smb://a:one@s1/x smb://b@s2/y,ftp://c:two@s3", "smb://a:***@s1/x smb://b@s2/y,ftp://c:***@s3"},
    {"\"smb://a:one@s1\" and <ftp://c:two@s3/z>", "\"smb://a:***@s1\" and <ftp://c:***@s3/z>"},
    {"mail op@host at 12:30, re: a@b:c", "mail op@host at 12:30, re: a@b:c"},
    {"://x:y@z", "://x:***@z"},
    {"trailing smb://op:", "trailing smb://op:"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::MaskUrlPassword(c.text), c.shown) << c.text;
}
