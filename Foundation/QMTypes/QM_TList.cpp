/*
 * Keeps the values in a deque, so adding and removing work at both ends, and guards each element
 * access with a bounds check that raises QM_EOutOfBoundsOfList. Comparison, packing and printing
 * go to the shared sequence helpers.
 */
#include "QMTypes/QM_TList.h"
#include "QMTypes/QM_ContainerPacking.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(QM_TList, &QM_TList::QM_Initialize, QM_IPackable, QM_IIteratable,
                      QM_IPrintable, QM_IHumanReadable)

namespace {
// Being noreturn, it lets callers go straight on to the element access after their check.
[[noreturn]] void RaiseOutOfBounds(std::size_t index, std::size_t entries) {
  QM_RAISE("QM_EOutOfBoundsOfList", QM_TString("index " + std::to_string(index) + " of a list of " +
                                               std::to_string(entries) + " entries"));
}
} // namespace

QM_TList& QM_TList::operator=(const QM_TList& other) {
  m_values = other.m_values;
  return *this;
}

QM_TList::~QM_TList() = default;

bool QM_TList::QM_Initialize() { return true; }

const QM_TAny& QM_TList::operator[](std::size_t index) const {
  if (index >= m_values.size())
    RaiseOutOfBounds(index, m_values.size());
  return m_values[index];
}

QM_TAny& QM_TList::operator[](std::size_t index) {
  if (index >= m_values.size())
    RaiseOutOfBounds(index, m_values.size());
  return m_values[index];
}

// Index 0 of an empty list fails the check in operator[], so no separate test is needed here.
const QM_TAny& QM_TList::Head() const { return (*this)[0]; }

const QM_TAny& QM_TList::Tail() const {
  // Calling back() on an empty deque is undefined, so emptiness is tested first; the error reads
  // "index 0 of a list of 0 entries".
  if (m_values.empty())
    RaiseOutOfBounds(0, 0);
  return m_values.back();
}

QM_TAny QM_TList::RemAtHead() {
  if (m_values.empty())
    RaiseOutOfBounds(0, 0);
  // The value is moved out before pop_front destroys its element, which is why it is returned by
  // value and not by reference.
  QM_TAny value = std::move(m_values.front());
  m_values.pop_front();
  return value;
}

QM_TAny QM_TList::RemAtTail() {
  if (m_values.empty())
    RaiseOutOfBounds(0, 0);
  QM_TAny value = std::move(m_values.back());
  m_values.pop_back();
  return value;
}

bool QM_TList::operator==(const QM_TList& other) const {
  return QM_Detail::SameSequence(m_values, other.m_values);
}

void QM_TList::QM_Pack(QM_IPacking& packer) const { QM_Detail::PackSequence(packer, m_values); }

void QM_TList::QM_Unpack(QM_IUnpacking& unpacker) { QM_Detail::UnpackSequence(unpacker, m_values); }

QM_IPackable* QM_TList::QM_Clone(void*) const { return new QM_TList(*this); }

// An object of another class fails the cast and is simply not identical, without an exception.
bool QM_TList::QM_IsIdent(const QM_IPackable& other) const {
  const auto* list = dynamic_cast<const QM_TList*>(&other);
  return list && *list == *this;
}

void QM_TList::PrintOn(std::ostream& stream) const { QM_Detail::PrintSequence(stream, m_values); }
