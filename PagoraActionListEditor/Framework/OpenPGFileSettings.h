#pragma once
// How the processor opens a document: picture root folders and folder mappings (and, for the
// open-document step alone, OPI folder replacement), fonts, colour management, the preferred
// ink book and a few switches.
#include "Framework/FolderList.h"
#include "Framework/FontSettings.h"
#include "Framework/PictureFolderMappingList.h"
#include "Framework/VexoInkBooksSettings.h"
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"

#include <cstdint>

namespace PagoraProcessor {

class OpenColorManagementSettings {
public:
  // Both flags off, no settings file.
  void SetupDefaults();

  int32_t mEnable = 0;
  int32_t mStopOnDifferentProfiles = 0;
  StepKernel::FileProperty mSettingsFile;
};

class OpenPGFileSettings {
public:
  // Only the open-document step keeps the OPI folder replacement; the choice is fixed.
  explicit OpenPGFileSettings(bool withFolderReplacement);

  // 'PicF', 'MapP', 'IScE', 'LXLA', 'SMBC', 'UArL', 'Pmap', ['OpiF', 'POpi'], the font
  // settings, 'Pcpu', 'Pcmg', 'CsdW', [the ink-book settings while active], 'RCAD'.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // Every value back to its default but the ink-book settings, which keep theirs.
  void SetupDefaults();

  bool HasFolderReplacement() const { return mWithFolderReplacement; }

  int32_t mMapPictures = 1;
  int32_t mIgnoreScreeningErrors = 0;
  int32_t mUpdateLinksOnOpen = 1;
  int32_t mApplyFolderReplacementFirst = 0;
  int32_t mLoadExtraLayerAttributes = 0;
  int32_t mSMBCompatibleNames = 0;
  int32_t mRefreshCADLink = 0;
  OpenColorManagementSettings mColorManagement;
  FontSettings mFonts;
  PictureOPIFolderList mFolderReplacement;
  PictureRootFolderList mRootFolders;
  PictureFolderMappingList mFolderMapping;
  VexoInkBooksSettings mInkBooks;

private:
  bool mWithFolderReplacement;
};

} // namespace PagoraProcessor
