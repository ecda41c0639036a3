#include "Private/Source/ServerPasswordStore.h"

#include "VelGenLib/Messages.h"
#include "VelSys/Localization.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QString>
#include <qt6keychain/keychain.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

const char* const kKeychainService = "PagoraActionListEditor";
const char* const kPasswordKey = "ServerPreferences/Password";

// The desktop's secret service through QtKeychain. Its jobs report on the Qt event loop, so a
// call runs a local loop until its job has finished.
class KeychainSecretStore : public SecretStore {
public:
  bool Read(const std::string& key, std::string& secret) override
  {
    QKeychain::ReadPasswordJob job(QString::fromUtf8(kKeychainService));
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(key));
    Run(job);
    if (job.error() == QKeychain::EntryNotFound) {
      secret.clear();
      return true;
    }
    if (job.error() != QKeychain::NoError)
      return false;
    secret = job.textData().toStdString();
    return true;
  }

  bool Write(const std::string& key, const std::string& secret) override
  {
    if (secret.empty()) {
      QKeychain::DeletePasswordJob job(QString::fromUtf8(kKeychainService));
      job.setAutoDelete(false);
      job.setKey(QString::fromStdString(key));
      Run(job);
      return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }
    QKeychain::WritePasswordJob job(QString::fromUtf8(kKeychainService));
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(key));
    job.setTextData(QString::fromStdString(secret));
    Run(job);
    return job.error() == QKeychain::NoError;
  }

  // A secret service is reached over the session's D-Bus, named by the environment or at its
  // standard place in the runtime folder; the jobs need Qt's event loop.
  static bool CanRun()
  {
    if (QCoreApplication::instance() == nullptr)
      return false;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus != nullptr && *bus != '\0')
      return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' &&
           QFileInfo::exists(QString::fromUtf8(runtime) + QStringLiteral("/bus"));
  }

private:
  static void Run(QKeychain::Job& job)
  {
    // Never the plain-text settings file that the library can fall back to.
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
      finished = true;
      loop.quit();
    });
    job.start();
    // A job can finish within start(), before the loop would run; no user input is handled
    // while the store answers.
    if (!finished)
      loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
};

struct StoreState {
  std::mutex mutex;
  std::unique_ptr<SecretStore> chosen;   // the desktop's store or a test's
  SessionSecretStore session;
  bool chooseAgain = true;
  bool sessionOnly = false;
  bool userTold = false;
};

StoreState& State()
{
  static StoreState state;
  return state;
}

void FallBackToSession(StoreState& state)
{
  state.sessionOnly = true;
  state.chosen.reset();
  state.chooseAgain = false;
}

void TellUserSessionOnly()
{
  VelGen::message(4, 0, VelSys::Localization::GetString(
      "SERVER PASSWORD SESSION ONLY", "ProcessorSetupUI",
      "No secret store of the desktop is available: the server password is kept for this "
      "session only and must be entered again after the program is restarted."));
}

SecretStore* ChooseStore(StoreState& state)
{
  if (state.chooseAgain) {
    state.chooseAgain = false;
    if (!state.chosen && KeychainSecretStore::CanRun())
      state.chosen = std::make_unique<KeychainSecretStore>();
    if (!state.chosen)
      state.sessionOnly = true;
  }
  return state.sessionOnly ? nullptr : state.chosen.get();
}

} // namespace

SecretStore::~SecretStore() = default;

struct SessionSecretStore::Secrets {
  std::map<std::string, std::string> byKey;
};

SessionSecretStore::SessionSecretStore() : mSecrets(std::make_unique<Secrets>()) {}
SessionSecretStore::~SessionSecretStore() = default;

bool SessionSecretStore::Read(const std::string& key, std::string& secret)
{
  const auto found = mSecrets->byKey.find(key);
  secret = found == mSecrets->byKey.end() ? std::string() : found->second;
  return true;
}

bool SessionSecretStore::Write(const std::string& key, const std::string& secret)
{
  if (secret.empty())
    mSecrets->byKey.erase(key);
  else
    mSecrets->byKey[key] = secret;
  return true;
}

std::string ServerPasswordStore::Read()
{
  StoreState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::string secret;
  SecretStore* store = ChooseStore(state);
  if (store != nullptr && store->Read(kPasswordKey, secret))
    return secret;
  FallBackToSession(state);
  state.session.Read(kPasswordKey, secret);
  return secret;
}

void ServerPasswordStore::Write(const std::string& password)
{
  bool tell = false;
  {
    StoreState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    SecretStore* store = ChooseStore(state);
    if (store == nullptr || !store->Write(kPasswordKey, password)) {
      FallBackToSession(state);
      state.session.Write(kPasswordKey, password);
      // Told when a password is about to be lost at the end of the run, once.
      tell = !password.empty() && !state.userTold;
      state.userTold = state.userTold || tell;
    }
  }
  if (tell)
    TellUserSessionOnly();
}

bool ServerPasswordStore::IsSessionOnly()
{
  StoreState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  ChooseStore(state);
  return state.sessionOnly;
}

void ServerPasswordStore::SetStoreForTesting(std::unique_ptr<SecretStore> store)
{
  StoreState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.chosen = std::move(store);
  state.chooseAgain = true;
  state.sessionOnly = false;
  state.userTold = false;
  state.session.Write(kPasswordKey, std::string());
}
