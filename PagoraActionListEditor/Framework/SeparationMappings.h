#pragma once
// The output separation mappings of an output activity: each maps a source separation of the
// document to a target separation and says whether the target is printed. Mappings with the
// same target share one print flag, and the composite target "CMYK" is always printed.
//
// The list is at once the parameter (type code 18) and the toolkit list model the separation
// dialogs show and edit: it owns its rows, a row's 'modc' reaches list views as an update of
// its row, and batches are bracketed by 'bega'/'enda'.
#include "StepKernel/BasicActionPreference.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace PagoraProcessor {

class SeparationMappings;

class SeparationMapping : public VelUI::VelUIModel {
public:
  // Empty names, printed.
  explicit SeparationMapping(SeparationMappings& owner) : mOwner(owner) {}
  ~SeparationMapping() override;

  Uni16String GetFrom() const { return mFrom; }
  Uni16String GetTo() const { return mTo; }
  bool IsToBePrinted() const { return mToBePrinted; }
  bool IsValid() const { return !mFrom.empty() && !mTo.empty(); }

  // Each does nothing when the value is the current one. A new target takes this row's print
  // flag to every row with that target; a new flag goes to every row with this target.
  void SetFrom(const Uni16String& name);
  void SetTo(const Uni16String& name);
  void SetToBePrinted(bool print);
  // Forces the flag on for a "CMYK" target and announces the row.
  void Update();

  // The stored items the row was read as (StepKernel/ListItemIdentity.h): its source's record
  // and its target's record within it; 0 for none. A new source name drops the source's.
  struct ItemIds {
    uint64_t source = 0;
    uint64_t target = 0;
    bool operator==(const ItemIds&) const = default;
  };
  const ItemIds& GetItemIds() const { return mItemIds; }
  void SetItemIds(const ItemIds& ids) { mItemIds = ids; }

  static constexpr unsigned long kModelChanged = VelSys::FourCC("modc");

private:
  Uni16String mFrom;
  Uni16String mTo;
  bool mToBePrinted = true;
  ItemIds mItemIds;
  SeparationMappings& mOwner;
};

// False for a row whose target is "CMYK" (case ignored): its print flag stays on.
bool CanSetToPrint(const SeparationMapping& mapping);

class SeparationMappings : public StepKernel::BasicActionPreference, public VelUI::VelUIDefaultListModel {
public:
  SeparationMappings() = default;
  SeparationMappings(const SeparationMappings&) = delete;
  SeparationMappings& operator=(const SeparationMappings&) = delete;
  ~SeparationMappings() override;

  // The row at `index`; null out of range.
  SeparationMapping* GetMapping(int index) const;
  // A new row owned by this list, appended.
  SeparationMapping& AppendMapping();
  // Takes a row of this list; an index past the end appends.
  void InsertMapping(int index, std::unique_ptr<SeparationMapping> mapping);
  // Takes a row out without deleting it; null out of range.
  std::unique_ptr<SeparationMapping> ExtractMapping(int index);

  // Every row whose target equals `target` (case ignored) takes the flag.
  void SetPrintSeparation(const Uni16String& target, bool print);

  // A list of one record per source name, in ascending order of the name: 'PSon', 'PSoc',
  // 'PSom', 'PSoy', 'PSok', 'PSop', and 'PSma', the list of its targets in row order, each
  // 'PSon', 'PSop', 'PSoc', 'PSom', 'PSoy', 'PSok'. The percentages and the outer 'PSop' are
  // written for the server and not read back.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Replaces every row by the rows of the stored value.
  void ReadFromPWSDatum(const PWSDatum& datum) override;
  bool ReadFromXml(const Xml::Element& element) override;

  static constexpr unsigned long kModelChanged = VelSys::FourCC("modc");
  static constexpr unsigned long kBeginAction = VelSys::FourCC("bega");
  static constexpr unsigned long kEndAction = VelSys::FourCC("enda");
};

} // namespace PagoraProcessor
