/*
 * Fetches the job containers from the service "Containerserver", choosing the server by the same
 * rule as the CFS proxy.
 */
#include "ContainerServer/CW_TProxy.h"

#include "CFS/Server/CFS_TProxy.h"

#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TString.h"

#include <string>

std::string CW_TProxy::ResolveServer(const char* server)
{
  return CFS_TProxy::ResolveServer(server);
}

CW_TProxy::CW_TProxy(const char* server)
{
  // With port 0, a port within the server text, as in "prepress7:9000", still counts.
  m_client.SetConnectionAddress(QM_TString(ResolveServer(server)), QM_TString("Containerserver"), 0, 0);
}

QM_TDict CW_TProxy::GetJobContainers()
{
  const QM_TAny reply = m_client.RPC(QM_TString("GetJobContainers"), QM_TAny(true));
  return QM_DYNAMIC_CAST(QM_TDict, reply);
}
