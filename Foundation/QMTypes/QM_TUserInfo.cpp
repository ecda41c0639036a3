/*
 * Gives the user name its packed, cloned, compared and printed forms; they work on that one
 * string, so what QM_Pack writes is what QM_Unpack reads back.
 */
#include "QMTypes/QM_TUserInfo.h"
#include "QMTypes/QM_ValueClass.h"
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TUserInfo, &QM_TUserInfo::QM_Initialize, QM_IHashable, QM_IHumanReadable,
                      QM_IPrintable)

QM_TUserInfo& QM_TUserInfo::operator=(const QM_TUserInfo& other) {
  m_userName = other.m_userName;
  return *this;
}

QM_TUserInfo::~QM_TUserInfo() = default;

bool QM_TUserInfo::QM_Initialize() { return true; }

void QM_TUserInfo::QM_Pack(QM_IPacking& packer) const { packer.PackString(m_userName.str()); }

void QM_TUserInfo::QM_Unpack(QM_IUnpacking& unpacker) { m_userName = QM_TString(unpacker.UnpackString()); }

// Allocates with new and keeps no pointer, so the caller owns the copy.
QM_IPackable* QM_TUserInfo::QM_Clone(void*) const { return new QM_TUserInfo(*this); }

bool QM_TUserInfo::QM_IsIdent(const QM_IPackable& other) const {
  const auto* info = dynamic_cast<const QM_TUserInfo*>(&other);
  return info && info->m_userName == m_userName;
}

void QM_TUserInfo::PrintOn(std::ostream& stream) const { stream << m_userName.str(); }
