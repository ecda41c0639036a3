/*
 * Defines the thin parts step, with a threshold, a choice of which thin parts to fix and an
 * apply-on setting, together with the pane that edits it. The activity registers its members as
 * parameters under four-character codes, and the pane links its controls to the same codes. The
 * choice is shown twice, by radio buttons and by pictures; a hit on either selects its counterpart
 * and marks the step dirty, and the commit then writes the choice. The activity becomes available
 * once the initialise function at the end has registered it.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The two arrays match by position: 'FxAl' goes with "FIX ALL" and 'FxBT' with the second text.
// The descriptions end with a null entry and the codes do not, so a new choice needs an entry at
// the same place in both.
const int32_t sWhichPartsToFixTypes[] = {FourCC("FxAl"), FourCC("FxBT")};
const char* const sWhichPartsToFixDescriptions[] = {"FIX ALL", "FIX ONLY BETWEEN THICK PARTS", nullptr};

// Given in millimetres and converted with MillimetresToUnits wherever it is used, since mThreshold
// is an integer in units.
constexpr double kDefaultThresholdMillimetres = 0.35;

} // namespace

class ThinPartsActivity : public ProcessorActivity {
public:
  ThinPartsActivity()
    : ProcessorActivity(FourCC("Thin"), "ThinParts", 0x80), mThreshold(MillimetresToUnits(kDefaultThresholdMillimetres))
  {
    // The parameters hold pointers to the members, so they are usable only as long as this object
    // stays where it is.
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Tres"), &mThreshold, "Threshold"));
    parameters.push_back(new ActivityParameter(9, FourCC("WhiF"), &mWhichParts, "Which parts to fix"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
  }

  // Sets each of the three stored values, so nothing from an earlier state of the step remains.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mThreshold = MillimetresToUnits(kDefaultThresholdMillimetres);
    mWhichParts.SetSelection(FourCC("FxAl"));
    mApplyOnAll = 1;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class ThinPartsActivityPane;

  int32_t mThreshold;
  VelGen::PopupDataModel mWhichParts{0, sWhichPartsToFixTypes, sWhichPartsToFixDescriptions};
  int32_t mApplyOnAll = 1;
};

// The threshold, which thin parts to fix (a picture and a radio button for each choice, kept
// in step) and the run mode. The choice reaches the step on commit.
class ThinPartsActivity::ThinPartsActivityPane : public Halix::ActivityPane {
public:
  // Builds the rows, then selects the stored choice, and only then starts listening.
  ThinPartsActivityPane(VelUI::VelUIPane* parent, ThinPartsActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mThin(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* column = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto row = [column]() {
      auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
      column->AddItem(box, 0);
      return box;
    };
    VelUI::VelUIBoxLayout* threshold = row();
    threshold->AddItem(new Halix::Label(this, GetUIString("THRESHOLD"), GetLink(FourCC("Tres"))), 0, kSizeHintFill,
                       kSizeHintStandard);
    auto* thresholdEdit = new UnitDistanceEdit(this, activity.mThreshold, GetLink(FourCC("Tres")), false);
    // A thickness limit cannot be negative.
    thresholdEdit->SetMinValue(0);
    threshold->AddItem(thresholdEdit, 1, kSizeHintFill, kSizeHintStandard);
    const char* const images[] = {"ThinPartsAll", "ThinPartsBounded"};
    const char* const tips[] = {"ALL THIN PARTS", "ONLY BETWEEN THICK PARTS"};
    // Index 0 stands for 'FxAl' and index 1 for 'FxBT' in the images, tips, mRadios and mImages
    // alike. The selection below and the commit rely on this order.
    for (int i = 0; i < 2; ++i) {
      VelUI::VelUIBoxLayout* choice = row();
      mRadios[i] = new Halix::PaneRadioButton(this, GetLink(FourCC("WhiF")));
      mImages[i] = new Halix::PaneImageRadioButton(this, images[i], "ProcessorUI", GetLink(FourCC("WhiF")));
      mImages[i]->SetTooltip(GetUIString(tips[i]));
      choice->AddItem(mRadios[i], 0, kSizeHintStandard, kSizeHintStandard);
      choice->AddItem(mImages[i], 0, kSizeHintStandard, kSizeHintStandard);
    }
    column->AddItem(CreateApplyOnRow(this, activity.mApplyOnAll, 5), 0);
    SetLayout(column);
    UpdateGeometry();

    // A stored choice that is neither shows neither selected.
    if (!activity.mWhichParts.HasUnlistedValue()) {
      // Just two values are listed, so a listed value that is not 'FxAl' must be 'FxBT', index 1.
      const int shown = activity.mWhichParts.GetValue() == static_cast<int32_t>(FourCC("FxAl")) ? 0 : 1;
      mImages[shown]->Select();
      mRadios[shown]->Select();
    }
    // Listening starts after the stored choice has been selected, so showing it cannot set mChosen
    // or make the step dirty.
    for (int i = 0; i < 2; ++i) {
      mImages[i]->AddListener(this);
      mRadios[i]->AddListener(this);
    }
  }

  ~ThinPartsActivityPane() override { StopListening(); }

  // Mirrors a hit between pictures and radio buttons. If the control hit is selected, its
  // counterpart with the same index is selected, otherwise the other one: a hit that selects
  // picture 1 selects radio button 1. The message goes on to the base class in either case.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("phit")) {
      for (int i = 0; i < 2; ++i) {
        if (sender == mImages[i]) {
          mRadios[mImages[i]->IsSelected() ? i : 1 - i]->Select();
          Chosen();
        } else if (sender == mRadios[i]) {
          mImages[mRadios[i]->IsSelected() ? i : 1 - i]->Select();
          Chosen();
        }
      }
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Only a choice made in the pane is written: a stored value that is neither choice stays.
  void CommitChangesSelf() override
  {
    // The pictures and radio buttons agree after a hit, so the first picture alone tells the
    // choice. With a stored 7 and no hit, mChosen is false and 7 stays; after a hit on the second
    // choice 'FxBT' is written.
    if (mChosen)
      mThin.mWhichParts.SetSelection(FourCC(mImages[0]->IsSelected() ? "FxAl" : "FxBT"));
  }

private:
  static Uni16String GetUIString(const std::string& key)
  {
    return VelSys::Localization::GetString("THIN PARTS/" + key, "PagoraProcessorUI", std::string());
  }

  void Chosen()
  {
    // The step turns dirty at once, although the new value reaches it only on commit.
    mChosen = true;
    mThin.SetActivityDirty(true);
  }

  ThinPartsActivity& mThin;
  Halix::PaneRadioButton* mRadios[2] = {};
  Halix::PaneImageRadioButton* mImages[2] = {};
  // True from the first hit on; it is not reset by a commit, so later commits write the shown
  // choice again.
  bool mChosen = false;
};

VelUI::VelUIPane* ThinPartsActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new ThinPartsActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void ThinPartsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ThinPartsActivity>();
}
