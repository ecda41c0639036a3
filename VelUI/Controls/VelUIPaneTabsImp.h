#pragma once
// The kind interface of a tabs pane's platform half (a native tab control). The half calls the
// pane's DoValueFieldChanged after the selection changed: when the user picks a tab and after
// SelectTabPage. Its generic standard size is the tab control's own minimum.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneTabsImp {
public:
  virtual ~VelUIPaneTabsImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Inserts a native tab; answers the page area inside the tabs pane.
  virtual VelSys::TemplateRectangle<int> InsertTabPage(int index, const Uni16String& title) = 0;
  virtual void RemoveTabPage(int index) = 0;
  virtual void SelectTabPage(int index) = 0;
  virtual int GetSelectedTabPage() const = 0;
  // Makes the page's native view the content of the tab.
  virtual void SetTabView(int index, VelUIPane* page) = 0;
};

} // namespace VelUI
