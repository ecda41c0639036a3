/*
 * Defines an activity with two ink names, two densities, an offset with corner settings and two
 * flags, and the pane that edits them. Ink names and flags are edited directly in the activity.
 * The densities pass through bounded percentage models owned by the pane: the constructor loads
 * them, the entry fields refuse text outside the bounds, and CommitChangesSelf copies back only
 * what differs from the value first shown. SpreadCornerSegments does the same work for spread,
 * corners and miter limit, and has to be created, placed in the grid and set listening in that
 * order.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/SpreadCornerSegments.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/StringEditEntry.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Unit.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"

#include <cmath>
#include <memory>
#include <optional>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Codes and names are matched by position, so a new corner kind goes to the same place in both
// arrays. Only the names end with a null entry, which has to stay last.
const int32_t sCornersTable[] = {static_cast<int32_t>(FourCC("mitr")), static_cast<int32_t>(FourCC("roun")),
                                 static_cast<int32_t>(FourCC("bevl"))};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Bevel", nullptr};

// A fixed count of internal units, not a length: stored steps rely on it.
constexpr int32_t kDefaultOffset = 80;

} // namespace

class RichBlackActivity : public ProcessorActivity {
public:
  // A percentage kept within optional bounds: a value outside them is stored as the bound.
  class RangedUnitModel : public VelUI::VelUIPersistentUnitModel {
  public:
    RangedUnitModel() : VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), 0) {}
    // Setting a bound does not touch the value already held; it takes effect at the next SetValue.
    // Callers therefore set the bounds first and the value afterwards.
    void SetMinimum(double minimum) { mMinimum = minimum; }
    void SetMaximum(double maximum) { mMaximum = maximum; }
    // Whether the value lies within the bounds, so that SetValue would store it unchanged.
    bool Accepts(double value) const override
    {
      // NaN needs its own test, because each comparison with it is false and it would slip past
      // both bound checks. The bounds themselves are accepted, and a bound that was not set
      // excludes nothing.
      return !std::isnan(value) && !(mMinimum && value < *mMinimum) && !(mMaximum && value > *mMaximum);
    }
    // A bound that was not set is passed on as an empty optional, so it stays distinct from a
    // bound of 0.
    VelUI::VelUIValueLimits GetLimits() const override
    {
      VelUI::VelUIValueLimits limits;
      limits.minimum = mMinimum;
      limits.maximum = mMaximum;
      return limits;
    }
    // With bounds 0.1 and 70, a value of 85 is stored as 70, 0 as 0.1, and 35 unchanged. The
    // maximum is applied last, so it would win if the two bounds ever crossed.
    void SetValue(double value) override
    {
      if (mMinimum && *mMinimum > value)
        value = *mMinimum;
      if (mMaximum && *mMaximum < value)
        value = *mMaximum;
      VelUI::VelUIPersistentUnitModel::SetValue(value);
    }

  private:
    std::optional<double> mMinimum;
    std::optional<double> mMaximum;
  };

  RichBlackActivity()
    : ProcessorActivity(FourCC("RchK"), "RichBlack", 0x80), mCorners(0, sCornersTable, sCornersTableDescriptions)
  {
    // Selects by code and not by position, so the choice survives a reordering of the corner
    // tables.
    mCorners.SetSelection(FourCC("mitr"));
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ToIk"), &mToInk, "To InkName"));
    // This applies to the parameter pushed just before, so nothing may be inserted between the two
    // lines.
    parameters.back().SetContent("SeparationName");
    parameters.push_back(new ActivityParameter(18, FourCC("Adik"), &mAddInk, "Add InkName"));
    parameters.back().SetContent("SeparationName");
    parameters.push_back(new ActivityParameter(2, FourCC("AdDs"), &mAddInkDensity, "Add InkDensity"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Offs"), &mOffset, "Offset"));
    parameters.push_back(new ActivityParameter(14, FourCC("SpCh"), &mSpread, "Spread"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(2, FourCC("Mitr"), &mMiterLimit, "MiterLimit"));
    parameters.push_back(new ActivityParameter(2, FourCC("MiDs"), &mMinDensity, "MinDensity"));
    parameters.push_back(new ActivityParameter(14, FourCC("Pure"), &mPureInksOnly, "PureInks Only"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // The two ink names get their defaults only here; the other values repeat the member
    // initializers below, so a changed default has to be changed in both places.
    mToInk.SetString(VelSys::Uni16StringFromUTF8("Black"));
    mAddInk.SetString(VelSys::Uni16StringFromUTF8("Cyan"));
    mAddInkDensity = 80.0;
    mOffset = kDefaultOffset;
    mSpread = 1;
    mCorners.SetSelection(FourCC("mitr"));
    mMiterLimit = 4.0;
    mMinDensity = 70.0;
    mPureInksOnly = 0;
    mApplyOnAll = 1;
  }

private:
  class RichBlackActivityPane;

  StepKernel::StringDataEntry mToInk;
  StepKernel::StringDataEntry mAddInk;
  double mAddInkDensity = 80.0;
  int32_t mOffset = kDefaultOffset;
  int32_t mSpread = 1;
  VelGen::PopupDataModel mCorners;
  double mMiterLimit = 4.0;
  // The default equals the upper bound that the pane sets for this density, so from here the user
  // can only lower it.
  double mMinDensity = 70.0;
  int32_t mPureInksOnly = 0;
  int32_t mApplyOnAll = 1;
};

namespace {

// One decimal, the unit shown, arithmetic accepted. A typed percentage outside the model's bounds
// is refused (the parser asks the model), rather than stored as the bound: the field shows its
// value again and keeps the focus.
class PercentConvertor : public VelUI::VelUIDefaultStringConvertor {
public:
  PercentConvertor()
    : VelUI::VelUIDefaultStringConvertor(new VelUI::VelUIUnitModelFormatter(VelSys::GetPercentageUnit(), 1, 2),
                                         new VelUI::VelUIUnitModelArithmeticParser(VelSys::GetPercentageUnit()))
  {
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    // This check keeps the clamping in SetValue from acting on typed text. For a field bounded by
    // 0.1 and 100 that holds 80, typing 120 leaves 80 in the model, where the base class alone
    // would have stored 100.
    if (CanSetString(model, text))
      VelUI::VelUIDefaultStringConvertor::SetString(model, text);
  }
};

// An edit field over a percentage model.
class PercentEntry : public Halix::PaneEditEntry {
public:
  // This class has to stand below RichBlackActivity, because the nested RangedUnitModel cannot be
  // named before that class is defined.
  PercentEntry(VelUI::VelUIPane* parent, RichBlackActivity::RangedUnitModel& model, Halix::ParameterLinkModel* link)
    : Halix::PaneEditEntry(parent, link, kModeNormal)
  {
    // The convertor is in place before the model arrives, so the first text shown already has the
    // percentage format.
    SetConvertor(new PercentConvertor);
    SetModel(&model);
  }
  ~PercentEntry() override { SetModel(nullptr); }
};

} // namespace

// The inks and densities, the offset with spread or choke, the corner join with its miter
// limit, and the apply-on choice. The densities, the miter limit, spread or choke and the
// corner join are copies that the commit writes back, and only when the user changed them, so
// a stored value outside the pane's ranges stays as stored when nothing is edited.
class RichBlackActivity::RichBlackActivityPane : public Halix::ActivityPane {
public:
  RichBlackActivityPane(VelUI::VelUIPane* parent, RichBlackActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mRichBlack(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Bounds come before values, or a stored value outside them would be taken over unclamped.
    mDensity.SetMinimum(0.1);
    mDensity.SetMaximum(100);
    mMinDensity.SetMinimum(0.1);
    mMinDensity.SetMaximum(70);
    mMinDensity.SetValue(activity.mMinDensity);
    mDensity.SetValue(activity.mAddInkDensity);
    // The reference values are read back from the models, after clamping. A stored minimum density
    // of 85 is shown as 70 and remembered as 70, so a commit without an edit finds no difference
    // and leaves 85 in the activity. Comparing with the stored value instead would rewrite it as
    // 70.
    mShownDensity = mDensity.GetValue();
    mShownMinDensity = mMinDensity.GetValue();

    // The string entries work on the activity's own objects, so the ink names need no line in
    // CommitChangesSelf.
    auto* addInk = new Halix::StringEditEntry(this, activity.mAddInk, GetLink(FourCC("Adik")),
                                              VelUI::VelUIPaneEditEntry::kModeNormal);
    auto* density = new PercentEntry(this, mDensity, GetLink(FourCC("AdDs")));
    auto* toInk = new Halix::StringEditEntry(this, activity.mToInk, GetLink(FourCC("ToIk")),
                                             VelUI::VelUIPaneEditEntry::kModeNormal);
    auto* minDensity = new PercentEntry(this, mMinDensity, GetLink(FourCC("MiDs")));
    auto* pure = new HalixCheckBox(this, activity.mPureInksOnly, GetUIString("PURE INK ONLY"), GetLink(FourCC("Pure")));
    // The offset is handed over here but is missing from the later Commit call, which writes back
    // only spread, corners and miter limit.
    mSegments = std::make_unique<SpreadCornerSegments>(*this, "RICH BLACK/", activity.mOffset, activity.mSpread,
                                                       activity.mCorners, activity.mMiterLimit, 16);
    mSegments->CreateMiterField();

    auto* grid = new VelUI::VelUIGridLayout(3, 11, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    // Only the last column has a proportion, so it takes the spare width; labels and single-column
    // fields keep their own.
    grid->SetColumnProportion(2, 1);
    auto label = [this](const char* key, const char* link) {
      // The code passed as link has to be the one used for the field beside the label, which is
      // also the code of the parameter in the activity's constructor.
      return new Halix::Label(this, GetUIString(key), GetLink(FourCC(link)));
    };
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    // Covers columns 1 and 2, so these controls grow with the pane, while the two density fields
    // stay in column 1.
    auto span = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(1, 2, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, label("ADD", "Adik"));
    span(0, addInk);
    place(0, 1, label("DENSITY", "AdDs"));
    place(1, 1, density);
    place(0, 2, label("TO", "ToIk"));
    span(2, toInk);
    place(0, 3, label("MIN DENSITY", "MiDs"));
    place(1, 3, minDensity);
    span(4, pure);
    // The segments are given the rows from 5 on, and the apply-on choice is fixed at row 7. If the
    // segments come to need more rows, that number has to move too.
    mSegments->PlaceRows(grid, 5);
    place(0, 7, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))));
    span(7, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    SetLayout(grid);
    UpdateGeometry();
    // Comes last, so that the segments start to follow their controls only when the whole pane has
    // been built and laid out.
    mSegments->StartListening();
  }

  // Members, mSegments among them, are destroyed after this body, so no message may arrive from
  // here on.
  ~RichBlackActivityPane() override { StopListening(); }

  Uni16String GetUIString(const char* key) const
  {
    // Prefixes the key, so "ADD" is looked up as "RICH BLACK/ADD". The table is named in the call,
    // which is why this pane needs no pushed localization setup.
    return VelSys::Localization::GetString(std::string("RICH BLACK/") + key, "PagoraProcessorUI", std::string());
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The pointer is null until the constructor has created the segments, and a message may come
    // before that. The segments only look at the message; it goes on to the base class either way.
    if (mSegments)
      mSegments->Listen(sender, message);
    return VelUI::VelUIPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void CommitChangesSelf() override
  {
    // An exact comparison of doubles is enough here, because both sides were read from the same
    // model and are equal unless the model was set to something else.
    if (mMinDensity.GetValue() != mShownMinDensity)
      mRichBlack.mMinDensity = mMinDensity.GetValue();
    if (mDensity.GetValue() != mShownDensity)
      mRichBlack.mAddInkDensity = mDensity.GetValue();
    mSegments->Commit(mRichBlack.mSpread, mRichBlack.mCorners, mRichBlack.mMiterLimit);
    // The references move along with each commit. After 70 was changed to 50 and committed, going
    // back to 70 differs from 50 and is written; against the old reference of 70 that second edit
    // would be lost.
    mShownMinDensity = mMinDensity.GetValue();
    mShownDensity = mDensity.GetValue();
  }

private:
  RichBlackActivity& mRichBlack;
  RangedUnitModel mDensity;
  RangedUnitModel mMinDensity;
  double mShownDensity = 0;
  double mShownMinDensity = 0;
  // Held by pointer because the segments are created in the constructor's body, after the density
  // models have been loaded.
  std::unique_ptr<SpreadCornerSegments> mSegments;
};

VelUI::VelUIPane* RichBlackActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new RichBlackActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void RichBlackActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::RichBlackActivity>();
}
