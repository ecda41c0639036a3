#include "VelSys/Debug.h"
#include "VelSys/Tests/UrlPasswordSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
  std::string text, detail, file;
  int line;
};

class RecordingAssertListener : public VelSys::AssertListener {
public:
  bool assertTriggered(const char* text, const char* detail, int line, const char* file, bool* ignore) override
  {
    calls.push_back({text, detail, file, line});
    if (ignoreFromNowOn && ignore)
      *ignore = true;
    return answer;
  }
  std::vector<Call> calls;
  bool answer = false;
  bool ignoreFromNowOn = false;
};

// Installs a listener for one test and puts the previous one back.
class ScopedAssertListener {
public:
  explicit ScopedAssertListener(VelSys::AssertListener* listener) : mPrevious(VelSys::setAssertListener(listener)) {}
  ~ScopedAssertListener() { VelSys::setAssertListener(mPrevious); }

private:
  VelSys::AssertListener* mPrevious;
};

void FailTwice()
{
  for (int i = 0; i < 2; ++i)
    VELSYS_ASSERT_MSG(i < 0, "negative expected");
}

} // namespace

TEST(Assertion, WithoutAListenerPrintsTheAssertionOnStandardOutputAndAnswersTrue)
{
  ScopedAssertListener none(nullptr);
  testing::internal::CaptureStdout();
  const bool answer = VelSys::ReportAssertion("index < count", "index out of range", 42, "List.cpp", nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "**** ASSERT : index < count (\"List.cpp\" at line 42)\n\tindex out of range\n");
  EXPECT_TRUE(answer);

  testing::internal::CaptureStdout();
  const bool empty = VelSys::ReportAssertion(nullptr, nullptr, 7, nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "**** ASSERT :  (\"\" at line 7)\n\t\n");
  EXPECT_TRUE(empty);
}

TEST(Assertion, MacroHandsTheFailureToTheListenerUntilTheSiteIsIgnored)
{
  RecordingAssertListener listener;
  listener.ignoreFromNowOn = true;
  ScopedAssertListener installed(&listener);
  EXPECT_EQ(VelSys::getAssertListener(), &listener);

  FailTwice();
#ifdef NDEBUG
  EXPECT_TRUE(listener.calls.empty());
#else
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0].text, "i < 0");
  EXPECT_EQ(listener.calls[0].detail, "negative expected");
  EXPECT_NE(listener.calls[0].file.find("DebugTests.cpp"), std::string::npos);
  EXPECT_GT(listener.calls[0].line, 0);
#endif
}

TEST(Assertion, ListenerAnswerIsPassedOnAndBreakingWithoutADebuggerDoesNotStopTheProgram)
{
  RecordingAssertListener listener;
  ScopedAssertListener installed(&listener);
  bool ignored = false;
  listener.answer = true;
  EXPECT_TRUE(VelSys::ReportAssertion("a", "b", 1, "f", &ignored));
  listener.answer = false;
  EXPECT_FALSE(VelSys::ReportAssertion("a", "b", 1, "f", &ignored));

  listener.answer = true;
  VELSYS_ASSERT(sizeof(int) == 0); // breaks only under a debugger
  ignored = true;
  EXPECT_FALSE(VelSys::ReportAssertion("a", "b", 1, "f", &ignored));
}

TEST(Debug, FormatsLikePrintfAndHandsTheTextToTheHandler)
{
  struct Received {
    std::vector<std::string> texts;
  } received;
  VelSys::setDebugHandler(
      [](void* userData, const char* text) { static_cast<Received*>(userData)->texts.push_back(text); }, &received);
  VelSys::debug("Catch Severe Error: %s!", "boom");
  VelSys::debug("%d of %s", 3, "lists");
  VelSys::debug("Catch Severe Error");
  // Whatever the handler does with it, a URL's password is not in it.
  VelSys::debug("cannot reach %s", "smb://op:p w\"<>@server/jobs");
  VelSys::setDebugHandler(nullptr, nullptr);
  EXPECT_EQ(received.texts, (std::vector<std::string>{"Catch Severe Error: boom!", "3 of lists", "Catch Severe Error",
                                                      "cannot reach smb://op:***@server/jobs"}));
}

TEST(Debug, WithoutAHandlerWritesOneLineToStandardError)
{
  VelSys::setDebugHandler(nullptr, nullptr);
  testing::internal::CaptureStderr();
  VelSys::debug("invalid color %d", 5);
  VelSys::debug("already ended\n");
  VelSys::debug("cannot reach %s", "smb://op:p w\t@server/jobs");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "invalid color 5\nalready ended\ncannot reach smb://op:***@server/jobs\n");
}

// Whatever goes to standard error passes the masking on its way out, whoever wrote the text:
// URLs over every kind of user name and password on one line, alone, in a message and in lines
// below it.
TEST(Debug, NothingOfAPasswordReachesStandardError)
{
  VelSys::setDebugHandler(nullptr, nullptr);
  for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(300, 95, true)) {
    testing::internal::CaptureStderr();
    VelSys::WriteToStandardError(sample.url);
    VelSys::WriteToStandardError("Converted 3 of 4 lists.\nlists/a.pal: Folder holds " + sample.url +
                                 "\nlists/b.pal: left as it was\n");
    VelSys::debug("cannot reach %s: refused", sample.url.c_str());
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_EQ(written.find(VelSysTests::kPasswordMarker), std::string::npos) << written;
    ASSERT_EQ(written.rfind(sample.shown + "\n", 0), 0u) << written;
  }
}
