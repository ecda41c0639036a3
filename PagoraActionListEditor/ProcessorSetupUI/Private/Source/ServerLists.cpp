#include "ProcessorSetupUI/Private/Source/ServerLists.h"

#include "ContainerServer/ContainerServer.h"
#include "PanelKitLib/HalixServerManager.h"
#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"

#include <string>

namespace {

class Follower : public VelSys::Listener {
public:
  Follower() { ServerControl::Instance()->AddListener(this); }

  void ReloadAfterCheck()
  {
    ServerLists::ForgetOtherServers();
    mReloadAsked = true;
    if (!ServerControl::Instance()->IsChecking())
      ReloadNow();
  }

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter*) override
  {
    ServerControl* server = ServerControl::Instance();
    if (sender != server || message != VelSys::FourCC("modc"))
      return false;
    // At once, while a check for another server may still run.
    ServerLists::ForgetOtherServers();
    if (server->IsChecking())
      return false;
    const bool newlyLoggedOn =
      server->IsLoggedIn() && (!mLoadedLoggedOn || mLoadedFor != server->WindowServer());
    if (mReloadAsked || newlyLoggedOn)
      ReloadNow();
    else if (!server->IsLoggedIn())
      mLoadedLoggedOn = false; // read again when the server is back
    return false;
  }

private:
  void ReloadNow()
  {
    ServerControl* server = ServerControl::Instance();
    mReloadAsked = false;
    // From the server the windows work with: never from the one named before it.
    mLoadedFor = server->WindowServer();
    mLoadedLoggedOn = server->IsLoggedIn();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(mLoadedFor);
    ContainerServerUpdate();
    SmartNamesUpdate();
    ColorInkBooksUpdate();
  }

  bool mReloadAsked = false;
  std::string mLoadedFor;       // the server they were last read from
  bool mLoadedLoggedOn = false; // logged on then
};

Follower& TheFollower()
{
  static Follower follower; // made after the connection, so it goes first at exit
  return follower;
}

} // namespace

namespace ServerLists {

std::string ShownServer()
{
  const std::string windows = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  return windows.empty() ? ServerControl::Instance()->GetServer() : windows;
}

void ForgetOtherServers() { ForgetServerContainersOfOtherServers(ShownServer()); }

void Follow() { TheFollower(); }

void ReloadAfterCheck() { TheFollower().ReloadAfterCheck(); }

} // namespace ServerLists
