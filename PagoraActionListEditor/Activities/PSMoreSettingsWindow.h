#pragma once
// The MORE SETTINGS dialog of the PostScript output step: seven tabs of device options (page and
// file type, separations, paints, text, optimisation, RIP, preview). Each option box edits the
// option's int; boxes of options the device fixes are greyed and show the device's value. The
// numbers are edited in copies that the general pane writes back when the dialog is answered
// OK; any other close puts every option and value back as it was.
#include "Activities/PSDevices.h"
#include "Framework/SettingsDialog.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <cstddef>
#include <vector>

class HalixCheckBox;
class HalixPopup;
namespace PagoraProcessor {
class PSOutputActivity;
}
namespace VelUI {
class VelUIBoxLayout;
class VelUIPaneLabelledGroup;
class VelUIPaneTabs;
} // namespace VelUI

namespace Halix {

class IntegerEditEntry;
class StringEditEntry;

// A titled group of a tab: a bold title with a colon above a frame whose rows are stacked.
class PSGroup : public VelUI::VelUIPaneContaining {
public:
  PSGroup(VelUI::VelUIPane* parent, const char* titleKey);
  ~PSGroup() override;

  // The parent of the group's controls.
  VelUI::VelUIPaneLabelledGroup* GetFrame() const { return mFrame; }
  // The frame's rows.
  VelUI::VelUIBoxLayout* GetRows() const { return mRows; }

private:
  VelUI::VelUIPaneLabelledGroup* mFrame = nullptr;
  VelUI::VelUIBoxLayout* mRows = nullptr;
};

class PSMoreSettingsPane : public VelUI::VelUIPaneContaining {
public:
  PSMoreSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSOutputActivity& activity);
  ~PSMoreSettingsPane() override;

  // Loads the copies and the enabling, then shows every option from the device settings.
  void StartEditParameters();
  // Writes the copies back.
  void EndEditParameters();
  // Options the device fixes (or all, when forced) take the device's value; every box is shown
  // again and enabled when the device leaves its option to the user.
  void UpdatePS(bool force);
  // Rebuilds the device's words from the option ints and updates what depends on them.
  void UpdateValues();
  // The plate name only with "PLATE SELECT".
  void UpdatePlateSelect();
  // A plate name is cut before its first space; the user is told.
  void CheckPlateName();

  VelUI::VelUIPaneTabs* GetTabs() const { return mTabs; }
  // The box of an option; null when the tabs have none.
  HalixCheckBox* GetFlagBox(const char* key) const;
  HalixCheckBox* GetVectorizeTextBox() const { return mVectorizeText; }
  HalixCheckBox* GetIgnoreScreeningErrorsBox() const { return mIgnoreScreeningErrors; }
  HalixPopup* GetImageCompressionPopup() const { return mImageCompressionPopup; }
  IntegerEditEntry* GetFontSubsetEntry() const { return mFontSubsetEntry; }
  IntegerEditEntry* GetPreviewResolutionEntry() const { return mPreviewResolutionEntry; }
  IntegerEditEntry* GetDownsamplingEntry() const { return mDownsamplingEntry; }
  IntegerEditEntry* GetRIPResolutionEntry() const { return mRIPResolutionEntry; }
  IntegerEditEntry* GetPathLimitEntry() const { return mPathLimitEntry; }
  StringEditEntry* GetPlateNameEntry() const { return mPlateName; }
  // The groups shown only for devices other than 23 ("OPI", "CREO", ...).
  const std::vector<PSGroup*>& GetOtherDeviceGroups() const { return mOtherDeviceGroups; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  void CreatePageTab(VelUI::VelUIPane* page);
  void CreateSeparationsTab(VelUI::VelUIPane* page);
  void CreatePaintsTab(VelUI::VelUIPane* page);
  void CreateTextTab(VelUI::VelUIPane* page);
  void CreateOptimizeTab(VelUI::VelUIPane* page);
  void CreateRIPTab(VelUI::VelUIPane* page);
  void CreatePreviewTab(VelUI::VelUIPane* page);

private:
  struct FlagBox {
    HalixCheckBox* box;
    std::size_t flag; // index in gPSFlags
  };

  PSGroup* AddGroup(VelUI::VelUIPane* page, const char* titleKey, bool otherDevicesOnly = false);
  // A box over the option `key`, in the group's frame; added as a row of its own when `row`.
  HalixCheckBox* AddFlag(PSGroup* group, const char* titleKey, const char* key, bool row = true);
  IntegerEditEntry* AddEntry(PSGroup* group, StepKernel::IntegerProperty& property, const char* key);
  bool IsOtherDevice() const;

  PagoraProcessor::PSOutputActivity& mActivity;
  PagoraProcessor::PSSettings* mDeviceSettings;
  PagoraProcessor::ExtraPSSettings* mExtra;
  VelGen::PopupDataModel mImageCompression;
  StepKernel::IntegerProperty mFontSubsetThreshold;
  StepKernel::IntegerProperty mPreviewResolution;
  StepKernel::IntegerProperty mDownsamplingResolution;
  StepKernel::IntegerProperty mRIPResolution;
  StepKernel::IntegerProperty mPathLimit;
  VelUI::VelUIPane* mRemovedPageTab = nullptr;    // owned once removed
  VelUI::VelUIPane* mRemovedPreviewTab = nullptr; // owned once removed
  VelUI::VelUIPaneTabs* mTabs = nullptr;
  std::vector<FlagBox> mFlagBoxes;
  std::vector<PSGroup*> mOtherDeviceGroups;
  HalixCheckBox* mVectorizeText = nullptr;
  HalixCheckBox* mIgnoreScreeningErrors = nullptr;
  HalixPopup* mImageCompressionPopup = nullptr;
  IntegerEditEntry* mFontSubsetEntry = nullptr;
  IntegerEditEntry* mPreviewResolutionEntry = nullptr;
  IntegerEditEntry* mDownsamplingEntry = nullptr;
  IntegerEditEntry* mRIPResolutionEntry = nullptr;
  IntegerEditEntry* mPathLimitEntry = nullptr;
  StringEditEntry* mPlateName = nullptr;
  bool mEditing = false; // from the end of StartEditParameters
};

class PSMoreSettingsWindow : public SettingsDialog {
public:
  explicit PSMoreSettingsWindow(PagoraProcessor::PSOutputActivity& activity);
  ~PSMoreSettingsWindow() override;

  PSMoreSettingsPane* GetPane() const { return mPane; }

protected:
  void RestoreSelf() override;

private:
  PagoraProcessor::PSOutputActivity& mActivity;
  PSMoreSettingsPane* mPane = nullptr;
  // What a close without OK puts back.
  PagoraProcessor::ExtraPSSettings mExtraAtOpening;
  PagoraProcessor::PSSettings mDeviceAtOpening;
  int32_t mIgnoreScreeningErrorsAtOpening;
  Uni16String mPlateNameAtOpening;
  StepKernel::FileProperty mCalibrationRootAtOpening;
};

} // namespace Halix
