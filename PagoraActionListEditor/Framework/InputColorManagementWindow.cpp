#include "Framework/InputColorManagementWindow.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneStaticText.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace {

using VelSys::FourCC;

void Put(VelUI::VelUIGridLayout* grid, unsigned int column, unsigned int row, VelUI::VelUIPane* pane)
{
  grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
}

} // namespace

InputColorManagementWindow::InputColorManagementWindow(PagoraProcessor::InputColorMgmtSettings& settings,
                                                       StepKernel::Activity& activity)
    : SettingsDialog(0x307, FourCC("CMIN"), &activity), mSettings(settings), mActivity(activity)
{
  BeginContent(FourCC("CMIN"), "COLOR MANAGEMENT");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mEnable = new HalixCheckBox(root, settings.EnableColorManagement, Text("ENABLE COLOR MANAGEMENT"), Link("Pcpu"));
  box->AddItem(mEnable, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  auto* fileRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  fileRow->AddItem(new Halix::PaneStaticText(root, Text("PAGORA COLORSETTINGS FILE"), Link("Pcmg")), 0,
                   VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  auto* file = new HalixRemoteEditPath(root, settings.ColorSettingsFile, Link("Pcmg"), kSelectFile);
  file->SetMessage(Text("SELECT PAGORA COLORSETTINGS FILE"));
  file->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
  file->AddListener(this);
  fileRow->AddItem(file, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(fileRow, 0);
  mOverride = new HalixCheckBox(root, settings.OverrideColorManagementSettings,
                                Text("OVERRIDE COLOR MANAGEMENT SETTINGS"), Link("Povp"));
  box->AddItem(mOverride, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mTabs = new VelUI::VelUIPaneTabs(root, 0);
  CreateImportPane(mTabs->AppendTabPane(Text("IMPORT")));
  CreatePlacePicturePane(mTabs->AppendTabPane(Text("PLACE PICTURE")));
  box->AddItem(mTabs, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  mEnable->AddListener(this);
  mOverride->AddListener(this);
  SetContent(box);
  EndContent();
  EnableButtons();
  mAtOpening.AssignValues(settings);
}

Halix::ParameterLinkModel* InputColorManagementWindow::Link(const char* key) const
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &mActivity;
  link->mKey = FourCC(key);
  return link;
}

void InputColorManagementWindow::CreateImportPane(VelUI::VelUIPaneContaining* page)
{
  auto group = [&](const char* title, unsigned int columns, unsigned int rows) {
    auto* pane = new VelUI::VelUIPaneLabelledGroup(page, 0, Text(title));
    auto* grid = new VelUI::VelUIGridLayout(columns, rows, 5, 5);
    pane->SetLayout(grid);
    return std::make_pair(pane, grid);
  };
  auto label = [&](VelUI::VelUIPane* parent, const char* key, const char* link) {
    return new Halix::Label(parent, Text(key), Link(link));
  };
  auto path = [&](VelUI::VelUIPane* parent, StepKernel::FileProperty& file, const char* link, const char* message) {
    auto* field = new HalixRemoteEditPath(parent, file, Link(link), kSelectFile);
    field->SetMessage(Text(message));
    field->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    field->AddListener(this);
    return field;
  };
  auto popup = [&](VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, const char* link) {
    auto* field = new HalixPopup(parent, model, Link(link));
    field->AddListener(this);
    mPopups.push_back(field);
    return field;
  };

  auto* grid = new VelUI::VelUIGridLayout(1, 3, 5, 5);
  grid->SetColumnProportion(0, 0);

  auto [input, inputGrid] = group("INPUT", 3, 2);
  inputGrid->SetColumnProportion(1, 1);
  Put(inputGrid, 0, 0, label(input, "RGB PROFILE", "Pcrp"));
  Put(inputGrid, 1, 0, path(input, mSettings.ImportRGBProfile, "Pcrp", "RGB PROFILE"));
  Put(inputGrid, 0, 1, label(input, "CMYK PROFILE", "Pccp"));
  Put(inputGrid, 1, 1, path(input, mSettings.ImportCMYKProfile, "Pccp", "CMYK PROFILE"));
  grid->SetItem(0, 0, input, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  // The popups in the order EditParameters updates them.
  // The line-art options go below the conversions, so that the dialog fits a 1024-pixel screen.
  auto [processing, processingGrid] = group("PROCESSING", 2, 5);
  const struct {
    const char* key;
    VelGen::PopupDataModel* model;
    const char* link;
  } conversions[] = {{"CMYK IMAGES", &mSettings.CMYKImages, "PcIm"},
                     {"CMYK LINEART", &mSettings.CMYKLineart, "PcLi"},
                     {"RGB IMAGES", &mSettings.RGBImages, "PrIm"},
                     {"RGB LINEART", &mSettings.RGBLineart, "PrLi"}};
  for (unsigned int row = 0; row < 4; ++row) {
    Put(processingGrid, 0, row, label(processing, conversions[row].key, conversions[row].link));
    Put(processingGrid, 1, row, popup(processing, *conversions[row].model, conversions[row].link));
  }
  auto* lineart = new VelUI::VelUIPaneLabelledGroup(processing, 0, Text("CMYK LINEART OPTIONS"));
  auto* lineartGrid = new VelUI::VelUIGridLayout(2, 3, 5, 5);
  lineartGrid->SetColumnProportion(1, 1);
  const struct {
    const char* key;
    VelGen::PopupDataModel* model;
    const char* link;
  } colours[] = {{"BLACKS", &mSettings.Blacks, "PcBl"},
                 {"SINGLE SEPARATION", &mSettings.SingleSeparation, "PcSo"},
                 {"MIXED COLORS", &mSettings.MixedColors, "PcMi"}};
  for (unsigned int row = 0; row < 3; ++row) {
    Put(lineartGrid, 0, row, label(lineart, colours[row].key, colours[row].link));
    Put(lineartGrid, 1, row, popup(lineart, *colours[row].model, colours[row].link));
  }
  lineart->SetLayout(lineartGrid);
  processingGrid->SetItemOnRange(0, 1, 4, 4, lineart, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  grid->SetItem(0, 1, processing, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  auto [output, outputGrid] = group("OUTPUT", 2, 2);
  outputGrid->SetColumnProportion(1, 1);
  Put(outputGrid, 0, 0, label(output, "WORKING SPACE PROFILE", "Pcws"));
  Put(outputGrid, 1, 0, path(output, mSettings.WorkingSpaceProfile, "Pcws", "WORKING SPACE PROFILE"));
  Put(outputGrid, 0, 1, label(output, "RENDERING INTENT", "PNPr"));
  auto* intent = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  intent->AddItem(popup(output, mSettings.RenderingIntent, "PNPr"), 0, VelUI::kSizeHintStandard,
                  VelUI::kSizeHintStandard);
  outputGrid->SetItem(1, 1, intent);
  grid->SetItem(0, 2, output, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  page->SetLayout(grid);
}

void InputColorManagementWindow::CreatePlacePicturePane(VelUI::VelUIPaneContaining* page)
{
  auto* grid = new VelUI::VelUIGridLayout(2, 8, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);
  auto* heading = new VelUI::VelUIPaneStaticText(page, 0, Text("PROFILES USED FOR PLACING PICTURES"), VelUI::kTextAlignLeft);
  heading->SetFontWeight(VelUI::kFontBold);
  grid->SetItemOnRange(0, 1, 0, 0, heading, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  const struct {
    const char* key;
    StepKernel::FileProperty* file;
    const char* link;
    const char* message;
  } profiles[] = {{"RGB PROFILE", &mSettings.PlaceRGBProfile, "Pcri", "SELECT RGB PROFILE"},
                  {"GRAYSCALE PROFILE", &mSettings.PlaceGrayProfile, "Pcgi", "SELECT GRAYSCALE PROFILE"},
                  {"CMYK PROFILE", &mSettings.PlaceCMYKProfile, "Pcci", "SELECT CMYK PROFILE"}};
  for (unsigned int i = 0; i < 3; ++i) {
    Put(grid, 0, i + 1, new Halix::Label(page, Text(profiles[i].key), Link(profiles[i].link)));
    auto* field = new HalixRemoteEditPath(page, *profiles[i].file, Link(profiles[i].link), kSelectFile);
    field->SetMessage(Text(profiles[i].message));
    field->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    field->AddListener(this);
    Put(grid, 1, i + 1, field);
  }
  auto* embedded = new Halix::PaneStaticText(page, Text("WHEN PICTURE HAS EMBEDDED PROFILE"), Link("Pcem"));
  embedded->SetFontWeight(VelUI::kFontBold);
  grid->SetItemOnRange(0, 1, 5, 5, embedded, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mUseEmbedded = new Halix::PaneRadioButton(page, Text("USE THE EMBEDDED PROFILE"), Link("Pcem"));
  mOverrideEmbedded = new Halix::PaneRadioButton(page, Text("OVERRIDE EMBEDDED PROFILE"), Link("Pcem"));
  mUseEmbedded->AddListener(this);
  mOverrideEmbedded->AddListener(this);
  Put(grid, 1, 6, mUseEmbedded);
  Put(grid, 1, 7, mOverrideEmbedded);
  page->SetLayout(grid);
}

void InputColorManagementWindow::EditParameters()
{
  for (HalixPopup* popup : mPopups)
    popup->Update();
  if (mSettings.EmbeddedProfile.GetValue() == 1)
    mUseEmbedded->Select();
  else
    mOverrideEmbedded->Select();
}

void InputColorManagementWindow::EnableButtons()
{
  mTabs->SetEnabled(mSettings.EnableColorManagement != 0 && mSettings.OverrideColorManagementSettings != 0);
}

bool InputColorManagementWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                     VelSys::BroadcastParameter* parameter)
{
  if (message == FourCC("phit") && (sender == mEnable || sender == mOverride))
    EnableButtons();
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void InputColorManagementWindow::YesSelf()
{
  mSettings.EmbeddedProfile.SetSelection(mUseEmbedded->IsSelected() ? 1 : 0);
  SettingsDialog::YesSelf();
}

void InputColorManagementWindow::RestoreSelf() { mSettings.AssignValues(mAtOpening); }

InputColorManagementWindow* EditInputColorMgmtSettings(PagoraProcessor::InputColorMgmtSettings& settings,
                                                       StepKernel::Activity& activity)
{
  auto* dialog = new InputColorManagementWindow(settings, activity);
  dialog->EditParameters();
  return dialog;
}
