#pragma once
// A byte stream in memory: read from a copy of given bytes, or written into a growing buffer.
#include "QMTypes/QM_TObject.h"
#include <vector>

class QM_TMemoryStream : public QM_TObject, public virtual QM_IStream {
  QM_VALUE_CLASS_MEMBERS(QM_TMemoryStream)
public:
  using ReleaseFunction = void (*)(void*);

  // An empty stream, readable and writable.
  QM_TMemoryStream() = default;
  // A stream over a copy of length bytes of the buffer, positioned at 0. The mode is kept for
  // callers (1: read); the copy is always readable. A release function, when given, is called
  // with the buffer when the stream is destroyed.
  QM_TMemoryStream(const void* buffer, int mode, std::size_t length, ReleaseFunction release);
  QM_TMemoryStream(const QM_TMemoryStream&) = delete;
  QM_TMemoryStream& operator=(const QM_TMemoryStream&) = delete;
  ~QM_TMemoryStream() override;

  std::size_t Read(void* buffer, std::size_t length) override;
  // Writes at the position, growing the buffer as needed.
  void Write(const void* buffer, std::size_t length) override;
  std::size_t Remaining() const override;

  // QM_EIllegalStreamMark beyond the end.
  void Seek(std::size_t position);
  std::size_t Tell() const { return m_position; }
  std::size_t Size() const { return m_bytes.size(); }
  const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
  std::vector<unsigned char> m_bytes;
  std::size_t m_position = 0;
  const void* m_buffer = nullptr;
  ReleaseFunction m_release = nullptr;
};
