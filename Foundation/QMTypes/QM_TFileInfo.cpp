/*
 * Carries a listing entry through the packing interface as three values in a fixed order: URL
 * text, kind, size. QM_Pack and QM_Unpack must keep the same order, since the values are told
 * apart by position.
 */
#include "QMTypes/QM_TFileInfo.h"
#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(QM_TFileInfo, &QM_TFileInfo::QM_Initialize, QM_IPackable, QM_IHumanReadable)

QM_TFileInfo::QM_TFileInfo(const QM_TFileInfo& other)
    : QM_TObject(other), m_url(other.m_url), m_kind(other.m_kind), m_size(other.m_size) {}

QM_TFileInfo& QM_TFileInfo::operator=(const QM_TFileInfo& other) {
  m_url = other.m_url;
  m_kind = other.m_kind;
  m_size = other.m_size;
  return *this;
}

QM_TFileInfo::~QM_TFileInfo() = default;

bool QM_TFileInfo::QM_Initialize() { return true; }

void QM_TFileInfo::QM_Pack(QM_IPacking& packer) const {
  packer.PackString(m_url.GetText().str());
  packer.PackInt(m_kind);
  packer.PackUnsigned(m_size);
}

// All three values are read into locals first, so an exception while reading leaves the object
// unchanged.
void QM_TFileInfo::QM_Unpack(QM_IUnpacking& unpacker) {
  QM_TURL url{QM_TString(unpacker.UnpackString())};
  // Kept as long long until it has been compared: 4294967296 cut to a 32-bit int would be 0, a
  // folder, but here it becomes kOther.
  const long long kind = unpacker.UnpackInt();
  const unsigned long long size = unpacker.UnpackUnsigned();
  m_url = url;
  // Kinds this side does not know are kept as "other" rather than taken for a folder or a file.
  m_kind = kind == kFolder || kind == kFile ? static_cast<int>(kind) : kOther;
  m_size = size;
}

QM_IPackable* QM_TFileInfo::QM_Clone(void*) const { return new QM_TFileInfo(*this); }

bool QM_TFileInfo::QM_IsIdent(const QM_IPackable& other) const {
  const auto* info = dynamic_cast<const QM_TFileInfo*>(&other);
  return info && info->m_url == m_url && info->m_kind == m_kind && info->m_size == m_size;
}
