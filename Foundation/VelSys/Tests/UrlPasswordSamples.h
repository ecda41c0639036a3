#pragma once
// URLs with passwords over every kind of user name and password a stored value may hold, for the
// tests of the places that show or write text. Each password begins and ends with kMarker, so a
// test tells that nothing of it is left by looking for the marker: a mask that ends early or
// begins late shows one of them.
#include <random>
#include <utility>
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

// `count` URLs, each user name in turn with a password of random pieces between two markers. With
// `oneLine`, no password holds a line end or "://": the URLs that a text's mask on its way out
// tells apart from the lines and URLs around them (MaskUrlPassword), where a value's mask
// (MaskUrlPasswordInValue) takes any.
inline std::vector<UrlSample> UrlSamples(int count, unsigned seed = 95, bool oneLine = false)
{
  const std::vector<std::string> users = SampleUserNames();
  std::vector<std::string> pieces = SamplePasswordPieces();
  if (oneLine)
    std::erase_if(pieces, [](const std::string& piece) {
      return piece.find_first_of("\r\n") != std::string::npos || piece.find("://") != std::string::npos;
    });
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

// A value of a kind the program puts into a message, with what is to be shown of it: the value
// itself, or for a URL with a password the value with that password masked. A password is
// written between two markers.
struct MessageValue {
  std::string text;
  std::string shown;
  bool password = false;
};

// `count` values of every kind: plain texts and numbers; texts holding "://", ":" and "@" in
// every order, between words of every character class (line ends, blanks, "/", "#", "?", "%",
// quotes, letters beyond ASCII), which hold a password only in the order "://", ":", "@"; URLs
// without a password; and the URLs with passwords of UrlSamples.
inline std::vector<MessageValue> MessageValues(int count, unsigned seed)
{
  const std::vector<std::string> words = {"abc", "Jobs", "12", "-3.5", "1e-09", "0x1F", "a b", "x\ny", "\n", "\r\n",
                                          "/", "#", "?", "%", "\"q\"", "<x>", "\t", "J\xC3\xBCrgen", "\xF0\x9F\x98\x80",
                                          ",", ";", "h", "80/x", "server/jobs", "***", "&amp;", " "};
  const std::vector<std::string> plain = {"abc", "12abc", "-3.5", "1e-09", "Top", "(empty)", "two words", "line\nend"};
  const std::vector<std::string> urls = {"http://h:80/x", "smb://server/jobs", "smb://op@server/x", "ftp://server:21/a b",
                                         "file:///home/op/a.pal", "smb://op@corp@server/x"};
  const std::vector<UrlSample> samples = UrlSamples(count, seed);
  std::mt19937 random(seed);
  const auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  const auto phrase = [&] {
    std::string text;
    for (int n = static_cast<int>(random() % 3); n >= 0; --n)
      text += pick(words);
    return text;
  };
  std::vector<MessageValue> values;
  for (int i = 0; i < count; ++i) {
    MessageValue value;
    switch (random() % 5) {
    case 0: value.text = pick(plain); break;
    case 1: {
      std::vector<std::string> marks = {"://", ":", "@"};
      for (int shuffle = static_cast<int>(random() % 6); shuffle > 0; --shuffle)
        std::swap(marks[random() % 3], marks[random() % 3]);
      const std::string parts[] = {phrase(), phrase(), phrase(), phrase()};
      value.text = parts[0] + marks[0] + parts[1] + marks[1];
      value.password = marks[0] == "://" && marks[1] == ":";
      if (value.password) {
        value.shown = value.text + "***@" + parts[3];
        value.text += kPasswordMarker + parts[2] + kPasswordMarker;
      } else {
        value.text += parts[2];
      }
      value.text += marks[2] + parts[3];
      break;
    }
    case 2: value.text = pick(urls); break;
    default:
      value.text = samples[static_cast<std::size_t>(i)].url;
      value.shown = samples[static_cast<std::size_t>(i)].shown;
      value.password = true;
      break;
    }
    if (!value.password)
      value.shown = value.text;
    values.push_back(std::move(value));
  }
  return values;
}

} // namespace VelSysTests
