#pragma once
// The separations dialog of the PostScript output step: the output separation mappings, the
// search for unused separations, and the list of separations to leave out. The mappings and the
// two switches are edited in place, the exclude list in a copy that OK writes back; any close
// but OK puts the mappings and switches back as they were.
#include "Framework/RowItemIds.h"
#include "Framework/SeparationMappings.h"
#include "Framework/SettingsDialog.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

#include <cstdint>
#include <vector>

class HalixCheckBox;
namespace Halix {
class DynamicListPane;
}
namespace PagoraProcessor {
class PSOutputActivity;
class SeparationMappings;
} // namespace PagoraProcessor

namespace Halix {

class PSSeparationsWindow : public SettingsDialog {
public:
  explicit PSSeparationsWindow(PagoraProcessor::PSOutputActivity& activity);
  ~PSSeparationsWindow() override;

  // Shows the mappings in the mapping list (not owned; null shows none).
  void SetSeparationMappingsModel(PagoraProcessor::SeparationMappings* mappings);

  HalixCheckBox* GetSearchBox() const { return mSearchBox; }
  HalixCheckBox* GetExcludeBox() const { return mExcludeBox; }
  DynamicListPane* GetMappingList() const { return mMappingList; }
  DynamicListPane* GetExcludeList() const { return mExcludeList; }
  const VelUI::VelUIDefaultListModel& GetExcludeModel() const { return mExcludeModel; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  struct MappingRow {
    Uni16String from;
    Uni16String to;
    bool print;
    PagoraProcessor::SeparationMapping::ItemIds ids;
  };

  PagoraProcessor::PSOutputActivity& mActivity;
  HalixCheckBox* mSearchBox = nullptr;
  PagoraProcessor::SeparationMappings* mMappings = nullptr;
  DynamicListPane* mMappingList = nullptr;
  HalixCheckBox* mExcludeBox = nullptr;
  VelUI::VelUIDefaultListModel mExcludeModel;
  // The stored pattern each row of mExcludeModel was read as.
  PagoraProcessor::RowItemIds mExcludeIds;
  DynamicListPane* mExcludeList = nullptr;
  // What a close without OK puts back.
  std::vector<MappingRow> mMappingsAtOpening;
  int32_t mSearchAtOpening;
  int32_t mEnableExcludeAtOpening;
};

} // namespace Halix
