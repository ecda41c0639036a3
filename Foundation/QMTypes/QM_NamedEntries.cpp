/*
 * Keeps key and value pairs in a vector in insertion order, beside a hash map from key text to
 * vector position. A lookup goes through the map to the vector, so both must change together.
 * Returned references and pointers lead into the vector, so a later append or removal can
 * invalidate them.
 */
#include "QMTypes/QM_NamedEntries.h"

namespace QM_Detail {

QM_TAny& NamedEntries::Insert(const QM_TString& key, const QM_TAny& value) {
  auto found = m_index.find(key.str());
  if (found != m_index.end())
    return m_entries[found->second].second = value;
  m_entries.emplace_back(key, value);
  m_index.emplace(key.str(), m_entries.size() - 1);
  return m_entries.back().second;
}

QM_TAny& NamedEntries::Access(const QM_TString& key) {
  if (QM_TAny* value = Find(key.str()))
    return *value;
  return Insert(key, QM_TAny());
}

const QM_TAny* NamedEntries::Find(const std::string& key) const {
  auto found = m_index.find(key);
  return found == m_index.end() ? nullptr : &m_entries[found->second].second;
}

QM_TAny* NamedEntries::Find(const std::string& key) {
  auto found = m_index.find(key);
  return found == m_index.end() ? nullptr : &m_entries[found->second].second;
}

bool NamedEntries::Remove(const std::string& key) {
  auto found = m_index.find(key);
  if (found == m_index.end())
    return false;
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
  // Erasing shifts the later entries down by one, so their stored positions are stale: without
  // "b", the "c" of a, b, c moves from 2 to 1. The index is therefore rebuilt.
  m_index.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    m_index.emplace(m_entries[i].first.str(), i);
  return true;
}

void NamedEntries::Clear() {
  m_entries.clear();
  m_index.clear();
}

// Order counts: the same pairs inserted in another order compare unequal.
bool NamedEntries::operator==(const NamedEntries& other) const {
  if (m_entries.size() != other.m_entries.size())
    return false;
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (!(m_entries[i].first == other.m_entries[i].first) ||
        !m_entries[i].second.QM_IsIdent(other.m_entries[i].second))
      return false;
  return true;
}

} // namespace QM_Detail
