/*
 * Builds the tab for trap colour and shape settings and keeps its controls in step with a rule
 * sheet. The constructor creates models, controls and layouts, loads the sheet's values and only
 * then starts to listen. From there data flows two ways: UpdateFromTicket copies the sheet into
 * the controls, and ListenToMessageSelf writes a changed control back to the sheet. Enabled states
 * and visibility follow from the sheet, while the title of the advanced section follows from the
 * controls, so the controls have to be loaded before the title is built.
 */
#include "SnareUI/ColorAndShapePane.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/RangeLimiters.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Unit.h"

namespace SnareUI::RuleSheetUI {

using VelSys::FourCC;
using VelUI::VelUIPaneSegmentedButton;

namespace {

// Each kind of sender is matched with one message: the two number models with the first, segmented
// buttons and the check box with the second, the popup with the third and the advanced section
// with the fourth. A new control needs the right pairing in ListenToMessageSelf or its changes are
// ignored.
constexpr unsigned long kModelChanged = FourCC("modc");
constexpr unsigned long kControlHit = FourCC("phit");
constexpr unsigned long kUserValue = FourCC("pvlu");
constexpr unsigned long kValue = FourCC("pval");
// The image trap colour items carry this code plus the rule sheet's value.
constexpr unsigned int kImageTrapTypeBase = FourCC("ITTy");
constexpr const char* kSegmentImages = "trapX";

// The tooltip is a key for Localize, not the text shown.
struct Segment {
  const char* image;
  const char* tooltip;
};

// Segments are numbered in the order of the list, and the code that loads and reads the buttons
// relies on these numbers. Reordering a list therefore means changing UpdateFromTicket and
// ListenToMessageSelf too.
VelUIPaneSegmentedButton* MakeSegments(VelUI::VelUIPane* parent, std::initializer_list<Segment> segments)
{
  auto* button = new VelUIPaneSegmentedButton(parent, 0u);
  button->SetNumberOfSegments(static_cast<int>(segments.size()));
  int index = 0;
  for (const Segment& segment : segments) {
    button->SetImage(index, segment.image, kSegmentImages);
    button->SetTooltip(index, Localize(segment.tooltip));
    button->SetBehavior(index, VelUIPaneSegmentedButton::kSelectOne);
    ++index;
  }
  return button;
}

// Truncation buttons: segment 0 is on centre, segment 1 on edge.
VelUIPaneSegmentedButton* MakeTruncationSegments(VelUI::VelUIPane* parent)
{
  return MakeSegments(parent, {{"trunc_center", "ON CENTER"}, {"trunc_edge", "ON EDGE"}});
}

// Sets every segment explicitly, so the earlier choice is cleared: Press(mCaps, 1, 3) gives off,
// on, off. The count must equal the button's number of segments.
void Press(VelUIPaneSegmentedButton* button, int segment, int count)
{
  for (int i = 0; i < count; ++i)
    button->Set(i, i == segment);
}

// Wraps a control at its standard size, for use inside cells that are themselves stretched to
// fill.
VelUI::VelUILayout* LeftAligned(VelUI::VelUIPane* pane, unsigned int border)
{
  return new VelUI::VelUILeftAlignLayout(pane, border, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
}

} // namespace

ColorAndShapePane::ColorAndShapePane(VelUI::VelUIPane* parent, RuleSheets::RuleSheet& ruleSheet,
                                     std::function<void()> relayout, ContextualMenuSetupFunction setup,
                                     ContextualMenuExecuteFunction execute)
    : VelUIPaneContaining(parent, 0u), mRuleSheet(ruleSheet), mRelayout(std::move(relayout))
{
  // The label gets the same parameter ID and menu functions as the control beside it, so both
  // offer the menu for the same setting. It captures the constructor's arguments by reference and
  // must not be kept beyond it.
  auto labelled = [&](RuleSheetDialogParameterID id, const char* key) {
    return new ContextualMenuPane(this, id, setup, execute, Localize(key));
  };

  // 1. Intensity, in percent.
  mIntensityModel = std::make_unique<UnitModelRangeLimiter>(
      new VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), 0.0));
  // The sheet stores a fraction and the model counts percent, so the default opacity 1.0 appears
  // as 100. The limits are in place before the first value arrives.
  mIntensityModel->SetMinimumValue(0.0);
  mIntensityModel->SetMaximumValue(100.0);
  // Held before the field first shows it: the value first shown is the one a text typed as it
  // showed it keeps.
  mIntensityModel->SetValue(mRuleSheet.GetOpacity() * 100.0);
  auto* intensityPane = new ContextualMenuPane(this, kTrapColorIntensityID, setup, execute);
  mIntensityField = new VelUI::VelUIPaneEditEntry(intensityPane, 0u);
  mIntensityField->SetConvertor(new LimitedStringConvertor(
      new VelUI::VelUIUnitModelFormatter(VelSys::GetPercentageUnit(), 2, 2),
      new VelUI::VelUIUnitModelParser(VelSys::GetPercentageUnit())));
  mIntensityField->SetPrototypeText(std::string("100.00%"));
  intensityPane->SetContent(LeftAligned(mIntensityField, 0));
  mIntensityField->SetModel(mIntensityModel.get());

  // 2. Image trap colour.
  auto* imageTrapPane = new ContextualMenuPane(this, kImageTrapColorID, setup, execute);
  mImageTrapPopup = new VelUI::VelUIPanePopup(imageTrapPane, 0u);
  // The added number is the enum value itself: choosing the second entry gives base + 1, and the
  // listener subtracts the base to get 1 back. The texts can change freely, but these numbers must
  // keep matching ImageTrapType.
  mImageTrapPopup->AddString(Localize("USE ORIGINAL IMAGE DATA"), kImageTrapTypeBase + 0);
  mImageTrapPopup->AddString(Localize("EXTEND IMAGE DATA"), kImageTrapTypeBase + 1);
  mImageTrapPopup->AddString(Localize("USE AN APPROXIMATE FLAT COLOR"), kImageTrapTypeBase + 2);
  imageTrapPane->SetContent(LeftAligned(mImageTrapPopup, 1));

  // 3. Truncation.
  auto* truncationPane = new ContextualMenuPane(this, kTruncationID, setup, execute);
  mTruncation = MakeTruncationSegments(truncationPane);
  truncationPane->SetContent(LeftAligned(mTruncation, 0));

  // 4. End caps: segment n is caps value n.
  auto* capsPane = new ContextualMenuPane(this, kEndCapsID, setup, execute);
  mCaps = MakeSegments(capsPane, {{"caps_perpendicular", "SQUARE"},
                                  {"caps_round", "ROUND"},
                                  {"caps_tangent", "OBJECT DEPENDENT"}});
  capsPane->SetContent(LeftAligned(mCaps, 0));

  // 5. Corners: segment 0 rounded, 1 bevelled, 2 mitered.
  auto* cornersPane = new ContextualMenuPane(this, kTrapCornersID, setup, execute);
  mCorners = MakeSegments(cornersPane, {{"join_round", "ROUND"}, {"join_bevel", "BEVELED"}, {"join_miter", "MITERED"}});

  // 6. Miter limit.
  mMiterModel = std::make_unique<DoubleModelRangeLimiter>(new VelUI::VelUIPersistentDoubleModel(mRuleSheet.GetMiterLimit()));
  mMiterModel->SetMinimumValue(0.0);
  // Placed inside the corners pane, so the miter limit shares the context menu of the corner
  // buttons.
  mMiterField = new VelUI::VelUIPaneEditEntry(cornersPane, 0u);
  mMiterField->SetConvertor(new LimitedStringConvertor(new VelUI::VelUIDoubleModelFormatter(1, 0),
                                                                   new VelUI::VelUIDoubleModelParser(), 1));
  // A sample text and not an upper limit; the only bound set on this model is the minimum of 0.
  mMiterField->SetPrototypeText(std::string("500.00"));
  mMiterField->SetModel(mMiterModel.get());

  // 7. Advanced section.
  mAdvanced = new VelUI::VelUIPaneDisclosablePane(this, false);
  mAdvanced->SetTitle(Localize("ADVANCED SETTINGS:"));
  auto* advancedContent = new VelUI::VelUIPaneContaining(mAdvanced, 0u);
  // The check box, the truncation buttons and the row's label all use kBlackTruncationID, because
  // the flag and its value are treated as one setting.
  auto* intoBlackPane = new ContextualMenuPane(advancedContent, kBlackTruncationID, setup, execute);
  mIntoBlack = new VelUI::VelUIPaneCheckBox(intoBlackPane, 0u, Localize("INTO BLACK"));
  intoBlackPane->SetContent(mIntoBlack);
  auto* blackTruncationPane = new ContextualMenuPane(advancedContent, kBlackTruncationID, setup, execute);
  mBlackTruncation = MakeTruncationSegments(blackTruncationPane);
  blackTruncationPane->SetContent(LeftAligned(mBlackTruncation, 0));

  // 8. The corners row.
  auto* cornersRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  cornersRow->AddItem(mCorners, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  cornersRow->AddItem(LeftAligned(mMiterField, 1), 1);
  // Set this late because the row needs both the corner buttons and the miter field, while the
  // other panes hold a single control.
  cornersPane->SetContent(cornersRow);

  // 9. The main grid.
  auto* grid = new VelUI::VelUIGridLayout(2, 6, 1, 5);
  grid->SetColumnProportion(0, 0);
  auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
    grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  };
  place(0, 0, labelled(kTrapColorIntensityID, "TRAP COLOR INTENSITY:"));
  place(1, 0, intensityPane);
  place(0, 1, labelled(kImageTrapColorID, "IMAGE TRAP COLOR:"));
  place(1, 1, imageTrapPane);
  // Row 2 is just a gap between the colour settings above it and the shape settings below.
  grid->SetItem(0, 2, new VelUI::VelUIAreaLayout(15, 15));
  place(0, 3, labelled(kTruncationID, "TRUNCATE TRAPS:"));
  place(1, 3, truncationPane);
  place(0, 4, labelled(kEndCapsID, "END CAPS:"));
  place(1, 4, capsPane);
  place(0, 5, labelled(kTrapCornersID, "TRAP CORNERS:"));
  place(1, 5, cornersPane);

  // 10. The advanced content.
  auto* advancedRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  advancedRow->AddItem(new ContextualMenuPane(advancedContent, kBlackTruncationID, setup, execute,
                                              Localize("TRUNCATE TRAPS:")),
                       0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  advancedRow->AddItem(intoBlackPane, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  advancedRow->AddItem(blackTruncationPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  advancedContent->SetLayout(advancedRow);
  mAdvanced->SetView(advancedContent);

  // 11. The tab.
  auto* tab = new VelUI::VelUIBoxLayout(VelUI::kVertical, 15, 15);
  tab->AddItem(grid, 0);
  tab->AddItem(new VelUI::VelUIPaneDivider(this, 0u, VelUI::VelUIPaneDivider::kHorizontal), 0, VelUI::kSizeHintFill,
               VelUI::kSizeHintStandard);
  tab->AddItem(mAdvanced, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetLayout(tab);

  // Runs before any listener is added, so loading the values cannot come back as edits and write
  // to the sheet. It touches all the controls, which must exist by now, and it calls mRelayout, so
  // the function passed in has to be callable while this pane is still being constructed.
  UpdateFromTicket();

  // Each of these senders has its own branch in ListenToMessageSelf; without the registration here
  // that branch would not be reached.
  mIntensityModel->AddListener(this);
  mImageTrapPopup->AddListener(this);
  mTruncation->AddListener(this);
  mCaps->AddListener(this);
  mCorners->AddListener(this);
  mMiterModel->AddListener(this);
  mAdvanced->AddListener(this);
  mIntoBlack->AddListener(this);
  mBlackTruncation->AddListener(this);
}

// The fields still show the models: unbind them before the models go.
ColorAndShapePane::~ColorAndShapePane()
{
  mMiterField->SetModel(nullptr);
  mIntensityField->SetModel(nullptr);
  mMiterModel.reset();
  mIntensityModel.reset();
}

// Copies the contents of the other sheet into mRuleSheet, which remains the same object, and then
// reloads the controls because they still show the old values.
void ColorAndShapePane::SetTicket(RuleSheets::RuleSheet& other)
{
  mRuleSheet = other;
  UpdateFromTicket();
}

void ColorAndShapePane::UpdateFromTicket()
{
  mIntensityModel->SetValue(mRuleSheet.GetOpacity() * 100.0);
  mImageTrapPopup->SelectStoredValue(kImageTrapTypeBase, static_cast<int32_t>(mRuleSheet.GetImageTrapType()));
  // Any value other than OnEdge is shown as on centre; the sheet keeps what it holds.
  Press(mTruncation, mRuleSheet.GetTruncation() == RuleSheets::Truncation::OnEdge ? 1 : 0, 2);
  switch (mRuleSheet.GetCaps()) {
  case RuleSheets::Caps::Round: Press(mCaps, 1, 3); break;
  case RuleSheets::Caps::Perpendicular: Press(mCaps, 0, 3); break;
  // Catches Tangential and also a stored number that matches no enum value, so one segment is
  // always pressed.
  default: Press(mCaps, 2, 3); break;
  }
  switch (mRuleSheet.GetCorners()) {
  case RuleSheets::Corners::Mitered: Press(mCorners, 2, 3); break;
  case RuleSheets::Corners::Rounded: Press(mCorners, 0, 3); break;
  // Bevelled corners and unknown values end up here, on the middle segment.
  default: Press(mCorners, 1, 3); break;
  }
  mMiterModel->SetValue(mRuleSheet.GetMiterLimit());
  mIntoBlack->SetSelectionState(mRuleSheet.GetHasBlackTruncation());
  Press(mBlackTruncation, mRuleSheet.GetBlackTruncation() != RuleSheets::Truncation::OnEdge ? 0 : 1, 2);
  // Comes last because the section title it rebuilds reads the check box and the black truncation
  // buttons, not the sheet.
  UpdateEnabledStates();
}

// Derives the state of dependent controls from the sheet, so a caller has to store a new value
// there first. The image trap colour is unavailable with reverse trapping, and the black
// truncation buttons follow their flag but keep showing the stored choice while disabled.
void ColorAndShapePane::UpdateEnabledStates()
{
  mImageTrapPopup->SetEnabled(!mRuleSheet.GetReverseTrapping());
  // The field disappears instead of being greyed out, which changes the space needed; hence the
  // geometry update and the call to mRelayout below.
  mMiterField->SetVisible(mRuleSheet.GetCorners() == RuleSheets::Corners::Mitered);
  const bool blackTruncation = mRuleSheet.GetHasBlackTruncation();
  mBlackTruncation->SetEnabled(0, blackTruncation);
  mBlackTruncation->SetEnabled(1, blackTruncation);
  UpdateGeometry();
  UpdateAdvancedSectionTitle();
  mRelayout();
}

void ColorAndShapePane::UpdateAdvancedSectionTitle()
{
  Uni16String title = Localize("ADVANCED SETTINGS:");
  // Only the closed section needs a summary, since the open one shows the controls. With the check
  // box on and segment 1 pressed, the heading is followed by a space and the text for truncation
  // on edge.
  if (!mAdvanced->IsDisclosed()) {
    title += u' ';
    if (mIntoBlack->IsSelected())
      title += Localize(mBlackTruncation->IsSet(1) ? "BLACK TRAPS TRUNCATED ON EDGE" : "BLACK TRAPS TRUNCATED ON CENTER");
  }
  mAdvanced->SetTitle(title);
}

// Finds the branch by message and sender together, as several controls send the same message. The
// branches write to the sheet without refreshing dependent controls; that is the job of
// UpdateEnabledStates. Handled messages are passed on to the base class as well.
bool ColorAndShapePane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  using namespace RuleSheets;
  // Compares plain addresses, so callers cast to Broadcaster first: with several base classes, the
  // Broadcaster part can lie at a different address than the object, and an uncast pointer would
  // then never match.
  auto is = [sender](const void* broadcaster) { return sender == broadcaster; };
  if (message == kModelChanged && is(static_cast<const VelSys::Broadcaster*>(mIntensityModel.get()))) {
    // Only a new value: the shown percentage written back could change the stored fraction's
    // last bit.
    if (mIntensityModel->GetValue() != mRuleSheet.GetOpacity() * 100.0)
      mRuleSheet.SetOpacity(mIntensityModel->GetValue() * 0.01);
  } else if (message == kModelChanged && is(static_cast<const VelSys::Broadcaster*>(mMiterModel.get()))) {
    // Needs no comparison first, unlike the intensity, because the value is stored in the unit in
    // which it is shown and no rounding comes between.
    mRuleSheet.SetMiterLimit(mMiterModel->GetValue());
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mTruncation))) {
    mRuleSheet.SetTruncation(mTruncation->IsSet(1) ? Truncation::OnEdge : Truncation::OnCenter);
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mCaps))) {
    mRuleSheet.SetCaps(mCaps->IsSet(0) ? Caps::Perpendicular : mCaps->IsSet(1) ? Caps::Round : Caps::Tangential);
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mCorners))) {
    // Segment 1 is the remaining case, so bevelled is also stored if no segment is pressed.
    mRuleSheet.SetCorners(mCorners->IsSet(0) ? Corners::Rounded : mCorners->IsSet(2) ? Corners::Mitered : Corners::Beveled);
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mIntoBlack))) {
    // Changes the flag alone; the chosen black truncation stays in the sheet and applies again
    // when the box is ticked later.
    mRuleSheet.SetHasBlackTruncation(mIntoBlack->IsSelected());
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mBlackTruncation))) {
    mRuleSheet.SetBlackTruncation(mBlackTruncation->IsSet(1) ? Truncation::OnEdge : Truncation::OnCenter);
  } else if (message == kUserValue && is(static_cast<const VelSys::Broadcaster*>(mImageTrapPopup))) {
    const int selected = mImageTrapPopup->GetSelectedItem();
    // A negative index means that no entry is selected, and the sheet then keeps its value.
    if (selected >= 0)
      mRuleSheet.SetImageTrapType(
          static_cast<RuleSheet::ImageTrapType>(mImageTrapPopup->GetCommandID(selected) - kImageTrapTypeBase));
  } else if (message == kValue && is(static_cast<const VelSys::Broadcaster*>(mAdvanced))) {
    // Opening or closing the section changes its height and its title but no setting, so nothing
    // is written to the sheet here.
    UpdateGeometry();
    mRelayout();
    UpdateAdvancedSectionTitle();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI::RuleSheetUI
