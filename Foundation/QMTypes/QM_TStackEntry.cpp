/*
 * Copies, packs, compares and prints one stack frame made of a function, a file and a line number.
 * Packing and unpacking go through the fields in the same fixed order, so a change to one must be
 * made in the other.
 */
#include "QMTypes/QM_TStackEntry.h"
#include "QMTypes/QM_ValueClass.h"
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TStackEntry, nullptr, QM_IPackable, QM_IPrintable)

QM_TStackEntry::QM_TStackEntry(const QM_TStackEntry& other)
    : QM_TObject(other), m_function(other.m_function), m_file(other.m_file), m_line(other.m_line) {}

QM_TStackEntry& QM_TStackEntry::operator=(const QM_TStackEntry& other) {
  m_function = other.m_function;
  m_file = other.m_file;
  m_line = other.m_line;
  return *this;
}

QM_TStackEntry::~QM_TStackEntry() = default;

void QM_TStackEntry::QM_Pack(QM_IPacking& packer) const {
  packer.PackString(m_function.str());
  packer.PackString(m_file.str());
  packer.PackInt(m_line);
}

void QM_TStackEntry::QM_Unpack(QM_IUnpacking& unpacker) {
  m_function = QM_TString(unpacker.UnpackString());
  m_file = QM_TString(unpacker.UnpackString());
  const long long line = unpacker.UnpackInt();
  // The packed number is wider than int, so a value that does not fit becomes 0: both -1 and
  // 2147483648 end up as 0, while 42 stays 42.
  m_line = line < 0 || line > 0x7FFFFFFF ? 0 : static_cast<int>(line);
}

QM_IPackable* QM_TStackEntry::QM_Clone(void*) const { return new QM_TStackEntry(*this); }

bool QM_TStackEntry::QM_IsIdent(const QM_IPackable& other) const {
  const auto* entry = dynamic_cast<const QM_TStackEntry*>(&other);
  return entry && entry->m_function == m_function && entry->m_file == m_file &&
         entry->m_line == m_line;
}

void QM_TStackEntry::PrintOn(std::ostream& stream) const {
  stream << m_function.str() << " (" << m_file.str() << ':' << m_line << ')';
}
