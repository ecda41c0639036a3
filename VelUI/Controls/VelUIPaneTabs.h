#pragma once
// A native tab control with one page per tab (class identifier 'ctab'). Each page is a
// containing pane, a child of the tabs pane, on which the caller builds the page's controls;
// only the active page is shown, sized to the tabs pane's content (local bounds less insets).
// 'pval' follows every change of the active tab, 'pvlu' every selection the half reports.
#include "VelUI/Core/VelUIPane.h"
#include <vector>

namespace VelUI {

class VelUIPaneContaining;
class VelUIPaneTabsImp;

class VelUIPaneTabs : public VelUIPane {
public:
  // The factory's half must implement VelUIPaneTabsImp (std::logic_error otherwise).
  VelUIPaneTabs(VelUIPane* parent, unsigned int id);
  ~VelUIPaneTabs() override;

  unsigned int GetClassID() const override;

  VelUIPaneContaining* AppendTabPane(const Uni16String& title);
  // 0 <= index <= number of tabs, else null. The first page is shown; later ones are hidden.
  VelUIPaneContaining* InsertTabPane(int index, const Uni16String& title);
  // With a page the caller made (normally with this pane as parent); null for a null page or a
  // bad index.
  VelUIPaneContaining* InsertTabPane(int index, const Uni16String& title, VelUIPaneContaining* page);
  int GetNumberOfTabs() const { return static_cast<int>(mPages.size()); }
  int GetActiveTab() const { return mActiveTab; }
  VelUIPaneContaining* GetTabPane(int index) const;
  // Takes the page out of the tabs (it stays a child; the caller deletes or moves it).
  VelUIPaneContaining* ExtractTabPane(int index);
  void RemoveTabPane(int index);
  // Selects the tab on the half, then UpdateActiveTab.
  void SetActiveTab(int index);
  // Shows the page at the index in place of the active one and broadcasts 'pval'.
  void UpdateActiveTab(int index);
  void UseVisibleTabForStandardSize(bool use) { mUseVisibleTab = use; }

  // "Tabs" / "ActiveTab" in the group; a null group is ignored.
  void SaveState(VelSys::PreferencesGroup* group) const;
  void RestoreState(VelSys::PreferencesGroup* group);

  VelUIPaneTabsImp* GetTabsImp() const { return mTabsImp; }

protected:
  void DoValueFieldChangedSelf() override;
  void UpdateGeometrySelf() override;
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidthSelf() const override;
  int GetHeightForWidthSelf(int width) const override;

private:
  void SizeToContent(VelUIPane* page);
  void AddPage(int index, VelUIPaneContaining* page);
  // The largest height for `width` over the pages (or only the active one).
  unsigned int PagesHeight(int width, bool activeOnly) const;

  int mActiveTab = 0;
  std::vector<VelUIPaneContaining*> mPages; // children of the pane
  VelUIPaneTabsImp* mTabsImp = nullptr;     // the pane's own half, not owned apart
  bool mUseVisibleTab = false;
};

} // namespace VelUI
