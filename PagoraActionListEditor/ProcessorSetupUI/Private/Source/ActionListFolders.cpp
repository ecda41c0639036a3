/*
 * Stores the folder of the last chosen action list in the user preferences and picks the folder a
 * later dialog starts in. Writing and reading share one group and key. A stored path is tested
 * again when it is read, because the folder may have been removed or unmounted since.
 */
#include "ProcessorSetupUI/Private/Source/ActionListFolders.h"

#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"

namespace {

constexpr const char* kGroup = "EditorPreferences";
constexpr const char* kLastFolder = "LastActionListFolder";

bool IsExistingFolder(const VelSys::FileSpec& folder) { return folder.IsValid() && folder.IsFolder(); }

} // namespace

ActionListFilter::ActionListFilter() : FileFilter(VelSys::FourCC("PACL")) {}

bool ActionListFilter::Accept(const VelSys::FileSpec& spec) const { return spec.IsValid() && FileFilter::Accept(spec); }

void RememberActionListFolder(const VelSys::FileSpec& chosen)
{
  if (!chosen.IsValid())
    return;
  // A chosen file stands for its parent folder; a parent that does not exist leaves the stored
  // path unchanged.
  const VelSys::FileSpec folder = chosen.IsFolder() ? chosen : chosen.GetParent();
  if (IsExistingFolder(folder))
    VelSys::GetUserPreferencesDict()->GetGroup(kGroup)->SetString(kLastFolder, folder.GetPath());
}

VelSys::FileSpec ActionListStartFolder(const VelSys::FileSpec& preferred)
{
  const std::string last = VelSys::GetUserPreferencesDict()->GetGroup(kGroup)->GetString(kLastFolder);
  if (!last.empty()) {
    const VelSys::FileSpec folder = VelSys::FileSpec::FromPath(last);
    if (IsExistingFolder(folder))
      return folder;
  }
  if (IsExistingFolder(preferred))
    return preferred;
  return VelSys::FileSupport::GetPredefinedFolder(VelSys::FourCC("home"), false);
}
