#pragma once
// A TCP connection whose every blocking wait is bounded by a time limit.
#include "QMTypes/QM_TObject.h"
#include <atomic>
#include <memory>
#include <string>

struct addrinfo;

class QM_TSocket : public QM_TObject, public virtual QM_IStream {
  QM_VALUE_CLASS_MEMBERS(QM_TSocket)
public:
  static constexpr unsigned kDefaultTimeoutMilliseconds = 30000;

  QM_TSocket();
  QM_TSocket(const QM_TSocket&) = delete;
  QM_TSocket& operator=(const QM_TSocket&) = delete;
  ~QM_TSocket() override;

  static bool QM_Initialize();

  // How a server name becomes addresses: getaddrinfo unless replaced (tests ask a name server of
  // their own). A replacement answers as getaddrinfo does, with a list that freeaddrinfo frees.
  using HostLookUp = int (*)(const char* host, const char* service, const addrinfo* hints,
                             addrinfo** result);
  // Null goes back to getaddrinfo.
  static void SetHostLookUp(HostLookUp lookUp);

  // Once *flag turns true, the calling thread's socket waits (name look-ups included) end within
  // a few milliseconds and its later socket operations fail at once; null removes it. For a
  // worker that must be stopped while it waits on a server.
  static void SetAbortFlagOfThread(const std::atomic<bool>* flag);

  // Resolves the host and connects to the first address that answers, all within the limit.
  // The name is looked up on a thread of its own, which callers of the same name share: a name
  // server that never answers holds the caller no longer than the limit. Raises
  // QM_ECouldNotCreateSocket when the host does not resolve, every address refuses or the
  // thread's abort flag is set, QM_ESocketTimeOutException when the limit passes.
  void Connect(const std::string& host, unsigned short port, unsigned timeoutMilliseconds);
  // Closes the connection; a connect, read or write waiting on another thread then fails. Safe
  // to call more than once.
  void Close();
  bool IsOpen() const;
  // The limit of each Read, ReadExactly and Write.
  void SetTimeout(unsigned milliseconds);
  unsigned GetTimeout() const;

  // Reads at least one byte, up to length; 0 when the peer closed the connection. Raises
  // QM_ESocketTimeOutException after the limit and QM_ECouldNotReadFromSocket on an error.
  std::size_t Read(void* buffer, std::size_t length) override;
  // Reads exactly length bytes; a connection closed before raises QM_ECouldNotReadFromSocket.
  void ReadExactly(void* buffer, std::size_t length);
  // Writes every byte; raises QM_ECouldNotWriteToSocket or QM_ESocketTimeOutException.
  void Write(const void* buffer, std::size_t length) override;

  unsigned short LocalPort() const;
  unsigned short RemotePort() const;

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Registered for the registry's sake; they hold nothing.
class QM_TSocketPair : public QM_TObject {
  QM_VALUE_CLASS_MEMBERS(QM_TSocketPair)
public:
  ~QM_TSocketPair() override;
};

class QM_TSocketSet : public QM_TObject {
  QM_VALUE_CLASS_MEMBERS(QM_TSocketSet)
public:
  ~QM_TSocketSet() override;
};
