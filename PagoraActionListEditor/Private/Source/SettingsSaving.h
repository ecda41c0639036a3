#pragma once
// Writes the user settings and tells the operator, through the message sink, when they cannot be
// written: which file, and why. A failure is told once for each reason, until a write succeeds.
// Main thread.
class SettingsSaving {
public:
  // Writes the settings when they changed; answers whether they are on disk. Without changes
  // since the start-up (only the program's own settings of its start are unsaved), a failure
  // says what it means for the changes to come rather than for changes already made.
  static bool Save(bool changedSinceStartUp = true);
  // The same at quit; settings that were written are then forgotten.
  static bool SaveAndClear();
  // Writes the settings once a password that an earlier version stored in them was taken out. A
  // failure is told as that password left readable in the file, even when it was told before.
  static bool SaveWithoutOldPassword();
};
