#pragma once
// The process-wide name of the workflow server that the server browsers and the server lists
// read: the server the preferences name while it answers, else none. The server connection
// sets it.
#include <string>

namespace Halix {

class ServerManager {
public:
  // Created on first use (safe against concurrent first use), destroyed at process exit.
  static ServerManager* Instance();

  virtual ~ServerManager();

  void SetOrbelleEngineServer(const std::string& name) { mServer = name; }
  std::string GetOrbelleEngineServer() const { return mServer; }

private:
  ServerManager() = default;

  std::string mServer;
};

} // namespace Halix
