#include "SnareUI/ColorPairPane.h"
#include "SnareUI/ColorPairNumberColumns.h"
#include "SnareUI/ColorPairPairColumn.h"
#include "SnareUI/ColorPairTrapColumns.h"
#include "SnareUI/RenameSessionWindow.h"
#include "SnareUI/SnareUILocalize.h"
#include "SnareUI/WarningPane.h"
#include "VelUIPaneGradientBar.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelGrouper.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIThemeProvider.h"
#include "VelUI/Models/VelUITreeSelection.h"

namespace SnareUI::ColorPairsUI {

using ChromaDuoLib::ColorPairs::ColorPairListModel;
using ChromaDuoLib::ColorPairs::ColorPairModel;
using ChromaDuoLib::ColorPairs::EdgeModel;
using ChromaDuoLib::ColorPairs::Property;
using VelSys::FourCC;
using VelUI::VelUITreePath;

namespace {

constexpr unsigned long kUserValue = FourCC("pvlu");
constexpr unsigned long kSetupMenu = FourCC("pops");
constexpr unsigned long kMenuChoice = FourCC("pope");
constexpr unsigned int kIndirectHit = 2;
constexpr short kCheckMark = VelUI::VelUIMenuItem::kCheckMark;

constexpr unsigned int kShowAllCommand = FourCC("Sacp");
constexpr unsigned int kHideUnselectedCommand = FourCC("Hucp");
constexpr unsigned int kHideIndirectCommand = FourCC("Hicp");
constexpr unsigned int kHighlightColorCommand = FourCC("Mthc");
constexpr unsigned int kZoomCommand = FourCC("ZtSn");
constexpr unsigned int kLoadCommand = FourCC("Lcpa");
constexpr unsigned int kSaveCommand = FourCC("Scpa");
constexpr unsigned int kShowSessionCommand = FourCC("STrS");
constexpr unsigned int kClearSessionsCommand = FourCC("CTrS");
constexpr unsigned int kRenameSessionCommand = FourCC("RTrS");
constexpr unsigned int kColumnCommands[4] = {FourCC("Shdc"), FourCC("Shsc"), FourCC("Shic"), FourCC("Shpi")};
constexpr const char* kColumnNames[4] = {"COLOR PAIR DIALOG/DISTANCE", "COLOR PAIR DIALOG/SHAPE",
                                         "COLOR PAIR DIALOG/INTENSITY", "COLOR PAIR DIALOG/PULLBACK INK"};

bool IsIndirect(const EdgeModel& hit) { return hit.GetType() == static_cast<EdgeModel::EdgeType>(kIndirectHit); }

// Whether the pair shows with view option bit 0 clear: it has a trap of some kind switched on.
bool PassesTrapTest(const ColorPairModel& pair, uint32_t options)
{
  if (options & static_cast<uint32_t>(ColorPairPaneContentBits::AllColorPairs))
    return true;
  return (pair.HasProperty(Property::RegularTrap) && pair.IsRegularTrap()) ||
         (pair.HasProperty(Property::Pullback) && pair.IsPullback()) ||
         (pair.HasProperty(Property::Knockout) && pair.IsKnockout());
}

Uni16String Text(const char* key) { return Localize(key); }

} // namespace

// Which rows the tree shows, with the view options of the moment it was made.
class ColorPairFilter : public VelUI::VelUIModelFilter {
public:
  explicit ColorPairFilter(uint32_t options) : mOptions(options) {}
  bool Accept(const VelUI::VelUIModel& row) override
  {
    const bool unselected = mOptions & static_cast<uint32_t>(ColorPairPaneContentBits::UnselectedPairs);
    const bool indirect = mOptions & static_cast<uint32_t>(ColorPairPaneContentBits::IndirectPairs);
    if (auto* pairRow = dynamic_cast<const ColorPairModelAdapter*>(&row)) {
      const ColorPairModel& pair = *pairRow->GetColorPair();
      if (!PassesTrapTest(pair, mOptions))
        return false;
      if (!unselected && pair.GetSelectionState() == 2)
        return false;
      if (indirect)
        return true;
      for (unsigned long i = 0; i < pair.GetCount(); ++i)
        if (!IsIndirect(pair.GetEdge(i)))
          return true;
      return false;
    }
    if (auto* hitRow = dynamic_cast<const EdgeModelAdapter*>(&row)) {
      if (!PassesTrapTest(*hitRow->GetColorPair(), mOptions))
        return false;
      if (!unselected && !hitRow->GetEdgeModel()->IsSelected())
        return false;
      return indirect || !IsIndirect(*hitRow->GetEdgeModel());
    }
    return false;
  }

private:
  uint32_t mOptions;
};

// While a trap tool names hits: what the view options show, less the hits the tool does not
// name and the pairs left with none of them.
class SelectTrapToolFilter : public VelUI::VelUIModelFilter {
public:
  SelectTrapToolFilter(ColorPairFilter* filter, ColorPairPane::TrapToolPredicate predicate)
      : mFilter(filter), mPredicate(std::move(predicate))
  {
  }
  bool Accept(const VelUI::VelUIModel& row) override
  {
    if (!mFilter->Accept(row))
      return false;
    if (auto* pairRow = dynamic_cast<const ColorPairModelAdapter*>(&row)) {
      const ColorPairModel& pair = *pairRow->GetColorPair();
      for (unsigned long i = 0; i < pair.GetCount(); ++i)
        if (mPredicate(const_cast<EdgeModel*>(&pair.GetEdge(i))))
          return true;
      return false;
    }
    if (auto* hitRow = dynamic_cast<const EdgeModelAdapter*>(&row))
      return mPredicate(hitRow->GetEdgeModel());
    return false;
  }

private:
  std::unique_ptr<ColorPairFilter> mFilter;
  ColorPairPane::TrapToolPredicate mPredicate;
};

// Pair rows of one colour pair (by identifier, else by source and target) form a group.
class ColorPairGrouper : public VelUI::VelUIModelGrouper {
public:
  bool Group(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) const override
  {
    auto* pairA = dynamic_cast<const ColorPairModelAdapter*>(&a);
    auto* pairB = dynamic_cast<const ColorPairModelAdapter*>(&b);
    if (!pairA || !pairB)
      return &a == &b;
    if (pairA == pairB)
      return true;
    const ColorPairModel& first = *pairA->GetColorPair();
    const ColorPairModel& second = *pairB->GetColorPair();
    if (first.GetColorPairID() != 0)
      return first.GetColorPairID() == second.GetColorPairID();
    return first.HasSameSourceAndTargetAs(second);
  }
};

namespace {

VelUI::VelUIPaneTreeView* EnclosingTreeView(const VelUI::VelUIPane* pane)
{
  for (const VelUI::VelUIPane* p = pane; p; p = p->GetParent())
    if (auto* view = dynamic_cast<const VelUI::VelUIPaneTreeView*>(p))
      return const_cast<VelUI::VelUIPaneTreeView*>(view);
  return nullptr;
}

void FillWhite(VelUI::VelUIPane* pane, int width)
{
  VelUI::VelUIDrawing drawing(pane, VelUI::VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  drawing.SetFillColor(VelUI::VelUIRGBColor(1.0f, 1.0f, 1.0f), 1.0);
  drawing.FillRectangle(VelUI::VelUIDrawingBase::RectI(0, 0, pane->GetLocalBounds().GetHeight(), width));
  drawing.End();
}

bool SameThemeAsParent(const VelUI::VelUIPane* pane)
{
  return pane->GetParent() && pane->GetParent()->GetThemeID() == pane->GetThemeID();
}

// Pair rows: a grey band, the hits' count column kept white for pairs that do not open.
class ColorPairTheme : public VelUI::VelUICustomTheme {
public:
  ColorPairTheme() : VelUICustomTheme(FourCC("CPTh"))
  {
    SetFontSize(kFontSizeSmall);
    SetControlSize(kControlSizeSmall);
  }
  VelUI::VelUIRGBColor GetStandardHiliteColor(VelUI::VelUIPane* pane) const override
  {
    VelUI::VelUITheme* items = VelUI::VelUITheme::GetThemeByID(FourCC("itms"));
    return items ? items->GetStandardHiliteColor(pane) : VelUI::VelUIRGBColor(0.2f, 0.4f, 0.8f);
  }
  void DrawBackground(VelUI::VelUIPane* pane) const override
  {
    if (SameThemeAsParent(pane))
      return;
    const VelUI::VelUIThemeOptions& options = pane->GetThemeOptions();
    VelUI::VelUIRGBColor colour(0.86f, 0.86f, 0.86f);
    if (options.IsSelected() && options.IsActive())
      colour = GetStandardHiliteColor(pane);
    else if (options.IsSelected())
      colour = VelUI::VelUIRGBColor(0.816f, 0.816f, 0.816f);
    else if (options.IsAlternate())
      colour = VelUI::VelUIRGBColor(0.91f, 0.91f, 0.91f);
    {
      VelUI::VelUIDrawing drawing(pane, VelUI::VelUIDrawingBase::kOriginTopLeft);
      if (!drawing.Begin())
        return;
      const auto& bounds = pane->GetLocalBounds();
      drawing.SetFillColor(colour, 1.0);
      drawing.FillRectangle(VelUI::VelUIDrawingBase::RectI(0, 0, bounds.GetHeight(), bounds.GetWidth()));
      drawing.End();
    }
    if (options.IsNonDisclosableRow())
      if (VelUI::VelUIPaneTreeView* view = EnclosingTreeView(pane))
        FillWhite(pane, view->GetColumnWidth(kHitsColumn));
  }
};

// Hit rows: the list's own background, the count and pair columns white.
class EdgeTheme : public VelUI::VelUIThemeItemList {
public:
  EdgeTheme() : VelUIThemeItemList(FourCC("EdTh"))
  {
    mFontSize = kFontSizeSmall;
    mControlSize = kControlSizeSmall;
  }
  void DrawBackground(VelUI::VelUIPane* pane) const override
  {
    if (SameThemeAsParent(pane))
      return;
    if (VelUI::VelUITheme* items = VelUI::VelUITheme::GetThemeByID(FourCC("itms")))
      items->DrawBackground(pane);
    if (VelUI::VelUIPaneTreeView* view = EnclosingTreeView(pane))
      FillWhite(pane, view->GetColumnWidth(kHitsColumn) + view->GetColumnWidth(kPairColumn));
  }
};

} // namespace

class ColorPairThemeProvider : public VelUI::VelUIThemeProvider {
public:
  unsigned int GetThemeID(const VelUI::VelUIModel& row) const override
  {
    // Made once, on first use, for the rest of the process.
    static ColorPairTheme* pairTheme = new ColorPairTheme();
    static EdgeTheme* hitTheme = new EdgeTheme();
    return dynamic_cast<const ColorPairModelAdapter*>(&row) ? pairTheme->GetID() : hitTheme->GetID();
  }
};

// An item of the SHOW SESSION submenu: calls its own copy of the switch callback.
class ShowSessionMenuItem : public VelUI::VelUIMenuItem {
public:
  ShowSessionMenuItem(VelUI::VelUIMenu* menu, const std::string& sessionID, const std::string& currentID,
                      ColorPairPane::SessionSwitchFunction handler)
      : VelUIMenuItem(VelSys::Uni16StringFromUTF8(sessionID), menu, nullptr), mSessionID(sessionID),
        mCurrentID(currentID), mHandler(std::move(handler))
  {
    SetCommandID(kShowSessionCommand);
  }
  const std::string& GetSessionID() const { return mSessionID; }
  // Choosing the current session changes nothing. The menu may run the item itself and the
  // pane hear of the choice as well: the item switches once.
  void Switch()
  {
    if (mDone || GetText() == VelSys::Uni16StringFromUTF8(mCurrentID))
      return;
    mDone = true;
    if (mHandler)
      mHandler(mSessionID);
  }

protected:
  bool ExecuteSelf() override
  {
    Switch();
    return true;
  }
  bool UpdateSelf() override
  {
    SetEnabled(true);
    return true;
  }

private:
  std::string mSessionID;
  std::string mCurrentID;
  ColorPairPane::SessionSwitchFunction mHandler;
  bool mDone = false;
};

// Construction -----------------------------------------------------------------------------------

ColorPairPane::ColorPairPane(VelUI::VelUIPane* parent, const ColumnFlags& columns)
    : VelUIPaneContaining(parent, 0u), mAlive(std::make_shared<ColorPairPane*>(this))
{
  // 1. The warning strip, hidden.
  mWarning = new WarningPane(this, Text("COLOR PAIR DIALOG/THE DOCUMENT WAS MODIFIED SINCE IT WAS TRAPPED"));
  mWarningLayout = new VelUI::VelUIPaneLayout(mWarning, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mWarningLayout->SetVisible(false);

  // 2 to 7. The tree.
  mView = new VelUI::VelUIPaneTreeView(this, 0u);
  mView->SetNumberOfColumns(7);
  const char* headers[7] = {"COLOR PAIR DIALOG/HITS",     "COLOR PAIR DIALOG/PAIR",  "COLOR PAIR DIALOG/TRAP",
                            "COLOR PAIR DIALOG/DISTANCE", "COLOR PAIR DIALOG/SHAPE", "COLOR PAIR DIALOG/INTENSITY",
                            "COLOR PAIR DIALOG/PULLBACK INK"};
  for (int column = 0; column < 7; ++column)
    mView->SetColumnName(column, Text(headers[column]));
  for (int column : {kShapeColumn, kIntensityColumn, kPullbackInkColumn})
    mView->SetColumnSelectable(column, false);

  const HitCountFunction hitCount = [this](const ColorPairModelAdapter* row) { return GetHitCount(row); };
  const HitNumberFunction hitNumber = [this](const EdgeModelAdapter* row) { return GetIndex(row); };
  const IgnoreTest ignore = [this](const EdgeModelAdapter* row) { return IgnoreChangeInfo(row); };
  auto* hits = new VelUI::VelUIStaticTextRenderer(new ColorPairHitsFormatter(hitCount), 0, VelUI::kTextAlignRight,
                                                  VelUI::kTruncateEnd, false);
  hits->SetPrototypeText(VelSys::Uni16StringFromUTF8("  10000"));
  mView->SetRenderer(kHitsColumn, hits);
  mView->SetRenderer(kPairColumn, new ColorPairPairsRenderer(hitNumber, ignore, nullptr));
  mView->SetRenderer(kTrapColumn, new ColorPairTrapsRenderer(ignore, [this](const Property& key, bool on) {
                       ModifyTrapProperty(key, on);
                     }));
  mView->SetRenderer(kDistanceColumn,
                     new ColorPairDistanceRenderer(ignore, [this](const double& value) { ModifyTrapDistance(value); }));
  mView->SetRenderer(kShapeColumn, new ColorPairShapesRenderer(ignore, [this](VelUI::VelUIModel* row, const Property& key,
                                                                              int value) { ModifyShapeProperty(row, key, value); }));
  mView->SetRenderer(kIntensityColumn,
                     new ColorPairIntensityRenderer(ignore, [this](const double& value) { ModifyIntensity(value); }));
  mView->SetRenderer(kPullbackInkColumn, new ColorPairPullbackInkRenderer(ignore, [this](VelUI::VelUIModel* row,
                                                                                         const std::string& ink) {
                       ModifyPullbackInk(row, ink);
                     }));
  for (int column = 0; column <= kIntensityColumn; ++column)
    mView->SetColumnProportion(column, 0);
  mView->SetComparator(kHitsColumn, new ColorPairHitsComparator(mView, hitCount));
  mView->SetComparator(kPairColumn, new ColorPairPairComparator(mView, hitNumber));
  mView->SetComparator(kTrapColumn, new ColorPairTrapComparator(mView));
  mView->SetComparator(kDistanceColumn, new ColorPairDistanceComparator(mView));
  mView->SetGrouper(new ColorPairGrouper());
  mView->SetThemeProvider(new ColorPairThemeProvider());
  mView->SetShowHeader(true);
  mView->SetShowRoot(false);
  mView->SetIndentation(0);
  mView->SetSelectionMode(VelUI::VelUIPaneTreeView::kSelectionMultiple);
  mView->SetColumnMinimumWidth(kPullbackInkColumn, mView->GetDesiredColumnWidth(kPullbackInkColumn));
  const uint32_t optional = columns.GetValue();
  for (int bit = 0; bit < 4; ++bit)
    mView->SetColumnVisible(kDistanceColumn + bit, (optional & (1u << bit)) != 0);

  // 8. The button bar and the status line.
  auto* bar = new VelUI::VelUIPaneGradientBar(this);
  mUpdateTraps = new VelUI::VelUIPaneImagePushButton(bar, 0u, "UpdateTraps", kImagePrefix);
  mSwapDirection = new VelUI::VelUIPaneImagePushButton(bar, 0u, "SwapTrapDirection", kImagePrefix);
  mZoomButton = new VelUI::VelUIPaneImageToggleButton(bar, 0u, "ZoomToSelectedEdges", kImagePrefix);
  mHideUnselected = new VelUI::VelUIPaneImageToggleButton(bar, 0u, "HideUnselectedEntries", kImagePrefix);
  mActionMenu = new VelUI::VelUIPaneImageMenuButton(bar, 0u, "Action", kImagePrefix);
  mActionMenu->SetMenuIndicatorVisible(false);
  mActionMenu->DisableShowMenuDelay(true);
  mStatus = new VelUI::VelUIPaneStaticText(bar, 0u);
  mStatus->SetTextAlignment(VelUI::kTextAlignCenter);

  // 9. The pane's layout.
  auto* layout = new VelUI::VelUIBorderLayout(0, static_cast<unsigned int>(-1));
  layout->SetTop(mWarningLayout);
  layout->SetCenter(mView, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  layout->SetBottom(bar, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetLayout(layout);

  // 10. The bar's row.
  for (VelUI::VelUIPane* button : std::initializer_list<VelUI::VelUIPane*>{mUpdateTraps, mSwapDirection, mZoomButton,
                                                                             mHideUnselected, mActionMenu})
    bar->AddItemToLayout(button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  auto* statusColumn = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  statusColumn->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  statusColumn->AddItem(mStatus, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  statusColumn->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  bar->AddItemToLayout(statusColumn, 1);

  // 11 and 12.
  UpdateGeometry();
  mUpdateTraps->Disable();
  mSwapDirection->Disable();
  mZoomButton->Disable();
  mUpdateTraps->SetTooltip(Text("UPDATE TRAPS"));
  mSwapDirection->SetTooltip(Text("SWAP TRAP DIRECTION"));
  mZoomButton->SetTooltip(Text("ZOOM TO SELECTED HITS"));
  mHideUnselected->SetTooltip(Text("HIDE UNSELECTED COLOR PAIRS"));

  // 13.
  for (VelUI::VelUIPane* button : std::initializer_list<VelUI::VelUIPane*>{mUpdateTraps, mSwapDirection, mZoomButton,
                                                                             mHideUnselected, mActionMenu})
    button->AddListener(this);
  mView->AddListener(this);
  mView->GetSelection()->AddListener(this);
  mListeningToSelection = true;
}

ColorPairPane::~ColorPairPane()
{
  mAlive.reset();
  mView->GetSelection()->RemoveListener(this);
  mView->RemoveListener(this);
  mView->SetModel(nullptr);
  mList = nullptr;
  mTree.reset();
}

// Model and view options -------------------------------------------------------------------------

void ColorPairPane::SetModel(ColorPairListModel* model, const std::string& sessionID,
                             const boost::optional<std::vector<std::string>>& sessionIDs)
{
  if (model != mList) {
    mList = model;
    mView->SetModel(nullptr);
    mTree.reset();
    if (mList) {
      mTree = std::make_unique<ColorPairListTreeAdapter>(mList);
      mTree->AddListener(this);
      RebuildFilterMapsAndFilter();
      mView->SetModel(mTree.get());
    }
    UpdateUpdateTrapsButtonEnabledState();
    if (!mList)
      mStatus->SetText(Uni16String());
  }
  mSessionID = sessionID;
  if (sessionIDs)
    mSessionIDs = *sessionIDs;
}

void ColorPairPane::SetDocumentModified(bool modified)
{
  if (mWarningLayout->IsVisible() == modified)
    return;
  mWarningLayout->SetVisible(modified);
  UpdateGeometry();
}

bool ColorPairPane::IsDocumentModifiedShown() const { return mWarningLayout->IsVisible(); }

ColumnFlags ColorPairPane::GetVisibleColumns() const
{
  uint32_t bits = 0;
  for (int bit = 0; bit < 4; ++bit)
    if (mView->IsColumnVisible(kDistanceColumn + bit))
      bits |= 1u << bit;
  return ColumnFlags(bits);
}

void ColorPairPane::SetViewOptions(const ContentFlags& options)
{
  const uint32_t wanted = options.GetValue();
  bool filterDue = false;
  if ((wanted ^ mViewOptions) & static_cast<uint32_t>(ColorPairPaneContentBits::AllColorPairs)) {
    Flip(ColorPairPaneContentBits::AllColorPairs);
    filterDue = true;
  }
  if ((wanted ^ mViewOptions) & static_cast<uint32_t>(ColorPairPaneContentBits::UnselectedPairs)) {
    ToggleHideUnselectedColorPairs();
    filterDue = false;
  }
  if ((wanted ^ mViewOptions) & static_cast<uint32_t>(ColorPairPaneContentBits::IndirectPairs))
    ToggleHideIndirectColorPairs();
  else if (filterDue)
    UpdateFilter();
}

void ColorPairPane::ToggleHideUnselectedColorPairs()
{
  Flip(ColorPairPaneContentBits::UnselectedPairs);
  const bool showUnselected = Has(ColorPairPaneContentBits::UnselectedPairs);
  mHideUnselected->UpdateSelectionState(showUnselected ? VelUI::VelUIPaneImageToggleButton::kOff
                                                       : VelUI::VelUIPaneImageToggleButton::kOn);
  RebuildFilterMapsAndFilter();
  if (showUnselected)
    ScrollToSelection();
}

void ColorPairPane::ToggleHideIndirectColorPairs()
{
  Flip(ColorPairPaneContentBits::IndirectPairs);
  RebuildFilterMapsAndFilter();
}

void ColorPairPane::ScrollToSelection()
{
  mView->SetFocus();
  mView->ScrollToSelection();
}

void ColorPairPane::SetRenderColorPairPatchCallback(PatchCallback callback)
{
  mView->SetRenderer(kPairColumn, new ColorPairPairsRenderer([this](const EdgeModelAdapter* row) { return GetIndex(row); },
                                                             [this](const EdgeModelAdapter* row) { return IgnoreChangeInfo(row); },
                                                             std::move(callback)));
}

// Filtering --------------------------------------------------------------------------------------

bool ColorPairPane::UsesOwnCounts() const
{
  return !mTrapTool && Has(ColorPairPaneContentBits::UnselectedPairs) && Has(ColorPairPaneContentBits::IndirectPairs);
}

int ColorPairPane::GetHitCount(const ColorPairModelAdapter* pairRow) const
{
  if (UsesOwnCounts())
    return pairRow->GetCount();
  auto found = mHitCounts.find(pairRow);
  return found == mHitCounts.end() ? 0 : found->second;
}

int ColorPairPane::GetIndex(const EdgeModelAdapter* hitRow) const
{
  if (UsesOwnCounts())
    return hitRow->GetIndex();
  auto found = mHitNumbers.find(hitRow);
  return found == mHitNumbers.end() ? 0 : found->second;
}

bool ColorPairPane::IgnoreChangeInfo(const EdgeModelAdapter* hitRow) const
{
  if (mTrapTool && !mTrapTool(hitRow->GetEdgeModel()))
    return true;
  if (Has(ColorPairPaneContentBits::IndirectPairs))
    return false;
  return IsIndirect(*hitRow->GetEdgeModel());
}

void ColorPairPane::UpdateFilterMaps()
{
  if (!mTree || UsesOwnCounts())
    return;
  ++mFilterMapBuilds;
  mHitCounts.clear();
  mHitNumbers.clear();
  VelUI::VelUIModel* root = mTree->GetRootItem();
  const int pairs = mTree->GetNumberOfChildren(root);
  for (int i = 0; i < pairs; ++i) {
    auto* pairRow = static_cast<ColorPairModelAdapter*>(mTree->GetChildItem(root, i));
    int count = 0;
    for (int j = 0; j < pairRow->GetCount(); ++j) {
      const EdgeModelAdapter* hitRow = pairRow->GetEdgeModel(j);
      EdgeModel* hit = hitRow->GetEdgeModel();
      const bool shown = (!mTrapTool || mTrapTool(hit)) && (Has(ColorPairPaneContentBits::UnselectedPairs) || hit->IsSelected()) &&
                         (Has(ColorPairPaneContentBits::IndirectPairs) || !IsIndirect(*hit));
      if (shown)
        mHitNumbers[hitRow] = count++;
    }
    mHitCounts[pairRow] = count;
  }
}

void ColorPairPane::UpdateFilter()
{
  if (!mTree)
    return;
  ++mFilterBuilds;
  auto* filter = new ColorPairFilter(mViewOptions);
  if (mTrapTool)
    mView->SetFilter(0, new SelectTrapToolFilter(filter, mTrapTool));
  else
    mView->SetFilter(0, filter);
}

void ColorPairPane::RebuildFilterMapsAndFilter()
{
  UpdateFilterMaps();
  UpdateFilter();
}

void ColorPairPane::SetTrapToolSelectionPredicate(TrapToolPredicate predicate)
{
  mTrapTool = std::move(predicate);
  if (!mTree || !mTrapTool)
    return;
  mView->SuspendUpdating();
  VelUI::VelUIModel* root = mTree->GetRootItem();
  for (int i = 0; i < mTree->GetNumberOfChildren(root); ++i) {
    auto* pairRow = static_cast<ColorPairModelAdapter*>(mTree->GetChildItem(root, i));
    for (int j = 0; j < pairRow->GetCount(); ++j) {
      if (mTrapTool(pairRow->GetEdgeModel(j)->GetEdgeModel())) {
        VelUITreePath path;
        path.ToChild(i);
        mView->SetExpanded(path, true);
        break;
      }
    }
  }
  RebuildFilterMapsAndFilter();
  UpdateGeometry();
  mView->ResumeUpdating();
  mView->ScrollToSelection();
}

void ColorPairPane::ResetTrapToolSelectionPredicate()
{
  mTrapTool = nullptr;
  RebuildFilterMapsAndFilter();
  UpdateGeometry();
  mView->ScrollToSelection();
}

// Selection --------------------------------------------------------------------------------------

void ColorPairPane::UpdateColorPairModelSelectionFromVelUISelection()
{
  if (!mList || !mTree)
    return;
  mList->ClearSelection();
  const VelUI::VelUITreeSelection trimmed = VelUI::GetTrimmedSelection(*mView->GetSelection());
  const IgnoreTest ignore = [this](const EdgeModelAdapter* row) { return IgnoreChangeInfo(row); };
  for (const VelUITreePath& path : trimmed.GetPaths())
    mTree->Select(path, ignore);
  mList->NotifySelectionChanged();
}

void ColorPairPane::CopySelectionInfoFromModel()
{
  if (!mTree)
    return;
  VelUI::VelUITreeSelection* selection = mView->GetSelection();
  selection->SuspendNotifications();
  selection->Clear();
  VelUI::VelUIModel* root = mTree->GetRootItem();
  for (int i = 0; i < mTree->GetNumberOfChildren(root); ++i) {
    auto* pairRow = static_cast<ColorPairModelAdapter*>(mTree->GetChildItem(root, i));
    VelUITreePath path;
    path.ToChild(i);
    const int state = pairRow->GetColorPair()->GetSelectionState();
    if (state == 0) {
      selection->SetSelected(path, true);
    } else if (state == 1) {
      for (int j = 0; j < pairRow->GetCount(); ++j) {
        const EdgeModelAdapter* hitRow = pairRow->GetEdgeModel(j);
        if (hitRow->GetEdgeModel()->IsSelected() && !IgnoreChangeInfo(hitRow)) {
          VelUITreePath hitPath = path;
          hitPath.ToChild(j);
          selection->SetSelected(hitPath, true);
        }
      }
    }
  }
  selection->ResumeNotifications();
}

void ColorPairPane::SetSelected(VelUI::VelUIModel* row)
{
  if (!mTree || !row)
    return;
  const VelUITreePath path = mTree->GetTreePathForNode(row);
  if (!path.IsValid() || path.IsRoot())
    return;
  VelUI::VelUITreeSelection* selection = mView->GetSelection();
  if (!selection->IsSelected(path)) {
    selection->SuspendNotifications();
    selection->Clear();
    selection->SetSelected(path, true);
    selection->ResumeNotifications();
  }
  if (VelUI::gApplication) {
    if (mListeningToSelection) {
      selection->RemoveListener(this);
      mListeningToSelection = false;
    }
    std::weak_ptr<ColorPairPane*> alive = mAlive;
    VelUI::gApplication->PostEvent(new VelUI::VelUIEvent(FourCC("Rtsl")), [alive](VelUI::VelUIEvent& event) {
      if (auto pane = alive.lock())
        (*pane)->ResumeTreeSelectionListening(event);
    });
  }
}

void ColorPairPane::ResumeTreeSelectionListening(VelUI::VelUIEvent& event)
{
  if (!mListeningToSelection) {
    mView->GetSelection()->AddListener(this);
    mListeningToSelection = true;
  }
  event.Handled();
  CopySelectionInfoFromModel();
  mView->ScrollToSelection();
}

// Editing ----------------------------------------------------------------------------------------

bool ColorPairPane::HasChangedPairs() const
{
  if (!mList)
    return false;
  for (unsigned long i = 0; i < mList->GetCount(); ++i)
    if (mList->GetColorPair(i).HasChangedEdges())
      return true;
  return false;
}

void ColorPairPane::ModifySelectedEdges(const std::function<void(ColorPairModel&)>& modifier)
{
  // Without a list there is nothing to change.
  if (!mList || !mTree)
    return;
  UpdateColorPairModelSelectionFromVelUISelection();
  std::vector<EdgeModelAdapter*> expandedHits;
  VelUI::VelUIModel* root = mTree->GetRootItem();
  for (int i = 0; i < mTree->GetNumberOfChildren(root); ++i) {
    VelUITreePath path;
    path.ToChild(i);
    if (!mView->IsExpanded(path))
      continue;
    auto* pairRow = static_cast<ColorPairModelAdapter*>(mTree->GetChildItem(root, i));
    for (int j = 0; j < pairRow->GetCount(); ++j)
      if (!IgnoreChangeInfo(pairRow->GetEdgeModel(j)))
        expandedHits.push_back(pairRow->GetEdgeModel(j));
  }
  VelUI::VelUITreeSelection* selection = mView->GetSelection();
  selection->SuspendNotifications();
  mList->ModifySelectedEdges(boost::function<void(ColorPairModel&)>(modifier));
  mTree->UpdateFromColorPairListModel();
  mUpdateTraps->SetEnabled(mUpdateTrapsFunction && HasChangedPairs());
  CopySelectionInfoFromModel();
  selection->ResumeNotifications();
  mView->SuspendUpdating();
  for (EdgeModelAdapter* hitRow : expandedHits) {
    const VelUITreePath path = mTree->GetTreePathForNode(hitRow);
    if (!path.IsValid() || path.GetDepth() != 2)
      continue;
    VelUITreePath pairPath;
    pairPath.ToChild(path.At(0));
    if (!mView->IsExpanded(pairPath))
      mView->SetExpanded(pairPath, true);
  }
  mView->ResumeUpdating();
  mView->ScrollToSelection();
}

void ColorPairPane::ModifyTrapProperty(const Property& key, bool on)
{
  ModifySelectedEdges([key, on](ColorPairModel& pair) {
    if (!pair.CanModifyProperty(key))
      return;
    if (key == Property::RegularTrap)
      pair.SetRegularTrap(on);
    else if (key == Property::Pullback)
      pair.SetPullback(on);
    else if (key == Property::Knockout)
      pair.SetKnockout(on);
  });
}

void ColorPairPane::ModifyTrapDistance(const double& distance)
{
  const double value = distance;
  ModifySelectedEdges([value](ColorPairModel& pair) {
    if (pair.CanModifyProperty(Property::TrapDistance))
      pair.SetTrapDistance(value);
  });
}

void ColorPairPane::ModifyShapeProperty(VelUI::VelUIModel* row, const Property& key, int value)
{
  SetSelected(row);
  ModifySelectedEdges([key, value](ColorPairModel& pair) {
    if (!pair.CanModifyProperty(key))
      return;
    if (key == Property::Truncation)
      pair.SetTruncation(static_cast<ChromaDuoLib::ColorPairs::Truncation>(value));
    else if (key == Property::Caps)
      pair.SetCaps(static_cast<ChromaDuoLib::ColorPairs::Caps>(value));
    else if (key == Property::Corners)
      pair.SetCorners(static_cast<ChromaDuoLib::ColorPairs::Corners>(value));
  });
}

void ColorPairPane::ModifyIntensity(const double& opacity)
{
  const double value = opacity;
  ModifySelectedEdges([value](ColorPairModel& pair) {
    if (pair.CanModifyProperty(Property::Opacity))
      pair.SetOpacity(value);
  });
}

void ColorPairPane::ModifyPullbackInk(VelUI::VelUIModel* row, const std::string& ink)
{
  SetSelected(row);
  ModifySelectedEdges([ink](ColorPairModel& pair) {
    if (pair.CanModifyProperty(Property::PullbackInk))
      pair.SetPullbackInk(ink);
  });
}

void ColorPairPane::SwapDirection(ColorPairModel& pair)
{
  if (!pair.CanModifyProperty(Property::ReversedDirection))
    return;
  if (!pair.CanModifyProperty(Property::Bidirectional)) {
    pair.SetReversedDirection(!pair.HasReversedDirection());
  } else if (pair.IsKnockout()) {
    pair.SetBidirectional(!pair.IsBidirectional());
    if (!pair.IsBidirectional())
      pair.SetReversedDirection(!pair.HasReversedDirection());
  } else if (pair.IsBidirectional()) {
    pair.SetBidirectional(false);
    pair.SetReversedDirection(!pair.IsSwapped());
  } else if (pair.HasReversedDirection() == pair.IsSwapped()) {
    pair.SetReversedDirection(!pair.HasReversedDirection());
  } else {
    pair.SetBidirectional(true);
  }
}

// Host services ----------------------------------------------------------------------------------

void ColorPairPane::SetUpdateTrapsFunction(ActionFunction f) { mUpdateTrapsFunction = std::move(f); }

void ColorPairPane::SetZoomToSelectionFunction(ActionFunction f)
{
  mZoom = std::move(f);
  mZoomButton->SetEnabled(static_cast<bool>(mZoom));
}

void ColorPairPane::SetSessionIDs(const std::vector<std::string>& ids)
{
  if (&ids != &mSessionIDs)
    mSessionIDs = ids;
}

void ColorPairPane::SetZoomToSelectedHits(bool on)
{
  if (!mZoom || mZoomActive == on)
    return;
  mZoomActive = on;
  mZoomButton->UpdateSelectionState(on ? VelUI::VelUIPaneImageToggleButton::kOn : VelUI::VelUIPaneImageToggleButton::kOff);
  if (on && !mView->GetSelection()->IsEmpty())
    mZoom();
}

void ColorPairPane::UpdateUpdateTrapsButtonEnabledState()
{
  mUpdateTraps->SetEnabled(mList && mUpdateTrapsFunction && HasChangedPairs());
}

void ColorPairPane::UpdateStatusLine()
{
  if (!mList) {
    mStatus->SetText(Uni16String());
    return;
  }
  const unsigned long hits = mList->GetSelectionCount();
  unsigned long pairs = 0;
  for (unsigned long i = 0; i < mList->GetCount(); ++i)
    if (mList->GetColorPair(i).GetSelectionState() != 2)
      ++pairs;
  Uni16String text;
  const Uni16String hitsText = VelSys::SInt32ToUni16String(static_cast<int32_t>(hits));
  if (pairs <= 1) {
    if (hits == 1)
      text = Text("COLOR PAIR DIALOG/1 HIT");
    else if (hits == 0)
      text = Text("COLOR PAIR DIALOG/0 HITS");
    else {
      text = Text("COLOR PAIR DIALOG/__NUMHITS__ HITS");
      VelSys::ReplaceAllSubstrings(text, VelSys::Uni16StringFromUTF8("__NUMHITS__"), hitsText);
    }
  } else {
    text = Text("COLOR PAIR DIALOG/__NUMHITS__ HITS IN __NUMPAIRS__ COLOR PAIRS");
    VelSys::ReplaceAllSubstrings(text, VelSys::Uni16StringFromUTF8("__NUMPAIRS__"),
                                 VelSys::SInt32ToUni16String(static_cast<int32_t>(pairs)));
    VelSys::ReplaceAllSubstrings(text, VelSys::Uni16StringFromUTF8("__NUMHITS__"), hitsText);
  }
  mStatus->SetText(text);
}

void ColorPairPane::TreeSelectionChanged()
{
  mSwapDirection->SetEnabled(!mView->GetSelection()->IsEmpty());
  if (!mList) {
    mStatus->SetText(Uni16String());
    return;
  }
  UpdateColorPairModelSelectionFromVelUISelection();
  UpdateStatusLine();
  if (mZoom && mZoomActive)
    mZoom();
  if (!Has(ColorPairPaneContentBits::UnselectedPairs))
    RebuildFilterMapsAndFilter();
}

// The action menu ---------------------------------------------------------------------------------

namespace {
VelUI::VelUIMenuItem* AddItem(VelUI::VelUIMenu& menu, const Uni16String& text, unsigned int command)
{
  auto* item = new VelUI::VelUIMenuItem(text, &menu, nullptr);
  item->SetCommandID(command);
  return item;
}
void AddSeparator(VelUI::VelUIMenu& menu) { new VelUI::VelUIMenuItemSeparator(&menu, nullptr); }
} // namespace

std::unique_ptr<VelUI::VelUIPopupMenu> ColorPairPane::BuildActionMenu()
{
  auto menu = std::make_unique<VelUI::VelUIPopupMenu>();
  FillActionMenu(*menu);
  return menu;
}

void ColorPairPane::FillActionMenu(VelUI::VelUIMenu& m)
{
  AddItem(m, Text(Has(ColorPairPaneContentBits::AllColorPairs) ? "COLOR PAIR DIALOG/DON'T SHOW ALL COLOR PAIRS"
                                                               : "COLOR PAIR DIALOG/SHOW ALL COLOR PAIRS"),
          kShowAllCommand);
  AddItem(m, Text(Has(ColorPairPaneContentBits::UnselectedPairs) ? "HIDE UNSELECTED COLOR PAIRS" : "SHOW UNSELECTED COLOR PAIRS"),
          kHideUnselectedCommand);
  AddItem(m, Text(Has(ColorPairPaneContentBits::IndirectPairs) ? "HIDE INDIRECT COLOR PAIRS" : "SHOW INDIRECT COLOR PAIRS"),
          kHideIndirectCommand);
  if (mHighlightColor) {
    AddSeparator(m);
    AddItem(m, Text("EDIT TRAP HIGHLIGHT COLOR"), kHighlightColorCommand);
  }
  AddSeparator(m);
  VelUI::VelUIMenuItem* zoom = AddItem(m, Text("ZOOM TO SELECTED HITS"), kZoomCommand);
  zoom->SetEnabled(static_cast<bool>(mZoom));
  zoom->SetMark(mZoomActive ? kCheckMark : 0);
  const bool canLoad = mCanLoad && mLoad;
  const bool canSave = mCanSave && mSave;
  if (canLoad || canSave)
    AddSeparator(m);
  if (canLoad)
    AddItem(m, Text("COLOR PAIR DIALOG/LOAD COLOR PAIRS"), kLoadCommand)->SetEnabled(mCanLoad());
  if (canSave)
    AddItem(m, Text("COLOR PAIR DIALOG/SAVE COLOR PAIRS"), kSaveCommand)->SetEnabled(mList && mCanSave());
  AddSeparator(m);
  if (mList) {
    bool added = false;
    if (mSessionSwitch && !mSessionID.empty() && mSessionIDs.size() >= 2) {
      auto* sessions = new VelUI::VelUIPopupMenu();
      sessions->SetText(Text("COLOR PAIR DIALOG/SHOW SESSION"));
      for (const std::string& id : mSessionIDs) {
        auto* item = new ShowSessionMenuItem(sessions, id, mSessionID, mSessionSwitch);
        item->SetMark(id == mSessionID ? kCheckMark : 0);
      }
      m.AppendHierarchicalMenu(sessions);
      added = true;
    }
    if (mSessionsClear && !mSessionIDs.empty()) {
      AddItem(m, Text("COLOR PAIR DIALOG/CLEAR SESSIONS"), kClearSessionsCommand);
      added = true;
    }
    if (mSessionRename && !mSessionID.empty()) {
      AddItem(m, Text("COLOR PAIR DIALOG/RENAME CURRENT SESSION"), kRenameSessionCommand);
      AddSeparator(m);
    } else if (added) {
      AddSeparator(m);
    }
  }
  for (int i = 0; i < 4; ++i) {
    Uni16String text = Text(mView->IsColumnVisible(kDistanceColumn + i) ? "COLOR PAIR DIALOG/HIDE __COLUMN_NAME__ COLUMN"
                                                                         : "COLOR PAIR DIALOG/SHOW __COLUMN_NAME__ COLUMN");
    VelSys::ReplaceAllSubstrings(text, VelSys::Uni16StringFromUTF8("__COLUMN_NAME__"), Text(kColumnNames[i]));
    AddItem(m, text, kColumnCommands[i]);
  }
}

void ColorPairPane::ToggleColumn(int column)
{
  mView->SetColumnVisible(column, !mView->IsColumnVisible(column));
  mView->UpdateGeometry();
}

void ColorPairPane::ExecuteActionMenuItem(VelUI::VelUIMenuItem* item)
{
  if (!item)
    return;
  if (auto* session = dynamic_cast<ShowSessionMenuItem*>(item)) {
    session->Switch();
    return;
  }
  const unsigned int command = item->GetCommandID();
  if (command == kShowAllCommand) {
    Flip(ColorPairPaneContentBits::AllColorPairs);
    UpdateFilter();
  } else if (command == kHideUnselectedCommand) {
    ToggleHideUnselectedColorPairs();
  } else if (command == kHideIndirectCommand) {
    ToggleHideIndirectColorPairs();
  } else if (command == kHighlightColorCommand) {
    if (mHighlightColor)
      mHighlightColor();
  } else if (command == kZoomCommand) {
    if (mZoom) {
      mZoomActive = !mZoomActive;
      mZoomButton->UpdateSelectionState(mZoomActive ? VelUI::VelUIPaneImageToggleButton::kOn
                                                    : VelUI::VelUIPaneImageToggleButton::kOff);
    }
  } else if (command == kLoadCommand) {
    Load();
  } else if (command == kSaveCommand) {
    Save();
  } else if (command == kClearSessionsCommand) {
    AskToClearSessions();
  } else if (command == kRenameSessionCommand) {
    AskForNewSessionName();
  } else {
    for (int i = 0; i < 4; ++i)
      if (command == kColumnCommands[i])
        ToggleColumn(kDistanceColumn + i);
  }
}

void ColorPairPane::ShowAlert(const char* key)
{
  DoShowModalWindow(new VelUI::VelUIAlertWindow(775, 0, Text(key), Text("OK")));
}

void ColorPairPane::Load()
{
  if (!mLoad)
    return;
  ColorPairListModel* model = nullptr;
  bool keep = true;
  std::string sessionID;
  std::vector<std::string> sessionIDs;
  const bool loaded = mLoad(&model, keep, sessionID, sessionIDs);
  if (model || !keep)
    SetModel(model, sessionID, sessionIDs);
  if (!loaded)
    ShowAlert("COULD NOT LOAD COLOR PAIRS");
}

void ColorPairPane::Save()
{
  // The host may have withdrawn the service while the menu was open.
  if (mSave && !mSave())
    ShowAlert("COULD NOT SAVE COLOR PAIRS");
}

void ColorPairPane::AskToClearSessions()
{
  auto* alert = new VelUI::VelUIAlertWindow(
      776, kClearSessionsCommand,
      Text("COLOR PAIR DIALOG/WHEN THE SESSIONS ARE CLEARED IT IS NO LONGER POSSIBLE TO EDIT COLOR PAIRS. PROCEED ANYWAY?"),
      Text("OK"), Text("CANCEL"));
  DoShowModalWindow(alert);
}

void ColorPairPane::AskForNewSessionName()
{
  auto* window = new RenameSessionWindow(mSessionID, mSessionIDs);
  window->Pack();
  DoShowModalWindow(window);
}

void ColorPairPane::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* closed)
{
  if (closed && closed->GetModalModeKeyword() == kClearSessionsCommand) {
    auto* alert = dynamic_cast<VelUI::VelUIYesNoWindow*>(closed);
    if (alert && alert->GetAnswer() == VelUI::kAnswerYes && mSessionsClear)
      mSessionsClear();
  } else if (closed && closed->GetModalModeKeyword() == kRenameSessionCommand) {
    auto* window = dynamic_cast<RenameSessionWindow*>(closed);
    if (window && window->GetAnswer() == VelUI::kAnswerYes && window->GetNewName() != mSessionID && mSessionRename)
      mSessionRename(mSessionID, window->GetNewName());
  }
  VelUIPaneContaining::OnModalizerClosedSelf(closed);
}

// Messages ---------------------------------------------------------------------------------------

bool ColorPairPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                        VelSys::BroadcastParameter* parameter)
{
  auto from = [sender](const void* broadcaster) { return sender == broadcaster; };
  if (mTree && from(static_cast<const VelSys::Broadcaster*>(mTree.get()))) {
    if (message == kColorPairUpdateCompleteMessage)
      UpdateFilterMaps();
    else if (message == VelUI::kTreeModelChangedMessage)
      UpdateUpdateTrapsButtonEnabledState();
  } else if (from(static_cast<const VelSys::Broadcaster*>(mActionMenu))) {
    if (message == kSetupMenu) {
      if (auto* setup = dynamic_cast<VelUI::BroadcastSetupPopupMenuParameters*>(parameter)) {
        VelUI::VelUIPopupMenu& menu = setup->GetMenu();
        menu.Clear();
        FillActionMenu(menu);
      }
    } else if (message == kMenuChoice) {
      if (auto* chosen = dynamic_cast<VelUI::BroadcastPopupMenuItemParameter*>(parameter)) {
        VelUI::VelUIMenuItem* item = chosen->GetValue();
        const unsigned int command = item ? item->GetCommandID() : 0;
        ExecuteActionMenuItem(item);
        for (unsigned int columnCommand : kColumnCommands)
          if (command == columnCommand)
            return true; // the column commands end the handling here
      }
    }
  } else if (message == kUserValue && from(static_cast<const VelSys::Broadcaster*>(mSwapDirection))) {
    ModifySelectedEdges(&ColorPairPane::SwapDirection);
  } else if (message == kUserValue && from(static_cast<const VelSys::Broadcaster*>(mUpdateTraps))) {
    if (mUpdateTrapsFunction) {
      int32_t total = 0, visible = 0, value = 0;
      VelUI::VelUIPaneScrollBar* bar = mView->GetVerticalScrollBar();
      if (bar)
        bar->GetScrollBarInfo(total, visible, value);
      mUpdateTrapsFunction();
      if (bar)
        bar->SetScrollBarInfo(total, visible, value);
    }
  } else if (message == kUserValue && from(static_cast<const VelSys::Broadcaster*>(mZoomButton))) {
    if (mZoom) {
      mZoomActive = !mZoomActive;
      if (mZoomActive && !mView->GetSelection()->IsEmpty())
        mZoom();
    }
  } else if (message == kUserValue && from(static_cast<const VelSys::Broadcaster*>(mHideUnselected))) {
    ToggleHideUnselectedColorPairs();
  } else if (message == VelUI::kTreeSelectionChangedMessage &&
             from(static_cast<const VelSys::Broadcaster*>(mView->GetSelection()))) {
    TreeSelectionChanged();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI::ColorPairsUI
