/*
 * Defines a step-and-repeat activity driven by a table of blocks, and a pane that edits the first
 * block and the general options. The table converts itself to and from a stored list of records,
 * leaving out unused rows when it writes and resetting all rows before it reads. The pane holds a
 * reference to row 0: offsets, steps and a chosen angle are written there directly, while the
 * counts are copied at the commit. A new angle may also swap the two steps, which is why each row
 * remembers the angle it had before.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StepRepeatGroups.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The position in this table is the number kept in a row's mutualPositioning, so the order must
// match the codes tested in ReadFromPWSDatum: 0 for abso, 1 for prev, 2 for colu.
const int32_t sMutualPositioningTypes[] = {FourCC("abso"), FourCC("prev"), FourCC("colu")};
const char* const sMutualPositioningDescriptions[] = {"Absolute", "RelativeToPrevious", "RelativeToColumn", nullptr};
// The values count quarter turns, which RepeatSteps::FollowAngle relies on when it compares the
// lowest bits.
const int32_t sAngleTable[] = {0, 1, 2, 3};
const char* const sAngleDescriptions[] = {"0", "90", "180", "270", nullptr};

// Samples that only mark the popup columns of the field table.
const VelGen::PopupDataModel dummyPopup(0, sMutualPositioningTypes, sMutualPositioningDescriptions);
const VelGen::PopupDataModel sDummyAnglePopup(0, sAngleTable, sAngleDescriptions);

// Listed in another order than the keys of a written record.
const VelGen::PreferenceEntry sTabularSRDescriptions[] = {
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("Rpic"), "Picture"},
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Rpvo"), "VerticalOffset"},
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Rpho"), "HorizontalOffset"},
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Rpdv"), "VerticalStep"},
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Rpdh"), "HorizontalStep"},
  {-1, VelGen::PreferenceEntry::kInteger, nullptr, FourCC("Rpnv"), "VerticalCount"},
  {-1, VelGen::PreferenceEntry::kInteger, nullptr, FourCC("Rpnh"), "HorizontalCount"},
  {-1, VelGen::PreferenceEntry::kEnumeration, &dummyPopup, FourCC("Rpos"), "MutualPositioning"},
  {-1, VelGen::PreferenceEntry::kEnumeration, &sDummyAnglePopup, FourCC("Rang"), "Angle"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

// Angles stored in degrees are taken as their entry values.
int32_t AngleEntryValue(int32_t angle)
{
  // A stored 90 becomes 1 and 270 becomes 3. Values 0 to 3 pass unchanged, so lists that already
  // hold entry values read correctly, and an angle without an entry, such as 45, is kept as it is.
  switch (angle) {
  case 90: return 1;
  case 180: return 2;
  case 270: return 3;
  default: return angle;
  }
}

} // namespace

class TabularSRActivity : public ProcessorActivity {
public:
  // One block of the run list.
  class repdeftyp {
  public:
    virtual ~repdeftyp() = default;

    int32_t angle = 0;  // entry value 0 to 3: 0, 90, 180, 270 degrees
    // The angle to which the current steps belong; the next choice is compared with it to decide
    // whether the steps swap.
    int32_t previousAngle = 0;
    int32_t verticalStep = 0;
    int32_t horizontalStep = 0;
    int32_t verticalCount = 0;
    int32_t horizontalCount = 0;
    std::string picture;  // full path, UTF-8; empty for none
    int32_t mutualPositioning = 0;  // 0 absolute, 1 previous block, 2 column
    int32_t verticalOffset = 0;
    int32_t horizontalOffset = 0;
    // The list is built anew at each save, so the id read from a record is kept here and set on
    // the record written for the same row. It stays 0 for a row that was not read from one.
    uint64_t itemId = 0;  // the stored item the row was read as (StepKernel/ListItemIdentity.h)
  };

  // A fixed table of rows; only the rows in use are stored.
  class TabularList : public StepKernel::ListProperty {
  public:
    static constexpr std::size_t kRowCount = 1024;

    TabularList() : ListProperty(sTabularSRDescriptions) { Reset(); }

    // Every row empty, except that the first places its picture once.
    void Reset()
    {
      // Rows are assigned in place, so a reference from GetRow stays valid and sees the new
      // values.
      for (repdeftyp& row : mRows)
        row = repdeftyp();
      mRows[0].verticalCount = 1;
      mRows[0].horizontalCount = 1;
    }

    // A row is stored when it has a picture or a count.
    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      PWSList list;
      for (const repdeftyp& row : mRows) {
        // An offset, step or angle alone does not keep a row. Skipped rows leave no gap: with rows
        // 0 and 2 in use, two records are written, and they are read back into rows 0 and 1.
        if (row.verticalCount == 0 && row.horizontalCount == 0 && row.picture.empty())
          continue;
        PWSRecord record;
        record.SetKey(FourCC("Rpic"), PWSDatum(row.picture));
        // The entry value is written, not degrees, so an angle read as 90 is saved as 1.
        record.SetKey(FourCC("Rang"), PWSDatum(static_cast<int>(row.angle)));
        record.SetKey(FourCC("Rpvo"), PWSDatum(static_cast<int>(row.verticalOffset)));
        record.SetKey(FourCC("Rpho"), PWSDatum(static_cast<int>(row.horizontalOffset)));
        record.SetKey(FourCC("Rpdv"), PWSDatum(static_cast<int>(row.verticalStep)));
        record.SetKey(FourCC("Rpdh"), PWSDatum(static_cast<int>(row.horizontalStep)));
        record.SetKey(FourCC("Rpnv"), PWSDatum(static_cast<int>(row.verticalCount)));
        record.SetKey(FourCC("Rpnh"), PWSDatum(static_cast<int>(row.horizontalCount)));
        // The test guards the table lookup. A row with a value outside 0 to 2 is stored without
        // this key and reads back as 0, absolute.
        if (row.mutualPositioning >= 0 && row.mutualPositioning <= 2)
          record.SetKey(FourCC("Rpos"), PWSDatum::MakeEnumeration(sMutualPositioningTypes[row.mutualPositioning]));
        record.SetItemId(row.itemId);
        list.AppendItem(record);
      }
      datum = list;
    }

    // Records beyond the last row are ignored.
    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      const PWSList list(datum);
      // A record need not hold every key, so the rows start from their defaults. An empty list
      // therefore gives one block with counts of 1, and a first record without counts keeps those
      // as well.
      Reset();
      // With 1500 records, only the first 1024 are read.
      const int32_t count = std::min<int32_t>(list.CountItems(), kRowCount);
      for (int32_t i = 0; i < count; ++i) {
        PWSRecord record;
        // List items are numbered from 1 and rows from 0. An item that cannot be read leaves its
        // row at the defaults, and later items still go to their own rows.
        if (!list.GetItem(i + 1, record))
          continue;
        repdeftyp& row = mRows[i];
        if (const PWSDatum* picture = record.GetKey(FourCC("Rpic")))
          row.picture = picture->GetString();
        if (const PWSDatum* angle = record.GetKey(FourCC("Rang")))
          row.angle = AngleEntryValue(angle->GetInteger());
        ReadInteger(record, "Rpvo", row.verticalOffset);
        ReadInteger(record, "Rpho", row.horizontalOffset);
        ReadInteger(record, "Rpdv", row.verticalStep);
        ReadInteger(record, "Rpdh", row.horizontalStep);
        ReadInteger(record, "Rpnv", row.verticalCount);
        ReadInteger(record, "Rpnh", row.horizontalCount);
        if (const PWSDatum* positioning = record.GetKey(FourCC("Rpos"))) {
          // Any code other than the two named here, abso included, gives 0.
          const uint32_t code = positioning->GetEnum();
          row.mutualPositioning = code == FourCC("colu") ? 2 : code == FourCC("prev") ? 1 : 0;
        }
        // The stored steps already suit the stored angle, so both start equal. A row read with 90
        // holds 1 in each; choosing 180 then swaps the steps, and choosing 270 does not.
        row.previousAngle = row.angle;
        row.itemId = record.GetItemId();
      }
    }

    // The index is not checked and must be below kRowCount. The caller gets the row itself and may
    // edit it in place.
    repdeftyp& GetRow(std::size_t index) { return mRows[index]; }

  private:
    static void ReadInteger(const PWSRecord& record, const char* key, int32_t& value)
    {
      // A missing key leaves the value as it was, which is the default set by Reset.
      if (const PWSDatum* datum = record.GetKey(FourCC(key)))
        value = datum->GetInteger();
    }

    std::array<repdeftyp, kRowCount> mRows;
  };

  TabularSRActivity() : ProcessorActivity(FourCC("SRTb"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("BoxU"), &mBox, "UseBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("Rfix"), &mFixStep, "FixStep"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuMa"), &mCutMarks, "CutMarks"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpBl"), &mKeepBleeds, "KeepBleeds"));
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    // The whole table is one parameter, so counts, offsets, steps and angle of a block have no
    // parameters of their own.
    parameters.push_back(new ActivityParameter(18, FourCC("Repl"), &mRunList, "RunList"));
    mOpenSettings.AddParameters(parameters);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mRunList.Reset();
    mKeepBleeds = mFixStep = mPlacePagoraInSingleSeparation = 0;
    mBox.SetSelection(0);
    mCutMarks = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  class TabularSRActivityPane;

  TabularList mRunList;
  int32_t mCutMarks = 0;
  int32_t mKeepBleeds = 0;
  int32_t mFixStep = 0;
  int32_t mPlacePagoraInSingleSeparation = 0;
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  OpenPGFileSettings mOpenSettings;
};

// The first row of the run list (counts, begin position, steps, angle) and the options of the
// step; the other rows are kept as stored. The counts wait in the pane's own properties until
// the commit.
class TabularSRActivity::TabularSRActivityPane : public Halix::ActivityPane {
public:
  TabularSRActivityPane(VelUI::VelUIPane* parent, TabularSRActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mTabular(activity), mRow(activity.mRunList.GetRow(0)),
      mSteps(mRow.verticalStep, mRow.horizontalStep)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // A stored angle that no entry carries (45, -90) is kept and shown as an extra item, not as 0.
    mAngle.SelectChoiceValue(mRow.angle);
    // The lower limit is set before the stored counts are loaded, and applies to what the fields
    // accept later. The properties themselves start at 0.
    for (StepKernel::IntegerProperty* count : {&mVerticalCount, &mHorizontalCount})
      count->SetMinimumValue(1);
    mVerticalCount.SetValue(mRow.verticalCount);
    mHorizontalCount.SetValue(mRow.horizontalCount);

    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(CreateLayoutGroup(), 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateOptionsGroup(), 0, kSizeHintFill, kSizeHintStandard);
    mFileSettings = new VelUI::VelUIPaneButton(this, 0, Text("FILE_AND_FONTS_SETTINGS"));
    mFileSettings->AddListener(this);
    box->AddItem(mFileSettings, 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // This has to follow CreateLayoutGroup, which makes the step fields; before that their
    // pointers are null.
    UpdateSteps();
  }

  ~TabularSRActivityPane() override
  {
    // The angle popup and the count fields show models that are members of this pane, so they must
    // be deleted while those members still exist.
    StopListening();
    DeleteChildren(*this);
  }

  VelUI::VelUIPane* CreateLayoutGroup()
  {
    VelUI::VelUIGridLayout* grid = nullptr;
    // The call hands back the grid with row 0 and the COUNT label in place; it becomes the group's
    // layout only after the remaining rows are filled below.
    VelUI::VelUIPane* group = CreateRepeatLayoutGroup(*this, grid);
    Put(grid, 1, 1, new Halix::IntegerEditEntry(group, mVerticalCount, RunListLink()));
    Put(grid, 3, 1, new Halix::IntegerEditEntry(group, mHorizontalCount, RunListLink()));
    Put(grid, 0, 2, new Halix::Label(group, Text("BEGIN_POSITION"), nullptr));
    Put(grid, 1, 2, new UnitDistanceEdit(group, mRow.verticalOffset, RunListLink(), false));
    Put(grid, 3, 2, new UnitDistanceEdit(group, mRow.horizontalOffset, RunListLink(), false));
    // The check box stands where the other rows have their label, and turns the step fields beside
    // it on and off.
    mFixStep = new HalixCheckBox(group, mTabular.mFixStep, Text("STEP"), GetLink(FourCC("Rfix")));
    mFixStep->AddListener(this);
    Put(grid, 0, 3, mFixStep);
    mSteps.Place(*this, group, grid, 3, RunListLink(), RunListLink());
    group->SetLayout(grid);
    return group;
  }

  VelUI::VelUIPane* CreateOptionsGroup()
  {
    const RepeatOption options[] = {{&mTabular.mCutMarks, "CUT_MARKS", "CuMa"},
                                    {&mTabular.mKeepBleeds, "KEEP_BLEEDS", "KpBl"},
                                    {&mTabular.mPlacePagoraInSingleSeparation, "PAGORA_IN_SINGLE_SEPARATION", "PGsi"}};
    // The angle is part of the run list, so its label and popup link to that parameter. The empty
    // separator puts the degree text directly after the number.
    return CreateRepeatOptionsGroup(*this, mAngle, AngleTitles(""), "Repl", mTabular.mBox, options, mAnglePopup);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("pvlu") && sender == mAnglePopup) {
      // Records that the user made a choice; without it the commit leaves the angle alone.
      mAngleChosen = true;
      const int32_t angle = mAngle.GetValue();
      mRow.angle = angle;
      // The steps are compared against the old angle, so previousAngle may only be updated
      // afterwards; the other way round, the two would be equal and no swap would ever happen.
      mSteps.FollowAngle(mRow.previousAngle, angle);
      mRow.previousAngle = angle;
    } else if (message == FourCC("phit")) {
      // The check box and the button send the same message, so the sender decides. The check box
      // has stored its flag in the activity, and UpdateSteps reads it from there.
      if (sender == mFixStep)
        UpdateSteps();
      else if (sender == mFileSettings)
        EditOpenPagoraFileSettings(mTabular.mOpenSettings, mTabular);
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // A stored angle that no entry carries stays as stored until the user picks one.
  void CommitChangesSelf() override
  {
    mRow.verticalCount = mVerticalCount.GetValue();
    mRow.horizontalCount = mHorizontalCount.GetValue();
    if (mAngleChosen)
      mRow.angle = mAngle.GetValue();
  }

private:
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }
  // The first row's widgets offer the run list as the public parameter.
  Halix::ParameterLinkModel* RunListLink() const { return GetLink(FourCC("Repl")); }

  // The steps are given only with a fixed step.
  void UpdateSteps()
  {
    mSteps.SetEnabled(mTabular.mFixStep != 0);
  }

  TabularSRActivity& mTabular;
  // Refers to an element of the activity's fixed array, which never reallocates, so the reference
  // holds for as long as the activity exists.
  repdeftyp& mRow;
  VelGen::PopupDataModel mAngle{0, sAngleTable, sAngleDescriptions};
  StepKernel::IntegerProperty mVerticalCount{0};
  StepKernel::IntegerProperty mHorizontalCount{0};
  bool mAngleChosen = false;
  HalixCheckBox* mFixStep = nullptr;
  // Must stay declared after mRow: members are initialised in this order, and the steps bind to
  // two fields of that row.
  RepeatSteps mSteps;
  HalixPopup* mAnglePopup = nullptr;
  VelUI::VelUIPaneButton* mFileSettings = nullptr;
};

VelUI::VelUIPane* TabularSRActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                       const StepKernel::acteditpartyp* edit)
{
  // The pane edits this activity by reference, so the activity has to outlive it.
  return new TabularSRActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void tabularSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TabularSRActivity>();
}
