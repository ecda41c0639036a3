#pragma once
// The separations dialog of the PDF output step. In exclude mode it edits the output separation
// mappings, the two switches "Export only used separations" and "EnableExclude", and the
// patterns of the separations to leave out; in include mode only the patterns of the separations
// to write. The patterns are edited in a copy that OK writes into the step; Cancel, Escape and
// the close box put back the switches and the mappings as they were when the dialog opened.
#include "Framework/RowItemIds.h"
#include "Framework/SeparationMappings.h"
#include "Framework/SettingsDialog.h"

#include <memory>
#include <tuple>
#include <vector>

class HalixCheckBox;
namespace VelUI {
class VelUIStringListModel;
}
namespace PagoraProcessor {
class PDFOutputActivity;
}

namespace Halix {

class DynamicListPane;

class PDFSeparationsWindow : public SettingsDialog {
public:
  PDFSeparationsWindow(PagoraProcessor::PDFOutputActivity& activity, bool excludeMode);
  ~PDFSeparationsWindow() override;

  // Shows these mappings in the mappings list (exclude mode; not owned); null unbinds.
  void SetSeparationMappingsModel(PagoraProcessor::SeparationMappings* mappings);

  HalixCheckBox* GetExcludeBox() const { return mExcludeBox; }
  DynamicListPane* GetMappingsList() const { return mMappingsList; }
  DynamicListPane* GetNamesList() const { return mNamesList; }
  VelUI::VelUIStringListModel* GetNamesModel() const { return mNames.get(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  using MappingRow = std::tuple<Uni16String, Uni16String, bool, PagoraProcessor::SeparationMapping::ItemIds>;
  static std::vector<MappingRow> RowsOf(const PagoraProcessor::SeparationMappings& mappings);

  PagoraProcessor::PDFOutputActivity& mPDFActivity;
  bool mExcludeMode;
  PagoraProcessor::SeparationMappings* mMappings = nullptr;
  HalixCheckBox* mExcludeBox = nullptr;
  DynamicListPane* mMappingsList = nullptr;
  DynamicListPane* mNamesList = nullptr;
  std::unique_ptr<PagoraProcessor::IdentifiedStringList> mNames;
  // What Cancel puts back.
  int32_t mExportOnlyUsedAtOpening;
  int32_t mEnableExcludeAtOpening;
  std::vector<MappingRow> mMappingsAtOpening;
};

} // namespace Halix
