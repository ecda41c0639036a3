#pragma once
// A list parameter of separation-name patterns ('*' and '?' as wildcards, case ignored): the
// separations an output activity leaves out or, in a second instance, the only ones it writes.
// Stored as a list of 16-bit texts in user order; duplicates and empty patterns are kept.
#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

// What of it was touched (StepKernel::ListProperty::TakeTouches): the whole for clearing, adding
// or reading, and for SetSeparations of another number of patterns; else the patterns it changes.
class ExcludeSeparationList : public StepKernel::ListProperty {
public:
  // `table` names the list's one field and must outlive the list.
  explicit ExcludeSeparationList(const VelGen::PreferenceEntry* table);
  ~ExcludeSeparationList() override;

  void Clear();
  // Appends the pattern unchanged, an empty one too; `itemId` is the stored item it was read as
  // (StepKernel/ListItemIdentity.h), 0 for a new one.
  void AddSeparation(const Uni16String& pattern, uint64_t itemId = 0);
  // Replaces the patterns and their stored items (as many of each), touching only the patterns
  // that change while their number stays.
  void SetSeparations(std::vector<Uni16String> patterns, std::vector<uint64_t> itemIds);
  const std::vector<Uni16String>& GetPatterns() const { return mPatterns; }
  // By pattern, in their order.
  const std::vector<uint64_t>& GetItemIds() const { return mItemIds; }
  // The list as read from the stored form of an empty list, one empty pattern: the dialogs show
  // it as no pattern at all, and leave it so when they end with none.
  bool IsStoredEmptyList() const { return mPatterns.size() == 1 && mPatterns[0].empty(); }

  // The first pattern that matches the whole name decides; an empty list excludes nothing.
  bool IsExcluded(const Uni16String& name) const;

  // An empty list is stored as a list of one empty pattern.
  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override;
  // A list of 16-bit texts, one per pattern.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Takes a list of texts, or a single text as a list of that one pattern.
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  bool KnowsTouches() const override { return true; }
  Touches TakeTouches() override;
  void WriteItemToXml(int32_t position, Xml::Element& item) const override;

private:
  PWSDatum PatternDatum(std::size_t index) const;

  std::vector<Uni16String> mPatterns;
  std::vector<uint64_t> mItemIds;
  StepKernel::ItemTouches mTouches;
};

// The separation names the patterns stand for, in pattern order: every non-empty pattern, and
// after a pattern naming a PANTONE colour its other coated or uncoated spelling ("... C" and
// "... CVC", "... U" and "... CVU").
std::vector<Uni16String> GetSeparationNames(const ExcludeSeparationList& list);

} // namespace PagoraProcessor
