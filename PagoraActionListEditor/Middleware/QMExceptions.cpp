/*
 * Defines the members of the exception classes by expanding one macro over the class table. The
 * macro bodies stay thin and pass the class and its parent to the templates above them, which do
 * the shared work. Registration, casts by name and packing all climb the hierarchy one parent at a
 * time through qualified calls, so each level handles only its own step.
 */
#include "Middleware/QMExceptions.h"

#include "QMTypes/QM_TClass.h"

#include <cstring>

namespace {

// The class object of exception X under parent P: the parent's first (registered and
// completed), then X's own, got-or-created on every call; `complete` is set only when asked,
// so a cast leaves X's own flag as it found it.
template <class X, class P>
QM_TClass* ExceptionClassObject(const char* name, bool complete)
{
  // This call repeats the same step for the parent, so asking for one class registers its whole
  // chain of ancestors from the top down.
  QM_TClass* superclass = P::QM_ClassObject();
  QM_TClass* classObject = QM_TClass::GetClassObject(false, name, sizeof(X), superclass,
                                                     &X::QM_Create, nullptr);
  if (complete && !classObject->complete)
    classObject->complete = true;
  return classObject;
}

// A null name returns the class object itself, not a pointer to the exception, so the caller must
// know which of the two it asked for. Otherwise the result is this object seen as the named class,
// or whatever the parent's lookup gives.
template <class X, class P>
void* ExceptionDynamicInfo(const X& object, const char* className, const char* name)
{
  if (name == nullptr)
    return ExceptionClassObject<X, P>(className, true);
  const QM_TClass* classObject = ExceptionClassObject<X, P>(className, false);
  // The qualified call yields the address of the object as X. A virtual call would give the
  // address as its most derived class, even when an ancestor's name matched.
  if (std::strcmp(name, classObject->name) == 0)
    return const_cast<void*>(object.X::QM_MostDerivedObject());
  // Without the qualification the call would dispatch back to the most derived class and never
  // end.
  return object.P::QM_DynamicInfo(name);
}

// A section named after the parent wraps the parent's own data; the class's own name is never
// written.
template <class P, class Stream>
void BeginParentSection(Stream& stream)
{
  stream.QM_BeginClassSection(P::QM_ClassObject()->name);
}

// Begin and end take the name from the same class object, so they match. For X below P below Q,
// packing X gives begin P, begin Q, the data of Q, end Q, end P.
template <class P, class Stream>
void EndParentSection(Stream& stream)
{
  stream.QM_EndClassSection(P::QM_ClassObject()->name);
}

} // namespace

// Registered names are the C++ class names, through #X. QM_Throw is virtual and copies the object
// as X, so throwing through a base reference keeps the real class and handlers for X or its
// parents catch it. QM_Clone ignores its argument and returns a new heap object.
#define QM_EXCEPTION(X, P)                                                                         \
  X::~X() = default;                                                                               \
  QM_TClass* X::QM_ClassObject() { return ExceptionClassObject<X, P>(#X, true); }                  \
  QM_TObject* X::QM_Create() { return new X(); }                                                   \
  const void* X::QM_MostDerivedObject() const { return static_cast<const X*>(this); }             \
  void* X::QM_DynamicInfo(const char* name) const                                                  \
  {                                                                                                \
    return ExceptionDynamicInfo<X, P>(*this, #X, name);                                            \
  }                                                                                                \
  void X::QM_Throw() { throw X(*this); }                                                           \
  void X::QM_Pack(QM_IPacking& packer) const                                                       \
  {                                                                                                \
    BeginParentSection<P>(packer);                                                                 \
    P::QM_Pack(packer);                                                                            \
    EndParentSection<P>(packer);                                                                   \
  }                                                                                                \
  void X::QM_Unpack(QM_IUnpacking& unpacker)                                                       \
  {                                                                                                \
    BeginParentSection<P>(unpacker);                                                               \
    P::QM_Unpack(unpacker);                                                                        \
    EndParentSection<P>(unpacker);                                                                 \
  }                                                                                                \
  QM_IPackable* X::QM_Clone(void*) const { return new X(*this); }
#include "Middleware/QMExceptionTable.def"
