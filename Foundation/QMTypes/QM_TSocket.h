#pragma once
// A TCP connection whose every blocking wait is bounded by a time limit.
#include "QMTypes/QM_TObject.h"
#include <memory>
#include <string>

class QM_TSocket : public QM_TObject, public virtual QM_IStream {
  QM_VALUE_CLASS_MEMBERS(QM_TSocket)
public:
  static constexpr unsigned kDefaultTimeoutMilliseconds = 30000;

  QM_TSocket();
  QM_TSocket(const QM_TSocket&) = delete;
  QM_TSocket& operator=(const QM_TSocket&) = delete;
  ~QM_TSocket() override;

  static bool QM_Initialize();

  // Resolves the host and connects to the first address that answers, all within the limit.
  // Raises QM_ECouldNotCreateSocket when the host does not resolve or every address refuses,
  // QM_ESocketTimeOutException when the limit passes.
  void Connect(const std::string& host, unsigned short port, unsigned timeoutMilliseconds);
  // Closes the connection; a read or write waiting on another thread then fails. Safe to call
  // more than once.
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
