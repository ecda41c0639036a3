/*
 * Checks how messages reach a sink: a ScopedMessageSink is installed for its lifetime, receives
 * severity, volatility and text, and hands back to the one before it when it is destroyed. With an
 * empty sink installed, the text goes to standard error instead.
 */
#include "VelGenLib/Messages.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Messages, GoToTheInstalledSinkWithSeverityAndVolatility)
{
  std::vector<VelGen::UserMessage> shown;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { shown.push_back(m); });
  VelGen::ShowInfoMessage(3, 0, "Error : File may be damaged");
  VelGen::message(4, 1, u"invalid separation name");
  // The bytes C3 A9 are UTF-8 for one character, so the sink must receive a single U+00E9 and not
  // two characters.
  VelGen::ShowInfoMessage(3, 0, "Caf\xC3\xA9");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].severity, 3);
  EXPECT_EQ(shown[0].volatility, 0);
  EXPECT_EQ(shown[0].text, u"Error : File may be damaged");
  EXPECT_EQ(shown[1].severity, 4);
  EXPECT_EQ(shown[1].volatility, 1);
  EXPECT_EQ(shown[1].text, u"invalid separation name");
  EXPECT_EQ(shown[2].text, u"Caf\u00E9");
}

TEST(Messages, PutThePreviousSinkBackAfterAScopedOne)
{
  int outer = 0, inner = 0;
  VelGen::ScopedMessageSink first([&](const VelGen::UserMessage&) { ++outer; });
  {
    VelGen::ScopedMessageSink second([&](const VelGen::UserMessage&) { ++inner; });
    VelGen::message(4, 1, "one");
  }
  VelGen::message(4, 1, "two");
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 1);
}

TEST(Messages, LetASinkSendAnotherMessage)
{
  int count = 0;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) {
    // Only the first call sends again; without this count the sink would call itself without end.
    if (++count == 1)
      VelGen::message(m.severity, m.volatility, "again");
  });
  VelGen::message(3, 0, "first");
  EXPECT_EQ(count, 2);
}

TEST(Messages, GoToTheDiagnosticOutputWithoutASink)
{
  VelGen::ScopedMessageSink none{VelGen::MessageSink()};
  testing::internal::CaptureStderr();
  VelGen::ShowInfoMessage(3, 0, "nobody listens");
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("nobody listens"), std::string::npos);
}
