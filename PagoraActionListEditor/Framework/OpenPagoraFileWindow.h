#pragma once
// The OPEN_PAGORA_FILE dialog of the document-open settings (root folders, folder mapping and,
// where the block has it, the preferred ink book; buttons to the font folders and colour
// dialogs) and the COLOR_MANAGEMENT dialog of their colour part. Both are application-modal:
// the opening functions return after the dialog closed. OK keeps the edits; Cancel and the
// close box leave the block as it was.
#include "Framework/OpenPGFileSettings.h"
#include "Framework/PropertyModels.h"
#include "Framework/SettingsDialog.h"

#include <memory>

class ColorInkBookInfoModel;
class FolderMappingPane;
class HalixCheckBox;
class HalixComboBox;
class HalixRemoteEditPath;
class RootFoldersPane;
namespace VelUI {
class VelUIPaneButton;
}

class OpenPagoraFileWindow : public SettingsDialog {
public:
  OpenPagoraFileWindow(PagoraProcessor::OpenPGFileSettings& settings, StepKernel::Activity& activity);
  ~OpenPagoraFileWindow() override;

  RootFoldersPane* GetRootFoldersPane() const { return mRootFolders; }
  FolderMappingPane* GetFolderMappingPane() const { return mFolderMapping; }
  VelUI::VelUIPaneButton* GetFontsButton() const { return mFontsButton; }
  VelUI::VelUIPaneButton* GetColorButton() const { return mColorButton; }
  // Null when the block's ink-book part is off.
  HalixComboBox* GetInkBookCombo() const { return mInkBookCombo; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  PagoraProcessor::OpenPGFileSettings& mSettings;
  StepKernel::Activity& mActivity;
  int32_t mUseInkBooksAtOpening;
  Uni16String mInkBookAtOpening;
  std::unique_ptr<StringDataEntryModel> mInkBookName;
  std::unique_ptr<ColorInkBookInfoModel> mInkBookModel;
  RootFoldersPane* mRootFolders = nullptr;
  FolderMappingPane* mFolderMapping = nullptr;
  VelUI::VelUIPaneButton* mFontsButton = nullptr;
  VelUI::VelUIPaneButton* mColorButton = nullptr;
  HalixComboBox* mInkBookCombo = nullptr;
};

// Loads the block's mapping and root folders into the dialog, shows it and returns after it
// closed.
void EditOpenPagoraFileSettings(PagoraProcessor::OpenPGFileSettings& settings, StepKernel::Activity& activity);

class ColorManagementWindow : public SettingsDialog {
public:
  explicit ColorManagementWindow(PagoraProcessor::OpenColorManagementSettings& settings);

  HalixCheckBox* GetEnableBox() const { return mEnableBox; }
  HalixCheckBox* GetStopBox() const { return mStopBox; }
  HalixRemoteEditPath* GetPathField() const { return mPath; }
  // The path field is enabled exactly while colour management is.
  void UpdatePathField();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void RestoreSelf() override;

private:
  // A file named like the "no profile" entry means no file.
  void CheckColorSettingsFile();

  PagoraProcessor::OpenColorManagementSettings& mSettings;
  int32_t mEnableAtOpening;
  int32_t mStopAtOpening;
  StepKernel::FileProperty mFileAtOpening;
  HalixCheckBox* mEnableBox = nullptr;
  HalixCheckBox* mStopBox = nullptr;
  HalixRemoteEditPath* mPath = nullptr;
};

// Shows the dialog for the colour part and returns after it closed.
void EditColorManagement(PagoraProcessor::OpenColorManagementSettings& settings);
