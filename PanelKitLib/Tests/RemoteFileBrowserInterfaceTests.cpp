/*
 * Checks with a table of URL lists and filters which local file FindFileInUriList picks, and that
 * it gives an invalid spec when none fits.
 */
#include "PanelKitLib/RemoteFileBrowserInterface.h"

#include <gtest/gtest.h>

namespace {

std::vector<VelSys::FileSpecURL> Urls(std::initializer_list<const char*> texts)
{
  std::vector<VelSys::FileSpecURL> urls;
  for (const char* text : texts)
    urls.emplace_back(text);
  return urls;
}

// Turns an invalid spec into a text, so that "nothing found" is compared like a path.
std::string PathOf(const VelSys::FileSpec& spec)
{
  return spec.IsValid() ? spec.GetPath() : std::string("<none>");
}

} // namespace

TEST(FindFileInUriList, PicksTheFirstFileThatFitsTheFilter)
{
  struct Case {
    std::vector<VelSys::FileSpecURL> urls;
    std::string filter;
    std::string expected;
  };
  // An empty filter accepts any local file: the second case yields /tmp/a.txt, where ".ink" passes
  // over it to /tmp/b.ink.
  const Case cases[] = {
      {Urls({"file:///tmp/a.txt", "file:///tmp/b.ink"}), ".ink", "/tmp/b.ink"},
      {Urls({"file:///tmp/a.txt", "file:///tmp/b.ink"}), "", "/tmp/a.txt"},
      // The extension's case must match.
      {Urls({"file:///tmp/A.INK"}), ".ink", "<none>"},
      {Urls({"file:///tmp/a.txt"}), ".ink", "<none>"},
      // A URL that names nothing local is skipped.
      {Urls({"http://example.org/x.ink", "file:///tmp/c.ink"}), ".ink", "/tmp/c.ink"},
      {Urls({}), "", "<none>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathOf(Halix::FindFileInUriList(c.urls, c.filter)), c.expected) << c.filter;
}
