#pragma once
// Filters joined by " AND " and " OR ", in the order they were added; sets nest.
#include "ServerProxies/DB_TFilter.h"

class DB_TFilterSet : public QM_TObject, public virtual QM_IPackable {
  QM_VALUE_CLASS_MEMBERS(DB_TFilterSet)
public:
  DB_TFilterSet() = default;
  DB_TFilterSet(const DB_TFilterSet& other) = default;
  DB_TFilterSet& operator=(const DB_TFilterSet& other) = default;
  ~DB_TFilterSet() override;

  static bool QM_Initialize();

  // The order of filters and joiners is the caller's; nothing checks it.
  void AddAnd();
  void AddOr();
  void Add(const DB_TFilter& filter);
  void Add(const DB_TFilterSet& filterSet);
  int Size() const { return m_entries.Size(); }
  const QM_TArray& Entries() const { return m_entries; }

  const void* QM_MostDerivedObject() const override;
  QM_PACKABLE_MEMBERS

private:
  QM_TArray m_entries;
};
