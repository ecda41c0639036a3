#pragma once
// Helpers of the list parameters whose rows travel as a list of records: writing the rows in
// order, reading each record, and the value of one key with what a missing key reads as.
#include "StepKernel/PWSDatum.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

#include <string_view>

namespace PagoraProcessor {

// A list of one record per row, in row order; `fill(row, record)` sets the record's keys.
template <class Rows, class Fill>
void SaveRowRecords(const Rows& rows, PWSDatum& datum, Fill fill)
{
  PWSList list;
  for (const auto& row : rows) {
    PWSRecord record;
    fill(row, record);
    list.AppendItem(record);
  }
  datum = list;
}

// Calls `each(record)` for the items of a stored list, from the first; an item that is not a
// record reads as a record without keys. A value that is not a list has no items.
template <class Each>
void ForEachStoredRecord(const PWSDatum& datum, Each each)
{
  const PWSList list(datum);
  for (int32_t i = 1; i <= list.CountItems(); ++i)
    each(PWSRecord(*list.GetItem(i)));
}

inline bool FlagOr(const PWSRecord& record, std::string_view key, bool absent)
{
  const PWSDatum* value = record.GetKey(VelSys::FourCC(key));
  return value ? value->GetBool() : absent;
}

inline double RealOr(const PWSRecord& record, std::string_view key, double absent)
{
  const PWSDatum* value = record.GetKey(VelSys::FourCC(key));
  return value ? value->GetDouble() : absent;
}

// Empty when the key is missing.
inline Uni16String TextOf(const PWSRecord& record, std::string_view key)
{
  const PWSDatum* value = record.GetKey(VelSys::FourCC(key));
  return value ? value->GetUni16String() : Uni16String();
}

} // namespace PagoraProcessor
