#pragma once
// The colour-management dialog of the PDF and PostScript output steps: the override flag, the
// press and proofer profiles, line art and rendering intent. Opened as a sheet on the editor
// window by the step's pane; the controls write the block, OK keeps it, Cancel puts back the
// values it had when the dialog opened.
#include "Framework/OutputColorMgmtSettings.h"
#include "Framework/SettingsDialog.h"

class HalixCheckBox;
class HalixPopup;
class HalixRemoteEditPath;

class OutputColorManagementWindow : public SettingsDialog {
public:
  OutputColorManagementWindow(PagoraProcessor::OutputColorMgmtSettings& settings, StepKernel::Activity& activity);

  // The profiles and popups are enabled exactly while the override flag is on.
  void EnableButtons();

  HalixCheckBox* GetOverrideBox() const { return mOverride; }
  HalixRemoteEditPath* GetPressPath() const { return mPress; }
  HalixRemoteEditPath* GetProoferPath() const { return mProofer; }
  HalixPopup* GetLineArtPopup() const { return mLineArt; }
  HalixPopup* GetRenderingIntentPopup() const { return mRenderingIntent; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void RestoreSelf() override;

private:
  PagoraProcessor::OutputColorMgmtSettings& mSettings;
  int32_t mOverrideAtOpening;
  VelGen::PopupDataModel mLineArtAtOpening;
  VelGen::PopupDataModel mRenderingIntentAtOpening;
  StepKernel::FileProperty mPressAtOpening;
  StepKernel::FileProperty mProoferAtOpening;
  HalixCheckBox* mOverride = nullptr;
  HalixRemoteEditPath* mPress = nullptr;
  HalixRemoteEditPath* mProofer = nullptr;
  HalixPopup* mLineArt = nullptr;
  HalixPopup* mRenderingIntent = nullptr;
};

// A new dialog (window-layer word 0x307), not shown; the caller opens it as a sheet of its
// pane and the dialog deletes itself when answered.
OutputColorManagementWindow* EditOutputColorMgmtSettings(PagoraProcessor::OutputColorMgmtSettings& settings,
                                                         StepKernel::Activity& activity);
