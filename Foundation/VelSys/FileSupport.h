#pragma once
// Where the application and the user's standard folders are.
#include "VelSys/FileSpec.h"
#include <cstdint>

namespace VelSys {

class FileSupportBase {
public:
  // Whether file operations may ask the user (to mount a share, to confirm); off until the
  // application allows it at start-up.
  static void SetUserInteractionAllowed(bool allowed);
  static bool IsUserInteractionAllowed();
};

class FileSupport : public FileSupportBase {
public:
  // The name the application shows: set by the program at start-up, else the executable's
  // file name.
  static Uni16String GetApplicationName();
  static void SetApplicationName(const Uni16String& name);

  // The running executable (/proc/self/exe); invalid when it cannot be read.
  static FileSpec GetApplicationSpec();
  static bool GetApplicationSpec(FileSpec& spec);

  // Standard folders by their Mac folder-type codes:
  //   'appd', 'asup'  the user's application data ($XDG_DATA_HOME, ~/.local/share)
  //   'pref'          the user's settings ($XDG_CONFIG_HOME, ~/.config)
  //   'cach'          the user's caches ($XDG_CACHE_HOME, ~/.cache)
  //   'cusr', 'home'  the user's home folder
  //   'desk', 'docs'  ~/Desktop, ~/Documents
  //   'temp'          $TMPDIR, /tmp
  // With `create` a missing folder is made. Invalid for an unknown code or a folder that
  // does not exist (and could not be made).
  static FileSpec GetPredefinedFolder(uint32_t folderType, bool create);

  // The folder that holds the application's "Resources" folder ('bina', the only kind): the
  // parent of the resource folder that Packages found.
  static FileSpec GetAppPackageFolder(uint32_t kind);
};

} // namespace VelSys
