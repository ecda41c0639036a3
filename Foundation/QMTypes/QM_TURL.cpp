/*
 * Packs, copies, compares and prints a URL through its single text member, while the macro
 * supplies the class lookup, the casts by name and creation by the registry.
 */
#include "QMTypes/QM_TURL.h"
#include "QMTypes/QM_ValueClass.h"
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TURL, &QM_TURL::QM_Initialize, QM_IHashable, QM_IPrintable, QM_IScanable,
                      QM_IHumanReadable)

QM_TURL& QM_TURL::operator=(const QM_TURL& other) {
  m_text = other.m_text;
  return *this;
}

QM_TURL::~QM_TURL() = default;

bool QM_TURL::QM_Initialize() { return true; }

void QM_TURL::QM_Pack(QM_IPacking& packer) const { packer.PackString(m_text.str()); }

void QM_TURL::QM_Unpack(QM_IUnpacking& unpacker) { m_text = QM_TString(unpacker.UnpackString()); }

QM_IPackable* QM_TURL::QM_Clone(void*) const { return new QM_TURL(*this); }

// An object of an unrelated class gives a null cast and so counts as different, even if its text
// matches.
bool QM_TURL::QM_IsIdent(const QM_IPackable& other) const {
  const auto* url = dynamic_cast<const QM_TURL*>(&other);
  return url && url->m_text == m_text;
}

void QM_TURL::PrintOn(std::ostream& stream) const { stream << m_text.str(); }
