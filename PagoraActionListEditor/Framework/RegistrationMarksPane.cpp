#include "Framework/RegistrationMarksPane.h"

#include "Framework/OpenPGFileSettings.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/RegmarksSettings.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/Activity.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"

namespace {

using VelSys::FourCC;

// The user text: the template's name in its displayed smart-name form, whatever the model.
class TemplateNameConvertor : public VelUI::VelUIStringConvertor {
public:
  explicit TemplateNameConvertor(StepKernel::NameTemplate& userText) : mUserText(&userText) {}
  Uni16String GetString(const VelUI::VelUIModel&) const override
  {
    return gSmartNamesDB.ConvertFromInternalRepresentation(VelSys::Uni16StringFromUTF8(mUserText->GetTemplateName()));
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    mUserText->SetTemplateName(VelSys::UTF8FromUni16String(gSmartNamesDB.ConvertToInternalRepresentation(text)));
    model.NotifyModelChanged();
  }

private:
  StepKernel::NameTemplate* mUserText;
};

// An edit field of the kit over any model.
class UserTextEntry : public Halix::PaneEditEntry {
public:
  UserTextEntry(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link) : PaneEditEntry(parent, link, kModeNormal) {}
};

void Put(VelUI::VelUIGridLayout* grid, unsigned int column, unsigned int row, VelUI::VelUIPane* pane)
{
  grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
}

} // namespace

namespace Halix {

RegistrationMarksPane::RegistrationMarksPane(VelUI::VelUIPane* parent, StepKernel::Activity& activity,
                                             const StepKernel::acteditpartyp* params,
                                             PagoraProcessor::RegmarksSettings& marks,
                                             PagoraProcessor::OpenPGFileSettings& open, bool showOutputType)
    : ActivityPane(parent, activity, params), mMarks(marks), mOpen(open), mUserText(std::string(), false)
{
  VelUI::VelUIWindow* window = GetWindow();
  if (window != nullptr)
    window->PushLocalizationSetup(FourCC("RMar"), "PagoraProcessorUI");
  mFont.SetString(VelSys::Uni16StringFromUTF8(marks.MarksTextFont.GetValue()));
  mUserText.SetTemplateName(marks.MarksText.GetValue());
  mUserText.SetNameLabel(GetLocalizedStringAsUni16String("USER TEXT"));

  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
  CreateMarksPane(tabs->AppendTabPane(GetLocalizedStringAsUni16String("MARKS")));
  CreateOptionsPane(tabs->AppendTabPane(GetLocalizedStringAsUni16String("OPTIONS")), showOutputType);
  box->AddItem(tabs, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  SetLayout(box);
  if (window != nullptr)
    window->PopLocalizationSetup();

  UpdateTextSettings();
  // A stored media-box flag is kept as read (locked while the crop box is not adjusted): only
  // the operator's unticking of the crop box clears it.
  mAdjustMediaBox->SetEnabled(mMarks.MarksAdjustCropBox != 0);
  UpdateMarksFile();
}

RegistrationMarksPane::~RegistrationMarksPane()
{
  StopListening();
  if (mUserTextField != nullptr)
    mUserTextField->SetModel(nullptr);
}

VelUI::VelUIPaneContaining* RegistrationMarksPane::CreateMarksPane(VelUI::VelUIPaneContaining* page)
{
  auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
  auto* grid = new VelUI::VelUIGridLayout(2, 14, 5, 5);
  grid->SetColumnProportion(0, 1);
  grid->SetColumnProportion(1, 0);

  auto* userRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  userRow->AddItem(new Label(page, text("USER TEXT"), GetLink(FourCC("Mtex"))), 0, VelUI::kSizeHintStandard,
                   VelUI::kSizeHintStandard);
  auto* userText = new UserTextEntry(page, GetLink(FourCC("Mtex")));
  userText->SetConvertor(new TemplateNameConvertor(mUserText));
  userText->SetModel(&mUserTextModel);
  mUserTextField = userText;
  userRow->AddItem(userText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mTemplateButton = new TemplateButton(page, mUserText, GetLink(FourCC("Mtex")));
  mTemplateButton->SetModel(&mUserTextModel);
  mTemplateButton->SetConvertor(new TemplateNameConvertor(mUserText));
  userRow->AddItem(mTemplateButton, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  grid->SetItemOnRange(0, 1, 0, 0, userRow);

  const struct {
    unsigned int row;
    const char* key;
    int32_t* flag;
    const char* link;
  } boxes[] = {{2, "JOB_NAME", &mMarks.MarksJobName, "Mjob"},
               {3, "VERSION_NUMBER", &mMarks.MarksJobVersion, "Mver"},
               {4, "DATE_AND_TIME", &mMarks.MarksDateTime, "Mdat"},
               {5, "SEPARATION_NAMES", &mMarks.MarksSeparations, "Msep"},
               {6, "DISTORTION", &mMarks.MarksDistortion, "Mdis"},
               {7, "DOT_GAIN_FILENAME", &mMarks.MarksDotgain, "Mdot"},
               {8, "COLOR_SETTING_NAME", &mMarks.MarksColorProfileName, "Mcss"},
               {9, "CROP_MARKS", &mMarks.MarksCrop, "Mcro"},
               {10, "REGISTRATION_MARKS", &mMarks.MarksRegistration, "Mreg"}};
  for (const auto& b : boxes)
    Put(grid, 0, b.row, new HalixCheckBox(page, *b.flag, text(b.key), GetLink(FourCC(b.link))));
  auto* centred = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  centred->AddItem(new VelUI::VelUIAreaLayout(20, 4), 0);
  centred->AddItem(new HalixCheckBox(page, mMarks.MarksCentered, text("CENTERED"), GetLink(FourCC("Mcen"))), 0,
                   VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  grid->SetItem(0, 11, centred);
  mMarksFile = new HalixCheckBox(page, mMarks.MarksFile, text("MARKS_FILE"), GetLink(FourCC("Mfil")));
  mMarksFile->AddListener(this);
  Put(grid, 0, 12, mMarksFile);
  mMarksFilePath = new HalixRemoteEditPath(page, mMarks.MarksFileName, GetLink(FourCC("Mfln")), kSelectFile);
  mMarksFilePath->SetMessage(text("MARKS_FILE"));
  mMarksFilePath->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
  grid->SetItemOnRange(0, 1, 13, 13, mMarksFilePath, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  page->SetLayout(grid);
  return page;
}

VelUI::VelUIPaneContaining* RegistrationMarksPane::CreateOptionsPane(VelUI::VelUIPaneContaining* page, bool showOutputType)
{
  auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
  auto* grid = new VelUI::VelUIGridLayout(2, 7, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);

  auto* options = new VelUI::VelUIPaneLabelledGroup(page, 0, Uni16String());
  auto* optionsGrid = new VelUI::VelUIGridLayout(1, 2, 5, 5);
  Put(optionsGrid, 0, 0, new HalixCheckBox(options, mMarks.MarksVectorizeText, text("VECTORIZE_TEXT"), GetLink(FourCC("Mvec"))));
  Put(optionsGrid, 0, 1,
      new HalixCheckBox(options, mMarks.MarksSetInsideBorders, text("SET_INSIDE_BORDERS"), GetLink(FourCC("Misb"))));
  options->SetLayout(optionsGrid);
  grid->SetItemOnRange(0, 1, 1, 1, options, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  auto* textSettings = new VelUI::VelUIPaneLabelledGroup(page, 0, Uni16String());
  auto* textGrid = new VelUI::VelUIGridLayout(4, 3, 5, 5);
  for (unsigned int column : {0u, 1u, 3u})
    textGrid->SetColumnProportion(column, 0);
  textGrid->SetColumnProportion(2, 1);
  mUseTextSettings = new HalixCheckBox(textSettings, mMarks.MarksUseTextSettings, text("USE_TEXT_SETTINGS"),
                                       GetLink(FourCC("Mtxs")));
  mUseTextSettings->AddListener(this);
  textGrid->SetItemOnRange(0, 3, 0, 0, mUseTextSettings, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  textGrid->SetItem(0, 1, new VelUI::VelUIAreaLayout(20, 4));
  Put(textGrid, 1, 1, new Label(textSettings, text("SIZE"), GetLink(FourCC("MtxS"))));
  mSizeField = new TextUnitEdit(textSettings, mMarks.MarksTextSize, GetLink(FourCC("MtxS")));
  Put(textGrid, 2, 1, mSizeField);
  Put(textGrid, 1, 2, new Label(textSettings, text("FONT"), GetLink(FourCC("MtxF"))));
  mFontField = new StringEditEntry(textSettings, mFont, GetLink(FourCC("MtxF")));
  mFontField->AddListener(this);
  Put(textGrid, 2, 2, mFontField);
  textSettings->SetLayout(textGrid);
  grid->SetItemOnRange(0, 1, 2, 2, textSettings, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  auto* boxGroup = new VelUI::VelUIPaneLabelledGroup(page, 0, Uni16String());
  auto* boxGrid = new VelUI::VelUIGridLayout(3, 3, 5, 5);
  boxGrid->SetColumnProportion(0, 0);
  boxGrid->SetColumnProportion(1, 0);
  boxGrid->SetColumnProportion(2, 1);
  Put(boxGrid, 0, 0, new Label(boxGroup, text("BOX"), GetLink(FourCC("MBox"))));
  boxGrid->SetItem(1, 0, new BoxPopupMenu(boxGroup, mMarks.MarksUseBox, GetLink(FourCC("MBox")), 3),
                   VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mAdjustCropBox = new HalixCheckBox(boxGroup, mMarks.MarksAdjustCropBox, text("ADJUST_CROPBOX"), GetLink(FourCC("Macb")));
  mAdjustMediaBox = new HalixCheckBox(boxGroup, mMarks.MarksAdjustMediaBox, text("ADJUST_MEDIABOX"), GetLink(FourCC("Mamb")));
  mAdjustCropBox->AddListener(this);
  mAdjustMediaBox->AddListener(this);
  boxGrid->SetItemOnRange(1, 2, 1, 1, mAdjustCropBox, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  boxGrid->SetItemOnRange(1, 2, 2, 2, mAdjustMediaBox, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  boxGroup->SetLayout(boxGrid);
  grid->SetItemOnRange(0, 1, 3, 3, boxGroup, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  mSettingsButton = new VelUI::VelUIPaneButton(page, 0, text("FILE_AND_FONTS_SETTINGS"));
  mSettingsButton->AddListener(this);
  grid->SetItem(1, 4, mSettingsButton, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  Put(grid, 0, 5, new Label(page, text("UNIT"), GetLink(FourCC("Unit"))));
  grid->SetItem(1, 5, new HalixPopup(page, mMarks.MarksUnit, GetLink(FourCC("Unit"))), VelUI::kSizeHintStandard,
                VelUI::kSizeHintStandard);
  if (showOutputType) {
    Put(grid, 0, 6, new Label(page, text("GENERATE_MARKS"), GetLink(FourCC("MOTp"))));
    auto* outputType = new HalixPopup(page, mMarks.MarksOutputType, GetLink(FourCC("MOTp")));
    mOutputType = outputType;
    grid->SetItem(1, 6, outputType, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  }
  page->SetLayout(grid);
  return page;
}

void RegistrationMarksPane::UpdateTextSettings()
{
  const bool on = mMarks.MarksUseTextSettings != 0;
  mSizeField->SetEnabled(on);
  mFontField->SetEnabled(on);
}

void RegistrationMarksPane::AdjustCropboxBoxUpdate()
{
  const bool on = mMarks.MarksAdjustCropBox != 0;
  if (!on && mMarks.MarksAdjustMediaBox != 0) {
    mMarks.MarksAdjustMediaBox = 0;
    mAdjustMediaBox->Deselect();
  }
  mAdjustMediaBox->SetEnabled(on);
}

void RegistrationMarksPane::UpdateMarksFile() { mMarksFilePath->SetEnabled(mMarks.MarksFile != 0); }

bool RegistrationMarksPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  if (message == FourCC("phit")) {
    if (sender == mUseTextSettings)
      UpdateTextSettings();
    else if (sender == mAdjustCropBox)
      AdjustCropboxBoxUpdate();
    else if (sender == mSettingsButton)
      EditOpenPagoraFileSettings(mOpen, mActivity);
    else if (sender == mMarksFile)
      UpdateMarksFile();
  }
  return ActivityPane::ListenToMessageSelf(sender, message, parameter);
}

void RegistrationMarksPane::CommitChangesSelf()
{
  mMarks.MarksTextFont.SetValue(VelSys::UTF8FromUni16String(mFont.GetString()));
  mMarks.MarksText.SetValue(mUserText.GetTemplateName());
}

} // namespace Halix

RegistrationMarksWindow::RegistrationMarksWindow(unsigned int layer, PagoraProcessor::RegmarksSettings& marks,
                                                 PagoraProcessor::OpenPGFileSettings& open,
                                                 StepKernel::Activity& activity,
                                                 const StepKernel::acteditpartyp* params, bool showOutputType)
    : SettingsDialog(layer, FourCC("RMar"), &activity), mMarks(marks),
      mAtOpening(std::make_unique<PagoraProcessor::RegmarksSettings>(marks))
{
  BeginContent(FourCC("RMar"), "REGISTRATION_MARKS");
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mPane = new Halix::RegistrationMarksPane(GetWindowPane(), activity, params, marks, open, showOutputType);
  box->AddItem(mPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  SetContent(box);
  EndContent();
}

RegistrationMarksWindow::~RegistrationMarksWindow() = default;

void RegistrationMarksWindow::YesSelf()
{
  mPane->CommitChanges();
  SettingsDialog::YesSelf();
}

void RegistrationMarksWindow::RestoreSelf() { mMarks = *mAtOpening; }

RegistrationMarksWindow* CreateRegistrationMarksWindow(const StepKernel::acteditpartyp* params,
                                                       PagoraProcessor::RegmarksSettings& marks,
                                                       PagoraProcessor::OpenPGFileSettings& open,
                                                       StepKernel::Activity& activity, bool showOutputType)
{
  return new RegistrationMarksWindow(0x307, marks, open, activity, params, showOutputType);
}
