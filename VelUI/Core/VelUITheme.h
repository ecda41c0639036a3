#pragma once
// A theme: how panes of one kind of window look (control and font size, background). The
// registry of themes and their platform halves arrive with the themes; this form is what the
// pane tree needs.

namespace VelUI {

class VelUIPane;

class VelUITheme {
public:
  explicit VelUITheme(unsigned int id) : mID(id) {}
  VelUITheme(const VelUITheme&) = delete;
  VelUITheme& operator=(const VelUITheme&) = delete;
  virtual ~VelUITheme();

  unsigned int GetID() const { return mID; }
  // Gives the pane's platform half the theme's sizes. Base: nothing.
  virtual void SynchronizePlatformPane(VelUIPane* pane) const;
  // Paints the pane's background into its drawing context. Base: nothing.
  virtual void DrawBackground(VelUIPane* pane) const;

  // The installed theme with that identifier, or null.
  static VelUITheme* GetThemeByID(unsigned int id);

private:
  unsigned int mID;
};

} // namespace VelUI
