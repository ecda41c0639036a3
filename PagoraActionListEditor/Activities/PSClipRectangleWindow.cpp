/*
 * Lets the user choose one of three clipping modes and edit the values that belong to it. The
 * mode, the box, the sizes and the lock go straight into the caller's clip record, while the four
 * tile numbers live in mModels until YesSelf copies them. Messages from the radios and the models
 * arrive in ListenToMessageSelf, which stores the mode, enables the matching controls and holds
 * each tile position to its count. RestoreSelf undoes the direct writes from a copy taken at
 * opening.
 */
#include "Activities/PSClipRectangleWindow.h"

#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIDoubleModelArithmeticParser.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIIntModelArithmeticParser.h"

#include <cmath>
#include <optional>
#include <string>

namespace HalixUI {

namespace {

using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

// An edit entry over one of the dialog's int models.
class ClipEntry : public Halix::PaneEditEntry {
public:
  // The entry points at a model inside the window, so the window's destructor has to detach it.
  // The convertor's casts hold because the parameter admits nothing but an int model.
  ClipEntry(VelUI::VelUIPane* parent, VelUI::VelUIIntModel& model, Halix::ParameterLinkModel* link)
    : Halix::PaneEditEntry(parent, link, kModeNormal)
  {
    SetValidator(new PSClipRectangleWindow::ClipValidator);
    SetConvertor(new PSClipRectangleWindow::ClipConvertor);
    SetModel(&model);
  }
};

// Box values in the order of the items; "TRIMBOX" comes before "ARTBOX".
struct BoxItem {
  const char* key;
  int value;
};
// The value is kept with each name because the position would not do: the fourth item carries 4,
// the number that the clip record's own table gives to TrimBox.
constexpr BoxItem kBoxItems[] = {{"MEDIABOX", 0}, {"CROPBOX", 1}, {"BLEEDBOX", 2},
                                 {"TRIMBOX", 4},  {"ARTBOX", 3},  {"CURRENT", 99}};

// The typed count: a whole-number calculation, blanks around it allowed; none for a text that is
// no such calculation ("7x", "2.5", a number beyond the int range).
std::optional<int> TypedCount(const Uni16String& text)
{
  // Sets no lower limit: a typed 0 yields 0 here, and Validate is what holds it to at least 1.
  return VelUI::VelUIIntModelArithmeticParser::Evaluate(VelSys::Trim(text));
}

// Counts and positions start at 1.
const VelUI::VelUIValueLimits kCountLimits{1.0, std::nullopt, false, 0, ""};

} // namespace

// Incomplete, never invalid: the field keeps what is typed and refuses it only when accepted.
int PSClipRectangleWindow::ClipValidator::Validate(const Uni16String& text)
{
  const std::optional<int> count = TypedCount(text);
  return count && *count >= 1 ? kAcceptable : kIncomplete;
}

VelUI::VelUITextRefusal PSClipRectangleWindow::ClipValidator::ExplainRefusal(const Uni16String&) const
{
  return VelUI::OutOfRange(kCountLimits);
}

Uni16String PSClipRectangleWindow::ClipConvertor::GetString(const VelUI::VelUIModel& model) const
{
  return VelSys::SInt32ToUni16String(static_cast<const VelUI::VelUIIntModel&>(model).GetValue());
}

void PSClipRectangleWindow::ClipConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  if (const std::optional<int> count = TypedCount(text))
    static_cast<VelUI::VelUIIntModel&>(model).SetValue(*count);
}

bool PSClipRectangleWindow::ClipConvertor::CanSetString(const VelUI::VelUIModel&, const Uni16String& text) const
{
  return TypedCount(text).has_value();
}

VelUI::VelUITextRefusal PSClipRectangleWindow::ClipConvertor::ExplainRefusal(const VelUI::VelUIModel&,
                                                                             const Uni16String& text) const
{
  // The int parser gives no reason, so the text is evaluated again as a double to find one. "7x"
  // yields no number and an empty refusal, "2.5" is not a whole number, and 3000000000 is whole
  // but beyond an int, so it gets the range refusal.
  const std::optional<double> typed = VelUI::VelUIDoubleModelArithmeticParser::Evaluate(VelSys::Trim(text));
  // Infinity equals its own truncation and NaN differs even from itself, so without the finite
  // test they would be reported as a range error and as a fraction.
  if (!typed || !std::isfinite(*typed))
    return {};
  if (*typed != std::trunc(*typed))
    return {VelUI::VelUITextRefusal::kNotAWholeNumber, {}};
  return VelUI::OutOfRange(kCountLimits);
}

PSClipRectangleWindow::PSClipRectangleWindow(PagoraProcessor::PSClipSettings& settings, StepKernel::Activity& activity)
  : SettingsDialog(0x307, FourCC("PSCL"), &activity), mSettings(&settings), mActivity(&activity)
{
  // Building and loading the dialog is no edit.
  const bool wasDirty = activity.IsActivityDirty();
  BeginContent(FourCC("PSCL"), "CLIP RECTANGLE");
  VelUI::VelUIPane* root = GetWindowPane();
  auto link = [&activity](const char* key) {
    return new Halix::ParameterLinkModel{&activity, FourCC(key), 0};
  };
  auto* grid = new VelUI::VelUIGridLayout(4, 9, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 0);
  auto put = [grid](int column, int row, VelUI::VelUIPane* pane) {
    grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
  };

  grid->SetItem(0, 0, new VelUI::VelUIAreaLayout(20, 10));
  mPageBoxRadio = new Halix::PaneRadioButton(root, Text("PAGEBOX CLIPPING"), link("Tiau"));
  // The radios span all four columns; the controls that depend on them start in column 1 and so
  // stand indented below.
  grid->SetItemOnRange(0, 3, 0, 0, mPageBoxRadio, kSizeHintFill, kSizeHintStandard);
  put(1, 1, new Halix::Label(root, Text("USE BOX"), link("ClBo")));
  mBoxPopup = new BoxPopupMenu(root, settings.clippingBox, link("ClBo"), 4);
  mBoxPopup->Clear();
  for (const BoxItem& item : kBoxItems)
    mBoxPopup->AddString(VelSys::Localization::GetString(item.key, "PagoraProcessorUI", std::string()),
                         static_cast<unsigned int>(item.value));
  mBoxPopup->Update();
  put(2, 1, mBoxPopup);

  mManualRadio = new Halix::PaneRadioButton(root, Text("MANUAL CLIPPING"), link("Tiau"));
  grid->SetItemOnRange(0, 3, 2, 2, mManualRadio, kSizeHintFill, kSizeHintStandard);
  put(1, 3, new Halix::Label(root, Text("VERTICAL"), link("Tidv")));
  mVerticalSize = new UnitDistanceEdit(root, settings.manualClippingVertical, link("Tidv"), false);
  put(2, 3, mVerticalSize);
  put(1, 4, new Halix::Label(root, Text("HORIZONTAL"), link("Tidh")));
  mHorizontalSize = new UnitDistanceEdit(root, settings.manualClippingHorizontal, link("Tidh"), false);
  put(2, 4, mHorizontalSize);
  mLockBox = new HalixCheckBox(root, settings.lockedToRuler, Text("LOCK TO RULER"), link("Pg26"));
  put(3, 4, mLockBox);

  mAutomaticRadio = new Halix::PaneRadioButton(root, Text("AUTOMATIC CLIPPING"), link("Tiau"));
  grid->SetItemOnRange(0, 3, 5, 5, mAutomaticRadio, kSizeHintFill, kSizeHintStandard);
  put(2, 6, new VelUI::VelUIPaneStaticText(root, 0, Text("HORIZONTAL"), VelUI::kTextAlignLeft));
  put(3, 6, new VelUI::VelUIPaneStaticText(root, 0, Text("VERTICAL"), VelUI::kTextAlignLeft));
  // No link here: the row covers two parameters, and each entry carries the link to its own.
  put(1, 7, new Halix::Label(root, Text("DIVIDE"), nullptr));
  // Horizontal stands on the left but follows vertical in the Entry enum, so entries and models
  // are paired by enum name and not by screen order.
  mEntries[kHorizontalCount] = new ClipEntry(root, mModels[kHorizontalCount], link("Tihn"));
  mEntries[kVerticalCount] = new ClipEntry(root, mModels[kVerticalCount], link("Tivn"));
  put(2, 7, mEntries[kHorizontalCount]);
  put(3, 7, mEntries[kVerticalCount]);
  put(1, 8, new Halix::Label(root, Text("PRINT PART"), nullptr));
  mEntries[kHorizontalPosition] = new ClipEntry(root, mModels[kHorizontalPosition], link("Tihp"));
  mEntries[kVerticalPosition] = new ClipEntry(root, mModels[kVerticalPosition], link("Tivp"));
  put(2, 8, mEntries[kHorizontalPosition]);
  put(3, 8, mEntries[kVerticalPosition]);

  for (VelSys::Broadcaster* broadcaster :
       {static_cast<VelSys::Broadcaster*>(mPageBoxRadio), static_cast<VelSys::Broadcaster*>(mManualRadio),
        static_cast<VelSys::Broadcaster*>(mAutomaticRadio), static_cast<VelSys::Broadcaster*>(mVerticalSize),
        static_cast<VelSys::Broadcaster*>(mHorizontalSize)})
    broadcaster->AddListener(this);
  // Listening starts before the values are loaded below, so the limit on positions is already at
  // work during loading.
  for (VelUI::VelUIPersistentIntModel& model : mModels)
    model.AddListener(this);

  SetContent(grid);
  EndContent();

  mBackup = settings;
  // Counts first: a position loaded before its count would drop to the count's 0.
  mModels[kVerticalCount].SetValue(settings.tileVerticalCount);
  mModels[kHorizontalCount].SetValue(settings.tileHorizontalCount);
  // A stored position above its count is cut here too: with count 3 and position 5 the model ends
  // at 3, and OK writes that 3 back.
  mModels[kVerticalPosition].SetValue(settings.tilePrintVerticalPosition);
  mModels[kHorizontalPosition].SetValue(settings.tilePrintHorizontalPosition);
  // An unknown mode selects no radio, and CheckButtons then disables all the controls that depend
  // on a mode.
  switch (settings.clipping) {
  case PagoraProcessor::kManualClipping:
    mManualRadio->Select();
    break;
  case PagoraProcessor::kAutomaticClipping:
    mAutomaticRadio->Select();
    break;
  case PagoraProcessor::kPageBoxClipping:
    mPageBoxRadio->Select();
    break;
  default:
    break;
  }
  CheckButtons();
  mActivity->SetActivityDirty(wasDirty);
}

PSClipRectangleWindow::~PSClipRectangleWindow()
{
  // Listening ends first, so that detaching the models cannot call back into a window that is
  // being destroyed. The models are members and go before the base class is destroyed; an entry
  // that lived on until then would hold a pointer to a dead model.
  StopListening();
  for (Halix::PaneEditEntry* entry : mEntries)
    if (entry != nullptr)
      entry->SetModel(nullptr);
}

void PSClipRectangleWindow::CheckButtons()
{
  // The mode is read from the record and not from the radios, so a new mode has to be stored
  // before this is called.
  const int32_t mode = mSettings->clipping;
  mBoxPopup->SetEnabled(mode == PagoraProcessor::kPageBoxClipping);
  const bool manual = mode == PagoraProcessor::kManualClipping;
  mVerticalSize->SetEnabled(manual);
  mHorizontalSize->SetEnabled(manual);
  mLockBox->SetEnabled(manual);
  for (Halix::PaneEditEntry* entry : mEntries)
    entry->SetEnabled(mode == PagoraProcessor::kAutomaticClipping);
}

bool PSClipRectangleWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  // Both pairs are checked whichever model changed. If a count goes from 4 to 2 while its position
  // is 3, the position becomes 2; the message from that change finds nothing left to cut, so the
  // recursion ends. Raising the count again does not bring the old position back.
  if (message == FourCC("modc")) {
    // A position beyond its count drops to the count.
    for (auto [position, count] : {std::pair{kVerticalPosition, kVerticalCount},
                                   std::pair{kHorizontalPosition, kHorizontalCount}})
      if (mModels[position].GetValue() > mModels[count].GetValue())
        mModels[position].SetValue(mModels[count].GetValue());
  } else if (message == FourCC("phit")) {
    // Stays -1 for a sender that is none of the three radios, and the stored mode is then left
    // alone.
    int32_t mode = -1;
    if (sender == mPageBoxRadio)
      mode = PagoraProcessor::kPageBoxClipping;
    else if (sender == mManualRadio)
      mode = PagoraProcessor::kManualClipping;
    else if (sender == mAutomaticRadio)
      mode = PagoraProcessor::kAutomaticClipping;
    if (mode >= 0) {
      mSettings->clipping = mode;
      CheckButtons();
    }
  }
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void PSClipRectangleWindow::YesSelf()
{
  // The tile numbers reach the record only here, ahead of the base class's OK handling, which thus
  // finds the record complete.
  mSettings->tileVerticalCount = mModels[kVerticalCount].GetValue();
  mSettings->tileHorizontalCount = mModels[kHorizontalCount].GetValue();
  mSettings->tilePrintVerticalPosition = mModels[kVerticalPosition].GetValue();
  mSettings->tilePrintHorizontalPosition = mModels[kHorizontalPosition].GetValue();
  SettingsDialog::YesSelf();
}

void PSClipRectangleWindow::RestoreSelf()
{
  *mSettings = mBackup;
}

PSClipRectangleWindow* EditPSClipRectangle(PagoraProcessor::PSClipSettings& settings, StepKernel::Activity& activity)
{
  // The window keeps pointers to both arguments, so the clip record and the activity must outlive
  // it.
  return new PSClipRectangleWindow(settings, activity);
}

} // namespace HalixUI
