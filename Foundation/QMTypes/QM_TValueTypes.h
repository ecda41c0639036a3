/*
 * Declares small value classes that can be packed, cloned and compared through the common packable
 * interface, most of them around a single member. Their default constructors let the registry
 * create a blank object by class name, which QM_Unpack then fills. QM_TPackage differs: it
 * implements the packing and unpacking interfaces itself, so values can be packed into it, carried
 * as one value and read back after Rewind. It owns its bytes and the stream over them, and a copy
 * gets its own.
 */
#pragma once
// The further packable values: queues, times, intervals, data blocks, volume information,
// unknown values and packages.
#include "QMTypes/QM_TAny.h"
#include <deque>
#include <vector>

// Forward declarations are enough for the unique_ptr members of QM_TPackage as long as its
// constructors and destructor stay in the source file, where both types are complete.
class QM_TDataStream;
class QM_TMemoryStream;

// First in, first out: Enqueue adds at the back and Dequeue takes from the front, so entries leave
// in the order they came.
class QM_TQueue : public QM_TObject,
                  public virtual QM_IPackable,
                  public virtual QM_IIteratable,
                  public virtual QM_IPrintable,
                  public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TQueue)
public:
  QM_TQueue() = default;
  QM_TQueue(const QM_TQueue& other) : QM_TObject(other), m_values(other.m_values) {}
  QM_TQueue& operator=(const QM_TQueue& other);
  ~QM_TQueue() override;
  std::size_t Entries() const { return m_values.size(); }
  bool IsEmpty() const { return m_values.empty(); }
  void Enqueue(const QM_TAny& value) { m_values.push_back(value); }
  // QM_EOutOfBoundsOfQueue when empty.
  QM_TAny Dequeue();
  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  std::deque<QM_TAny> m_values;
};

// A point in time: microseconds since 1970-01-01 UTC.
class QM_TTime : public QM_TObject,
                 public virtual QM_IPackable,
                 public virtual QM_IPrintable,
                 public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TTime)
public:
  // Not explicit, so a plain number converts: 1000000 becomes the time one second after the start
  // of 1970.
  QM_TTime(long long microseconds = 0) : m_microseconds(microseconds) {}
  QM_TTime(const QM_TTime& other) : QM_TObject(other), m_microseconds(other.m_microseconds) {}
  QM_TTime& operator=(const QM_TTime& other);
  ~QM_TTime() override;
  static bool QM_Initialize();
  long long GetMicroseconds() const { return m_microseconds; }
  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  long long m_microseconds;
};

// A duration in microseconds.
class QM_TInterval : public QM_TObject,
                     public virtual QM_IPackable,
                     public virtual QM_IPrintable,
                     public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TInterval)
public:
  // Converts from a plain count as well; 1500000 is one and a half seconds, and a negative count
  // is accepted.
  QM_TInterval(long long microseconds = 0) : m_microseconds(microseconds) {}
  QM_TInterval(const QM_TInterval& other) : QM_TObject(other), m_microseconds(other.m_microseconds) {}
  QM_TInterval& operator=(const QM_TInterval& other);
  ~QM_TInterval() override;
  long long GetMicroseconds() const { return m_microseconds; }
  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  long long m_microseconds;
};

// Bytes; empty when made by the registry.
class QM_TDataBlock : public QM_TObject,
                      public virtual QM_IPackable,
                      public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TDataBlock)
public:
  QM_TDataBlock() = default;
  QM_TDataBlock(const void* data, std::size_t length);
  QM_TDataBlock(const QM_TDataBlock& other) : QM_TObject(other), m_bytes(other.m_bytes) {}
  QM_TDataBlock& operator=(const QM_TDataBlock& other);
  ~QM_TDataBlock() override;
  // Refers to the block's own storage, so an assignment or QM_Unpack changes what it shows and can
  // invalidate pointers into it.
  const std::vector<unsigned char>& GetBytes() const { return m_bytes; }
  std::size_t GetLength() const { return m_bytes.size(); }
  QM_PACKABLE_MEMBERS

private:
  std::vector<unsigned char> m_bytes;
};

// Describes a volume by its name alone, with no setter: a change comes through assignment or
// QM_Unpack.
class QM_TVolumeInfo : public QM_TObject,
                       public virtual QM_IPackable,
                       public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TVolumeInfo)
public:
  QM_TVolumeInfo() = default;
  explicit QM_TVolumeInfo(const QM_TString& name) : m_name(name) {}
  QM_TVolumeInfo(const QM_TVolumeInfo& other) : QM_TObject(other), m_name(other.m_name) {}
  QM_TVolumeInfo& operator=(const QM_TVolumeInfo& other);
  ~QM_TVolumeInfo() override;
  const QM_TString& GetName() const { return m_name; }
  QM_PACKABLE_MEMBERS

private:
  QM_TString m_name;
};

// A value whose class this side does not know; packs nothing.
class QM_TUnknown : public QM_TObject, public virtual QM_IHashable {
  QM_VALUE_CLASS_MEMBERS(QM_TUnknown)
public:
  QM_TUnknown() = default;
  QM_TUnknown(const QM_TUnknown& other) : QM_TObject(other) {}
  // Has no state to copy, so assignment leaves the object as it was.
  QM_TUnknown& operator=(const QM_TUnknown&) { return *this; }
  ~QM_TUnknown() override;
  QM_PACKABLE_MEMBERS
};

// Entries packed one after the other and read back in the same order.
class QM_TPackage : public QM_TObject,
                    public virtual QM_IPackable,
                    public QM_Detail::PackingSections,
                    public QM_Detail::UnpackingSections {
  QM_VALUE_CLASS_MEMBERS(QM_TPackage)
public:
  QM_TPackage();
  QM_TPackage(const QM_TPackage& other);
  QM_TPackage& operator=(const QM_TPackage& other);
  ~QM_TPackage() override;

  // Back to the first entry for reading.
  void Rewind();
  // Belongs to the current memory stream, so the reference must not be kept across Rewind, an
  // assignment or QM_Unpack, which replace that stream.
  const std::vector<unsigned char>& GetBytes() const;

  // QM_IPackable: the package's bytes as one byte block.
  QM_PACKABLE_MEMBERS

  void PackBeginClass(const char* className) override;
  void PackEndClass(const char* className) override;
  void PackBool(bool value) override;
  void PackInt(long long value) override;
  void PackUnsigned(unsigned long long value) override;
  void PackReal(double value) override;
  void PackCount(std::size_t count) override;
  // Declaring this form hides the other PackString overloads of the base, such as the one taking a
  // string; the using line below brings them back.
  void PackString(const char* text, std::size_t length) override;
  using QM_IPacking::PackString;
  void PackBytes(const void* data, std::size_t length) override;
  void PackObject(const QM_IPackable& object) override;
  void PackNull() override;
  bool UnpackBool() override;
  long long UnpackInt() override;
  unsigned long long UnpackUnsigned() override;
  double UnpackReal() override;
  std::size_t UnpackCount() override;
  std::string UnpackString() override;
  std::vector<unsigned char> UnpackBytes() override;
  void UnpackObject(QM_IPackable& object) override;
  std::unique_ptr<QM_IPackable> UnpackNewObject() override;
  void UnpackBeginClass(const char* className) override;
  void UnpackEndClass(const char* className) override;

private:
  void Reset(const std::vector<unsigned char>& bytes);
  std::unique_ptr<QM_TMemoryStream> m_bytes;
  // Works on *m_bytes and is declared after it, so it is destroyed first; swapping the two would
  // free the bytes under a live stream.
  std::unique_ptr<QM_TDataStream> m_stream;
};
