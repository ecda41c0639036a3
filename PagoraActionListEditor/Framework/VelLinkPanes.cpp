/*
 * Builds two grids of labels and controls over one VelLinkParameters: the first pane for the
 * layout of the data table, the second for the two book files. Controls are constructed on the
 * parameter fields, or on small models around them, and each gets a link naming the activity and
 * the key of its record. The selected record is the exception: it is edited in a copy that counts
 * from 1 and reaches the parameters only through CommitChanges. A press on the automatic layout
 * box comes back as a message and switches the layout popups on or off.
 */
#include "Framework/VelLinkPanes.h"

#include "Framework/ProcessorActivity.h"
#include "Framework/VelLinkParameters.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using VelSys::FourCC;

// Each call allocates a separate link, so a label and its control never share one even when they
// carry the same key. The link stores the address of the activity, which therefore has to outlive
// it.
Halix::ParameterLinkModel* NewLink(PagoraProcessor::ProcessorActivity& activity, int key)
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = static_cast<uint32_t>(key);
  return link;
}

// A stored record index or limit as the operator counts, from 1, without overflow.
int32_t CountedFromOne(int32_t stored)
{
  // The sum is formed in 64 bits because adding 1 to the largest int32_t would overflow. A stored
  // 0 gives 1, and 2147483647 stays 2147483647.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{stored} + 1, std::numeric_limits<int32_t>::max()));
}

// The number shown for a stored index, kept within the shown range: a stored value out of
// range (a file may hold one) shows as the nearest limit.
int32_t ShownRecord(const StepKernel::IntegerProperty& stored, const StepKernel::IntegerProperty& shown)
{
  // The limits of `shown` must be set before this is called. std::clamp needs a lower bound no
  // greater than the upper one, which the inner max ensures: limits of 5 and 3 would act as 5 and
  // 5. With limits of 1 and 1000000001, a stored -5 becomes -4 and then shows as 1.
  return std::clamp(CountedFromOne(stored.GetValue()), shown.mMinimum, std::max(shown.mMinimum, shown.mMaximum));
}

} // namespace

// With `recordNumber` false there is no eleventh row and mRecordEntry stays null, which
// CommitChanges tests for. The order of the body matters: the models exist before the popups that
// use them, and the popups before SetupParameters, which dereferences them.
VelLinkParametersPane::VelLinkParametersPane(VelUI::VelUIPane* parent, PagoraProcessor::VelLinkParameters& parameters,
                                             PagoraProcessor::ProcessorActivity& activity, bool recordNumber)
    : VelUI::VelUIPaneContaining(parent, 0), mParameters(parameters), mActivity(activity)
{
  auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
  auto* grid = new VelUI::VelUIGridLayout(2, recordNumber ? 11 : 10, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);
  auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
    grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  };
  auto label = [&](unsigned int row, const char* key, int link) {
    place(0, row, new Halix::Label(this, text(key), GetLink(link)));
  };
  auto checkBox = [&](unsigned int row, const char* key, int32_t& flag, int link) {
    auto* box = new HalixCheckBox(this, flag, text(key), GetLink(link));
    place(1, row, box);
    return box;
  };
  // The text for true gets the value 1 and the text for false the value 0, the two numbers the
  // model deals in. For the direction this means true is "ROWS" and false is "COLUMNS".
  auto boolPopup = [&](unsigned int row, const char* yes, const char* no, BooleanPropertyIntModel& model, int link) {
    auto* popup = new HalixPopup(this, GetLink(link));
    popup->AddString(text(yes), 1);
    popup->AddString(text(no), 0);
    popup->SetIntModel(&model);
    place(1, row, popup);
    return popup;
  };

  // The popups below receive plain pointers to these models, so the members keep ownership and
  // must not be replaced while the popups are in use.
  mColumnNamesModel = std::make_unique<BooleanPropertyIntModel>(parameters.mFirstLineNamesInColumns);
  mRowNamesModel = std::make_unique<BooleanPropertyIntModel>(parameters.mFirstLineNamesInRows);
  mDirectionModel = std::make_unique<BooleanPropertyIntModel>(parameters.mDirection);

  // This box is the only one kept in a member, because its messages drive the enabling of the
  // popups.
  mAutomaticLayout = checkBox(0, "AUTOMATICALLY_DETERMINE_LAYOUT", parameters.mAutomaticLayout, FourCC("AuPa"));
  label(1, "DELIMITER", FourCC("Deli"));
  // This popup is built on the parameter's own data model, which already has its entries, so no
  // strings are added here. The text scaling popup works the same way.
  mDelimiter = new HalixPopup(this, parameters.mDelimiter, GetLink(FourCC("Deli")));
  place(1, 1, mDelimiter);
  label(2, "COLUMN_NAMES", FourCC("Fnam"));
  mColumnNames = boolPopup(2, "FIRST_IN_COLUMN", "SEQUENTIAL_NUMBER", *mColumnNamesModel, FourCC("Fnam"));
  label(3, "ROW_NAMES", FourCC("FnmR"));
  mRowNames = boolPopup(3, "FIRST_IN_ROW", "SEQUENTIAL_NUMBER", *mRowNamesModel, FourCC("FnmR"));
  label(4, "FIND_DIRECTION", FourCC("DirC"));
  mDirection = boolPopup(4, "ROWS", "COLUMNS", *mDirectionModel, FourCC("DirC"));
  checkBox(5, "MATCH_QUOTES", parameters.mMatchQuotes, FourCC("Mquo"));
  checkBox(6, "MATCH_BRACKETS", parameters.mMatchBrackets, FourCC("Mbra"));
  checkBox(7, "REMOVE_QUOTES", parameters.mRemoveQuotes, FourCC("RmQu"));
  checkBox(8, "REMOVE_WHITESPACE", parameters.mRemoveWhiteSpace, FourCC("RmWh"));
  label(9, "SCALE TEXT TO FIT", FourCC("FitT"));
  mScaleText = new HalixPopup(this, parameters.mScaleTextToFit, GetLink(FourCC("FitT")));
  place(1, 9, mScaleText);
  if (recordNumber) {
    // The shown number counts from 1; the stored one from 0. The shown range is the stored
    // one counted from 1 as well, so that a number below the first record is refused like
    // any other out of range.
    const StepKernel::IntegerProperty& stored = parameters.mSelectedRecord;
    // The limits go in first, since ShownRecord clamps to them. The constructor's range of 0 to
    // 1000000000 becomes 1 to 1000000001, and a stored 0 shows as 1.
    mRecordNumber.mMinimum = CountedFromOne(stored.mMinimum);
    mRecordNumber.mMaximum = CountedFromOne(stored.mMaximum);
    mRecordNumber.SetValue(ShownRecord(stored, mRecordNumber));
    label(10, "RECORD_NUMBER", FourCC("SlRc"));
    mRecordEntry = new Halix::IntegerEditEntry(this, mRecordNumber, GetLink(FourCC("SlRc")));
    place(1, 10, mRecordEntry);
  }
  SetLayout(grid);
  // The popups get their first state here directly, since no message has arrived yet to cause it.
  SetupParameters();
  mAutomaticLayout->AddListener(this);
}

// Listening ends in the body, while the members still exist, so that no message is handled by a
// pane already partly destroyed.
VelLinkParametersPane::~VelLinkParametersPane() { StopListening(); }

Halix::ParameterLinkModel* VelLinkParametersPane::GetLink(int key) const { return NewLink(mActivity, key); }

void VelLinkParametersPane::SetupParameters()
{
  // The rule reads the parameter, not the box. Code that changes mAutomaticLayout directly has to
  // call this again, or the popups keep their old state.
  const bool manual = mParameters.mAutomaticLayout == 0;
  // The text scaling popup, the check boxes and the record entry are left out, so they stay usable
  // in both modes.
  for (VelUI::VelUIPane* popup : {static_cast<VelUI::VelUIPane*>(mDelimiter), static_cast<VelUI::VelUIPane*>(mColumnNames),
                                  static_cast<VelUI::VelUIPane*>(mRowNames), static_cast<VelUI::VelUIPane*>(mDirection)})
    popup->SetEnabled(manual);
}

// Until this runs, a record number typed by the operator exists only in mRecordNumber, so the
// owner has to call it before the parameters are used or saved.
void VelLinkParametersPane::CommitChanges()
{
  // A stored value that only shows clamped stays as it is until the operator changes it.
  StepKernel::IntegerProperty& stored = mParameters.mSelectedRecord;
  // The comparison is with what the stored value would show, not with the stored value itself. A
  // stored -5 shows as 1; left alone, 1 equals 1 and -5 is kept, while an entry of 8 differs and
  // stores 7.
  if (mRecordEntry != nullptr && mRecordNumber.GetValue() != ShownRecord(stored, mRecordNumber))
    stored.SetValue(mRecordNumber.GetValue() - 1);
}

bool VelLinkParametersPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  // Both tests are needed, as other senders and other messages arrive here too. SetupParameters
  // relies on the box having updated the flag by the time this message comes.
  if (sender == mAutomaticLayout && message == FourCC("phit"))
    SetupParameters();
  // The base class gets the message in either case, including one already acted on above.
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Nothing here depends on another control, so this pane listens to none and keeps no reference to
// the parameters; only the two file properties are handed on.
VelLinkResourcesPane::VelLinkResourcesPane(VelUI::VelUIPane* parent, PagoraProcessor::VelLinkParameters& parameters,
                                           PagoraProcessor::ProcessorActivity& activity)
    : VelUI::VelUIPaneContaining(parent, 0), mActivity(activity)
{
  // The table is named explicitly, whereas the other pane looks its texts up through its own
  // GetLocalizedStringAsUni16String.
  auto text = [](const char* key) { return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string()); };
  auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);
  // One call fills one row. Label and field get the same key, so both refer to the same parameter
  // record.
  auto path = [&](unsigned int row, const char* labelKey, StepKernel::FileProperty& file, int key,
                  const char* filter, const char* message) {
    grid->SetItem(0, row, new Halix::Label(this, text(labelKey), GetLink(key)), VelUI::kSizeHintFill,
                  VelUI::kSizeHintStandard);
    auto* field = new HalixRemoteEditPath(this, file, GetLink(key), kSelectFile);
    field->SetFilterOnExtension(filter);
    field->SetMessage(text(message));
    field->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    grid->SetItem(1, row, field, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    return field;
  };
  mColorBook = path(0, "VLnk/wind/COLOR_BOOK", parameters.mColorBook, FourCC("Colb"), ".col", "SELECT COLOR BOOK");
  mInkBook = path(1, "VLnk/wind/INK_BOOK", parameters.mInkBook, FourCC("Inkb"), ".ink", "SELECT INK BOOK");
  SetLayout(grid);
}

Halix::ParameterLinkModel* VelLinkResourcesPane::GetLink(int key) const { return NewLink(mActivity, key); }
