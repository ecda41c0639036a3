/*
 * Exercises the password store, which the whole process shares through static functions, and the
 * move of an old password out of the preferences that constructing a ServerControl sets off. Each
 * test installs the store it needs before it touches the password, because the store, like the
 * preferences and the environment, outlives a single test. Where it matters what the user is told,
 * a message sink collects the messages in a local vector to be counted and searched.
 */
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"

#include "VelGenLib/Messages.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Preferences.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <string>
#include <vector>

namespace {

// A secret store that is there until it is told to go away.
class FlakyStore : public SecretStore {
public:
  // The flag is borrowed from the test, which can still flip it after handing the store over by
  // unique_ptr.
  explicit FlakyStore(bool* reachable) : mReachable(reachable) {}
  bool Read(const std::string& key, std::string& secret) override
  {
    // The secret is filled in even when the result is false, so a caller has to go by the result
    // and not by the text.
    secret = mSecret;
    return *mReachable;
  }
  bool Write(const std::string& key, const std::string& secret) override
  {
    // A refused write keeps the former secret, so a stale value stays behind that a test can tell
    // from the new one.
    if (*mReachable)
      mSecret = secret;
    return *mReachable;
  }

private:
  bool* mReachable;
  std::string mSecret;
};

VelSys::PreferencesGroupRef FreshServerPreferences()
{
  VelSys::Preferences::SetMemoryUserSettingsHandler();
  // Removing the group before fetching it drops what an earlier test left, so later HasValue
  // checks see only what the current test and its ServerControl put there.
  VelSys::GetUserPreferencesDict()->RemoveSubGroup("ServerPreferences");
  return VelSys::GetUserPreferencesDict()->GetGroup("ServerPreferences");
}

TEST(ServerPasswordStore, WithoutASecretServiceKeepsThePasswordForTheSessionAndSaysSoOnce)
{
  // No Qt application and no desktop session bus in the tests: no secret service.
  ServerPasswordStore::SetStoreForTesting(nullptr);
  std::vector<VelGen::UserMessage> messages;
  // The vector is declared before the sink that refers to it, so it is destroyed after it.
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { messages.push_back(m); });

  ServerPasswordStore::Write("first");
  ServerPasswordStore::Write("second");

  EXPECT_TRUE(ServerPasswordStore::IsSessionOnly());
  EXPECT_EQ(ServerPasswordStore::Read(), "second");
  // Two writes give one message. The assertion stops the test here otherwise, as the next lines
  // index the vector.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(VelSys::UTF8FromUni16String(messages[0].text).find("session"), std::string::npos);
  // The message never carries the password.
  EXPECT_EQ(VelSys::UTF8FromUni16String(messages[0].text).find("first"), std::string::npos);
}

TEST(ServerPasswordStore, ADesktopStoreThatCannotBeReachedLeavesThePasswordForTheSession)
{
  // A Qt application and a session bus that is not there: the desktop's store is chosen, fails
  // at once, and the password stays in memory.
  int argc = 1;
  char name[] = "ServerPasswordStoreTests";
  char* argv[] = {name, nullptr};
  // Qt keeps references to argc and argv, so both are locals that outlive the application.
  QCoreApplication application(argc, argv);
  const char* savedBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // The value is copied because setenv may invalidate the pointer from getenv. After that the
  // pointer only tells a variable that was unset from one that was set but empty.
  const std::string saved = savedBus != nullptr ? savedBus : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/server-link-test-bus", 1);
  ServerPasswordStore::SetStoreForTesting(nullptr);
  std::vector<VelGen::UserMessage> messages;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { messages.push_back(m); });

  ServerPasswordStore::Write("typed");
  // Both results are taken before the store is replaced below, since afterwards they would
  // describe the replacement.
  const std::string read = ServerPasswordStore::Read();
  const bool sessionOnly = ServerPasswordStore::IsSessionOnly();
  if (savedBus != nullptr)
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // The application ends with this test, so the store chosen while it existed is replaced first.
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());

  EXPECT_EQ(read, "typed");
  EXPECT_TRUE(sessionOnly);
  EXPECT_EQ(messages.size(), 1u);
}

TEST(ServerPasswordStore, FallsBackToTheSessionWhenTheSecretStoreGoesAway)
{
  bool reachable = true;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<FlakyStore>(&reachable));
  std::vector<VelGen::UserMessage> messages;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { messages.push_back(m); });

  ServerPasswordStore::Write("kept");
  EXPECT_EQ(ServerPasswordStore::Read(), "kept");
  EXPECT_FALSE(ServerPasswordStore::IsSessionOnly());
  EXPECT_TRUE(messages.empty());

  reachable = false;
  ServerPasswordStore::Write("new");
  EXPECT_TRUE(ServerPasswordStore::IsSessionOnly());
  // The unreachable store still holds "kept", so reading "new" shows that the password comes from
  // the session.
  EXPECT_EQ(ServerPasswordStore::Read(), "new");
  EXPECT_EQ(messages.size(), 1u);
}

TEST(ServerPasswordStore, APasswordLeftInThePreferencesMovesToTheSecretStore)
{
  VelSys::PreferencesGroupRef group = FreshServerPreferences();
  group->SetUni16String("Password", VelSys::Uni16StringFromUTF8("old secret"));
  bool reachable = true;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<FlakyStore>(&reachable));

  // Construction alone does the move, so the old value has to be in the group before this line.
  ServerControl control;

  EXPECT_FALSE(group->HasValue("Password"));
  EXPECT_EQ(ServerPasswordStore::Read(), "old secret");
}

// A password that an earlier version left in the settings file leaves the file at once, not at
// quit; when the file cannot be rewritten, the user is told that it is still there, and where.
TEST(ServerPasswordStore, APasswordLeftInTheSettingsFileLeavesItAtOnceOrTheUserIsTold)
{
  // mkdtemp overwrites the X characters in place, which needs a writable array.
  char pattern[] = "/tmp/server-link-settings-XXXXXX";
  const std::filesystem::path folder = ::mkdtemp(pattern);
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = savedConfig != nullptr ? savedConfig : "";
  // Set before the settings handler is installed in the loop, so that the settings are looked up
  // under the temporary folder.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::filesystem::path file = folder / "ServerLinkTest" / "Preferences.conf";
  std::filesystem::create_directories(file.parent_path());
  const auto fileText = [&file] {
    std::ifstream input(file);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
  };
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // first pass. It is written once, and the second pass starts from what the first left.
  std::ofstream(file) << "VelSysPreferences 1\ngroup \"ServerPreferences\" {\n  text \"Password\" \"old secret\"\n"
                         "  text \"ServerName\" \"press\"\n}\n";
  bool reachable = true;

  // The order matters: the failing pass leaves the password in the file, and the second pass needs
  // it there to move it.
  for (const bool diskFull : {true, false}) {
    SCOPED_TRACE(diskFull ? "the disk is full" : "the file can be written");
    VelSys::Preferences::SetStandardUserSettingsHandler("ServerLinkTest");
    // A new, empty store for each pass, so "old secret" in the second pass cannot be left over
    // from the first.
    ServerPasswordStore::SetStoreForTesting(std::make_unique<FlakyStore>(&reachable));
    std::vector<std::string> messages;
    VelGen::ScopedMessageSink sink(
        [&](const VelGen::UserMessage& m) { messages.push_back(VelSys::UTF8FromUni16String(m.text)); });
    {
      // Declared before the control and so destroyed after it: the fault covers both construction
      // and destruction of the control, and is over before the checks read the file.
      std::optional<VelSys::Testing::ScopedFileWriteFault> fault;
      if (diskFull)
        fault.emplace(VelSys::Testing::FileWriteFault::NoSpace);
      ServerControl control;
    }
    EXPECT_EQ(ServerPasswordStore::Read(), "old secret");
    // The neighbouring setting must survive in both cases, whether the rewrite fails or succeeds.
    EXPECT_NE(fileText().find("press"), std::string::npos);
    if (diskFull) {
      EXPECT_NE(fileText().find("old secret"), std::string::npos);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("password"), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(std::strerror(ENOSPC)), std::string::npos) << messages[0];
      EXPECT_EQ(messages[0].find("old secret"), std::string::npos) << "the message never holds the password";
    } else {
      EXPECT_EQ(fileText().find("old secret"), std::string::npos);
      EXPECT_TRUE(messages.empty());
    }
    VelSys::Preferences::RemoveUserSettingsHandler(); // forgotten unsaved, as if the program ended
  }
  if (savedConfig != nullptr)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(folder);
}

TEST(ServerPasswordStore, SettingThePasswordNeverWritesThePreferences)
{
  VelSys::PreferencesGroupRef group = FreshServerPreferences();
  bool reachable = true;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<FlakyStore>(&reachable));
  ServerControl control;   // not initialised: setting checks nothing on the network

  control.SetPassword("typed");

  // The key must be absent altogether, not merely empty, unlike the server and user names below.
  EXPECT_FALSE(group->HasValue("Password"));
  EXPECT_EQ(ServerPasswordStore::Read(), "typed");
  // Server and user are created empty, as the preferences window expects them.
  EXPECT_EQ(group->GetValueType("ServerName"), VelSys::kPrefUni16String);
  EXPECT_EQ(group->GetValueType("UserName"), VelSys::kPrefUni16String);
}

} // namespace
