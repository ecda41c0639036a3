#include "Framework/OpenPagoraFileWindow.h"

#include "Framework/FolderMappingPanes.h"
#include "Framework/FontFoldersWindow.h"
#include "Framework/RootFoldersPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/PaneStaticText.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"

namespace {

using VelSys::FourCC;

Halix::ParameterLinkModel* NewLink(StepKernel::Activity& activity, const char* key)
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = FourCC(key);
  return link;
}

} // namespace

OpenPagoraFileWindow::OpenPagoraFileWindow(PagoraProcessor::OpenPGFileSettings& settings, StepKernel::Activity& activity)
    : SettingsDialog(0x1308, FourCC("Opnf"), &activity), mSettings(settings), mActivity(activity),
      mUseInkBooksAtOpening(settings.mInkBooks.UseVexoInkBooks),
      mInkBookAtOpening(settings.mInkBooks.PreferredVexoInkBook.GetString())
{
  BeginContent(FourCC("OpnF"), "OPEN_PAGORA_FILE");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  auto heading = [&](const char* key, const char* link) {
    auto* text = new Halix::PaneStaticText(root, Text(key), NewLink(activity, link));
    text->SetFontWeight(VelUI::kFontBold);
    box->AddItem(text, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  };
  heading("ROOT_FOLDERS", "PicF");
  mRootFolders = new RootFoldersPane(root, NewLink(activity, "PicF"));
  box->AddItem(mRootFolders, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  heading("FOLDER_MAPPING", "Pmap");
  mFolderMapping = new FolderMappingPane(root, NewLink(activity, "Pmap"), {Uni16String(), Uni16String()});
  box->AddItem(mFolderMapping, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  mFontsButton = new VelUI::VelUIPaneButton(root, 0, Text("FONTS_FOLDERS"));
  box->AddItem(mFontsButton, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mColorButton = new VelUI::VelUIPaneButton(root, 0, Text("COLOR_MANAGEMENT_SETTINGS"));
  box->AddItem(mColorButton, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  if (settings.mInkBooks.IsActive()) {
    auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    row->AddItem(new HalixCheckBox(root, settings.mInkBooks.UseVexoInkBooks, Text("COLOR ENGINE INK BOOK"),
                                   NewLink(activity, "VxOn")),
                 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    mInkBookName = std::make_unique<StringDataEntryModel>(settings.mInkBooks.PreferredVexoInkBook);
    mInkBookModel = std::make_unique<ColorInkBookInfoModel>(*mInkBookName);
    mInkBookCombo = new HalixComboBox(root, NewLink(activity, "VxIB"));
    std::vector<Uni16String> names;
    for (const ColorInkBookInfo& book : gColorInkBooksDB)
      names.push_back(book.displayName);
    mInkBookCombo->SetStringList(std::move(names));
    mInkBookCombo->SetConvertor(new VelUI::VelUIDefaultStringConvertor);
    mInkBookCombo->SetModel(mInkBookModel.get());
    row->AddItem(mInkBookCombo, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    box->AddItem(row, 0);
  }
  mFontsButton->AddListener(this);
  mColorButton->AddListener(this);
  SetContent(box);
  EndContent();
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  SetMinAndMaxSize(width, height, 0, 0);
  SetSize(width + 100, height);
}

OpenPagoraFileWindow::~OpenPagoraFileWindow()
{
  StopListening();
  if (mInkBookCombo != nullptr)
    mInkBookCombo->SetModel(nullptr);
}

bool OpenPagoraFileWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter* parameter)
{
  if (message == FourCC("phit")) {
    if (sender == mFontsButton)
      OpenFontFoldersWindow(mSettings.mFonts, mActivity);
    else if (sender == mColorButton)
      EditColorManagement(mSettings.mColorManagement);
  }
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void OpenPagoraFileWindow::YesSelf()
{
  // A combo box text still being typed counts as chosen.
  if (mInkBookCombo != nullptr)
    mInkBookCombo->UpdateModel();
  mFolderMapping->SaveMappings(mSettings.mFolderMapping);
  mRootFolders->SaveRootFolders(mSettings.mRootFolders);
  SettingsDialog::YesSelf();
}

void OpenPagoraFileWindow::RestoreSelf()
{
  mSettings.mInkBooks.UseVexoInkBooks = mUseInkBooksAtOpening;
  mSettings.mInkBooks.PreferredVexoInkBook.SetString(mInkBookAtOpening);
}

void EditOpenPagoraFileSettings(PagoraProcessor::OpenPGFileSettings& settings, StepKernel::Activity& activity)
{
  auto* dialog = new OpenPagoraFileWindow(settings, activity);
  dialog->GetFolderMappingPane()->LoadMappings(settings.mFolderMapping);
  dialog->GetRootFoldersPane()->LoadRootFolders(settings.mRootFolders);
  dialog->Open();
}

ColorManagementWindow::ColorManagementWindow(PagoraProcessor::OpenColorManagementSettings& settings)
    : SettingsDialog(0x308, FourCC("COLM"), nullptr), mSettings(settings), mEnableAtOpening(settings.mEnable),
      mStopAtOpening(settings.mStopOnDifferentProfiles), mFileAtOpening(settings.mSettingsFile)
{
  BeginContent(FourCC("COLM"), "COLOR_MANAGEMENT");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* grid = new VelUI::VelUIGridLayout(2, 4, 5, 5);
  grid->SetColumnProportion(0, 1);
  grid->SetColumnProportion(1, 0);
  mEnableBox = new HalixCheckBox(root, settings.mEnable, Text("ENABLE_COLOR_MANAGEMENT"), nullptr);
  grid->SetItem(0, 0, mEnableBox, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mStopBox = new HalixCheckBox(root, settings.mStopOnDifferentProfiles, Text("STOP_WHEN_DIFFERENT_WORKING_SPACE_PROFILES"),
                               nullptr);
  grid->SetItem(0, 1, mStopBox, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  const Uni16String prompt = Text("SELECT_AN_PG_COLORSETTINGS_FILE");
  grid->SetItem(0, 2, new VelUI::VelUIPaneStaticText(root, 0, prompt, VelUI::kTextAlignLeft), VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  mPath = new HalixRemoteEditPath(root, settings.mSettingsFile, nullptr, kSelectFile);
  mPath->SetMessage(prompt);
  grid->SetItem(0, 3, mPath, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mEnableBox->AddListener(this);
  mStopBox->AddListener(this);
  mPath->AddListener(this);
  SetContent(grid);
  EndContent();
  settings.mSettingsFile.AddListener(this);
  UpdatePathField();
}

void ColorManagementWindow::UpdatePathField() { mPath->SetEnabled(mSettings.mEnable != 0); }

void ColorManagementWindow::CheckColorSettingsFile()
{
  const std::string path = mSettings.mSettingsFile.GetGenericPath();
  const std::string none = VelSys::UTF8FromUni16String(
      VelSys::Localization::GetString("NO PROFILE SELECTED", "PagoraProcessorUI", std::string()));
  if (!path.empty() && VelSys::strcomign(path.c_str(), none.c_str()) == 0)
    mSettings.mSettingsFile.Reset();
}

bool ColorManagementWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  if (sender == &mSettings.mSettingsFile && message == FourCC("modc"))
    CheckColorSettingsFile();
  else if (sender == mEnableBox && message == FourCC("phit"))
    UpdatePathField();
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void ColorManagementWindow::RestoreSelf()
{
  mSettings.mEnable = mEnableAtOpening;
  mSettings.mStopOnDifferentProfiles = mStopAtOpening;
  mSettings.mSettingsFile = mFileAtOpening;
}

void EditColorManagement(PagoraProcessor::OpenColorManagementSettings& settings)
{
  auto* dialog = new ColorManagementWindow(settings);
  dialog->Open();
}
