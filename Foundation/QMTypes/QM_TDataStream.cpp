/*
 * Writes and reads typed values on a bound stream, with a tag byte before each entry and numbers
 * in big-endian order. A read must ask for the entries in the order they were written, since a tag
 * that differs from the expected one raises. Reads go through ReadExactly, which honours one byte
 * of lookahead. Sizes, counts, nesting and the total number of entries are checked against limits,
 * where possible before memory is set aside.
 */
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_ValueClass.h"
#include <algorithm>
#include <cstring>

QM_DEFINE_VALUE_CLASS(QM_TDataStream, nullptr, QM_IStream, QM_IPacking, QM_IUnpacking)

namespace {

[[noreturn]] void RaiseWrongType(const std::string& message) {
  QM_RAISE("QM_EWrongPackedType", QM_TString(message));
}

[[noreturn]] void RaiseWrongSize(const std::string& message) {
  QM_RAISE("QM_EWrongPacketSize", QM_TString(message));
}

// Used for error messages; an unknown tag is shown by its number.
std::string TagName(unsigned char tag) {
  switch (tag) {
  case QM_TDataStream::kTagBool: return "a boolean";
  case QM_TDataStream::kTagInt: return "an integer";
  case QM_TDataStream::kTagUnsigned: return "an unsigned integer";
  case QM_TDataStream::kTagReal: return "a real number";
  case QM_TDataStream::kTagCount: return "a count";
  case QM_TDataStream::kTagString: return "a text";
  case QM_TDataStream::kTagBytes: return "a byte block";
  case QM_TDataStream::kTagObject: return "an object";
  case QM_TDataStream::kTagNull: return "an absent object";
  case QM_TDataStream::kTagBeginClass: return "the start of a class section";
  case QM_TDataStream::kTagEndClass: return "the end of a class section";
  default: return "the unknown tag " + std::to_string(tag);
  }
}

// Fills from the last byte backwards, taking the lowest eight bits each time: 300 in four bytes
// becomes 0, 0, 1, 44. Bits beyond the given size are dropped, so callers check the range first.
void PutBigEndian(unsigned char* bytes, unsigned long long value, int size) {
  for (int i = size - 1; i >= 0; --i, value >>= 8)
    bytes[i] = static_cast<unsigned char>(value & 0xFF);
}

// The reverse of PutBigEndian: 0, 0, 1, 44 gives 1 * 256 + 44 = 300.
unsigned long long GetBigEndian(const unsigned char* bytes, int size) {
  unsigned long long value = 0;
  for (int i = 0; i < size; ++i)
    value = (value << 8) | bytes[i];
  return value;
}

// Counts one level of object nesting for as long as an object is being read or written.
class DepthGuard {
public:
  explicit DepthGuard(unsigned& depth) : m_depth(depth) {
    // Checked before counting: when a constructor throws, its destructor does not run, so a level
    // counted earlier would stay counted. The limit bounds the recursion between objects and this
    // stream.
    if (m_depth >= QM_TDataStream::kMaxDepth)
      RaiseWrongSize("objects nest deeper than " + std::to_string(QM_TDataStream::kMaxDepth));
    ++m_depth;
  }
  // Runs on a raise as well, so the depth returns to its former value after a failed object.
  ~DepthGuard() { --m_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

private:
  unsigned& m_depth;
};

} // namespace

QM_TDataStream::~QM_TDataStream() = default;

// Stream access in this class goes through here, so use without a bound stream raises instead of
// following a null pointer.
QM_IStream& QM_TDataStream::Stream() const {
  if (!m_stream)
    QM_RAISE("QM_EStreamIsNotBound", QM_TString("the data stream is bound to no stream"));
  return *m_stream;
}

QM_TDataStream& QM_TDataStream::operator<<(const QM_IPackable& value) {
  PackObject(value);
  return *this;
}

QM_TDataStream& QM_TDataStream::operator>>(QM_IPackable& value) {
  UnpackObject(value);
  return *this;
}

std::size_t QM_TDataStream::Read(void* buffer, std::size_t length) {
  // Must come first: with no room in the buffer, a peeked byte could not be stored and has to stay
  // pending.
  if (!length)
    return 0;
  if (m_peeked >= 0) {
    *static_cast<unsigned char*>(buffer) = static_cast<unsigned char>(m_peeked);
    // Cleared before the stream is read, so the byte is delivered once. It counts in the result: a
    // request for 4 bytes with one peeked asks the stream for 3.
    m_peeked = -1;
    return 1 + Stream().Read(static_cast<unsigned char*>(buffer) + 1, length - 1);
  }
  return Stream().Read(buffer, length);
}

void QM_TDataStream::Write(const void* buffer, std::size_t length) { Stream().Write(buffer, length); }

std::size_t QM_TDataStream::Remaining() const {
  const std::size_t remaining = Stream().Remaining();
  // The marker for an unknown amount is passed on as it is; adding the peeked byte would turn it
  // into a seemingly real number.
  if (remaining == kUnknownRemaining)
    return remaining;
  return remaining + (m_peeked >= 0 ? 1 : 0);
}

// Writing

void QM_TDataStream::WriteTag(unsigned char tag) { Stream().Write(&tag, 1); }

// The length travels in a single byte ahead of the text, without a terminator. A null name is
// written as length 0.
void QM_TDataStream::WriteName(const char* name) {
  const std::size_t length = name ? std::strlen(name) : 0;
  if (length > kMaxClassNameLength)
    RaiseWrongSize("a class name is longer than " + std::to_string(kMaxClassNameLength) + " bytes");
  const auto size = static_cast<unsigned char>(length);
  Stream().Write(&size, 1);
  Stream().Write(name, length);
}

// Begin and end both carry the name, so the reader can check that sections are closed in the right
// order.
void QM_TDataStream::PackBeginClass(const char* className) {
  WriteTag(kTagBeginClass);
  WriteName(className);
}

void QM_TDataStream::PackEndClass(const char* className) {
  WriteTag(kTagEndClass);
  WriteName(className);
}

void QM_TDataStream::PackBool(bool value) {
  const unsigned char bytes[2] = {kTagBool, static_cast<unsigned char>(value ? 1 : 0)};
  Stream().Write(bytes, 2);
}

void QM_TDataStream::PackInt(long long value) {
  unsigned char bytes[9] = {kTagInt};
  // The cast keeps the two's complement pattern, so -1 is written as eight bytes of 255 and
  // UnpackInt restores it.
  PutBigEndian(bytes + 1, static_cast<unsigned long long>(value), 8);
  Stream().Write(bytes, 9);
}

// Has its own tag, so a value packed here cannot be read with UnpackInt, even when it would fit.
void QM_TDataStream::PackUnsigned(unsigned long long value) {
  unsigned char bytes[9] = {kTagUnsigned};
  PutBigEndian(bytes + 1, value, 8);
  Stream().Write(bytes, 9);
}

void QM_TDataStream::PackReal(double value) {
  unsigned long long bits = 0;
  static_assert(sizeof bits == sizeof value);
  // Copies the bit pattern rather than converting the number, so fractions, infinities and
  // negative zero come back unchanged.
  std::memcpy(&bits, &value, sizeof bits);
  unsigned char bytes[9] = {kTagReal};
  PutBigEndian(bytes + 1, bits, 8);
  Stream().Write(bytes, 9);
}

void QM_TDataStream::PackCount(std::size_t count) {
  // Checked before narrowing to four bytes, and again by UnpackCount on the reading side.
  if (count > kMaxCount)
    RaiseWrongSize("more than " + std::to_string(kMaxCount) + " entries in one container");
  unsigned char bytes[5] = {kTagCount};
  PutBigEndian(bytes + 1, count, 4);
  Stream().Write(bytes, 5);
}

// The length is explicit, so zero bytes inside the text survive.
void QM_TDataStream::PackString(const char* text, std::size_t length) {
  if (length > kMaxTextLength)
    RaiseWrongSize("a text is longer than " + std::to_string(kMaxTextLength) + " bytes");
  unsigned char bytes[5] = {kTagString};
  PutBigEndian(bytes + 1, length, 4);
  Stream().Write(bytes, 5);
  Stream().Write(text, length);
}

void QM_TDataStream::PackBytes(const void* data, std::size_t length) {
  if (length > kMaxTextLength)
    RaiseWrongSize("a byte block is longer than " + std::to_string(kMaxTextLength) + " bytes");
  unsigned char bytes[5] = {kTagBytes};
  PutBigEndian(bytes + 1, length, 4);
  Stream().Write(bytes, 5);
  Stream().Write(data, length);
}

// The name in the header is what UnpackNewObject uses to find the class. The object then writes
// its content through this same stream, and objects inside it come back here one level deeper.
void QM_TDataStream::PackObject(const QM_IPackable& object) {
  DepthGuard guard(m_depth);
  WriteTag(kTagObject);
  WriteName(object.QM_PackTypeID());
  object.QM_Pack(*this);
}

void QM_TDataStream::PackNull() { WriteTag(kTagNull); }

// Reading

void QM_TDataStream::ReadExactly(void* buffer, std::size_t length) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  // A stream may deliver less than asked, say 3 bytes of 8, so the loop requests the remaining 5.
  // A read of nothing counts as the end of the data. For length 0 the stream is not touched.
  while (done < length) {
    const std::size_t count = Read(bytes + done, length - done);
    if (count == 0)
      QM_RAISE("QM_EStreamEndReached", QM_TString("the packed data ends too early"));
    done += count;
  }
}

// Reads the tag at most once and keeps it in m_peeked, where a negative value means none. The next
// Read hands out the same byte, so peeking consumes nothing and does not count as an entry.
unsigned char QM_TDataStream::PeekTag() {
  if (m_peeked < 0) {
    unsigned char tag = 0;
    ReadExactly(&tag, 1);
    m_peeked = tag;
  }
  return static_cast<unsigned char>(m_peeked);
}

void QM_TDataStream::ExpectTag(unsigned char tag) {
  // Every entry read passes here once.
  if (m_entriesRead >= m_entryLimit)
    RaiseWrongSize("more than " + std::to_string(m_entryLimit) + " entries");
  // Counted before the tag is compared. A mismatch has already consumed the tag, so a caller
  // cannot retry with another type.
  ++m_entriesRead;
  unsigned char found = 0;
  ReadExactly(&found, 1);
  if (found != tag)
    RaiseWrongType("expected " + TagName(tag) + ", found " + TagName(found));
}

// Both checks come before the caller allocates: a length of 10 with 6 bytes left raises at once.
// If the stream cannot tell what is left, the limit alone applies and a short stream is noticed in
// ReadExactly.
std::size_t QM_TDataStream::ReadLength(std::size_t limit) {
  unsigned char bytes[4];
  ReadExactly(bytes, 4);
  const auto length = static_cast<std::size_t>(GetBigEndian(bytes, 4));
  if (length > limit)
    RaiseWrongSize("a length of " + std::to_string(length) + " exceeds the limit of " +
                   std::to_string(limit));
  const std::size_t remaining = Remaining();
  if (remaining != kUnknownRemaining && length > remaining)
    QM_RAISE("QM_EStreamEndReached", QM_TString("a length of " + std::to_string(length) +
                                                " exceeds the " + std::to_string(remaining) +
                                                " bytes left"));
  return length;
}

// One length byte keeps the name to 255 bytes at most.
std::string QM_TDataStream::ReadName() {
  unsigned char length = 0;
  ReadExactly(&length, 1);
  const std::size_t remaining = Remaining();
  if (remaining != kUnknownRemaining && length > remaining)
    QM_RAISE("QM_EStreamEndReached", QM_TString("the packed data ends inside a class name"));
  std::string name(length, '\0');
  ReadExactly(name.data(), length);
  return name;
}

void QM_TDataStream::UnpackBeginClass(const char* className) {
  // Reads whatever section comes next and compares afterwards, so the message can tell both names.
  // A null name stands for an empty one.
  const std::string found = UnpackAnyBeginClass();
  if (found != (className ? className : ""))
    RaiseWrongType("expected the class section \"" + std::string(className ? className : "") +
                   "\", found \"" + found + "\"");
}

void QM_TDataStream::UnpackEndClass(const char* className) {
  ExpectTag(kTagEndClass);
  const std::string found = ReadName();
  if (found != (className ? className : ""))
    RaiseWrongType("expected the end of the class section \"" +
                   std::string(className ? className : "") + "\", found \"" + found + "\"");
}

// For readers that must learn the section's name from the data. The matching end has still to be
// read with UnpackEndClass.
std::string QM_TDataStream::UnpackAnyBeginClass() {
  ExpectTag(kTagBeginClass);
  return ReadName();
}

bool QM_TDataStream::UnpackBool() {
  ExpectTag(kTagBool);
  unsigned char value = 0;
  ReadExactly(&value, 1);
  // Accepts just the two values that PackBool writes; 2 to 255 raise instead of passing as true.
  if (value > 1)
    RaiseWrongType("a boolean holds " + std::to_string(value));
  return value == 1;
}

long long QM_TDataStream::UnpackInt() {
  ExpectTag(kTagInt);
  unsigned char bytes[8];
  ReadExactly(bytes, 8);
  return static_cast<long long>(GetBigEndian(bytes, 8));
}

unsigned long long QM_TDataStream::UnpackUnsigned() {
  ExpectTag(kTagUnsigned);
  unsigned char bytes[8];
  ReadExactly(bytes, 8);
  return GetBigEndian(bytes, 8);
}

double QM_TDataStream::UnpackReal() {
  ExpectTag(kTagReal);
  unsigned char bytes[8];
  ReadExactly(bytes, 8);
  const unsigned long long bits = GetBigEndian(bytes, 8);
  double value = 0;
  // Undoes the bit copy of PackReal; a cast would convert the integer's value instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The count's own tag is already included in the entries read. With a limit of 100 and 97 read, 3
// remain, so a count of 4 raises. The std::min below keeps the unsigned subtraction from wrapping.
// Callers can then size or loop by the result.
std::size_t QM_TDataStream::UnpackCount() {
  ExpectTag(kTagCount);
  unsigned char bytes[4];
  ReadExactly(bytes, 4);
  const auto count = static_cast<std::size_t>(GetBigEndian(bytes, 4));
  if (count > kMaxCount)
    RaiseWrongSize("a count of " + std::to_string(count) + " exceeds the limit of " +
                   std::to_string(kMaxCount));
  // Every entry counts once against the limit: a count beyond what is left of it is refused
  // before a single entry is built.
  if (count > m_entryLimit - std::min(m_entriesRead, m_entryLimit))
    RaiseWrongSize("more than " + std::to_string(m_entryLimit) + " entries");
  // Every entry takes at least one byte.
  const std::size_t remaining = Remaining();
  if (remaining != kUnknownRemaining && count > remaining)
    QM_RAISE("QM_EStreamEndReached", QM_TString("a count of " + std::to_string(count) +
                                                " exceeds the " + std::to_string(remaining) +
                                                " bytes left"));
  return count;
}

std::string QM_TDataStream::UnpackString() {
  ExpectTag(kTagString);
  const std::size_t length = ReadLength(kMaxTextLength);
  // Sized after ReadLength has approved the length, then filled in place, embedded zero bytes
  // included.
  std::string text(length, '\0');
  ReadExactly(text.data(), length);
  return text;
}

std::vector<unsigned char> QM_TDataStream::UnpackBytes() {
  ExpectTag(kTagBytes);
  const std::size_t length = ReadLength(kMaxTextLength);
  std::vector<unsigned char> bytes(length);
  ReadExactly(bytes.data(), length);
  return bytes;
}

// Returns the class name, or an empty string for an absent object. Both callers depend on that
// meaning, which is why a present object with an empty name is refused.
std::string QM_TDataStream::UnpackObjectHeader() {
  const unsigned char tag = PeekTag();
  if (tag == kTagNull) {
    // Consumes the peeked tag, which also counts it as an entry.
    ExpectTag(kTagNull);
    return std::string();
  }
  ExpectTag(kTagObject);
  std::string name = ReadName();
  if (name.empty())
    RaiseWrongType("an object without a class name");
  return name;
}

// Fills an object the caller already has, so the stored name must equal its type ID exactly; a
// derived class is not accepted. An absent object raises too, since there is nothing to fill from.
// A raise inside QM_Unpack may leave the object partly changed.
void QM_TDataStream::UnpackObject(QM_IPackable& object) {
  const std::string name = UnpackObjectHeader();
  DepthGuard guard(m_depth);
  const char* expected = object.QM_PackTypeID();
  if (name != expected)
    RaiseWrongType("expected a " + std::string(expected) + ", found " +
                   (name.empty() ? std::string("nothing") : "a " + name));
  object.QM_Unpack(*this);
}

// Creates the object from the class name in the data: find the class, create an instance, view it
// as packable, then let it read its content. An absent object gives null, the counterpart of
// PackNull.
std::unique_ptr<QM_IPackable> QM_TDataStream::UnpackNewObject() {
  const std::string name = UnpackObjectHeader();
  if (name.empty())
    return nullptr;
  DepthGuard guard(m_depth);
  // The name comes from the data, so it selects among registered classes and creates no
  // registration.
  const QM_TClass* classObject = QM_TClass::Find(name.c_str());
  if (!classObject) {
    // The library's own classes may not have been asked for yet.
    if (__QM_INITIALIZATION_FUNCTION_QMTypes__())
      classObject = QM_TClass::Find(name.c_str());
  }
  if (!classObject || classObject->IsInterface())
    RaiseWrongType("the class " + name + " is not known here");
  std::unique_ptr<QM_TObject> made(classObject->Create());
  // Also null when the class has no create function, so that case ends in the same raise.
  auto* packable = dynamic_cast<QM_IPackable*>(made.get());
  if (!packable)
    RaiseWrongType("the class " + name + " cannot be unpacked");
  // Released after the check, so an instance that cannot be unpacked is still deleted when the
  // raise leaves this method. From here the packable pointer owns it, and a failure while reading
  // its content destroys it.
  made.release();
  std::unique_ptr<QM_IPackable> object(packable);
  object->QM_Unpack(*this);
  return object;
}
