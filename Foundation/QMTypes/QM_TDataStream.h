#pragma once
// The middleware's binary encoding over a byte stream: the packer and unpacker of every value.
//   QM_TMemoryStream bytes;  QM_TDataStream(bytes) << dict;           // write
//   QM_TMemoryStream in(buffer, 1, length, nullptr);  in.Seek(0);
//   QM_TDataStream(in) >> dict;                                        // read, checked
// Each entry starts with a one-byte tag; lengths are checked against the limits below and
// against the bytes left before anything is allocated; objects nest at most kMaxDepth deep.
#include "QMTypes/QM_TObject.h"
#include <string>

class QM_TDataStream : public QM_TObject,
                       public virtual QM_IStream,
                       public QM_Detail::PackingSections,
                       public QM_Detail::UnpackingSections {
  QM_VALUE_CLASS_MEMBERS(QM_TDataStream)
public:
  static constexpr std::size_t kMaxTextLength = 16u << 20;  // texts and byte blocks
  static constexpr std::size_t kMaxCount = 16u << 20;       // entries of one container
  static constexpr std::size_t kMaxClassNameLength = 255;
  static constexpr unsigned kMaxDepth = 64;                 // objects within objects
  // Entries one stream reads in all, unless SetEntryLimit says otherwise: a frame of one-byte
  // entries (absent values) would otherwise build some fifty times its size in objects.
  static constexpr std::size_t kDefaultEntryLimit = 4u << 20;

  // Entry tags.
  enum Tag : unsigned char {
    kTagBool = 'b',
    kTagInt = 'i',
    kTagUnsigned = 'u',
    kTagReal = 'd',
    kTagCount = 'c',
    kTagString = 's',
    kTagBytes = 'x',
    kTagObject = 'o',
    kTagNull = 'n',
    kTagBeginClass = '{',
    kTagEndClass = '}',
  };

  // Unbound: every operation raises QM_EStreamIsNotBound.
  QM_TDataStream() = default;
  // Reads from and writes to the stream, which must outlive this one.
  explicit QM_TDataStream(QM_IStream& stream) : m_stream(&stream) {}
  QM_TDataStream(const QM_TDataStream&) = delete;
  QM_TDataStream& operator=(const QM_TDataStream&) = delete;
  ~QM_TDataStream() override;

  void Bind(QM_IStream& stream) { m_stream = &stream; }

  // One value: its class name and its contents.
  QM_TDataStream& operator<<(const QM_IPackable& value);
  // One value of the object's own class into the object.
  QM_TDataStream& operator>>(QM_IPackable& value);

  // QM_IStream: passed to the bound stream.
  std::size_t Read(void* buffer, std::size_t length) override;
  void Write(const void* buffer, std::size_t length) override;
  std::size_t Remaining() const override;

  // QM_IPacking
  void PackBeginClass(const char* className) override;
  void PackEndClass(const char* className) override;
  void PackBool(bool value) override;
  void PackInt(long long value) override;
  void PackUnsigned(unsigned long long value) override;
  void PackReal(double value) override;
  void PackCount(std::size_t count) override;
  void PackString(const char* text, std::size_t length) override;
  using QM_IPacking::PackString;
  void PackBytes(const void* data, std::size_t length) override;
  void PackObject(const QM_IPackable& object) override;
  void PackNull() override;

  // QM_IUnpacking; a section that does not carry the expected class name raises
  // QM_EWrongPackedType.
  void UnpackBeginClass(const char* className) override;
  void UnpackEndClass(const char* className) override;
  bool UnpackBool() override;
  long long UnpackInt() override;
  unsigned long long UnpackUnsigned() override;
  double UnpackReal() override;
  std::size_t UnpackCount() override;
  std::string UnpackString() override;
  std::vector<unsigned char> UnpackBytes() override;
  void UnpackObject(QM_IPackable& object) override;
  std::unique_ptr<QM_IPackable> UnpackNewObject() override;

  // The tag of the next entry without consuming it; raises at the end of the stream.
  unsigned char PeekTag();
  // Reads the next entry's object header (tag and class name) and answers the class name;
  // "" for an absent object.
  std::string UnpackObjectHeader();
  // Reads a section header, whatever its class name, and answers the name.
  std::string UnpackAnyBeginClass();
  // How many objects deep the stream is now reading or writing.
  unsigned Depth() const { return m_depth; }
  // Reading one entry more than `limit` (counted from the stream's start) raises
  // QM_EWrongPacketSize, and so does a container count of more entries than are left.
  void SetEntryLimit(std::size_t limit) { m_entryLimit = limit; }
  // The entries read so far: a measure of what they built.
  std::size_t EntriesRead() const { return m_entriesRead; }

private:
  QM_IStream& Stream() const;
  void WriteTag(unsigned char tag);
  void ExpectTag(unsigned char tag);
  void ReadExactly(void* buffer, std::size_t length);
  void WriteName(const char* name);
  std::string ReadName();
  std::size_t ReadLength(std::size_t limit);

  QM_IStream* m_stream = nullptr;
  unsigned m_depth = 0;
  int m_peeked = -1;
  std::size_t m_entryLimit = kDefaultEntryLimit;
  std::size_t m_entriesRead = 0;
};
