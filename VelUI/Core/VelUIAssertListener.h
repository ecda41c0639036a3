#pragma once
// Shows failed assertions to the user on the main thread, whichever thread failed, and tells
// the system library whether to break into the debugger. Before the application exists, and
// when its main loop no longer delivers posted events, assertions go to the standard output.
#include "VelSys/Debug.h"

namespace VelUI {

class VelUIAssertListener : public VelSys::AssertListener {
public:
  // Any thread. A worker thread waits for the main thread's answer, one assertion at a time.
  bool assertTriggered(const char* text, const char* detail, int line, const char* file, bool* ignore) override;

  // How long a worker thread waits for the main thread to take up its assertion before it
  // writes it to the standard output instead. Once the window shows, it waits for the answer
  // while the main loop runs.
  static void SetHandOffTimeout(int milliseconds);
  static int GetHandOffTimeout();
};

} // namespace VelUI
