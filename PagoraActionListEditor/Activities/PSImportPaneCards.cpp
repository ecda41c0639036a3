/*
 * Builds the nine settings cards of the import pane and keeps their dependent widgets in step.
 * Each constructor ties widgets directly to members of the activity or its import settings, so
 * most values need no further code here. Message handlers cover the rest: enabling that depends on
 * a check box, choices that exclude each other, units that change a display factor, and buttons
 * that open windows. They read the stored settings rather than the widgets, which relies on a
 * check box having stored its value before it reports the click. Whatever a handler does not
 * finish itself goes to the common base class.
 */
#include "Activities/PSImportPaneCards.h"

#include "Activities/PSImportActivity.h"
#include "Activities/PSImportColorsPane.h"
#include "Framework/FolderMappingPanes.h"
#include "Framework/FontFoldersWindow.h"
#include "Framework/InputColorManagementWindow.h"
#include "Framework/PropertyModels.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"

namespace Halix {

namespace {

using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

constexpr unsigned long kValueChangedByUser = FourCC("pvlu");
constexpr unsigned long kHit = FourCC("phit");
constexpr unsigned long kModelChanged = FourCC("modc");
// An entry of "ppcm" shows pixels per centimetre; the stored value stays in pixels per inch.
constexpr double kCentimetresPerInch = 2.54;

VelUI::VelUIBoxLayout* Row() { return new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5); }
VelUI::VelUIBoxLayout* Column() { return new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5); }

// Shorthand for a pane that takes its standard size in the second direction. Panes that should
// fill both ways, such as the folder mappings, call AddItem themselves.
void Add(VelUI::VelUIBoxLayout* box, VelUI::VelUIPane* pane, unsigned int proportion = 0)
{
  box->AddItem(pane, proportion, kSizeHintFill, kSizeHintStandard);
}

// Names its table explicitly, so it does not depend on the localization setup that is pushed while
// the cards are built.
Uni16String TableText(const char* key)
{
  return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
}

// Shows a resolution in the unit of its popup: the display factor follows the unit, then the
// entry reads the property again.
void ApplyResolutionUnit(StepKernel::DoubleProperty& resolution, const VelGen::PopupDataModel& unit)
{
  // The factor must be set before the message goes out, because the message makes the entry read
  // the property again. A stored 300 is shown as 300 for unit 0 and as about 118.11 (300 / 2.54)
  // for the other unit; the stored number stays 300.
  resolution.mFactor = unit.GetValue() != 0 ? kCentimetresPerInch : 1.0;
  resolution.DoSendMessage(kModelChanged);
}

} // namespace

// Keeps references to the activity and to the settings inside it, so the activity must outlive the
// card.
PSImportCard::PSImportCard(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity)
    : VelUI::VelUIPaneContaining(parent, 0), mActivity(activity), mSettings(activity.mImportSettings)
{
}

PSImportCard::~PSImportCard() { StopListening(); }

// Looks the key up through the pane. The cards call it from their constructors, while PSImportPane
// has its localization setup pushed; a call made later would run without that setup.
Uni16String PSImportCard::Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

ParameterLinkModel* PSImportCard::Link(const char* key) const
{
  // Makes a new model on each call, which the caller hands straight to one widget. The key is a
  // four-character code; a label and the field beside it are given the same one, so that both
  // refer to the same parameter.
  return new ParameterLinkModel{&mActivity, FourCC(key), 0};
}

// Page ---------------------------------------------------------------------------------------------

PSImportPane::PageSettingsPane::PageSettingsPane(VelUI::VelUIPane* parent,
                                                 PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  auto* row = Row();
  mOnePage = new HalixCheckBox(this, mSettings.OnePage, Text("IMPORT PAGE"), Link("Pone"));
  mOnePage->AddListener(this);
  Add(row, mOnePage);
  mPageNumber = new StringEditEntry(this, mSettings.WantedPage, Link("PPgN"));
  mPageNumber->SetPrototypeText(std::string("999999."));
  Add(row, mPageNumber);
  mPreviousPages = new HalixPopup(this, mSettings.PreviousPages, Link("Ppre"));
  Add(row, mPreviousPages);
  box->AddItem(row, 0);
  Add(box, new HalixCheckBox(this, mSettings.RulerTopLeft, Text("RULER AT TOP LEFT"), Link("Prtl")));
  Add(box, new HalixCheckBox(this, mSettings.MultiplePageOffset, Text("MULTIPLE PAGE OFFSET"), Link("Pmpo")));
  Add(box, new HalixCheckBox(this, mSettings.ImportSeparated, Text("IMPORT SEPARATED FILE AS MULTIPAGE"),
                             Link("Pssp")));
  SetLayout(box);
  // Brings the dependent widgets in line with the stored step before the first click.
  UpdatePage();
}

// Changes only the enabling. The page number and the previous pages choice keep their values while
// the box is off and are back in use when it is switched on again.
void PSImportPane::PageSettingsPane::UpdatePage()
{
  mPageNumber->SetEnabled(mSettings.OnePage != 0);
  mPreviousPages->SetEnabled(mSettings.OnePage != 0);
}

bool PSImportPane::PageSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                         VelSys::BroadcastParameter* parameter)
{
  // The hit also goes on to the base class, so other listeners' handling is not cut short.
  if (sender == mOnePage && message == kHit)
    UpdatePage();
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// Fonts --------------------------------------------------------------------------------------------

PSImportPane::FontSettingsPane::FontSettingsPane(VelUI::VelUIPane* parent,
                                                 PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  mStandardFonts = new HalixCheckBox(this, mSettings.UseStandardFonts,
                                     Text("USE REPLACEMENT FONT I.O. INCLUDED FONTS"), Link("Psfn"));
  Add(box, mStandardFonts);
  Add(box, new HalixCheckBox(this, mSettings.FailMissingFont, Text("FAIL IF MISSING FONT"), Link("Pffo")));
  Add(box, new HalixCheckBox(this, mSettings.FailCourier, Text("FAIL IF COURIER"), Link("Pfco")));
  mRealText = new HalixCheckBox(this, activity.mUseRealText, Text("CONVERT TO REAL TEXT"), Link("Pult"));
  mRealText->AddListener(this);
  Add(box, mRealText);
  mFontFolders = new VelUI::VelUIPaneButton(this, 0, Text("FONTS FOLDERS"));
  mFontFolders->AddListener(this);
  box->AddItem(new VelUI::VelUIAlignLayout(mFontFolders, VelUI::kAlignLeft, 0, kSizeHintStandard, kSizeHintStandard),
               0);
  SetLayout(box);
  // Real text implies the replacement fonts only once the operator switches it on here:
  // showing a stored step changes none of its values.
}

// Works in one direction: real text switches the replacement fonts on, but switching it off leaves
// them as they are. Starting with both off, two clicks on real text end with real text off and
// replacement fonts on. The setting is written behind the check box's back, so the box has to be
// told to read it again.
void PSImportPane::FontSettingsPane::UpdateReplaceFonts()
{
  if (mActivity.mUseRealText != 0) {
    mSettings.UseStandardFonts = 1;
    mStandardFonts->UpdateCheck();
  }
}

bool PSImportPane::FontSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                         VelSys::BroadcastParameter* parameter)
{
  if (sender == mRealText && message == kHit) {
    UpdateReplaceFonts();
  } else if (sender == mFontFolders && message == kHit) {
    OpenFontFoldersWindow(mActivity.mFontSettings, mActivity);
    // Opening the window completes the click, so it is not passed on to the base class; the real
    // text click above is.
    return true;
  }
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// Images -------------------------------------------------------------------------------------------

PSImportPane::ImageSettingsPane::ImageSettingsPane(VelUI::VelUIPane* parent,
                                                   PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  auto* vectorize = Row();
  Add(vectorize, new Label(this, Text("VECTORIZE BITMAPS"), Link("Pvec")));
  Add(vectorize, new HalixPopup(this, mSettings.Vectorize, Link("Pvec")));
  Add(vectorize, new Label(this, Text("PRECISION"), Link("Pvcp")));
  Add(vectorize, new HalixPopup(this, mSettings.VectorizePrecision, Link("Pvcp")));
  box->AddItem(vectorize, 0);
  Add(box, new HalixCheckBox(this, mSettings.MakeInternal, Text("MAKE IMAGES INTERNAL"), Link("Pint")));
  auto* extract = Row();
  Add(extract, new Label(this, Text("EXTRACT INCLUDED IMAGES"), Link("Tmpl")));
  Add(extract, new TemplateButton(this, activity.mTemplate, Link("Tmpl")));
  box->AddItem(extract, 0);
  auto* resolution = Row();
  Add(resolution, new Label(this, Text("RES"), Link("PTrs")));
  mSettings.TiffResolution.mFactor = 1.0;
  mSettings.TiffResolution.DoSendMessage(kModelChanged);
  auto* entry = new DoubleEditEntry(this, mSettings.TiffResolution, Link("PTrs"), 3);
  entry->SetPrototypeText(std::string("9999.99"));
  Add(resolution, entry);
  // The unit popup shares its link key with the label and the number, so the three widgets stand
  // for one parameter. The card listens to the popup because a new unit has to change how the
  // number is shown.
  mResolutionUnit = new HalixPopup(this, mSettings.TiffResolutionUnit, Link("PTrs"));
  mResolutionUnit->AddListener(this);
  Add(resolution, mResolutionUnit);
  Add(resolution, new HalixPopup(this, mSettings.TIFFJPEGCompression, Link("PTJc")));
  box->AddItem(resolution, 0);
  Add(box, new HalixCheckBox(this, mSettings.DetectImageResolutions, Text("DETECT IMAGE RESOLUTIONS"), Link("PTdr")));
  Add(box, new HalixCheckBox(this, mSettings.OPIOriginalName, Text("USE ORIGINAL NAME"), Link("Porn")));
  Add(box, new HalixCheckBox(this, mSettings.UseClippingPath, Text("USE PHOTOSHOP CLIPPING PATH"), Link("Pclp")));
  Add(box, new HalixCheckBox(this, mSettings.RecognizeTiffChannels, Text("RECOGNIZE TIFF CHANNELS"), Link("Prtc")));
  SetLayout(box);
}

bool PSImportPane::ImageSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                          VelSys::BroadcastParameter* parameter)
{
  // Reacts to the popup's message for a change made by the user. The new unit is read from the
  // setting, so it has to be stored there by the time the message arrives.
  if (sender == mResolutionUnit && message == kValueChangedByUser)
    ApplyResolutionUnit(mSettings.TiffResolution, mSettings.TiffResolutionUnit);
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// OPI ----------------------------------------------------------------------------------------------

PSImportPane::OPISettingsPane::OPISettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  mSwap = new HalixCheckBox(this, mSettings.OpiSwap, Text("PERFORM OPI SWAP"), Link("Popi"));
  mSwap->AddListener(this);
  Add(box, mSwap);
  auto* grid = new VelUI::VelUIGridLayout(4, 2, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(2, 0);
  struct Cell {
    unsigned int column, row;
    const char* label;
    const char* key;
    StepKernel::StringDataEntry& entry;
  };
  // Each cell gives the place of its label; the entry goes one column to the right. The cell at
  // column 2, row 1 therefore puts "HIRES FOLDER" in column 2 and its entry in column 3. Another
  // row needs a larger grid above.
  const Cell cells[] = {
    {0, 0, "SAMPLE EXTENSION", "PSex", mSettings.SampleExtension},
    {2, 0, "HIRES EXTENSION", "PHex", mSettings.HiResExtension},
    {0, 1, "SAMPLE FOLDER", "PSaF", mSettings.SampleFolder},
    {2, 1, "HIRES FOLDER", "PHrF", mSettings.HiResFolder},
  };
  for (const Cell& cell : cells) {
    grid->SetItem(cell.column, cell.row, new Label(this, Text(cell.label), Link(cell.key)), kSizeHintFill,
                  kSizeHintStandard);
    auto* entry = new StringEditEntry(this, cell.entry, Link(cell.key));
    entry->SetPrototypeText(std::string("12345678901234567890"));
    grid->SetItem(cell.column + 1, cell.row, entry, kSizeHintFill, kSizeHintStandard);
    // The widgets gathered in mSwapWidgets follow the swap box. A new field that matters only with
    // the swap on has to be added here as well; the labels are left out and keep their look.
    mSwapWidgets.push_back(entry);
  }
  box->AddItem(grid, 0);
  auto* root = Row();
  Add(root, new Label(this, Text("SEARCH FOR MISSING IMAGES IN"), Link("PRoo")));
  auto* rootFolder = new HalixRemoteEditPath(this, activity.mOPIRootFolder, Link("PRoo"), kSelectFolder);
  rootFolder->SetMessage(TableText("SELECT ROOT FOLDER FOR MISSING FILES"));
  Add(root, rootFolder, 1);
  mSwapWidgets.push_back(rootFolder);
  box->AddItem(root, 0);
  auto* exclude = Row();
  Add(exclude, new Label(this, Text("EXCLUDE FOLDERS FROM SEARCH"), Link("PexF")));
  auto* excludeEntry = new StringEditEntry(this, mSettings.OPIExcludeFolder, Link("PexF"));
  Add(exclude, excludeEntry, 1);
  mSwapWidgets.push_back(excludeEntry);
  box->AddItem(exclude, 0);
  auto* mappingTitle = Row();
  Add(mappingTitle, new Label(this, Text("FOLDER MAPPING"), Link("PFmp")));
  box->AddItem(mappingTitle, 0);
  // Starts without the step's mappings. PSImportPane loads them once all cards exist and saves
  // them on commit, so edits made here do not reach the activity directly.
  mMappings = new FolderMappingPane(this, Link("PFmp"), {Uni16String(), Uni16String()});
  box->AddItem(mMappings, 1, kSizeHintFill, kSizeHintFill);
  mSwapWidgets.push_back(mMappings);
  SetLayout(box);
}

// Not called by the constructor: PSImportPane calls it whenever the toolbar chooses a card, and
// the handler below calls it for a click on the swap box. It uses the stored value, so either
// caller gives the same result.
void PSImportPane::OPISettingsPane::UpdateOPI()
{
  for (VelUI::VelUIPane* widget : mSwapWidgets)
    widget->SetEnabled(mSettings.OpiSwap != 0);
}

bool PSImportPane::OPISettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                        VelSys::BroadcastParameter* parameter)
{
  if (sender == mSwap && message == kHit)
    UpdateOPI();
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// Links --------------------------------------------------------------------------------------------

PSImportPane::LinksSettingsPane::LinksSettingsPane(VelUI::VelUIPane* parent,
                                                   PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  // Five columns by seven rows: titles in row 0, the link choices in rows 1 to 3, opacity in rows
  // 4 and 5, and the design lines in row 6. The last column holds the file extensions and is the
  // one whose proportion is not set to 0.
  auto* grid = new VelUI::VelUIGridLayout(5, 7, 5, 8);
  for (unsigned int column = 0; column < 4; ++column)
    grid->SetColumnProportion(column, 0);
  auto text = [this](const char* key) {
    return new VelUI::VelUIPaneStaticText(this, 0, Text(key), VelUI::kTextAlignLeft);
  };
  const char* const titles[] = {"OPI", "EPS", "VEXOLINK", "EXTENSIONS"};
  // Column 0 is kept for the row titles, so each heading moves one to the right; the fourth,
  // "EXTENSIONS", lands above the entries in column 4.
  for (unsigned int column = 0; column < 4; ++column)
    grid->SetItem(column + 1, 0, text(titles[column]), kSizeHintFill, kSizeHintStandard);

  // Rows: place all, import all, skip all; columns: TIFF (under "OPI"), EPS, linked data.
  struct Box {
    const char* key;
    int32_t& member;
  };
  // Indexed by row, then column, as the boxes appear on the screen. The boxes that exclude each
  // other are in one column, so the loop below stores them the other way round, by column first.
  const Box boxes[3][3] = {
    {{"Ptpa", mSettings.TiffPlaceAll}, {"Pepa", mSettings.EPSPlaceAll}, {"PEpa", mSettings.VexoLinkPlaceAll}},
    {{"Ptia", mSettings.TiffImportAll}, {"Peia", mSettings.EPSImportAll}, {"PEia", mSettings.VexoLinkImportAll}},
    {{"Ptsa", mSettings.TiffSkipAll}, {"Pesa", mSettings.EPSSkipAll}, {"PEsa", mSettings.VexoLinkSkipAll}},
  };
  const char* const rowTitles[] = {"USE LINK AND PLACE ALL", "USE LINK AND IMPORT EPS", "IGNORE ALL LINKS"};
  struct Extension {
    const char* key;
    StepKernel::StringDataEntry& entry;
  };
  const Extension extensions[] = {{"Pplx", mSettings.PlaceLinkExtension},
                                  {"Pimx", mSettings.ImportExtension},
                                  {"Pslx", mSettings.SkipLinkExtension}};
  for (unsigned int row = 0; row < 3; ++row) {
    grid->SetItem(0, row + 1, text(rowTitles[row]), kSizeHintFill, kSizeHintStandard);
    for (unsigned int column = 0; column < 3; ++column) {
      auto* check = new HalixCheckBox(this, boxes[row][column].member, Link(boxes[row][column].key));
      check->AddListener(this);
      grid->SetItem(column + 1, row + 1, check, kSizeHintFill, kSizeHintStandard);
      mChoices[column].boxes[row] = check;
      // The table is local, but its member field is a reference, so this is the address of the
      // setting itself and stays valid after the constructor, for as long as the activity exists.
      mChoices[column].members[row] = &boxes[row][column].member;
    }
    auto* entry = new StringEditEntry(this, extensions[row].entry, Link(extensions[row].key));
    if (row == 0)
      entry->SetPrototypeText(std::string("12345678901234567890"));
    grid->SetItem(4, row + 1, entry, kSizeHintFill, kSizeHintStandard);
  }

  auto* blackAndWhite = Row();
  Add(blackAndWhite, new Label(this, Text("INTO OPACITY"), Link("PBWo")));
  Add(blackAndWhite, new HalixCheckBox(this, mSettings.BWIntoOpacity, Text("B/W"), Link("PBWo")), 1);
  // The range is given as first and last column, then first and last row: here columns 0 to 1 of
  // row 4. The gray box takes columns 2 to 3 of the same row.
  grid->SetItemOnRange(0, 1, 4, 4, blackAndWhite);
  grid->SetItemOnRange(2, 3, 4, 4, new HalixCheckBox(this, mSettings.GrayIntoOpacity, Text("GRAY"), Link("PGro")),
                       kSizeHintFill, kSizeHintStandard);
  grid->SetItem(4, 4, new StringEditEntry(this, mSettings.OPIOpacityExtension, Link("Popx")), kSizeHintFill,
                kSizeHintStandard);
  auto* fifth = Row();
  // Carries the same text as the label one row up and is hidden, so the words are seen once for
  // the two rows.
  auto* hidden = new Label(this, Text("INTO OPACITY"), Link("P5op"));
  Add(fifth, hidden);
  hidden->Hide();
  Add(fifth, new HalixCheckBox(this, mSettings.Channel5IntoOpacity, Text("5TH CHANNEL"), Link("P5op")), 1);
  grid->SetItemOnRange(0, 1, 5, 5, fifth);
  grid->SetItemOnRange(2, 3, 5, 5, new HalixCheckBox(this, mSettings.InvertOpacity, Text("INVERT"), Link("Pino")),
                       kSizeHintFill, kSizeHintStandard);
  grid->SetItem(4, 5, new StringEditEntry(this, mSettings.OPI5ChannelOpaExtension, Link("P5cx")), kSizeHintFill,
                kSizeHintStandard);
  grid->SetItemOnRange(0, 4, 6, 6,
                       new HalixCheckBox(this, mSettings.ImportCADLines, Text("IMPORT STRUCTURAL DESIGN LINES"),
                                         Link("ICad")),
                       kSizeHintFill, kSizeHintStandard);
  SetLayout(grid);
}

// Makes each column behave like a radio group built from check boxes. If "place all" is on for EPS
// and the user clicks "import", the three EPS settings become 0, 1, 0 and the other columns stay
// as they are. The constructor does not enforce the rule, so a stored step with none or several on
// in a column is shown as it is until someone clicks there.
bool PSImportPane::LinksSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                          VelSys::BroadcastParameter* parameter)
{
  if (message == kHit) {
    // One of three per column: the clicked box is on (even when the click just switched it off).
    for (Choice& choice : mChoices)
      for (int row = 0; row < 3; ++row)
        if (sender == choice.boxes[row]) {
          // The click has already changed the setting of the clicked box, so a click on the chosen
          // one has set it to 0. Writing all three puts it back to 1, and each box, the clicked
          // one included, must then read its setting again.
          for (int other = 0; other < 3; ++other)
            *choice.members[other] = other == row ? 1 : 0;
          for (HalixCheckBox* box : choice.boxes)
            box->UpdateCheck();
        }
  }
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// Colours ------------------------------------------------------------------------------------------

PSImportPane::ColorSettingsPane::ColorSettingsPane(VelUI::VelUIPane* parent,
                                                   PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  auto* single = Row();
  mSingleSeparation = new HalixCheckBox(this, mSettings.SingleSeparation, Text("SINGLE SEPARATION"), Link("Psin"));
  mSingleSeparation->AddListener(this);
  Add(single, mSingleSeparation);
  mSeparationName = new StringEditEntry(this, mSettings.SingleSeparationName, Link("Psna"));
  Add(single, mSeparationName, 1);
  box->AddItem(single, 0);
  Add(box, new HalixCheckBox(this, mSettings.RemoveSeparation, Text("REMOVE SEPARATION"), Link("Prsp")));
  auto* overprint = Row();
  Add(overprint, new HalixCheckBox(this, mSettings.ForceOverprint, Text("FORCE BLACK OVERPRINT"), Link("Pfop")));
  Add(overprint, new HalixCheckBox(this, mSettings.IgnoreOverprint, Text("IGNORE ALL OVERPRINTS"), Link("Piop")));
  box->AddItem(overprint, 0);
  Add(box, new HalixCheckBox(this, mSettings.KeepScreening, Text("KEEP SCREENINGS"), Link("Pscr")));
  Add(box, new HalixCheckBox(this, activity.mFailOnNonseparableBlendmodes, Text("FAIL ON NONSEPARABLE BLENDMODES"),
                             Link("Pnbm")));
  Add(box, new HalixCheckBox(this, activity.mFailOnTransIncompatibleCS,
                             Text("FAIL IF TRANSPARENCIES IN INCOMPATIBLE COLORSPACES"), Link("Ptcs")));
  Add(box, new HalixCheckBox(this, activity.mFailIfTransOnExistingJob,
                             Text("FAIL IF TRANSPARENCIES IMPORTED ON EXISTING JOB"), Link("PfTJ")));
  Add(box, new HalixCheckBox(this, mSettings.DeleteUnusedSeps, Text("REMOVE UNUSED SEPARATIONS"), Link("PdlS")));
  auto* cvc = Row();
  mConvertCVC = new HalixCheckBox(this, mSettings.ConvertCVC, Text("CONVERT C/U/CV/CVC/CVU/CVP TO"), Link("PCVC"));
  mConvertCVC->AddListener(this);
  Add(cvc, mConvertCVC);
  mConvertCVCTo = new HalixPopup(this, mSettings.ConvertCVCTo, Link("PCV2"));
  Add(cvc, mConvertCVCTo);
  box->AddItem(cvc, 0);
  Add(box, new HalixCheckBox(this, mSettings.Hexachrome, Text("CONVERT CMYK TO HEXACHROME CMYK"), Link("PsHX")));
  auto* all = Row();
  mConvertAll = new HalixCheckBox(this, mSettings.ConvertAllCustomColors, Text("CONVERT ALL CUSTOM COLORS"),
                                  Link("PCuA"));
  mConvertAll->AddListener(this);
  Add(all, mConvertAll);
  Add(all, new HalixCheckBox(this, mSettings.ConvertOtherCustomColors, Text("OTHERS"), Link("PCuO")));
  box->AddItem(all, 0);
  mColorManagement = new VelUI::VelUIPaneButton(this, 0, Text("COLOR MANAGEMENT"));
  mColorManagement->AddListener(this);
  box->AddItem(
    new VelUI::VelUIAlignLayout(mColorManagement, VelUI::kAlignLeft, 0, kSizeHintStandard, kSizeHintStandard), 0);
  auto* inkBook = Row();
  Add(inkBook, new Label(this, Text("INK BOOK"), Link("Inkb")));
  auto* inkBookPath = new HalixRemoteEditPath(this, activity.mInkBook, Link("Inkb"), kSelectFile);
  inkBookPath->SetFilterOnExtension(".ink");
  inkBookPath->SetMessage(TableText("SELECT INK BOOK"));
  Add(inkBook, inkBookPath, 1);
  box->AddItem(inkBook, 0);
  auto* engine = Row();
  Add(engine, new HalixCheckBox(this, activity.mInkBooks.UseVexoInkBooks, Text("COLOR ENGINE INK BOOK"), Link("VxOn")));
  // The second model refers to the first, which refers to the setting, and the combo box gets a
  // bare pointer to the second. The card owns both, so they must stay in place while the combo box
  // uses them; the destructor detaches it for that reason.
  mInkBookName = std::make_unique<StringDataEntryModel>(activity.mInkBooks.PreferredVexoInkBook);
  mInkBookModel = std::make_unique<ColorInkBookInfoModel>(*mInkBookName);
  mInkBookCombo = new HalixComboBox(this, Link("VxIB"));
  std::vector<Uni16String> names;
  // The names are copied once, when the card is built. A book added to the table afterwards does
  // not appear in this combo box.
  for (const ColorInkBookInfo& book : gColorInkBooksDB)
    names.push_back(book.displayName);
  mInkBookCombo->SetStringList(std::move(names));
  mInkBookCombo->SetConvertor(new VelUI::VelUIDefaultStringConvertor);
  mInkBookCombo->SetModel(mInkBookModel.get());
  Add(engine, mInkBookCombo, 1);
  box->AddItem(engine, 0);
  mCustomColors = new VelUI::VelUIPaneDisclosablePane(this, false);
  mCustomColors->SetTitle(Text("CUSTOM COLORS"));
  // Lives inside the disclosable pane and handles its own messages, which is why its buttons do
  // not occur in this card's handler. It works on the same separations as ConvertAllCustomColors.
  mColors = new PSImportColorsPane(mCustomColors, activity);
  mCustomColors->SetView(mColors);
  mCustomColors->SetDisclosed(false);
  box->AddItem(mCustomColors, 1, kSizeHintFill, kSizeHintFill);
  SetLayout(box);
  // Sets the same enabling as a click on the box does, so a stored step opens in the right state.
  mSeparationName->SetEnabled(mSettings.SingleSeparation != 0);
  UpdateConvertTarget();
}

PSImportPane::ColorSettingsPane::~ColorSettingsPane()
{
  // The combo box may outlive this card's members in the pane tree; it lets go of the model first.
  mInkBookCombo->SetModel(nullptr);
}

// Called by the constructor, by a click on the box and by PSImportPane when a card is chosen. The
// chosen target is kept while the popup is disabled.
void PSImportPane::ColorSettingsPane::UpdateConvertTarget() { mConvertCVCTo->SetEnabled(mSettings.ConvertCVC != 0); }

// Applies the box to the rows that do not carry the user mark; marked rows keep their own choice.
// Switching on also clears exclude, so that both flags are not on together. Switching off does not
// bring exclude back: a row with exclude on ends with both flags off after two clicks.
void PSImportPane::ColorSettingsPane::ConvertAllCustomColors()
{
  const bool on = mSettings.ConvertAllCustomColors != 0;
  PagoraProcessor::PSImportColorList& colors = mActivity.mSeparations;
  for (int row = 0; row < colors.GetNumberOfItems(); ++row) {
    PagoraProcessor::PSImportColor* color = colors.GetColor(row);
    if (!color || (color->originFlags & PagoraProcessor::PSImportColor::kUserDefined))
      continue;
    // The initial values and the origin bits stay as they were, so a later click on the row is
    // still compared with what the row held first.
    color->convert = on;
    if (on)
      color->exclude = false;
    // The fields were set directly, so each changed row has to announce itself for the list to
    // show it.
    color->NotifyModelChanged();
  }
}

bool PSImportPane::ColorSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                          VelSys::BroadcastParameter* parameter)
{
  if (message == kHit) {
    if (sender == mSingleSeparation) {
      mSeparationName->SetEnabled(mSettings.SingleSeparation != 0);
    } else if (sender == mConvertCVC) {
      UpdateConvertTarget();
    } else if (sender == mConvertAll) {
      ConvertAllCustomColors();
    } else if (sender == mColorManagement) {
      EditInputColorMgmtSettings(mActivity.mColorManagement, mActivity)->Open(this);
      // The window takes over from here, so this click is not passed on; the three check box
      // clicks above are.
      return true;
    }
  }
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// General ------------------------------------------------------------------------------------------

PSImportPane::GeneralSettingsPane::GeneralSettingsPane(VelUI::VelUIPane* parent,
                                                       PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* grid = new VelUI::VelUIGridLayout(2, 7, 5, 5);
  struct Flag {
    const char* label;
    const char* key;
    int32_t& member;
  };
  const Flag flags[] = {
    {"CLIP TEXT", "Pclt", mSettings.ClipText},
    {"MERGE EQUAL PATHS", "Pm=p", mSettings.MergeEqualPaths},
    {"MERGE EQUAL LAYERS", "Pm=l", mSettings.MergeEqualLayers},
    {"IGNORE PAGE COMMANDS", "Pigp", mSettings.IgnorePageCommands},
    {"KEEP STROKES", "Psks", mSettings.KeepStrokes},
    {"AUTOSTROKE CADLINES IN QRD FILES", "StCd", mSettings.StrokeCADLines},
  };
  // Counts the flags down column 0. Six flags use rows 0 to 5, and the memory line below is fixed
  // at row 6 of a seven-row grid, so a seventh flag would land on the memory line unless both the
  // grid and that row number grow with it.
  unsigned int row = 0;
  for (const Flag& flag : flags)
    grid->SetItem(0, row++, new HalixCheckBox(this, flag.member, Text(flag.label), Link(flag.key)), kSizeHintFill,
                  kSizeHintStandard);
  auto* memory = Row();
  Add(memory, new Label(this, Text("MEMORY"), Link("Pmem")));
  // Bound to the setting as it is: the number typed is the number stored, and "KB" beside it is
  // text without any conversion behind it.
  auto* entry = new IntegerEditEntry(this, mSettings.Memory, Link("Pmem"));
  entry->SetPrototypeText(std::string("999999999"));
  Add(memory, entry);
  Add(memory, new VelUI::VelUIPaneStaticText(this, 0, Text("KB"), VelUI::kTextAlignLeft));
  grid->SetItemOnRange(0, 1, 6, 6, memory);
  SetLayout(grid);
}

// Gradations ---------------------------------------------------------------------------------------

PSImportPane::GradationSettingsPane::GradationSettingsPane(VelUI::VelUIPane* parent,
                                                           PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  Add(box, new HalixCheckBox(this, mSettings.RecognizeGradations, Text("RECOGNIZE GRADATIONS"), Link("Prgr")));
  Add(box, new HalixCheckBox(this, mSettings.RecognizeShadings, Text("CONVERT SHADINGS INTO GRADATIONS"), Link("Psha")));
  auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
  for (unsigned int column = 0; column < 3; ++column)
    grid->SetColumnProportion(column, 0);
  // Governs the blend resolution and its unit in the same row. The shading resolution in the next
  // row does not depend on it.
  mBlendOptimize = new HalixCheckBox(this, mSettings.BlendOptimize, Text("CONVERT BLENDS INTO CT AT"), Link("PBle"));
  mBlendOptimize->AddListener(this);
  grid->SetItem(0, 0, mBlendOptimize, kSizeHintFill, kSizeHintStandard);
  mSettings.BlendsResolution.mFactor = 1.0;
  mSettings.ShadingResolution.mFactor = 1.0;
  mBlendsResolution = new DoubleEditEntry(this, mSettings.BlendsResolution, Link("PBrs"), 3);
  mBlendsResolution->SetPrototypeText(std::string("9999.99"));
  grid->SetItem(1, 0, mBlendsResolution, kSizeHintFill, kSizeHintStandard);
  mBlendsUnit = new HalixPopup(this, mSettings.BlendsResolutionUnit, Link("PBrs"));
  mBlendsUnit->AddListener(this);
  grid->SetItem(2, 0, mBlendsUnit, kSizeHintFill, kSizeHintStandard);
  grid->SetItem(0, 1, new Label(this, Text("RESOLUTION FOR SHADINGS"), Link("PSrs")), kSizeHintFill,
                kSizeHintStandard);
  auto* shading = new DoubleEditEntry(this, mSettings.ShadingResolution, Link("PSrs"), 3);
  shading->SetPrototypeText(std::string("9999.99"));
  grid->SetItem(1, 1, shading, kSizeHintFill, kSizeHintStandard);
  mShadingUnit = new HalixPopup(this, mSettings.ShadingResolutionUnit, Link("PSrs"));
  mShadingUnit->AddListener(this);
  grid->SetItem(2, 1, mShadingUnit, kSizeHintFill, kSizeHintStandard);
  box->AddItem(grid, 0);
  Add(box, new HalixCheckBox(this, mSettings.InterpolateShadingsTo300, Text("INTERPOLATE SHADINGS TO 300PPI MINIMUM"),
                             Link("PIpS")));
  SetLayout(box);
  // Comes last because it uses the entry and the unit popup made above, which must both exist.
  ConvertBlendsUpdate();
}

// Disables the number and its unit without changing them. The constructor, a click on the box and
// each choice of a card in PSImportPane all come through here.
void PSImportPane::GradationSettingsPane::ConvertBlendsUpdate()
{
  mBlendsResolution->SetEnabled(mSettings.BlendOptimize != 0);
  mBlendsUnit->SetEnabled(mSettings.BlendOptimize != 0);
}

bool PSImportPane::GradationSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender,
                                                              unsigned long message,
                                                              VelSys::BroadcastParameter* parameter)
{
  // Sender and message are tested together: the box reports a hit, the two popups a change made by
  // the user. A message fits one branch at most, and each unit popup adjusts only its own
  // resolution.
  if (sender == mBlendOptimize && message == kHit)
    ConvertBlendsUpdate();
  // Like the image card's, these units change how the resolution is shown, never what is stored.
  else if (sender == mBlendsUnit && message == kValueChangedByUser)
    ApplyResolutionUnit(mSettings.BlendsResolution, mSettings.BlendsResolutionUnit);
  else if (sender == mShadingUnit && message == kValueChangedByUser)
    ApplyResolutionUnit(mSettings.ShadingResolution, mSettings.ShadingResolutionUnit);
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

// Certified PDF ------------------------------------------------------------------------------------

PSImportPane::CertifiedPDFSettingsPane::CertifiedPDFSettingsPane(VelUI::VelUIPane* parent,
                                                                 PagoraProcessor::PSImportActivity& activity)
    : PSImportCard(parent, activity)
{
  auto* box = Column();
  mImportOnOff = new HalixCheckBox(this, activity.mImportOnOff, Text("CERTIFIED IMPORT ENABLED"), Link("C.io"));
  mImportOnOff->AddListener(this);
  Add(box, mImportOnOff);
  auto* profile = Row();
  Add(profile, new Label(this, Text("INPUT PROFILE"), Link("Ceir")));
  mProfile = new HalixRemoteEditPath(this, activity.mCertifiedInputProfile, Link("Ceir"), kSelectFile);
  mProfile->SetMessage(TableText("SELECT INPUT PREFLIGHT PROFILE"));
  Add(profile, mProfile, 1);
  box->AddItem(profile, 0);
  mRePreflight = new HalixCheckBox(this, activity.mRePreflight, Text("RE-PREFLIGHT IF PROFILE DOES NOT MATCH"),
                                   Link("C.rp"));
  mRePreflight->AddListener(this);
  Add(box, mRePreflight);
  auto* overwrite = Row();
  mOverwrite = new HalixCheckBox(this, activity.mOverwrite, Text("OVERWRITE INPUT FILE ON RE-PREFLIGHT"), Link("C.ov"));
  Add(overwrite, mOverwrite);
  mTemplate = new TemplateButton(this, activity.mRePreflightTemplate, Link("C.tm"));
  Add(overwrite, mTemplate);
  box->AddItem(overwrite, 0);
  mBoundingBoxes = new HalixCheckBox(this, activity.mReportBBox, Text("GET ALL BOUNDING BOXES FOR PREFLIGHT REPORT"),
                                     Link("C.bx"));
  Add(box, mBoundingBoxes);
  SetLayout(box);
  UpdateCertifyMenu();
}

// Two levels of dependence. With the import off, all five widgets are disabled; with it on and
// re-preflight off, four are enabled and the bounding boxes are not; with both on, all five are.
// The import box itself is left out, since it must remain usable to switch the rest on again.
void PSImportPane::CertifiedPDFSettingsPane::UpdateCertifyMenu()
{
  const bool on = mActivity.mImportOnOff != 0;
  // The list type is spelled out because the four pointers have different types, from which a
  // plain braced list could not deduce a common one.
  for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mProfile, mRePreflight, mOverwrite, mTemplate})
    pane->SetEnabled(on);
  mBoundingBoxes->SetEnabled(on && mActivity.mRePreflight != 0);
}

bool PSImportPane::CertifiedPDFSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender,
                                                                 unsigned long message,
                                                                 VelSys::BroadcastParameter* parameter)
{
  // Both boxes lead to the same full update, as the bounding boxes depend on the two of them
  // together.
  if ((sender == mImportOnOff || sender == mRePreflight) && message == kHit)
    UpdateCertifyMenu();
  return PSImportCard::ListenToMessageSelf(sender, message, parameter);
}

} // namespace Halix
