/*
 * Stacks the preferences pages as cards in the window's root pane and fits the window to the
 * selected one. MakeLayouts builds the shared border layout on first need, with the cards in its
 * centre, the page bar above and the answer row below. Insert and Remove keep the page list, the
 * cards and the selected index in step; Select shows one page, then sizes and titles the window.
 */
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Controls/VelUIPreferencesWindowImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUICardLayout.h"

namespace VelUI {

VelUIPreferencesPageStack::VelUIPreferencesPageStack(VelUIWindow& window) : mWindow(window) {}

VelUIPaneContaining* VelUIPreferencesPageStack::GetPage(int index) const
{
  return index >= 0 && index < GetCount() ? mPages[static_cast<size_t>(index)].pane : nullptr;
}

const Uni16String& VelUIPreferencesPageStack::GetLabel(int index) const
{
  // Static, so that a reference can be returned for an index out of range.
  static const Uni16String kNone;
  return index >= 0 && index < GetCount() ? mPages[static_cast<size_t>(index)].label : kNone;
}

void VelUIPreferencesPageStack::MakeLayouts()
{
  // Pages, answer row and bar may be added in any order; whichever comes first builds the layouts,
  // and the later ones must reuse them.
  if (mLayout)
    return;
  mCards = new VelUICardLayout();
  mCards->UseVisibleCardForStandardSize(true);
  mLayout = new VelUIBorderLayout(0, 0);
  mLayout->SetCenter(mCards);
  mWindow.GetWindowPane()->SetLayout(mLayout);
}

VelUIPaneContaining* VelUIPreferencesPageStack::Insert(int position, const Uni16String& label)
{
  if (position < 0 || position > GetCount())
    return nullptr;
  auto* page = new VelUIPaneContaining(mWindow.GetWindowPane(), 0u);
  page->Hide();
  MakeLayouts();
  // Card numbers are not positions and are not reused, so cards keep theirs when pages shift: two
  // inserts at 0 leave cards 2 and 1 in page order.
  const int card = mNextCard++;
  mPages.insert(mPages.begin() + position, Page{page, label, card});
  // The selection follows its page: with 1 selected, an insert at 0 or 1 makes it 2, an insert at
  // 2 leaves it.
  if (mSelected >= position)
    ++mSelected;
  mCards->AddCard(card, page);
  // The card layout shows its first card; only a selection shows a page.
  if (mSelected < 0 || mPages[static_cast<size_t>(mSelected)].pane != page)
    page->Hide();
  return page;
}

bool VelUIPreferencesPageStack::Remove(int position)
{
  if (position < 0 || position >= GetCount())
    return false;
  const Page page = mPages[static_cast<size_t>(position)];
  mCards->RemoveCard(page.card);
  mPages.erase(mPages.begin() + position);
  // With 2 selected, removing 0 makes it 1, while removing 2 itself leaves no selection until the
  // next Select.
  if (mSelected == position)
    mSelected = -1;
  else if (mSelected > position)
    --mSelected;
  return true;
}

void VelUIPreferencesPageStack::Select(int position)
{
  if (position >= 0 && position < GetCount()) {
    mSelected = position;
    mCards->ShowCard(mPages[static_cast<size_t>(position)].card);
    // The card layout thinks its first card shown even while a page was hidden by us.
    for (int i = 0; i < GetCount(); ++i)
      mPages[static_cast<size_t>(i)].pane->SetVisible(i == position);
    mWindow.GetWindowPane()->UpdateGeometry();
  }
  UpdateWindowSize();
  UpdateTitle();
}

VelUIPaneYesNo* VelUIPreferencesPageStack::InsertYesNoPane()
{
  MakeLayouts();
  VelUIPane* root = mWindow.GetWindowPane();
  auto* row = new VelUIPaneYesNo(root, 0);
  auto* bottom = new VelUIBorderLayout(0, 0);
  bottom->SetTop(new VelUIPaneDivider(root, 0, VelUIPaneDivider::kHorizontal), kSizeHintFill, kSizeHintStandard);
  bottom->SetCenter(new VelUICenterAlignLayout(row, 12, kSizeHintFill, kSizeHintFill));
  mLayout->SetBottom(bottom);
  root->UpdateGeometry();
  return row;
}

void VelUIPreferencesPageStack::SetBarPane(VelUIPane* bar)
{
  MakeLayouts();
  mLayout->SetTop(bar, kSizeHintFill, kSizeHintStandard);
  mWindow.GetWindowPane()->UpdateGeometry();
}

void VelUIPreferencesPageStack::UpdateWindowSize()
{
  // Lifts the minimum set for the previous page, so that a shorter page can shrink the window.
  mWindow.SetMinAndMaxSize(0, 0, 0, 0);
  unsigned int width = 0;
  unsigned int height = 0;
  mWindow.GetWindowPane()->GetStandardSize(width, height);
  VelUIWindowImp* half = mWindow.GetImp();
  if (!half)
    return;
  const VelUIWindow::Rectangle client = half->GetClientRectangle();
  VelUIWindow::Rectangle box = half->GetWindowRectangle();
  // The page's size is compared with the client area and only the difference is applied to the
  // outer box, which keeps the frame out of the sum: a page 300 high in a client area of 250 moves
  // the bottom edge by 50, one of 200 by -50.
  box.bottom += static_cast<int>(height) - client.GetHeight();
  // Keep the window's width unless the page needs more.
  if (static_cast<int>(width) > client.GetWidth())
    box.right += static_cast<int>(width) - client.GetWidth();
  mWindow.SetOuterBoundingBox(box);
  mWindow.SetMinAndMaxSize(width, height, 0, 0);
}

void VelUIPreferencesPageStack::UpdateTitle()
{
  if (mSelected >= 0)
    mWindow.SetText(mPages[static_cast<size_t>(mSelected)].label);
}

} // namespace VelUI
