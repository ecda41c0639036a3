// Xerces-C as the program links it: a document that names an entity on the network fails to
// parse with an error, and no connection is made, even with entity resolution switched on.
#include <gtest/gtest.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace xercesc;

struct ErrorCount : HandlerBase {
  int errors = 0;
  std::string text;
  void characters(const XMLCh* chars, const XMLSize_t length) override
  {
    for (XMLSize_t i = 0; i < length; ++i)
      text += static_cast<char>(chars[i]);
  }
  void error(const SAXParseException&) override { ++errors; }
  void fatalError(const SAXParseException&) override { ++errors; }
};

// A listening socket on the loopback interface that counts the connections made to it and
// closes each at once, so that a parser that does connect fails instead of waiting.
class CountingListener {
public:
  CountingListener()
  {
    mSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (mSocket < 0 || bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(mSocket, 8) != 0 ||
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] {
      while (!mStop) {
        pollfd waiting{mSocket, POLLIN, 0};
        if (poll(&waiting, 1, 20) > 0) {
          const int connection = accept(mSocket, nullptr, nullptr);
          if (connection >= 0) {
            ++mConnections;
            close(connection);
          }
        }
      }
    });
  }
  ~CountingListener()
  {
    mStop = true;
    if (mThread.joinable())
      mThread.join();
    if (mSocket >= 0)
      close(mSocket);
  }
  int Port() const { return mPort; }
  int Connections() const { return mConnections; }

private:
  int mSocket = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::atomic<int> mConnections{0};
  std::thread mThread;
};

TEST(BuiltInXerces, EntityOnTheNetworkFailsWithoutConnecting)
{
  CountingListener listener;
  ASSERT_NE(listener.Port(), 0);
  XMLPlatformUtils::Initialize();
  {
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port());
    for (const std::string& text : {"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url + "/x\">]><r>&x;</r>",
                                    "<!DOCTYPE r SYSTEM \"" + url + "/r.dtd\"><r/>",
                                    "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "/p\"> %p;]><r/>"}) {
      SCOPED_TRACE(text);
      SAXParser parser;
      parser.setLoadExternalDTD(true);
      parser.setDisableDefaultEntityResolution(false);
      ErrorCount handler;
      parser.setDocumentHandler(&handler);
      parser.setErrorHandler(&handler);
      bool thrown = false;
      try {
        MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory");
        parser.parse(input);
      } catch (const XMLException&) {
        thrown = true;
      } catch (const SAXException&) {
        thrown = true;
      }
      EXPECT_TRUE(thrown || handler.errors > 0);
      EXPECT_EQ(handler.text, "");
    }
  }
  XMLPlatformUtils::Terminate();
  EXPECT_EQ(listener.Connections(), 0);
}

} // namespace
