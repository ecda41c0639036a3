/*
 * Builds a tab of popups, length fields and check boxes over one RuleSheet and keeps the two in
 * step. The constructor creates the models, puts the controls into grid cells that can be hidden,
 * loads the sheet and only then starts listening. From there data moves two ways: UpdateFromTicket
 * copies the sheet into models and controls, and ListenToMessageSelf writes edits back into the
 * sheet. UpdateEnabledStates derives from the sheet which cells are visible or enabled, then
 * refreshes the geometry and the folded section's summary.
 */
#include "SnareUI/DistanceAndDirectionPane.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/RangeLimiters.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"

namespace SnareUI::RuleSheetUI {

using RuleSheets::RuleSheet;
using VelSys::FourCC;

namespace {

// Message codes the listener tells apart: kModelChanged is handled for the models, kControlHit for
// the check boxes, kUserValue for the popups and kValue for the advanced section.
constexpr unsigned long kModelChanged = FourCC("modc");
constexpr unsigned long kControlHit = FourCC("phit");
constexpr unsigned long kUserValue = FourCC("pvlu");
constexpr unsigned long kValue = FourCC("pval");
// First command ID of each popup. An item's ID is this base plus the value stored in the sheet, so
// a selection turns into a stored value by subtraction, whatever its position in the list. The
// trapping popup has no constant here; its base is 0.
constexpr unsigned int kReverseDirectionBase = FourCC("RTrD");
constexpr unsigned int kImageTrappingBase = FourCC("ITrD");
constexpr unsigned int kPullbackBase = FourCC("PBMo");
constexpr unsigned int kInkSequenceBase = FourCC("TITI");
constexpr unsigned int kOvershootBase = FourCC("OSMo");

// A null key adds an empty string as a separator. It takes up an index like an item does, so
// stored value 1 can sit at index 2; callers must go by command ID, not by position.
VelUI::VelUIPanePopup* MakePopup(VelUI::VelUIPane* parent, std::initializer_list<std::pair<const char*, unsigned int>> items)
{
  auto* popup = new VelUI::VelUIPanePopup(parent, 0u);
  for (const auto& [key, value] : items)
    popup->AddString(key ? Localize(key) : Uni16String(), value);
  return popup;
}

// With kPullbackBase + 2 selected and kPullbackBase passed in, the result is 2. No selection (a
// negative index) gives 0, the value carried by the first item of each popup built here.
int SelectedValue(const VelUI::VelUIPanePopup* popup, unsigned int base)
{
  const int selected = popup->GetSelectedItem();
  return selected >= 0 ? static_cast<int>(popup->GetCommandID(selected) - base) : 0;
}

// Formatter and parser get the name of the length quantity, not a fixed unit, so the text follows
// the user's length unit while the model counts in millimetres. The model is only borrowed; the
// pane owns it and unbinds it in its destructor.
VelUI::VelUIPaneEditEntry* MakeLengthField(VelUI::VelUIPane* parent, UnitModelRangeLimiter* model)
{
  auto* field = new VelUI::VelUIPaneEditEntry(parent, 0u);
  field->SetConvertor(new LimitedStringConvertor(
      new VelUI::VelUIUnitModelFormatter(VelSys::GetLengthQuantityName(), 2),
      new VelUI::VelUIUnitModelParser(VelSys::GetLengthQuantityName())));
  field->SetPrototypeText(std::string("0.001mm"));
  field->SetModel(model);
  return field;
}

VelUI::VelUILayout* LeftAligned(VelUI::VelUIPane* pane)
{
  return new VelUI::VelUILeftAlignLayout(pane, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
}

} // namespace

DistanceAndDirectionPane::DistanceAndDirectionPane(VelUI::VelUIPane* parent, RuleSheet& ruleSheet,
                                                   std::function<void()> sizeChanged, ContextualMenuSetupFunction setup,
                                                   ContextualMenuExecuteFunction execute)
    : VelUIPaneContaining(parent, 0u), mRuleSheet(ruleSheet), mSizeChanged(std::move(sizeChanged))
{
  // Each model holds the sheet's value before its field first shows it: the value first shown is
  // the one a text typed as it showed it keeps.
  for (int d = 0; d < kDistanceCount; ++d) {
    auto& model = mDistanceModels[d];
    model = std::make_unique<UnitModelRangeLimiter>(new VelUI::VelUIPersistentUnitModel(VelSys::GetMillimeterUnit(), 0));
    model->SetMinimumValue(0.0);
    model->SetMaximumValue(kMaximumDistance);
    model->SetValue(GetDistance(d));
  }
  mInkDifferenceModel = std::make_unique<UnitModelRangeLimiter>(
      new VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), 0));
  mInkDifferenceModel->SetMinimumValue(0.0);
  // The sheet holds a fraction and the model a percentage, so 0.1 is handed over as 10. Unlike the
  // distances, this model gets no maximum here.
  mInkDifferenceModel->SetValue(mRuleSheet.GetMinimumInkDifference() * 100.0);

  // A control in its contextual-menu pane, in a grid cell that rows can hide.
  auto cell = [&](VelUI::VelUIPane* parentPane, RuleSheetDialogParameterID id, auto make) {
    auto* wrapper = new ContextualMenuPane(parentPane, id, setup, execute);
    auto* control = make(wrapper);
    wrapper->SetContent(LeftAligned(control));
    auto* layout = new VelUI::VelUIPaneLayout(wrapper, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    // ShowCell and IsCellShown find the layout by the control's pointer, so a control whose row
    // must be hidden has to be created through this lambda.
    mCells[control] = layout;
    return std::pair{control, layout};
  };
  auto label = [&](VelUI::VelUIPane* parentPane, RuleSheetDialogParameterID id, const char* key,
                   const VelUI::VelUIPane* control) {
    auto* layout = new VelUI::VelUIPaneLayout(new ContextualMenuPane(parentPane, id, setup, execute, Localize(key)),
                                              VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    // A label passed without its control is not registered, so ShowCell cannot reach it and it
    // stays visible in both trapping modes.
    if (control)
      mLabelCells[control] = layout;
    return layout;
  };

  // The upper block.
  auto* grid = new VelUI::VelUIGridLayout(2, 6, 0, 5);
  grid->SetColumnProportion(0, 0);
  // Registers label and control under the same control pointer, so one ShowCell call hides the
  // whole row. The six rows are not shown together: normal trapping hides row 3 and leaves five,
  // reverse trapping hides rows 2 and 5 and leaves four.
  auto row = [&](unsigned int index, RuleSheetDialogParameterID id, const char* key, auto make) {
    auto [control, layout] = cell(this, id, make);
    grid->SetItem(0, index, label(this, id, key, control));
    grid->SetItem(1, index, layout);
    return control;
  };
  mTrapping = row(0, kTrappingModeID, "TRAPPING:", [](VelUI::VelUIPane* p) {
    return MakePopup(p, {{"NORMAL TRAPPING", 0}, {"REVERSE TRAPPING", 1}});
  });
  mDistanceFields[kTrap] = row(1, kTrapDistanceID, "TRAPPING DISTANCE:", [&](VelUI::VelUIPane* p) {
    return MakeLengthField(p, mDistanceModels[kTrap].get());
  });
  mInkDifferenceField = row(2, kMinimumInkDifferenceID, "MINIMUM INK DIFFERENCE:", [&](VelUI::VelUIPane* p) {
    auto* field = new VelUI::VelUIPaneEditEntry(p, 0u);
    field->SetConvertor(new LimitedStringConvertor(
        new VelUI::VelUIUnitModelFormatter(VelSys::GetPercentageUnit(), 2, 2),
        new VelUI::VelUIUnitModelParser(VelSys::GetPercentageUnit())));
    field->SetPrototypeText(std::string("100.00%"));
    field->SetModel(mInkDifferenceModel.get());
    return field;
  });
  mReverseDirection = row(3, kReverseTrapDirectionID, "TRAPPING DIRECTION:", [](VelUI::VelUIPane* p) {
    return MakePopup(p, {{"TOWARD LIGHTEST COLOR", kReverseDirectionBase},
                         {"TOWARD DARKEST COLOR", kReverseDirectionBase + 1},
                         {"INTO BOTH COLORS", kReverseDirectionBase + 2}});
  });
  mImageTrapping = row(4, kImageTrapDirectionID, "IMAGE TRAPPING:", [](VelUI::VelUIPane* p) {
    return MakePopup(p, {{"AUTOMATIC", kImageTrappingBase},
                         {nullptr, 0},
                         {"ALWAYS TOWARD IMAGE", kImageTrappingBase + 1},
                         {"ALWAYS TOWARD LINE ART", kImageTrappingBase + 2}});
  });
  mPullback = row(5, kPullbackModeID, "PULL BACK:", [](VelUI::VelUIPane* p) {
    return MakePopup(p, {{"AUTOMATIC", kPullbackBase},
                         {nullptr, 0},
                         {"ONLY PULL BACK RICH BLACK", kPullbackBase + 1},
                         {"DO NOT PULL BACK", kPullbackBase + 2}});
  });

  // The advanced section.
  mAdvanced = new VelUI::VelUIPaneDisclosablePane(this, false);
  auto* title = new VelUI::VelUIPaneStaticText(mAdvanced, 0u, Localize("ADVANCED SETTINGS:"), VelUI::kTextAlignLeft);
  title->SetPrototypeText(std::string("advanced settings: also pullback light inks"));
  title->SetTruncateMode(VelUI::kTruncateEnd);
  mAdvanced->SetTitlePane(title);
  auto* advanced = new VelUI::VelUIPaneContaining(mAdvanced, 0u);
  auto* more = new VelUI::VelUIGridLayout(3, 12, 0, 5);
  more->SetColumnProportion(0, 0);
  more->SetColumnProportion(1, 0);
  // Heads a group of rows, so it has no contextual menu and no entry in mLabelCells. Hiding such a
  // label takes a layout pointer of its own, as with mPullbackLabelCell.
  auto plainLabel = [&](const char* key) {
    return new VelUI::VelUIPaneLabel(advanced, 0u, Localize(key));
  };
  auto box = [&](RuleSheetDialogParameterID id, const char* key) {
    return cell(advanced, id, [&](VelUI::VelUIPane* p) { return new VelUI::VelUIPaneCheckBox(p, 0u, Localize(key)); });
  };
  auto* distanceLabel = plainLabel("TRAPPING DISTANCE:");
  more->SetItem(0, 0, distanceLabel, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // The order here fills grid rows 0 to 3. A fifth entry would land on row 4, which the spacer
  // after the loop occupies, so the fixed row numbers below would have to move too.
  const struct {
    Distance distance;
    RuleSheetDialogParameterID id;
    const char* key;
  } distances[] = {{kBlack, kBlackDistanceID, "INTO BLACK"},
                   {kSpot, kSpotDistanceID, "INTO SPOT"},
                   {kImage, kImageDistanceID, "INTO IMAGE"},
                   {kPullback, kPullbackDistanceID, "PULL BACK"}};
  unsigned int line = 0;
  for (const auto& d : distances) {
    auto [check, checkCell] = box(d.id, d.key);
    // mHasBoxes[kTrap] is not filled and stays null, because the trap distance is not optional.
    // Loops over the boxes therefore start at kBlack.
    mHasBoxes[d.distance] = check;
    auto [field, fieldCell] = cell(advanced, d.id, [&](VelUI::VelUIPane* p) {
      return MakeLengthField(p, mDistanceModels[d.distance].get());
    });
    mDistanceFields[d.distance] = field;
    more->SetItem(1, line, checkCell);
    more->SetItem(2, line, fieldCell);
    ++line;
  }
  more->SetItemOnRange(0, 2, 4, 4, new VelUI::VelUIAreaLayout(15, 15));
  more->SetItem(0, 5, label(advanced, kDontTrapImageToImageID, "IMAGE TRAPPING:", nullptr));
  // The box is worded the opposite way to the stored flag, so both UpdateFromTicket and the
  // listener negate it: a flag of true shows a cleared box. The same holds for PULL BACK IMAGES
  // AND GRADIENTS.
  auto [imagesBox, imagesCell] = box(kDontTrapImageToImageID, "TRAP IMAGES TO IMAGES");
  mTrapImagesToImages = imagesBox;
  more->SetItemOnRange(1, 2, 5, 5, imagesCell);
  more->SetItemOnRange(0, 2, 6, 6, new VelUI::VelUIAreaLayout(15, 15));
  auto* pullbackLabel = plainLabel("PULL BACK:");
  mPullbackLabelCell = new VelUI::VelUIPaneLayout(pullbackLabel, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  more->SetItem(0, 7, mPullbackLabelCell);
  auto [lightBox, lightCell] = box(kAlsoPullbackLightInksID, "ALSO PULL BACK LIGHT INKS");
  mAlsoPullbackLightInks = lightBox;
  more->SetItemOnRange(1, 2, 7, 7, lightCell);
  auto [variableBox, variableCell] = box(kDontPullbackVariableID, "PULL BACK IMAGES AND GRADIENTS");
  mPullbackVariable = variableBox;
  more->SetItemOnRange(1, 2, 8, 8, variableCell);
  // Kept in a member, unlike the two spacers above, because rows 7 and 8 vanish in reverse
  // trapping and this one has to collapse with them.
  mPullbackSpacer = new VelUI::VelUIAreaLayout(15, 15);
  more->SetItemOnRange(0, 2, 9, 9, mPullbackSpacer);
  more->SetItem(0, 10, label(advanced, kTrapInksToInkSequenceID, "TRAP INKS SEQUENCE:", nullptr));
  auto [sequence, sequenceCell] = cell(advanced, kTrapInksToInkSequenceID, [](VelUI::VelUIPane* p) {
    return MakePopup(p, {{"ACCORDING TO OPAQUE INKS ONLY", kInkSequenceBase},
                         {"ACCORDING TO OPAQUE AND SPOT INKS", kInkSequenceBase + 1},
                         {"ACCORDING TO ALL INKS FROM TOP TO BOTTOM", kInkSequenceBase + 2},
                         {"ACCORDING TO ALL INKS FROM BOTTOM TO TOP", kInkSequenceBase + 3}});
  });
  mInkSequence = sequence;
  more->SetItemOnRange(1, 2, 10, 10, sequenceCell);
  more->SetItem(0, 11, label(advanced, kNonCompetingModeID, "OVERSHOOT MODE:", nullptr));
  auto [overshoot, overshootCell] = cell(advanced, kNonCompetingModeID, [](VelUI::VelUIPane* p) {
    return MakePopup(p, {{"ACCORDING RULES", kOvershootBase},
                         {nullptr, 0},
                         {"NEVER ON DARK AREAS", kOvershootBase + 1},
                         {"NEVER", kOvershootBase + 2}});
  });
  mOvershoot = overshoot;
  more->SetItemOnRange(1, 2, 11, 11, overshootCell);
  advanced->SetLayout(more);
  mAdvanced->SetView(advanced);

  auto* tab = new VelUI::VelUIBoxLayout(VelUI::kVertical, 15, 15);
  tab->AddItem(grid, 0);
  tab->AddItem(new VelUI::VelUIPaneDivider(this, 0u, VelUI::VelUIPaneDivider::kHorizontal), 0, VelUI::kSizeHintFill,
               VelUI::kSizeHintStandard);
  tab->AddItem(mAdvanced, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetLayout(tab);

  // Needs all controls, models and cells from above, and runs before the listeners are attached,
  // so that filling the controls is not taken for edits. It ends in a call to mSizeChanged, so the
  // owner's callback runs before this constructor has returned and must not count on already
  // holding a pointer to the pane.
  UpdateFromTicket();

  for (const VelSys::Broadcaster* broadcaster : std::initializer_list<const VelSys::Broadcaster*>{
           mTrapping, mReverseDirection, mImageTrapping, mPullback, mInkSequence, mOvershoot})
    broadcaster->AddListener(this);
  // The models are listened to, not the fields, so a value set by code, such as a distance that
  // follows the trap distance, reaches the sheet by the same path as a typed one.
  for (auto& model : mDistanceModels)
    model->AddListener(this);
  mInkDifferenceModel->AddListener(this);
  for (int d = kBlack; d < kDistanceCount; ++d)
    mHasBoxes[d]->AddListener(this);
  for (VelUI::VelUIPaneCheckBox* check : {mTrapImagesToImages, mAlsoPullbackLightInks, mPullbackVariable})
    check->AddListener(this);
  mAdvanced->AddListener(this);
  // The fields show their distances again in the user's new length unit.
  VelSys::QuantityManager::Instance()->AddListener(this);
}

// The fields still show the models: unbind them before the models go.
DistanceAndDirectionPane::~DistanceAndDirectionPane()
{
  VelSys::QuantityManager::Instance()->RemoveListener(this);
  // C++ destroys the members before the base class part, so the models held in unique_ptr go while
  // the fields can still refer to them.
  for (VelUI::VelUIPaneEditEntry* field : mDistanceFields)
    field->SetModel(nullptr);
  mInkDifferenceField->SetModel(nullptr);
}

// The trap distance takes the default case and counts as present, so it is not treated as one that
// follows another.
bool DistanceAndDirectionPane::HasDistance(int distance) const
{
  switch (distance) {
  case kBlack: return mRuleSheet.GetHasBlackDistance();
  case kSpot: return mRuleSheet.GetHasSpotDistance();
  case kImage: return mRuleSheet.GetHasImageDistance();
  case kPullback: return mRuleSheet.GetHasPullbackDistance();
  default: return true;
  }
}

void DistanceAndDirectionPane::SetHasDistance(int distance, bool value)
{
  switch (distance) {
  case kBlack: mRuleSheet.SetHasBlackDistance(value); break;
  case kSpot: mRuleSheet.SetHasSpotDistance(value); break;
  case kImage: mRuleSheet.SetHasImageDistance(value); break;
  case kPullback: mRuleSheet.SetHasPullbackDistance(value); break;
  default: break;
  }
}

// An index outside the four optional distances reads the trap distance, which lets the constructor
// loop over all the models from kTrap on.
double DistanceAndDirectionPane::GetDistance(int distance) const
{
  switch (distance) {
  case kBlack: return mRuleSheet.GetBlackDistance();
  case kSpot: return mRuleSheet.GetSpotDistance();
  case kImage: return mRuleSheet.GetImageDistance();
  case kPullback: return mRuleSheet.GetPullbackDistance();
  default: return mRuleSheet.GetTrapDistance();
  }
}

void DistanceAndDirectionPane::SetDistance(int distance, double value)
{
  switch (distance) {
  case kBlack: mRuleSheet.SetBlackDistance(value); break;
  case kSpot: mRuleSheet.SetSpotDistance(value); break;
  case kImage: mRuleSheet.SetImageDistance(value); break;
  case kPullback: mRuleSheet.SetPullbackDistance(value); break;
  default: mRuleSheet.SetTrapDistance(value); break;
  }
}

// Overwrites the contents of the sheet the tab was built with; a reference member cannot be bound
// to another sheet. When `other` is that same sheet, the copy is skipped and only the display is
// refreshed.
void DistanceAndDirectionPane::SetTicket(RuleSheet& other)
{
  if (&other != &mRuleSheet)
    mRuleSheet = other;
  UpdateFromTicket();
}

// The controls must be set before the closing UpdateEnabledStates call, because the summary title
// is built from what the popup, boxes and fields show, not from the sheet.
void DistanceAndDirectionPane::UpdateFromTicket()
{
  // Tells the listener that the trap model's change is a load. Without it, a sheet with a trap
  // distance of 0.1 and a switched-off black distance of 0.3 would have the 0.3 overwritten with
  // 0.1 before the loop below reads it.
  mUpdating = true;
  mDistanceModels[kTrap]->SetValue(mRuleSheet.GetTrapDistance());
  mInkDifferenceModel->SetValue(mRuleSheet.GetMinimumInkDifference() * 100.0);
  mImageTrapping->SelectStoredValue(kImageTrappingBase, static_cast<int32_t>(mRuleSheet.GetImageTrapDirection()));
  mReverseDirection->SelectStoredValue(kReverseDirectionBase, static_cast<int32_t>(mRuleSheet.GetReverseTrapDirection()));
  mPullback->SelectStoredValue(kPullbackBase, static_cast<int32_t>(mRuleSheet.GetPullbackMode()));
  for (int d = kBlack; d < kDistanceCount; ++d) {
    mHasBoxes[d]->SetSelectionState(HasDistance(d));
    mDistanceModels[d]->SetValue(GetDistance(d));
  }
  mTrapImagesToImages->SetSelectionState(!mRuleSheet.GetDontTrapImageToImage());
  mAlsoPullbackLightInks->SetSelectionState(mRuleSheet.GetAlsoPullbackLightInks());
  mPullbackVariable->SetSelectionState(!mRuleSheet.GetDontPullbackVariable());
  mOvershoot->SelectStoredValue(kOvershootBase, static_cast<int32_t>(mRuleSheet.GetNonCompetingMode()));
  mInkSequence->SelectStoredValue(kInkSequenceBase, static_cast<int32_t>(mRuleSheet.GetTrapInksToInkSequence()));
  mTrapping->SelectStoredValue(0, mRuleSheet.GetTrappingMode());
  mUpdating = false;
  UpdateEnabledStates();
}

// Switches the control's cell and, where one is registered, the label's cell. Using find instead
// of [] means an unknown pane is ignored and no null layout is inserted.
void DistanceAndDirectionPane::ShowCell(VelUI::VelUIPane* pane, bool shown)
{
  for (auto* cells : {&mCells, &mLabelCells}) {
    auto cell = cells->find(pane);
    if (cell != cells->end())
      cell->second->SetVisible(shown);
  }
}

// Looks only at the control's own cell, with which ShowCell also switches the label. A pane
// without a cell counts as not shown.
bool DistanceAndDirectionPane::IsCellShown(const VelUI::VelUIPane* pane) const
{
  auto cell = mCells.find(pane);
  return cell != mCells.end() && cell->second->IsVisible();
}

// Reads its conditions from the sheet. Visibility and enabled state come first, because the
// geometry depends on the visible cells and the title tests whether boxes are enabled;
// mSizeChanged comes last, so the owner is told once the tab is settled.
void DistanceAndDirectionPane::UpdateEnabledStates()
{
  const bool reverse = mRuleSheet.GetReverseTrapping();
  ShowCell(mInkDifferenceField, !reverse);
  ShowCell(mPullback, !reverse);
  ShowCell(mReverseDirection, reverse);
  ShowCell(mHasBoxes[kPullback], !reverse);
  ShowCell(mDistanceFields[kPullback], !reverse);
  ShowCell(mAlsoPullbackLightInks, !reverse);
  ShowCell(mPullbackVariable, !reverse);
  mPullbackLabelCell->SetVisible(!reverse);
  // With rows 7 and 8 hidden, the spacers of rows 6 and 9 would meet and leave a gap of 30 instead
  // of 15.
  mPullbackSpacer->SetStandardSize(reverse ? 0 : 15, reverse ? 0 : 15);

  const RuleSheet::PullbackMode mode = mRuleSheet.GetPullbackMode();
  // Under Allow both boxes are usable, under RichBlackOnly just the second, and otherwise neither.
  // A disabled box can still be checked, so the title code tests IsEnabled as well as IsSelected.
  mAlsoPullbackLightInks->SetEnabled(mode == RuleSheet::PullbackMode::Allow);
  mPullbackVariable->SetEnabled(mode == RuleSheet::PullbackMode::Allow || mode == RuleSheet::PullbackMode::RichBlackOnly);
  for (int d = kBlack; d < kDistanceCount; ++d)
    mDistanceFields[d]->SetEnabled(HasDistance(d));

  UpdateGeometry();
  UpdateAdvancedSectionTitle();
  mSizeChanged();
}

// Unfolded, the title is the bare heading; folded, it also lists settings hidden inside. With the
// black distance on and showing 0.1 mm, and images not trapped to images, it reads, in localized
// form, "ADVANCED SETTINGS: BLACK DISTANCE 0.1 mm, DO NOT TRAP IMAGES TO IMAGES".
void DistanceAndDirectionPane::UpdateAdvancedSectionTitle()
{
  Uni16String title = Localize("ADVANCED SETTINGS:");
  if (!mAdvanced->IsDisclosed()) {
    title += u' ';
    std::vector<Uni16String> parts;
    const Uni16String blank = VelSys::Uni16StringFromUTF8(" ");
    // No selection counts as not normal. The pull-back entries are then left out, matching their
    // cells, which are hidden in reverse trapping.
    const bool normal = mTrapping->GetSelectedItem() >= 0 && mTrapping->GetCommandID(mTrapping->GetSelectedItem()) == 0;
    const struct {
      Distance distance;
      const char* key;
    } distances[] = {{kBlack, "BLACK DISTANCE"}, {kSpot, "SPOT DISTANCE"}, {kImage, "IMAGE DISTANCE"},
                     {kPullback, "PULL BACK DISTANCE"}};
    for (const auto& d : distances) {
      // GetText quotes the distance as the field shows it, so the fields must be up to date before
      // the title is built.
      if (mHasBoxes[d.distance]->IsSelected() && (d.distance != kPullback || normal))
        parts.push_back(Localize(d.key) + blank + mDistanceFields[d.distance]->GetText());
    }
    if (!mTrapImagesToImages->IsSelected())
      parts.push_back(Localize("DO NOT TRAP IMAGES TO IMAGES"));
    if (normal && mAlsoPullbackLightInks->IsEnabled() && mAlsoPullbackLightInks->IsSelected())
      parts.push_back(Localize("ALSO PULL BACK LIGHT INKS"));
    if (normal && mPullbackVariable->IsEnabled() && mPullbackVariable->IsSelected())
      parts.push_back(Localize("PULL BACK IMAGES AND GRADIENTS"));
    for (std::size_t i = 0; i < parts.size(); ++i)
      title += (i ? VelSys::Uni16StringFromUTF8(", ") : Uni16String()) + parts[i];
  }
  mAdvanced->SetTitle(title);
}

bool DistanceAndDirectionPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                   VelSys::BroadcastParameter* parameter)
{
  using Sheet = RuleSheet;
  // Compares addresses through void*, which does no base-class adjustment. Callers therefore cast
  // to Broadcaster first: that base may sit at another address inside the control or model, and
  // the comparison would then miss the sender.
  auto is = [sender](const void* broadcaster) { return sender == broadcaster; };
  if (message == VelSys::kQuantityChangedMessage) {
    // The fields go first, because the title quotes their text and would otherwise still show the
    // old unit.
    for (VelUI::VelUIPaneEditEntry* field : mDistanceFields)
      field->Update();
    UpdateAdvancedSectionTitle();
  } else if (message == kModelChanged) {
    if (is(static_cast<const VelSys::Broadcaster*>(mDistanceModels[kTrap].get()))) {
      if (!mUpdating) {
        const double value = mDistanceModels[kTrap]->GetValue();
        // After this, each SetValue in the loop makes that distance's model report its own change,
        // and the last branch below stores it. If the trap distance becomes 0.2 while the spot box
        // is off, the spot distance becomes 0.2 too; a distance that is on keeps its value.
        mRuleSheet.SetTrapDistance(value);
        // An optional distance that is off follows the trap distance.
        for (int d = kBlack; d < kDistanceCount; ++d)
          if (!HasDistance(d))
            mDistanceModels[d]->SetValue(value);
      }
    } else if (is(static_cast<const VelSys::Broadcaster*>(mInkDifferenceModel.get()))) {
      // The refresh shows the fraction times 100; writing that back times 0.01 could change
      // the last bit of a stored value (0.1 would become 0.10000000000000002).
      if (mInkDifferenceModel->GetValue() != mRuleSheet.GetMinimumInkDifference() * 100.0)
        mRuleSheet.SetMinimumInkDifference(mInkDifferenceModel->GetValue() * 0.01);
    } else {
      for (int d = kBlack; d < kDistanceCount; ++d)
        if (is(static_cast<const VelSys::Broadcaster*>(mDistanceModels[d].get())))
          SetDistance(d, mDistanceModels[d]->GetValue());
    }
  } else if (message == kControlHit) {
    for (int d = kBlack; d < kDistanceCount; ++d)
      if (is(static_cast<const VelSys::Broadcaster*>(mHasBoxes[d])))
        SetHasDistance(d, mHasBoxes[d]->IsSelected());
    if (is(static_cast<const VelSys::Broadcaster*>(mTrapImagesToImages)))
      mRuleSheet.SetDontTrapImageToImage(!mTrapImagesToImages->IsSelected());
    else if (is(static_cast<const VelSys::Broadcaster*>(mAlsoPullbackLightInks)))
      mRuleSheet.SetAlsoPullbackLightInks(mAlsoPullbackLightInks->IsSelected());
    else if (is(static_cast<const VelSys::Broadcaster*>(mPullbackVariable)))
      mRuleSheet.SetDontPullbackVariable(!mPullbackVariable->IsSelected());
  } else if (message == kUserValue) {
    if (is(static_cast<const VelSys::Broadcaster*>(mTrapping))) {
      mRuleSheet.SetTrappingMode(SelectedValue(mTrapping, 0));
      // The trapping mode decides which rows are visible, so they are switched at once.
      UpdateEnabledStates();
    } else if (is(static_cast<const VelSys::Broadcaster*>(mReverseDirection))) {
      mRuleSheet.SetReverseTrapDirection(
          static_cast<Sheet::ReverseTrapDirection>(SelectedValue(mReverseDirection, kReverseDirectionBase)));
    } else if (is(static_cast<const VelSys::Broadcaster*>(mImageTrapping))) {
      mRuleSheet.SetImageTrapDirection(
          static_cast<Sheet::ImageTrapDirection>(SelectedValue(mImageTrapping, kImageTrappingBase)));
    } else if (is(static_cast<const VelSys::Broadcaster*>(mPullback))) {
      // The two boxes that depend on this mode get their enabled state from UpdateEnabledStates,
      // with the refresh that follows a sheet change.
      mRuleSheet.SetPullbackMode(static_cast<Sheet::PullbackMode>(SelectedValue(mPullback, kPullbackBase)));
    } else if (is(static_cast<const VelSys::Broadcaster*>(mInkSequence))) {
      mRuleSheet.SetTrapInksToInkSequence(
          static_cast<Sheet::InkSequenceMode>(SelectedValue(mInkSequence, kInkSequenceBase)));
    } else if (is(static_cast<const VelSys::Broadcaster*>(mOvershoot))) {
      mRuleSheet.SetNonCompetingMode(static_cast<Sheet::NonCompetingMode>(SelectedValue(mOvershoot, kOvershootBase)));
    }
  } else if (message == kValue && is(static_cast<const VelSys::Broadcaster*>(mAdvanced))) {
    // Folding changes the tab's height, so the geometry is settled before the owner is told. The
    // title changes too, since the summary appears only while folded.
    UpdateGeometry();
    mSizeChanged();
    UpdateAdvancedSectionTitle();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI::RuleSheetUI
