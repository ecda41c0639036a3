#include "QMTypes/QM_TSocket.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <mutex>
#include <sys/socket.h>

QM_DEFINE_VALUE_CLASS(QM_TSocket, &QM_TSocket::QM_Initialize, QM_IStream)
QM_DEFINE_VALUE_CLASS(QM_TSocketPair, nullptr)
QM_DEFINE_VALUE_CLASS(QM_TSocketSet, nullptr)

QM_TSocketPair::~QM_TSocketPair() = default;
QM_TSocketSet::~QM_TSocketSet() = default;

namespace asio = boost::asio;
using boost::system::error_code;

struct QM_TSocket::Impl {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  unsigned timeout = kDefaultTimeoutMilliseconds;
  // Close may come from another thread while an operation waits: it shuts the connection down,
  // which ends the wait, and the waiting thread closes the descriptor afterwards.
  std::mutex mutex;
  bool busy = false;
  bool closeRequested = false;

  // Runs one asynchronous operation to completion or until the limit; answers its error
  // (operation_aborted after the limit, with timedOut set).
  template <class Start>
  error_code Run(Start start, unsigned milliseconds, std::size_t& transferred, bool& timedOut) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (closeRequested || !socket.is_open())
        return asio::error::not_connected;
      busy = true;
    }
    error_code result = asio::error::would_block;
    timedOut = false;
    io.restart();
    start([&](const error_code& error, std::size_t count) {
      result = error;
      transferred = count;
    });
    io.run_for(std::chrono::milliseconds(milliseconds));
    if (result == asio::error::would_block) {
      timedOut = true;
      error_code ignored;
      socket.cancel(ignored);
      io.restart();
      io.run();
    }
    std::lock_guard<std::mutex> lock(mutex);
    busy = false;
    if (closeRequested && socket.is_open()) {
      error_code ignored;
      socket.close(ignored);
    }
    return result;
  }
};

QM_TSocket::QM_TSocket() : m_impl(std::make_unique<Impl>()) {}

QM_TSocket::~QM_TSocket() = default;

bool QM_TSocket::QM_Initialize() { return true; }

void QM_TSocket::Connect(const std::string& host, unsigned short port, unsigned timeoutMilliseconds) {
  Close();
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->closeRequested = false;
  }
  const std::string where = host + ":" + std::to_string(port);
  error_code error;
  asio::ip::tcp::resolver resolver(m_impl->io);
  const auto endpoints = resolver.resolve(host, std::to_string(port),
                                          asio::ip::resolver_base::address_configured, error);
  if (error || endpoints.empty())
    QM_RAISE("QM_ECouldNotCreateSocket",
             QM_TString("cannot find the server " + host + (error ? ": " + error.message() : "")));
  // The operation runner needs an open socket; async_connect reopens it per address.
  m_impl->socket.open(endpoints.begin()->endpoint().protocol(), error);
  if (error)
    QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("cannot open a socket: " + error.message()));
  std::size_t unused = 0;
  bool timedOut = false;
  error = m_impl->Run(
      [&](auto handler) {
        asio::async_connect(m_impl->socket, endpoints,
                            [handler](const error_code& e, const asio::ip::tcp::endpoint&) mutable {
                              handler(e, 0);
                            });
      },
      timeoutMilliseconds, unused, timedOut);
  if (timedOut) {
    Close();
    QM_RAISE("QM_ESocketTimeOutException", QM_TString("no connection to " + where + " within " +
                                                      std::to_string(timeoutMilliseconds) + " ms"));
  }
  if (error) {
    Close();
    QM_RAISE("QM_ECouldNotCreateSocket",
             QM_TString("cannot connect to " + where + ": " + error.message()));
  }
  m_impl->socket.set_option(asio::ip::tcp::no_delay(true), error);
}

void QM_TSocket::Close() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  if (!m_impl->socket.is_open())
    return;
  m_impl->closeRequested = true;
  ::shutdown(m_impl->socket.native_handle(), SHUT_RDWR);
  if (!m_impl->busy) {
    error_code ignored;
    m_impl->socket.close(ignored);
  }
}

bool QM_TSocket::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->socket.is_open() && !m_impl->closeRequested;
}

void QM_TSocket::SetTimeout(unsigned milliseconds) { m_impl->timeout = milliseconds; }

unsigned QM_TSocket::GetTimeout() const { return m_impl->timeout; }

std::size_t QM_TSocket::Read(void* buffer, std::size_t length) {
  if (!length)
    return 0;
  std::size_t transferred = 0;
  bool timedOut = false;
  const error_code error = m_impl->Run(
      [&](auto handler) { m_impl->socket.async_read_some(asio::buffer(buffer, length), handler); },
      m_impl->timeout, transferred, timedOut);
  if (timedOut)
    QM_RAISE("QM_ESocketTimeOutException",
             QM_TString("no data within " + std::to_string(m_impl->timeout) + " ms"));
  if (error == asio::error::eof)
    return 0;
  if (error)
    QM_RAISE("QM_ECouldNotReadFromSocket", QM_TString("cannot read: " + error.message()));
  return transferred;
}

void QM_TSocket::ReadExactly(void* buffer, std::size_t length) {
  if (!length)
    return;
  std::size_t transferred = 0;
  bool timedOut = false;
  const error_code error = m_impl->Run(
      [&](auto handler) { asio::async_read(m_impl->socket, asio::buffer(buffer, length), handler); },
      m_impl->timeout, transferred, timedOut);
  if (timedOut)
    QM_RAISE("QM_ESocketTimeOutException",
             QM_TString("no answer within " + std::to_string(m_impl->timeout) + " ms"));
  if (error == asio::error::eof)
    QM_RAISE("QM_ECouldNotReadFromSocket", QM_TString("the connection was closed by the peer"));
  if (error)
    QM_RAISE("QM_ECouldNotReadFromSocket", QM_TString("cannot read: " + error.message()));
}

void QM_TSocket::Write(const void* buffer, std::size_t length) {
  if (!length)
    return;
  std::size_t transferred = 0;
  bool timedOut = false;
  const error_code error = m_impl->Run(
      [&](auto handler) { asio::async_write(m_impl->socket, asio::buffer(buffer, length), handler); },
      m_impl->timeout, transferred, timedOut);
  if (timedOut)
    QM_RAISE("QM_ESocketTimeOutException",
             QM_TString("cannot send within " + std::to_string(m_impl->timeout) + " ms"));
  if (error)
    QM_RAISE("QM_ECouldNotWriteToSocket", QM_TString("cannot send: " + error.message()));
}

unsigned short QM_TSocket::LocalPort() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  error_code error;
  const auto endpoint = m_impl->socket.local_endpoint(error);
  return error ? 0 : endpoint.port();
}

unsigned short QM_TSocket::RemotePort() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  error_code error;
  const auto endpoint = m_impl->socket.remote_endpoint(error);
  return error ? 0 : endpoint.port();
}
