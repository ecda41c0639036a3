/*
 * Builds the offset, spread-or-choke, corner and miter limit controls inside a pane that owns the
 * surrounding layout. The constructor makes the controls and remembers what they first show; the
 * pane then calls PlaceRows, sets its layout and calls StartListening, and passes its messages to
 * Listen. Commit compares the controls with the remembered state and writes back the differences.
 * The offset takes no part in that, since its field is given the caller's variable directly.
 */
#include "Activities/SpreadCornerSegments.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneSegmentedButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/Activity.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

using VelSys::FourCC;

SpreadCornerSegments::SpreadCornerSegments(Halix::ActivityPane& pane, const std::string& uiPrefix, int32_t& offset,
                                           int32_t spread, const VelGen::PopupDataModel& corners, double miterLimit,
                                           double maximumMiterLimit)
  : mPane(pane), mUIPrefix(uiPrefix)
{
  mMiterLimit.SetMinimumValue(1);
  mMiterLimit.SetMaximumValue(maximumMiterLimit);
  mMiterLimit.SetValue(miterLimit);
  // Read back from the property, not taken from the argument: should the property bring a stored
  // 0.5 up to its minimum of 1, then 1 counts as the value shown, and Commit leaves the stored 0.5
  // alone.
  mShownMiterLimit = mMiterLimit.GetValue();
  mOffset = new UnitDistanceEdit(&pane, offset, pane.GetLink(FourCC("Offs")), false);
  mOffset->SetMinValue(0);
  // The maximum scales with getppi(): at 7200, for example, 7200 * 100.0 / 72 gives 10000.
  mOffset->SetMaxValue(VelDB::getppi() * 100.0 / 72);
  mSpread = new ProcessorUI::PaneSegmentedButton(&pane, pane.GetLink(FourCC("SpCh")));
  mCorners = new ProcessorUI::PaneSegmentedButton(&pane, pane.GetLink(FourCC("Corn")));
  // The segments have to be set up before one can be pressed, so this comes ahead of the Set
  // calls.
  SetupSegments();
  mSpread->Set(spread != 0 ? 0 : 1, true);
  // A stored corner that none of the three stands for shows no segment pressed.
  const int32_t corner = corners.GetValue();
  if (!corners.HasUnlistedValue())
    mCorners->Set(corner == static_cast<int32_t>(FourCC("mitr")) ? 2 : corner == static_cast<int32_t>(FourCC("roun")) ? 0 : 1,
                  true);
  // The starting state is taken from the buttons, not from the stored values, because Commit
  // compares button states.
  mShownSpread = mSpread->IsSet(0);
  mShownCorner = PressedCorner();
}

void SpreadCornerSegments::CreateMiterField()
{
  mMiterField = new Halix::DoubleEditEntry(&mPane, mMiterLimit, mPane.GetLink(FourCC("Mitr")), 2);
  mMiterField->SetPrototypeText(std::string("12345"));
  mMiterField->SetTooltip(GetUIString("MITER LIMIT"));
}

void SpreadCornerSegments::PlaceRows(VelUI::VelUIGridLayout* grid, unsigned int row)
{
  using VelUI::kSizeHintFill;
  using VelUI::kSizeHintStandard;
  auto label = [this](const char* key, const char* link) {
    return new Halix::Label(&mPane, GetUIString(key), mPane.GetLink(FourCC(link)));
  };
  auto left = [grid](unsigned int row, VelUI::VelUIPane* pane) {
    grid->SetItem(2, row, new VelUI::VelUILeftAlignLayout(pane, 0, kSizeHintStandard, kSizeHintStandard));
  };
  grid->SetItem(0, row, label("OFFSET", "Offs"), kSizeHintFill, kSizeHintStandard);
  grid->SetItem(1, row, mOffset, kSizeHintFill, kSizeHintStandard);
  left(row, mSpread);
  grid->SetItem(0, row + 1, label("CORNERS", "Corn"), kSizeHintFill, kSizeHintStandard);
  grid->SetItem(1, row + 1, mCorners, kSizeHintFill, kSizeHintStandard);
  // UpdateMiterField uses the field without a null check, so it has to exist before
  // StartListening; making it here covers a pane that did not call CreateMiterField.
  if (!mMiterField)
    CreateMiterField();
  left(row + 1, mMiterField);
}

void SpreadCornerSegments::StartListening()
{
  UpdateMiterField();
  mCorners->AddListener(&mPane);
  mSpread->AddListener(&mPane);
}

bool SpreadCornerSegments::Listen(const VelSys::Broadcaster* sender, unsigned long message)
{
  // Other messages and senders are left to the pane. A hit only marks the step as edited; the
  // stored values change in Commit.
  if (message != FourCC("phit") || (sender != mCorners && sender != mSpread))
    return false;
  mPane.GetActivity().SetActivityDirty(true);
  UpdateMiterField();
  return true;
}

void SpreadCornerSegments::UpdateMiterField()
{
  mMiterField->SetVisible(mCorners->IsSet(2));
}

void SpreadCornerSegments::Commit(int32_t& spread, VelGen::PopupDataModel& corners, double& miterLimit)
{
  if (mMiterLimit.GetValue() != mShownMiterLimit)
    miterLimit = mMiterLimit.GetValue();
  // With a stored spread of 5, segment 0 is pressed and an untouched button leaves the 5.
  // Committing with Choke pressed stores 0, and going back to Spread after that stores 1, not 5.
  if (mSpread->IsSet(0) != mShownSpread)
    spread = mSpread->IsSet(0) ? 1 : 0;
  // The check against -1 matters because the choice below would otherwise turn an unpressed state
  // into bevl.
  if (PressedCorner() != mShownCorner && PressedCorner() >= 0)
    corners.SetSelection(FourCC(PressedCorner() == 2 ? "mitr" : PressedCorner() == 0 ? "roun" : "bevl"));
  // The committed state becomes the new point of comparison, so a second Commit writes nothing
  // unless something changed in between.
  mShownMiterLimit = mMiterLimit.GetValue();
  mShownSpread = mSpread->IsSet(0);
  mShownCorner = PressedCorner();
}

int SpreadCornerSegments::PressedCorner() const
{
  // These indices are shared with the constructor, UpdateMiterField, Commit and the table in
  // SetupSegments: 0 is round, 1 bevelled, 2 mitered. Reordering the segments means changing all
  // of them.
  return mCorners->IsSet(2) ? 2 : mCorners->IsSet(0) ? 0 : mCorners->IsSet(1) ? 1 : -1;
}

void SpreadCornerSegments::SetupSegments()
{
  struct Segment {
    ProcessorUI::PaneSegmentedButton* button;
    int segment;
    const char* image;
    const char* prefix;
    const char* tooltip;
  };
  mSpread->SetNumberOfSegments(2);
  mCorners->SetNumberOfSegments(3);
  const Segment segments[] = {
    {mSpread, 0, "Spread", "Manager", "SPREAD"},     {mSpread, 1, "Choke", "Manager", "CHOKE"},
    {mCorners, 0, "join_round", "trapX", "ROUND"},   {mCorners, 1, "join_bevel", "trapX", "BEVELED"},
    {mCorners, 2, "join_miter", "trapX", "MITERED"},
  };
  for (const Segment& s : segments) {
    s.button->SetImage(s.segment, s.image, s.prefix);
    s.button->SetBehavior(s.segment, VelUI::VelUIPaneSegmentedButton::kSelectOne);
    s.button->SetTooltip(s.segment, GetUIString(s.tooltip));
  }
}

Uni16String SpreadCornerSegments::GetUIString(const char* key) const
{
  // The prefix brings its own slash: "RICH BLACK/" and "CHOKE" look up "RICH BLACK/CHOKE".
  return VelSys::Localization::GetString(mUIPrefix + key, "PagoraProcessorUI", std::string());
}

} // namespace PagoraProcessor
