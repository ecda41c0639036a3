#include "Framework/ExcludeSeparationList.h"

#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"

#include <string_view>

namespace PagoraProcessor {

ExcludeSeparationList::ExcludeSeparationList(const VelGen::PreferenceEntry* table)
  : StepKernel::ListProperty(table)
{
}

ExcludeSeparationList::~ExcludeSeparationList() = default;

void ExcludeSeparationList::Clear()
{
  mTouches.TouchWhole();
  mPatterns.clear();
  mItemIds.clear();
  PWSList::Reinitialise();
}

void ExcludeSeparationList::AddSeparation(const Uni16String& pattern, uint64_t itemId)
{
  mTouches.TouchWhole();
  mPatterns.push_back(pattern);
  mItemIds.push_back(itemId);
}

void ExcludeSeparationList::SetSeparations(std::vector<Uni16String> patterns, std::vector<uint64_t> itemIds)
{
  itemIds.resize(patterns.size());
  if (patterns.size() != mPatterns.size()) {
    mTouches.TouchWhole();
    mPatterns = std::move(patterns);
    mItemIds = std::move(itemIds);
    return;
  }
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (patterns[i] == mPatterns[i] && itemIds[i] == mItemIds[i])
      continue;
    mTouches.TouchItem(&mPatterns[i]);
    mPatterns[i] = std::move(patterns[i]);
    mItemIds[i] = itemIds[i];
  }
}

ExcludeSeparationList::Touches ExcludeSeparationList::TakeTouches()
{
  return mTouches.Take(static_cast<int32_t>(mPatterns.size()),
                       [this](int32_t row) -> const void* { return &mPatterns[static_cast<std::size_t>(row)]; });
}

bool ExcludeSeparationList::IsExcluded(const Uni16String& name) const
{
  for (const Uni16String& pattern : mPatterns)
    if (VelSys::CompareWithWildcards(name, pattern, VelSys::kCompareIgnoreCase))
      return true;
  return false;
}

bool ExcludeSeparationList::SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const
{
  const bool written = StepKernel::ListProperty::SaveToXml(element, filter);
  // Stored files carry an empty list as a list of one empty pattern; keep that form.
  if (mPatterns.empty()) {
    ExcludeSeparationList placeholder(GetPropertyNames());
    placeholder.AddSeparation(Uni16String());
    return placeholder.SaveToXml(element, filter);
  }
  return written;
}

PWSDatum ExcludeSeparationList::PatternDatum(std::size_t index) const
{
  PWSDatum item(mPatterns[index]);
  item.SetItemId(mItemIds[index]);
  return item;
}

void ExcludeSeparationList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (std::size_t i = 0; i < mPatterns.size(); ++i)
    list.AppendItem(PatternDatum(i));
  datum = list;
}

void ExcludeSeparationList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  const auto index = static_cast<std::size_t>(position);
  const PWSDatum written = index < mPatterns.size() ? PatternDatum(index) : PWSDatum(Uni16String());
  StepKernel::WritePWSListItemToXml(item, position + 1, written, GetPropertyNames());
}

void ExcludeSeparationList::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kText) {
    mTouches.TouchWhole();
    mPatterns.assign(1, datum.GetUni16String());
    mItemIds.assign(1, 0);
    return;
  }
  Clear();
  const PWSList list(datum);
  for (int32_t i = 1; i <= list.CountItems(); ++i)
    AddSeparation(list.GetItem(i)->GetUni16String(), list.GetItem(i)->GetItemId());
}

namespace {

bool EndsWith(const std::string& text, std::string_view suffix)
{
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The other spelling of a PANTONE name's coated or uncoated suffix; false when it has none.
// The longer suffixes are tried first, and case matters.
bool PantoneVariant(const Uni16String& pattern, Uni16String& variant)
{
  struct Rule {
    std::string_view suffix;
    std::string_view replacement;
  };
  static constexpr Rule kRules[] = {{"CVC", "C"}, {"CVU", "U"}, {"C", "CVC"}, {"U", "CVU"}};
  std::string text = VelSys::UTF8FromUni16String(pattern);
  for (const Rule& rule : kRules) {
    if (EndsWith(text, rule.suffix)) {
      text.replace(text.size() - rule.suffix.size(), rule.suffix.size(), rule.replacement);
      variant = VelSys::Uni16StringFromUTF8(text);
      return true;
    }
  }
  return false;
}

} // namespace

std::vector<Uni16String> GetSeparationNames(const ExcludeSeparationList& list)
{
  static const Uni16String kPantone = VelSys::Uni16StringFromUTF8("PANTONE");
  std::vector<Uni16String> names;
  for (const Uni16String& pattern : list.GetPatterns()) {
    if (pattern.empty())
      continue;
    names.push_back(pattern);
    Uni16String variant;
    if (VelSys::Uni16CharFindSubStringWithOptions(pattern, kPantone, VelSys::kCompareIgnoreCase) != -1 &&
        PantoneVariant(pattern, variant))
      names.push_back(variant);
  }
  return names;
}

} // namespace PagoraProcessor
