#include "Framework/NameRowList.h"

#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"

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

PWSDatum NameRowList::RowDatum(int row) const
{
  PWSDatum datum(GetString(row));
  datum.SetItemId(GetRowItemId(row));
  return datum;
}

void NameRowList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (int i = 0; i < GetNumberOfItems(); ++i)
    list.AppendItem(RowDatum(i));
  datum = list;
}

void NameRowList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  StepKernel::WritePWSListItemToXml(item, position + 1, RowDatum(position), GetPropertyNames());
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
