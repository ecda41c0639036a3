#pragma once
// The application's resources: string tables, images, the activity catalogue, the version.
#include "VelSys/FileSpec.h"
#include <mutex>
#include <string>
#include <vector>

namespace VelSys {

class Packages {
public:
  static Packages& GetInstance();

  // The "Resources" folder, looked for on first use in this order: the folder the environment
  // variable VEL_RESOURCES names; <exe folder>/Resources; <exe folder>/../Resources (the build
  // tree); <exe folder>/../share/PagoraActionListEditor/Resources (an installed tree). Invalid
  // when none exists.
  FileSpec GetResourceFolder() const;
  // An existing resource by its name relative to the folder ("Version.txt", "Images/x.png");
  // an empty spec when it is missing or its name could leave the folder (absolute, "..").
  FileSpec GetResource(const std::string& utf8Name) const;
  // The same as a list of at most `maxCount` files (0: no limit); empty when missing.
  std::vector<FileSpec> GetResourceSpec(const std::string& utf8Name, int maxCount = 0) const;

  // Points the look-up elsewhere (tools, tests); an invalid spec starts the search again.
  void SetResourceFolder(const FileSpec& folder);

  // The search itself: `environmentValue` may be null.
  static FileSpec FindResourceFolder(const char* environmentValue, const FileSpec& executableFolder);
  // A relative name of plain parts: not empty, not absolute, no "..", "." or empty parts, no
  // NUL and no backslash.
  static bool IsSafeResourceName(const std::string& utf8Name);

private:
  Packages() = default;

  mutable std::mutex mMutex;
  mutable bool mSearched = false;
  mutable FileSpec mFolder;
};

} // namespace VelSys
