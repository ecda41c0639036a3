/*
 * Registers a step that holds the settings of a geometric transformation and builds its two-tab
 * pane; the transformation itself is not carried out here. The activity owns every value, and the
 * pane's controls are given references to those fields, so both look at the same state. Scales and
 * angles are stored as plain factors and radians, while the property's factor turns them into per
 * cent and degrees for editing. The pane also listens to two of its check boxes to enable or
 * disable a third, which depends on the flags behind them.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The scales are shown in per cent.
constexpr double kPercentFactor = 0.01;
// One degree in radians, one unit in the last place above the double nearest to 0.0174532925,
// so that 90 degrees converts to exactly the shear limit.
constexpr double kDegreeFactor = 0.017453292500000002;
// Equals 90 times 0.0174532925, which lies about 1.8e-9 below a true quarter turn, so a shear at
// the limit still has a finite tangent.
constexpr double kShearLimit = 1.570796325;

// Writes the field directly and therefore sends the change message by hand; without it, listeners
// of the property would not hear of the new factor. The factor leads from the shown number to the
// stored one: with 0.01, a shown 150 stands for a stored 1.5.
template <class Property>
void SetFactor(Property& property, double factor)
{
  property.mFactor = factor;
  property.DoSendMessage(StepKernel::kModelChangedMessage);
}

} // namespace

// The offsets and flags are plain fields, while scales, angles and the count are property objects,
// which carry limits, a factor and change messages. The constructor enters their addresses in the
// parameter list, so a field must not be moved or replaced while the list is in use.
class TransformActivity : public ProcessorActivity {
public:
  TransformActivity()
    : ProcessorActivity(FourCC("Trnf"), "Transform", 0x80), mVerticalScale(1.0), mHorizontalScale(1.0),
      mRotationAngle(0.0), mShear(0.0), mCount(1)
  {
    auto& parameters = GetParameters();
    // These keys are padded with two blanks to four characters. The pane repeats them in its
    // links, so the blanks must be kept there too.
    parameters.push_back(new ActivityParameter(4098, FourCC("Dv  "), &mVerticalOffset, "VerticalOffset"));
    parameters.push_back(new ActivityParameter(4098, FourCC("Dh  "), &mHorizontalOffset, "HorizontalOffset"));
    parameters.push_back(new ActivityParameter(18, FourCC("Scav"), &mVerticalScale, "VerticalScale"));
    parameters.push_back(new ActivityParameter(18, FourCC("Scah"), &mHorizontalScale, "HorizontalScale"));
    parameters.push_back(new ActivityParameter(18, FourCC("Angl"), &mRotationAngle, "RotationAngle"));
    // Acts on the entry pushed just before, RotationAngle. A parameter inserted between these two
    // lines would receive the content in its place.
    parameters.back().SetContent("Radian");
    parameters.push_back(new ActivityParameter(18, FourCC("Shea"), &mShear, "Shear"));
    parameters.push_back(new ActivityParameter(14, FourCC("Copy"), &mMakeCopy, "MakeCopy"));
    parameters.push_back(new ActivityParameter(18, FourCC("Coun"), &mCount, "Count"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tpai"), &mTransformPaints, "TransformPaints"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tpat"), &mTransformPaths, "TransformPaths"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tnot"), &mTransformNotes, "TransformNotes"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tmas"), &mTransformSoftMasks, "TransformSoftMasks"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tstk"), &mScaleStrokes, "ScaleStrokes"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tcen"), &mCenterPaint, "CenterPaint"));
    parameters.push_back(new ActivityParameter(14, FourCC("TrBx"), &mAdjustBoxes, "AdjustBoxes"));
    parameters.push_back(new ActivityParameter(14, FourCC("URul"), &mUseRulerAsCenter, "UseRulerAsCenter"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);

    mCount.SetMinimumValue(1);
    SetFactor(mVerticalScale, kPercentFactor);
    SetFactor(mHorizontalScale, kPercentFactor);
    // The limits are given in the stored unit, radians, not in the degrees that the user sees: the
    // range is -90 to 90 degrees.
    mShear.SetMinimumValue(-kShearLimit);
    mShear.SetMaximumValue(kShearLimit);
    SetFactor(mRotationAngle, kDegreeFactor);
    SetFactor(mShear, kDegreeFactor);
  }

  // Gives the same values as the constructor and the member initialisers, so a change to a default
  // has to be made in both places. The scales are set as stored values: 1.0 is shown as 100 per
  // cent.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mApplyOnAll = 1;
    mMakeCopy = 0;
    mCount.SetValue(1);
    mHorizontalOffset = 0;
    mVerticalOffset = 0;
    mVerticalScale.SetValue(1.0);
    mHorizontalScale.SetValue(1.0);
    mRotationAngle.SetValue(0.0);
    mShear.SetValue(0.0);
    mTransformPaints = 1;
    mTransformPaths = 1;
    mTransformNotes = 0;
    mTransformSoftMasks = 1;
    mScaleStrokes = 1;
    // With paints and soft masks both on by default, the pane shows this option disabled at first.
    mCenterPaint = 0;
    mAdjustBoxes = 0;
    mUseRulerAsCenter = 0;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class TransformActivityPane;

  double mVerticalOffset = 0;
  double mHorizontalOffset = 0;
  StepKernel::DoubleProperty mVerticalScale;
  StepKernel::DoubleProperty mHorizontalScale;
  StepKernel::DoubleProperty mRotationAngle;  // radians
  StepKernel::DoubleProperty mShear;          // radians
  int32_t mMakeCopy = 0;
  StepKernel::IntegerProperty mCount;
  int32_t mTransformPaints = 1;
  int32_t mTransformPaths = 1;
  int32_t mTransformNotes = 0;
  int32_t mTransformSoftMasks = 1;
  int32_t mScaleStrokes = 1;
  int32_t mCenterPaint = 0;
  int32_t mAdjustBoxes = 0;
  int32_t mUseRulerAsCenter = 0;
  int32_t mApplyOnAll = 1;
};

// Offsets, scales and angles on one tab; repetition, what follows the transformation and the
// run mode on the other.
class TransformActivity::TransformActivityPane : public Halix::ActivityPane {
public:
  // Builds both tabs inside one localization setup, since the tab titles and nearly all captions
  // are looked up while it is in force. The activity is kept by reference and must outlive the
  // pane.
  TransformActivityPane(VelUI::VelUIPane* parent, TransformActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mTransform(activity)
  {
    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    CreateTransformPane(tabs->AppendTabPane(GetLocalizedStringAsUni16String("TRANSFORM")));
    CreateOptionsPane(tabs->AppendTabPane(GetLocalizedStringAsUni16String("OPTIONS")));
    box->AddItem(tabs, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // Has to come after CreateOptionsPane, which creates the check box that UpdateCenterPaint uses
    // without a null check. It also brings the box in line with stored flags before the user
    // clicks anything.
    UpdateCenterPaint();
  }

  // Ends the listening while this class's override and pointers still exist, so no message can
  // arrive at a half-destroyed pane.
  ~TransformActivityPane() override { StopListening(); }

  // Centring the paint makes sense only while neither paints nor soft masks are transformed.
  void UpdateCenterPaint()
  {
    // Reads the activity's flags rather than the state of the check boxes, so the flags must
    // already hold the new values when this runs. Only the control is enabled or disabled; the
    // stored mCenterPaint flag keeps its value. With paints at 0 and soft masks at 1, for
    // instance, the box is disabled.
    mCenterPaint->SetEnabled(mTransform.mTransformPaints == 0 && mTransform.mTransformSoftMasks == 0);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The sender is compared because other controls can send the same message. The message is
    // passed on to the base class in either case, so its own handling is not cut off.
    if (message == FourCC("phit") && (sender == mPaint || sender == mSoftMask))
      UpdateCenterPaint();
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // Takes the column before the row, as SetItem does, and gives every control the same size hints:
  // fill across, standard height.
  void Place(VelUI::VelUIGridLayout& grid, unsigned int column, unsigned int row, VelUI::VelUIPane* pane)
  {
    grid.SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }

  VelUI::VelUIPaneStaticText* Heading(VelUI::VelUIPane* parent, const char* key)
  {
    auto* text = new VelUI::VelUIPaneStaticText(parent, 0, GetLocalizedStringAsUni16String(key), VelUI::kTextAlignLeft);
    text->SetFontWeight(VelUI::kFontBold);
    return text;
  }

  VelUI::VelUIPaneStaticText* Unit(VelUI::VelUIPane* parent, const Uni16String& text)
  {
    return new VelUI::VelUIPaneStaticText(parent, 0, text, VelUI::kTextAlignLeft);
  }

  // The key names the caption, the last argument the parameter it belongs to. That argument must
  // be the same four characters as in the activity's constructor, or the label is linked to
  // something else.
  Halix::Label* LabelFor(VelUI::VelUIPane* parent, const char* key, const char* parameter)
  {
    return new Halix::Label(parent, GetLocalizedStringAsUni16String(key), GetLink(FourCC(parameter)));
  }

  void CreateTransformPane(VelUI::VelUIPaneContaining* page)
  {
    // Nine rows, 0 to 8: headings stand in rows 0, 3 and 6, each followed by its two values. A
    // further row needs a larger count here as well as new row numbers below it.
    auto* grid = new VelUI::VelUIGridLayout(3, 9, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    TransformActivity& a = mTransform;
    const VelSys::Unit& unit = VelGen::GetPagoraDistanceUnit();
    const Uni16String degree = GetLocalizedStringAsUni16String("DEGREE");
    Place(*grid, 0, 0, Heading(page, "DISTANCE"));
    Place(*grid, 0, 1, LabelFor(page, "VERTICAL", "Dv  "));
    // The distance entries are given the unit themselves, so their rows leave column 2 empty,
    // unlike the scales and angles, whose unit is a separate text.
    Place(*grid, 1, 1, new UnitDistanceDoubleEdit(page, a.mVerticalOffset, unit, GetLink(FourCC("Dv  "))));
    Place(*grid, 0, 2, LabelFor(page, "HORIZONTAL", "Dh  "));
    Place(*grid, 1, 2, new UnitDistanceDoubleEdit(page, a.mHorizontalOffset, unit, GetLink(FourCC("Dh  "))));
    Place(*grid, 0, 3, Heading(page, "SCALE"));
    Place(*grid, 0, 4, LabelFor(page, "VERTICAL", "Scav"));
    Place(*grid, 1, 4, new Halix::DoubleEditEntry(page, a.mVerticalScale, GetLink(FourCC("Scav")), 4));
    Place(*grid, 2, 4, Unit(page, VelSys::Uni16StringFromUTF8("%")));
    Place(*grid, 0, 5, LabelFor(page, "HORIZONTAL", "Scah"));
    Place(*grid, 1, 5, new Halix::DoubleEditEntry(page, a.mHorizontalScale, GetLink(FourCC("Scah")), 4));
    Place(*grid, 2, 5, Unit(page, VelSys::Uni16StringFromUTF8("%")));
    Place(*grid, 0, 6, Heading(page, "ANGLES"));
    Place(*grid, 0, 7, LabelFor(page, "ROTATION", "Angl"));
    Place(*grid, 1, 7, new Halix::DoubleEditEntry(page, a.mRotationAngle, GetLink(FourCC("Angl")), 4));
    Place(*grid, 2, 7, Unit(page, degree));
    Place(*grid, 0, 8, LabelFor(page, "SHEAR", "Shea"));
    Place(*grid, 1, 8, new Halix::DoubleEditEntry(page, a.mShear, GetLink(FourCC("Shea")), 4));
    Place(*grid, 2, 8, Unit(page, degree));
    page->SetLayout(grid);
  }

  // Fills the second tab and keeps pointers to the three check boxes whose states depend on each
  // other. The fourth column exists for the unit text of the repeat count and for the run mode,
  // which spans several columns.
  void CreateOptionsPane(VelUI::VelUIPaneContaining* page)
  {
    auto* grid = new VelUI::VelUIGridLayout(4, 11, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    grid->SetColumnProportion(3, 0);
    TransformActivity& a = mTransform;
    // Makes a check box with its own caption, for the objects listed one below the other in column
    // 1.
    auto check = [this, page](int& flag, const char* key, const char* parameter) {
      return new HalixCheckBox(page, flag, GetLocalizedStringAsUni16String(key), GetLink(FourCC(parameter)));
    };
    // Makes a check box without a caption, for rows whose caption is a separate label in column 0.
    auto box = [this, page](int& flag, const char* parameter) {
      return new HalixCheckBox(page, flag, GetLink(FourCC(parameter)));
    };
    Place(*grid, 0, 0, LabelFor(page, "REPEAT", "Coun"));
    Place(*grid, 1, 0, new Halix::IntegerEditEntry(page, a.mCount, GetLink(FourCC("Coun"))));
    Place(*grid, 3, 0, Unit(page, GetLocalizedStringAsUni16String("TIMES")));
    Place(*grid, 0, 1, LabelFor(page, "COPY", "Copy"));
    Place(*grid, 1, 1, box(a.mMakeCopy, "Copy"));
    // One label stands for the whole group in rows 2 to 5; it is linked to the path flag, the
    // first of them.
    Place(*grid, 0, 2, CreateApplyOnLabel(page, GetLink(FourCC("Tpat"))));
    Place(*grid, 1, 2, check(a.mTransformPaths, "PATH", "Tpat"));
    mPaint = check(a.mTransformPaints, "PAINT", "Tpai");
    Place(*grid, 1, 3, mPaint);
    mSoftMask = check(a.mTransformSoftMasks, "SOFT_MASK", "Tmas");
    Place(*grid, 1, 4, mSoftMask);
    Place(*grid, 1, 5, check(a.mTransformNotes, "NOTES", "Tnot"));
    // The range is given as first and last column, then first and last row: columns 1 to 3 of row
    // 6. Read the other way round, 6 would lie outside the four columns.
    grid->SetItemOnRange(1, 3, 6, 6, new RunModePane(page, a.mApplyOnAll, GetLink(FourCC("AAll"))),
                         VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    Place(*grid, 0, 7, LabelFor(page, "ADJUST_BOXES", "TrBx"));
    Place(*grid, 1, 7, box(a.mAdjustBoxes, "TrBx"));
    Place(*grid, 0, 8, LabelFor(page, "SCALE_STROKES", "Tstk"));
    Place(*grid, 1, 8, box(a.mScaleStrokes, "Tstk"));
    Place(*grid, 0, 9, LabelFor(page, "CENTER_PAINT", "Tcen"));
    mCenterPaint = box(a.mCenterPaint, "Tcen");
    Place(*grid, 1, 9, mCenterPaint);
    Place(*grid, 0, 10, LabelFor(page, "USE_RULER", "URul"));
    Place(*grid, 1, 10, box(a.mUseRulerAsCenter, "URul"));
    page->SetLayout(grid);
    // Needed for the check boxes' messages to reach ListenToMessageSelf; without the first two
    // lines, the centring option would keep the state it had when the pane opened.
    mPaint->AddListener(this);
    mSoftMask->AddListener(this);
    mCenterPaint->AddListener(this);
  }

  // Non-owning; the controls refer to fields inside this object.
  TransformActivity& mTransform;
  // Null until CreateOptionsPane has run. They serve to recognise a sender and to reach the
  // dependent check box.
  HalixCheckBox* mPaint = nullptr;
  HalixCheckBox* mSoftMask = nullptr;
  HalixCheckBox* mCenterPaint = nullptr;
};

VelUI::VelUIPane* TransformActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new TransformActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void transformActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TransformActivity>();
}
