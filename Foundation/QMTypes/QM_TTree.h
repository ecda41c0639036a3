#pragma once
// A tree of named members: each value is a leaf value or a QM_TTree of its own. Members keep
// their insertion order.
#include "QMTypes/QM_NamedEntries.h"

class QM_TTree : public QM_TObject,
                 public virtual QM_IPackable,
                 public virtual QM_IIteratable,
                 public virtual QM_IPrintable,
                 public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TTree)
public:
  QM_TTree() = default;
  QM_TTree(const QM_TTree& other) : QM_TObject(other), m_entries(other.m_entries) {}
  QM_TTree& operator=(const QM_TTree& other);
  ~QM_TTree() override;

  static bool QM_Initialize();

  bool IsEmpty() const { return m_entries.IsEmpty(); }
  std::size_t Entries() const { return m_entries.Size(); }
  void Insert(const QM_TString& key, const QM_TAny& value) { m_entries.Insert(key, value); }
  bool Contains(const QM_TString& key) const { return m_entries.Find(key.str()) != nullptr; }
  const QM_TAny* Find(const QM_TString& key) const { return m_entries.Find(key.str()); }
  // The value of a member; raises QM_ENoMatchingTreeKey when missing.
  const QM_TAny& operator[](const QM_TString& key) const;
  QM_TAny& operator[](const QM_TString& key) { return m_entries.Access(key); }
  // The member's value as a subtree; raises QM_ENoMatchingTreeKey or QM_EEntryIsNotASubtree.
  const QM_TTree& Subtree(const QM_TString& key) const;
  bool Remove(const QM_TString& key) { return m_entries.Remove(key.str()); }
  void Clear() { m_entries.Clear(); }
  const QM_TString& KeyAt(std::size_t index) const { return m_entries.At(index).first; }
  const QM_TAny& ValueAt(std::size_t index) const { return m_entries.At(index).second; }

  bool operator==(const QM_TTree& other) const { return m_entries == other.m_entries; }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  friend class QM_TConstIterator;
  friend class QM_TIterator;
  QM_Detail::NamedEntries m_entries;
};
