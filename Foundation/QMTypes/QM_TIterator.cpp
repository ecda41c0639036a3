/*
 * Gives the read-only and the modifying iterator one shared walk over the named entries of a
 * dictionary or tree. Next steps through Advance, and Key and Value go through Current, which
 * checks the state before touching an entry. The state is a position plus a started flag, so Next
 * must be called before the first Key or Value.
 */
#include "QMTypes/QM_TIterator.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TTree.h"
#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(QM_TConstIterator, nullptr)
QM_DEFINE_VALUE_CLASS(QM_TIterator, nullptr)

namespace {

template <class Entries>
Entries& Current(Entries* entries, std::size_t position, bool started) {
  if (!entries)
    QM_RAISE("QM_EIteratorNotInitialized", QM_TString("the iterator walks no container"));
  // Position 0 means both "before the first" and "on the first" member; the started flag tells
  // them apart.
  if (!started || position >= entries->Size())
    QM_RAISE("QM_EIteratorOutOfBounds", QM_TString("the iterator is not on a member"));
  return *entries;
}

template <class Entries>
bool Advance(Entries* entries, std::size_t& position, bool& started) {
  if (!entries)
    return false;
  // The first call only sets the flag. With two entries the calls give position 0, 1, then 2 and
  // false; the position then stays at 2, so further calls keep answering false.
  if (!started)
    started = true;
  else if (position < entries->Size())
    ++position;
  return position < entries->Size();
}

} // namespace

QM_TConstIterator::QM_TConstIterator(const QM_TDict& dict) : m_entries(&dict.m_entries) {}
QM_TConstIterator::QM_TConstIterator(const QM_TTree& tree) : m_entries(&tree.m_entries) {}
QM_TConstIterator::~QM_TConstIterator() = default;

bool QM_TConstIterator::Next() { return Advance(m_entries, m_position, m_started); }

const QM_TString& QM_TConstIterator::Key() const {
  return Current(m_entries, m_position, m_started).At(m_position).first;
}

const QM_TAny& QM_TConstIterator::Value() const {
  return Current(m_entries, m_position, m_started).At(m_position).second;
}

QM_TIterator::QM_TIterator(QM_TDict& dict) : m_entries(&dict.m_entries) {}
QM_TIterator::QM_TIterator(QM_TTree& tree) : m_entries(&tree.m_entries) {}
QM_TIterator::~QM_TIterator() = default;

bool QM_TIterator::Next() { return Advance(m_entries, m_position, m_started); }

const QM_TString& QM_TIterator::Key() const {
  return Current(m_entries, m_position, m_started).At(m_position).first;
}

QM_TAny& QM_TIterator::Value() const {
  return Current(m_entries, m_position, m_started).At(m_position).second;
}
