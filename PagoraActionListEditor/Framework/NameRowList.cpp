#include "Framework/NameRowList.h"

#include "StepKernel/PWSDatum.h"

namespace PagoraProcessor {

NameRowList::NameRowList(const VelGen::PreferenceEntry* table, uint32_t recordKey)
  : StepKernel::ListProperty(table), mRecordKey(recordKey)
{
}

NameRowList::~NameRowList() = default;

std::vector<Uni16String> NameRowList::GetRows() const
{
  std::vector<Uni16String> rows;
  for (int i = 0; i < GetNumberOfItems(); ++i)
    rows.push_back(GetString(i));
  return rows;
}

void NameRowList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    PWSDatum row(GetString(i));
    row.SetItemId(GetRowItemId(i));
    list.AppendItem(row);
  }
  datum = list;
}

void NameRowList::ReadFromPWSDatum(const PWSDatum& datum)
{
  const PWSList list(datum);
  BeginAction();
  Clear();
  for (int32_t i = 1; i <= list.CountItems(); ++i) {
    const PWSDatum* item = list.GetItem(i);
    if (item->GetDataType() == PWSDatum::kRecord) {
      const PWSRecord record(*item);
      const PWSDatum* value = record.GetKey(mRecordKey);
      AddString(value ? value->GetUni16String() : Uni16String(), item->GetItemId());
    } else {
      AddString(item->GetUni16String(), item->GetItemId());
    }
  }
  EndAction();
}

} // namespace PagoraProcessor
