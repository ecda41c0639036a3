#pragma once
// A menu item as the command chain sees it: a four-character command and an enabled flag.
// The menus add title, key equivalent, mark, submenu and the platform half.

namespace VelUI {

class VelUIMenuItem {
public:
  VelUIMenuItem() = default;
  explicit VelUIMenuItem(unsigned int commandID) : mCommandID(commandID) {}
  VelUIMenuItem(const VelUIMenuItem&) = delete;
  VelUIMenuItem& operator=(const VelUIMenuItem&) = delete;
  virtual ~VelUIMenuItem();

  void SetCommandID(unsigned int commandID) { mCommandID = commandID; }
  unsigned int GetCommandID() const { return mCommandID; }

  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsEnabled() const { return mEnabled; }

private:
  unsigned int mCommandID = 0;
  bool mEnabled = true;
};

} // namespace VelUI
