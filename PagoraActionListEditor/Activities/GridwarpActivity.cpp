/*
 * Implements a step that warps artwork by a grid file, with the pane that edits it. The activity
 * registers its members as parameters, and the pane's controls are bound to those same members, so
 * edits need no separate commit here. Two controls need more than that: the sleeve mode check box
 * switches its three sub-options on and off, and a button opens the window for the flattening
 * options. Both are handled in ListenToMessageSelf, which compares the sender with pointers saved
 * while the pane was built.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FlattenOptions.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "Framework/FlattenOptionsWindow.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

namespace {

// Used by the constructor and by SetupDefaultsSelf, so a constructed instance and a new step start
// with the same resolution.
constexpr int32_t kDefaultCTResolution = 300;

} // namespace

// Owns the values that the pane edits through references, so it has to outlive the pane.
class GridwarpActivity : public ProcessorActivity {
public:
  GridwarpActivity() : ProcessorActivity(VelSys::FourCC("GriW"), "Gridwarp", 0x80), mCTResolution(kDefaultCTResolution)
  {
    using VelSys::FourCC;
    // Each key appears again in the pane's GetLink calls, apart from those that the flattening
    // options add for themselves. A key changed here has to be changed there as well.
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("Grev"), &mReverseGrid, "ReverseGrid"));
    parameters.push_back(new ActivityParameter(14, FourCC("GKep"), &mKeepOriginal, "KeepOriginal"));
    parameters.push_back(new ActivityParameter(14, FourCC("Gexp"), &mExtendSourceGrid, "ExtendSourceGrid"));
    parameters.push_back(new ActivityParameter(14, FourCC("Gfli"), &mFlipSourceGrid, "FlipSourceGrid"));
    parameters.push_back(new ActivityParameter(18, FourCC("CTrs"), &mCTResolution, "CTResolution"));
    parameters.push_back(new ActivityParameter(18, FourCC("Gfil"), &mGridFile, "GridFile"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slev"), &mSleeveMode, "SleeveMode"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slte"), &mOutlinesIsText, "OutlinesIsText"));
    parameters.push_back(new ActivityParameter(14, FourCC("GOvs"), &mOversampling, "Oversampling"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slgr"), &mGroupIsSelection, "GroupIsSelection"));
    parameters.push_back(new ActivityParameter(14, FourCC("Slco"), &mGroupIsCompound, "GroupIsCompound"));
    mFlattening.AddParameters(parameters);
    // Adds the run mode through a shared helper instead of a line of its own; the pane links to it
    // with the key 'AAll'.
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
    // A resolution of 0 is out of range; 1 is the lowest permitted value.
    mCTResolution.SetMinimumValue(1);
  }

  // Covers all the members that the constructor registers, including the grid file and the
  // flattening options. A member added later needs a line here too, or an instance that is set up
  // again would keep its earlier value.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mReverseGrid = 0;
    mKeepOriginal = 0;
    mExtendSourceGrid = 0;
    mCTResolution.SetValue(kDefaultCTResolution);
    mFlipSourceGrid = 0;
    mOversampling = 0;
    mSleeveMode = 0;
    mOutlinesIsText = 1;
    mGroupIsSelection = 0;
    mGroupIsCompound = 0;
    mApplyOnAll = 1;
    mGridFile.Reset();
    mFlattening.SetupDefaults();
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  // Nested to give the pane access to the private members that its controls edit.
  class GridwarpActivityPane;

  int32_t mReverseGrid = 0;
  int32_t mKeepOriginal = 1;  // a new step defaults to 0
  int32_t mExtendSourceGrid = 0;
  int32_t mFlipSourceGrid = 0;
  StepKernel::IntegerProperty mCTResolution;  // pixels per inch
  StepKernel::FileProperty mGridFile;
  int32_t mSleeveMode = 0;
  int32_t mOutlinesIsText = 1;
  int32_t mOversampling = 0;
  int32_t mGroupIsSelection = 0;
  int32_t mGroupIsCompound = 0;
  FlattenOptions mFlattening;
  int32_t mApplyOnAll = 1;
};

// The grid file, its options, the sleeve mode, the image resolution, the flattening dialog and
// the run mode.
class GridwarpActivity::GridwarpActivityPane : public Halix::ActivityPane {
public:
  // Builds a grid of three columns and nine rows: the file in row 0, the two option groups side by
  // side in rows 1 to 4, then resolution, oversampling, flattening and run mode in rows 5 to 8.
  GridwarpActivityPane(VelUI::VelUIPane* parent, GridwarpActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mGridwarp(activity)
  {
    using VelSys::FourCC;
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The titles looked up here and in the two group builders depend on this setup, so all of them
    // have to be created before the pop at the end.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Names its string table in the call, whereas the text lambda relies on the setup pushed
    // above.
    auto table = [](const char* key) {
      return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
    };
    auto* grid = new VelUI::VelUIGridLayout(3, 9, 5, 5);
    grid->SetColumnProportion(0, 0);
    // Only column 1 has a share of the spare width; the columns beside it have a proportion of 0.
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);

    auto* fileRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    fileRow->AddItem(new VelUI::VelUIPaneStaticText(this, 0, text("GRID"), VelUI::kTextAlignLeft), 0, kSizeHintFill,
                     kSizeHintStandard);
    // The control and the activity's file property have the same name. The control is a member of
    // the pane, and activity.mGridFile is the value it edits.
    mGridFile = new HalixRemoteEditPath(this, activity.mGridFile, GetLink(FourCC("Gfil")), kSelectFile);
    mGridFile->SetMessage(table("SELECT GRID WARP FILE"));
    mGridFile->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    fileRow->AddItem(mGridFile, 1, kSizeHintFill, kSizeHintStandard);
    // The range is given as first and last column, then first and last row, so the file row runs
    // across all three columns of row 0.
    grid->SetItemOnRange(0, 2, 0, 0, fileRow);

    grid->SetItemOnRange(0, 0, 1, 4, CreateOptionsGroup(), kSizeHintFill, kSizeHintStandard);
    // This call also fills mSleeveMode and mSleeveOptions, so it has to come before
    // UpdateSleeveMode.
    grid->SetItemOnRange(1, 2, 1, 4, CreateSleeveModeGroup(), kSizeHintFill, kSizeHintStandard);

    grid->SetItem(0, 5, new Halix::Label(this, text("RESOLUTION_FOR_CT"), GetLink(FourCC("CTrs"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 5, new Halix::IntegerEditEntry(this, activity.mCTResolution, GetLink(FourCC("CTrs"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(2, 5, new VelUI::VelUIPaneStaticText(this, 0, text("DPI"), VelUI::kTextAlignLeft), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 6, new HalixCheckBox(this, activity.mOversampling, text("OVERSAMPLING"), GetLink(FourCC("GOvs"))),
                  kSizeHintFill, kSizeHintStandard);
    mFlatteningOptions = new VelUI::VelUIPaneButton(this, 0, text("FLATTENING_OPTIONS"));
    // The align layout keeps the button at its standard size on the left; placed directly with a
    // fill hint, as the other controls are, it would be stretched over columns 1 and 2.
    grid->SetItemOnRange(1, 2, 7, 7,
                         new VelUI::VelUIAlignLayout(mFlatteningOptions, VelUI::kAlignLeft, 0, kSizeHintStandard,
                                                     kSizeHintStandard));
    grid->SetItem(0, 8, CreateApplyOnLabel(this, nullptr), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 8, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    mFlatteningOptions->AddListener(this);
    // Gives the sub-options their initial state: a step stored with sleeve mode 0 opens with all
    // three disabled.
    UpdateSleeveMode();
  }

  // Stops messages before the members go, since the handler uses mSleeveOptions. The controls are
  // bound to the activity and not to models in this pane, so nothing here requires the children to
  // be deleted first.
  ~GridwarpActivityPane() override { StopListening(); }

  // The sub-options mean something only in sleeve mode; disabled, they keep their values.
  void UpdateSleeveMode()
  {
    // Reads the activity's flag, not the check box, and so relies on the check box having written
    // the flag before its 'phit' message arrives.
    for (HalixCheckBox* option : mSleeveOptions)
      option->SetEnabled(mGridwarp.mSleeveMode != 0);
  }

  // Messages from the sub-options match no branch here. Like the handled ones, they go on to the
  // base class.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelSys::FourCC("phit")) {
      if (sender == mSleeveMode)
        UpdateSleeveMode();
      else if (sender == mFlatteningOptions)
        CreateFlattenOptionsWindow(mGridwarp.mFlattening, mGridwarp)->Open(this);
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // Builds the four check boxes from a table. The grid has exactly four rows, so a further option
  // needs a larger row count as well as a new entry.
  VelUI::VelUIPaneLabelledGroup* CreateOptionsGroup()
  {
    using VelSys::FourCC;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Uni16String());
    auto* grid = new VelUI::VelUIGridLayout(1, 4, 5, 5);
    struct Option {
      const char* title;
      const char* key;
      // A reference to the activity's member, so the check box made from this entry edits the
      // activity and not a copy.
      int32_t& flag;
    };
    const Option options[] = {{"REVERSE_WARP", "Grev", mGridwarp.mReverseGrid},
                              {"KEEP_ORIGINAL", "GKep", mGridwarp.mKeepOriginal},
                              {"EXTEND_SOURCE_GRID", "Gexp", mGridwarp.mExtendSourceGrid},
                              {"FLIP_SOURCE_GRID", "Gfli", mGridwarp.mFlipSourceGrid}};
    unsigned int row = 0;
    for (const Option& option : options)
      grid->SetItem(0, row++,
                    new HalixCheckBox(group, option.flag, GetLocalizedStringAsUni16String(option.title),
                                      GetLink(FourCC(option.key))),
                    VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    group->SetLayout(grid);
    return group;
  }

  // Places the sleeve mode check box across both columns of row 0 and its sub-options below it in
  // column 1, and records the controls that UpdateSleeveMode and ListenToMessageSelf need.
  VelUI::VelUIPaneLabelledGroup* CreateSleeveModeGroup()
  {
    using VelSys::FourCC;
    mSleeveGroup = new VelUI::VelUIPaneLabelledGroup(this, 0, Uni16String());
    auto* grid = new VelUI::VelUIGridLayout(2, 4, 5, 5);
    grid->SetColumnProportion(0, 0);
    mSleeveMode = new HalixCheckBox(mSleeveGroup, mGridwarp.mSleeveMode, GetLocalizedStringAsUni16String("SLEEVE_MODE"),
                                    GetLink(FourCC("Slev")));
    grid->SetItemOnRange(0, 1, 0, 0, mSleeveMode, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    // An empty area 15 wide that indents the sub-options. Column 0 has a proportion of 0, so the
    // indent does not grow with the pane.
    grid->SetItem(0, 1, new VelUI::VelUIAreaLayout(15, 1));
    struct Option {
      const char* title;
      const char* key;
      int32_t& flag;
    };
    const Option options[] = {{"OUTLINES_IS_TEXT", "Slte", mGridwarp.mOutlinesIsText},
                              {"GROUP_IS_COMPOUND", "Slco", mGridwarp.mGroupIsCompound},
                              {"GROUP_IS_SELECTION", "Slgr", mGridwarp.mGroupIsSelection}};
    // Row 0 belongs to the sleeve mode check box, so the three sub-options take rows 1 to 3 and
    // fill the four-row grid.
    unsigned int row = 1;
    for (const Option& option : options) {
      auto* box = new HalixCheckBox(mSleeveGroup, option.flag, GetLocalizedStringAsUni16String(option.title),
                                    GetLink(FourCC(option.key)));
      // Only boxes in this list are enabled and disabled with sleeve mode; one left out would stay
      // enabled throughout.
      mSleeveOptions.push_back(box);
      grid->SetItem(1, row++, box, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    }
    mSleeveGroup->SetLayout(grid);
    mSleeveMode->AddListener(this);
    for (HalixCheckBox* box : mSleeveOptions)
      box->AddListener(this);
    return mSleeveGroup;
  }

  GridwarpActivity& mGridwarp;
  HalixRemoteEditPath* mGridFile = nullptr;
  // The parent of the sleeve check boxes; it is needed only while the group is being built.
  VelUI::VelUIPaneLabelledGroup* mSleeveGroup = nullptr;
  HalixCheckBox* mSleeveMode = nullptr;
  std::vector<HalixCheckBox*> mSleeveOptions;  // outlines as text, group as compound, group as selection
  VelUI::VelUIPaneButton* mFlatteningOptions = nullptr;
};

VelUI::VelUIPane* GridwarpActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new GridwarpActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void gridwarpActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GridwarpActivity>();
}
