#pragma once
// The root of middleware objects.
#include "QMTypes/QM_Interfaces.h"

class QM_TObject : public virtual QM_IInterface {
public:
  QM_TObject() = default;
  QM_TObject(const QM_TObject&) = default;
  QM_TObject& operator=(const QM_TObject&) = default;
  ~QM_TObject() override;

  static QM_TClass* QM_ClassObject();
  static QM_TObject* QM_Create();

  const void* QM_MostDerivedObject() const override;
  // Null gives QM_TObject's class object; a name is the root's cast step: "QM_TObject" gives the
  // object, "QM_IInterface" its QM_IInterface part, anything else null.
  void* QM_DynamicInfo(const char* name) const override;
  const QM_TClass* ClassObject() const override;
  const char* ClassName() const override;
  bool HasSuperclass(const char* name) const override;
  void* QM_Cast(const char* name) const override;

  // The object viewed as the named class or interface (QM_DynamicInfo with the name); raises
  // QM_EIllegalCast, naming the place of the call, when it is not one.
  void* DynamicCast(const char* className, const char* file, int line) const;
};

// The object as a reference to Type, checked by class name: QM_DYNAMIC_CAST(QM_TDict, reply).
#define QM_DYNAMIC_CAST(Type, object) \
  (*static_cast<Type*>((object).DynamicCast(#Type, __FILE__, __LINE__)))

// The members every value class declares: its class object (registered with superclass
// QM_TObject and its interfaces in declaration order on first use), creation by the registry and
// the cast by name (own name, then QM_TObject's cast, then each interface's search).
#define QM_VALUE_CLASS_MEMBERS(X)                                                                  \
public:                                                                                            \
  static QM_TClass* QM_ClassObject();                                                              \
  static QM_TObject* QM_Create();                                                                  \
  void* QM_DynamicInfo(const char* name) const override;
