#pragma once
// The menu bar as the command chain and modality see it: the process-wide main menu bar,
// updated whenever the chain or a modal mode changes. The menus complete it.

namespace VelUI {

class VelUIMenuBar {
public:
  VelUIMenuBar() = default;
  VelUIMenuBar(const VelUIMenuBar&) = delete;
  VelUIMenuBar& operator=(const VelUIMenuBar&) = delete;
  // A main menu bar that dies stops being the main menu bar.
  virtual ~VelUIMenuBar();

  // Brings the bar's items up to date with the command chain.
  virtual void Update();

  static void SetMainMenuBar(VelUIMenuBar* bar);
  static VelUIMenuBar* GetMainMenuBar();
};

} // namespace VelUI
