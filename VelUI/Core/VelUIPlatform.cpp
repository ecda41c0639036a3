#include "VelUI/Core/VelUIPlatform.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include <cstdio>
#include <mutex>

namespace VelUI {

bool IsMainEventQueue() { return VelUIImpFactory::Instance()->IsMainEventQueue(); }

bool ShowAssertWindow(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways)
{
  return VelUIImpFactory::Instance()->ShowAssertWindow(text, detail, line, file, ignoreAlways);
}

void WriteAssertionToStandardOutput(const char* text, const char* detail, int line, const char* file)
{
  // One writer at a time, so that the two lines of an assertion stay together.
  static std::mutex writing;
  std::lock_guard<std::mutex> lock(writing);
  std::printf("**** ASSERT : %s (\"%s\" at line %d)\n\t%s\n", text ? text : "", file ? file : "", line,
              detail ? detail : "");
  std::fflush(stdout);
}

VelSys::TemplateRectangle<int> VelUIScreen::GetPhysicalBounds(int screen)
{
  return VelUIImpFactory::Instance()->GetScreenBounds(screen, false);
}

VelSys::TemplateRectangle<int> VelUIScreen::GetApplicationUsableBounds(int screen)
{
  return VelUIImpFactory::Instance()->GetScreenBounds(screen, true);
}

} // namespace VelUI
