#pragma once
// Hands URLs and files to the desktop: the program never opens them itself.
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include <functional>
#include <string>
#include <vector>

namespace VelSys {

class Launcher {
public:
  // Opens the URL with the desktop's handler (xdg-open). An invalid URL opens nothing and
  // answers false. The program does not wait for the handler.
  static bool OpenURL(const FileSpecURL& url);
  // Opens the file with `application` (an executable), or with the desktop's handler when the
  // application is invalid. `activate` is accepted for callers' sake: the desktop decides
  // which window comes to the front.
  static bool OpenFileWithApplication(const FileSpec& file, const FileSpec& application, bool activate);

  // Replaces starting programs (tests): the handler gets the argument vector and answers
  // whether it started. An empty function restores the real start.
  using Handler = std::function<bool(const std::vector<std::string>& arguments)>;
  static void SetHandler(Handler handler);
};

} // namespace VelSys
