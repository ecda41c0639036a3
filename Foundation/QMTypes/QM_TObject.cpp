/*
 * Answers questions about an object's class by name, mostly through the virtual QM_DynamicInfo.
 * With null it gives the class object, with a name the matching view of the object or null.
 * ClassObject, ClassName, HasSuperclass and the casts build on it, so a derived override changes
 * them all.
 */
#include "QMTypes/QM_TObject.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TClass.h"
#include <cstring>
#include <string>

QM_TObject::~QM_TObject() = default;

QM_TClass* QM_TObject::QM_ClassObject() {
  QM_TClass* classObject = QM_TClass::GetClassObject(false, "QM_TObject", sizeof(QM_TObject),
                                                     nullptr, &QM_TObject::QM_Create, nullptr);
  // The flag keeps the interface from being added again on later calls.
  if (!classObject->complete) {
    classObject->AddInterface(QM_IInterface::QM_ClassObject());
    classObject->complete = true;
  }
  return classObject;
}

QM_TObject* QM_TObject::QM_Create() { return new QM_TObject(); }

const void* QM_TObject::QM_MostDerivedObject() const { return dynamic_cast<const void*>(this); }

void* QM_TObject::QM_DynamicInfo(const char* name) const {
  if (!name)
    return QM_ClassObject();
  if (std::strcmp(name, "QM_TObject") == 0)
    return const_cast<QM_TObject*>(this);
  // The qualified call avoids virtual dispatch, which would lead back to the override and recurse.
  return static_cast<const QM_IInterface*>(this)->QM_IInterface::QM_DynamicInfo(name);
}

const QM_TClass* QM_TObject::ClassObject() const {
  return static_cast<const QM_TClass*>(QM_DynamicInfo(nullptr));
}

const char* QM_TObject::ClassName() const { return ClassObject()->name; }

bool QM_TObject::HasSuperclass(const char* name) const { return ClassObject()->HasSuperclass(name); }

// Null must be caught here, because QM_DynamicInfo would answer it with the class object, which is
// not a view of this object.
void* QM_TObject::QM_Cast(const char* name) const { return name ? QM_DynamicInfo(name) : nullptr; }

void* QM_TObject::DynamicCast(const char* className, const char* file, int line) const {
  if (void* view = className ? QM_DynamicInfo(className) : nullptr)
    return view;
  QM_Raise("QM_EIllegalCast",
           QM_TString(std::string("a ") + ClassName() + " is not a " + (className ? className : "(null)")),
           file, line);
}
