#pragma once
// Where the workflow server's password lives: the desktop's secret store when one runs, and
// otherwise memory for this session only. The password never goes into a preference file, a
// URL or a log line.
#include <memory>
#include <string>

// A keeper of secrets by key. Read and Write answer false when the store cannot be reached; a
// missing secret reads as found and empty.
class SecretStore {
public:
  virtual ~SecretStore();
  virtual bool Read(const std::string& key, std::string& secret) = 0;
  virtual bool Write(const std::string& key, const std::string& secret) = 0;
};

// Keeps secrets in memory for the life of the process.
class SessionSecretStore : public SecretStore {
public:
  SessionSecretStore();
  ~SessionSecretStore() override;
  bool Read(const std::string& key, std::string& secret) override;
  bool Write(const std::string& key, const std::string& secret) override;

private:
  struct Secrets;
  std::unique_ptr<Secrets> mSecrets;
};

class ServerPasswordStore {
public:
  // The stored server password; empty when none is stored.
  static std::string Read();
  // Stores the password; an empty one clears it.
  static void Write(const std::string& password);
  // True once the password is kept for this session only. The user is told so through the
  // message sink once per run, when the first password is stored that way.
  static bool IsSessionOnly();

  // Tests: use this store instead of the desktop's (null: choose again), forget the session
  // and the note that the user was told.
  static void SetStoreForTesting(std::unique_ptr<SecretStore> store);
};
