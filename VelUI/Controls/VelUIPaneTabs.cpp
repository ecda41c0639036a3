/*
 * Keeps the native tabs and a vector of pages in step, so that one index names the same tab in
 * both. Insertion and removal change the native half first, then mPages, and then adjust
 * mActiveTab to match. Selections by the user, a caller or saved state all meet in
 * UpdateActiveTab, which swaps the visible page. The size queries measure the pages and add the
 * insets around them.
 */
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneTabsImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <algorithm>

namespace VelUI {

VelUIPaneTabsImp::~VelUIPaneTabsImp() = default;

VelUIPaneTabs::VelUIPaneTabs(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateTabsImp(this))
{
  mTabsImp = RequireKindImp<VelUIPaneTabsImp>(*this, "a tabs pane");
  mTabsImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneTabs::~VelUIPaneTabs() = default;

unsigned int VelUIPaneTabs::GetClassID() const { return VelSys::FourCC("ctab"); }

VelUIPaneContaining* VelUIPaneTabs::AppendTabPane(const Uni16String& title)
{
  return InsertTabPane(GetNumberOfTabs(), title);
}

// The native tab must exist by now, since SetTabView addresses it by index.
void VelUIPaneTabs::AddPage(int index, VelUIPaneContaining* page)
{
  mPages.insert(mPages.begin() + index, page);
  mTabsImp->SetTabView(index, page);
  page->SetVisible(mPages.size() == 1);
  // Pages from the index on have moved up by one, so the active index follows its page: with tab 1
  // active, an insertion at 0 makes it 2. The first page needs no shift, as mActiveTab is already
  // 0.
  if (mPages.size() >= 2 && mActiveTab >= index)
    ++mActiveTab;
}

VelUIPaneContaining* VelUIPaneTabs::InsertTabPane(int index, const Uni16String& title)
{
  // Tested before the half is touched, so a refused index leaves no native tab without a page.
  if (index < 0 || index > GetNumberOfTabs())
    return nullptr;
  const Rectangle area = mTabsImp->InsertTabPage(index, title);
  auto* page = new VelUIPaneContaining(this, area);
  AddPage(index, page);
  return page;
}

VelUIPaneContaining* VelUIPaneTabs::InsertTabPane(int index, const Uni16String& title, VelUIPaneContaining* page)
{
  if (index < 0 || !page || index > GetNumberOfTabs())
    return nullptr;
  page->RearrangeSetLocalBounds(mTabsImp->InsertTabPage(index, title));
  AddPage(index, page);
  return page;
}

VelUIPaneContaining* VelUIPaneTabs::GetTabPane(int index) const
{
  return index >= 0 && index < GetNumberOfTabs() ? mPages[static_cast<std::size_t>(index)] : nullptr;
}

VelUIPaneContaining* VelUIPaneTabs::ExtractTabPane(int index)
{
  VelUIPaneContaining* page = GetTabPane(index);
  if (!page)
    return nullptr;
  mTabsImp->RemoveTabPage(index);
  page->Hide();
  mPages.erase(mPages.begin() + index);
  if (index == mActiveTab) {
    // The page that followed takes over, or else the new last one: of three tabs, extracting
    // active tab 1 keeps 1, extracting active tab 2 gives 1. With no page left the index falls to
    // 0 and nothing is shown.
    mActiveTab = std::max(0, std::min(index, GetNumberOfTabs() - 1));
    if (VelUIPaneContaining* shown = GetTabPane(mActiveTab)) {
      SizeToContent(shown);
      shown->Show();
    }
  } else if (index < mActiveTab) {
    --mActiveTab;
  }
  return page;
}

void VelUIPaneTabs::RemoveTabPane(int index) { delete ExtractTabPane(index); }

void VelUIPaneTabs::SetActiveTab(int index)
{
  if (!GetTabPane(index) || index == mActiveTab)
    return;
  mTabsImp->SelectTabPage(index);
  // If the half has already reported the selection, this call finds the index active and returns,
  // so 'pval' goes out once.
  UpdateActiveTab(index);
}

void VelUIPaneTabs::UpdateActiveTab(int index)
{
  VelUIPaneContaining* page = GetTabPane(index);
  if (!page || index == mActiveTab)
    return;
  // UpdateGeometrySelf resizes only the active page, so this one may have an outdated size until
  // now.
  SizeToContent(page);
  if (VelUIPaneContaining* old = GetTabPane(mActiveTab))
    old->Hide();
  mActiveTab = index;
  page->Show();
  // Sent last, so listeners already read the new index from GetActiveTab.
  DoSendMessage(VelSys::FourCC("pval"));
}

void VelUIPaneTabs::SizeToContent(VelUIPane* page)
{
  const Rectangle insets = GetInsets();
  const Rectangle& local = GetLocalBounds();
  // Clamped at 0 because a negative difference would turn into a huge unsigned size.
  page->RearrangeSetSize(static_cast<unsigned int>(std::max(0, local.GetWidth() - insets.left - insets.right)),
                         static_cast<unsigned int>(std::max(0, local.GetHeight() - insets.top - insets.bottom)));
}

void VelUIPaneTabs::SaveState(VelSys::PreferencesGroup* group) const
{
  if (group)
    group->AddSubGroup("Tabs")->SetInteger("ActiveTab", mActiveTab);
}

void VelUIPaneTabs::RestoreState(VelSys::PreferencesGroup* group)
{
  if (!group)
    return;
  const VelSys::PreferencesGroupRef tabs = group->GetSubGroup("Tabs");
  if (!tabs)
    return;
  // A missing entry falls back to the active tab and an index without a page is ignored, so the
  // pages must be added before the state is restored.
  const int index = tabs->GetInteger("ActiveTab", mActiveTab);
  if (GetTabPane(index) && index != mActiveTab) {
    mTabsImp->SelectTabPage(index);
    UpdateActiveTab(index);
  }
}

void VelUIPaneTabs::DoValueFieldChangedSelf()
{
  UpdateActiveTab(mTabsImp->GetSelectedTabPage());
  DoSendMessage(VelSys::FourCC("pvlu"));
}

void VelUIPaneTabs::UpdateGeometrySelf()
{
  if (mPages.empty())
    return;
  if (VelUIPaneContaining* page = GetTabPane(mActiveTab))
    SizeToContent(page);
}

unsigned int VelUIPaneTabs::PagesHeight(int width, bool activeOnly) const
{
  unsigned int height = 0;
  for (int i = 0; i < GetNumberOfTabs(); ++i) {
    if (activeOnly && i != mActiveTab)
      continue;
    const VelUIPane* page = mPages[static_cast<std::size_t>(i)];
    unsigned int pageHeight = 0;
    if (page->HasHeightForWidth()) {
      pageHeight = static_cast<unsigned int>(std::max(0, page->GetHeightForWidth(width)));
    } else {
      unsigned int pageWidth = 0;
      page->GetStandardSize(pageWidth, pageHeight);
    }
    height = std::max(height, pageHeight);
  }
  return height;
}

void VelUIPaneTabs::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  unsigned int defaultWidth = 0, defaultHeight = 0;
  GetDefaultStandardSize(defaultWidth, defaultHeight);
  const Rectangle insets = GetInsets();
  const int horizontalInsets = insets.left + insets.right;
  const int verticalInsets = insets.top + insets.bottom;
  width = 0;
  for (const VelUIPane* page : mPages) {
    unsigned int pageWidth = 0, pageHeight = 0;
    page->GetStandardSize(pageWidth, pageHeight);
    width = std::max(width, pageWidth);
  }
  // Widens the pages to the room the control has anyway before their heights are measured: with a
  // default width of 100, insets of 10 and 10 and a widest page of 60, they are measured at 80 and
  // the total is 100.
  width = std::max(width, static_cast<unsigned int>(std::max(0, static_cast<int>(defaultWidth) - horizontalInsets)));
  height = PagesHeight(static_cast<int>(width), mUseVisibleTab);
  width = std::max(width + static_cast<unsigned int>(horizontalInsets), defaultWidth);
  height = std::max(height + static_cast<unsigned int>(verticalInsets), defaultHeight);
}

bool VelUIPaneTabs::HasHeightForWidthSelf() const
{
  return std::any_of(mPages.begin(), mPages.end(), [](const VelUIPane* page) { return page->HasHeightForWidth(); });
}

int VelUIPaneTabs::GetHeightForWidthSelf(int width) const
{
  const Rectangle insets = GetInsets();
  const int inner = std::max(0, width - insets.left - insets.right);
  // Passing false makes the height fit every page, whichever tab is active.
  return static_cast<int>(PagesHeight(inner, false)) + insets.top + insets.bottom;
}

} // namespace VelUI
