/*
 * Implements the dictionary as a thin layer over m_entries: packing, unpacking and printing hand
 * it to the shared named-entry helpers. What this code adds itself is the exception for a missing
 * key and the type check in QM_IsIdent.
 */
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_ContainerPacking.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(QM_TDict, &QM_TDict::QM_Initialize, QM_IPackable, QM_IIteratable,
                      QM_IPrintable, QM_IHumanReadable)

QM_TDict& QM_TDict::operator=(const QM_TDict& other) {
  m_entries = other.m_entries;
  return *this;
}

QM_TDict::~QM_TDict() = default;

bool QM_TDict::QM_Initialize() { return true; }

// A const dictionary raises here, while the non-const overload inserts an empty value, so the
// constness of the object decides what a missing key does.
const QM_TAny& QM_TDict::operator[](const QM_TString& key) const {
  if (const QM_TAny* value = m_entries.Find(key.str()))
    return *value;
  QM_RAISE("QM_ENoMatchingDictKey", QM_TString("no entry \"" + key.str() + "\" in the dictionary"));
}

void QM_TDict::QM_Pack(QM_IPacking& packer) const { QM_Detail::PackNamed(packer, m_entries); }

void QM_TDict::QM_Unpack(QM_IUnpacking& unpacker) { QM_Detail::UnpackNamed(unpacker, m_entries); }

QM_IPackable* QM_TDict::QM_Clone(void*) const { return new QM_TDict(*this); }

bool QM_TDict::QM_IsIdent(const QM_IPackable& other) const {
  const auto* dict = dynamic_cast<const QM_TDict*>(&other);
  return dict && *dict == *this;
}

void QM_TDict::PrintOn(std::ostream& stream) const { QM_Detail::PrintNamed(stream, m_entries); }
