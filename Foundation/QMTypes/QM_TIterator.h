#pragma once
// Walks the members of a dictionary or a tree in their order:
//   QM_TConstIterator it(dict);
//   while (it.Next()) use(it.Key(), it.Value());
// The container must outlive the iterator and keep its members while it walks.
#include "QMTypes/QM_TObject.h"

class QM_TAny;
class QM_TDict;
class QM_TString;
class QM_TTree;
namespace QM_Detail {
class NamedEntries;
}

class QM_TConstIterator : public QM_TObject {
  QM_VALUE_CLASS_MEMBERS(QM_TConstIterator)
public:
  QM_TConstIterator() = default;
  explicit QM_TConstIterator(const QM_TDict& dict);
  explicit QM_TConstIterator(const QM_TTree& tree);
  ~QM_TConstIterator() override;

  // Moves to the next member (the first one on the first call); false past the last.
  bool Next();
  // Back to before the first member.
  void Reset() { m_position = 0; m_started = false; }
  // The current member; QM_EIteratorNotInitialized without a container,
  // QM_EIteratorOutOfBounds when not on a member.
  const QM_TString& Key() const;
  const QM_TAny& Value() const;

private:
  const QM_Detail::NamedEntries* m_entries = nullptr;
  std::size_t m_position = 0;
  bool m_started = false;
};

class QM_TIterator : public QM_TObject {
  QM_VALUE_CLASS_MEMBERS(QM_TIterator)
public:
  QM_TIterator() = default;
  explicit QM_TIterator(QM_TDict& dict);
  explicit QM_TIterator(QM_TTree& tree);
  ~QM_TIterator() override;

  bool Next();
  void Reset() { m_position = 0; m_started = false; }
  const QM_TString& Key() const;
  QM_TAny& Value() const;

private:
  QM_Detail::NamedEntries* m_entries = nullptr;
  std::size_t m_position = 0;
  bool m_started = false;
};
