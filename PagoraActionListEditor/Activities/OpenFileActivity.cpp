/*
 * Defines the step that opens a document; its whole state is one block of opening settings, which
 * also supplies the parameter list. The pane edits that block in three ways. Check boxes are bound
 * to its members, the ink-book combo box reaches it through two chained models, and the folder
 * lists are loaded at construction and saved on commit. Fonts and colour management are edited
 * through separate calls started by two buttons.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FolderMappingPanes.h"
#include "Framework/FontFoldersWindow.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/PropertyModels.h"
#include "Framework/RootFoldersPane.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/PaneStaticText.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <memory>
#include <vector>

namespace PagoraProcessor {

using VelSys::FourCC;

// Opens a document: only the document-opening settings, in their full form with the folder
// replacement.
class OpenFileActivity : public ProcessorActivity {
public:
  // The step has no parameters of its own here: mSettings appends its own to the list. The
  // addition happens in the body, when mSettings is already constructed.
  OpenFileActivity() : ProcessorActivity(FourCC("OpnF"), "OpenPGFile", 0), mSettings(true)
  {
    mSettings.AddParameters(GetParameters());
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mSettings.SetupDefaults(); }

private:
  class Pane;

  OpenPGFileSettings mSettings;
};

// The three folder lists share the spare height; they are written back on commit. The check
// boxes and the ink-book combo box write the block as they change.
class OpenFileActivity::Pane : public Halix::ActivityPane {
public:
  // The two models are chained: mInkBookName wraps the stored book name and mInkBookModel wraps
  // mInkBookName. The combo box works on the outer one, so a chosen book ends up in
  // PreferredVexoInkBook.
  Pane(VelUI::VelUIPane* parent, OpenFileActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mOpenActivity(activity),
      mInkBookName(std::make_unique<StringDataEntryModel>(activity.mSettings.mInkBooks.PreferredVexoInkBook)),
      mInkBookModel(std::make_unique<ColorInkBookInfoModel>(*mInkBookName))
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    OpenPGFileSettings& settings = activity.mSettings;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // Adds a bold title with proportion 0, so headings keep their standard height and leave the
    // spare height to the lists.
    auto heading = [&](const char* key, const char* link) {
      auto* heading = new Halix::PaneStaticText(this, text(key), GetLink(FourCC(link)));
      heading->SetFontWeight(VelUI::kFontBold);
      box->AddItem(heading, 0, kSizeHintFill, kSizeHintStandard);
    };
    // The target layout is an argument because the ink-book check box goes into a horizontal row
    // with its combo box, while the others go straight into the main box.
    auto check = [&](VelUI::VelUIBoxLayout* into, int& member, const char* key, const char* link) {
      into->AddItem(new HalixCheckBox(this, member, text(key), GetLink(FourCC(link))), 0, kSizeHintFill,
                    kSizeHintStandard);
    };
    heading("ROOT_FOLDERS", "PicF");
    mRootFolders = new RootFoldersPane(this, GetLink(FourCC("PicF")));
    box->AddItem(mRootFolders, 1, kSizeHintFill, kSizeHintFill);
    heading("FOLDER_MAPPING", "Pmap");
    mFolderMapping = new FolderMappingPane(this, GetLink(FourCC("Pmap")), {Uni16String(), Uni16String()});
    box->AddItem(mFolderMapping, 1, kSizeHintFill, kSizeHintFill);
    heading("FOLDER REPLACEMENT", "POpi");
    mFolderReplacement = new FolderReplacementPane(this, GetLink(FourCC("POpi")), {Uni16String(), Uni16String()});
    box->AddItem(mFolderReplacement, 1, kSizeHintFill, kSizeHintFill);
    mFontsButton = new VelUI::VelUIPaneButton(this, 0, text("FONTS_FOLDERS"));
    box->AddItem(mFontsButton, 0, kSizeHintFill, kSizeHintStandard);
    mColorButton = new VelUI::VelUIPaneButton(this, 0, text("COLOR_MANAGEMENT_SETTINGS"));
    box->AddItem(mColorButton, 0, kSizeHintFill, kSizeHintStandard);
    auto* inkBookRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    check(inkBookRow, settings.mInkBooks.UseVexoInkBooks, "COLOR ENGINE INK BOOK", "VxOn");
    mInkBookCombo = new HalixComboBox(this, GetLink(FourCC("VxIB")));
    inkBookRow->AddItem(mInkBookCombo, 1, kSizeHintFill, kSizeHintStandard);
    box->AddItem(inkBookRow, 0);
    check(box, settings.mMapPictures, "MAP_PICTURES", "MapP");
    check(box, settings.mIgnoreScreeningErrors, "IGNORE_SCREENING_ERRORS", "IScE");
    check(box, settings.mApplyFolderReplacementFirst, "FIRST APPLY FOLDER REPLACEMENT", "OpiF");
    check(box, settings.mLoadExtraLayerAttributes, "LOAD EXTRA LAYER ATTRIBUTES", "LXLA");
    check(box, settings.mSMBCompatibleNames, "MAKE IMAGE NAMES SMB COMPATIBLE", "SMBC");
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // From here on the lists show what was loaded. Edits in them reach the settings only when
    // CommitChangesSelf saves them, so each load here needs its matching save there.
    mFolderMapping->LoadMappings(settings.mFolderMapping);
    mRootFolders->LoadRootFolders(settings.mRootFolders);
    mFolderReplacement->LoadReplacements(settings.mFolderReplacement);

    // Collects the display names of the known ink books as choices for the combo box.
    std::vector<Uni16String> books;
    for (const ColorInkBookInfo& book : gColorInkBooksDB)
      books.push_back(book.displayName);
    mInkBookCombo->SetStringList(std::move(books));
    mInkBookCombo->SetConvertor(new VelUI::VelUIDefaultStringConvertor);
    mInkBookCombo->SetModel(mInkBookModel.get());

    mFontsButton->AddListener(this);
    mColorButton->AddListener(this);
  }

  ~Pane() override
  {
    // Listening stops first, so that detaching the model cannot trigger a message to a pane that
    // is being destroyed.
    StopListening();
    // The combo box must let go of the model before the model goes.
    mInkBookCombo->SetModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("phit")) {
      // Both calls receive the settings held by the step, not values kept in this pane, so they do
      // not depend on a commit of the folder lists.
      if (sender == mFontsButton)
        OpenFontFoldersWindow(mOpenActivity.mSettings.mFonts, mOpenActivity);
      else if (sender == mColorButton)
        EditColorManagement(mOpenActivity.mSettings.mColorManagement);
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void CommitChangesSelf() override
  {
    OpenPGFileSettings& settings = mOpenActivity.mSettings;
    // A book chosen or typed but not yet accepted counts as chosen.
    const Uni16String book = settings.mInkBooks.PreferredVexoInkBook.GetString();
    // Pushes the text of the combo box through the models into the settings. The name was copied
    // beforehand, so the comparison shows whether this changed anything: going from book A to a
    // typed B marks the step as changed, an unchanged A does not.
    mInkBookCombo->UpdateModel();
    if (settings.mInkBooks.PreferredVexoInkBook.GetString() != book)
      mOpenActivity.SetActivityDirty(true);
    // The counterpart of the three loads in the constructor; a list left out here would lose its
    // edits when the pane closes.
    mFolderMapping->SaveMappings(settings.mFolderMapping);
    mRootFolders->SaveRootFolders(settings.mRootFolders);
    mFolderReplacement->SaveReplacements(settings.mFolderReplacement);
  }

private:
  OpenFileActivity& mOpenActivity;
  // Must stay declared before mInkBookModel, which refers to it. Members are built in this order
  // and destroyed in reverse, so the outer model never outlives the inner one.
  std::unique_ptr<StringDataEntryModel> mInkBookName;
  std::unique_ptr<ColorInkBookInfoModel> mInkBookModel;
  RootFoldersPane* mRootFolders = nullptr;
  FolderMappingPane* mFolderMapping = nullptr;
  FolderReplacementPane* mFolderReplacement = nullptr;
  VelUI::VelUIPaneButton* mFontsButton = nullptr;
  VelUI::VelUIPaneButton* mColorButton = nullptr;
  // Holds only a raw pointer to mInkBookModel, which the pane owns; the destructor therefore
  // detaches it.
  HalixComboBox* mInkBookCombo = nullptr;
};

VelUI::VelUIPane* OpenFileActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new Pane(parent, *this, edit);
}

} // namespace PagoraProcessor

void OpenFileActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::OpenFileActivity>();
}
