/*
 * Holds one packable object, or nothing, behind a unique pointer and gives typed access to it.
 * Constructors wrap plain scalars and texts in their value classes, and the As... readers recover
 * them by dynamic cast, raising QM_EIllegalCastFromAny on a mismatch. Copying, comparing, packing
 * and printing are handed on to the held object, with the empty state treated separately in each
 * case.
 */
#include "QMTypes/QM_TAny.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TScalars.h"
#include "QMTypes/QM_ValueClass.h"
#include <climits>
#include <cstring>
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TAny, &QM_TAny::QM_Initialize, QM_IHashable, QM_IPrintable,
                      QM_IHumanReadable)

namespace {

// Null stays null, so copying an empty any gives an empty any. The pointer from QM_Clone is owned
// by the result.
std::unique_ptr<QM_IPackable> CloneOf(const QM_IPackable* value) {
  return std::unique_ptr<QM_IPackable>(value ? value->QM_Clone(nullptr) : nullptr);
}

// Being noreturn, this lets the readers below end without a return value after a failed cast.
[[noreturn]] void RaiseIllegalCast(const QM_TAny& any, const char* wanted, const char* file = nullptr,
                                   int line = 0) {
  QM_Raise("QM_EIllegalCastFromAny",
           QM_TString(std::string("the value holds ") + (any.IsEmpty() ? "nothing" : any.TypeName()) +
                      ", not " + wanted),
           file, line);
}

} // namespace

QM_TAny::QM_TAny() = default;
QM_TAny::QM_TAny(const QM_IPackable& value) : m_value(CloneOf(&value)) {}
QM_TAny::QM_TAny(std::unique_ptr<QM_IPackable> value) : m_value(std::move(value)) {}
QM_TAny::QM_TAny(bool value) : m_value(std::make_unique<QM_TBool>(value)) {}
QM_TAny::QM_TAny(unsigned char value) : m_value(std::make_unique<QM_TInteger>(value)) {}
QM_TAny::QM_TAny(unsigned short value) : m_value(std::make_unique<QM_TInteger>(value)) {}
QM_TAny::QM_TAny(int value) : m_value(std::make_unique<QM_TInteger>(value)) {}
QM_TAny::QM_TAny(unsigned int value) : m_value(std::make_unique<QM_TInteger>(value)) {}
QM_TAny::QM_TAny(long value) : m_value(std::make_unique<QM_TInteger>(value)) {}
QM_TAny::QM_TAny(long long value) : m_value(std::make_unique<QM_TInteger>(value)) {}
QM_TAny::QM_TAny(unsigned long value) : QM_TAny(static_cast<unsigned long long>(value)) {}
// Numbers are stored signed, so the range is checked before the cast: 9223372036854775807 is
// accepted, one more raises instead of turning negative. The unsigned long constructor delegates
// here for the same check.
QM_TAny::QM_TAny(unsigned long long value) {
  if (value > static_cast<unsigned long long>(LLONG_MAX))
    QM_RAISE("QM_EIllegalCastFromAny", QM_TString("the number is too large for a value"));
  m_value = std::make_unique<QM_TInteger>(static_cast<long long>(value));
}
QM_TAny::QM_TAny(double value) : m_value(std::make_unique<QM_TReal>(value)) {}
QM_TAny::QM_TAny(const char* text) : m_value(std::make_unique<QM_TString>(text)) {}
QM_TAny::QM_TAny(const QM_TAny& other) : QM_TObject(other), m_value(CloneOf(other.m_value.get())) {}
// Ownership moves without cloning, and the source is left empty.
QM_TAny::QM_TAny(QM_TAny&& other) noexcept : m_value(std::move(other.m_value)) {}

// The clone is complete before the old value is released, so a clone that throws leaves this any
// unchanged.
QM_TAny& QM_TAny::operator=(const QM_TAny& other) {
  if (this != &other)
    m_value = CloneOf(other.m_value.get());
  return *this;
}

QM_TAny& QM_TAny::operator=(QM_TAny&& other) noexcept {
  m_value = std::move(other.m_value);
  return *this;
}

QM_TAny::~QM_TAny() = default;

bool QM_TAny::QM_Initialize() { return true; }

const char* QM_TAny::TypeName() const { return m_value ? m_value->ClassName() : ""; }

// The any's own name is tested first, so that cast succeeds even when nothing is held. The result
// points at this any or into its held value and is not owned by the caller. A null class name
// raises like an unknown one.
void* QM_TAny::DynamicCast(const char* className, const char* file, int line) const {
  if (className && std::strcmp(className, "QM_TAny") == 0)
    return const_cast<QM_TAny*>(this);
  if (void* view = m_value && className ? m_value->QM_DynamicInfo(className) : nullptr)
    return view;
  RaiseIllegalCast(*this, className ? className : "(null)", file, line);
}

// A value that is not an integer already fails in AsInteger. The range check then lets 0 to 65535
// through, while -1 and 65536 raise rather than wrap.
QM_TAny::operator unsigned short() const {
  const long long value = AsInteger();
  if (value < 0 || value > 0xFFFF)
    RaiseIllegalCast(*this, "an unsigned 16-bit number");
  return static_cast<unsigned short>(value);
}

// No conversion from numbers: a held integer 1 raises here.
bool QM_TAny::AsBool() const {
  if (const auto* value = dynamic_cast<const QM_TBool*>(m_value.get()))
    return value->Value();
  RaiseIllegalCast(*this, "QM_TBool");
}

long long QM_TAny::AsInteger() const {
  if (const auto* value = dynamic_cast<const QM_TInteger*>(m_value.get()))
    return value->Value();
  RaiseIllegalCast(*this, "QM_TInteger");
}

// An integer is accepted as well and widened; beyond 2 to the power 53 the double may be a rounded
// value.
double QM_TAny::AsReal() const {
  if (const auto* value = dynamic_cast<const QM_TReal*>(m_value.get()))
    return value->Value();
  if (const auto* value = dynamic_cast<const QM_TInteger*>(m_value.get()))
    return static_cast<double>(value->Value());
  RaiseIllegalCast(*this, "QM_TReal");
}

// The reference leads into the held value and ends with it, for instance when this any is assigned
// anew.
const QM_TString& QM_TAny::AsString() const {
  if (const auto* value = dynamic_cast<const QM_TString*>(m_value.get()))
    return *value;
  RaiseIllegalCast(*this, "QM_TString");
}

void QM_TAny::QM_Pack(QM_IPacking& packer) const {
  if (m_value)
    packer.PackObject(*m_value);
  else
    packer.PackNull();
}

// The assignment happens after the new object has been read, so a raise while unpacking keeps the
// previous value.
void QM_TAny::QM_Unpack(QM_IUnpacking& unpacker) { m_value = unpacker.UnpackNewObject(); }

QM_IPackable* QM_TAny::QM_Clone(void*) const { return new QM_TAny(*this); }

// Two empty anys are identical, an empty and a filled one are not. An object that is not itself a
// QM_TAny never matches, even if it equals the held value.
bool QM_TAny::QM_IsIdent(const QM_IPackable& other) const {
  const auto* any = dynamic_cast<const QM_TAny*>(&other);
  if (!any)
    return false;
  if (!m_value || !any->m_value)
    return !m_value && !any->m_value;
  return m_value->QM_IsIdent(*any->m_value);
}

void QM_TAny::PrintOn(std::ostream& stream) const {
  // The cast of a null pointer gives null, so an empty any falls through to the last branch.
  if (const auto* printable = dynamic_cast<const QM_IPrintable*>(m_value.get()))
    printable->PrintOn(stream);
  else if (m_value)
    stream << '<' << m_value->ClassName() << '>';
  else
    stream << "<empty>";
}
