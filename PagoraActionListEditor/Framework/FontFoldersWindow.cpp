#include "Framework/FontFoldersWindow.h"

#include "Framework/FolderRows.h"
#include "Framework/FontSettings.h"
#include "Framework/RootFoldersPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneListView.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListSelection.h"

namespace {

using VelSys::FourCC;

constexpr unsigned int kDialogCode = FourCC("FTFL");
const char* const kPsDefaultFonts = "PS default fonts";

Halix::ParameterLinkModel* NewLink(StepKernel::Activity& activity, const char* key)
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = FourCC(key);
  return link;
}

StepKernel::FileProperty PsDefaultFolder() { return StepKernel::FileProperty(VelSys::FileSpecURL(kPsDefaultFonts, true)); }

const FolderRow& RowAt(const VelUI::VelUIDefaultListModel& rows, int index)
{
  return dynamic_cast<const FolderRow&>(*rows.GetItem(index));
}

} // namespace

FontFoldersWindow::FontFoldersWindow(PagoraProcessor::FontSettings& settings, StepKernel::Activity& activity)
    : SettingsDialog(0x1308, kDialogCode, &activity), mSettings(settings), mEncodingAtOpening(settings.mEncoding),
      mRows(std::make_unique<VelUI::VelUIDefaultListModel>())
{
  BeginContent(kDialogCode, "FONTS_FOLDERS");
  VelUI::VelUIPane* root = GetWindowPane();

  mListPane = new Halix::DynamicListPane(root, true, NewLink(activity, "Affn"));
  // Removal is the dialog's: the pseudo folder's row also unticks the box.
  mListPane->mDeleteInModel = false;
  Halix::PaneListView& view = *mListPane->GetListView();
  view.SetInnerDragAndDropEnabled(true);
  view.SetAcceptDrops(true);
  SetupFolderColumns(view);
  mListPane->AddListener(this);

  mResetButton = new VelUI::VelUIPaneButton(mListPane, 0, Text("RESET"));
  auto* resetRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  resetRow->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  resetRow->AddItem(mResetButton, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mListPane->SetOptionalLayout(resetRow);
  mResetButton->AddListener(this);

  mPsDefaultsBox = new HalixCheckBox(root, mPsDefaults, Text("PS_DEFAULT_FONTS"), NewLink(activity, "Affn"));
  mPsDefaultsBox->AddListener(this);

  auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  row->AddItem(new Halix::Label(root, Text("TRUETYPE_ENCODING"), NewLink(activity, "PFFe")), 0,
               VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mEncodingPopup = new HalixPopup(root, settings.mEncoding, NewLink(activity, "PFFe"));
  row->AddItem(mEncodingPopup, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  row->AddItem(mPsDefaultsBox, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);

  auto* content = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  content->AddItem(mListPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  content->AddItem(row, 0);
  SetContent(content);
  EndContent();

  for (std::size_t i = 0; i < settings.mFontFolders.GetFolders().size(); ++i)
    AddFontFolder(settings.mFontFolders.GetFolders()[i], settings.mFontFolders.GetItemIds()[i]);
  mListPane->SetListModel(mRows.get());
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  SetMinAndMaxSize(width, height, 0, 0);
}

FontFoldersWindow::~FontFoldersWindow()
{
  mListPane->SetListModel(nullptr);
  StopListening();
}

void FontFoldersWindow::AddFontFolder(const StepKernel::FileProperty& folder, uint64_t itemId)
{
  if (!folder.GetURL().IsValid() || IsKnown(folder) >= 0)
    return;
  if (PagoraProcessor::FontSettings::IsPSDefaultFonts(folder) && mPsDefaults == 0) {
    mPsDefaults = 1;
    mPsDefaultsBox->UpdateCheck();
  }
  mRows->PushBackItem(new FolderRow(folder, itemId));
}

int FontFoldersWindow::IsKnown(const StepKernel::FileProperty& folder) const
{
  for (int i = 0; i < mRows->GetNumberOfItems(); ++i)
    if (RowAt(*mRows, i).mFolder == folder)
      return i;
  return -1;
}

void FontFoldersWindow::DeleteFontFolder(const StepKernel::FileProperty& folder)
{
  const int index = IsKnown(folder);
  if (index >= 0)
    delete mRows->ExtractItem(index);
}

void FontFoldersWindow::SetPsDefaults(int on)
{
  mPsDefaults = on != 0 ? 1 : 0;
  mPsDefaultsBox->UpdateCheck();
  UpdatePsDefaults();
}

void FontFoldersWindow::UpdatePsDefaults()
{
  const StepKernel::FileProperty pseudo = PsDefaultFolder();
  if (mPsDefaults != 0) {
    AddFontFolder(pseudo);
  } else {
    while (IsKnown(pseudo) >= 0)
      DeleteFontFolder(pseudo);
  }
}

void FontFoldersWindow::ResetFontFolders()
{
  mRows->Clear();
  mSettings.mEncoding.SetSelectionIndex(0);
  SetPsDefaults(0);
}

bool FontFoldersWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  if (sender == mListPane && message == Halix::kDynamicListAddMessage) {
    StepKernel::FileProperty folder;
    if (BrowseForServerFolder(VelSys::Localization::GetString("SELECT FONT FOLDER", "PagoraProcessorUI", std::string()),
                              folder))
      AddFontFolder(folder);
    return true;
  }
  if (sender == mListPane && message == Halix::kDynamicListRemoveMessage) {
    VelUI::VelUIListSelection* selection = mListPane->GetListView()->GetSelection();
    if (selection != nullptr && !selection->IsEmpty() && *selection->Begin() < mRows->GetNumberOfItems()) {
      std::unique_ptr<VelUI::VelUIModel> row(mRows->ExtractItem(*selection->Begin()));
      if (PagoraProcessor::FontSettings::IsPSDefaultFonts(dynamic_cast<FolderRow&>(*row).mFolder)) {
        mPsDefaults = 0;
        mPsDefaultsBox->UpdateCheck();
      }
    }
    return true;
  }
  if (message == FourCC("phit")) {
    if (sender == mResetButton)
      ResetFontFolders();
    else if (sender == mPsDefaultsBox)
      UpdatePsDefaults();
  }
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void FontFoldersWindow::YesSelf()
{
  PagoraProcessor::FolderList& folders = mSettings.mFontFolders;
  folders.Clear();
  for (int i = 0; i < mRows->GetNumberOfItems(); ++i)
    folders.AddFolder(RowAt(*mRows, i).mFolder, RowAt(*mRows, i).mItemId);
  SettingsDialog::YesSelf();
}

void FontFoldersWindow::RestoreSelf() { mSettings.mEncoding = mEncodingAtOpening; }

void OpenFontFoldersWindow(PagoraProcessor::FontSettings& settings, StepKernel::Activity& activity)
{
  // The dialog deletes itself later, once answered.
  auto* dialog = new FontFoldersWindow(settings, activity);
  dialog->Open();
}
