#pragma once
// The middleware's exception classes below QM_EException. Every class is a real C++ type, so a
// handler can catch a group by reference; all of them share one set of generated members and
// differ only in class name and parent (see QMExceptionTable.def).
#include "QMTypes/QM_EException.h"

class QM_TClass;
class QM_TObject;
class QM_IPackable;
class QM_IPacking;
class QM_IUnpacking;

// The members each exception class declares. The class object, the cast by name, packing and
// unpacking reach the parent's members by qualified call, never virtually; throwing and cloning
// copy the complete object as its own class.
#define QM_EXCEPTION(X, P)                                                                         \
  class X : public P {                                                                             \
  public:                                                                                          \
    X() = default;                                                                                 \
    X(const X&) = default;                                                                         \
    X& operator=(const X&) = default;                                                              \
    ~X() override;                                                                                 \
    static QM_TClass* QM_ClassObject();                                                            \
    static QM_TObject* QM_Create();                                                                \
    const void* QM_MostDerivedObject() const override;                                             \
    void* QM_DynamicInfo(const char* name) const override;                                         \
    [[noreturn]] void QM_Throw() override;                                                         \
    void QM_Pack(QM_IPacking& packer) const override;                                              \
    void QM_Unpack(QM_IUnpacking& unpacker) override;                                              \
    QM_IPackable* QM_Clone(void* where) const override;                                            \
  };
#include "Middleware/QMExceptionTable.def"
