#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"

#include "VelGenLib/Messages.h"
#include "VelSys/Preferences.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

// A secret store that is there until it is told to go away.
class FlakyStore : public SecretStore {
public:
  explicit FlakyStore(bool* reachable) : mReachable(reachable) {}
  bool Read(const std::string& key, std::string& secret) override
  {
    secret = mSecret;
    return *mReachable;
  }
  bool Write(const std::string& key, const std::string& secret) override
  {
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
  VelSys::GetUserPreferencesDict()->RemoveSubGroup("ServerPreferences");
  return VelSys::GetUserPreferencesDict()->GetGroup("ServerPreferences");
}

TEST(ServerPasswordStore, WithoutASecretServiceKeepsThePasswordForTheSessionAndSaysSoOnce)
{
  // No Qt application and no desktop session bus in the tests: no secret service.
  ServerPasswordStore::SetStoreForTesting(nullptr);
  std::vector<VelGen::UserMessage> messages;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { messages.push_back(m); });

  ServerPasswordStore::Write("first");
  ServerPasswordStore::Write("second");

  EXPECT_TRUE(ServerPasswordStore::IsSessionOnly());
  EXPECT_EQ(ServerPasswordStore::Read(), "second");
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
  QCoreApplication application(argc, argv);
  const char* savedBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = savedBus != nullptr ? savedBus : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/server-link-test-bus", 1);
  ServerPasswordStore::SetStoreForTesting(nullptr);
  std::vector<VelGen::UserMessage> messages;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { messages.push_back(m); });

  ServerPasswordStore::Write("typed");
  const std::string read = ServerPasswordStore::Read();
  const bool sessionOnly = ServerPasswordStore::IsSessionOnly();
  if (savedBus != nullptr)
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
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
  EXPECT_EQ(ServerPasswordStore::Read(), "new");
  EXPECT_EQ(messages.size(), 1u);
}

TEST(ServerPasswordStore, APasswordLeftInThePreferencesMovesToTheSecretStore)
{
  VelSys::PreferencesGroupRef group = FreshServerPreferences();
  group->SetUni16String("Password", VelSys::Uni16StringFromUTF8("old secret"));
  bool reachable = true;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<FlakyStore>(&reachable));

  ServerControl control;

  EXPECT_FALSE(group->HasValue("Password"));
  EXPECT_EQ(ServerPasswordStore::Read(), "old secret");
}

TEST(ServerPasswordStore, SettingThePasswordNeverWritesThePreferences)
{
  VelSys::PreferencesGroupRef group = FreshServerPreferences();
  bool reachable = true;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<FlakyStore>(&reachable));
  ServerControl control;   // not initialised: setting checks nothing on the network

  control.SetPassword("typed");

  EXPECT_FALSE(group->HasValue("Password"));
  EXPECT_EQ(ServerPasswordStore::Read(), "typed");
  // Server and user are created empty, as the preferences window expects them.
  EXPECT_EQ(group->GetValueType("ServerName"), VelSys::kPrefUni16String);
  EXPECT_EQ(group->GetValueType("UserName"), VelSys::kPrefUni16String);
}

} // namespace
