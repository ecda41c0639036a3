/*
 * Defines the step that imports a picture list, together with its settings pane. The step holds a
 * page box choice, a single-separation switch and the open settings, and declares them as
 * parameters in its constructor. The pane gives the first two to its controls by reference, while
 * the folder lists are loaded from the open settings at the end of its constructor and saved back
 * in CommitChangesSelf.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FolderMappingPanes.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RootFoldersPane.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneStaticText.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// TrimBox carries 4 and ArtBox 3, in this order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
// Paired with sBoxTable by position: index 3 is "TrimBox" and carries the value 4, index 4 is
// "ArtBox" and carries 3. A new box needs an entry at the same place in both tables, ahead of the
// closing null.
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};
constexpr int32_t kTrimBox = 4;

} // namespace

// Places the pictures of a picture list into the document.
class PictureListActivity : public ProcessorActivity {
public:
  PictureListActivity()
    : ProcessorActivity(FourCC("PLst"), "ImportPictureList", 0), mOpenSettings(false),
      mUseBox(0, sBoxTable, sBoxTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // The parameters are given the addresses of the members, so the step has to stay where it was
    // constructed for as long as they are in use.
    parameters.push_back(new ActivityParameter(9, FourCC("LBox"), &mUseBox, "UseBox"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation, "PlacePagoraInSingleSeparation"));
    mOpenSettings.AddParameters(parameters);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mUseBox.SetSelection(kTrimBox);
    mPlacePagoraInSingleSeparation = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  // Being nested, the pane may reach the step's private members, which its controls edit directly.
  class PictureListActivityPane;

  OpenPGFileSettings mOpenSettings;
  int32_t mPlacePagoraInSingleSeparation = 0;
  VelGen::PopupDataModel mUseBox;
};

// The page box and the single-separation switch write the step at once; the two folder lists,
// which share the spare height, only on commit.
class PictureListActivity::PictureListActivityPane : public Halix::ActivityPane {
public:
  PictureListActivityPane(VelUI::VelUIPane* parent, PictureListActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mListActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The strings setup has to be in force before the first text is looked up, and it is popped
    // again after the last control is made.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* boxRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    boxRow->AddItem(new Halix::Label(this, text("USE_BOX"), GetLink(FourCC("LBox"))), 0, kSizeHintFill,
                    kSizeHintStandard);
    boxRow->AddItem(new BoxPopupMenu(this, activity.mUseBox, GetLink(FourCC("LBox")), 0), 0, kSizeHintFill,
                    kSizeHintStandard);
    box->AddItem(boxRow, 0);
    box->AddItem(new HalixCheckBox(this, activity.mPlacePagoraInSingleSeparation, text("PAGORA_IN_SINGLE_SEPARATION"),
                                   GetLink(FourCC("PGsi"))),
                 0, kSizeHintFill, kSizeHintStandard);
    // Adds its heading to the box straight away, so it must be called just before the matching
    // list is added. The heading and its list are given the same parameter link.
    auto heading = [&](const char* key, const char* link) {
      auto* heading = new Halix::PaneStaticText(this, text(key), GetLink(FourCC(link)));
      heading->SetFontWeight(VelUI::kFontBold);
      box->AddItem(heading, 0, kSizeHintFill, kSizeHintStandard);
    };
    heading("ROOT_FOLDERS", "PicF");
    mRootFolders = new RootFoldersPane(this, GetLink(FourCC("PicF")));
    box->AddItem(mRootFolders, 1, kSizeHintFill, kSizeHintFill);
    heading("FOLDER_MAPPING", "Pmap");
    mFolderMapping = new FolderMappingPane(this, GetLink(FourCC("Pmap")), {Uni16String(), Uni16String()});
    box->AddItem(mFolderMapping, 1, kSizeHintFill, kSizeHintFill);
    SetLayout(box);
    // The pop goes through the window, so it is skipped when the pane has none.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // Fills the lists from the step's current settings. Both panes must have been created by now,
    // and CommitChangesSelf is the counterpart that writes them back.
    mFolderMapping->LoadMappings(activity.mOpenSettings.mFolderMapping);
    mRootFolders->LoadRootFolders(activity.mOpenSettings.mRootFolders);
  }

protected:
  void CommitChangesSelf() override
  {
    mFolderMapping->SaveMappings(mListActivity.mOpenSettings.mFolderMapping);
    mRootFolders->SaveRootFolders(mListActivity.mOpenSettings.mRootFolders);
  }

private:
  // Held by reference, so the step must outlive its pane.
  PictureListActivity& mListActivity;
  RootFoldersPane* mRootFolders = nullptr;
  FolderMappingPane* mFolderMapping = nullptr;
};

// Defined down here because creating the pane needs its complete class, which the step only
// declares.
VelUI::VelUIPane* PictureListActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                         const StepKernel::acteditpartyp* edit)
{
  return new PictureListActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void pictureListActivityInitialize()
{
  // The class is passed as a template argument, so no step object has to exist at this point.
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PictureListActivity>();
}
