/*
 * Gives the array checked element access and the packable operations over its vector of QM_TAny.
 * Packing, unpacking, comparing and printing pass that vector to the shared sequence helpers,
 * while cloning relies on the copy constructor.
 */
#include "QMTypes/QM_TArray.h"
#include "QMTypes/QM_ContainerPacking.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(QM_TArray, &QM_TArray::QM_Initialize, QM_IPackable, QM_IIteratable,
                      QM_IPrintable, QM_IHumanReadable)

namespace {
[[noreturn]] void RaiseOutOfBounds(int index, std::size_t size) {
  QM_RAISE("QM_EOutOfBoundsOfArray", QM_TString("index " + std::to_string(index) + " of an array of " +
                                                std::to_string(size) + " values"));
}
} // namespace

// The vector's own assignment copes with self-assignment, and its elements copy deeply through
// QM_TAny.
QM_TArray& QM_TArray::operator=(const QM_TArray& other) {
  m_values = other.m_values;
  return *this;
}

QM_TArray::~QM_TArray() = default;

bool QM_TArray::QM_Initialize() { return true; }

const QM_TAny& QM_TArray::operator[](int index) const {
  // The sign is tested before the cast, because a negative int would become a huge unsigned
  // number. With three values, 0 to 2 pass; an empty array refuses even 0.
  if (index < 0 || static_cast<std::size_t>(index) >= m_values.size())
    RaiseOutOfBounds(index, m_values.size());
  return m_values[static_cast<std::size_t>(index)];
}

QM_TAny& QM_TArray::operator[](int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_values.size())
    RaiseOutOfBounds(index, m_values.size());
  return m_values[static_cast<std::size_t>(index)];
}

bool QM_TArray::operator==(const QM_TArray& other) const {
  return QM_Detail::SameSequence(m_values, other.m_values);
}

void QM_TArray::QM_Pack(QM_IPacking& packer) const { QM_Detail::PackSequence(packer, m_values); }

void QM_TArray::QM_Unpack(QM_IUnpacking& unpacker) { QM_Detail::UnpackSequence(unpacker, m_values); }

// The caller owns the copy, whose elements are clones that share nothing with this array through
// QM_TAny.
QM_IPackable* QM_TArray::QM_Clone(void*) const { return new QM_TArray(*this); }

bool QM_TArray::QM_IsIdent(const QM_IPackable& other) const {
  // For an object of another class the cast gives null, and the answer is false instead of a
  // raise.
  const auto* array = dynamic_cast<const QM_TArray*>(&other);
  return array && *array == *this;
}

void QM_TArray::PrintOn(std::ostream& stream) const { QM_Detail::PrintSequence(stream, m_values); }
