#pragma once
// The platform half of the preferences window, which is also the window's half: it keeps the
// bar of page buttons, makes the page containers inside the window's root pane, switches pages
// (titling the window after the page and sizing it to the page) and makes the answer row.
#include "VelSys/Uni16String.h"
#include <string>
#include <vector>

namespace VelUI {

class VelUIBorderLayout;
class VelUICardLayout;
class VelUIPane;
class VelUIPaneContaining;
class VelUIPaneYesNo;
class VelUIWindow;

class VelUIPreferencesWindowImp {
public:
  virtual ~VelUIPreferencesWindowImp();

  // A page at 0 .. count (inclusive) with a bar button showing the label and the image found
  // by name and prefix; null for any other position.
  virtual VelUIPaneContaining* InsertTabPage(int position, const Uni16String& label, const std::string& imageName,
                                             const std::string& imagePrefix) = 0;
  // Removes the page and its button; the container stays alive. Ignored out of range.
  virtual void RemoveTabPage(int position) = 0;
  // Shows the page, titles and sizes the window after it.
  virtual void SelectTabPage(int position) = 0;
  // The row of answer buttons below the pages.
  virtual VelUIPaneYesNo* InsertYesNoPane() = 0;
  // -1 before any page was selected.
  virtual int GetSelectedTabPage() const = 0;
};

// What every platform half of the preferences window does beside its bar: the pages are
// containers of the window's root pane stacked in a card layout (the centre of a border layout
// on the root pane), the answer row sits below them behind a divider, and selecting a page shows
// it, titles the window with its label and makes the page's standard size the window's size
// (top edge fixed) and minimum size.
class VelUIPreferencesPageStack {
public:
  explicit VelUIPreferencesPageStack(VelUIWindow& window);

  int GetCount() const { return static_cast<int>(mPages.size()); }
  VelUIPaneContaining* GetPage(int index) const;
  const Uni16String& GetLabel(int index) const;
  // -1 before any page was selected.
  int GetSelected() const { return mSelected; }
  // Null for a position outside 0 .. count.
  VelUIPaneContaining* Insert(int position, const Uni16String& label);
  // The page is not deleted; false out of range. Removing the shown page shows none.
  bool Remove(int position);
  // Out of range only re-sizes and re-titles after the current page.
  void Select(int position);
  VelUIPaneYesNo* InsertYesNoPane();
  // A pane of the root pane that holds the platform's page bar, placed above the pages at its
  // standard height.
  void SetBarPane(VelUIPane* bar);

private:
  void MakeLayouts();
  void UpdateWindowSize();
  void UpdateTitle();

  struct Page {
    VelUIPaneContaining* pane;
    Uni16String label;
    int card;
  };
  VelUIWindow& mWindow;
  std::vector<Page> mPages;
  VelUICardLayout* mCards = nullptr;   // owned by the border layout
  VelUIBorderLayout* mLayout = nullptr; // owned by the root pane
  int mSelected = -1;
  int mNextCard = 1;
};

} // namespace VelUI
