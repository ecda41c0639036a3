#pragma once
// Entries named by text, kept in insertion order with an index: the storage of QM_TDict and
// QM_TTree.
#include "QMTypes/QM_TAny.h"
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QM_Detail {

class NamedEntries {
public:
  using Entry = std::pair<QM_TString, QM_TAny>;

  std::size_t Size() const { return m_entries.size(); }
  bool IsEmpty() const { return m_entries.empty(); }
  // Replaces the value of an existing key in its place, else appends.
  QM_TAny& Insert(const QM_TString& key, const QM_TAny& value);
  // The value of the key, inserting an empty one at the end when missing.
  QM_TAny& Access(const QM_TString& key);
  const QM_TAny* Find(const std::string& key) const;
  QM_TAny* Find(const std::string& key);
  bool Remove(const std::string& key);
  void Clear();
  const Entry& At(std::size_t index) const { return m_entries[index]; }
  Entry& At(std::size_t index) { return m_entries[index]; }
  bool operator==(const NamedEntries& other) const;

private:
  std::vector<Entry> m_entries;
  std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace QM_Detail
