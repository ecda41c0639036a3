#include "EventPostLib/EventBrokerClient.h"

#include "EventPostLib/Private/Source/EventBrokerListener.h"
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TSocket.h"

#include <cstdlib>
#include <string>

namespace asio = boost::asio;

namespace eventpostlib {

namespace {

const char* const kService = "EventBroker";

// The host of a server text that may carry the middleware's own port ("host:port").
std::string StreamHost(const std::string& server) {
  std::string host;
  unsigned short ignoredPort = 0;
  QMM_Protocol::SplitServer(server, 0, host, ignoredPort);
  return host;
}

} // namespace

EventBrokerClient::EventBrokerClient(Mode mode)
    : m_ioService(std::make_unique<asio::io_context>()),
      m_listener(mode == Receive ? std::make_unique<EventBrokerListener>(*m_ioService) : nullptr) {}

EventBrokerClient::~EventBrokerClient() = default;

std::string EventBrokerClient::GetHost(const char* server) {
  if (server)
    return server;
  const char* fromEnvironment = std::getenv("QM_SERVER");
  return fromEnvironment ? fromEnvironment : "";
}

void EventBrokerClient::Connect(const char* server) {
  const std::string host = GetHost(server);
  if (host.empty())
    throw CannotConnectException();
  try {
    m_client.Connect(QM_TString(host.c_str()), QM_TString(kService), 0, 0);
    if (!m_listener)
      return;
    const unsigned short port = m_client.RPC(QM_TString("ServerPort"));
    asio::ip::tcp::resolver resolver(*m_ioService);
    boost::system::error_code error;
    const asio::ip::tcp::resolver::results_type endpoints = resolver.resolve(
        StreamHost(host), std::to_string(port), asio::ip::tcp::resolver::address_configured, error);
    if (error)
      throw CannotConnectException();
    m_listener->Connect(endpoints);
  } catch (const QM_EException& exception) {
    throw QMTypesException(exception.QM_Message().c_str());
  } catch (...) {
    throw CannotConnectException();
  }
}

void EventBrokerClient::Disconnect() {
  if (m_listener)
    m_listener->Disconnect();
  m_client.Socket().Close();
}

void EventBrokerClient::SendEvent(const QM_TDict& event) {
  try {
    m_client.RPC(QM_TString("Broadcast"), QM_TAny(event));
  } catch (...) {
    throw SendEventException();
  }
}

void EventBrokerClient::AddFilter(const QM_TDict& filter) {
  if (!m_listener)
    return;
  try {
    m_client.RPC(QM_TString("AddFilter"), QM_TAny(filter), QM_TAny(m_listener->LocalPort()));
  } catch (const QM_EException& exception) {
    throw QMTypesException(exception.QM_Message().c_str());
  } catch (...) {
    throw FilterOperationException();
  }
}

void EventBrokerClient::RemoveFilter(const QM_TDict& filter) {
  if (!m_listener)
    return;
  try {
    m_client.RPC(QM_TString("RemFilter"), QM_TAny(filter), QM_TAny(m_listener->LocalPort()));
  } catch (...) {
    throw FilterOperationException();
  }
}

void EventBrokerClient::AddEventHandler(EventBrokerHandler* handler) {
  if (m_listener)
    m_listener->AddEventHandler(handler);
}

void EventBrokerClient::RemoveEventHandler(EventBrokerHandler* handler) {
  if (m_listener)
    m_listener->RemoveEventHandler(handler);
}

} // namespace eventpostlib
