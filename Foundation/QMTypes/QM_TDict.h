#pragma once
// A dictionary from texts to values, iterated in insertion order.
#include "QMTypes/QM_NamedEntries.h"

class QM_TDict : public QM_TObject,
                 public virtual QM_IPackable,
                 public virtual QM_IIteratable,
                 public virtual QM_IPrintable,
                 public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TDict)
public:
  QM_TDict() = default;
  QM_TDict(const QM_TDict& other) : QM_TObject(other), m_entries(other.m_entries) {}
  QM_TDict& operator=(const QM_TDict& other);
  ~QM_TDict() override;

  static bool QM_Initialize();

  bool IsEmpty() const { return m_entries.IsEmpty(); }
  std::size_t Entries() const { return m_entries.Size(); }
  // Replaces the value of an existing key in its place, else appends the entry.
  void Insert(const QM_TString& key, const QM_TAny& value) { m_entries.Insert(key, value); }
  bool Contains(const QM_TString& key) const { return m_entries.Find(key.str()) != nullptr; }
  // The value of a key; null when missing.
  const QM_TAny* Find(const QM_TString& key) const { return m_entries.Find(key.str()); }
  // The value of a key; raises QM_ENoMatchingDictKey when missing.
  const QM_TAny& operator[](const QM_TString& key) const;
  // The value of a key, inserting an empty value when missing.
  QM_TAny& operator[](const QM_TString& key) { return m_entries.Access(key); }
  bool Remove(const QM_TString& key) { return m_entries.Remove(key.str()); }
  void Clear() { m_entries.Clear(); }
  // Entries by position, in insertion order.
  const QM_TString& KeyAt(std::size_t index) const { return m_entries.At(index).first; }
  const QM_TAny& ValueAt(std::size_t index) const { return m_entries.At(index).second; }

  bool operator==(const QM_TDict& other) const { return m_entries == other.m_entries; }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  friend class QM_TConstIterator;
  friend class QM_TIterator;
  QM_Detail::NamedEntries m_entries;
};
