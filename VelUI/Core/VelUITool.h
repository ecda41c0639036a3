#pragma once
// A tool of the application's panes (a pointer mode such as select or zoom) with a command key.
// One tool is current at a time; making another current deactivates the former. Main thread.
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIKeyboardEvent;

class VelUITool {
public:
  // `commandKey` is compared in lower case; `modifiers` must match the key's exactly.
  explicit VelUITool(Uni16Char commandKey = 0, unsigned int modifiers = 0);
  VelUITool(const VelUITool&) = delete;
  VelUITool& operator=(const VelUITool&) = delete;
  // A current tool that goes leaves no current tool behind.
  virtual ~VelUITool();

  // The typed character, in lower case, is the command key and the modifier bits are the tool's.
  bool IsCommandKey(const VelUIKeyboardEvent& event) const;
  Uni16Char GetCommandKey() const { return mCommandKey; }
  unsigned int GetCommandModifiers() const { return mModifiers; }

  // Deactivates the current tool, makes `tool` (null allowed) current and activates it.
  static void SetCurrentTool(VelUITool* tool);
  static VelUITool* GetCurrentTool();
  bool IsActive() const { return mActive; }

protected:
  virtual void ActivateSelf() {}
  virtual void DeactivateSelf() {}

private:
  Uni16Char mCommandKey;
  unsigned int mModifiers;
  bool mActive = false;
};

} // namespace VelUI
