#include "Framework/PictureFolderMappingList.h"

#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

constexpr VelGen::PreferenceEntry sMappingNames[] = {
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("Pcli"), "ClientFolderName"},
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("Pser"), "ServerFolderName"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

constexpr VelGen::PreferenceEntry sReplacementNames[] = {
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("OriF"), "OriginalFolderName"},
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("FinF"), "FinalFolderName"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

// The two lists differ only in their pair type and the keys of its two texts.
template <class Pair, std::string Pair::*First, std::string Pair::*Second>
struct PairForm {
  static PWSRecord Record(const Pair& pair, const VelGen::PreferenceEntry* fields)
  {
    PWSRecord record;
    record.SetKey(fields[0].key, PWSDatum(pair.*First));
    record.SetKey(fields[1].key, PWSDatum(pair.*Second));
    record.SetItemId(pair.itemId);
    return record;
  }

  static void Save(const std::vector<Pair>& pairs, const VelGen::PreferenceEntry* fields, PWSDatum& datum)
  {
    PWSList list;
    for (const Pair& pair : pairs)
      list.AppendItem(Record(pair, fields));
    datum = list;
  }

  static void WriteItem(const std::vector<Pair>& pairs, int32_t position, const VelGen::PreferenceEntry* fields,
                        Xml::Element& item)
  {
    StepKernel::WritePWSListItemToXml(item, position + 1, Record(pairs.at(static_cast<std::size_t>(position)), fields),
                                      fields);
  }

  // One pair per record, whatever keys it holds: a missing key gives an empty text.
  static void Read(std::vector<Pair>& pairs, const VelGen::PreferenceEntry* fields, const PWSDatum& datum)
  {
    const PWSList list(datum);
    pairs.clear();
    if (list.GetDataType() != PWSDatum::kList)
      return;
    for (int32_t i = 1; i <= list.CountItems(); ++i) {
      const PWSRecord record(*list.GetItem(i));
      Pair pair;
      pair.*First = TextOf(record, fields[0].key);
      pair.*Second = TextOf(record, fields[1].key);
      pair.itemId = record.GetItemId();
      pairs.push_back(std::move(pair));
    }
  }

  static std::string TextOf(const PWSRecord& record, uint32_t key)
  {
    const PWSDatum* value = record.GetKey(key);
    return value ? value->GetString() : std::string();
  }
};

using MappingForm = PairForm<FolderMapping, &FolderMapping::clientFolder, &FolderMapping::serverFolder>;
using ReplacementForm = PairForm<FolderReplacement, &FolderReplacement::originalFolder, &FolderReplacement::finalFolder>;

} // namespace

PictureFolderMappingList::PictureFolderMappingList() : FolderPairList(sMappingNames) {}

PictureFolderMappingList::~PictureFolderMappingList() = default;

void PictureFolderMappingList::Clear()
{
  TouchedPairs().clear();
  PWSList::Reinitialise();
}

void PictureFolderMappingList::SaveToPWSDatum(PWSDatum& datum) const
{
  MappingForm::Save(mPairs, sMappingNames, datum);
}

void PictureFolderMappingList::ReadFromPWSDatum(const PWSDatum& datum)
{
  MappingForm::Read(TouchedPairs(), sMappingNames, datum);
}

void PictureFolderMappingList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  MappingForm::WriteItem(mPairs, position, sMappingNames, item);
}

PictureOPIFolderList::PictureOPIFolderList() : FolderPairList(sReplacementNames) {}

PictureOPIFolderList::~PictureOPIFolderList() = default;

void PictureOPIFolderList::Clear()
{
  TouchedPairs().clear();
  PWSList::Reinitialise();
}

void PictureOPIFolderList::SaveToPWSDatum(PWSDatum& datum) const
{
  ReplacementForm::Save(mPairs, sReplacementNames, datum);
}

void PictureOPIFolderList::ReadFromPWSDatum(const PWSDatum& datum)
{
  ReplacementForm::Read(TouchedPairs(), sReplacementNames, datum);
}

void PictureOPIFolderList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  ReplacementForm::WriteItem(mPairs, position, sReplacementNames, item);
}

} // namespace PagoraProcessor
