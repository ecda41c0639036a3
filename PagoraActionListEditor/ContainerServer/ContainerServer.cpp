#include "ContainerServer/ContainerServer.h"

#include "ContainerServer/CW_TProxy.h"
#include "PanelKitLib/HalixServerManager.h"

#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TFileInfo.h"
#include "QMTypes/QM_TIterator.h"
#include "QMTypes/QM_TList.h"
#include "QMTypes/QM_TScalars.h"
#include "QMTypes/QM_TString.h"
#include "QMTypes/QM_TURL.h"

std::vector<ServerContainer> gServerContainers;

namespace {

std::string& ContainersServer()
{
  static std::string server;
  return server;
}

// The file server's proxy: connected at once, without a fallback to the environment.
class FileServerProxy {
public:
  explicit FileServerProxy(const std::string& server)
  {
    m_client.Connect(QM_TString(server), QM_TString("FileServer"), 0, 0);
  }

  QMM_TClient& Client() { return m_client; }

private:
  QMM_TClient m_client;
};

Uni16String TextEntry(const QM_TDict& container, const char* key)
{
  const QM_TAny* value = container.Find(QM_TString(key));
  if (value == nullptr)
    return Uni16String();
  return VelSys::Uni16StringFromUTF8(QM_DYNAMIC_CAST(QM_TString, *value).str());
}

} // namespace

void ContainerServerUpdate()
{
  gServerContainers.clear();
  ContainersServer() = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  try {
    CW_TProxy proxy(ContainersServer().c_str());
    const QM_TDict containers = proxy.GetJobContainers();
    QM_TConstIterator member(containers);
    while (member.Next()) {
      const QM_TDict& container = QM_DYNAMIC_CAST(QM_TDict, member.Value());
      const Uni16String name = TextEntry(container, "Name");
      Uni16String urlText;
      if (const QM_TAny* url = container.Find(QM_TString("URL")))
        urlText = VelSys::Uni16StringFromUTF8(QM_DYNAMIC_CAST(QM_TURL, *url).GetText().str());
      const Uni16String status = TextEntry(container, "status");
      gServerContainers.emplace_back(name, VelSys::FileSpecURL(urlText, true), status);
    }
  } catch (...) {
  }
}

void ForgetServerContainersOfOtherServers(const std::string& server)
{
  if (ContainersServer() != server)
    gServerContainers.clear();
}

QM_TURL CreateQM_TURLFromPWSURL(const VelSys::FileSpecURL& url)
{
  std::string text = url.GetURLString();
  if (!text.empty() && text.back() == '/')
    text.pop_back();
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos)
    text.replace(0, colon, "file");
  for (std::size_t at = text.find("%5f"); at != std::string::npos; at = text.find("%5f", at + 1))
    text.replace(at, 3, "_");
  return QM_TURL(QM_TString(text));
}

void GetFilesOnServer(std::vector<VelSys::FileSpecURL>& urls, std::vector<bool>& folderFlags,
                      const VelSys::FileSpecURL& folder, const std::string& pattern1,
                      const std::string& pattern2, int flag)
{
  const std::string server = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  if (folder.GetNumberOfPathParts() == 0) {
    for (const ServerContainer& container : gServerContainers) {
      urls.push_back(container.url);
      folderFlags.push_back(true);
    }
    return;
  }
  try {
    FileServerProxy proxy(server);
    const QM_TAny reply = proxy.Client().RPC(
        QM_TString("Children"), QM_TAny(CreateQM_TURLFromPWSURL(folder)), QM_TAny(QM_TString(pattern1)),
        QM_TAny(QM_TString(pattern2)), QM_TAny(false), QM_TAny(static_cast<unsigned char>(flag)));
    const QM_TList& entries = QM_DYNAMIC_CAST(QM_TList, reply);
    for (std::size_t i = 0; i < entries.Entries(); ++i) {
      const QM_TFileInfo& entry = QM_DYNAMIC_CAST(QM_TFileInfo, entries[i]);
      const Uni16String text = VelSys::Uni16StringFromUTF8(entry.GetURL().GetText().str());
      VelSys::FileSpecURL url(text.c_str());
      // Both vectors grow together so that their positions stay paired after a failure.
      urls.reserve(urls.size() + 1);
      folderFlags.push_back(entry.GetKind() == 0);
      urls.push_back(std::move(url));
    }
  } catch (...) {
  }
}

bool CreateFolderOnServer(const VelSys::FileSpecURL& parent, const std::string& name)
{
  const std::string server = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  try {
    FileServerProxy proxy(server);
    const QM_TAny reply = proxy.Client().RPC(QM_TString("CreateFolder"),
                                             QM_TAny(CreateQM_TURLFromPWSURL(parent)),
                                             QM_TAny(QM_TString(name)));
    return QM_DYNAMIC_CAST(QM_TBool, reply).Value();
  } catch (...) {
    return false;
  }
}
