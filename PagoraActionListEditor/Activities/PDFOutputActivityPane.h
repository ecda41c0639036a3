#pragma once
// The pane of the PDF output step: the output template, the flavour popup and the compliance
// text above six tabs of options. It edits the step's current settings record; check boxes
// write it at once, whole numbers and distortions go through the pane's own properties and
// reach it on commit or on a flavour switch. One record per flavour keeps the edits made while
// the pane lives, so a switch away and back finds them again.
#include "Activities/PDFSettings.h"
#include "PanelKitLib/ActivityPane.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <boost/signals2/connection.hpp>

#include <array>
#include <vector>

class HalixCheckBox;
class HalixPopup;
class HalixRemoteEditPath;
namespace Halix {
class DoubleEditEntry;
class IntegerEditEntry;
class TemplateButton;
} // namespace Halix
namespace VelUI {
class VelUIPaneButton;
class VelUIPaneContaining;
class VelUIPaneStaticText;
class VelUIPaneTabs;
} // namespace VelUI

namespace PagoraProcessor {

class PDFOutputActivity;

class PDFOutputActivityPane : public Halix::ActivityPane {
public:
  PDFOutputActivityPane(VelUI::VelUIPane* parent, PDFOutputActivity& activity, const StepKernel::acteditpartyp* edit);
  ~PDFOutputActivityPane() override;

  // One factory-default record per flavour number 0 to 9.
  void LoadInitialFlavours();
  // 0 when record `flavour` was copied into the settings; 1 (nothing done) for any other number.
  int RestoreFlavour(int flavour);
  // 0 when the settings were copied into record `flavour`; 1 (nothing done) otherwise.
  int SaveFlavour(int flavour);
  // Shows the settings in every control. SavePDFSettings copies the pane's properties back.
  void LoadPDFSettings();
  void SavePDFSettings();
  // Applies the flavour rules, enables the flattening and layer boxes and sets the compliance
  // text.
  void VerifyCompatibility();

  // The enabling rules and couplings, each named after what it updates.
  void UpdateFontCheckboxes();
  void UpdateDownsampling();
  void UpdateDownsamplingFrom();
  void UpdateJDF();
  void UpdateFlattening();
  void UpdateFlattenOverprints();
  void UpdateNoOpaqueOverprint();
  void UpdatePreviewOptions();
  void UpdatePDFLinkType();
  void UpdateDotgain();
  void UpdateColorButtons();
  void UpdateCertifiedOptions();
  void UpdateSeparated();
  void UpdatePDFUI();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // Controls that have no title of their own to be found by; null until their tab was first
  // shown.
  HalixPopup* GetFlavourPopup() const { return mFlavourPopup; }
  VelUI::VelUIPaneStaticText* GetComplianceText() const { return mComplianceText; }
  HalixPopup* GetLinkTypePopup() const { return mLinkTypePopup; }
  HalixPopup* GetPreviewKindPopup() const { return mPreviewKindPopup; }
  HalixPopup* GetCompressionPopup() const { return mCompressionPopup; }
  VelUI::VelUIPaneStaticText* GetPreviewUnitText() const { return mPreviewUnit; }
  VelUI::VelUIPaneContaining* GetPreviewBox() const { return mPreviewBox; }
  Halix::IntegerEditEntry* GetDownsampleEntry() const { return mDownsampleEntry; }
  Halix::IntegerEditEntry* GetDownsampleFromEntry() const { return mDownsampleFromEntry; }
  Halix::IntegerEditEntry* GetSubsetEntry() const { return mSubsetEntry; }
  Halix::IntegerEditEntry* GetMaxSizeEntry() const { return mMaxSizeEntry; }
  Halix::IntegerEditEntry* GetPreviewResolutionEntry() const { return mPreviewResolutionEntry; }
  VelUI::VelUIPaneButton* GetSeparationsButton() const { return mSeparationsButton; }
  VelUI::VelUIPaneButton* GetIncludeListButton() const { return mIncludeButton; }
  VelUI::VelUIPaneButton* GetColorManagementButton() const { return mColorManagementButton; }
  VelUI::VelUIPaneButton* GetFlatteningButton() const { return mFlatteningButton; }
  HalixRemoteEditPath* GetDotGainPath() const { return mDotGainPath; }
  HalixRemoteEditPath* GetProfilePath() const { return mProfilePath; }
  Halix::TemplateButton* GetInfoTemplateButton() const { return mInfoTemplate; }

protected:
  void CommitChangesSelf() override;

private:
  void CreateGeneralTab(VelUI::VelUIPaneContaining* page);
  void CreateOptimizeTab(VelUI::VelUIPaneContaining* page);
  void CreateTextTab(VelUI::VelUIPaneContaining* page);
  void CreateColorTab(VelUI::VelUIPaneContaining* page);
  void CreateImagesTab(VelUI::VelUIPaneContaining* page);
  void CreateCertifiedTab(VelUI::VelUIPaneContaining* page);

  // Builds the page of tab `index` unless it was built.
  void BuildTab(int index);
  // The user showed a tab: its page is built the first time.
  void TabShown();
  // The user picked a flavour in the popup.
  void SwitchFlavour(int flavour);
  // Writes `value` into a settings field and shows it in its box, unless the pane is still
  // showing the step: showing a step changes none of its stored values.
  void Force(int& field, int value, HalixCheckBox* box);
  Uni16String Text(const char* key) const;
  HalixCheckBox* NewCheckBox(VelUI::VelUIPane* parent, int& value, const char* title, const char* key,
                             bool listened = true);
  HalixPopup* NewPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, const char* key);
  VelUI::VelUIPaneButton* NewButton(VelUI::VelUIPane* parent, const char* title);

  PDFOutputActivity& mPDFActivity;
  PDFSettings* mSettings;
  std::vector<PDFSettings> mFlavours;
  // True while the constructor shows the step.
  bool mShowing = true;

  VelGen::PopupDataModel mPreviewKind;
  StepKernel::IntegerProperty mSubsetThreshold;
  StepKernel::IntegerProperty mPreviewResolution;
  StepKernel::IntegerProperty mMaxSize;
  StepKernel::IntegerProperty mMaxPathSize;
  StepKernel::IntegerProperty mDownsampleResolution;
  StepKernel::IntegerProperty mDownsampleFromPPI;
  StepKernel::DoubleProperty mVerticalDistortion;
  StepKernel::DoubleProperty mHorizontalDistortion;
  boost::signals2::scoped_connection mPreviewKindConnection;

  std::vector<HalixCheckBox*> mCheckBoxes;
  std::vector<HalixPopup*> mPopups;

  static constexpr int kTabCount = 6;
  VelUI::VelUIPaneTabs* mTabs = nullptr;
  std::array<bool, kTabCount> mTabBuilt{};
  HalixPopup* mFlavourPopup = nullptr;
  VelUI::VelUIPaneStaticText* mComplianceText = nullptr;

  // General
  HalixCheckBox* mNormalizedBox = nullptr;
  HalixCheckBox* mAllPageBoxesBox = nullptr;
  HalixCheckBox* mSeparatedBox = nullptr;
  HalixCheckBox* mCompositeBox = nullptr;
  HalixCheckBox* mKeepLayersBox = nullptr;
  HalixCheckBox* mStandardPreviewBox = nullptr;
  HalixCheckBox* mSeparatedPreviewBox = nullptr;
  VelUI::VelUIPaneContaining* mPreviewBox = nullptr;
  HalixPopup* mPreviewKindPopup = nullptr;
  Halix::IntegerEditEntry* mPreviewResolutionEntry = nullptr;
  VelUI::VelUIPaneStaticText* mPreviewUnit = nullptr;
  VelUI::VelUIPaneButton* mMarksButton = nullptr;
  // Optimize
  HalixCheckBox* mIncludeScreeningBox = nullptr;
  HalixPopup* mScreenRegistrationPopup = nullptr;
  HalixCheckBox* mGenerateJDFBox = nullptr;
  HalixCheckBox* mJDFCopyBox = nullptr;
  HalixCheckBox* mJDFMarksBox = nullptr;
  HalixCheckBox* mTargetSizeBox = nullptr;
  Halix::IntegerEditEntry* mMaxSizeEntry = nullptr;
  // Text
  HalixCheckBox* mVectorizeTextBox = nullptr;
  Halix::IntegerEditEntry* mSubsetEntry = nullptr;
  // Color
  HalixCheckBox* mForceOpaqueBox = nullptr;
  HalixCheckBox* mSeparationDisablerBox = nullptr;
  VelUI::VelUIPaneButton* mSeparationsButton = nullptr;
  HalixCheckBox* mIncludeSeparationsBox = nullptr;
  VelUI::VelUIPaneButton* mIncludeButton = nullptr;
  HalixCheckBox* mColorManagementBox = nullptr;
  VelUI::VelUIPaneButton* mColorManagementButton = nullptr;
  HalixCheckBox* mDotgainBox = nullptr;
  HalixRemoteEditPath* mDotGainPath = nullptr;
  HalixCheckBox* mEnableFlatteningBox = nullptr;
  VelUI::VelUIPaneButton* mFlatteningButton = nullptr;
  HalixCheckBox* mFlattenOverprintsBox = nullptr;
  HalixCheckBox* mFlattenBlackBox = nullptr;
  HalixCheckBox* mIgnorePlacedBox = nullptr;
  HalixCheckBox* mVectorizeOpacityBox = nullptr;
  // Images
  HalixCheckBox* mUseDownsamplingBox = nullptr;
  Halix::IntegerEditEntry* mDownsampleEntry = nullptr;
  HalixCheckBox* mUseMinimumBox = nullptr;
  Halix::IntegerEditEntry* mDownsampleFromEntry = nullptr;
  HalixCheckBox* mAveragingBox = nullptr;
  HalixCheckBox* mOneBitBox = nullptr;
  HalixPopup* mCompressionPopup = nullptr;
  HalixPopup* mLinkTypePopup = nullptr;
  HalixCheckBox* mEmbedImagesBox = nullptr;
  HalixCheckBox* mCopyLinksBox = nullptr;
  VelUI::VelUIPaneButton* mFileFontButton = nullptr;
  // Certified
  HalixCheckBox* mCertifiedBox = nullptr;
  HalixRemoteEditPath* mProfilePath = nullptr;
  HalixCheckBox* mEmbeddedProfileBox = nullptr;
  HalixCheckBox* mIncrementalSaveBox = nullptr;
  HalixCheckBox* mInkCoverageBox = nullptr;
  HalixCheckBox* mSaveInfoBox = nullptr;
  Halix::TemplateButton* mInfoTemplate = nullptr;
};

} // namespace PagoraProcessor
