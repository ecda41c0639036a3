#pragma once
// The colour-management dialog of the PostScript and PDF import step: colour management on or
// off, a colour-settings file, whether the block's own settings override it, and on two tabs
// the import, processing, output and place-picture settings. Opened as a sheet on the editor
// window; the controls write the block, the embedded-profile choice reaches it on OK, and
// Cancel puts back the values it had when the dialog opened.
#include "Framework/InputColorMgmtSettings.h"
#include "Framework/SettingsDialog.h"

#include <vector>

class HalixCheckBox;
class HalixPopup;
class HalixRemoteEditPath;
namespace Halix {
class PaneRadioButton;
struct ParameterLinkModel;
} // namespace Halix
namespace VelUI {
class VelUIPaneContaining;
class VelUIPaneTabs;
} // namespace VelUI

class InputColorManagementWindow : public SettingsDialog {
public:
  InputColorManagementWindow(PagoraProcessor::InputColorMgmtSettings& settings, StepKernel::Activity& activity);

  // Shows the popups' values and selects the radio button of the embedded-profile choice.
  void EditParameters();
  // The tabs only while colour management is on and overrides the settings file.
  void EnableButtons();

  HalixCheckBox* GetEnableBox() const { return mEnable; }
  HalixCheckBox* GetOverrideBox() const { return mOverride; }
  VelUI::VelUIPaneTabs* GetTabs() const { return mTabs; }
  const std::vector<HalixPopup*>& GetPopups() const { return mPopups; }
  Halix::PaneRadioButton* GetUseEmbeddedButton() const { return mUseEmbedded; }
  Halix::PaneRadioButton* GetOverrideEmbeddedButton() const { return mOverrideEmbedded; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  void CreateImportPane(VelUI::VelUIPaneContaining* page);
  void CreatePlacePicturePane(VelUI::VelUIPaneContaining* page);
  Halix::ParameterLinkModel* Link(const char* key) const;

  PagoraProcessor::InputColorMgmtSettings& mSettings;
  StepKernel::Activity& mActivity;
  PagoraProcessor::InputColorMgmtSettings mAtOpening;
  HalixCheckBox* mEnable = nullptr;
  HalixCheckBox* mOverride = nullptr;
  VelUI::VelUIPaneTabs* mTabs = nullptr;
  std::vector<HalixPopup*> mPopups;
  Halix::PaneRadioButton* mUseEmbedded = nullptr;
  Halix::PaneRadioButton* mOverrideEmbedded = nullptr;
};

// A new dialog of window-layer word 0x307 with its values shown, not shown itself; the caller
// opens it as a sheet of its pane.
InputColorManagementWindow* EditInputColorMgmtSettings(PagoraProcessor::InputColorMgmtSettings& settings,
                                                       StepKernel::Activity& activity);
