/*
 * Implements packing, cloning, comparison and printing for the smaller value classes, and the byte
 * buffer behind QM_TPackage. The simple classes write their one member, if they have one, and read
 * it back in the same form, so QM_Pack and QM_Unpack must change together. QM_TPackage is both a
 * value and a packing stream: its calls go to a data stream that works on an owned memory stream,
 * and the two share one position. Entries are packed at the end, then Rewind moves to the start
 * before they are read.
 */
#include "QMTypes/QM_TValueTypes.h"
#include "QMTypes/QM_ContainerPacking.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"
#include "QMTypes/QM_ValueClass.h"
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TQueue, nullptr, QM_IPackable, QM_IIteratable, QM_IPrintable,
                      QM_IHumanReadable)
QM_DEFINE_VALUE_CLASS(QM_TTime, &QM_TTime::QM_Initialize, QM_IPackable, QM_IPrintable,
                      QM_IHumanReadable)
QM_DEFINE_VALUE_CLASS(QM_TInterval, nullptr, QM_IPackable, QM_IPrintable, QM_IHumanReadable)
QM_DEFINE_VALUE_CLASS(QM_TDataBlock, nullptr, QM_IPackable, QM_IHumanReadable)
QM_DEFINE_VALUE_CLASS(QM_TVolumeInfo, nullptr, QM_IPackable, QM_IHumanReadable)
QM_DEFINE_VALUE_CLASS(QM_TUnknown, nullptr, QM_IHashable)
QM_DEFINE_VALUE_CLASS(QM_TPackage, nullptr, QM_IPackable, QM_IPacking, QM_IUnpacking)

// QM_TQueue

QM_TQueue& QM_TQueue::operator=(const QM_TQueue& other) {
  m_values = other.m_values;
  return *this;
}
QM_TQueue::~QM_TQueue() = default;
// Takes from the front what Enqueue put at the back: after adding 1, 2 and 3 it returns 1 and
// leaves 2 and 3.
QM_TAny QM_TQueue::Dequeue() {
  // front and pop_front on an empty deque are undefined behaviour, so the check must come first.
  if (m_values.empty())
    QM_RAISE("QM_EOutOfBoundsOfQueue", QM_TString("the queue is empty"));
  QM_TAny value = std::move(m_values.front());
  m_values.pop_front();
  return value;
}
void QM_TQueue::QM_Pack(QM_IPacking& packer) const { QM_Detail::PackSequence(packer, m_values); }
void QM_TQueue::QM_Unpack(QM_IUnpacking& unpacker) { QM_Detail::UnpackSequence(unpacker, m_values); }
QM_IPackable* QM_TQueue::QM_Clone(void*) const { return new QM_TQueue(*this); }
bool QM_TQueue::QM_IsIdent(const QM_IPackable& other) const {
  const auto* queue = dynamic_cast<const QM_TQueue*>(&other);
  return queue && QM_Detail::SameSequence(queue->m_values, m_values);
}
void QM_TQueue::PrintOn(std::ostream& stream) const { QM_Detail::PrintSequence(stream, m_values); }

// QM_TTime and QM_TInterval

QM_TTime& QM_TTime::operator=(const QM_TTime& other) {
  m_microseconds = other.m_microseconds;
  return *this;
}
QM_TTime::~QM_TTime() = default;
bool QM_TTime::QM_Initialize() { return true; }
void QM_TTime::QM_Pack(QM_IPacking& packer) const { packer.PackInt(m_microseconds); }
void QM_TTime::QM_Unpack(QM_IUnpacking& unpacker) { m_microseconds = unpacker.UnpackInt(); }
QM_IPackable* QM_TTime::QM_Clone(void*) const { return new QM_TTime(*this); }
// A QM_TInterval holding the same count is not equal to a time, because the cast fails on it.
bool QM_TTime::QM_IsIdent(const QM_IPackable& other) const {
  const auto* time = dynamic_cast<const QM_TTime*>(&other);
  return time && time->m_microseconds == m_microseconds;
}
void QM_TTime::PrintOn(std::ostream& stream) const { stream << m_microseconds << " us"; }

QM_TInterval& QM_TInterval::operator=(const QM_TInterval& other) {
  m_microseconds = other.m_microseconds;
  return *this;
}
QM_TInterval::~QM_TInterval() = default;
void QM_TInterval::QM_Pack(QM_IPacking& packer) const { packer.PackInt(m_microseconds); }
void QM_TInterval::QM_Unpack(QM_IUnpacking& unpacker) { m_microseconds = unpacker.UnpackInt(); }
QM_IPackable* QM_TInterval::QM_Clone(void*) const { return new QM_TInterval(*this); }
bool QM_TInterval::QM_IsIdent(const QM_IPackable& other) const {
  const auto* interval = dynamic_cast<const QM_TInterval*>(&other);
  return interval && interval->m_microseconds == m_microseconds;
}
void QM_TInterval::PrintOn(std::ostream& stream) const { stream << m_microseconds << " us"; }

// QM_TDataBlock

QM_TDataBlock::QM_TDataBlock(const void* data, std::size_t length) {
  // A null pointer or a length of zero leaves the block empty, so the pointer is not read or
  // advanced in those cases.
  if (data && length)
    m_bytes.assign(static_cast<const unsigned char*>(data),
                   static_cast<const unsigned char*>(data) + length);
}
QM_TDataBlock& QM_TDataBlock::operator=(const QM_TDataBlock& other) {
  m_bytes = other.m_bytes;
  return *this;
}
QM_TDataBlock::~QM_TDataBlock() = default;
void QM_TDataBlock::QM_Pack(QM_IPacking& packer) const { packer.PackBytes(m_bytes.data(), m_bytes.size()); }
void QM_TDataBlock::QM_Unpack(QM_IUnpacking& unpacker) { m_bytes = unpacker.UnpackBytes(); }
QM_IPackable* QM_TDataBlock::QM_Clone(void*) const { return new QM_TDataBlock(*this); }
bool QM_TDataBlock::QM_IsIdent(const QM_IPackable& other) const {
  const auto* block = dynamic_cast<const QM_TDataBlock*>(&other);
  return block && block->m_bytes == m_bytes;
}

// QM_TVolumeInfo

QM_TVolumeInfo& QM_TVolumeInfo::operator=(const QM_TVolumeInfo& other) {
  m_name = other.m_name;
  return *this;
}
QM_TVolumeInfo::~QM_TVolumeInfo() = default;
void QM_TVolumeInfo::QM_Pack(QM_IPacking& packer) const { packer.PackString(m_name.str()); }
void QM_TVolumeInfo::QM_Unpack(QM_IUnpacking& unpacker) { m_name = QM_TString(unpacker.UnpackString()); }
QM_IPackable* QM_TVolumeInfo::QM_Clone(void*) const { return new QM_TVolumeInfo(*this); }
bool QM_TVolumeInfo::QM_IsIdent(const QM_IPackable& other) const {
  const auto* info = dynamic_cast<const QM_TVolumeInfo*>(&other);
  return info && info->m_name == m_name;
}

// QM_TUnknown

QM_TUnknown::~QM_TUnknown() = default;
void QM_TUnknown::QM_Pack(QM_IPacking&) const {}
void QM_TUnknown::QM_Unpack(QM_IUnpacking&) {}
QM_IPackable* QM_TUnknown::QM_Clone(void*) const { return new QM_TUnknown(*this); }
// With no content to compare, being of this class is enough to be equal.
bool QM_TUnknown::QM_IsIdent(const QM_IPackable& other) const {
  return dynamic_cast<const QM_TUnknown*>(&other) != nullptr;
}

// QM_TPackage

QM_TPackage::QM_TPackage() { Reset({}); }

// Copies the bytes into streams of its own; the copy stands at the end, not at the position the
// other had reached.
QM_TPackage::QM_TPackage(const QM_TPackage& other)
    : QM_TObject(other) {
  Reset(other.GetBytes());
}

QM_TPackage& QM_TPackage::operator=(const QM_TPackage& other) {
  // Without this test, assigning a package to itself would rebuild its streams and move its
  // position to the end.
  if (this != &other)
    Reset(other.GetBytes());
  return *this;
}

QM_TPackage::~QM_TPackage() = default;

// Builds both new streams before letting the old bytes go, so the argument may refer to this
// package's own buffer, and an exception while building leaves the old state in place.
void QM_TPackage::Reset(const std::vector<unsigned char>& bytes) {
  auto stream = std::make_unique<QM_TMemoryStream>(bytes.data(), 1, bytes.size(), nullptr);
  // Stands after the existing bytes, so that the next Pack call appends instead of overwriting
  // them.
  stream->Seek(bytes.size());
  // The old data stream goes first because it works on the old memory stream, which the next line
  // frees. Moving the unique_ptr does not move the memory stream itself, so the new data stream
  // stays bound to the right object.
  m_stream = std::make_unique<QM_TDataStream>(*stream);
  m_bytes = std::move(stream);
}

// Copies the bytes and starts on a fresh data stream, which drops whatever the old one had
// counted. Reset leaves the position at the end, so the seek to 0 must follow it.
void QM_TPackage::Rewind() { Reset(std::vector<unsigned char>(GetBytes())); m_bytes->Seek(0); }

const std::vector<unsigned char>& QM_TPackage::GetBytes() const { return m_bytes->Bytes(); }

void QM_TPackage::QM_Pack(QM_IPacking& packer) const {
  packer.PackBytes(GetBytes().data(), GetBytes().size());
}

// Replaces earlier contents and stops at the first entry, so the unpacked package can be read
// without a call to Rewind.
void QM_TPackage::QM_Unpack(QM_IUnpacking& unpacker) {
  Reset(unpacker.UnpackBytes());
  m_bytes->Seek(0);
}

QM_IPackable* QM_TPackage::QM_Clone(void*) const { return new QM_TPackage(*this); }

// Compares bytes alone; two packages with different reading positions can be equal.
bool QM_TPackage::QM_IsIdent(const QM_IPackable& other) const {
  const auto* package = dynamic_cast<const QM_TPackage*>(&other);
  return package && package->GetBytes() == GetBytes();
}

// The calls from here on pass straight to the data stream and move the one shared position, so
// reading right after packing starts at the end unless Rewind comes between.
void QM_TPackage::PackBeginClass(const char* className) { m_stream->PackBeginClass(className); }
void QM_TPackage::PackEndClass(const char* className) { m_stream->PackEndClass(className); }
void QM_TPackage::PackBool(bool value) { m_stream->PackBool(value); }
void QM_TPackage::PackInt(long long value) { m_stream->PackInt(value); }
void QM_TPackage::PackUnsigned(unsigned long long value) { m_stream->PackUnsigned(value); }
void QM_TPackage::PackReal(double value) { m_stream->PackReal(value); }
void QM_TPackage::PackCount(std::size_t count) { m_stream->PackCount(count); }
void QM_TPackage::PackString(const char* text, std::size_t length) { m_stream->PackString(text, length); }
void QM_TPackage::PackBytes(const void* data, std::size_t length) { m_stream->PackBytes(data, length); }
void QM_TPackage::PackObject(const QM_IPackable& object) { m_stream->PackObject(object); }
void QM_TPackage::PackNull() { m_stream->PackNull(); }
bool QM_TPackage::UnpackBool() { return m_stream->UnpackBool(); }
long long QM_TPackage::UnpackInt() { return m_stream->UnpackInt(); }
unsigned long long QM_TPackage::UnpackUnsigned() { return m_stream->UnpackUnsigned(); }
double QM_TPackage::UnpackReal() { return m_stream->UnpackReal(); }
std::size_t QM_TPackage::UnpackCount() { return m_stream->UnpackCount(); }
std::string QM_TPackage::UnpackString() { return m_stream->UnpackString(); }
std::vector<unsigned char> QM_TPackage::UnpackBytes() { return m_stream->UnpackBytes(); }
void QM_TPackage::UnpackObject(QM_IPackable& object) { m_stream->UnpackObject(object); }
std::unique_ptr<QM_IPackable> QM_TPackage::UnpackNewObject() { return m_stream->UnpackNewObject(); }
void QM_TPackage::UnpackBeginClass(const char* className) { m_stream->UnpackBeginClass(className); }
void QM_TPackage::UnpackEndClass(const char* className) { m_stream->UnpackEndClass(className); }
