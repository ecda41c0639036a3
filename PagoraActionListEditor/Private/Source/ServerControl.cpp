#include "Private/Source/ServerControl.h"

#include "PanelKitLib/HalixServerManager.h"
#include "Private/Source/ServerPasswordStore.h"
#include "Private/Source/SettingsSaving.h"

#include "CFS/Server/CFS_TProxy.h"
#include "EventPostLib/EventBrokerClient.h"
#include "Middleware/QMRegistration.h"
#include "ServerProxies/Logon_TProxy.h"
#include "ServerProxies/QueryFilterRegistration.h"

#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TString.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TSocket.h"
#include "QMTypes/QM_TURL.h"
#include "QMTypes/QM_TUserInfo.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Preferences.h"
#include "VelSys/Timer.h"
#include "VelSys/UrlMasking.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

const char* const kPreferencesGroup = "ServerPreferences";
const char* const kServerNameKey = "ServerName";
const char* const kUserNameKey = "UserName";
// Where earlier versions kept the password in the clear; moved to the secret store on sight.
const char* const kPasswordKey = "Password";

const char kTestText[] = "ConnectionTest";
const int kMiddlewareAttempts = 2;
const char* const kDataFolderResource = "/Resources/qm_data_custom_v010/RootDirectory/";

// Set on the thread that runs a check: what its own calls find is the check's outcome, not a
// report of another call.
thread_local bool tInCheck = false;

std::string ReadServerPreference(VelSys::PreferencesGroup& group, const char* key)
{
  if (group.GetValueType(key) != VelSys::kPrefUni16String)
    group.SetUni16String(key, Uni16String());
  return VelSys::UTF8FromUni16String(group.GetUni16String(key));
}

std::string ReadPassword(VelSys::PreferencesGroup& group)
{
  if (group.HasValue(kPasswordKey)) {
    const Uni16String stored = group.GetUni16String(kPasswordKey);
    if (!stored.empty())
      ServerPasswordStore::Write(VelSys::UTF8FromUni16String(stored));
    group.RemoveValue(kPasswordKey);
    // Out of the file now rather than at quit; the operator is told when it stays there.
    SettingsSaving::SaveWithoutOldPassword();
  }
  return ServerPasswordStore::Read();
}

// A host name or an IPv4 address: dot-separated labels of letters, digits, "-" and "_" (which
// some sites' names hold), a final dot allowed.
bool IsHostName(std::string_view host)
{
  if (!host.empty() && host.back() == '.')
    host.remove_suffix(1);
  if (host.empty() || host.size() > 253)
    return false;
  std::size_t label = 0;
  for (const char c : host) {
    if (c == '.') {
      if (label == 0)
        return false;
      label = 0;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      if (++label > 63)
        return false;
    } else {
      return false;
    }
  }
  return label > 0;
}

// An IPv6 address, with a zone ("%eth0") or without.
bool IsIPv6Address(std::string_view text)
{
  const std::size_t percent = text.find('%');
  if (percent != std::string_view::npos) {
    const std::string_view zone = text.substr(percent + 1);
    if (zone.empty() || !IsHostName(zone) || zone.find('.') != std::string_view::npos)
      return false;
    text = text.substr(0, percent);
  }
  in6_addr address{};
  return !text.empty() && text.size() < INET6_ADDRSTRLEN && inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

bool IsPort(std::string_view text)
{
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const unsigned long port = std::stoul(std::string(text));
  return port > 0 && port <= 65535;
}

// The middleware's socket exceptions: the server went away rather than answering.
bool IsConnectionFailure(const QM_EException& exception)
{
  const char* name = exception.ClassName();
  return name && std::string_view(name).find("Socket") != std::string_view::npos;
}

// "user@host" (the server without its port) unless the user holds an at sign.
std::string LogOnName(const std::string& user, const std::string& server)
{
  if (user.find('@') != std::string::npos)
    return user;
  // Accounts are named after the server's host: a port in the server text is no part of it.
  std::string host = server;
  try {
    unsigned short port = 0;
    QMM_Protocol::SplitServer(server, 0, host, port);
  } catch (...) {
    host = server;
  }
  return user + "@" + host;
}

// The connection test; blocks the calling thread for at most the limit for the name and the
// connection and twice the limit for the middleware.
bool ConnectionTest(const std::string& server, const std::string& user, unsigned short portOverride,
                    std::chrono::milliseconds timeLimit)
{
  // A text that is no server name may carry a password: it is never looked up.
  if (server.empty() || user.empty() || !ServerControl::IsServerName(server))
    return false;
  try {
    // "host:port" names a port of its own; a port set for the connection overrides it, as it
    // does for the middleware's clients. A malformed text throws.
    std::string host;
    unsigned short port = 0;
    QMM_Protocol::SplitServer(server, portOverride, host, port, QMM_TClient::DefaultPort());
    const auto limit = static_cast<unsigned>(timeLimit.count());
    {
      // Every address in order, name look-up included, within the one limit.
      QM_TSocket socket;
      socket.Connect(host, port, limit);
      socket.SetTimeout(limit);
      socket.Write(kTestText, sizeof kTestText - 1);
      socket.Close();
    }
    QMM_TClient client;
    client.SetConnectionAttempts(kMiddlewareAttempts);
    client.SetTimeouts(limit, limit);
    client.Connect(QM_TString(host), port);
    return true;
  } catch (...) {
    return false;
  }
}

bool RegisterProgramTypes() { return __QM_INITIALIZATION_FUNCTION_qmtypes__(); }
bool RegisterMiddleware() { return __QM_INITIALIZATION_FUNCTION_QMMWare__(); }
bool RegisterTicketTypes() { return __QM_INITIALIZATION_FUNCTION_Ticket__(); }
bool RegisterQueryFilters() { return __QM_INITIALIZATION_FUNCTION_bsclientplugin__(); }
bool RegisterEventBroker() { return __QM_INITIALIZATION_FUNCTION_EventPostLib__(); }

// The connections that hear what the middleware's calls find.
struct ReportListeners {
  std::mutex mutex;
  std::vector<ServerControl*> controls;
};

ReportListeners& Listeners()
{
  static auto* listeners = new ReportListeners; // calls may report while statics go away
  return *listeners;
}

} // namespace

// What a check works with, and what it found.
struct ServerControl::Check {
  std::string server;
  std::string user;
  std::string password;
  unsigned short port = 0;
  std::chrono::milliseconds timeLimit{0};
  std::string applicationName;
  unsigned settings = 0;
  bool quiet = false; // a retry
  std::unique_ptr<Logon_TProxy> logonProxy;
  std::string connectedServer;

  bool loggedIn = false;
  ConnectionState state = ConnectionState::kNotReached;

  // The connection test, the log-on proxy and the log-on; on the worker thread.
  void Run();
};

void ServerControl::Check::Run()
{
  loggedIn = false;
  state = ConnectionState::kNotReached;
  try {
    if (!ConnectionTest(server, user, port, timeLimit))
      return;
    if (!logonProxy) {
      connectedServer.clear();
      try {
        logonProxy = std::make_unique<Logon_TProxy>(server.c_str(), port);
        connectedServer = server;
      } catch (...) {
        logonProxy.reset();
      }
    }
    if (!logonProxy)
      return;
    try {
      loggedIn = logonProxy->CurrentID().GetUserName().str() == user;
    } catch (...) {
      loggedIn = false;
    }
    if (!loggedIn) {
      try {
        logonProxy->Logon(QM_TString(LogOnName(user, server)), QM_TString(password));
        loggedIn = true;
      } catch (const QM_EException& exception) {
        loggedIn = false;
        if (!IsConnectionFailure(exception))
          state = ConnectionState::kLogOnRefused;
      } catch (...) {
        loggedIn = false;
      }
    }
    if (loggedIn) {
      state = ConnectionState::kLoggedIn;
      try {
        logonProxy->SetApplicationName(QM_TString(applicationName));
      } catch (...) {
      }
    }
  } catch (...) {
    loggedIn = false;
    state = ConnectionState::kNotReached;
  }
}

ServerControl* ServerControl::Instance()
{
  static ServerControl instance;
  return &instance;
}

ServerControl::ServerControl()
    : mRegistrationFunctions{&RegisterProgramTypes, &RegisterMiddleware, &RegisterTicketTypes,
                             &RegisterQueryFilters, &RegisterEventBroker},
      mPublishTimer(std::make_unique<VelSys::Timer>(0.0)),
      mRetryTimer(std::make_unique<VelSys::Timer>(kRetryInterval.count() / 1000.0))
{
  VelSys::PreferencesGroupRef group = VelSys::GetUserPreferencesDict()->GetGroup(kPreferencesGroup);
  mServer = ReadServerPreference(*group, kServerNameKey);
  mUser = ReadServerPreference(*group, kUserNameKey);
  mPassword = ReadPassword(*group);
  mReportedServer = mServer;

  mPublishTimer->SetTask([this] {
    mPublishTimer->Stop();
    PublishFinishedCheck();
    FollowServerReports();
  });
  mRetryTimer->SetTask([this] {
    if (!mChecking && mState == ConnectionState::kNotReached)
      StartCheck(true);
    UpdateRetry();
  });
  std::lock_guard<std::mutex> lock(Listeners().mutex);
  Listeners().controls.push_back(this);
  QMM_TClient::SetReachObserver(&ForwardServerReport);
}

ServerControl::~ServerControl()
{
  {
    std::lock_guard<std::mutex> lock(Listeners().mutex);
    auto& controls = Listeners().controls;
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
  }
  StopChecking();
  mPublishTimer.reset();
  mRetryTimer.reset();
}

void ServerControl::StopChecking()
{
  mAbort = true;
  if (mWorker.joinable())
    mWorker.join();
  mAbort = false;
  mPublishTimer->Stop();
  mRetryTimer->Stop();
  std::unique_ptr<Check> found;
  {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    found = std::move(mFinished);
    mReport = Report::kNone;
  }
  // The log-on connection serves the next check, as after a published one.
  if (found) {
    mLogonProxy = std::move(found->logonProxy);
    mConnectedServer = found->connectedServer;
  }
  mChecking = false;
  mCheckAgain = false;
}

void ServerControl::SetRegistrationFunctions(std::vector<RegistrationFunction> functions)
{
  mRegistrationFunctions = std::move(functions);
}

void ServerControl::SetRetryInterval(std::chrono::milliseconds interval)
{
  mRetryTimer->SetInterval(interval.count() / 1000.0);
}

void ServerControl::ForgetConnection()
{
  WaitForCheck();
  mRetryTimer->Stop();
  mLogonProxy.reset();
  mConnectedServer.clear();
  mLoggedIn = false;
  mState = ConnectionState::kNoServer;
  mPublishedSettings = ~0u;
  mToldSettings = ~0u;
  mToldNoServerName.clear();
}

unsigned short ServerControl::GetServerPort() const
{
  return mPort != 0 ? mPort : QMM_TClient::DefaultPort();
}

void ServerControl::Initialize()
{
  bool succeeded = true;
  for (RegistrationFunction function : mRegistrationFunctions) {
    try {
      succeeded = function();
    } catch (...) {
      succeeded = false;
    }
    if (!succeeded)
      break;
  }
  mInitialized = succeeded;
  CheckConnection();
}

void ServerControl::CheckConnection() { StartCheck(false); }

void ServerControl::StartCheck(bool quiet)
{
  if (mChecking) {
    // The running check works with settings that changed since: another follows it.
    const bool settingsChanged = mCheckedSettings != mSettingsChanges;
    if (settingsChanged)
      mCheckAgain = true;
    // Asked for during a retry, which shows nothing, the check says it connects.
    if (!quiet && (settingsChanged || mState == ConnectionState::kNotReached))
      ShowConnecting();
    return;
  }
  // A connection to another server than the one named is no connection any more.
  if (mServer != mConnectedServer) {
    mLogonProxy.reset();
    mConnectedServer.clear();
  }
  const bool noServerName = !mServer.empty() && !IsServerName(mServer);
  if (!mInitialized || mServer.empty() || mUser.empty() || noServerName) {
    // Nothing to reach: said at once. A text that is no server name may carry a password: it
    // is never looked up.
    mLoggedIn = false;
    mState = mServer.empty() ? ConnectionState::kNoServer
             : noServerName  ? ConnectionState::kNotReached
             : mUser.empty() ? ConnectionState::kNoUser
                             : ConnectionState::kNotReached;
    mPublishedSettings = mSettingsChanges;
    Publish();
    UpdateRetry();
    if (noServerName)
      TellNoServerName();
    return;
  }

  auto check = std::make_unique<Check>();
  check->server = mServer;
  check->user = mUser;
  check->password = mPassword;
  check->port = mPort;
  check->timeLimit = mTimeLimit;
  check->applicationName = VelSys::UTF8FromUni16String(VelSys::FileSupport::GetApplicationName());
  check->settings = mSettingsChanges;
  check->quiet = quiet;
  check->logonProxy = std::move(mLogonProxy);
  check->connectedServer = mConnectedServer;
  mChecking = true;
  mCheckedSettings = mSettingsChanges;
  // Logged on with the same settings, the program stays so until the check says otherwise.
  if (!quiet && !(mState == ConnectionState::kLoggedIn && mPublishedSettings == mSettingsChanges))
    ShowConnecting();
  Check* running = check.release();
  try {
    mWorker = std::thread([this, running] {
      QM_TSocket::SetAbortFlagOfThread(&mAbort);
      RunCheck(running);
    });
  } catch (const std::system_error&) {
    RunCheck(running); // no thread to be had: here, then
  }
}

void ServerControl::RunCheck(Check* check)
{
  std::unique_ptr<Check> owned(check);
  tInCheck = true;
  owned->Run();
  tInCheck = false;
  {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    mFinished = std::move(owned);
  }
  mPublishTimer->Start();
}

void ServerControl::ShowConnecting()
{
  if (mState == ConnectionState::kConnecting)
    return;
  mLoggedIn = false;
  mState = ConnectionState::kConnecting;
  Publish();
}

void ServerControl::WaitForCheck()
{
  while (mChecking) {
    if (mWorker.joinable())
      mWorker.join();
    mPublishTimer->Stop();
    PublishFinishedCheck();
  }
  FollowServerReports();
}

void ServerControl::PublishFinishedCheck()
{
  std::unique_ptr<Check> found;
  {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    found = std::move(mFinished);
  }
  if (!found)
    return;
  if (mWorker.joinable())
    mWorker.join();
  mChecking = false;
  mLogonProxy = std::move(found->logonProxy);
  mConnectedServer = found->connectedServer;
  if (mCheckAgain || found->settings != mSettingsChanges) {
    // Found for settings that changed meanwhile: only the next check's outcome counts.
    mCheckAgain = false;
    StartCheck(false);
    return;
  }
  // A retry that found what was shown says nothing new.
  const bool changed = found->loggedIn != mLoggedIn || found->state != mState ||
                       WindowServer() != Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  mLoggedIn = found->loggedIn;
  mState = found->state;
  mPublishedSettings = found->settings;
  if (changed || !found->quiet)
    Publish();
  UpdateRetry();
}

std::string ServerControl::WindowServer() const
{
  // A server that does not answer is not asked from the main loop: its name may hold it.
  return mInitialized && IsServerAnswering() ? mServer : std::string();
}

void ServerControl::Publish()
{
  try {
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(WindowServer());
    NotifyModelChanged();
  } catch (...) {
  }
}

void ServerControl::TellNoServerName()
{
  if (mToldNoServerName == mServer)
    return;
  mToldNoServerName = mServer;
  Uni16String text = VelSys::Localization::GetString(
      "SERVER __SERVER_NAME__ IS NO SERVER NAME", "ProcessorSetupUI",
      "The workflow server \"__SERVER_NAME__\" in the settings is not a server name, so it was not "
      "looked up or contacted. Enter the server's host name or address in the preferences, with "
      "\":port\" when it needs one, such as \"prepress1\" or \"prepress1:8088\": no \"://\", user name "
      "or password.");
  VelSys::ReplaceAllSubstrings(text, u"__SERVER_NAME__", VelSys::Uni16StringFromUTF8(MaskServerPassword(mServer)));
  VelGen::message(4, 0, VelSys::UTF8FromUni16String(text));
  // Said here: the editor windows need not say that the server is not reached.
  NoteStateTold();
}

void ServerControl::UpdateRetry()
{
  // A text that is no server name is never tried.
  if (mState == ConnectionState::kNotReached && mInitialized && IsServerName(mServer)) {
    if (!mRetryTimer->IsRunning())
      mRetryTimer->Start();
  } else {
    mRetryTimer->Stop();
  }
}

void ServerControl::ForwardServerReport(const std::string& server, bool reached)
{
  if (tInCheck)
    return;
  std::lock_guard<std::mutex> lock(Listeners().mutex);
  for (ServerControl* control : Listeners().controls)
    control->NoteServerReport(server, reached);
}

void ServerControl::NoteServerReport(const std::string& server, bool reached)
{
  {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    if (server.empty() || server != mReportedServer)
      return;
    mReport = reached ? Report::kReached : Report::kNotReached;
  }
  // Followed from the main loop, never inside the call that found it.
  mPublishTimer->Start();
}

void ServerControl::FollowServerReports()
{
  Report report = Report::kNone;
  {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    std::swap(report, mReport);
  }
  // A running check's outcome is newer than what calls found before it.
  if (report == Report::kNone || mChecking || !mInitialized || mServer.empty() || mUser.empty())
    return;
  if (report == Report::kNotReached && mState != ConnectionState::kNotReached) {
    mLoggedIn = false;
    mState = ConnectionState::kNotReached;
    Publish();
    UpdateRetry();
  } else if (report == Report::kReached && mState == ConnectionState::kNotReached) {
    // Back: log on again without waiting for the next retry.
    StartCheck(true);
  }
}

bool ServerControl::IsServerAnswering() const
{
  return mState == ConnectionState::kLoggedIn || mState == ConnectionState::kLogOnRefused;
}

bool ServerControl::IsPasswordNeeded() const
{
  return mState == ConnectionState::kLogOnRefused && mPassword.empty() && ServerPasswordStore::IsSessionOnly();
}

bool ServerControl::IsStateTold() const { return mToldSettings == mSettingsChanges && mToldState == mState; }

void ServerControl::NoteStateTold()
{
  if (mState == ConnectionState::kConnecting)
    return;
  mToldSettings = mSettingsChanges;
  mToldState = mState;
}

bool ServerControl::IsServerName(const std::string& text)
{
  const std::string_view server = text;
  if (!server.empty() && server.front() == '[') {
    const std::size_t close = server.find(']');
    if (close == std::string_view::npos || !IsIPv6Address(server.substr(1, close - 1)))
      return false;
    const std::string_view rest = server.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
  }
  const std::size_t colon = server.find(':');
  if (colon == std::string_view::npos)
    return IsHostName(server);
  // More than one colon is a bare IPv6 address, which takes no port.
  if (server.find(':', colon + 1) != std::string_view::npos)
    return IsIPv6Address(server);
  return IsHostName(server.substr(0, colon)) && IsPort(server.substr(colon + 1));
}

std::string ServerControl::MaskServerPassword(const std::string& text)
{
  std::string masked = VelSys::MaskUrlPasswordInValue(text);
  if (masked != text || text.find("://") != std::string::npos)
    return masked;
  // "user:password@host": the password runs from the first colon to the last "@".
  const std::size_t at = text.rfind('@');
  const std::size_t colon = text.find(':');
  if (at == std::string::npos || colon == std::string::npos || colon > at)
    return text;
  return text.substr(0, colon + 1) + "***" + text.substr(at);
}

bool ServerControl::CanTryToLogIn() const { return ConnectionTest(mServer, mUser, mPort, mTimeLimit); }

std::string ServerControl::GetUserName() const { return LogOnName(mUser, mServer); }

void ServerControl::SetServer(const std::string& server)
{
  if (server == mServer)
    return;
  mServer = server;
  mToldNoServerName.clear();
  {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    mReportedServer = server;
  }
  ++mSettingsChanges;
  CheckConnection();
}

void ServerControl::SetUser(const std::string& user)
{
  if (user == mUser)
    return;
  mUser = user;
  ++mSettingsChanges;
  CheckConnection();
}

void ServerControl::SetPassword(const std::string& password)
{
  if (password == mPassword)
    return;
  mPassword = password;
  ++mSettingsChanges;
  try {
    ServerPasswordStore::Write(password);
  } catch (...) {
  }
  CheckConnection();
}

VelSys::FileSpecURL ServerControl::GetDataCustomFolder() const
{
  VelSys::FileSpecURL url;
  // A server being connected or gone would hold the caller for the connection's time limit.
  if (mState == ConnectionState::kConnecting || mState == ConnectionState::kNotReached) {
    url.MakeInvalid();
    return url;
  }
  // Without a server named, the proxy takes the one of the environment: no look-up of a text
  // that is no server name either.
  const char* fromEnvironment = mServer.empty() ? std::getenv("QM_SERVER") : nullptr;
  if (fromEnvironment && *fromEnvironment && !IsServerName(fromEnvironment)) {
    url.MakeInvalid();
    return url;
  }
  try {
    CFS_TProxy proxy(mServer.c_str(), mPort);
    const QM_TAny answer = proxy.Expand(QM_TString(kDataFolderResource));
    const QM_TURL& folder = QM_DYNAMIC_CAST(QM_TURL, answer);
    url = VelSys::FileSpecURL(VelSys::Uni16StringFromUTF8(folder.GetText().str()));
    if (url.GetNumberOfPathParts() > 0) {
      url.SetProtocol(std::string("smb"));
      // The share is reached with the desktop's own credentials; the password stays out of
      // every URL.
      url.SetUserName(VelSys::Uni16StringFromUTF8(mUser));
    }
  } catch (...) {
    url.MakeInvalid();
  }
  return url;
}

VelSys::FileSpec ServerControl::GetDataSubFolder(const char* name) const
{
  VelSys::FileSpec spec;
  try {
    const VelSys::FileSpecURL url = GetDataCustomFolder();
    VelSys::FileSpec local;
    if (!url.IsValid() || !url.ConvertToFileSpec(local, false))
      return spec;
    // Named, not made: a folder request never creates folders on the share.
    spec = local.GetChild("dat").GetChild(name);
  } catch (...) {
    spec.MakeInvalid();
  }
  return spec;
}

VelSys::FileSpec ServerControl::GetActionListFolder() const
{
  return GetDataSubFolder("Pagora Action Lists");
}

VelSys::FileSpec ServerControl::GetRuleSheetFolder() const
{
  return GetDataSubFolder("trap");
}

void ServerControl::NotifyModelChanged()
{
  DoSendMessage(VelSys::FourCC("modc"));
}
