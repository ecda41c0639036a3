/*
 * Offers the staggered cut step: a set of flags and sizes for the cut path, its nicks and the
 * blanking, kept in one options object. The step ties the options to parameter codes, and the pane
 * places check boxes and distance fields over the same options. Messages from the controls come
 * back to the pane, which uses them to switch the repeat length field and to mark the step as
 * edited for the two blanking controls that have no link. The pane refers to the step throughout,
 * so the step has to outlive it.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/StaggeredOptions.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

using VelSys::FourCC;

class StaggeredCutActivity : public ProcessorActivity {
public:
  StaggeredCutActivity() : ProcessorActivity(FourCC("STCU"), "StaggeredCut", 0x8000)
  {
    auto& parameters = GetParameters();
    // Short name for the options. The parameters below are given addresses inside mOptions, so
    // that object has to stay in place for as long as they are used.
    auto& o = mOptions;
    parameters.push_back(new ActivityParameter(14, FourCC("CRpL"), &o.customRepeatLength, "Custom Repeat Length"));
    parameters.push_back(new ActivityParameter(4096, FourCC("RepL"), &o.repeatLength, "Repeat Length"));
    parameters.push_back(new ActivityParameter(14, FourCC("GpSm"), &o.gapAtSeam, "Gap At Seam"));
    parameters.push_back(new ActivityParameter(4096, FourCC("GapS"), &o.gapSize, "Gap Size"));
    parameters.push_back(new ActivityParameter(14, FourCC("TruC"), &o.truncateOnCenter, "Truncate On Center"));
    parameters.push_back(new ActivityParameter(14, FourCC("RoCr"), &o.roundCorners, "Round Corners"));
    parameters.push_back(new ActivityParameter(4096, FourCC("RoRd"), &o.roundRadius, "Round Radius"));
    parameters.push_back(new ActivityParameter(14, FourCC("EnAS"), &o.enableAllSeparations, "Enable All Separations"));
    parameters.push_back(new ActivityParameter(14, FourCC("Anic"), &o.addNicks, "Add Nicks"));
    parameters.push_back(new ActivityParameter(4096, FourCC("NcSz"), &o.nickSize, "Nick Size"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuEd"), &o.cutToEdge, "Cut To Edge"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuGu"), &o.cutToGuides, "Cut on Vertical Guides"));
    parameters.push_back(new ActivityParameter(14, FourCC("BlAr"), &o.blankArea, "Blank Area"));
    parameters.push_back(new ActivityParameter(14, FourCC("BUnP"), &o.blankUnderPath, "Blank Under Path"));
    parameters.push_back(new ActivityParameter(4096, FourCC("BUPS"), &o.blankUnderPathSize, "Blank Under Path Size"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Stro"), &o.strokeWidth, "Stroke Width"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Assigns a fresh set of options into the existing object. The addresses the parameters were
  // given therefore stay valid, and an option added to StaggeredOptions gets its default from
  // there without a change here.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mOptions = PagoraLib::StaggeredOptions(); }

private:
  class StaggeredCutActivityPane;

  PagoraLib::StaggeredOptions mOptions;
};

// The path shape, the cutting options and the blanking in one grid. Without a custom repeat
// length the length field names what the step uses instead, the sheet height.
class StaggeredCutActivity::StaggeredCutActivityPane : public Halix::ActivityPane {
public:
  StaggeredCutActivityPane(VelUI::VelUIPane* parent, StaggeredCutActivity& activity,
                           const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PagoraLib::StaggeredOptions& o = activity.mOptions;
    auto* grid = new VelUI::VelUIGridLayout(4, 20, 15, 3);
    // Columns 0 to 2 get proportion 0, which leaves column 3 as the one with its own default; no
    // control is placed in it.
    for (unsigned int column = 0; column < 3; ++column)
      grid->SetColumnProportion(column, 0);
    // Places a pane in a single row across the columns first to last, both included: span(1, 2, 5,
    // ...) fills columns 1 and 2 of row 5.
    auto span = [grid](unsigned int first, unsigned int last, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(first, last, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto heading = [this](const char* key) {
      auto* text = new Halix::PaneStaticText(this, GetUIString(key), nullptr);
      text->SetFontWeight(VelUI::kFontBold);
      return text;
    };
    // The box works on the option passed by reference, so the flag has to be a member of the step
    // and not a local copy. A null link code gives a box without a parameter link.
    auto check = [this](int32_t& flag, const char* key, const char* link) {
      return new HalixCheckBox(this, flag, GetUIString(key), link != nullptr ? GetLink(FourCC(link)) : nullptr);
    };
    auto field = [this](int32_t& value, const char* link, bool prototype) {
      auto* distance = new UnitDistanceEdit(this, value, link != nullptr ? GetLink(FourCC(link)) : nullptr, false);
      distance->SetThemeID(FourCC("smal"), VelUI::VelUITheme::GetThemeByID(FourCC("smal")));
      // The prototype text is the longest wording the repeat length field has to show in place of
      // a number; other fields ask for it too and so get the same prototype.
      if (prototype)
        distance->SetPrototypeText(GetUIString("SHEET HEIGHT"));
      return distance;
    };

    span(0, 2, 0, heading("PATH SHAPE LABEL"));
    // An empty area in column 0 of the first row under the heading; the options below the headings
    // start in column 1.
    grid->SetItem(0, 1, new VelUI::VelUIAreaLayout(10, 10));
    Put(grid, 1, 1, new Halix::PaneStaticText(this, GetUIString("STROKE WIDTH LABEL"), nullptr));
    Put(grid, 2, 1, field(o.strokeWidth, "Stro", false));
    mCustomRepeatLength = check(o.customRepeatLength, "REPEAT LENGTH LABEL", "CRpL");
    // The pane listens to this box because ticking it changes another control, the repeat length
    // field.
    mCustomRepeatLength->AddListener(this);
    Put(grid, 1, 2, mCustomRepeatLength);
    mRepeatLength = field(o.repeatLength, "RepL", true);
    Put(grid, 2, 2, mRepeatLength);
    Put(grid, 1, 3, check(o.gapAtSeam, "GAP AT SEAM LABEL", "GpSm"));
    Put(grid, 2, 3, field(o.gapSize, "GapS", false));
    Put(grid, 1, 4, check(o.roundCorners, "ROUND CORNERS LABEL", "RoCr"));
    Put(grid, 2, 4, field(o.roundRadius, "RoRd", true));
    span(1, 2, 5, check(o.truncateOnCenter, "TRUNCATE ON CENTER", "TruC"));
    // Rows 6, 11 and 13 hold small empty areas that set the groups of options apart.
    grid->SetItem(0, 6, new VelUI::VelUIAreaLayout(2, 2));
    span(0, 2, 7, heading("CUTTING OPTIONS LABEL"));
    Put(grid, 1, 8, check(o.addNicks, "ADD NICKS LABEL", "Anic"));
    Put(grid, 2, 8, field(o.nickSize, "NcSz", true));
    span(1, 2, 9, check(o.cutToEdge, "CUT TO EDGE", "CuEd"));
    span(1, 2, 10, check(o.cutToGuides, "CUT ON VERTICAL GUIDES", "CuGu"));
    grid->SetItem(0, 11, new VelUI::VelUIAreaLayout(2, 2));
    span(0, 2, 12, check(o.blankArea, "BLANK AREA", "BlAr"));
    grid->SetItem(0, 13, new VelUI::VelUIAreaLayout(2, 2));
    // These two have no link: no public-parameter menu.
    mBlankUnderPath = check(o.blankUnderPath, "BLANK UNDER PATH", nullptr);
    mBlankUnderPath->AddListener(this);
    span(0, 1, 14, mBlankUnderPath);
    mBlankUnderPathSize = field(o.blankUnderPathSize, nullptr, true);
    // The size is noted before the pane starts to listen, so that the first accepted value is
    // compared with what was stored and not with the initial 0.
    mBlankUnderPathSizeSeen = o.blankUnderPathSize;
    mBlankUnderPathSize->AddListener(this);
    Put(grid, 2, 14, mBlankUnderPathSize);
    SetLayout(grid);
    // Comes last because it needs both the box and the length field, and because the field has to
    // show the right text before the first tick.
    UpdateRepeatLength();
  }

  // Listening ends here, before the base class part of the pane is destroyed and while the members
  // used in ListenToMessageSelf still exist.
  ~StaggeredCutActivityPane() override { StopListening(); }

  // The texts of the pane, under "STAGGERED CUT/".
  static Uni16String GetUIString(const char* key)
  {
    // For example, the key "BLANK AREA" is looked up as "STAGGERED CUT/BLANK AREA".
    return VelSys::Localization::GetString(std::string("STAGGERED CUT/") + key, "PagoraProcessorUI", std::string());
  }

  // The length field only with a custom repeat length; otherwise it names the sheet height.
  void UpdateRepeatLength()
  {
    // Asks the box itself and not the stored flag, so the result does not depend on whether the
    // flag has been written by the time the message arrives.
    const bool custom = mCustomRepeatLength->IsSelected();
    mRepeatLength->SetEnabled(custom);
    // When the box is ticked again, UpdateString has to replace the sheet height wording with the
    // number; enabling the field alone would leave the wording in it.
    if (custom)
      mRepeatLength->UpdateString();
    else
      mRepeatLength->SetText(GetUIString("SHEET HEIGHT"));
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("phit") && sender == mCustomRepeatLength)
      UpdateRepeatLength();
    // Without a link nothing else marks the step: a tick or a new size accepted is an edit of
    // it (typing alone, or a size the field refused, is not).
    if (message == FourCC("phit") && sender == mBlankUnderPath)
      mActivity.SetActivityDirty(true);
    // An accepted message can arrive without a new size. With 100 noted, accepting 100 again does
    // nothing, while accepting 150 notes 150 and marks the step; a further 150 is then ignored.
    if (message == FourCC("vala") && sender == mBlankUnderPathSize &&
        mActivity.mOptions.blankUnderPathSize != mBlankUnderPathSizeSeen) {
      mBlankUnderPathSizeSeen = mActivity.mOptions.blankUnderPathSize;
      mActivity.SetActivityDirty(true);
    }
    // The base class gets the message in every case, including those handled above.
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  StaggeredCutActivity& mActivity;
  HalixCheckBox* mCustomRepeatLength = nullptr;
  HalixCheckBox* mBlankUnderPath = nullptr;
  UnitDistanceEdit* mBlankUnderPathSize = nullptr;
  int32_t mBlankUnderPathSizeSeen = 0; // the size when the field last accepted
  UnitDistanceEdit* mRepeatLength = nullptr;
};

VelUI::VelUIPane* StaggeredCutActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                          const StepKernel::acteditpartyp* edit)
{
  return new StaggeredCutActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void StaggeredCutActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StaggeredCutActivity>();
}
