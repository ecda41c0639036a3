/*
 * Builds a query condition as one flat list of QM_TAny entries: filters, nested sets and joiner
 * strings, each appended as it arrives. Packing writes the count and then the entries, and
 * unpacking reads them back in that order, so the two must change together.
 */
#include "ServerProxies/DB_TFilterSet.h"

#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(DB_TFilterSet, &DB_TFilterSet::QM_Initialize, QM_IPackable)

DB_TFilterSet::~DB_TFilterSet() = default;

bool DB_TFilterSet::QM_Initialize()
{
  return true;
}

void DB_TFilterSet::AddAnd()
{
  m_entries.Append(QM_TAny(QM_TString(" AND ")));
}

void DB_TFilterSet::AddOr()
{
  m_entries.Append(QM_TAny(QM_TString(" OR ")));
}

void DB_TFilterSet::Add(const DB_TFilter& filter)
{
  m_entries.Append(QM_TAny(filter));
}

void DB_TFilterSet::Add(const DB_TFilterSet& filterSet)
{
  m_entries.Append(QM_TAny(filterSet));
}

const void* DB_TFilterSet::QM_MostDerivedObject() const
{
  return this;
}

void DB_TFilterSet::QM_Pack(QM_IPacking& packer) const
{
  packer.PackCount(static_cast<std::size_t>(m_entries.Size()));
  for (int i = 0; i < m_entries.Size(); ++i)
    packer.PackObject(m_entries[i]);
}

void DB_TFilterSet::QM_Unpack(QM_IUnpacking& unpacker)
{
  // Entries are read one by one, never reserved from the announced count.
  QM_TArray entries;
  // Fills a local array first, so an exception part way through leaves m_entries as it was.
  const std::size_t count = unpacker.UnpackCount();
  for (std::size_t i = 0; i < count; ++i) {
    QM_TAny entry;
    unpacker.UnpackObject(entry);
    entries.Append(entry);
  }
  m_entries = entries;
}

QM_IPackable* DB_TFilterSet::QM_Clone(void*) const
{
  // The caller takes ownership of the new set.
  auto* copy = new DB_TFilterSet();
  copy->m_entries = m_entries;
  return copy;
}

bool DB_TFilterSet::QM_IsIdent(const QM_IPackable&) const
{
  return false;
}
