/*
 * Implements run-time type lookup for the interfaces, plus the default behaviour of packable
 * objects and streams. Each interface has a class object, completed on first request, and a search
 * that compares its own name and then hands over to its base interface until QM_IInterface ends
 * the chain. The general queries, such as ClassName and HasInterface, go through the virtual
 * QM_DynamicInfo with a null name and so answer for the complete object.
 */
#include "QMTypes/QM_Interfaces.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TClass.h"
#include <cstring>

namespace {

// An interface's class object: registered as an interface and given its own interface once.
QM_TClass* InterfaceClassObject(const char* name, QM_TClass* (*baseInterface)()) {
  // An interface is registered with size 0, no superclass and no create function, as it cannot be
  // instantiated.
  QM_TClass* classObject = QM_TClass::GetClassObject(true, name, 0, nullptr, nullptr, nullptr);
  if (!classObject->complete) {
    if (baseInterface)
      classObject->AddInterface(baseInterface());
    classObject->complete = true;
  }
  return classObject;
}

template <class I, class Base>
void* InterfaceSearch(const I* part, const char* name, const char* interfaceName) {
  if (std::strcmp(name, interfaceName) == 0)
    return const_cast<I*>(part);
  // Asking QM_IHashable for "QM_IPackable" fails the comparison above, moves to QM_IPackable's
  // search and returns that part; asking it for "QM_IStream" runs on to QM_IInterface and gives
  // null.
  return static_cast<const Base*>(part)->Base::QM_DynamicInfo(name);
}

} // namespace

// QM_IInterface

QM_TClass* QM_IInterface::QM_ClassObject() { return InterfaceClassObject("QM_IInterface", nullptr); }

void* QM_IInterface::QM_DynamicInfo(const char* name) const {
  if (!name)
    return QM_ClassObject();
  return std::strcmp(name, "QM_IInterface") == 0 ? const_cast<QM_IInterface*>(this) : nullptr;
}

const void* QM_IInterface::QM_MostDerivedObject() const { return dynamic_cast<const void*>(this); }

const QM_TClass* QM_IInterface::ClassObject() const {
  // The cast from void relies on every override returning a QM_TClass pointer for a null name.
  return static_cast<const QM_TClass*>(QM_DynamicInfo(nullptr));
}

const char* QM_IInterface::ClassName() const { return ClassObject()->name; }

bool QM_IInterface::HasSuperclass(const char* name) const { return ClassObject()->HasSuperclass(name); }

bool QM_IInterface::HasInterface(const char* name) const { return ClassObject()->Implements(name); }

QM_IInterface::~QM_IInterface() = default;

// A null name is stopped here because QM_DynamicInfo would answer it with the class object, which
// is not a part of this object.
void* QM_IInterface::QM_Cast(const char* name) const { return name ? QM_DynamicInfo(name) : nullptr; }

// The interfaces whose one interface is QM_IInterface.

#define QM_PLAIN_INTERFACE(I)                                                                      \
  QM_TClass* I::QM_ClassObject() {                                                                 \
    return InterfaceClassObject(#I, &QM_IInterface::QM_ClassObject);                               \
  }                                                                                                \
  void* I::QM_DynamicInfo(const char* name) const {                                                \
    if (!name)                                                                                     \
      return QM_ClassObject();                                                                     \
    return InterfaceSearch<I, QM_IInterface>(this, name, #I);                                      \
  }

// The macro turns its argument into the registered name, so renaming an interface also changes the
// name it is looked up by.
QM_PLAIN_INTERFACE(QM_IThrowable)
QM_PLAIN_INTERFACE(QM_IPackable)
QM_PLAIN_INTERFACE(QM_IPacking)
QM_PLAIN_INTERFACE(QM_IUnpacking)
QM_PLAIN_INTERFACE(QM_IPrintable)
QM_PLAIN_INTERFACE(QM_IScanable)
QM_PLAIN_INTERFACE(QM_IHumanReadable)
QM_PLAIN_INTERFACE(QM_IIterationInfo)
QM_PLAIN_INTERFACE(QM_IIteratable)
QM_PLAIN_INTERFACE(QM_IRunnable)
QM_PLAIN_INTERFACE(QM_IStream)

#undef QM_PLAIN_INTERFACE

// QM_IHashable is packable: its one interface is QM_IPackable.

QM_TClass* QM_IHashable::QM_ClassObject() {
  return InterfaceClassObject("QM_IHashable", &QM_IPackable::QM_ClassObject);
}

void* QM_IHashable::QM_DynamicInfo(const char* name) const {
  // This test must come first, since InterfaceSearch passes the name to strcmp.
  if (!name)
    return QM_ClassObject();
  return InterfaceSearch<QM_IHashable, QM_IPackable>(this, name, "QM_IHashable");
}

// Defaults of QM_IPackable

QM_IPackable* QM_IPackable::QM_Move(void* where) { return QM_Clone(where); }

// Runs the complete object's QM_Unpack, so assigning through a QM_IPackable reference replaces the
// whole contents.
QM_IPackable& QM_IPackable::operator=(QM_IUnpacking& unpacker) {
  QM_Unpack(unpacker);
  return *this;
}

const QM_TClass* QM_IPackable::QM_PackClassObject() const { return ClassObject(); }

// Goes through the virtual QM_PackClassObject, so overriding that one changes the type name as
// well.
const char* QM_IPackable::QM_PackTypeID() const { return QM_PackClassObject()->name; }

// Defaults of QM_IStream

std::size_t QM_IStream::Read(void*, std::size_t) {
  // QM_Raise never returns, so no result is needed here. The caller sees the named class only if
  // it is registered, else a plain QM_EException.
  QM_RAISE("QM_EStreamIsNotReadable", QM_TString("the stream cannot be read"));
}

void QM_IStream::Write(const void*, std::size_t) {
  QM_RAISE("QM_EStreamIsNotWritable", QM_TString("the stream cannot be written"));
}

// Zero agrees with the default Read, which refuses; a readable stream that cannot tell its length
// overrides this with kUnknownRemaining.
std::size_t QM_IStream::Remaining() const { return 0; }
