#include "SnareUI/ProcessingPane.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/RangeLimiters.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"

namespace SnareUI::RuleSheetUI {

using RuleSheets::RuleSheet;
using VelSys::FourCC;

namespace {

constexpr unsigned long kModelChanged = FourCC("modc");
constexpr unsigned long kControlHit = FourCC("phit");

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

std::unique_ptr<UnitModelRangeLimiter> MakeSizeModel()
{
  auto model = std::make_unique<UnitModelRangeLimiter>(new VelUI::VelUIPersistentUnitModel(VelSys::GetMillimeterUnit(), 0));
  model->SetMinimumValue(0.0);
  return model;
}

} // namespace

ProcessingPane::ProcessingPane(VelUI::VelUIPane* parent, RuleSheet& ruleSheet, RuleSheetDialogFlags flags,
                               ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute)
    : VelUIPaneContaining(parent, 0u), mRuleSheet(ruleSheet), mGroup(std::make_unique<VelUI::VelUIRadioButtonGroup>()),
      mSmallObjectModel(MakeSizeModel()), mGapModel(MakeSizeModel())
{
  // Held before the fields first show them: the values first shown are the ones a text typed as
  // they showed them keeps.
  mSmallObjectModel->SetValue(mRuleSheet.GetSmallObjectSize());
  mGapModel->SetValue(mRuleSheet.GetSmallGapSize());
  auto wrapped = [&](RuleSheetDialogParameterID id) { return new ContextualMenuPane(this, id, setup, execute); };
  auto fill = [](VelUI::VelUIGridLayout* grid, unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
    grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  };

  const bool showTrapLayers = flags.Test(RuleSheetDialogBits::ShowIgnoreTrapLayers);
  const bool showBitmaps = flags.Test(RuleSheetDialogBits::ShowIgnoreBitmaps);
  const unsigned int restrictions = (showTrapLayers ? 1 : 0) + (showBitmaps ? 1 : 0);
  auto* grid = new VelUI::VelUIGridLayout(2, 5 + restrictions + (restrictions ? 1 : 0), 15, 5);
  grid->SetColumnProportion(0, 0);

  fill(grid, 0, 0, new ContextualMenuPane(this, kColorPairHandlingID, setup, execute, Localize("COLOR PAIRS:")));
  const char* const handlings[] = {"EACH HIT CAN HAVE ITS OWN DECISION", "USE THE SAME DECISION FOR ALL HITS",
                                   "USE THE SAME DECISION FOR OBJECTS SMALLER THAN"};
  for (int i = 0; i < 3; ++i) {
    auto* pane = wrapped(kColorPairHandlingID);
    mHandling[i] = new VelUI::VelUIPaneRadioButton(pane, 0u, Localize(handlings[i]));
    mGroup->AddButton(mHandling[i]);
    if (i < 2) {
      pane->SetContent(new VelUI::VelUILeftAlignLayout(mHandling[i], 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard));
    } else {
      mSmallObjectField = MakeLengthField(pane, mSmallObjectModel.get());
      auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
      row->AddItem(mHandling[i], 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
      row->AddItem(new VelUI::VelUILeftAlignLayout(mSmallObjectField, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard),
                   1);
      pane->SetContent(row);
    }
    fill(grid, 1, static_cast<unsigned int>(i), pane);
  }
  grid->SetItem(1, 3, new VelUI::VelUIAreaLayout(15, 15));

  unsigned int row = 4;
  if (restrictions == 2)
    mRestrictionsLabel = new VelUI::VelUIPaneLabel(this, 0u, Localize("RESTRICTIONS:"));
  else if (restrictions == 1)
    mRestrictionsLabel = new ContextualMenuPane(this, showTrapLayers ? kIgnoreTrapLayersID : kIgnoreBitmapsID, setup,
                                                execute, Localize("RESTRICTIONS:"));
  if (mRestrictionsLabel)
    fill(grid, 0, row, mRestrictionsLabel);
  auto restriction = [&](RuleSheetDialogParameterID id, const char* key) {
    auto* pane = wrapped(id);
    auto* check = new VelUI::VelUIPaneCheckBox(pane, 0u, Localize(key));
    pane->SetContent(new VelUI::VelUILeftAlignLayout(check, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard));
    fill(grid, 1, row++, pane);
    return check;
  };
  if (showTrapLayers)
    mIgnoreTrapLayers = restriction(kIgnoreTrapLayersID, "IGNORE EXISTING TRAP LAYERS");
  if (showBitmaps)
    mIgnoreBitmaps = restriction(kIgnoreBitmapsID, "IGNORE BITMAPS");
  if (restrictions)
    grid->SetItem(1, row++, new VelUI::VelUIAreaLayout(15, 15));

  mSmallGapsRow = row;
  fill(grid, 0, row, new ContextualMenuPane(this, kCloseSmallGapsID, setup, execute, Localize("SMALL GAPS:")));
  auto* gaps = wrapped(kCloseSmallGapsID);
  mCloseSmallGaps = new VelUI::VelUIPaneCheckBox(gaps, 0u, Localize("CLOSE WHEN SMALLER THAN"));
  mGapField = MakeLengthField(gaps, mGapModel.get());
  auto* gapRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  gapRow->AddItem(mCloseSmallGaps, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  gapRow->AddItem(new VelUI::VelUILeftAlignLayout(mGapField, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard), 1);
  gaps->SetContent(gapRow);
  fill(grid, 1, row, gaps);
  SetLayout(grid);

  for (VelUI::VelUIPaneRadioButton* button : mHandling)
    button->AddListener(this);
  mSmallObjectModel->AddListener(this);
  if (mIgnoreTrapLayers)
    mIgnoreTrapLayers->AddListener(this);
  if (mIgnoreBitmaps)
    mIgnoreBitmaps->AddListener(this);
  mCloseSmallGaps->AddListener(this);
  mGapModel->AddListener(this);
  VelSys::QuantityManager::Instance()->AddListener(this);
}

ProcessingPane::~ProcessingPane()
{
  VelSys::QuantityManager::Instance()->RemoveListener(this);
  for (VelUI::VelUIPaneRadioButton* button : mHandling)
    mGroup->RemoveButton(button);
  mSmallObjectField->SetModel(nullptr);
  mGapField->SetModel(nullptr);
}

void ProcessingPane::SetTicket(RuleSheet& other)
{
  if (&other != &mRuleSheet)
    mRuleSheet = other;
  UpdateFromTicket();
}

void ProcessingPane::UpdateFromTicket()
{
  const RuleSheet::ColorPairHandling handling = mRuleSheet.GetColorPairHandling();
  const int selected = handling == RuleSheet::ColorPairHandling::Same ? 1
                       : handling == RuleSheet::ColorPairHandling::Different ? 0
                                                                             : 2;
  if (!mHandling[selected]->IsSelected())
    mHandling[selected]->Select();
  mSmallObjectModel->SetValue(mRuleSheet.GetSmallObjectSize());
  if (mIgnoreTrapLayers)
    mIgnoreTrapLayers->SetSelectionState(!mRuleSheet.GetIgnoreTrapLayers());
  if (mIgnoreBitmaps)
    mIgnoreBitmaps->SetSelectionState(mRuleSheet.GetIgnoreBitmaps());
  mCloseSmallGaps->SetSelectionState(mRuleSheet.GetCloseSmallGaps());
  mGapModel->SetValue(mRuleSheet.GetSmallGapSize());
  mSmallObjectField->SetEnabled(selected == 2);
  mGapField->SetEnabled(mRuleSheet.GetCloseSmallGaps());
}

bool ProcessingPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                         VelSys::BroadcastParameter* parameter)
{
  auto is = [sender](const void* broadcaster) { return sender == broadcaster; };
  if (message == VelSys::kQuantityChangedMessage) {
    mSmallObjectField->Update();
    mGapField->Update();
  } else if (message == kModelChanged) {
    if (is(static_cast<const VelSys::Broadcaster*>(mSmallObjectModel.get())))
      mRuleSheet.SetSmallObjectSize(mSmallObjectModel->GetValue());
    else if (is(static_cast<const VelSys::Broadcaster*>(mGapModel.get())))
      mRuleSheet.SetSmallGapSize(mGapModel->GetValue());
  } else if (message == kControlHit) {
    if (is(static_cast<const VelSys::Broadcaster*>(mHandling[0]))) {
      mRuleSheet.SetColorPairHandling(RuleSheet::ColorPairHandling::Different);
    } else if (is(static_cast<const VelSys::Broadcaster*>(mHandling[1]))) {
      mRuleSheet.SetColorPairHandling(RuleSheet::ColorPairHandling::Same);
      mSmallObjectField->SetEnabled(false);
    } else if (is(static_cast<const VelSys::Broadcaster*>(mHandling[2]))) {
      mRuleSheet.SetColorPairHandling(RuleSheet::ColorPairHandling::Small);
      mSmallObjectField->SetEnabled(true);
    } else if (mIgnoreTrapLayers && is(static_cast<const VelSys::Broadcaster*>(mIgnoreTrapLayers))) {
      mRuleSheet.SetIgnoreTrapLayers(!mIgnoreTrapLayers->IsSelected());
    } else if (mIgnoreBitmaps && is(static_cast<const VelSys::Broadcaster*>(mIgnoreBitmaps))) {
      mRuleSheet.SetIgnoreBitmaps(mIgnoreBitmaps->IsSelected());
    } else if (is(static_cast<const VelSys::Broadcaster*>(mCloseSmallGaps))) {
      mRuleSheet.SetCloseSmallGaps(mCloseSmallGaps->IsSelected());
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI::RuleSheetUI
