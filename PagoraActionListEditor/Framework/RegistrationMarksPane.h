#pragma once
// The editor of a marks settings block: the whole pane of the registration-marks step (with the
// GENERATE_MARKS row) and, inside RegistrationMarksWindow, the marks of the PDF and PostScript
// output steps. Check boxes, popups, the size and the marks file write the block at once; the
// font and the user text reach it when the pane commits.
#include "Framework/SettingsDialog.h"
#include "PanelKitLib/ActivityPane.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <memory>

class HalixCheckBox;
class HalixRemoteEditPath;
namespace Halix {
class PaneEditEntry;
class StringEditEntry;
class TemplateButton;
} // namespace Halix
namespace VelUI {
class VelUIPaneButton;
class VelUIPaneContaining;
class VelUIGridLayout;
} // namespace VelUI
namespace PagoraProcessor {
class OpenPGFileSettings;
class RegmarksSettings;
} // namespace PagoraProcessor

namespace Halix {

class RegistrationMarksPane : public ActivityPane {
public:
  RegistrationMarksPane(VelUI::VelUIPane* parent, StepKernel::Activity& activity,
                        const StepKernel::acteditpartyp* params, PagoraProcessor::RegmarksSettings& marks,
                        PagoraProcessor::OpenPGFileSettings& open, bool showOutputType);
  ~RegistrationMarksPane() override;

  HalixCheckBox* GetUseTextSettingsBox() const { return mUseTextSettings; }
  HalixCheckBox* GetMarksFileBox() const { return mMarksFile; }
  HalixCheckBox* GetAdjustCropBoxBox() const { return mAdjustCropBox; }
  HalixCheckBox* GetAdjustMediaBoxBox() const { return mAdjustMediaBox; }
  VelUI::VelUIPane* GetSizeField() const { return mSizeField; }
  StringEditEntry* GetFontField() const { return mFontField; }
  PaneEditEntry* GetUserTextField() const { return mUserTextField; }
  HalixRemoteEditPath* GetMarksFilePath() const { return mMarksFilePath; }
  VelUI::VelUIPaneButton* GetSettingsButton() const { return mSettingsButton; }
  // Null without the output-type row.
  VelUI::VelUIPane* GetOutputTypePopup() const { return mOutputType; }
  StepKernel::NameTemplate& GetUserTextTemplate() { return mUserText; }

  // The size and font fields only with the text settings.
  void UpdateTextSettings();
  // The media box is adjusted only with the crop box; without it the flag is cleared.
  void AdjustCropboxBoxUpdate();
  // The marks-file path only with a marks file.
  void UpdateMarksFile();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  // The font, then the user text in its stored (internal smart-name) form.
  void CommitChangesSelf() override;

private:
  VelUI::VelUIPaneContaining* CreateMarksPane(VelUI::VelUIPaneContaining* page);
  VelUI::VelUIPaneContaining* CreateOptionsPane(VelUI::VelUIPaneContaining* page, bool showOutputType);

  PagoraProcessor::RegmarksSettings& mMarks;
  StepKernel::StringDataEntry mFont;
  PagoraProcessor::OpenPGFileSettings& mOpen;
  HalixCheckBox* mUseTextSettings = nullptr;
  HalixCheckBox* mMarksFile = nullptr;
  HalixCheckBox* mAdjustCropBox = nullptr;
  HalixCheckBox* mAdjustMediaBox = nullptr;
  VelUI::VelUIPane* mSizeField = nullptr;
  StringEditEntry* mFontField = nullptr;
  PaneEditEntry* mUserTextField = nullptr;
  TemplateButton* mTemplateButton = nullptr;
  HalixRemoteEditPath* mMarksFilePath = nullptr;
  VelUI::VelUIPaneButton* mSettingsButton = nullptr;
  VelUI::VelUIPane* mOutputType = nullptr;
  StepKernel::NameTemplate mUserText;
  // Carries change notices between the user-text field and the template button.
  VelUI::VelUIPersistentStringModel mUserTextModel;
};

} // namespace Halix

// The marks pane as a dialog; the block is put back for any answer but OK.
class RegistrationMarksWindow : public SettingsDialog {
public:
  RegistrationMarksWindow(unsigned int layer, PagoraProcessor::RegmarksSettings& marks,
                          PagoraProcessor::OpenPGFileSettings& open, StepKernel::Activity& activity,
                          const StepKernel::acteditpartyp* params, bool showOutputType);
  ~RegistrationMarksWindow() override;

  Halix::RegistrationMarksPane* GetPane() const { return mPane; }

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  PagoraProcessor::RegmarksSettings& mMarks;
  std::unique_ptr<PagoraProcessor::RegmarksSettings> mAtOpening;
  Halix::RegistrationMarksPane* mPane = nullptr;
};

// A new dialog of window-layer word 0x307, not shown; the output panes open it as a sheet.
RegistrationMarksWindow* CreateRegistrationMarksWindow(const StepKernel::acteditpartyp* params,
                                                       PagoraProcessor::RegmarksSettings& marks,
                                                       PagoraProcessor::OpenPGFileSettings& open,
                                                       StepKernel::Activity& activity, bool showOutputType);
