#pragma once
// The middleware's interfaces. Every interface derives virtually from QM_IInterface (QM_IHashable
// from QM_IPackable), so an object holds one QM_IInterface part however many interfaces it has.
//
// Each interface has a static QM_ClassObject() (its class object, registered and completed on
// first use) and a QM_DynamicInfo that, called qualified on the interface's part
// (part->QM_IPackable::QM_DynamicInfo(name)), is the interface's search: its own name gives the
// part, then the search of the interface it derives from, else null. Called virtually, it is the
// complete object's.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QM_TClass;
class QM_IPackable;
class QM_IPacking;
class QM_IUnpacking;

class QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();

  // Virtual operations in slot order.
  virtual const void* QM_MostDerivedObject() const;
  virtual void* QM_DynamicInfo(const char* name) const;
  virtual const QM_TClass* ClassObject() const;
  virtual const char* ClassName() const;
  virtual bool HasSuperclass(const char* name) const;
  virtual bool HasInterface(const char* name) const;
  virtual ~QM_IInterface();
  virtual void* QM_Cast(const char* name) const;

protected:
  QM_IInterface() = default;
  QM_IInterface(const QM_IInterface&) = default;
  QM_IInterface& operator=(const QM_IInterface&) = default;
};

class QM_IThrowable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
  // Throws a copy of the complete object typed as its own class. Never returns.
  virtual void QM_Throw() = 0;
};

class QM_IPackable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;

  // Writes the object's contents (not its class name) to the packer.
  virtual void QM_Pack(QM_IPacking& packer) const = 0;
  // Reads what QM_Pack wrote, replacing the contents.
  virtual void QM_Unpack(QM_IUnpacking& unpacker) = 0;
  // A new heap copy as its packable view; the argument is not used. The caller owns it.
  virtual QM_IPackable* QM_Clone(void* where) const = 0;
  // True when the other object is of the same class with equal contents.
  virtual bool QM_IsIdent(const QM_IPackable& other) const = 0;
  // QM_Clone with the same argument.
  virtual QM_IPackable* QM_Move(void* where);
  // QM_Unpack from the unpacker.
  virtual QM_IPackable& operator=(QM_IUnpacking& unpacker);
  virtual const QM_TClass* QM_PackClassObject() const;
  virtual const char* QM_PackTypeID() const;
};

// The packer: a class section around each ancestor's data, typed entries in between.
class QM_IPacking : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;

  virtual void QM_BeginClassSection(const char* className) = 0;
  virtual void QM_EndClassSection(const char* className) = 0;
  virtual void PackBool(bool value) = 0;
  virtual void PackInt(long long value) = 0;
  virtual void PackUnsigned(unsigned long long value) = 0;
  virtual void PackReal(double value) = 0;
  // A number of entries that follow.
  virtual void PackCount(std::size_t count) = 0;
  // UTF-8 text.
  virtual void PackString(const char* text, std::size_t length) = 0;
  virtual void PackBytes(const void* data, std::size_t length) = 0;
  // The object's class name and then its contents (QM_Pack).
  virtual void PackObject(const QM_IPackable& object) = 0;
  // The place of an absent object (an empty QM_TAny).
  virtual void PackNull() = 0;

  void BeginClass(const char* className) { QM_BeginClassSection(className); }
  void EndClass(const char* className) { QM_EndClassSection(className); }
  void PackString(const std::string& text) { PackString(text.data(), text.size()); }
};

// The unpacker: the mirror of the packer. Every read checks the entry's type and the bytes left
// and raises a middleware exception on malformed input; nothing is allocated before its size
// has been checked.
class QM_IUnpacking : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;

  // Raises when the section met does not carry the expected class name.
  virtual void QM_BeginClassSection(const char* className) = 0;
  virtual void QM_EndClassSection(const char* className) = 0;
  virtual bool UnpackBool() = 0;
  virtual long long UnpackInt() = 0;
  virtual unsigned long long UnpackUnsigned() = 0;
  virtual double UnpackReal() = 0;
  virtual std::size_t UnpackCount() = 0;
  virtual std::string UnpackString() = 0;
  virtual std::vector<unsigned char> UnpackBytes() = 0;
  // Reads an object entry into an existing object; its class name must be the object's.
  virtual void UnpackObject(QM_IPackable& object) = 0;
  // Reads an object entry into a new object made by class name through the registry; null for
  // an absent object. Raises when the class is not registered or not packable.
  virtual std::unique_ptr<QM_IPackable> UnpackNewObject() = 0;

  void BeginClass(const char* className) { QM_BeginClassSection(className); }
  void EndClass(const char* className) { QM_EndClassSection(className); }
};

namespace QM_Detail {
// A class that is both packer and unpacker derives from these two, so that the section calls of
// the two interfaces, which share their signatures, reach different members.
class PackingSections : public virtual QM_IPacking {
public:
  void QM_BeginClassSection(const char* className) final { PackBeginClass(className); }
  void QM_EndClassSection(const char* className) final { PackEndClass(className); }
  virtual void PackBeginClass(const char* className) = 0;
  virtual void PackEndClass(const char* className) = 0;
};
class UnpackingSections : public virtual QM_IUnpacking {
public:
  void QM_BeginClassSection(const char* className) final { UnpackBeginClass(className); }
  void QM_EndClassSection(const char* className) final { UnpackEndClass(className); }
  virtual void UnpackBeginClass(const char* className) = 0;
  virtual void UnpackEndClass(const char* className) = 0;
};
} // namespace QM_Detail

class QM_IPrintable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
  virtual void PrintOn(std::ostream& stream) const = 0;
};

// Packable values usable as keys.
class QM_IHashable : public virtual QM_IPackable {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
};

class QM_IScanable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
};

class QM_IHumanReadable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
};

class QM_IIterationInfo : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
};

class QM_IIteratable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
};

class QM_IRunnable : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;
};

// A byte stream. The defaults refuse: a stream that cannot read or write raises
// QM_EStreamIsNotReadable or QM_EStreamIsNotWritable.
class QM_IStream : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  void* QM_DynamicInfo(const char* name) const override;

  // Reads up to length bytes; answers how many were read, 0 at the end.
  virtual std::size_t Read(void* buffer, std::size_t length);
  virtual void Write(const void* buffer, std::size_t length);
  // The bytes known to be left to read, or kUnknownRemaining.
  virtual std::size_t Remaining() const;

  static constexpr std::size_t kUnknownRemaining = static_cast<std::size_t>(-1);
};
