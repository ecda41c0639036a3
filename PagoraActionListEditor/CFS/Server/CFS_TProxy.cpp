/*
 * Each method sends one remote call by its service-side name through a client whose address the
 * constructor sets, so the server is chosen once per proxy.
 */
#include "CFS/Server/CFS_TProxy.h"

#include "QMTypes/QM_TString.h"

#include <cstdlib>
#include <string>

std::string CFS_TProxy::ResolveServer(const char* server)
{
  if (server != nullptr && *server != '\0')
    return server;
  // A variable that is set but empty yields the same empty string as one that is unset.
  if (const char* fromEnvironment = std::getenv("QM_SERVER"))
    return fromEnvironment;
  return std::string();
}

CFS_TProxy::CFS_TProxy(const char* server, int port)
{
  m_client.SetConnectionAddress(QM_TString(ResolveServer(server)), QM_TString("CFS"), port, 0);
}

QM_TAny CFS_TProxy::Expand(const QM_TString& path)
{
  return m_client.RPC(QM_TString("Expand"), QM_TAny(path));
}

QM_TString CFS_TProxy::GetServerTreeName()
{
  const QM_TAny reply = m_client.RPC(QM_TString("ServerTreeName"));
  return QM_DYNAMIC_CAST(QM_TString, reply);
}

QM_TAny CFS_TProxy::Get(const QM_TString& path, bool flag)
{
  return m_client.RPC(QM_TString("[]"), QM_TAny(path), QM_TAny(flag));
}
