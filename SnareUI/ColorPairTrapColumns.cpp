#include "SnareUI/ColorPairTrapColumns.h"
#include "SnareUI/ColorPairNumberColumns.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPanePopupListView.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include <algorithm>
#include <array>

namespace SnareUI {

using ChromaDuoLib::ColorPairs::ColorPairModel;
using ChromaDuoLib::ColorPairs::Property;
using VelSys::FourCC;

namespace {

constexpr unsigned long kUserValue = FourCC("pvlu");
constexpr unsigned long kSetupMenu = FourCC("pops");
constexpr unsigned long kMenuChoice = FourCC("pope");

// The pair a row shows; null for anything but a pair or hit row.
ColorPairModel* PairOf(VelUI::VelUIModel* row)
{
  if (auto* pair = dynamic_cast<ColorPairModelAdapter*>(row))
    return pair->GetColorPair();
  if (auto* hit = dynamic_cast<EdgeModelAdapter*>(row))
    return hit->GetColorPair();
  return nullptr;
}

// For each property, whether the row's hit (or, for a pair row, a hit not ignored) changed it.
template <std::size_t N>
std::array<bool, N> ModifiedFlags(VelUI::VelUIModel* row, const IgnoreTest& ignore, const Property (&properties)[N])
{
  std::array<bool, N> flags{};
  if (auto* hit = dynamic_cast<EdgeModelAdapter*>(row)) {
    for (std::size_t i = 0; i < N; ++i)
      flags[i] = hit->HasPropertyChanged(properties[i]);
  } else if (auto* pair = dynamic_cast<ColorPairModelAdapter*>(row)) {
    for (int h = 0; h < pair->GetCount(); ++h) {
      const EdgeModelAdapter* hit = pair->GetEdgeModel(h);
      if (ignore && ignore(hit))
        continue;
      for (std::size_t i = 0; i < N; ++i)
        flags[i] = flags[i] || hit->HasPropertyChanged(properties[i]);
      if (std::all_of(flags.begin(), flags.end(), [](bool f) { return f; }))
        break;
    }
  }
  return flags;
}

struct ShapeItem {
  int button; // 0 truncation, 1 caps, 2 corners
  const char* key;
  const char* image;
  unsigned int command;
  Property property;
  int value;
};
const ShapeItem kShapeItems[] = {
    {0, "EDGE TRUNCATE", "trunc_edge", FourCC("TrEd"), Property::Truncation, 0},
    {0, "CENTER TRUNCATE", "trunc_center", FourCC("TrCe"), Property::Truncation, 1},
    {1, "SQUARE CAPS", "caps_perpendicular", FourCC("CaPe"), Property::Caps, 0},
    {1, "ROUND CAPS", "caps_round", FourCC("CaRo"), Property::Caps, 1},
    {1, "OBJECT DEPENDENT CAPS", "caps_tangent", FourCC("CaTa"), Property::Caps, 2},
    {2, "ROUNDED CORNERS", "join_round", FourCC("JoRo"), Property::Corners, 0},
    {2, "MITERED CORNERS", "join_miter", FourCC("JoMi"), Property::Corners, 1},
    {2, "BEVELED CORNERS", "join_bevel", FourCC("JoBe"), Property::Corners, 2},
};

} // namespace

void SetModified(VelUI::VelUIPaneImageButton* button, const std::string& name, bool modified)
{
  button->SetImage(modified ? name + "_modified" : name, kImagePrefix);
}

// Traps -------------------------------------------------------------------------------------------

namespace {
struct TrapButton {
  const char* image;
  const char* tooltip;
  Property property;
};
const TrapButton kTrapButtons[3] = {{"NormalTrap", "REGULAR TRAP", Property::RegularTrap},
                                    {"PullbackTrap", "PULLBACK TRAP", Property::Pullback},
                                    {"ReverseTrap", "REVERSE TRAP", Property::Knockout}};
} // namespace

ColorPairTrapsPane::ColorPairTrapsPane(VelUI::VelUIPane* parent, IgnoreTest ignore, TrapPropertyCallback changed)
    : VelUIPaneContaining(parent, 0u), mIgnore(std::move(ignore)), mChanged(std::move(changed))
{
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 2);
  for (int i = 0; i < 3; ++i) {
    mButtons[i] = new VelUI::VelUIPaneImageToggleButton(this, 0u, kTrapButtons[i].image, kImagePrefix);
    mButtons[i]->SetTooltip(Localize(kTrapButtons[i].tooltip));
    layout->AddItem(mButtons[i], 1, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    mButtons[i]->AddListener(this);
  }
  SetLayout(layout);
}

ColorPairTrapsPane::~ColorPairTrapsPane() = default;

void ColorPairTrapsPane::SetModel(VelUI::VelUIModel* row)
{
  ColorPairModel* pair = PairOf(row);
  if (!row || !pair)
    return;
  mRow = row;
  const Property properties[3] = {Property::RegularTrap, Property::Pullback, Property::Knockout};
  const std::array<bool, 3> modified = ModifiedFlags(row, mIgnore, properties);
  const bool on[3] = {pair->IsRegularTrap(), pair->IsPullback(), pair->IsKnockout()};
  for (int i = 0; i < 3; ++i) {
    SetModified(mButtons[i], kTrapButtons[i].image, modified[static_cast<std::size_t>(i)]);
    mButtons[i]->UpdateSelectionState(on[i] ? VelUI::VelUIPaneImageToggleButton::kOn : VelUI::VelUIPaneImageToggleButton::kOff);
    mButtons[i]->SetEnabled(pair->CanModifyProperty(properties[i]));
  }
}

bool ColorPairTrapsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (message == kUserValue) {
    for (int i = 0; i < 3; ++i) {
      if (sender == static_cast<const VelSys::Broadcaster*>(mButtons[i]) && mChanged)
        mChanged(kTrapButtons[i].property, mButtons[i]->IsSelected());
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Shapes ------------------------------------------------------------------------------------------

ColorPairShapesPane::ColorPairShapesPane(VelUI::VelUIPane* parent, IgnoreTest ignore, ShapePropertyCallback changed)
    : VelUIPaneContaining(parent, 0u), mIgnore(std::move(ignore)), mChanged(std::move(changed))
{
  mTruncation = new VelUI::VelUIPaneImageMenuButton(this, 0u, "trunc_edge", kImagePrefix);
  mCorners = new VelUI::VelUIPaneImageMenuButton(this, 0u, "join_bevel", kImagePrefix);
  mCaps = new VelUI::VelUIPaneImageMenuButton(this, 0u, "caps_round", kImagePrefix);
  mImageNames[0] = "trunc_edge";
  mImageNames[1] = "caps_round";
  mImageNames[2] = "join_bevel";
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 3, 6);
  for (VelUI::VelUIPaneImageMenuButton* button : {mTruncation, mCaps, mCorners}) {
    button->DisableShowMenuDelay(true);
    layout->AddItem(button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    button->AddListener(this);
  }
  SetLayout(layout);
}

ColorPairShapesPane::~ColorPairShapesPane() = default;

void ColorPairShapesPane::SetModel(VelUI::VelUIModel* row)
{
  ColorPairModel* pair = PairOf(row);
  if (!row || !pair)
    return;
  mRow = row;
  const Property properties[3] = {Property::Truncation, Property::Caps, Property::Corners};
  const std::array<bool, 3> modified = ModifiedFlags(row, mIgnore, properties);
  Update(*pair, modified[0], modified[1], modified[2]);
}

void ColorPairShapesPane::Update(const ColorPairModel& pair, bool truncationModified, bool capsModified,
                                 bool cornersModified)
{
  static const char* const kCaps[] = {"perpendicular", "round", "tangent"};
  static const char* const kCorners[] = {"round", "miter", "bevel"};
  const int caps = static_cast<int>(pair.GetCaps());
  const int corners = static_cast<int>(pair.GetCorners());
  const std::string names[3] = {
      pair.GetTruncation() == ChromaDuoLib::ColorPairs::Truncation::OnCenter ? "trunc_center" : "trunc_edge",
      std::string("caps_") + (caps >= 0 && caps <= 2 ? kCaps[caps] : ""),
      std::string("join_") + (corners >= 0 && corners <= 2 ? kCorners[corners] : "")};
  const bool modified[3] = {truncationModified, capsModified, cornersModified};
  const Property properties[3] = {Property::Truncation, Property::Caps, Property::Corners};
  VelUI::VelUIPaneImageMenuButton* buttons[3] = {mTruncation, mCaps, mCorners};
  for (int i = 0; i < 3; ++i) {
    mImageNames[i] = modified[i] ? names[i] + "_modified" : names[i];
    SetModified(buttons[i], names[i], modified[i]);
    buttons[i]->SetEnabled(pair.CanModifyProperty(properties[i]));
  }
}

bool ColorPairShapesPane::CheckProperty(Property property, int value) const
{
  const ColorPairModel* pair = PairOf(mRow);
  if (!pair || !pair->HasProperty(property))
    return false;
  switch (property) {
  case Property::Truncation: return static_cast<int>(pair->GetTruncation()) == value;
  case Property::Caps: return static_cast<int>(pair->GetCaps()) == value;
  case Property::Corners: return static_cast<int>(pair->GetCorners()) == value;
  default: return false;
  }
}

bool ColorPairShapesPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  const VelUI::VelUIPaneImageMenuButton* buttons[3] = {mTruncation, mCaps, mCorners};
  const auto asking = std::find_if(std::begin(buttons), std::end(buttons), [sender](const VelUI::VelUIPaneImageMenuButton* b) {
    return sender == static_cast<const VelSys::Broadcaster*>(b);
  });
  if (asking != std::end(buttons)) {
    const int button = static_cast<int>(asking - std::begin(buttons));
    if (message == kSetupMenu) {
      if (auto* setup = dynamic_cast<VelUI::BroadcastSetupPopupMenuParameters*>(parameter)) {
        VelUI::VelUIPopupMenu& menu = setup->GetMenu();
        menu.Clear();
        for (const ShapeItem& item : kShapeItems) {
          if (item.button != button)
            continue;
          auto* entry = new VelUI::VelUIMenuItem(Localize(item.key), &menu, nullptr);
          entry->SetCommandID(item.command);
          entry->SetImage(item.image, kImagePrefix);
          entry->SetMark(CheckProperty(item.property, item.value) ? VelUI::VelUIMenuItem::kCheckMark : 0);
        }
      }
    } else if (message == kMenuChoice) {
      if (auto* chosen = dynamic_cast<VelUI::BroadcastPopupMenuItemParameter*>(parameter); chosen && chosen->GetValue()) {
        for (const ShapeItem& item : kShapeItems) {
          if (item.command == chosen->GetValue()->GetCommandID() && mChanged)
            mChanged(mRow, item.property, item.value);
        }
      }
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Pull-back ink -----------------------------------------------------------------------------------

ColorPairPullbackInkPane::ColorPairPullbackInkPane(VelUI::VelUIPane* parent, IgnoreTest ignore,
                                                   PullbackInkCallback changed)
    : VelUIPaneContaining(parent, 0u), mIgnore(std::move(ignore)), mChanged(std::move(changed))
{
  mPopup = new VelUI::VelUIPanePopup(this, 0u);
  mPopup->SetBordered(false);
  mPopup->Hide();
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  layout->AddItem(new VelUI::VelUIAreaLayout(7, 7), 0);
  layout->AddItem(mPopup, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  layout->AddItem(new VelUI::VelUIAreaLayout(7, 7), 0);
  SetLayout(layout);
  mPopup->AddListener(this);
}

ColorPairPullbackInkPane::~ColorPairPullbackInkPane() = default;

void ColorPairPullbackInkPane::SetModel(VelUI::VelUIModel* row)
{
  if (!row)
    return;
  mRow = row;
  if (ColorPairModel* pair = PairOf(row))
    UpdatePaneFromModel(*pair);
  else
    mPopup->Hide();
}

void ColorPairPullbackInkPane::UpdatePaneFromModel(const ColorPairModel& pair)
{
  mPopup->Clear();
  mInks.clear();
  if (!pair.IsPullback() || !pair.HasProperty(Property::PullbackInks)) {
    mPopup->Hide();
    return;
  }
  const std::vector<std::string> inks = pair.GetPullbackInks();
  std::vector<bool> marked(inks.size(), false);
  auto markAllBut = [&](const std::string& recorded) {
    for (std::size_t i = 0; i < inks.size(); ++i)
      marked[i] = marked[i] || inks[i] != recorded;
  };
  if (auto* hit = dynamic_cast<EdgeModelAdapter*>(mRow)) {
    if (hit->HasPropertyChanged(Property::PullbackInk))
      markAllBut(hit->GetOriginalPullbackInk());
  } else if (auto* pairRow = dynamic_cast<ColorPairModelAdapter*>(mRow)) {
    for (int h = 0; h < pairRow->GetCount(); ++h) {
      if (std::all_of(marked.begin(), marked.end(), [](bool m) { return m; }))
        break;
      const EdgeModelAdapter* hitRow = pairRow->GetEdgeModel(h);
      if ((mIgnore && mIgnore(hitRow)) || !hitRow->HasPropertyChanged(Property::PullbackInk))
        continue;
      markAllBut(hitRow->GetOriginalPullbackInk());
    }
  }
  const bool hasInk = pair.HasProperty(Property::PullbackInk);
  for (std::size_t i = 0; i < inks.size(); ++i) {
    Uni16String text = VelSys::Uni16StringFromUTF8(inks[i]);
    if (marked[i]) {
      Uni16String markedText = Localize("COLOR PAIR DIALOG/POSTFIX MODIFICATION MARK");
      VelSys::ReplaceAllSubstrings(markedText, VelSys::Uni16StringFromUTF8("__NORMAL_TEXT__"), text);
      text = markedText;
    }
    mPopup->AddString(text);
    mInks[text] = inks[i];
    if (hasInk && pair.GetPullbackInk() == inks[i])
      mPopup->SelectItem(mPopup->GetNumberOfItems() - 1);
  }
  // An ink the pair holds that none of the items names shows as an item of its own, so that the
  // popup does not show the first ink in its place; picking it gives the same ink back.
  if (hasInk && !pair.GetPullbackInk().empty() &&
      std::find(inks.begin(), inks.end(), pair.GetPullbackInk()) == inks.end()) {
    const Uni16String text = VelSys::Uni16StringFromUTF8(pair.GetPullbackInk());
    mPopup->AddString(text);
    mInks[text] = pair.GetPullbackInk();
    mPopup->SelectItem(mPopup->GetNumberOfItems() - 1);
  }
  mPopup->Show();
}

bool ColorPairPullbackInkPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                   VelSys::BroadcastParameter* parameter)
{
  if (message == kUserValue && sender == static_cast<const VelSys::Broadcaster*>(mPopup) && mChanged) {
    const int selected = mPopup->GetSelectedItem();
    std::string ink;
    if (selected >= 0 && selected < mPopup->GetNumberOfItems()) {
      auto found = mInks.find(mPopup->GetString(selected));
      if (found != mInks.end())
        ink = found->second;
    }
    mChanged(mRow, ink);
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Sorting -----------------------------------------------------------------------------------------

int ColorPairTrapComparator::TrapCode(const ColorPairModel& pair)
{
  int code = 0;
  if (pair.HasProperty(Property::RegularTrap) && pair.IsRegularTrap())
    code += 4;
  if (pair.HasProperty(Property::Pullback) && pair.IsPullback())
    code += 2;
  if (pair.HasProperty(Property::Knockout) && pair.IsKnockout())
    code += 1;
  return code;
}

bool ColorPairTrapComparator::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  auto* pairA = dynamic_cast<const ColorPairModelAdapter*>(&a);
  auto* pairB = dynamic_cast<const ColorPairModelAdapter*>(&b);
  if (pairA && pairB)
    return TrapCode(*pairA->GetColorPair()) < TrapCode(*pairB->GetColorPair());
  auto* hitA = dynamic_cast<const EdgeModelAdapter*>(&a);
  auto* hitB = dynamic_cast<const EdgeModelAdapter*>(&b);
  if (hitA && hitB)
    return HitRowsLess(*mView, *hitA, *hitB);
  return false;
}

} // namespace SnareUI
