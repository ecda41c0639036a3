/*
 * Defines the flattening activity and the pane that edits it. The activity owns the settings and
 * hands their addresses to a parameter list. The pane binds the unit, the check boxes and the name
 * template to those members directly, while the resolutions, the noise and the noise-free range
 * pass through properties of its own. These are loaded when the pane is built, compared with
 * remembered figures at the commit and written back where they differ. The activity type is
 * registered by the function at the end.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIModel.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Only how the pane shows the resolutions: they are stored per inch.
const int32_t sUnitTable[] = {0, 1};
// Pairs up by position with sUnitTable, so 0 reads ppi and 1 reads ppcm. No count is passed to the
// popup model; the closing nullptr ends the list.
const char* const sUnitDescriptions[] = {"ppi", "ppcm", nullptr};

} // namespace

class FlattenActivity : public ProcessorActivity {
public:
  // The parameter list keeps pointers to the members, all of which are constructed by the time the
  // body runs. The four-character codes are also what the pane passes to GetLink, so a code
  // changed here has to change there too.
  FlattenActivity()
    : ProcessorActivity(FourCC("FLAT"), "FlattenTrans", 0), mUnit(0, sUnitTable, sUnitDescriptions),
      mTemplate("<file/>_Flat_1.tif", false, false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(2, FourCC("FlRe"), &mResolution, "Resolution for Gradients"));
    parameters.push_back(new ActivityParameter(2, FourCC("FlMR"), &mMaxResolution, "Maximum Resolution for Images"));
    parameters.push_back(new ActivityParameter(0, FourCC("FlNo"), &mNoise, "Noise"));
    parameters.push_back(new ActivityParameter(9, FourCC("FlUn"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(14, FourCC("Flop"), &mFlattenOverprint, "FlattenOverprint"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("FIPA"), &mIgnoreOverprintsOnPlacedArt, "Ignore Overprints On Placed Art"));
    parameters.push_back(new ActivityParameter(14, FourCC("FlNr"), &mNoNoiseRange, "NoNoiseRange"));
    parameters.push_back(new ActivityParameter(2, FourCC("FlNs"), &mNoNoiseStart, "NoNoiseStart"));
    parameters.push_back(new ActivityParameter(2, FourCC("FlNe"), &mNoNoiseEnd, "NoNoiseEnd"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("FVCT"), &mVectorizeOpacityChannels, "Vectorize Opacity Channels"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "FlattenTemplate"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Repeats the initial values given at the member declarations, so a new default has to be
  // entered in both places. The unit and the template have no initializer there and get theirs
  // from the constructor.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution = 150.0;
    mMaxResolution = 600.0;
    mNoise = 1;
    mUnit.SetSelection(0);
    mFlattenOverprint = 0;
    mIgnoreOverprintsOnPlacedArt = 0;
    mNoNoiseRange = 0;
    mNoNoiseStart = 0.0;
    mNoNoiseEnd = 0.0;
    mVectorizeOpacityChannels = 1;
    mTemplate.SetupDefault();
  }

private:
  class FlattenActivityPane;

  // One model serves both unit popups of the pane, so the two resolutions cannot be shown in
  // different units.
  VelGen::PopupDataModel mUnit;
  double mResolution = 150.0;
  double mMaxResolution = 600.0;
  int32_t mNoise = 1;
  int32_t mIgnoreOverprintsOnPlacedArt = 0;
  int32_t mFlattenOverprint = 0;
  int32_t mVectorizeOpacityChannels = 1;
  int32_t mNoNoiseRange = 0;
  double mNoNoiseStart = 0.0;
  double mNoNoiseEnd = 0.0;
  StepKernel::Template mTemplate;
};

// The two resolutions (shown per inch or per centimetre, stored per inch), the noise with its
// optional noise-free range, the three flags and the TIFF files' name template. The
// resolutions, the noise and the range are copies that the commit writes back, and only those
// the user changed: a stored value the copy cannot hold (a range start of 12.7) stays as stored
// when nothing is edited.
class FlattenActivity::FlattenActivityPane : public Halix::ActivityPane {
public:
  // The order matters. The controls come first, since UpdateNoiseRange works on the start and end
  // fields, then the values, then the two updates, and Remember last, so that it records what the
  // pane ends up holding.
  FlattenActivityPane(VelUI::VelUIPane* parent, FlattenActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mFlatten(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    for (StepKernel::IntegerProperty* percent : {&mNoise, &mRangeStart, &mRangeEnd}) {
      percent->SetMinimumValue(0);
      percent->SetMaximumValue(100);
      percent->mPercent = true;
    }
    // The text lookups below go through this localization setup, so the matching pop comes only
    // after the last label is built.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(3, 8, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto across = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(0, 2, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("RESOLUTION FOR GRADIENTS"), GetLink(FourCC("FlRe"))));
    place(1, 0, new Halix::DoubleEditEntry(this, mGradientResolution, GetLink(FourCC("FlRe")), 2));
    mUnits[0] = new HalixPopup(this, activity.mUnit, GetLink(FourCC("FlUn")));
    place(2, 0, mUnits[0]);
    place(0, 1, new Halix::Label(this, text("MAXIMUM RESOLUTION FOR IMAGES"), GetLink(FourCC("FlMR"))));
    place(1, 1, new Halix::DoubleEditEntry(this, mImageResolution, GetLink(FourCC("FlMR")), 2));
    mUnits[1] = new HalixPopup(this, activity.mUnit, GetLink(FourCC("FlUn")));
    place(2, 1, mUnits[1]);
    place(0, 2, new Halix::Label(this, text("NOISE FOR GRADIENTS"), GetLink(FourCC("FlNo"))));
    mNoiseField = new Halix::IntegerEditEntry(this, mNoise, GetLink(FourCC("FlNo")));
    mNoiseField->SetPrototypeText(std::string("123456"));
    place(1, 2, mNoiseField);
    // Bound to the activity's own flag, so a click changes the stored value before any commit. The
    // listener relies on finding the new state there.
    mNoNoise = new HalixCheckBox(this, activity.mNoNoiseRange, text("NO NOISE FROM"), GetLink(FourCC("FlNr")));
    place(0, 3, mNoNoise);
    mStartField = new Halix::IntegerEditEntry(this, mRangeStart, GetLink(FourCC("FlNs")));
    place(1, 3, mStartField);
    auto* end = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    end->AddItem(new VelUI::VelUIPaneStaticText(this, 0, text("TO"), VelUI::kTextAlignLeft), 0, kSizeHintFill,
                 kSizeHintStandard);
    mEndField = new Halix::IntegerEditEntry(this, mRangeEnd, GetLink(FourCC("FlNe")));
    end->AddItem(mEndField, 1, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(2, 3, end);
    across(4, new HalixCheckBox(this, activity.mVectorizeOpacityChannels, text("VECTORIZE OPACITY CHANNELS"),
                                GetLink(FourCC("FVCT"))));
    across(5, new HalixCheckBox(this, activity.mFlattenOverprint, text("FLATTEN OVERPRINTS"), GetLink(FourCC("Flop"))));
    across(6, new HalixCheckBox(this, activity.mIgnoreOverprintsOnPlacedArt, text("IGNORE OVERPRINTS ON PLACED ART"),
                                GetLink(FourCC("FIPA"))));
    place(0, 7, new Halix::Label(this, text("TIFF FILES"), GetLink(FourCC("Tmpl"))));
    // At its own size beside its label, not stretched over the column.
    grid->SetItem(1, 7,
                  new VelUI::VelUILeftAlignLayout(new Halix::TemplateButton(this, activity.mTemplate,
                                                                            GetLink(FourCC("Tmpl"))),
                                                  0, kSizeHintStandard, kSizeHintStandard));
    for (VelUI::VelUIPane* heard : {static_cast<VelUI::VelUIPane*>(mUnits[0]), static_cast<VelUI::VelUIPane*>(mUnits[1]),
                                    static_cast<VelUI::VelUIPane*>(mNoiseField), static_cast<VelUI::VelUIPane*>(mNoNoise)})
      heard->AddListener(this);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    mNoise.SetValue(activity.mNoise);
    // The cast drops the fraction, so 12.7 is edited as 12. Remember then records 12 as well, and
    // the commit sees no difference.
    mRangeStart.SetValue(static_cast<int32_t>(activity.mNoNoiseStart));
    mRangeEnd.SetValue(static_cast<int32_t>(activity.mNoNoiseEnd));
    mGradientResolution.SetValue(activity.mResolution);
    mImageResolution.SetValue(activity.mMaxResolution);
    mGradientResolution.SetMinimumValue(0);
    mImageResolution.SetMinimumValue(0);
    UpdateResolutions();
    // With the range switched off this clears both copies to 0 before Remember runs. The zeros
    // become the baseline, so a stored range of 30 to 60 survives a commit without edits.
    UpdateNoiseRange();
    Remember();
  }

  // Listening ends here, while the members that the message handler uses still exist.
  ~FlattenActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelSys::FourCC("pvlu") && (sender == mUnits[0] || sender == mUnits[1]))
      UpdateResolutions();
    else if (message == VelSys::FourCC("phit") && sender == mNoNoise) {
      UpdateNoiseRange();
      // Switched off by the user: the commit stores both range values as 0.
      mZeroRange = mFlatten.mNoNoiseRange == 0;
    }
    return VelUI::VelUIPane::ListenToMessageSelf(sender, message, parameter);
  }

  // Both resolutions show per centimetre or per inch as the unit popup says.
  void UpdateResolutions()
  {
    // An inch is 2.54 cm, so 150 per inch is about 59.06 per centimetre. The commit copies
    // GetValue() without converting it, so the factor must affect the display only.
    const double factor = mFlatten.mUnit.GetValue() != 0 ? 2.54 : 1.0;
    for (StepKernel::DoubleProperty* resolution : {&mGradientResolution, &mImageResolution}) {
      resolution->mFactor = factor;
      // The value itself has not changed, so the new factor has to be announced for the entries to
      // show it.
      resolution->DoSendMessage(VelUI::kModelChangedMessage, nullptr);
    }
  }

  void UpdateNoiseRange()
  {
    const bool range = mFlatten.mNoNoiseRange != 0;
    // Figures typed before are dropped; switching the range on again starts from 0 to 0.
    if (!range) {
      mRangeStart.SetValue(0);
      mRangeEnd.SetValue(0);
    }
    mStartField->SetEnabled(range);
    mEndField->SetEnabled(range);
  }

protected:
  // Each copy is compared with the figure recorded by the last Remember. Raising the noise from 1
  // to 5 writes 5, and the closing Remember makes 5 the new baseline, so a second commit writes
  // nothing.
  void CommitChangesSelf() override
  {
    if (mNoise.GetValue() != mShownNoise)
      mFlatten.mNoise = mNoise.GetValue();
    // The flag covers a case the comparison misses. A stored start of 0.4 is shown as 0, and
    // switching the range off sets the copy to 0 as well: nothing differs, yet the stored 0.4 has
    // to become 0.
    if (mRangeStart.GetValue() != mShownStart || mZeroRange)
      mFlatten.mNoNoiseStart = mRangeStart.GetValue();
    if (mRangeEnd.GetValue() != mShownEnd || mZeroRange)
      mFlatten.mNoNoiseEnd = mRangeEnd.GetValue();
    if (mGradientResolution.GetValue() != mShownGradient)
      mFlatten.mResolution = mGradientResolution.GetValue();
    if (mImageResolution.GetValue() != mShownImage)
      mFlatten.mMaxResolution = mImageResolution.GetValue();
    Remember();
  }

private:
  // Takes the current copies as the baseline for the next commit and drops a pending zeroing of
  // the range.
  void Remember()
  {
    mZeroRange = false;
    mShownNoise = mNoise.GetValue();
    mShownStart = mRangeStart.GetValue();
    mShownEnd = mRangeEnd.GetValue();
    mShownGradient = mGradientResolution.GetValue();
    mShownImage = mImageResolution.GetValue();
  }

  FlattenActivity& mFlatten;
  StepKernel::DoubleProperty mGradientResolution;
  StepKernel::DoubleProperty mImageResolution;
  StepKernel::IntegerProperty mNoise;
  StepKernel::IntegerProperty mRangeStart;
  StepKernel::IntegerProperty mRangeEnd;
  int32_t mShownNoise = 0;
  int32_t mShownStart = 0;
  int32_t mShownEnd = 0;
  double mShownGradient = 0;
  double mShownImage = 0;
  // Follows the latest click on the check box, so switching the range off and on again before the
  // commit clears it.
  bool mZeroRange = false;
  HalixPopup* mUnits[2] = {nullptr, nullptr};
  Halix::IntegerEditEntry* mNoiseField = nullptr;
  Halix::IntegerEditEntry* mStartField = nullptr;
  Halix::IntegerEditEntry* mEndField = nullptr;
  HalixCheckBox* mNoNoise = nullptr;
};

// Defined below the pane class, because creating a pane needs the complete type and the activity
// only declares it.
VelUI::VelUIPane* FlattenActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new FlattenActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Registers the type, not an object, so no activity is created here.
void flattenActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FlattenActivity>();
}
