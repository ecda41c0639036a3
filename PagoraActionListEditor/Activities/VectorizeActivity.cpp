/*
 * Defines the step that turns scans into vectors, with a resolution, a precision preset, a
 * reduction, two margins and a threshold. The pane edits copies of resolution, reduction and
 * margins, while the popups and the threshold field get the activity's own members. Choosing a
 * preset fills in reduction and margins, and editing one of those or changing the unit switches
 * the preset to the custom entry. Text conversion of the margins depends on the global
 * VelGen::scauni and on the resolution given to VelGen::numsca, so both must be set before margins
 * are shown or read. Remembered values let the pane tell a real edit from a field that merely lost
 * the focus.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIShownValue.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelSys/VelMath.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The last entry is the custom setting; its description is a single blank.
const int32_t sPrecisionTable[] = {0, 1, 2, 3};
const char* const sPrecisionDescriptions[] = {"Fine Text", "Normal", "Coarse", " ", nullptr};
// Serves both as a value of the precision table and as an index into the presets, which works
// because the presets stand in the order of the values 0 to 2.
constexpr int32_t kNormalPrecision = 1;

// The values are the unit codes of VelGen::scauni.
const int32_t sScanUnitTable[] = {VelGen::kUnitScanPixel, VelGen::kUnitInch, VelGen::kUnitMil,
                                  VelGen::kUnitCentimetre, VelGen::kUnitMillimetre};
const char* const sScanUnitDescriptions[] = {"Scan_Pix", "Inch", "Mil", "cm", "mm", nullptr};

// The presets of the precision entries 0 to 2: reduction, and the margins multiplied by the
// scan resolution.
struct VectorizeSettings {
  // Stored as it is, whereas the two margins below must first be divided by the resolution.
  int32_t reduction;
  float straightenMargin;
  float dirtMargin;
};
// Normal at a resolution of 1200 gives reduction 3, straighten margin 6000 / 1200 = 5 and dirt
// margin 24000 / 1200 = 20. There is no row for the custom value 3, so callers must check before
// indexing.
const VectorizeSettings sStandardVectorizeSettings[] = {{2, 3000, 24000}, {3, 6000, 24000}, {4, 12000, 24000}};

constexpr float kDefaultResolution = 1200.0f;
constexpr int32_t kDefaultThreshold = 50;

} // namespace

class VectorizeActivity : public ProcessorActivity {
public:
  // The threshold is limited to 1 to 100 here, in the property itself, so the limits hold wherever
  // it is edited and not just in the pane.
  VectorizeActivity() : ProcessorActivity(FourCC("Vect"), "Vectorize", 0), mThreshold(kDefaultThreshold)
  {
    mThreshold.mPercent = true;
    mThreshold.SetMinimumValue(1);
    mThreshold.SetMaximumValue(100);
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(3, FourCC("Vppi"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Prec"), &mPrecision, "Precision"));
    parameters.push_back(new ActivityParameter(0, FourCC("Redu"), &mReduction, "Reduction"));
    parameters.push_back(new ActivityParameter(4096, FourCC("StrM"), &mStraightenMargin, "StraightenMargin"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Dirt"), &mDirtMargin, "DirtMargin"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(18, FourCC("Tres"), &mThreshold, "Threshold"));
  }

  // Applies the Normal preset at the default resolution. The resolution has to be assigned before
  // the margins, which are divided by it.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution = kDefaultResolution;
    mPrecision.SetSelection(kNormalPrecision);
    mUnit.SetSelection(VelGen::kUnitScanPixel);
    mThreshold.SetValue(kDefaultThreshold);
    const VectorizeSettings& normal = sStandardVectorizeSettings[kNormalPrecision];
    mReduction = normal.reduction;
    mStraightenMargin = VelSys::iround(normal.straightenMargin / mResolution);
    mDirtMargin = VelSys::iround(normal.dirtMargin / mResolution);
    // The unit exists twice, as the step's selection and as this global used for conversion; both
    // are set to scan pixels so that they agree.
    VelGen::scauni = VelGen::kUnitScanPixel;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class VectorizeActivityPane;

  // The zeros are only starting values: SetupDefaultsSelf replaces all three with those of the
  // Normal preset.
  int32_t mReduction = 0;
  int32_t mStraightenMargin = 0;
  int32_t mDirtMargin = 0;
  VelGen::PopupDataModel mPrecision{1, sPrecisionTable, sPrecisionDescriptions};
  VelGen::PopupDataModel mUnit{0, sScanUnitTable, sScanUnitDescriptions};
  StepKernel::IntegerProperty mThreshold;
  float mResolution = kDefaultResolution;
};

// Resolution, precision preset, reduction, the two margins in scan pixels or a length unit,
// and the grey-level threshold. Resolution, reduction and margins are edited as copies that the
// commit stores.
namespace {

// One margin, in internal units, and the value stored when the pane was made.
class ScanUnitModel : public VelUI::VelUIModel {
public:
  // Both members start equal; mValue follows the edits, while mStored keeps the opening value so
  // that the convertor can return to it exactly.
  explicit ScanUnitModel(int32_t value) : mValue(value), mStored(value) {}
  int32_t mValue;
  const int32_t mStored;
};

// The pane's copies, a base so that they outlive the pane's fields: a focused field accepts its
// text when it is deleted.
struct VectorizePaneCopies {
  VectorizePaneCopies(int32_t reduction, float resolution, int32_t straighten, int32_t dirt)
    : mReduction(reduction), mResolution(resolution), mStraighten(straighten), mDirt(dirt)
  {
  }
  StepKernel::IntegerProperty mReduction;
  StepKernel::DoubleProperty mResolution;
  ScanUnitModel mStraighten;
  ScanUnitModel mDirt;
};

} // namespace

// The copies come first in the base list, so they are constructed before the pane part and
// destroyed after it. Swapping the two bases would let a dying field write to a destroyed model.
class VectorizeActivity::VectorizeActivityPane : private VectorizePaneCopies, public Halix::ActivityPane {
public:
  // A margin as text in the vectorize unit (VelGen::scauni). A text that is no distance is
  // refused: the field keeps the margin and the focus. A margin typed as the field shows the
  // stored one, or the current one, keeps that one, whatever the unit's decimals round.
  class UnitConvertor : public VelUI::VelUIStringConvertor {
  public:
    Uni16String GetString(const VelUI::VelUIModel& model) const override
    {
      const auto* margin = dynamic_cast<const ScanUnitModel*>(&model);
      if (margin == nullptr)
        return Uni16String();
      // The text depends on the global unit at the moment of the call, so a unit change becomes
      // visible only when the model is announced again.
      char text[64] = {};
      VelGen::vectostr(&margin->mValue, text);
      return VelSys::Uni16StringFromUTF8(text);
    }
    void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
    {
      auto* margin = dynamic_cast<ScanUnitModel*>(&model);
      int value = 0;
      // VelGen::strtovec returns 0 when the text could be read; any other result leaves the margin
      // untouched and sends no notification.
      if (margin == nullptr || VelGen::strtovec(VelSys::UTF8FromUni16String(text).c_str(), &value) != 0)
        return;
      // Answers what a margin becomes when it is shown as text and read back, or nothing if that
      // text cannot be read. Suppose 101 is shown with so few decimals that it reads back as 100:
      // typing the same text yields 100, which matches, so 101 is kept and no rounding creeps in.
      const auto shownAs = [](double kept) -> std::optional<double> {
        const auto units = static_cast<int32_t>(kept);
        char shown[64] = {};
        int read = 0;
        VelGen::vectostr(&units, shown);
        return VelGen::strtovec(shown, &read) == 0 ? std::optional<double>(read) : std::nullopt;
      };
      margin->mValue = static_cast<int32_t>(VelUI::KeptValue(value, margin->mValue, margin->mStored, shownAs));
      margin->NotifyModelChanged();
    }
    // Applies the same test as SetString without changing anything, so a text accepted here is one
    // that SetString can read.
    bool CanSetString(const VelUI::VelUIModel&, const Uni16String& text) const override
    {
      int value = 0;
      return VelGen::strtovec(VelSys::UTF8FromUni16String(text).c_str(), &value) == 0;
    }
  };

  // A linked field over a model the pane owns.
  class MarginEntry : public Halix::PaneEditEntry {
  public:
    MarginEntry(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link) : Halix::PaneEditEntry(parent, link, kModeNormal)
    {
    }
  };

  // The copies are filled from the activity in the base initialiser, before any control exists.
  // Listeners are added at the very end, so building the pane does not count as an edit.
  VectorizeActivityPane(VelUI::VelUIPane* parent, VectorizeActivity& activity, const StepKernel::acteditpartyp* edit)
    : VectorizePaneCopies(activity.mReduction, activity.mResolution, activity.mStraightenMargin,
                          activity.mDirtMargin),
      Halix::ActivityPane(parent, activity, edit), mVectorize(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The lower limit also matters for the arithmetic: the resolution is a divisor in
    // UpdatePrecision and UpdateScanResolution and must not be 0.
    mReduction.SetMinimumValue(1);
    mResolution.SetMinimumValue(10);
    // The global may still hold the unit of another step, so it is set from this one before a
    // margin field converts its value.
    VelGen::scauni = activity.mUnit.GetValue();
    // Scan pixels are shown and read at this step's resolution, not at the last one typed.
    VelGen::numsca(mResolution.GetValue());
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(3, 6, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto label = [this, &text](const char* key, const char* parameter) {
      return new Halix::Label(this, text(key), GetLink(FourCC(parameter)));
    };
    place(0, 0, label("SCAN_RESOLUTION", "Vppi"));
    mResolutionEntry = new Halix::DoubleEditEntry(this, mResolution, GetLink(FourCC("Vppi")), 2);
    place(1, 0, mResolutionEntry);
    place(2, 0, new VelUI::VelUIPaneStaticText(this, 0, text("PPI"), VelUI::kTextAlignLeft));
    place(0, 1, label("PRECISION", "Prec"));
    // The localized names replace the built-in descriptions and must keep the order of
    // sPrecisionTable, with the blank custom entry last.
    std::vector<Uni16String> precisions{text("FINE_TEXT"), text("NORMAL"), text("COARSE"),
                                        VelSys::Uni16StringFromUTF8(" ")};
    mPrecision = new HalixPopup(this, activity.mPrecision, precisions, GetLink(FourCC("Prec")));
    place(1, 1, mPrecision);
    place(0, 2, label("REDUCTION_FACTOR", "Redu"));
    mReductionEntry = new Halix::IntegerEditEntry(this, mReduction, GetLink(FourCC("Redu")));
    place(1, 2, mReductionEntry);
    // Both margin rows come from one table. The model member is a reference, so each field works
    // on the pane's own copy and not on a temporary.
    const struct {
      const char* label;
      const char* key;
      ScanUnitModel& model;
      unsigned int row;
    } margins[] = {{"STRAIGHTEN_MARGIN", "StrM", mStraighten, 3}, {"DIRT_MARGIN", "Dirt", mDirt, 4}};
    for (const auto& margin : margins) {
      place(0, margin.row, label(margin.label, margin.key));
      auto* entry = new MarginEntry(this, GetLink(FourCC(margin.key)));
      entry->SetConvertor(new UnitConvertor);
      entry->SetModel(&margin.model);
      // The order matters: index 0 is the straighten margin and index 1 the dirt margin, and the
      // message handler addresses the entries and the unit popups by these indices.
      mMarginEntries.push_back(entry);
      place(1, margin.row, entry);
      // Both popups share the activity's single unit, so the margins cannot be shown in different
      // units.
      auto* unit = new HalixPopup(this, activity.mUnit, GetLink(FourCC("Unit")));
      mUnitPopups.push_back(unit);
      place(2, margin.row, unit);
    }
    place(0, 5, label("GRAYSCALE_THRESHOLD", "Tres"));
    place(1, 5, new Halix::IntegerEditEntry(this, activity.mThreshold, GetLink(FourCC("Tres"))));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // The baselines are taken before the listeners are added, so that the first message is
    // compared with the opening values.
    mPreviousResolution = mResolution.GetValue();
    RememberValues();

    mResolutionEntry->AddListener(this);
    mReductionEntry->AddListener(this);
    mPrecision->AddListener(this);
    for (MarginEntry* entry : mMarginEntries)
      entry->AddListener(this);
    for (HalixPopup* unit : mUnitPopups)
      unit->AddListener(this);
  }

  // Listening stops first, so that whatever the fields send while they are detached from their
  // models is no longer handled here.
  ~VectorizeActivityPane() override
  {
    StopListening();
    for (MarginEntry* entry : mMarginEntries)
      entry->SetModel(nullptr);
  }

  // Fills reduction and margins from the chosen preset at the pane's resolution, the margins
  // in scan pixels. The custom entry changes nothing.
  void UpdatePrecision()
  {
    const int32_t precision = mVectorize.mPrecision.GetValue();
    // The presets have the indices 0 to 2. The custom value 3 or an unknown stored value ends
    // here, which also protects the array access below.
    if (precision < 0 || precision > 2)
      return;
    // Global and selection change together; with only one of them set, the popup would name a
    // different unit from the one used for the margin texts.
    VelGen::scauni = VelGen::kUnitScanPixel;
    mVectorize.mUnit.SetSelection(VelGen::kUnitScanPixel);
    const VectorizeSettings& preset = sStandardVectorizeSettings[precision];
    const double resolution = mResolution.GetValue();
    mReduction.SetValue(preset.reduction);
    // Coarse at a resolution of 600 gives 12000 / 600 = 20 here and 24000 / 600 = 40 for the dirt
    // margin. The members are written directly, so the fields learn of it only through
    // AnnounceMargins.
    mStraighten.mValue = VelSys::iround(preset.straightenMargin / resolution);
    mDirt.mValue = VelSys::iround(preset.dirtMargin / resolution);
    AnnounceMargins();
  }

  // The margins in scan pixels keep their number of pixels at the new resolution.
  void UpdateScanResolution()
  {
    const double resolution = mResolution.GetValue();
    // Comes before the margins are announced, because their texts must be formed with the new
    // resolution. It is needed for length units as well, in case the user returns to scan pixels
    // later.
    VelGen::numsca(resolution);
    if (mVectorize.mUnit.GetValue() == VelGen::kUnitScanPixel) {
      // A margin of 5 at 1200 becomes 5 * 1200 / 600 = 10 at 600, which is the same number of scan
      // pixels. With a length unit the margin is a fixed distance and stays as it is.
      mStraighten.mValue = VelSys::iround(mStraighten.mValue * mPreviousResolution / resolution);
      mDirt.mValue = VelSys::iround(mDirt.mValue * mPreviousResolution / resolution);
      AnnounceMargins();
      // Computes a chosen preset afresh from its table, so that rounding does not build up over
      // several changes. With the custom entry this returns at once and the scaled margins stand.
      UpdatePrecision();
    }
    // Replaced last, since the scaling above still needs the old resolution.
    mPreviousResolution = resolution;
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("vala")) {
      // Only a changed value: a field accepted as it was (losing the focus) is no edit.
      if (sender == mResolutionEntry) {
        // Compares with the last resolution handled, so an unchanged field does not recompute
        // margins.
        if (mResolution.GetValue() != mPreviousResolution)
          UpdateScanResolution();
      } else if (sender == mReductionEntry || sender == mMarginEntries[0] || sender == mMarginEntries[1]) {
        // Checks all three values whichever field reported, using the state saved by
        // RememberValues. An accepted but unchanged field thus leaves the preset selected.
        if (mReduction.GetValue() != mShownReduction || mStraighten.mValue != mShownStraighten ||
            mDirt.mValue != mShownDirt)
          ChooseCustom();
      }
      RememberValues();
    } else if (message == FourCC("pvlu")) {
      if (sender == mPrecision) {
        UpdatePrecision();
        // Saves what the preset has just filled in; otherwise the next field to lose the focus
        // would look edited and switch the preset to custom.
        RememberValues();
      } else if (sender == mUnitPopups[0] || sender == mUnitPopups[1]) {
        // The global must follow the popup before ChooseCustom, which makes the fields form their
        // texts again in the new unit. The margins themselves do not change.
        VelGen::scauni = mVectorize.mUnit.GetValue();
        ChooseCustom();
      }
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

  const std::vector<MarginEntry*>& GetMarginEntries() const { return mMarginEntries; }

protected:
  // Writes back only the four copied values. Precision, unit and threshold are missing because
  // their controls were given the activity's members. The resolution is edited as a double and
  // narrowed to float here.
  void CommitChangesSelf() override
  {
    mVectorize.mResolution = static_cast<float>(mResolution.GetValue());
    mVectorize.mReduction = mReduction.GetValue();
    mVectorize.mStraightenMargin = mStraighten.mValue;
    mVectorize.mDirtMargin = mDirt.mValue;
  }

private:
  void AnnounceMargins()
  {
    mStraighten.NotifyModelChanged();
    mDirt.NotifyModelChanged();
  }

  // Value 3 is the custom entry, for which no preset is applied. The margins are announced as
  // well, because after a unit change their texts are out of date even though the numbers are the
  // same.
  void ChooseCustom()
  {
    mVectorize.mPrecision.SetSelection(3);
    AnnounceMargins();
  }

  // Has to run after each handled change of reduction or margins, since the saved values decide
  // whether a later accept counts as an edit.
  void RememberValues()
  {
    mShownReduction = mReduction.GetValue();
    mShownStraighten = mStraighten.mValue;
    mShownDirt = mDirt.mValue;
  }

  VectorizeActivity& mVectorize;
  // The resolution that the current margins belong to, used as the numerator when they are
  // rescaled.
  double mPreviousResolution = 0;
  int32_t mShownReduction = 0;
  int32_t mShownStraighten = 0;
  int32_t mShownDirt = 0;
  Halix::DoubleEditEntry* mResolutionEntry = nullptr;
  HalixPopup* mPrecision = nullptr;
  Halix::IntegerEditEntry* mReductionEntry = nullptr;
  // Filled in the constructor in the order straighten, dirt, as are the unit popups beside them.
  std::vector<MarginEntry*> mMarginEntries;
  std::vector<HalixPopup*> mUnitPopups;
};

// Each call makes a new pane with fresh copies of the activity's current values.
VelUI::VelUIPane* VectorizeActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new VectorizeActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Registers the step under the type whose constructor supplies its code and name.
void VectorizeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VectorizeActivity>();
}
