/*
 * Reads and writes share one position in m_bytes, so reading back what was just written needs a
 * Seek first. The caller's buffer is copied at construction and its pointer kept just for the
 * release function.
 */
#include "QMTypes/QM_TMemoryStream.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"
#include <cstring>

QM_DEFINE_VALUE_CLASS(QM_TMemoryStream, nullptr, QM_IStream)

QM_TMemoryStream::QM_TMemoryStream(const void* buffer, int, std::size_t length,
                                   ReleaseFunction release)
    : m_buffer(buffer), m_release(release) {
  if (buffer && length)
    m_bytes.assign(static_cast<const unsigned char*>(buffer),
                   static_cast<const unsigned char*>(buffer) + length);
}

QM_TMemoryStream::~QM_TMemoryStream() {
  if (m_release)
    m_release(const_cast<void*>(m_buffer));
}

std::size_t QM_TMemoryStream::Read(void* buffer, std::size_t length) {
  // A short read is not an error: with 10 bytes, position 8 and length 5, it copies 2 and answers
  // 2.
  const std::size_t count = std::min(length, m_bytes.size() - m_position);
  if (count)
    std::memcpy(buffer, m_bytes.data() + m_position, count);
  m_position += count;
  return count;
}

void QM_TMemoryStream::Write(const void* buffer, std::size_t length) {
  if (!length)
    return;
  // Writing inside the data overwrites it and grows just the excess: 5 bytes at position 8 of 10
  // replace two and extend the size to 13.
  if (m_position + length > m_bytes.size())
    m_bytes.resize(m_position + length);
  std::memcpy(m_bytes.data() + m_position, buffer, length);
  m_position += length;
}

std::size_t QM_TMemoryStream::Remaining() const { return m_bytes.size() - m_position; }

void QM_TMemoryStream::Seek(std::size_t position) {
  // The end itself is a valid position, where reads answer 0 and writes append.
  if (position > m_bytes.size())
    QM_RAISE("QM_EIllegalStreamMark", QM_TString("position " + std::to_string(position) +
                                                 " lies beyond the end of the stream"));
  m_position = position;
}
