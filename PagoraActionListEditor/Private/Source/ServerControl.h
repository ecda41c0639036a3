#pragma once
// The program's one view of the workflow server: the configured server, user and password,
// whether the middleware could be set up, which server the program is connected to and
// whether the user is logged on. Main thread only; a check blocks for the connection test and
// the middleware calls.
#include "VelSys/Broadcaster.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class Logon_TProxy;

namespace VelSys {
class FileSpec;
class FileSpecURL;
} // namespace VelSys

// Broadcasts 'modc' after every check.
class ServerControl : public VelSys::Broadcaster {
public:
  static constexpr std::chrono::milliseconds kConnectionTimeLimit{5000};

  using RegistrationFunction = bool (*)();

  // The outcome of the last check, as the operator is told it.
  enum class ConnectionState {
    kNoServer,     // no server name is set
    kNoUser,       // no user name is set
    kNotReached,   // the server did not answer (or the middleware could not be set up)
    kLogOnRefused, // the server answered and refused the log-on
    kLoggedIn,
  };

  // The process's connection, made on first use.
  static ServerControl* Instance();

  // Reads the server and user from the "ServerPreferences" group and the password from the
  // secret store. The program uses Instance(); tests make their own.
  ServerControl();
  ServerControl(const ServerControl&) = delete;
  ServerControl& operator=(const ServerControl&) = delete;
  ~ServerControl() override;

  // Registers the middleware classes (stopping at the first failure), then checks.
  void Initialize();
  // (Re)connects, logs on when needed and publishes the outcome; never throws.
  void CheckConnection();
  // The connection test: the server answers TCP on its port within the time limit, takes
  // the test text, and accepts a middleware connection in two attempts.
  bool CanTryToLogIn() const;

  // The user as the log-on service knows it: "user@host" (the server without its port) unless it
  // holds an at sign.
  std::string GetUserName() const;
  const std::string& GetConnectedServer() const { return mConnectedServer; }
  std::string GetServer() const { return mServer; }
  bool IsLoggedIn() const { return mLoggedIn; }
  bool IsInitialized() const { return mInitialized; }
  ConnectionState GetConnectionState() const { return mState; }

  // Whether the operator has been told the outcome of the last check since the server, user or
  // password last changed; windows that would say it again stay quiet.
  bool IsStateTold() const;
  void NoteStateTold();

  // The server text is "host" or "host:port". Each checks the connection when the value differs. SetPassword keeps the password in
  // the secret store, never in the preferences.
  void SetServer(const std::string& server);
  void SetUser(const std::string& user);
  void SetPassword(const std::string& password);

  // The server's data folder as an "smb" URL with the user name (never the password); invalid
  // on any failure.
  VelSys::FileSpecURL GetDataCustomFolder() const;
  // Local folders below the mounted data folder; invalid when it is not mounted. Their
  // existence is not tested.
  VelSys::FileSpec GetActionListFolder() const;
  VelSys::FileSpec GetRuleSheetFolder() const;

  // Broadcasts 'modc'.
  void NotifyModelChanged();

  // Settings for tests. The port of the connection test and the middleware (0: the
  // middleware's default, 8088 unless changed); the time limit of the connection test's TCP
  // connection and of each middleware connection attempt; the registration functions that
  // Initialize calls in order.
  void SetServerPort(unsigned short port) { mPort = port; }
  unsigned short GetServerPort() const;
  void SetConnectionTimeLimit(std::chrono::milliseconds limit) { mTimeLimit = limit; }
  void SetRegistrationFunctions(std::vector<RegistrationFunction> functions);
  // Drops the log-on connection and forgets the connected server and the outcome, as a fresh
  // start has them; the settings stay.
  void ForgetConnection();

private:
  VelSys::FileSpec GetDataSubFolder(const char* name) const;

  std::string mServer;
  std::string mConnectedServer;
  std::string mUser;
  std::string mPassword;
  bool mInitialized = false;
  bool mLoggedIn = false;
  ConnectionState mState = ConnectionState::kNoServer;
  unsigned mSettingsChanges = 0; // changes of server, user or password
  // What the operator was last told: the state and the settings it was told for; none yet.
  ConnectionState mToldState = ConnectionState::kLoggedIn;
  unsigned mToldSettings = ~0u;
  std::unique_ptr<Logon_TProxy> mLogonProxy;

  unsigned short mPort = 0;
  std::chrono::milliseconds mTimeLimit = kConnectionTimeLimit;
  std::vector<RegistrationFunction> mRegistrationFunctions;
};
