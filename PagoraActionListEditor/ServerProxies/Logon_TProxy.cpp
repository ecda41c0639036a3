/*
 * Connects a client to the log-on service in the constructor and turns each operation into one RPC
 * on that connection. Plain calls pass the method name and at most one argument, while Logon sends
 * a dictionary holding the method under M. Each reply arrives as a QM_TAny and is cast to the type
 * the operation promises.
 */
#include "ServerProxies/Logon_TProxy.h"

#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TScalars.h"
#include "QMTypes/QM_TUserInfo.h"

namespace {
const char* const kService = "LogonServer";
// The unused parameter slots of the log-on call carry this placeholder.
const char* const kUnusedParameter = "*";
} // namespace

Logon_TProxy::Logon_TProxy(const char* server, int port)
{
  m_client.Connect(QM_TString(server), QM_TString(kService), port, 0);
}

QM_TUserInfo Logon_TProxy::CurrentID()
{
  const QM_TAny reply = m_client.RPC(QM_TString("CurrentID"));
  return QM_DYNAMIC_CAST(QM_TUserInfo, reply);
}

QM_TDict Logon_TProxy::LogonRequest(const QM_TString& user, const QM_TString& password)
{
  QM_TDict request;
  request.Insert(QM_TString("M"), QM_TAny(QM_TString("Logon")));
  request.Insert(QM_TString("P1"), QM_TAny(user));
  request.Insert(QM_TString("P2"), QM_TAny(password));
  // Fills the remaining slots so that the request has eight entries in all, M and P1 to P7.
  for (const char* key : {"P3", "P4", "P5", "P6", "P7"})
    request.Insert(QM_TString(key), QM_TAny(QM_TString(kUnusedParameter)));
  return request;
}

QM_TUserInfo Logon_TProxy::Logon(const QM_TString& user, const QM_TString& password)
{
  QM_TAny reply;
  m_client.RPC(LogonRequest(user, password), reply);
  return QM_DYNAMIC_CAST(QM_TUserInfo, reply);
}

bool Logon_TProxy::SetApplicationName(const QM_TString& name)
{
  const QM_TAny reply = m_client.RPC(QM_TString("SetApplicationName"), QM_TAny(name));
  return QM_DYNAMIC_CAST(QM_TBool, reply).Value();
}
