#pragma once
// The layout item of a disclosable pane's view: while disclosed it measures and places the
// view; while closed it measures 0 by 0 and places nothing, so the view keeps its last bounds.
#include "VelUI/Models/VelUILayout.h"

namespace VelUI {

class VelUIPane;

class VelUIDisclosablePaneLayout : public VelUILayout {
public:
  VelUIDisclosablePaneLayout();
  ~VelUIDisclosablePaneLayout() override;

  // Not owned; null for none.
  void SetView(VelUIPane* view) { mView = view; }
  VelUIPane* GetView() const { return mView; }
  void SetDisclosed(bool disclosed) { mDisclosed = disclosed; }
  bool IsDisclosed() const { return mDisclosed; }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  void GetPreferedSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

private:
  VelUIPane* mView = nullptr;
  bool mDisclosed = false;
};

} // namespace VelUI
