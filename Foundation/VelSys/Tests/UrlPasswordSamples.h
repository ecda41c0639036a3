#pragma once
// URLs with passwords over every kind of user name and password a stored value may hold, for the
// tests of the places that show or write text. Each password begins and ends with kMarker, so a
// test tells that nothing of it is left by looking for the marker: a mask that ends early or
// begins late shows one of them.
#include <random>
#include <string>
#include <vector>

namespace VelSysTests {

inline constexpr const char* kPasswordMarker = "Sekr1t";

struct UrlSample {
  std::string user;
  std::string password;
  std::string rest; // after the "@": server and path, no "@"
  std::string url;  // "smb://" user ":" password "@" rest
  std::string shown; // the URL as shown: the user up to its first colon, then ":***@" and the rest
};

// The user names: plain, with a blank, with "@", with ":", beyond ASCII, quoted, long.
inline std::vector<std::string> SampleUserNames()
{
  return {"op", "John Smith", "op@corp", "dom:op", "J\xC3\xBCrgen M\xC3\xBCller", "\"op\" <x>", std::string(300, 'u')};
}

// Every kind of character a stored password holds unencoded.
inline std::vector<std::string> SamplePasswordPieces()
{
  return {" ",  "\"", "'", "<", ">", "@", ":", "/", "\t", "\n", "\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80",
          "a",  "Z",  "7", "%", "://", "smb://", "?", "#", "&amp;", "***", ",", "\\", "=", "@server/x"};
}

// `count` URLs, each user name in turn with a password of random pieces between two markers.
inline std::vector<UrlSample> UrlSamples(int count, unsigned seed = 95)
{
  const std::vector<std::string> users = SampleUserNames();
  const std::vector<std::string> pieces = SamplePasswordPieces();
  const std::vector<std::string> rests = {"server/jobs", "server", "host:445/a b", "h"};
  std::mt19937 random(seed);
  std::vector<UrlSample> samples;
  for (int i = 0; i < count; ++i) {
    UrlSample sample;
    sample.user = users[static_cast<std::size_t>(i) % users.size()];
    sample.password = kPasswordMarker;
    const int length = static_cast<int>(random() % 10);
    for (int piece = 0; piece < length; ++piece)
      sample.password += pieces[random() % pieces.size()];
    sample.password += kPasswordMarker;
    sample.rest = rests[random() % rests.size()];
    sample.url = "smb://" + sample.user + ":" + sample.password + "@" + sample.rest;
    sample.shown = "smb://" + sample.user.substr(0, sample.user.find(':')) + ":***@" + sample.rest;
    samples.push_back(std::move(sample));
  }
  return samples;
}

} // namespace VelSysTests
