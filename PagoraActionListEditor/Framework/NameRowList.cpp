#include "Framework/NameRowList.h"

#include "StepKernel/PWSDatum.h"

namespace PagoraProcessor {

NameRowList::NameRowList(const VelGen::PreferenceEntry* table, uint32_t recordKey)
  : StepKernel::ListProperty(table), mRecordKey(recordKey)
{
}

NameRowList::~NameRowList() = default;

void NameRowList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (const Uni16String& name : mRows)
    list.AppendItem(PWSDatum(name));
  datum = list;
}

void NameRowList::ReadFromPWSDatum(const PWSDatum& datum)
{
  const PWSList list(datum);
  mRows.clear();
  for (int32_t i = 1; i <= list.CountItems(); ++i) {
    const PWSDatum* item = list.GetItem(i);
    if (item->GetDataType() == PWSDatum::kRecord) {
      const PWSRecord record(*item);
      const PWSDatum* value = record.GetKey(mRecordKey);
      mRows.push_back(value ? value->GetUni16String() : Uni16String());
    } else {
      mRows.push_back(item->GetUni16String());
    }
  }
}

} // namespace PagoraProcessor
