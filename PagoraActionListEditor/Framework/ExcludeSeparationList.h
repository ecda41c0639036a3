#pragma once
// A list parameter of separation-name patterns ('*' and '?' as wildcards, case ignored): the
// separations an output activity leaves out or, in a second instance, the only ones it writes.
// Stored as a list of 16-bit texts in user order; duplicates and empty patterns are kept.
#include "StepKernel/ListProperty.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

class ExcludeSeparationList : public StepKernel::ListProperty {
public:
  // `table` names the list's one field and must outlive the list.
  explicit ExcludeSeparationList(const VelGen::PreferenceEntry* table);
  ~ExcludeSeparationList() override;

  void Clear();
  // Appends the pattern unchanged, an empty one too; `itemId` is the stored item it was read as
  // (StepKernel/ListItemIdentity.h), 0 for a new one.
  void AddSeparation(const Uni16String& pattern, uint64_t itemId = 0);
  const std::vector<Uni16String>& GetPatterns() const { return mPatterns; }
  // By pattern, in their order.
  const std::vector<uint64_t>& GetItemIds() const { return mItemIds; }

  // The first pattern that matches the whole name decides; an empty list excludes nothing.
  bool IsExcluded(const Uni16String& name) const;

  // An empty list is stored as a list of one empty pattern.
  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override;
  // A list of 16-bit texts, one per pattern.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Takes a list of texts, or a single text as a list of that one pattern.
  void ReadFromPWSDatum(const PWSDatum& datum) override;

private:
  std::vector<Uni16String> mPatterns;
  std::vector<uint64_t> mItemIds;
};

// The separation names the patterns stand for, in pattern order: every non-empty pattern, and
// after a pattern naming a PANTONE colour its other coated or uncoated spelling ("... C" and
// "... CVC", "... U" and "... CVU").
std::vector<Uni16String> GetSeparationNames(const ExcludeSeparationList& list);

} // namespace PagoraProcessor
