/*
 * Implements the run-time type lookup of the type-info interface and the shared packing and
 * comparison of the ticket types. Those types differ in class name and interfaces, so one macro
 * generates their remaining definitions.
 */
#include "QMTypes/AT_Ticket.h"
#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_ValueClass.h"
#include <cstring>

QM_TClass* AT_ITypeInfo::QM_ClassObject() {
  QM_TClass* classObject = QM_TClass::GetClassObject(true, "AT_ITypeInfo", 0, nullptr, nullptr, nullptr);
  // The class object is fetched by name on each call; the flag keeps the interface from being
  // added again.
  if (!classObject->complete) {
    classObject->AddInterface(QM_IInterface::QM_ClassObject());
    classObject->complete = true;
  }
  return classObject;
}

void* AT_ITypeInfo::QM_DynamicInfo(const char* name) const {
  if (!name)
    return QM_ClassObject();
  // The result travels as void*, so it must point to exactly the named type. The qualified call
  // below avoids virtual dispatch, which would start again at the most derived override.
  if (std::strcmp(name, "AT_ITypeInfo") == 0)
    return const_cast<AT_ITypeInfo*>(this);
  return static_cast<const QM_IInterface*>(this)->QM_IInterface::QM_DynamicInfo(name);
}

namespace QM_Detail {

TicketValue::~TicketValue() = default;

void TicketValue::QM_Pack(QM_IPacking& packer) const { m_properties.QM_Pack(packer); }

void TicketValue::QM_Unpack(QM_IUnpacking& unpacker) { m_properties.QM_Unpack(unpacker); }

bool TicketValue::QM_IsIdent(const QM_IPackable& other) const {
  const auto* value = dynamic_cast<const TicketValue*>(&other);
  // The cast accepts every ticket type, so the class names are compared too: an AT_TTicket and an
  // AT_TPublicParameter with equal properties are not identical.
  return value && std::strcmp(value->ClassName(), ClassName()) == 0 &&
         value->m_properties == m_properties;
}

} // namespace QM_Detail

// __VA_OPT__ adds the comma only when further interfaces are given.
#define QM_TICKET_TYPE_DEFINITION(X, ...)                                                          \
  QM_DEFINE_VALUE_CLASS(X, nullptr, QM_IPackable, QM_IHumanReadable __VA_OPT__(, ) __VA_ARGS__)    \
  X::~X() = default;                                                                               \
  QM_IPackable* X::QM_Clone(void*) const { return new X(*this); }

QM_TICKET_TYPE_DEFINITION(AT_TSimpleType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TUnitType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TRPCType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TListType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TURLType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TCustomSettingsType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TInkSelectionType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TPopupType, AT_ITypeInfo)
QM_TICKET_TYPE_DEFINITION(AT_TRestrictedValue)
QM_TICKET_TYPE_DEFINITION(AT_TPublicParameter)
QM_TICKET_TYPE_DEFINITION(AT_TPublicParameterGroup)
QM_TICKET_TYPE_DEFINITION(AT_TTicket)
