/*
 * Checks log-ons against one account held in the server's settings and notes the accepted user in
 * the connection's session. Logon writes that session entry and CurrentID reads it, so CurrentID
 * raises until a log-on has succeeded in the same session. The account and the application name
 * belong to the server instead, and are therefore shared by its connections.
 */
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TScalars.h"
#include "QMTypes/QM_TUserInfo.h"

#include <algorithm>

namespace StandIn {

namespace {

const char* const kService = "LogonServer";
const char* const kUserSetting = "LogonServer.User";
const char* const kPasswordSetting = "LogonServer.Password";
const char* const kApplicationSetting = "LogonServer.ApplicationName";
const char* const kSessionUser = "User";

// Compares every byte of the common length rather than stopping at the first difference. An
// account without a password accepts nothing.
bool SameSecret(const std::string& given, const std::string& expected)
{
  if (expected.empty())
    return false;
  // Starts at 1 when the lengths differ, and later steps only add bits, so it cannot return to 0.
  // For "abc" against "abcd" the three common bytes agree, yet the result is still a refusal.
  unsigned char difference = given.size() == expected.size() ? 0 : 1;
  const std::size_t common = std::min(given.size(), expected.size());
  // The exclusive or is 0 only for equal bytes; one differing byte leaves a bit set to the end.
  for (std::size_t i = 0; i < common; ++i)
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

std::string TextSetting(const WorkflowServer& server, const char* key)
{
  // A missing setting reads as "", which Logon treats as no account and refuses.
  const QM_TAny value = server.Setting(key);
  return value.IsEmpty() ? std::string() : value.AsString().str();
}

QM_TAny Logon(Call& call)
{
  if (call.arguments.size() < 2)
    QM_RAISE("QM_EThreadIllegalUserOrPassword", QM_TString("Log-on needs a user and a password"));
  const std::string user = call.arguments[0].AsString().str();
  const std::string password = call.arguments[1].AsString().str();
  const std::string expectedUser = TextSetting(call.server, kUserSetting);
  const std::string expectedPassword = TextSetting(call.server, kPasswordSetting);
  // One answer for a wrong user and a wrong password alike.
  const bool userMatches = !expectedUser.empty() && user == expectedUser;
  // Computed before the branch, so the password is compared even when the user name is already
  // wrong.
  const bool passwordMatches = SameSecret(password, expectedPassword);
  if (!userMatches || !passwordMatches) {
    // A failed attempt also ends an earlier log-on of this connection: CurrentID raises
    // afterwards.
    call.session.Remove(QM_TString(kSessionUser));
    QM_RAISE("QM_EThreadIllegalUserOrPassword", QM_TString("Illegal user name or password"));
  }
  call.session.Insert(QM_TString(kSessionUser), QM_TAny(QM_TString(user)));
  return QM_TAny(QM_TUserInfo(QM_TString(user)));
}

QM_TAny CurrentID(Call& call)
{
  const QM_TAny* user = call.session.Find(QM_TString(kSessionUser));
  if (user == nullptr)
    QM_RAISE("QM_ENotLoggedOn", QM_TString("Nobody is logged on in this connection"));
  return QM_TAny(QM_TUserInfo(user->AsString()));
}

QM_TAny SetApplicationName(Call& call)
{
  if (call.arguments.empty())
    QM_RAISE("QM_EUserInfoException", QM_TString("SetApplicationName needs a name"));
  // One value for the whole server, so the latest call from any connection replaces the name.
  call.server.SetSetting(kApplicationSetting, QM_TAny(call.arguments[0].AsString()));
  return QM_TAny(QM_TBool(true));
}

} // namespace

void InstallLogonService(WorkflowServer& server)
{
  server.AddMethod(kService, "Logon", &Logon);
  server.AddMethod(kService, "CurrentID", &CurrentID);
  server.AddMethod(kService, "SetApplicationName", &SetApplicationName);
}

void SetLogonAccount(WorkflowServer& server, const std::string& user, const std::string& password)
{
  // Both parts are replaced together. An empty user or password makes Logon refuse everyone.
  server.SetSetting(kUserSetting, QM_TAny(QM_TString(user)));
  server.SetSetting(kPasswordSetting, QM_TAny(QM_TString(password)));
}

std::string LastApplicationName(const WorkflowServer& server)
{
  return TextSetting(server, kApplicationSetting);
}

STANDIN_REGISTER_SERVICE(LogonServer, &InstallLogonService);

} // namespace StandIn
