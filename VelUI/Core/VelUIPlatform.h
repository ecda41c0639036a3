#pragma once
// The platform functions that the neutral toolkit calls directly rather than through a half.
// Each asks the registered implementation factory (VelUIImpFactory), so a test's factory
// answers them without a platform.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIWindow;

// Whether the calling thread runs the main loop. Any thread.
bool IsMainEventQueue();

// Shows a failed assertion modally and answers whether to break into the debugger; "Ignore
// Always" sets `ignoreAlways` and answers false. Main thread only.
bool ShowAssertWindow(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways);

// Writes "**** ASSERT : text ("file" at line N)", a line break, a tab, the detail and a line
// break to the standard output and flushes it. Null texts count as empty. Any thread.
void WriteAssertionToStandardOutput(const char* text, const char* detail, int line, const char* file);

class VelUIScreen {
public:
  // Screen -2 is the main screen. Rectangles are top, left, bottom, right in screen units.
  static VelSys::TemplateRectangle<int> GetPhysicalBounds(int screen);
  static VelSys::TemplateRectangle<int> GetApplicationUsableBounds(int screen);
};

} // namespace VelUI
