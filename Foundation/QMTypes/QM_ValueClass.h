/*
 * Registers a value class by name and casts an object to its class, its root or its interfaces by
 * name. The macros write QM_ClassObject, QM_DynamicInfo and QM_Create for a class and hand the
 * work to the templates. These look the class up in the registry on each call instead of keeping a
 * pointer, so a cleared registry is filled again.
 */
#pragma once
// Definitions behind QM_VALUE_CLASS_MEMBERS, for the source file of a value class:
//   QM_DEFINE_VALUE_CLASS(QM_TString, &QM_TString::QM_Initialize, QM_IHashable, QM_IPrintable)
// The interfaces are listed in declaration order; pass nullptr when there is no initialiser.
#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_TObject.h"
#include <cstring>

namespace QM_Detail {

template <class X>
QM_TClass* ValueClassLookup(const char* name, QM_TClass::InitializeFunction initialize) {
  const QM_TClass* superclass = QM_TObject::QM_ClassObject();
  return QM_TClass::GetClassObject(false, name, sizeof(X), superclass, &X::QM_Create, initialize);
}

template <class X, class... Interfaces>
QM_TClass* ValueClassObject(const char* name, QM_TClass::InitializeFunction initialize) {
  QM_TClass* classObject = ValueClassLookup<X>(name, initialize);
  // The flag keeps the interfaces from being added again on later calls.
  if (!classObject->complete) {
    (classObject->AddInterface(Interfaces::QM_ClassObject()), ...);
    classObject->complete = true;
  }
  return classObject;
}

// Tries the class's own name, then the root, then the interfaces in the listed order; the name
// must not be null, a case the macro handles first.
template <class X, class... Interfaces>
void* ValueCast(const X* self, const char* name, const char* className,
                QM_TClass::InitializeFunction initialize) {
  const QM_TClass* classObject = ValueClassLookup<X>(className, initialize);
  if (std::strcmp(name, classObject->name) == 0)
    return const_cast<X*>(self);
  // The qualified call bypasses virtual dispatch, which would lead back into this function without
  // end.
  if (void* root = self->QM_TObject::QM_DynamicInfo(name))
    return root;
  // The first match wins and the remaining interfaces are not asked; an interface can also answer
  // for one it builds on, as QM_IHashable does for QM_IPackable.
  void* found = nullptr;
  ((found = found ? found
                  : static_cast<const Interfaces*>(self)->Interfaces::QM_DynamicInfo(name)),
   ...);
  return found;
}

} // namespace QM_Detail

// Leaves QM_Create to the source file, which must still define it because the lookup takes its
// address.
#define QM_DEFINE_VALUE_CLASS_INFO(X, INITIALIZE, ...)                                             \
  QM_TClass* X::QM_ClassObject() {                                                                 \
    return QM_Detail::ValueClassObject<X __VA_OPT__(, ) __VA_ARGS__>(#X, INITIALIZE);              \
  }                                                                                                \
  void* X::QM_DynamicInfo(const char* name) const {                                                \
    if (!name)                                                                                     \
      return X::QM_ClassObject();                                                                  \
    return QM_Detail::ValueCast<X __VA_OPT__(, ) __VA_ARGS__>(this, name, #X, INITIALIZE);         \
  }

#define QM_DEFINE_VALUE_CLASS(X, INITIALIZE, ...)                                                  \
  QM_DEFINE_VALUE_CLASS_INFO(X, INITIALIZE __VA_OPT__(, ) __VA_ARGS__)                             \
  QM_TObject* X::QM_Create() { return new X(); }
