/*
 * Runs the proxy against a server that the fixture starts, with one resource path mapped to the
 * file URL of a temporary folder. The proxy gets the server's address either directly or through
 * QM_SERVER. Tests without the fixture cover name resolution and the delayed first contact.
 */
#include "CFS/Server/CFS_TProxy.h"

#include "Middleware/QMExceptions.h"
#include "Middleware/QMRegistration.h"
#include "QMTypes/QM_TURL.h"
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <boost/asio.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// A loopback port on which nothing listens: bound, then released.
unsigned short ClosedPort()
{
  boost::asio::io_context context;
  // Port 0 lets the system pick a free port.
  boost::asio::ip::tcp::acceptor acceptor(
    context, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  // The port has to be read before the close, since a closed acceptor has no local endpoint to ask
  // for.
  const unsigned short port = acceptor.local_endpoint().port();
  acceptor.close();
  return port;
}

const char* const kDataFolderPath = "/Resources/qm_data_custom_v010/RootDirectory/";

// Sets or clears QM_SERVER for the life of the object and restores it afterwards.
class ServerVariable {
public:
  explicit ServerVariable(const char* value)
  {
    // The old value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv("QM_SERVER"))
      m_old = old;
    if (value)
      setenv("QM_SERVER", value, 1);
    else
      unsetenv("QM_SERVER");
  }
  ~ServerVariable()
  {
    if (m_old)
      setenv("QM_SERVER", m_old->c_str(), 1);
    else
      unsetenv("QM_SERVER");
  }

private:
  // Empty means that the variable was unset, which differs from set to an empty string.
  std::optional<std::string> m_old;
};

class CFSProxyTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
    // The process id keeps test runs going on at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             ("cfs-proxy-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "dat");
    StandIn::InstallCfsService(server);
    StandIn::SetCfsResource(server, kDataFolderPath, "file://" + folder.string() + "/");
    server.Start();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  StandIn::WorkflowServer server;
};

TEST(CFSProxyServer, EmptyNameTakesTheEnvironmentAndKeepsEmptyWithoutIt)
{
  {
    ServerVariable variable("prepress7:9000");
    EXPECT_EQ(CFS_TProxy::ResolveServer(""), "prepress7:9000");
    EXPECT_EQ(CFS_TProxy::ResolveServer(nullptr), "prepress7:9000");
    EXPECT_EQ(CFS_TProxy::ResolveServer("named"), "named");
  }
  // Clears a value inherited from the shell too, so the empty result doesn't depend on where the
  // test runs.
  ServerVariable unset(nullptr);
  EXPECT_EQ(CFS_TProxy::ResolveServer(""), "");
  EXPECT_EQ(CFS_TProxy::ResolveServer("named"), "named");
}

TEST_F(CFSProxyTest, ExpandsTheDataFolderToAUrl)
{
  CFS_TProxy proxy(server.Address().c_str());
  const QM_TAny answer = proxy.Expand(QM_TString(kDataFolderPath));
  const QM_TURL& url = *static_cast<QM_TURL*>(answer.DynamicCast("QM_TURL", __FILE__, __LINE__));
  EXPECT_EQ(url.GetText(), QM_TString("file://" + folder.string() + "/"));
}

TEST_F(CFSProxyTest, UsesTheEnvironmentServerWhenGivenNone)
{
  // Must come before the proxy, whose constructor reads the environment.
  ServerVariable variable(server.Address().c_str());
  CFS_TProxy proxy("");
  EXPECT_FALSE(proxy.Expand(QM_TString(kDataFolderPath)).IsEmpty());
}

TEST(CFSProxy, ContactsNothingBeforeTheFirstCall)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
  const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
  // The optional lets construction be checked by itself while the proxy stays alive for the call
  // below.
  std::optional<CFS_TProxy> proxy;
  EXPECT_NO_THROW(proxy.emplace(closed.c_str()));
  EXPECT_THROW(proxy->Expand(QM_TString(kDataFolderPath)), QM_EException);
}

TEST_F(CFSProxyTest, UnknownResourceRaisesATypedUrlException)
{
  CFS_TProxy proxy(server.Address().c_str());
  EXPECT_THROW(proxy.Expand(QM_TString("/Resources/none/")), QM_EURLException);
}

} // namespace
