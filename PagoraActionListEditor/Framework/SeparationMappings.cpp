#include "Framework/SeparationMappings.h"

#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/FourCharCode.h"

#include <array>
#include <cstdint>
#include <map>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Case ignored, digit runs compared by value: the comparison used for separation names.
constexpr uint32_t kNameCompare = 9;

constexpr uint32_t kName = FourCC("PSon");
constexpr uint32_t kCyan = FourCC("PSoc");
constexpr uint32_t kMagenta = FourCC("PSom");
constexpr uint32_t kYellow = FourCC("PSoy");
constexpr uint32_t kBlack = FourCC("PSok");
constexpr uint32_t kPrint = FourCC("PSop");
constexpr uint32_t kTargets = FourCC("PSma");

bool SameName(const Uni16String& a, const Uni16String& b)
{
  return VelSys::Uni16CharCompareWithOptions(a, b, kNameCompare) == 0;
}

// The percentages the server expects for a name: one process colour alone, anything else 100
// in every channel.
std::array<int, 4> GetCMYKValues(const Uni16String& name)
{
  const std::string text = VelSys::UTF8FromUni16String(name);
  static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
  for (std::size_t i = 0; i < 4; ++i) {
    if (VelSys::strcomign(text.c_str(), kProcess[i]) == 0) {
      std::array<int, 4> cmyk{0, 0, 0, 0};
      cmyk[i] = 100;
      return cmyk;
    }
  }
  return {100, 100, 100, 100};
}

void SetPercentages(PWSRecord& record, const Uni16String& name)
{
  const auto cmyk = GetCMYKValues(name);
  record.SetKey(kCyan, PWSDatum(cmyk[0]));
  record.SetKey(kMagenta, PWSDatum(cmyk[1]));
  record.SetKey(kYellow, PWSDatum(cmyk[2]));
  record.SetKey(kBlack, PWSDatum(cmyk[3]));
}

Uni16String ReadName(const PWSDatum& record)
{
  const PWSDatum* name = record.GetRecordValue(kName);
  return name && name->GetDataType() == PWSDatum::kText ? name->GetUni16String() : Uni16String();
}

} // namespace

SeparationMapping::~SeparationMapping() = default;

bool CanSetToPrint(const SeparationMapping& mapping)
{
  static const Uni16String kComposite = VelSys::Uni16StringFromUTF8("CMYK");
  return !SameName(mapping.GetTo(), kComposite);
}

void SeparationMapping::SetFrom(const Uni16String& name)
{
  if (name == mFrom)
    return;
  mFrom = name;
  mItemIds.source = 0;
  if (!CanSetToPrint(*this))
    mToBePrinted = true;
  NotifyModelChanged();
}

void SeparationMapping::SetTo(const Uni16String& name)
{
  if (name == mTo)
    return;
  mTo = name;
  if (!CanSetToPrint(*this))
    mToBePrinted = true;
  NotifyModelChanged();
  mOwner.SetPrintSeparation(mTo, mToBePrinted);
}

void SeparationMapping::SetToBePrinted(bool print)
{
  if (print == mToBePrinted || !CanSetToPrint(*this))
    return;
  mToBePrinted = print;
  NotifyModelChanged();
  mOwner.SetPrintSeparation(mTo, mToBePrinted);
}

void SeparationMapping::Update()
{
  if (!CanSetToPrint(*this))
    mToBePrinted = true;
  NotifyModelChanged();
}

SeparationMappings::~SeparationMappings() = default;

SeparationMapping* SeparationMappings::GetMapping(int index) const
{
  if (index < 0 || index >= GetNumberOfItems())
    return nullptr;
  return dynamic_cast<SeparationMapping*>(GetItem(index));
}

SeparationMapping& SeparationMappings::AppendMapping()
{
  auto* mapping = new SeparationMapping(*this);
  PushBackItem(mapping);
  return *mapping;
}

void SeparationMappings::InsertMapping(int index, std::unique_ptr<SeparationMapping> mapping)
{
  if (!mapping)
    return;
  if (index < 0 || index > GetNumberOfItems())
    index = GetNumberOfItems();
  InsertItem(index, mapping.release());
}

std::unique_ptr<SeparationMapping> SeparationMappings::ExtractMapping(int index)
{
  if (index < 0 || index >= GetNumberOfItems())
    return nullptr;
  return std::unique_ptr<SeparationMapping>(dynamic_cast<SeparationMapping*>(ExtractItem(index)));
}

void SeparationMappings::SetPrintSeparation(const Uni16String& target, bool print)
{
  BeginAction();
  // By index: a row's change may not add or remove rows, but stays safe if it did.
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    SeparationMapping* mapping = GetMapping(i);
    if (mapping != nullptr && SameName(mapping->GetTo(), target))
      mapping->SetToBePrinted(print);
  }
  EndAction();
}

void SeparationMappings::SaveToPWSDatum(PWSDatum& datum) const
{
  // Code-unit order; a name that is a prefix of another comes first.
  std::map<Uni16String, PWSRecord> sources;
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    const SeparationMapping* mapping = GetMapping(i);
    if (mapping == nullptr)
      continue;
    PWSRecord source = sources[mapping->GetFrom()];
    source.SetKey(kName, PWSDatum(VelSys::UTF8FromUni16String(mapping->GetFrom())));
    SetPercentages(source, mapping->GetFrom());
    source.SetKey(kPrint, PWSDatum(true));
    // The source's record is the one the first row still under it was read in.
    if (source.GetItemId() == 0)
      source.SetItemId(mapping->GetItemIds().source);
    PWSList targets;
    if (const PWSDatum* stored = source.GetKey(kTargets))
      targets = *stored;
    PWSRecord target;
    target.SetKey(kName, PWSDatum(VelSys::UTF8FromUni16String(mapping->GetTo())));
    target.SetKey(kPrint, PWSDatum(mapping->IsToBePrinted()));
    SetPercentages(target, mapping->GetTo());
    target.SetItemId(mapping->GetItemIds().target);
    targets.AppendItem(target);
    source.SetKey(kTargets, targets);
    sources[mapping->GetFrom()] = source;
  }
  PWSList list;
  for (const auto& entry : sources)
    list.AppendItem(entry.second);
  datum = list;
}

void SeparationMappings::ReadFromPWSDatum(const PWSDatum& datum)
{
  BeginAction();
  Clear();
  const PWSList sources(datum);
  for (int32_t i = 1; i <= sources.CountItems(); ++i) {
    const PWSDatum* source = sources.GetItem(i);
    if (!source || source->GetDataType() != PWSDatum::kRecord)
      continue;
    const Uni16String from = ReadName(*source);
    const PWSDatum* targets = source->GetRecordValue(kTargets);
    for (int32_t j = 1; targets && j <= targets->CountListItems(); ++j) {
      const PWSDatum* target = targets->GetListItem(j);
      if (!target || target->GetDataType() != PWSDatum::kRecord)
        continue;
      const PWSDatum* print = target->GetRecordValue(kPrint);
      auto mapping = std::make_unique<SeparationMapping>(*this);
      mapping->SetFrom(from);
      mapping->SetTo(ReadName(*target));
      mapping->SetToBePrinted(print ? print->GetBool() : true);
      mapping->SetItemIds({source->GetItemId(), target->GetItemId()});
      PushBackItem(mapping.release());
    }
  }
  EndAction();
}

bool SeparationMappings::ReadFromXml(const Xml::Element& element)
{
  PWSList list;
  StepKernel::ImportPWSList(element, list);
  ReadFromPWSDatum(list);
  return true;
}

} // namespace PagoraProcessor
