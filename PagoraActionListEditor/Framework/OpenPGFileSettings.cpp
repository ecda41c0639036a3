#include "Framework/OpenPGFileSettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

void OpenColorManagementSettings::SetupDefaults()
{
  mEnable = 0;
  mStopOnDifferentProfiles = 0;
  mSettingsFile.Reset();
}

OpenPGFileSettings::OpenPGFileSettings(bool withFolderReplacement) : mWithFolderReplacement(withFolderReplacement) {}

void OpenPGFileSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  using VelSys::FourCC;
  auto flag = [&parameters](const char* key, int32_t& member, const char* name) {
    parameters.push_back(new ActivityParameter(14, FourCC(key), &member, name));
  };
  parameters.push_back(new ActivityParameter(18, FourCC("PicF"), &mRootFolders, "PictureRootFolders"));
  flag("MapP", mMapPictures, "MapPictures");
  flag("IScE", mIgnoreScreeningErrors, "IgnoreScreeningErrors");
  flag("LXLA", mLoadExtraLayerAttributes, "Load Extra Layer Attributes");
  flag("SMBC", mSMBCompatibleNames, "Make Image Names SMB Compatible");
  flag("UArL", mUpdateLinksOnOpen, "UpdateVelLink on Open");
  parameters.push_back(new ActivityParameter(18, FourCC("Pmap"), &mFolderMapping, "FolderMapping"));
  if (mWithFolderReplacement) {
    flag("OpiF", mApplyFolderReplacementFirst, "Apply folder replacement first");
    parameters.push_back(new ActivityParameter(18, FourCC("POpi"), &mFolderReplacement, "FolderReplacement"));
  }
  mFonts.AddParameters(parameters);
  flag("Pcpu", mColorManagement.mEnable, "EnableColorManagement");
  parameters.push_back(
    new ActivityParameter(18, FourCC("Pcmg"), &mColorManagement.mSettingsFile, "PagoraColorSettingsFile"));
  flag("CsdW", mColorManagement.mStopOnDifferentProfiles, "StopOnDifferentWorkingSpaceProfiles");
  mInkBooks.AddParameters(parameters);
  flag("RCAD", mRefreshCADLink, "RefreshCADLink");
}

void OpenPGFileSettings::SetupDefaults()
{
  mFolderMapping.Clear();
  mFolderReplacement.Clear();
  mRootFolders.SetupDefaults();
  mFonts.SetupDefaults();
  mColorManagement.SetupDefaults();
  mMapPictures = 1;
  mIgnoreScreeningErrors = 0;
  mUpdateLinksOnOpen = 1;
  mApplyFolderReplacementFirst = 0;
  mLoadExtraLayerAttributes = 0;
  mSMBCompatibleNames = 0;
  mRefreshCADLink = 0;
}

} // namespace PagoraProcessor
