/*
 * Implements packing, cloning, comparison and printing for the three scalar classes, each in the
 * same pattern around its m_value. Each class writes and reads its value with the matching pair of
 * packer calls, so a value must be unpacked by the class that packed it.
 */
#include "QMTypes/QM_TScalars.h"
#include "QMTypes/QM_ValueClass.h"
#include <cstring>
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TBool, nullptr, QM_IHashable, QM_IPrintable)
QM_DEFINE_VALUE_CLASS(QM_TInteger, nullptr, QM_IHashable, QM_IPrintable)
QM_DEFINE_VALUE_CLASS(QM_TReal, nullptr, QM_IHashable, QM_IPrintable)

QM_TBool::~QM_TBool() = default;
void QM_TBool::QM_Pack(QM_IPacking& packer) const { packer.PackBool(m_value); }
void QM_TBool::QM_Unpack(QM_IUnpacking& unpacker) { m_value = unpacker.UnpackBool(); }
QM_IPackable* QM_TBool::QM_Clone(void*) const { return new QM_TBool(*this); }
// The class counts as well as the value: a QM_TBool holding true is not identical to a QM_TInteger
// holding 1.
bool QM_TBool::QM_IsIdent(const QM_IPackable& other) const {
  const auto* value = dynamic_cast<const QM_TBool*>(&other);
  return value && value->m_value == m_value;
}
void QM_TBool::PrintOn(std::ostream& stream) const { stream << (m_value ? "true" : "false"); }

QM_TInteger::~QM_TInteger() = default;
void QM_TInteger::QM_Pack(QM_IPacking& packer) const { packer.PackInt(m_value); }
void QM_TInteger::QM_Unpack(QM_IUnpacking& unpacker) { m_value = unpacker.UnpackInt(); }
QM_IPackable* QM_TInteger::QM_Clone(void*) const { return new QM_TInteger(*this); }
bool QM_TInteger::QM_IsIdent(const QM_IPackable& other) const {
  const auto* value = dynamic_cast<const QM_TInteger*>(&other);
  return value && value->m_value == m_value;
}
void QM_TInteger::PrintOn(std::ostream& stream) const { stream << m_value; }

QM_TReal::~QM_TReal() = default;
void QM_TReal::QM_Pack(QM_IPacking& packer) const { packer.PackReal(m_value); }
void QM_TReal::QM_Unpack(QM_IUnpacking& unpacker) { m_value = unpacker.UnpackReal(); }
QM_IPackable* QM_TReal::QM_Clone(void*) const { return new QM_TReal(*this); }
bool QM_TReal::QM_IsIdent(const QM_IPackable& other) const {
  // Bit for bit, so that a NaN equals itself after a round trip.
  const auto* value = dynamic_cast<const QM_TReal*>(&other);
  // Comparing bytes also means that 0.0 and -0.0 are not identical, although == calls them equal.
  return value && std::memcmp(&value->m_value, &m_value, sizeof m_value) == 0;
}
// The stream's precision applies: at the default of six digits, 0.123456789 prints as 0.123457, so
// the text may not restore the value.
void QM_TReal::PrintOn(std::ostream& stream) const { stream << m_value; }
