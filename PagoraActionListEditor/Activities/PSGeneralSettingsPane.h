#pragma once
// The body of the PostScript output step's pane: device, paper, layout and orientation, mirror
// and negative, the file and title templates, tile margin and overlap, the distortions, clip and
// marks switches, the dot-gain file, and the buttons that open the settings windows. Widgets
// edit the activity directly; the distortions are edited in copies written back by
// EndEditParameters.
#include "StepKernel/Properties.h"
#include "VelUI/Core/VelUIPaneContaining.h"

class HalixCheckBox;
class HalixPopup;
class HalixRemoteEditPath;
class UnitDistanceEdit;

namespace PagoraProcessor {
class ExtraPSSettings;
class PSOutputActivity;
class PSSettings;
} // namespace PagoraProcessor
namespace StepKernel {
struct acteditpartyp;
}
namespace VelUI {
class VelUIPaneButton;
}

namespace Halix {

class DoubleEditEntry;
class PSMoreSettingsWindow;
class TemplateButton;
struct ParameterLinkModel;

class PSGeneralSettingsPane : public VelUI::VelUIPaneContaining {
public:
  // `twoColumns`: labels in a column of their own; otherwise each label above its widget.
  PSGeneralSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSOutputActivity& activity,
                        const StepKernel::acteditpartyp* parameters, bool twoColumns);
  ~PSGeneralSettingsPane() override;

  // A new link {activity, key, 0}, owned by the widget it is handed to.
  ParameterLinkModel* GetLink(int key) const;
  // Loads the distortion copies from the device settings.
  void StartEditParameters();
  // Writes the distortion copies into the device settings and refreshes the activity's copies
  // of the device values.
  void EndEditParameters();
  // Shows the device settings again after the device changed.
  void UpdatePS();

  HalixPopup* GetDevicePopup() const { return mDevice; }
  HalixPopup* GetPaperSizePopup() const { return mPaperSize; }
  HalixPopup* GetLayoutPopup() const { return mLayout; }
  HalixPopup* GetOrientationPopup() const { return mOrientation; }
  HalixCheckBox* GetMirrorBox() const { return mMirror; }
  HalixCheckBox* GetNegativeBox() const { return mNegative; }
  HalixCheckBox* GetClipBox() const { return mClip; }
  HalixCheckBox* GetMarksBox() const { return mMarks; }
  HalixCheckBox* GetDotGainBox() const { return mDotGain; }
  UnitDistanceEdit* GetTileMarginEdit() const { return mTileMargin; }
  UnitDistanceEdit* GetTileOverlapEdit() const { return mTileOverlap; }
  DoubleEditEntry* GetVerticalDistortionEntry() const { return mVerticalEntry; }
  DoubleEditEntry* GetHorizontalDistortionEntry() const { return mHorizontalEntry; }
  VelUI::VelUIPaneButton* GetClipRectangleButton() const { return mClipButton; }
  VelUI::VelUIPaneButton* GetMarksButton() const { return mMarksButton; }
  VelUI::VelUIPaneButton* GetSeparationsButton() const { return mSeparationsButton; }
  VelUI::VelUIPaneButton* GetColorManagementButton() const { return mColorButton; }
  VelUI::VelUIPaneButton* GetFlatteningButton() const { return mFlattenButton; }
  VelUI::VelUIPaneButton* GetFileSettingsButton() const { return mFileButton; }
  VelUI::VelUIPaneButton* GetMoreSettingsButton() const { return mMoreButton; }
  // The open more-settings window; null when none is open.
  PSMoreSettingsWindow* GetMoreSettingsWindow() const { return mMoreSettings; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  // The more-settings window's edit copies reach the activity when it is answered OK.
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer) override;

private:
  void FillDevicePopup();
  void ChangeDevice();

  PagoraProcessor::PSOutputActivity& mActivity;
  const StepKernel::acteditpartyp* mEditParameters;
  PagoraProcessor::ExtraPSSettings* mExtra;
  PagoraProcessor::PSSettings* mDeviceSettings;
  StepKernel::DoubleProperty mVerticalDistortion;
  StepKernel::DoubleProperty mHorizontalDistortion;
  HalixPopup* mDevice = nullptr;
  HalixPopup* mPaperSize = nullptr;
  HalixPopup* mLayout = nullptr;
  HalixPopup* mOrientation = nullptr;
  HalixCheckBox* mMirror = nullptr;
  HalixCheckBox* mNegative = nullptr;
  TemplateButton* mOutputTemplate = nullptr;
  TemplateButton* mTitleTemplate = nullptr;
  UnitDistanceEdit* mTileMargin = nullptr;
  UnitDistanceEdit* mTileOverlap = nullptr;
  DoubleEditEntry* mVerticalEntry = nullptr;
  DoubleEditEntry* mHorizontalEntry = nullptr;
  HalixCheckBox* mClip = nullptr;
  HalixCheckBox* mMarks = nullptr;
  HalixCheckBox* mDotGain = nullptr;
  HalixRemoteEditPath* mDotGainFile = nullptr;
  VelUI::VelUIPaneButton* mClipButton = nullptr;
  VelUI::VelUIPaneButton* mMarksButton = nullptr;
  VelUI::VelUIPaneButton* mSeparationsButton = nullptr;
  VelUI::VelUIPaneButton* mColorButton = nullptr;
  VelUI::VelUIPaneButton* mFlattenButton = nullptr;
  VelUI::VelUIPaneButton* mFileButton = nullptr;
  VelUI::VelUIPaneButton* mMoreButton = nullptr;
  PSMoreSettingsWindow* mMoreSettings = nullptr;
};

} // namespace Halix
