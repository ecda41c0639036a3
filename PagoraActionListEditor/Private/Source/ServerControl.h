#pragma once
// The program's one view of the workflow server: the configured server, user and password,
// whether the middleware could be set up, which server the program is connected to and
// whether the user is logged on. Used on the main thread; a check runs on a worker thread of its
// own, so that no server name or server holds the user interface.
#include "VelSys/Broadcaster.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Logon_TProxy;

namespace VelSys {
class FileSpec;
class FileSpecURL;
class Timer;
} // namespace VelSys

// Broadcasts 'modc' whenever the state changes: when a check starts to connect, after every
// check, and when a call to the server finds it gone.
class ServerControl : public VelSys::Broadcaster {
public:
  static constexpr std::chrono::milliseconds kConnectionTimeLimit{5000};
  // How often a server that was not reached is tried again.
  static constexpr std::chrono::milliseconds kRetryInterval{5000};

  using RegistrationFunction = bool (*)();

  // What the last check or the last call to the server found, as the operator is told it.
  enum class ConnectionState {
    kNoServer,     // no server name is set
    kNoUser,       // no user name is set
    kNotReached,   // the server did not answer, the middleware could not be set up, or the
                   // server text is no server name
    kLogOnRefused, // the server answered and refused the log-on
    kLoggedIn,
    kConnecting,   // a check runs for settings that have no outcome yet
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
  // (Re)connects, logs on when needed and publishes the outcome; never throws and returns at
  // once. The check runs on a worker thread and its outcome is published from the main loop;
  // meanwhile the state is kConnecting, unless the program is logged on and nothing changed.
  // Without a server, a user or the middleware there is nothing to reach: the outcome is
  // published at once. A check asked for while one runs is that one; when the settings changed
  // since it started, another follows it.
  void CheckConnection();
  bool IsChecking() const { return mChecking; }
  // Waits until no check runs and publishes what the last one found (tests; there is no main
  // loop in theirs).
  void WaitForCheck();
  // Ends a running check without waiting for its server (its waits end within a few
  // milliseconds) and publishes nothing of it; the retries stop. The program calls it as it
  // ends, before anything the check works with goes at exit. The shown state stays as it was;
  // a later CheckConnection starts anew.
  void StopChecking();
  // The connection test: the server's name resolves and the server answers TCP on its port,
  // both within the time limit, takes the test text, and accepts a middleware connection in two
  // attempts. Blocks the caller.
  bool CanTryToLogIn() const;

  // The user as the log-on service knows it: "user@host" (the server without its port) unless it
  // holds an at sign.
  std::string GetUserName() const;
  // The server of the log-on connection: empty while the server named is not reached.
  const std::string& GetConnectedServer() const { return mConnectedServer; }
  // The server that every server window works with: the one named while it answers (logged
  // on or refusing the log-on), else none, never the one named before; the server manager
  // follows it.
  std::string WindowServer() const;
  std::string GetServer() const { return mServer; }
  bool IsLoggedIn() const { return mLoggedIn; }
  bool IsInitialized() const { return mInitialized; }
  ConnectionState GetConnectionState() const { return mState; }
  // The server answered the last check or call (logged on, or the log-on refused).
  bool IsServerAnswering() const;
  // The log-on was refused while no password is known: none was entered in this run, and
  // without a secret store none was kept from an earlier one. The operator enters it again.
  bool IsPasswordNeeded() const;

  // Whether the operator has been told the outcome of the last check since the server, user or
  // password last changed; windows that would say it again stay quiet. Connecting is no
  // outcome: it is never noted.
  bool IsStateTold() const;
  void NoteStateTold();

  // Whether the text names a server as the connection takes it: a host name or an IPv4 address,
  // "[IPv6 address]" or a bare IPv6 address, each but the bare one with ":port" or without. A URL,
  // a user ("user@host"), a path, blanks or letters a host name cannot hold are no server name:
  // such a text is never looked up nor sent anywhere, since it may carry a password.
  static bool IsServerName(const std::string& text);
  // The text with the password of a URL or of a "user:password@host" in it hidden, as it may be
  // shown: "afp://joe:***@press", "joe:***@press".
  static std::string MaskServerPassword(const std::string& text);

  // The server text is "host" or "host:port". Each checks the connection when the value differs.
  // A server text that is no server name is never looked up: the state is "not reached" at once,
  // and the operator is told once in an alert that names it masked. SetPassword keeps the
  // password in the secret store, never in the preferences.
  void SetServer(const std::string& server);
  void SetUser(const std::string& user);
  void SetPassword(const std::string& password);

  // The server's data folder as an "smb" URL with the user name (never the password); invalid
  // on any failure, and without a call while the server is being connected or was not reached.
  VelSys::FileSpecURL GetDataCustomFolder() const;
  // Local folders below the mounted data folder; invalid when it is not mounted. Their
  // existence is not tested.
  VelSys::FileSpec GetActionListFolder() const;
  VelSys::FileSpec GetRuleSheetFolder() const;

  // Broadcasts 'modc'.
  void NotifyModelChanged();

  // Settings for tests. The port of the connection test and the middleware (0: the
  // middleware's default, 8088 unless changed); the time limit of the connection test's name
  // look-up and TCP connection and of each middleware connection attempt; how often a server
  // not reached is tried again; the registration functions that Initialize calls in order.
  void SetServerPort(unsigned short port) { mPort = port; }
  unsigned short GetServerPort() const;
  void SetConnectionTimeLimit(std::chrono::milliseconds limit) { mTimeLimit = limit; }
  void SetRetryInterval(std::chrono::milliseconds interval);
  void SetRegistrationFunctions(std::vector<RegistrationFunction> functions);
  // Drops the log-on connection and forgets the connected server and the outcome (and what was
  // told of them), as a fresh start has them; the settings stay.
  void ForgetConnection();

private:
  struct Check;
  enum class Report { kNone, kReached, kNotReached };

  VelSys::FileSpec GetDataSubFolder(const char* name) const;
  // Starts a check unless one runs. A quiet one (a retry) leaves the shown state as it is.
  void StartCheck(bool quiet);
  // Runs the check and hands it over to the main loop; on the worker thread.
  void RunCheck(Check* check);
  void ShowConnecting();
  // Main loop: publishes a finished check, then follows what calls to the server found.
  void PublishFinishedCheck();
  void FollowServerReports();
  // Tells the server manager the server that the windows work with and broadcasts 'modc'.
  void Publish();
  void UpdateRetry();
  // Tells the operator once, in an alert, that the server text is no server name.
  void TellNoServerName();
  // From any thread: a call to the server reached it or not.
  void NoteServerReport(const std::string& server, bool reached);
  static void ForwardServerReport(const std::string& server, bool reached);

  std::string mServer;
  std::string mConnectedServer;
  std::string mUser;
  std::string mPassword;
  bool mInitialized = false;
  bool mLoggedIn = false;
  ConnectionState mState = ConnectionState::kNoServer;
  unsigned mSettingsChanges = 0; // changes of server, user or password
  unsigned mPublishedSettings = ~0u; // the settings of the last published outcome
  // What the operator was last told: the state and the settings it was told for; none yet.
  ConnectionState mToldState = ConnectionState::kLoggedIn;
  unsigned mToldSettings = ~0u;
  // The server text that is no server name, told to the operator; empty when none was.
  std::string mToldNoServerName;
  std::unique_ptr<Logon_TProxy> mLogonProxy;

  unsigned short mPort = 0;
  std::chrono::milliseconds mTimeLimit = kConnectionTimeLimit;
  std::vector<RegistrationFunction> mRegistrationFunctions;

  // The running check. The worker hands its outcome over under the lock and starts the publish
  // timer; the main loop takes it from there.
  bool mChecking = false;
  bool mCheckAgain = false;
  unsigned mCheckedSettings = 0;
  std::thread mWorker;
  std::atomic<bool> mAbort{false}; // ends the worker's waits at destruction
  std::mutex mHandOverMutex;       // guards the three below
  std::unique_ptr<Check> mFinished;
  std::string mReportedServer;     // the configured server, for the reports of other threads
  Report mReport = Report::kNone;
  std::unique_ptr<VelSys::Timer> mPublishTimer;
  std::unique_ptr<VelSys::Timer> mRetryTimer;
};
