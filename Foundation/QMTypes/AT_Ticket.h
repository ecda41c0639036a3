/*
 * Declares value types that share one implementation: TicketValue holds the dictionary and packs,
 * unpacks and compares it, while a macro stamps out the concrete classes. The types that describe
 * a parameter type also carry AT_ITypeInfo, so code can ask for that interface by name at run
 * time.
 */
#pragma once
// The ticket types: parameter type descriptions and the job ticket. Each keeps its properties
// in a dictionary, which is what it packs.
#include "QMTypes/QM_TDict.h"

class AT_ITypeInfo : public virtual QM_IInterface {
public:
  static QM_TClass* QM_ClassObject();
  // A null name yields the class object instead of an interface pointer, so the caller must cast
  // the result according to what it asked for.
  void* QM_DynamicInfo(const char* name) const override;
};

namespace QM_Detail {
// The common part of the ticket types.
class TicketValue : public QM_TObject,
                    public virtual QM_IPackable,
                    public virtual QM_IHumanReadable {
public:
  // Pure again, so TicketValue stays abstract and each concrete type has to answer with its own
  // name.
  void* QM_DynamicInfo(const char* name) const override = 0;
  QM_TDict& Properties() { return m_properties; }
  const QM_TDict& Properties() const { return m_properties; }
  void QM_Pack(QM_IPacking& packer) const override;
  void QM_Unpack(QM_IUnpacking& unpacker) override;
  // True only for the same concrete class with equal properties.
  bool QM_IsIdent(const QM_IPackable& other) const override;

protected:
  // Copying is protected, so outside code cannot assign one ticket type to another through this
  // base.
  TicketValue() = default;
  TicketValue(const TicketValue& other) = default;
  TicketValue& operator=(const TicketValue& other) = default;
  ~TicketValue() override;

private:
  QM_TDict m_properties;
};
} // namespace QM_Detail

// The declared destructor and copy operations leave the class without move operations, so a move
// copies the dictionary. The destructor and QM_Clone are defined by the matching macro in the
// source file; a new type needs an entry in both lists, with the same interfaces.
#define QM_TICKET_TYPE(X, ...)                                                                     \
  class X : public QM_Detail::TicketValue __VA_OPT__(, ) __VA_ARGS__ {                             \
    QM_VALUE_CLASS_MEMBERS(X)                                                                      \
  public:                                                                                          \
    X() = default;                                                                                 \
    X(const X& other) = default;                                                                   \
    X& operator=(const X& other) = default;                                                        \
    ~X() override;                                                                                 \
    QM_IPackable* QM_Clone(void* where) const override;                                            \
  };

QM_TICKET_TYPE(AT_TSimpleType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TUnitType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TRPCType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TListType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TURLType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TCustomSettingsType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TInkSelectionType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TPopupType, public virtual AT_ITypeInfo)
QM_TICKET_TYPE(AT_TRestrictedValue)
QM_TICKET_TYPE(AT_TPublicParameter)
QM_TICKET_TYPE(AT_TPublicParameterGroup)
QM_TICKET_TYPE(AT_TTicket)

#undef QM_TICKET_TYPE
