#include "ServerProxies/Logon_TProxy.h"

#include "Middleware/QMExceptions.h"
#include "Middleware/QMRegistration.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TUserInfo.h"
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <boost/asio.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

// A stand-in server on a loopback port with one account, the program's middleware classes
// registered so that refusals arrive typed.
class LogonProxyTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
    StandIn::InstallLogonService(server);
    StandIn::SetLogonAccount(server, "operator", "s3cret pass");
    server.Start();
  }

  StandIn::WorkflowServer server;
};

// A loopback port on which nothing listens: bound, then released.
unsigned short ClosedPort()
{
  boost::asio::io_context context;
  boost::asio::ip::tcp::acceptor acceptor(
    context, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  // Port 0 lets the system pick a free port, and the number has to be read before close, while the
  // acceptor is still bound.
  const unsigned short port = acceptor.local_endpoint().port();
  acceptor.close();
  return port;
}

TEST(LogonRequest, HoldsExactlyTheMethodAndSevenParametersInOrder)
{
  const QM_TDict request = Logon_TProxy::LogonRequest(QM_TString("joe"), QM_TString("pw"));
  const char* const keys[] = {"M", "P1", "P2", "P3", "P4", "P5", "P6", "P7"};
  const char* const values[] = {"Logon", "joe", "pw", "*", "*", "*", "*", "*"};
  ASSERT_EQ(request.Entries(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(request.KeyAt(i), QM_TString(keys[i]));
    EXPECT_EQ(request.ValueAt(i).AsString(), QM_TString(values[i]));
  }
}

TEST_F(LogonProxyTest, LogsOnWithTheRightUserAndPassword)
{
  Logon_TProxy proxy(server.Address().c_str());
  const QM_TUserInfo user = proxy.Logon(QM_TString("operator"), QM_TString("s3cret pass"));
  EXPECT_EQ(user.GetUserName(), QM_TString("operator"));
  EXPECT_EQ(proxy.CurrentID().GetUserName(), QM_TString("operator"));
  EXPECT_TRUE(proxy.SetApplicationName(QM_TString("Action List Editor")));
  EXPECT_EQ(StandIn::LastApplicationName(server), "Action List Editor");
}

TEST_F(LogonProxyTest, RefusesAWrongPasswordOrUserWithoutNamingThePassword)
{
  Logon_TProxy proxy(server.Address().c_str());
  struct Case {
    const char* user;
    const char* password;
  };
  for (const Case& c : {Case{"operator", "wrong guess"}, Case{"intruder", "s3cret pass"},
                        Case{"operator", ""}, Case{"", ""}}) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    try {
      proxy.Logon(QM_TString(c.user), QM_TString(c.password));
      ADD_FAILURE() << "log-on accepted";
    } catch (QM_EThreadException& refused) {
      EXPECT_STREQ(refused.ClassName(), "QM_EThreadIllegalUserOrPassword");
      const std::string message = refused.QM_Message().str();
      EXPECT_EQ(message.find("s3cret"), std::string::npos);
      // Every string contains the empty string, at position 0, so the check would fail for the
      // cases with an empty password.
      if (*c.password) {
        EXPECT_EQ(message.find(c.password), std::string::npos);
      }
    }
  }
  // None of the four refusals may leave the connection logged on.
  EXPECT_THROW(proxy.CurrentID(), QM_ENotLoggedOn);
}

TEST_F(LogonProxyTest, CurrentIdBelongsToTheConnection)
{
  Logon_TProxy first(server.Address().c_str());
  first.Logon(QM_TString("operator"), QM_TString("s3cret pass"));
  Logon_TProxy second(server.Address().c_str());
  // The second proxy has its own connection, so the log-on made through the first must not count
  // for it.
  EXPECT_THROW(second.CurrentID(), QM_EUserInfoException);
  EXPECT_EQ(first.CurrentID().GetUserName(), QM_TString("operator"));
}

TEST_F(LogonProxyTest, PortArgumentOverridesTheDefault)
{
  const std::string host = "127.0.0.1";
  // The host text carries no port, so the server can only be reached through the argument.
  Logon_TProxy proxy(host.c_str(), server.Port());
  EXPECT_EQ(proxy.Logon(QM_TString("operator"), QM_TString("s3cret pass")).GetUserName(),
            QM_TString("operator"));
}

TEST(LogonProxy, FailsWithAClearErrorAgainstAClosedPort)
{
  // No fixture runs here, so the classes are registered in the test itself.
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
  const std::string server = "127.0.0.1:" + std::to_string(ClosedPort());
  try {
    Logon_TProxy proxy(server.c_str());
    FAIL() << "connected to a closed port";
  } catch (QM_EException& failure) {
    const std::string message = failure.QM_Message().str();
    EXPECT_FALSE(message.empty());
    // Cuts out the text after the colon, so host:50123 would give 50123, and expects the message
    // to name that port.
    EXPECT_NE(message.find(server.substr(server.find(':') + 1)), std::string::npos) << message;
  }
}

} // namespace
