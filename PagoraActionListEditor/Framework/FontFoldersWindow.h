#pragma once
// The FONTS_FOLDERS dialog: the font folders of one font settings block (one may be the pseudo
// folder "PS default fonts", shown by its check box) and the TrueType encoding. Application-
// modal; the folders are written back on OK, and Cancel or the close box leave the block as it
// was (the encoding too).
#include "Framework/SettingsDialog.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>
#include <memory>

class HalixCheckBox;
class HalixPopup;
namespace Halix {
class DynamicListPane;
}
namespace StepKernel {
class FileProperty;
}
namespace VelUI {
class VelUIDefaultListModel;
class VelUIPaneButton;
} // namespace VelUI
namespace PagoraProcessor {
class FontSettings;
}

class FontFoldersWindow : public SettingsDialog {
public:
  FontFoldersWindow(PagoraProcessor::FontSettings& settings, StepKernel::Activity& activity);
  ~FontFoldersWindow() override;

  // Nothing for an invalid URL or a folder already listed; the pseudo folder ticks the box.
  // `itemId`: the stored item the folder was read as, 0 for one added.
  void AddFontFolder(const StepKernel::FileProperty& folder, uint64_t itemId = 0);
  // The first row equal to the folder, or -1.
  int IsKnown(const StepKernel::FileProperty& folder) const;
  void DeleteFontFolder(const StepKernel::FileProperty& folder);
  void SetPsDefaults(int on);
  void ResetFontFolders();

  Halix::DynamicListPane* GetListPane() const { return mListPane; }
  VelUI::VelUIDefaultListModel& GetRows() const { return *mRows; }
  HalixCheckBox* GetPsDefaultsBox() const { return mPsDefaultsBox; }
  int IsPsDefaults() const { return mPsDefaults; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  void UpdatePsDefaults();

  PagoraProcessor::FontSettings& mSettings;
  VelGen::PopupDataModel mEncodingAtOpening;
  int mPsDefaults = 0;
  std::unique_ptr<VelUI::VelUIDefaultListModel> mRows;
  Halix::DynamicListPane* mListPane = nullptr;
  VelUI::VelUIPaneButton* mResetButton = nullptr;
  HalixCheckBox* mPsDefaultsBox = nullptr;
  HalixPopup* mEncodingPopup = nullptr;
};

// Shows the dialog for the block and returns after it closed.
void OpenFontFoldersWindow(PagoraProcessor::FontSettings& settings, StepKernel::Activity& activity);
