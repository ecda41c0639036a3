/*
 * Checks how typed paths become URLs, with the protocol argument used for the server:share form.
 * Texts that already carry a scheme keep it, and blanks and percent signs in a path are escaped.
 */
#include "VelGenLib/PathToURL.h"
#include "VelSys/FileSpecURL.h"

#include <gtest/gtest.h>

TEST(PathToURL, MakesURLsOfTypedPaths)
{
  struct Case {
    const char* path;
    const char* protocol;
    const char* url;
  };
  const Case cases[] = {
      {"/home/joe/jobs", "", "file:///home/joe/jobs"},
      {"/tmp/a b", "", "file:///tmp/a%20b"},
      {"smb://server/share/dir/", "", "smb://server/share/dir/"},
      {"smb://server/share/dir/", "smb", "smb://server/share/dir/"},
      {"server:share/dir", "smb", "smb://server/share/dir"},
      {"server:/share/In Box/", "smb", "smb://server/share/In%20Box/"},
      {"server:share/50%", "smb", "smb://server/share/50%25"},
      {"<jobfolder/>", "smb", "<jobfolder/>"},
      {"Jobs", "smb", "Jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VelSys::FileSpecURL url;
    EXPECT_TRUE(VelGen::PathToURL(c.path, c.protocol, url));
    EXPECT_EQ(url.GetURLString(), c.url);
  }
}

TEST(PathToURL, RefusesEmptyAndMalformedPaths)
{
  // The URL starts out valid so that the test can see a refused path clear it; a caller cannot
  // count on the old URL after a failure.
  VelSys::FileSpecURL url("file:///tmp");
  EXPECT_FALSE(VelGen::PathToURL("", "smb", url));
  EXPECT_FALSE(url.IsValid());
  // A server name with a blank is no server.
  EXPECT_FALSE(VelGen::PathToURL("my server:share", "smb", url));
  EXPECT_FALSE(url.IsValid());
}
