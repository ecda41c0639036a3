#pragma once
// The Qt half of the preferences window: a window half whose root pane shows a QToolBar of
// checkable page buttons above the pages. A click on a button, while the root pane is enabled,
// shows the page, titles the window after it and sizes the window to it.
#include "VelUI/Controls/VelUIPreferencesWindowImp.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include <QPointer>

class QAction;
class QActionGroup;
class QToolBar;

namespace VelUI {

class VelUIPaneContaining;

class VelUIPreferencesWindowImpQt : public VelUIWindowImpQt, public VelUIPreferencesWindowImp {
public:
  explicit VelUIPreferencesWindowImpQt(VelUIWindow& window);
  ~VelUIPreferencesWindowImpQt() override;

  VelUIPaneContaining* InsertTabPage(int position, const Uni16String& label, const std::string& imageName,
                                     const std::string& imagePrefix) override;
  void RemoveTabPage(int position) override;
  void SelectTabPage(int position) override;
  VelUIPaneYesNo* InsertYesNoPane() override { return mPages.InsertYesNoPane(); }
  int GetSelectedTabPage() const override { return mPages.GetSelected(); }

  // The bar ("com.vexo.velui.preferencesbar"); null before the first page.
  QToolBar* GetBar() const;

private:
  void MakeBar();
  void FitBarHeight();
  void HitBarButton(QAction* action);
  void CheckSelected();

  VelUIPreferencesPageStack mPages;
  VelUIPaneContaining* mBarPane = nullptr; // a child of the root pane
  QPointer<QToolBar> mBar;
  QActionGroup* mButtons = nullptr; // the bar's
};

} // namespace VelUI
