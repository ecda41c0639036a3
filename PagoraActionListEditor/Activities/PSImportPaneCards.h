#pragma once
// The nine settings cards of the import pane. Each edits members of the import step through
// linked widgets and keeps the widgets whose enabling or state it changes later.
#include "Activities/PSImportPane.h"

#include <memory>

class FolderMappingPane;
class HalixCheckBox;
class HalixComboBox;
class HalixPopup;
class HalixRemoteEditPath;
class StringDataEntryModel;
class ColorInkBookInfoModel;
class PSImportColorsPane;
namespace Halix {
class DoubleEditEntry;
class StringEditEntry;
class TemplateButton;
} // namespace Halix
namespace PagoraProcessor {
class ImportSettings;
}
namespace VelUI {
class VelUIPaneButton;
class VelUIPaneDisclosablePane;
} // namespace VelUI

namespace Halix {

// Base of the cards: the step, its import block, and the texts of the pane's setup.
class PSImportCard : public VelUI::VelUIPaneContaining {
public:
  PSImportCard(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  ~PSImportCard() override;

protected:
  Uni16String Text(const char* key) const;
  // A new link to a parameter of the step, owned by the widget it is handed to.
  ParameterLinkModel* Link(const char* key) const;

  PagoraProcessor::PSImportActivity& mActivity;
  PagoraProcessor::ImportSettings& mSettings;
};

// Which page is imported and how pages are placed.
class PSImportPane::PageSettingsPane : public PSImportCard {
public:
  PageSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void UpdatePage();
  HalixCheckBox* mOnePage = nullptr;
  StringEditEntry* mPageNumber = nullptr;
  HalixPopup* mPreviousPages = nullptr;
};

// Font replacement and the font folders.
class PSImportPane::FontSettingsPane : public PSImportCard {
public:
  FontSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void UpdateReplaceFonts();
  HalixCheckBox* mStandardFonts = nullptr;
  HalixCheckBox* mRealText = nullptr;
  VelUI::VelUIPaneButton* mFontFolders = nullptr;
};

// Vectorising, image extraction and the TIFF resolution in its unit.
class PSImportPane::ImageSettingsPane : public PSImportCard {
public:
  ImageSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  HalixPopup* mResolutionUnit = nullptr;
};

// OPI swapping: extensions, folders, the root folder of missing images and folder mappings.
class PSImportPane::OPISettingsPane : public PSImportCard {
public:
  OPISettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // The OPI widgets are usable only while OPI swapping is on.
  void UpdateOPI();
  FolderMappingPane* GetFolderMappingPane() const { return mMappings; }

private:
  HalixCheckBox* mSwap = nullptr;
  std::vector<VelUI::VelUIPane*> mSwapWidgets;
  FolderMappingPane* mMappings = nullptr;
};

// What happens to linked TIFF, EPS and linked-data files, and opacity channels.
class PSImportPane::LinksSettingsPane : public PSImportCard {
public:
  LinksSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  // One column of the three choices: place all, import all, skip all.
  struct Choice {
    HalixCheckBox* boxes[3];
    int32_t* members[3];
  };
  Choice mChoices[3] = {};
};

// Separations, overprints, failures on transparency, custom colour suffixes and conversion,
// colour management, ink books and the list of custom colours.
class PSImportPane::ColorSettingsPane : public PSImportCard {
public:
  ColorSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  ~ColorSettingsPane() override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // The conversion target is usable only while suffixes are converted.
  void UpdateConvertTarget();
  PSImportColorsPane* GetColorsPane() const { return mColors; }

private:
  void ConvertAllCustomColors();
  HalixCheckBox* mSingleSeparation = nullptr;
  StringEditEntry* mSeparationName = nullptr;
  HalixCheckBox* mConvertCVC = nullptr;
  HalixPopup* mConvertCVCTo = nullptr;
  HalixCheckBox* mConvertAll = nullptr;
  VelUI::VelUIPaneButton* mColorManagement = nullptr;
  HalixComboBox* mInkBookCombo = nullptr;
  std::unique_ptr<StringDataEntryModel> mInkBookName;
  std::unique_ptr<ColorInkBookInfoModel> mInkBookModel;
  VelUI::VelUIPaneDisclosablePane* mCustomColors = nullptr;
  PSImportColorsPane* mColors = nullptr;
};

// Clipping, merging, page commands, strokes and memory.
class PSImportPane::GeneralSettingsPane : public PSImportCard {
public:
  GeneralSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
};

// Gradations, shadings and blends with their resolutions.
class PSImportPane::GradationSettingsPane : public PSImportCard {
public:
  GradationSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // The blends resolution and its unit are usable only while blends are converted.
  void ConvertBlendsUpdate();

private:
  HalixCheckBox* mBlendOptimize = nullptr;
  DoubleEditEntry* mBlendsResolution = nullptr;
  HalixPopup* mBlendsUnit = nullptr;
  HalixPopup* mShadingUnit = nullptr;
};

// Certified import with its preflight profile and re-preflight.
class PSImportPane::CertifiedPDFSettingsPane : public PSImportCard {
public:
  CertifiedPDFSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void UpdateCertifyMenu();
  HalixCheckBox* mImportOnOff = nullptr;
  HalixRemoteEditPath* mProfile = nullptr;
  HalixCheckBox* mRePreflight = nullptr;
  HalixCheckBox* mOverwrite = nullptr;
  TemplateButton* mTemplate = nullptr;
  HalixCheckBox* mBoundingBoxes = nullptr;
};

} // namespace Halix
