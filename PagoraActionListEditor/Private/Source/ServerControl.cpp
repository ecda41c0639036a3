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
#include "QMTypes/QM_TURL.h"
#include "QMTypes/QM_TUserInfo.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cerrno>
#include <string_view>

namespace {

const char* const kPreferencesGroup = "ServerPreferences";
const char* const kServerNameKey = "ServerName";
const char* const kUserNameKey = "UserName";
// Where earlier versions kept the password in the clear; moved to the secret store on sight.
const char* const kPasswordKey = "Password";

const char kTestText[] = "ConnectionTest";
const int kMiddlewareAttempts = 2;
const char* const kDataFolderResource = "/Resources/qm_data_custom_v010/RootDirectory/";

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

// The middleware's socket exceptions: the server went away rather than answering.
bool IsConnectionFailure(const QM_EException& exception)
{
  const char* name = exception.ClassName();
  return name && std::string_view(name).find("Socket") != std::string_view::npos;
}

bool RegisterProgramTypes() { return __QM_INITIALIZATION_FUNCTION_qmtypes__(); }
bool RegisterMiddleware() { return __QM_INITIALIZATION_FUNCTION_QMMWare__(); }
bool RegisterTicketTypes() { return __QM_INITIALIZATION_FUNCTION_Ticket__(); }
bool RegisterQueryFilters() { return __QM_INITIALIZATION_FUNCTION_bsclientplugin__(); }
bool RegisterEventBroker() { return __QM_INITIALIZATION_FUNCTION_EventPostLib__(); }

} // namespace

ServerControl* ServerControl::Instance()
{
  static ServerControl instance;
  return &instance;
}

ServerControl::ServerControl()
    : mRegistrationFunctions{&RegisterProgramTypes, &RegisterMiddleware, &RegisterTicketTypes,
                             &RegisterQueryFilters, &RegisterEventBroker}
{
  VelSys::PreferencesGroupRef group = VelSys::GetUserPreferencesDict()->GetGroup(kPreferencesGroup);
  mServer = ReadServerPreference(*group, kServerNameKey);
  mUser = ReadServerPreference(*group, kUserNameKey);
  mPassword = ReadPassword(*group);
}

ServerControl::~ServerControl() = default;

void ServerControl::SetRegistrationFunctions(std::vector<RegistrationFunction> functions)
{
  mRegistrationFunctions = std::move(functions);
}

void ServerControl::ForgetConnection()
{
  mLogonProxy.reset();
  mConnectedServer.clear();
  mLoggedIn = false;
  mState = ConnectionState::kNoServer;
  mToldSettings = ~0u;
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

void ServerControl::CheckConnection()
{
  mLoggedIn = false;
  mState = mServer.empty() ? ConnectionState::kNoServer
           : mUser.empty() ? ConnectionState::kNoUser
                           : ConnectionState::kNotReached;
  try {
    if (mInitialized) {
      if (mServer != mConnectedServer)
        mLogonProxy.reset();
      if (CanTryToLogIn()) {
        if (!mLogonProxy) {
          mConnectedServer.clear();
          try {
            mLogonProxy = std::make_unique<Logon_TProxy>(mServer.c_str(), mPort);
            mConnectedServer = mServer;
          } catch (...) {
            mLogonProxy.reset();
          }
        }
        if (mLogonProxy) {
          try {
            mLoggedIn = mLogonProxy->CurrentID().GetUserName().str() == mUser;
          } catch (...) {
            mLoggedIn = false;
          }
          if (!mLoggedIn) {
            try {
              mLogonProxy->Logon(QM_TString(GetUserName()), QM_TString(mPassword));
              mLoggedIn = true;
            } catch (const QM_EException& exception) {
              mLoggedIn = false;
              if (!IsConnectionFailure(exception))
                mState = ConnectionState::kLogOnRefused;
            } catch (...) {
              mLoggedIn = false;
            }
          }
          if (mLoggedIn) {
            mState = ConnectionState::kLoggedIn;
            try {
              mLogonProxy->SetApplicationName(QM_TString(
                  VelSys::UTF8FromUni16String(VelSys::FileSupport::GetApplicationName())));
            } catch (...) {
            }
          }
        }
      }
    }
  } catch (...) {
    mLoggedIn = false;
  }
  try {
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(mConnectedServer);
    NotifyModelChanged();
  } catch (...) {
  }
}

bool ServerControl::IsStateTold() const { return mToldSettings == mSettingsChanges && mToldState == mState; }

void ServerControl::NoteStateTold()
{
  mToldSettings = mSettingsChanges;
  mToldState = mState;
}

bool ServerControl::CanTryToLogIn() const
{
  if (mServer.empty() || mUser.empty())
    return false;
  namespace asio = boost::asio;
  using asio::ip::tcp;
  try {
    // "host:port" names a port of its own; a port set for this object overrides it, as it does
    // for the middleware's clients. A malformed text throws.
    std::string host;
    unsigned short port = 0;
    QMM_Protocol::SplitServer(mServer, mPort, host, port, QMM_TClient::DefaultPort());
    boost::system::error_code result = asio::error::would_block;
    asio::io_context io;

    tcp::resolver resolver(io);
    boost::system::error_code error;
    tcp::resolver::results_type addresses =
        resolver.resolve(host, std::to_string(port), tcp::resolver::address_configured, error);
    // A machine whose only interface is the loopback one has no "configured" family.
    if (error || addresses.empty())
      addresses = resolver.resolve(host, std::to_string(port), error);
    if (error || addresses.empty())
      return false;

    tcp::socket socket(io);
    asio::async_connect(socket, addresses,
                        [&result](const boost::system::error_code& outcome, const tcp::endpoint&) {
                          result = outcome;
                        });
    asio::deadline_timer timer(io, boost::posix_time::milliseconds(mTimeLimit.count()));
    timer.async_wait([&result](const boost::system::error_code& outcome) {
      if (outcome != asio::error::operation_aborted)
        result = asio::error::timed_out;
    });
    while (result == asio::error::would_block) {
      if (io.run_one() == 0)
        return false;
    }
    if (result)
      return false;

    socket.send(asio::buffer(kTestText, sizeof kTestText - 1), 0, error);
    boost::system::error_code closeError;
    socket.close(closeError);
    if (closeError || error)
      return false;

    QMM_TClient client;
    client.SetConnectionAttempts(kMiddlewareAttempts);
    const auto limit = static_cast<unsigned>(mTimeLimit.count());
    client.SetTimeouts(limit, limit);
    client.Connect(QM_TString(host), port);
    return true;
  } catch (...) {
    return false;
  }
}

std::string ServerControl::GetUserName() const
{
  if (mUser.find('@') != std::string::npos)
    return mUser;
  // Accounts are named after the server's host: a port in the server text is no part of it.
  std::string host = mServer;
  try {
    unsigned short port = 0;
    QMM_Protocol::SplitServer(mServer, 0, host, port);
  } catch (...) {
    host = mServer;
  }
  return mUser + "@" + host;
}

void ServerControl::SetServer(const std::string& server)
{
  if (server == mServer)
    return;
  mServer = server;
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
