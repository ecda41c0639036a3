/*
 * Builds the dialog for a PostScript output step and keeps its widgets, the step's option ints and
 * the device's flag words in agreement. The tabs are filled first; StartEditParameters then loads
 * the number copies, refreshes the boxes and lets edits through. From then on a message from a
 * control rebuilds the words from the ints, while EndEditParameters carries the numbers and the
 * image compression back. The boxes write straight into the activity, so the window keeps copies
 * from its opening and RestoreSelf puts them back.
 */
#include "Activities/PSMoreSettingsWindow.h"

#include "Activities/PSOutputActivity.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/StringEditEntry.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"

#include <array>
#include <string>

namespace Halix {

namespace {

using PagoraProcessor::gPSFlags;
using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

// Runs parallel to the descriptions below: entry i of one belongs to entry i of the other, so 101
// goes with "Lossless Compression" and 75 with "Medium Quality JPEG". A new format needs an entry
// at the same place in both; only the descriptions end with a null.
const int32_t sImageFormatValues[] = {1, 101, 0, 99, 90, 75, 50};
const char* const sImageFormatDescriptions[] = {"As In Job",           "Lossless Compression", "No Compression",
                                                "Maximum Quality JPEG", "High Quality JPEG",    "Medium Quality JPEG",
                                                "High Compression JPEG", nullptr};

// The device of a new step; its dialog leaves out the page and preview tabs and the groups of
// other devices.
constexpr int kHalixDevice = PagoraProcessor::kDefaultPSDevice;
// psh bit 14: "PlateSelect".
constexpr int kPlateSelectBit = 14;

// One line of the option lists in the tabs: the title is a localization key, while the key names
// the option in gPSFlags and in the activity.
struct FlagRow {
  const char* title;
  const char* key;
};

// A set mask bit leaves the option to the user, a clear one means the device fixes it. The bit is
// counted from zero within the flag's word: for bit 14 a mask of 0x4000 shifts down to 1 and
// allows it, 0x2000 shifts to 0 and does not.
bool MaskAllows(const PagoraProcessor::PSSettings& settings, const PagoraProcessor::PSFlag& flag)
{
  return ((settings.Mask(flag.word) >> flag.bit) & 1u) != 0;
}

// Each call makes a new model, so a label and the entry beside it get separate objects even when
// both are linked under the same key, as with "DSRe". Keys are four characters because FourCC
// packs them into one code.
ParameterLinkModel* NewLink(PagoraProcessor::PSOutputActivity& activity, const char* key)
{
  return new ParameterLinkModel{&activity, FourCC(key), 0};
}

} // namespace

// The heading sits above a horizontal box that holds a 5 wide spacer and the frame, which indents
// the frame under its title. A control has to be created with GetFrame() as its parent and placed
// through GetRows(), the layout set on that same frame.
PSGroup::PSGroup(VelUI::VelUIPane* parent, const char* titleKey) : VelUI::VelUIPaneContaining(parent, 0)
{
  Uni16String title = GetLocalizedStringAsUni16String(titleKey);
  title += VelSys::Uni16StringFromUTF8(":");
  auto* heading = new VelUI::VelUIPaneStaticText(this, 0, title, VelUI::kTextAlignLeft);
  heading->SetFontWeight(VelUI::kFontBold);
  auto* outer = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  outer->AddItem(heading, 0, kSizeHintFill, kSizeHintStandard);
  auto* indented = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  indented->AddItem(new VelUI::VelUIAreaLayout(5, 1), 0);
  mFrame = new VelUI::VelUIPaneLabelledGroup(this, 0, Uni16String());
  indented->AddItem(mFrame, 1, kSizeHintFill, kSizeHintFill);
  outer->AddItem(indented, 1);
  mRows = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  mFrame->SetLayout(mRows);
  SetLayout(outer);
}

PSGroup::~PSGroup() = default;

// Keeps pointers into the activity's settings and hands the activity's values to the controls by
// reference, so the activity must outlive the pane. All seven tabs are built whatever the device;
// the two that may not be shown are taken out afterwards.
PSMoreSettingsPane::PSMoreSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSOutputActivity& activity)
  : VelUI::VelUIPaneContaining(parent, 0),
    mActivity(activity),
    mDeviceSettings(&activity.GetDeviceSettings()),
    mExtra(&activity.GetExtraSettings()),
    mImageCompression(0, sImageFormatValues, sImageFormatDescriptions)
{
  // The threshold is a percentage of the characters used, hence the range 0 to 100.
  mFontSubsetThreshold.SetMinimumValue(0);
  mFontSubsetThreshold.SetMaximumValue(100);
  mFontSubsetThreshold.mPercent = true;

  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mTabs = new VelUI::VelUIPaneTabs(this, 0);
  box->AddItem(mTabs, 1, kSizeHintFill, kSizeHintStandard);
  using Create = void (PSMoreSettingsPane::*)(VelUI::VelUIPane*);
  // The order here is the order of the tabs and fixes their indexes: PAGE is 0 and PREVIEW is 6.
  // The ExtractTabPane calls below rely on these numbers, so they must change along with the
  // table.
  const std::pair<const char*, Create> tabs[] = {
    {"PAGE", &PSMoreSettingsPane::CreatePageTab},       {"SEPARATIONS", &PSMoreSettingsPane::CreateSeparationsTab},
    {"PAINTS", &PSMoreSettingsPane::CreatePaintsTab},   {"TEXT", &PSMoreSettingsPane::CreateTextTab},
    {"OPTIMIZE", &PSMoreSettingsPane::CreateOptimizeTab}, {"RIP", &PSMoreSettingsPane::CreateRIPTab},
    {"PREVIEW", &PSMoreSettingsPane::CreatePreviewTab},
  };
  for (const auto& [title, create] : tabs)
    (this->*create)(mTabs->AppendTabPane(GetLocalizedStringAsUni16String(title)));
  if (!IsOtherDevice()) {
    // The last tab goes first. Taking out PAGE before it would move PREVIEW from index 6 to 5. The
    // extracted panes stay alive, because mFlagBoxes and the entry members still point at controls
    // inside them.
    mRemovedPreviewTab = mTabs->ExtractTabPane(6);
    mRemovedPreviewTab->Hide();
    mRemovedPageTab = mTabs->ExtractTabPane(0);
    mRemovedPageTab->Hide();
  }
  SetLayout(box);
  // The plate name is listened to itself, besides its entry field, since CheckPlateName is
  // triggered by the name's own change message.
  mActivity.GetPlateName().AddListener(this);
}

// Listening ends before the extracted tabs are deleted. They are deleted in the body, while the
// number properties their entries edit are still alive, as members are destroyed only after it.
// For other devices both pointers are null and the deletes do nothing.
PSMoreSettingsPane::~PSMoreSettingsPane()
{
  StopListening();
  delete mRemovedPageTab;
  delete mRemovedPreviewTab;
}

// Asked by the constructor and AddGroup, so the choice of tabs and groups is settled while the
// pane is built; a later change of device does not alter a pane that already exists.
bool PSMoreSettingsPane::IsOtherDevice() const
{
  return mActivity.GetOutputDevice().GetID() != kHalixDevice;
}

// The page must already have a VelUIBoxLayout, since the cast is unchecked; the tab methods
// therefore call NewPageBox first. A group for other devices is built in any case and merely
// hidden, so its boxes are still registered and refreshed like the visible ones.
PSGroup* PSMoreSettingsPane::AddGroup(VelUI::VelUIPane* page, const char* titleKey, bool otherDevicesOnly)
{
  auto* group = new PSGroup(page, titleKey);
  static_cast<VelUI::VelUIBoxLayout*>(page->GetLayout())->AddItem(group, 0, kSizeHintFill, kSizeHintStandard);
  if (otherDevicesOnly) {
    mOtherDeviceGroups.push_back(group);
    group->SetVisible(IsOtherDevice());
  }
  return group;
}

// The box edits the activity's int for the option directly, with no copy in between. Registering
// it in mFlagBoxes is what lets UpdatePS refresh and grey it. With row false the box is created
// but not laid out, and the caller has to put it into a row.
HalixCheckBox* PSMoreSettingsPane::AddFlag(PSGroup* group, const char* titleKey, const char* key, bool row)
{
  auto* box = new HalixCheckBox(group->GetFrame(), mActivity.FlagValue(key),
                                GetLocalizedStringAsUni16String(titleKey), NewLink(mActivity, key));
  box->AddListener(this);
  mFlagBoxes.push_back({box, PagoraProcessor::PSFlagIndex(key)});
  if (row)
    group->GetRows()->AddItem(box, 0, kSizeHintFill, kSizeHintStandard);
  return box;
}

// The entry edits one of the pane's own properties, not the step's setting, so a new one also
// needs a line in StartEditParameters to load it and one in EndEditParameters to write it back. It
// is not laid out here; the caller adds it to a row.
IntegerEditEntry* PSMoreSettingsPane::AddEntry(PSGroup* group, StepKernel::IntegerProperty& property, const char* key)
{
  auto* entry = new IntegerEditEntry(group->GetFrame(), property, NewLink(mActivity, key));
  entry->SetPrototypeText(std::string("123456"));
  entry->AddListener(this);
  return entry;
}

// Compares indexes into gPSFlags rather than key strings. Only boxes made by AddFlag are found:
// the vectorize and screening error boxes have getters of their own, and "Ph24" and "Ph03" have no
// box at all.
HalixCheckBox* PSMoreSettingsPane::GetFlagBox(const char* key) const
{
  const std::size_t flag = PagoraProcessor::PSFlagIndex(key);
  for (const FlagBox& shown : mFlagBoxes)
    if (shown.flag == flag)
      return shown.box;
  return nullptr;
}

namespace {

// Has to run before the first AddGroup of a page, which fetches this layout back from the page.
VelUI::VelUIBoxLayout* NewPageBox(VelUI::VelUIPane* page)
{
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  page->SetLayout(box);
  return box;
}

// A row of several controls in a group.
VelUI::VelUIBoxLayout* NewRow(PSGroup* group)
{
  // The row takes its place in the group at once, even though it is still empty. It must therefore
  // be created at the point where it should appear among the rows AddFlag adds, not when its
  // controls are ready.
  auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  group->GetRows()->AddItem(row, 1);
  return row;
}

// A proportion of 0 keeps the pane from sharing in the row's spare width; the calibration path and
// the plate name pass 1 so that they stretch.
void AddToRow(VelUI::VelUIBoxLayout* row, VelUI::VelUIPane* pane, int proportion = 0)
{
  row->AddItem(pane, proportion, kSizeHintFill, kSizeHintStandard);
}

VelUI::VelUIPane* UnitText(PSGroup* group, const Uni16String& text)
{
  return new VelUI::VelUIPaneStaticText(group->GetFrame(), 0, text, VelUI::kTextAlignLeft);
}

} // namespace

// The lists here and in the other tabs give the order of the boxes from top to bottom. Reordering
// them changes only the display, because boxes are matched to options by key.
void PSMoreSettingsPane::CreatePageTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* fileType = AddGroup(page, "FILE TYPE");
  for (const FlagRow& row : {FlagRow{"FILE TYPE IS EPSF", "Pf13"}, FlagRow{"COMPOSITE POSTSCRIPT", "Pf08"},
                             FlagRow{"SEPARABLE COMPOSITE POSTSCRIPT", "Pf28"}, FlagRow{"MAKE DCS MAIN FILE", "Pg01"},
                             FlagRow{"DCS MULTI-FILE FORMAT", "Pg11"}, FlagRow{"BITMAP OUTPUT", "Pf09"}})
    AddFlag(fileType, row.title, row.key);
  PSGroup* header = AddGroup(page, "HEADER");
  for (const FlagRow& row :
       {FlagRow{"ADD %%QRKPAGEBEGIN", "Pg21"}, FlagRow{"ADD BEGINDOCUMENT NONAME", "Pg22"},
        FlagRow{"ADD BEGINSETUP ENDSETUP AND TRAILER", "Pg29"}, FlagRow{"OMIT BEGINDOCUMENT", "Ph08"},
        FlagRow{"COLOR LIST IN HEADER", "Pf11"}, FlagRow{"HEADER SAYS EPSF", "Pf01"},
        FlagRow{"CREATOR SAYS QUARK", "Pf02"}, FlagRow{"HEADER FOR EACH PAGE IN FILE", "Pg12"}})
    AddFlag(header, row.title, row.key);
}

void PSMoreSettingsPane::CreateSeparationsTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* commands = AddGroup(page, "PAGE COMMANDS");
  for (const FlagRow& row :
       {FlagRow{"PUT BOUNDING BOX ON JOB SIZE", "Pf26"}, FlagRow{"USE SETPAGEDEVICE", "Pg20"},
        FlagRow{"USE SETPAGEPARAMS", "Pf12"}, FlagRow{"ALTERNATE SETPAGEPARAMS ORIENTATION", "Pf06"},
        FlagRow{"SET LINKFILE BOUNDING BOX", "Pg30"}, FlagRow{"SHOWPAGE AT END", "Pg05"}})
    AddFlag(commands, row.title, row.key);
  PSGroup* separations = AddGroup(page, "SEPARATIONS");
  for (const FlagRow& row :
       {FlagRow{"SEPARATIONS ON MULTIPLE PAGES", "Pg03"}, FlagRow{"SEPARATIONS IN MULTIPLE FILES", "Pf14"},
        FlagRow{"ALL SEPARATED PAGES ON SAME FILM", "Pg31"}, FlagRow{"ALL ON ONE PAGE", "Pg07"},
        FlagRow{"PAGE COMMENTS", "Pf03"}, FlagRow{"PLATECOLOR COMMENTS", "Pg04"},
        FlagRow{"OMIT BRACKETS IN PLATECOLOR COMMENTS", "Ph30"}, FlagRow{"OUTPUT 4 SEPARATIONS AS CMYK", "Pf27"},
        FlagRow{"USE SEPARATION CODE OF PHOTOSHOP EPS", "Ph17"}, FlagRow{"USE SIMPLE SEPARATION CODE", "Ph25"}})
    AddFlag(separations, row.title, row.key);
}

void PSMoreSettingsPane::CreatePaintsTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* colors = AddGroup(page, "COLORS");
  for (const FlagRow& row :
       {FlagRow{"USE SETOVERPRINT", "Pf29"}, FlagRow{"USE SETCUSTOMCOLOR", "Pf30"},
        FlagRow{"OUTPUT SEPARATIONS AS DEVICEN", "Ph10"}, FlagRow{"FLATTEN TRANSPARENCIES", "Ph31"},
        FlagRow{"FLATTEN OVERPRINTS/OPACITY CHANNELS", "Ph01"}, FlagRow{"CUSTOMCOLOR VIGNETTES", "Pf32"},
        FlagRow{"CHANGE PANTONE CVC INTO CV", "Pf15"}, FlagRow{"DEFINE ILLUSTRATOR COMMANDS", "Pf05"},
        FlagRow{"ONLY PRINT TRAPS", "Ph14"},
        FlagRow{"IGNORE OVERPRINTS ON TOP OF PLACED ARTWORK DURING FLATTENING", "Ph28"}})
    AddFlag(colors, row.title, row.key);

  PSGroup* images = AddGroup(page, "GRADATIONS AND IMAGES");
  for (const FlagRow& row : {FlagRow{"INCLUDE GRADATION COMMENTS", "Pg13"},
                             FlagRow{"BINARY IMAGES & GRADATIONS", "Pf17"}, FlagRow{"SEPARATE EPS IMAGES", "Pg16"}})
    AddFlag(images, row.title, row.key);
  VelUI::VelUIBoxLayout* downsampling = NewRow(images);
  // Passing false keeps the box from becoming a row of its own, so it can share this one with its
  // resolution.
  AddToRow(downsampling, AddFlag(images, "USE IMAGE DOWNSAMPLING", "Ph06", false));
  downsampling->AddItem(new VelUI::VelUIAreaLayout(35, 1), 0);
  AddToRow(downsampling, new Label(images->GetFrame(), GetLocalizedStringAsUni16String("RESOLUTION"),
                                   NewLink(mActivity, "DSRe")));
  mDownsamplingEntry = AddEntry(images, mDownsamplingResolution, "DSRe");
  AddToRow(downsampling, mDownsamplingEntry);
  AddToRow(downsampling, UnitText(images, GetLocalizedStringAsUni16String("PPI")));
  for (const FlagRow& row :
       {FlagRow{"USE AVERAGING WHEN DOWNSAMPLING", "Ph13"}, FlagRow{"GRADATIONS AS FREEHAND COMMANDS", "Pf04"},
        FlagRow{"REPLACE IMAGES BY PSEUDOCOLORS", "Ph12"}})
    AddFlag(images, row.title, row.key);
  VelUI::VelUIBoxLayout* compression = NewRow(images);
  AddToRow(compression, new Label(images->GetFrame(), GetLocalizedStringAsUni16String("IMAGE COMPRESSION"),
                                  NewLink(mActivity, "ICmp")));
  // Edits the mImageCompression model, a copy like the numbers: a choice reaches the step only
  // through EndEditParameters.
  mImageCompressionPopup = new HalixPopup(images->GetFrame(), mImageCompression, NewLink(mActivity, "ICmp"));
  mImageCompressionPopup->AddListener(this);
  AddToRow(compression, mImageCompressionPopup);
}

void PSMoreSettingsPane::CreateTextTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* fonts = AddGroup(page, "FONTS");
  AddFlag(fonts, "RIP VECTORIZED TEXT AS TEXT", "Ph23");
  // Made by hand instead of through AddFlag because it edits mExtra->vectorizeText, which is not
  // one of the gPSFlags options. UpdatePS therefore passes it by, so StartEditParameters refreshes
  // its check and UpdateValues copies its value to the device settings.
  mVectorizeText = new HalixCheckBox(fonts->GetFrame(), mExtra->vectorizeText,
                                     GetLocalizedStringAsUni16String("VECTORIZE TEXT"), NewLink(mActivity, "Fnts"));
  mVectorizeText->AddListener(this);
  fonts->GetRows()->AddItem(mVectorizeText, 0, kSizeHintFill, kSizeHintStandard);
  VelUI::VelUIBoxLayout* subset = NewRow(fonts);
  subset->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  AddToRow(subset,
           new PaneStaticText(fonts->GetFrame(),
                              GetLocalizedStringAsUni16String("SUBSET EMBEDD FONTS WHEN % OF CHARACTERS USED IS LESS THAN"),
                              NewLink(mActivity, "Fsst")));
  mFontSubsetEntry = AddEntry(fonts, mFontSubsetThreshold, "Fsst");
  AddToRow(subset, mFontSubsetEntry);
}

void PSMoreSettingsPane::CreateOptimizeTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* optimize = AddGroup(page, "PS OPTIMIZE");
  VelUI::VelUIBoxLayout* paths = NewRow(optimize);
  AddToRow(paths, AddFlag(optimize, "SPLIT LONG PATHS", "Pf18", false));
  paths->AddItem(new VelUI::VelUIAreaLayout(50, 1), 0);
  AddToRow(paths,
           new Label(optimize->GetFrame(), GetLocalizedStringAsUni16String("LIMIT"), NewLink(mActivity, "PTsz")));
  mPathLimitEntry = AddEntry(optimize, mPathLimit, "PTsz");
  AddToRow(paths, mPathLimitEntry);
  AddToRow(paths, UnitText(optimize, GetLocalizedStringAsUni16String("POINTS")));
  for (const FlagRow& row :
       {FlagRow{"COMPRESS PATHS", "Pf07"}, FlagRow{"OUTPUT GRADIENTS AS IMAGES", "Pf22"},
        FlagRow{"USE PS FORMS", "Pg28"}, FlagRow{"USE PICTURE CACHING", "Pg09"},
        FlagRow{"ABSOLUTE COORDINATES", "Ph05"}, FlagRow{"INCLUDE WHITE BACKGROUND PATHS", "Pg14"}})
    AddFlag(optimize, row.title, row.key);

  // Shown only for other devices, like the CREO, LINOTYPE-HELL, SCITEX and BITMAP PROOFER groups
  // of the RIP tab.
  PSGroup* opi = AddGroup(page, "OPI", true);
  for (const FlagRow& row :
       {FlagRow{"INCLUDE OPI COMMENTS FOR PLACED TIFF", "Pf25"}, FlagRow{"CROPPED OPI COMMENTS", "Pg10"},
        FlagRow{"OMIT TIFF DATA", "Pf24"}, FlagRow{"REPLACE PLACED PAGORA BY OPI", "Pf23"},
        FlagRow{"SPECIFY SEPARATED FILE IN OPI", "Pg15"}, FlagRow{"USE JOB SIZE IN OPI", "Pg18"},
        FlagRow{"USE HIRES IN OPI", "Pg19"}})
    AddFlag(opi, row.title, row.key);
}

void PSMoreSettingsPane::CreateRIPTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* halix = AddGroup(page, "HALIX");
  AddFlag(halix, "HALIXINCLUDE, NO PLATECOLOR FOR SAME FILM", "Ph04");
  AddFlag(halix, "WRITE JOB TICKET", "Ph11");
  // Edits a value of the activity's own and is not entered in mFlagBoxes, so a device mask neither
  // greys nor overwrites it. The window saves and restores it separately for the same reason.
  mIgnoreScreeningErrors = new HalixCheckBox(halix->GetFrame(), mActivity.IgnoreScreeningErrors(),
                                             GetLocalizedStringAsUni16String("IGNORE SCREENING ERRORS"),
                                             NewLink(mActivity, "Ph29"));
  mIgnoreScreeningErrors->AddListener(this);
  halix->GetRows()->AddItem(mIgnoreScreeningErrors, 0, kSizeHintFill, kSizeHintStandard);
  VelUI::VelUIBoxLayout* calibration = NewRow(halix);
  calibration->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  AddToRow(calibration, new Label(halix->GetFrame(), GetLocalizedStringAsUni16String("CALIBRATION ROOT"),
                                  NewLink(mActivity, "CaRo")));
  auto* root = new HalixRemoteEditPath(halix->GetFrame(), mActivity.GetCalibrationRoot(), NewLink(mActivity, "CaRo"),
                                       kSelectFolder);
  root->SetMessage(GetLocalizedStringAsUni16String("CALIBRATION ROOT"));
  root->AddListener(this);
  AddToRow(calibration, root, 1);

  PSGroup* creo = AddGroup(page, "CREO", true);
  for (const FlagRow& row : {FlagRow{"ADD DIG COMMENTS", "Pg06"}, FlagRow{"ADD DIG PAGE COMMENTS", "Pg32"},
                             FlagRow{"DIG SURFACE BACK", "Pg24"}})
    AddFlag(creo, row.title, row.key);
  VelUI::VelUIBoxLayout* plate = NewRow(creo);
  // This option decides whether the name field beside it can be used; UpdatePlateSelect follows it
  // through bit 14 of psh.
  AddToRow(plate, AddFlag(creo, "PLATE SELECT", "Ph15", false));
  plate->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mPlateName = new StringEditEntry(creo->GetFrame(), mActivity.GetPlateName(), NewLink(mActivity, "Ppsl"));
  mPlateName->AddListener(this);
  AddToRow(plate, mPlateName, 1);

  PSGroup* linotype = AddGroup(page, "LINOTYPE-HELL", true);
  AddFlag(linotype, "ADD DELTA S&R COMMENTS", "Pg02");
  AddFlag(linotype, "USE %LHCIMAGECOLOR", "Pg08");
  PSGroup* scitex = AddGroup(page, "SCITEX", true);
  AddFlag(scitex, "DISTINGUISH ZERO AND TRANS", "Pf31");
  AddFlag(scitex, "SCITEX PCF GENERATION", "Pg25");
  PSGroup* bitmap = AddGroup(page, "BITMAP PROOFER", true);
  VelUI::VelUIBoxLayout* resolution = NewRow(bitmap);
  AddToRow(resolution, new Label(bitmap->GetFrame(), GetLocalizedStringAsUni16String("BITMAP RESOLUTION"),
                                 NewLink(mActivity, "PRes")));
  mRIPResolutionEntry = AddEntry(bitmap, mRIPResolution, "PRes");
  AddToRow(resolution, mRIPResolutionEntry);
}

// Built even when the tab is then taken out: the preview resolution is still loaded and written
// back unchanged, and its boxes still take part in UpdatePS.
void PSMoreSettingsPane::CreatePreviewTab(VelUI::VelUIPane* page)
{
  NewPageBox(page);
  PSGroup* preview = AddGroup(page, "PREVIEW");
  VelUI::VelUIBoxLayout* row = NewRow(preview);
  AddToRow(row, AddFlag(preview, "ADD PREVIEW", "Pf16", false));
  row->AddItem(new VelUI::VelUIAreaLayout(50, 1), 0);
  AddToRow(row, new PaneStaticText(preview->GetFrame(), GetLocalizedStringAsUni16String("RESOLUTION"),
                                   NewLink(mActivity, "Prso")));
  mPreviewResolutionEntry = AddEntry(preview, mPreviewResolution, "Prso");
  AddToRow(row, mPreviewResolutionEntry);
  AddToRow(row, UnitText(preview, GetLocalizedStringAsUni16String("PPI")));
  AddFlag(preview, "ADD PC PREVIEW", "Ph02");
  AddFlag(preview, "MARK ALL 100", "Ph27");
  AddFlag(preview, "DO NOT GENERATE MASK FOR PREVIEW", "Pg27");
}

// Loads the copies, then brings words, ints and boxes into line, in that order. It has to run
// before the user edits, since messages are ignored until its last line sets mEditing.
void PSMoreSettingsPane::StartEditParameters()
{
  // Remembered before anything is loaded, so that changes made merely by filling the dialog can be
  // taken back at the end.
  const bool wasDirty = mActivity.IsActivityDirty();
  // A stored compression that no item carries (60) is kept and shown as an extra item.
  mImageCompression.SelectChoiceValue(mExtra->imageCompression);
  mImageCompressionPopup->Update();
  mPathLimit.SetValue(mDeviceSettings->pathPointLimit);
  mFontSubsetThreshold.SetValue(mDeviceSettings->fontSubsetThreshold);
  mPreviewResolution.SetValue(mExtra->previewResolution);
  mRIPResolution.SetValue(mDeviceSettings->bitmapResolution);
  mDownsamplingResolution.SetValue(mDeviceSettings->downsamplingResolution);
  // The copy the vectorize box edits is stale after a stored step was read; the step's own
  // value counts.
  mExtra->vectorizeText = mDeviceSettings->vectorizeText;
  mVectorizeText->UpdateCheck();
  // Subsetting concerns embedded fonts, so the threshold can be edited only while text is not
  // vectorized.
  mFontSubsetEntry->SetEnabled(mExtra->vectorizeText == 0);
  // The words still hold the loaded device's bits after a stored step was read or an option
  // was ticked elsewhere: the options the user may choose are taken into them first, so that
  // the forced refresh shows the step's choices and the device's fixed values.
  mDeviceSettings->TakeUserFlags(*mExtra);
  // Taken after the words received the user's choices and just before the refresh, so the
  // comparison below shows only what the refresh itself changed. If a fixed option moved from 0 to
  // 1, the flags differ and the dirty state is left as it stands.
  const PagoraProcessor::ExtraPSSettings before = *mExtra;
  const int32_t rulerLock = mActivity.FlagValue("Pg26");
  UpdatePS(true);
  // Showing the dialog is no edit unless the device changed an option.
  if (before.flags == mExtra->flags && rulerLock == mActivity.FlagValue("Pg26"))
    mActivity.SetActivityDirty(wasDirty);
  // Stays last: a message arriving earlier would make UpdateValues rebuild the words in the middle
  // of loading.
  mEditing = true;
}

// Writes to the same places StartEditParameters read from. The font threshold, downsampling
// resolution and path limit exist in both settings and must be set in both to stay equal; the
// bitmap resolution goes only to the device settings, the preview resolution and compression only
// to the extra ones.
void PSMoreSettingsPane::EndEditParameters()
{
  mExtra->fontSubsetThreshold = mFontSubsetThreshold.GetValue();
  mDeviceSettings->fontSubsetThreshold = mFontSubsetThreshold.GetValue();
  mDeviceSettings->bitmapResolution = mRIPResolution.GetValue();
  mExtra->previewResolution = mPreviewResolution.GetValue();
  mDeviceSettings->downsamplingResolution = mDownsamplingResolution.GetValue();
  mExtra->downsamplingResolution = mDownsamplingResolution.GetValue();
  mExtra->pathPointLimit = mPathLimit.GetValue();
  mDeviceSettings->pathPointLimit = mPathLimit.GetValue();
  mExtra->imageCompression = mImageCompression.GetValue();
}

// Works from the words to the ints, the opposite way to UpdateValues. A forced call overwrites the
// user's ints as well, so the words must already hold the user's choices, which is why
// StartEditParameters calls TakeUserFlags first.
void PSMoreSettingsPane::UpdatePS(bool force)
{
  auto refresh = [this, force](std::size_t index) -> bool {
    const PagoraProcessor::PSFlag& flag = gPSFlags[index];
    const bool allowed = MaskAllows(*mDeviceSettings, flag);
    // With the mask bit set and no force, the user's int is kept. With the bit clear it is
    // replaced by the device's value even without force, so a greyed box cannot show a choice the
    // device ignores.
    if (force || !allowed)
      PagoraProcessor::SetFlagFromWords(mActivity.FlagValue(flag.key), flag, *mDeviceSettings);
    return allowed;
  };
  for (const FlagBox& shown : mFlagBoxes) {
    // The int is refreshed before the box reads it; the other way round the box would show the old
    // value.
    const bool allowed = refresh(shown.flag);
    shown.box->UpdateCheck();
    shown.box->SetEnabled(allowed);
  }
  // Options without a box of their own.
  refresh(PagoraProcessor::PSFlagIndex("Ph24"));
  refresh(PagoraProcessor::PSFlagIndex("Ph03"));
  // The plate name depends on the words, not on a mask, so it is handled apart from the boxes.
  UpdatePlateSelect();
}

// Works from the ints to the words. The words are rebuilt first because UpdatePlateSelect reads
// psh: ticking "PLATE SELECT" changes only its int, and the name field opens once bit 14 has been
// set from it.
void PSMoreSettingsPane::UpdateValues()
{
  mDeviceSettings->UpdatePsfPsgPsh(*mExtra);
  mDeviceSettings->vectorizeText = mExtra->vectorizeText;
  mFontSubsetEntry->SetEnabled(mExtra->vectorizeText == 0);
  UpdatePlateSelect();
}

void PSMoreSettingsPane::UpdatePlateSelect()
{
  // Tests the device's word rather than the box's int, so the field also follows a value the
  // device fixes.
  mPlateName->SetEnabled(((mDeviceSettings->psh >> kPlateSelectBit) & 1u) != 0);
}

// Keeps what stands before the first space: "PLATE 7" has its space at index 5 and becomes
// "PLATE", while a name that starts with a space becomes empty. A name without a space returns
// early, so a further change message caused by SetString finds nothing to cut and ends there.
void PSMoreSettingsPane::CheckPlateName()
{
  StepKernel::StringDataEntry& plateName = mActivity.GetPlateName();
  const Uni16String name = plateName.GetString();
  const std::size_t space = name.find(u' ');
  if (name.empty() || space == Uni16String::npos)
    return;
  plateName.SetString(name.substr(0, space));
  VelGen::ShowInfoMessage(
    3, 0, VelSys::Localization::GetString("SPACE NOT ALLOWED IN CREO PLATE NAMES", "PagoraProcessorUI", std::string()));
}

// Once editing has begun, any message brings the words up to date, whichever control sent it. The
// name check needs the sender as well, so that only a change of the plate name itself can cut the
// name and show the message. The base class gets the message in either case.
bool PSMoreSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  // Until the copies are loaded the words are the device's, and what the widgets say while
  // they are built and loaded is no edit.
  if (mEditing) {
    UpdateValues();
    if (message == FourCC("modc") && sender == &mActivity.GetPlateName())
      CheckPlateName();
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// The copies for RestoreSelf are made in the initializer list, before the pane exists, so nothing
// the pane loads, refreshes or changes can get into them. A further value edited directly in the
// activity needs a copy here and a line in RestoreSelf.
PSMoreSettingsWindow::PSMoreSettingsWindow(PagoraProcessor::PSOutputActivity& activity)
  : SettingsDialog(0x307, FourCC("WPSM"), &activity),
    mActivity(activity),
    mExtraAtOpening(activity.GetExtraSettings()),
    mDeviceAtOpening(activity.GetDeviceSettings()),
    mIgnoreScreeningErrorsAtOpening(activity.IgnoreScreeningErrors()),
    mPlateNameAtOpening(activity.GetPlateName().GetString()),
    mCalibrationRootAtOpening(activity.GetCalibrationRoot())
{
  BeginContent(FourCC("PSOu"), "MORE SETTINGS TITLE");
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mPane = new PSMoreSettingsPane(GetWindowPane(), activity);
  box->AddItem(mPane, 1, kSizeHintFill, kSizeHintStandard);
  GetWindowPane()->UpdateGeometry();
  SetContent(box);
  // Only OK: the options are set as the user goes.
  SetYesButton(ButtonText("OK"), true);
  GetWindowPane()->UpdateGeometry();
  Pack();
  Place(nullptr);
  PopLocalizationSetup();
}

PSMoreSettingsWindow::~PSMoreSettingsWindow() = default;

// Undoes the edits that went straight into the activity. The pane stops listening to the name
// first, otherwise restoring "AB 1" could run CheckPlateName, cut it to "AB" and show the message.
// The pane must still exist at this point.
void PSMoreSettingsWindow::RestoreSelf()
{
  // The name as it was is put back as it was, space or not.
  mActivity.GetPlateName().RemoveListener(mPane);
  mActivity.GetPlateName().SetString(mPlateNameAtOpening);
  // The settings are assigned in place rather than exchanged for other objects, so the pointers
  // the pane holds to them stay valid.
  mActivity.GetExtraSettings() = mExtraAtOpening;
  mActivity.GetDeviceSettings() = mDeviceAtOpening;
  mActivity.IgnoreScreeningErrors() = mIgnoreScreeningErrorsAtOpening;
  mActivity.GetCalibrationRoot() = mCalibrationRootAtOpening;
}

} // namespace Halix
