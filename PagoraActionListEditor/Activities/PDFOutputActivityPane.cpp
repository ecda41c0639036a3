/*
 * Builds the editor of the PDF output step and keeps its controls consistent with one another.
 * Check boxes and most popups work on the step's fields, while the numbers and the preview kind
 * sit in properties of the pane that LoadPDFSettings fills and SavePDFSettings writes back.
 * ListenToMessageSelf receives the edits and runs the Update methods, which enable controls and
 * change dependent fields through Force. mShowing blocks Force while values are only being
 * displayed. Pages are built when first shown, so their controls can be null until then.
 */
#include "Activities/PDFOutputActivityPane.h"

#include "Activities/PDFOutputActivity.h"
#include "Activities/PDFSeparationsWindow.h"
#include "Framework/FlattenOptionsWindow.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/OutputColorManagementWindow.h"
#include "Framework/RegistrationMarksPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIModel.h"

#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

// ListenToMessageSelf tells the messages apart by these codes: kHit comes from buttons and check
// boxes, kUserValue from popups, and kValue further down is heeded only when the tabs send it.
constexpr unsigned long kHit = FourCC("phit");
constexpr unsigned long kUserValue = FourCC("pvlu");
const char* const kTable = "PagoraProcessorUI";

// These are the values IncludePreview takes for the two kinds. UpdatePreviewOptions chooses the
// unit by them: 0 shows KB and 1 shows PPI.
const int32_t sPreviewTable[] = {0, 1};
const char* const sPreviewDescriptions[] = {"Maximum Size", "Resolution", nullptr};

// The flavours the popup offers, in its order.
struct FlavourItem {
  const char* key;
  int flavour;
};
// The flavour becomes the command ID of its popup item. The order here can therefore change
// without affecting stored steps, as long as code reads the ID and not the position of the item.
const FlavourItem kFlavourItems[] = {
  {"FOR PRESS", PDFSettings::kPress},
  {"NORMALIZED PDF", PDFSettings::kNormalized},
  {"FOR VIEWING", PDFSettings::kViewing},
  {"JDF", PDFSettings::kJDF},
};

// Gives one record for each flavour number from 0 to 9. The popup offers only four of them, so a
// step with another flavour in this range still has a record to be kept in.
constexpr int kFlavourCount = 10;
constexpr unsigned long kValue = FourCC("pval");
// A position in the link type popup, not a link type. It has to match the place of "OPI" in the
// activity's link type table.
constexpr int kOPIItem = 1;

// The compliance text when normalized output is asked for.
const char* const kNormalizedCompliance = "Orbelle Engine/Cartova/Quintrel";

Uni16String TableText(const char* key) { return VelSys::Localization::GetString(key, kTable, std::string()); }

// The first two "%s" of `format` replaced by `prefix` and `version`; any other text of the
// string table is kept as it stands.
std::string FillCompliance(std::string format, const std::string& prefix, const std::string& version)
{
  // Searching goes on behind the inserted text, so a "%s" inside a value is not replaced. For
  // "%sPDF %s" with "JDF - " and "1.4", the first hit is at 0, the search resumes at 6, and the
  // result is "JDF - PDF 1.4". With an empty prefix the first "%s" simply disappears, and a format
  // with fewer places ends the loop early.
  std::size_t at = 0;
  for (const std::string* value : {&prefix, &version}) {
    at = format.find("%s", at);
    if (at == std::string::npos)
      break;
    format.replace(at, 2, *value);
    at += value->size();
  }
  return format;
}

// Controls of a page not shown yet do not exist; the rules pass them over.
void EnableIfBuilt(VelUI::VelUIPane* pane, bool enabled)
{
  if (pane != nullptr)
    pane->SetEnabled(enabled);
}

VelUI::VelUIBoxLayout* NewRow() { return new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5); }

void Add(VelUI::VelUIBoxLayout* box, VelUI::VelUIPane* pane, unsigned int proportion = 0)
{
  box->AddItem(pane, proportion, kSizeHintFill, kSizeHintStandard);
}

void Put(VelUI::VelUIGridLayout* grid, unsigned int column, unsigned int row, VelUI::VelUIPane* pane)
{
  grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
}

// A titled box of controls: an optional bold caption above an indented, untitled group box.
// The controls are children of the group box and go into its layout.
class PDFGroup : public VelUI::VelUIPaneContaining {
public:
  PDFGroup(VelUI::VelUIPane* parent, const char* title) : VelUI::VelUIPaneContaining(parent, 0)
  {
    auto* layout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    // A null title leaves out the caption, as the first group of the General page does.
    if (title != nullptr) {
      auto* caption = new VelUI::VelUIPaneStaticText(
        this, 0, GetLocalizedStringAsUni16String(title) + VelSys::Uni16StringFromUTF8(":"), VelUI::kTextAlignLeft);
      caption->SetFontWeight(VelUI::kFontBold);
      Add(layout, caption);
    }
    auto* indented = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    // The empty area, 5 wide, moves the group box in from the left edge of the caption.
    indented->AddItem(new VelUI::VelUIAreaLayout(5, 1), 0);
    mGroupBox = new VelUI::VelUIPaneLabelledGroup(this, 0, Uni16String());
    Add(indented, mGroupBox, 1);
    layout->AddItem(indented, 1);
    SetLayout(layout);
    mGroupLayout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    mGroupBox->SetLayout(mGroupLayout);
  }
  ~PDFGroup() override = default;

  VelUI::VelUIPaneLabelledGroup* mGroupBox = nullptr;
  VelUI::VelUIBoxLayout* mGroupLayout = nullptr;
};

} // namespace

// Order matters here: the controls come first, then the listeners, then the values. mSettings
// points into the activity, so the activity has to outlive the pane.
PDFOutputActivityPane::PDFOutputActivityPane(VelUI::VelUIPane* parent, PDFOutputActivity& activity,
                                             const StepKernel::acteditpartyp* edit)
  : Halix::ActivityPane(parent, activity, edit),
    mPDFActivity(activity),
    mSettings(&activity.mPDFSettings),
    mPreviewKind(0, sPreviewTable, sPreviewDescriptions)
{
  // Prepares a record for every flavour, so that switching to one not used before finds its
  // factory defaults.
  LoadInitialFlavours();
  // The label of this entry speaks of a percentage of characters, hence the range from 0 to 100.
  mSubsetThreshold.SetMinimumValue(0);
  mSubsetThreshold.SetMaximumValue(100);
  for (StepKernel::DoubleProperty* distortion : {&mVerticalDistortion, &mHorizontalDistortion}) {
    distortion->SetMinimumValue(-1000.0);
    distortion->SetMaximumValue(1000.0);
  }

  PushLocalizationSetup(kTable);
  auto* frame = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  auto* top = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  Add(top, new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                            GetLink(FourCC("Tmpl"))));
  Add(top, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))));
  Add(top, new Halix::Label(this, Text("FLAVOUR"), nullptr));
  // Created directly because it has no model to share. It is therefore not in mPopups, and
  // LoadPDFSettings has to select its item separately.
  mFlavourPopup = new HalixPopup(this, nullptr);
  for (const FlavourItem& item : kFlavourItems)
    mFlavourPopup->AddString(Text(item.key), static_cast<unsigned int>(item.flavour));
  // The items are already in the popup when listening starts, so filling it cannot be taken for a
  // switch of flavour.
  mFlavourPopup->AddListener(this);
  Add(top, mFlavourPopup);
  mComplianceText = new VelUI::VelUIPaneStaticText(this, 0);
  mComplianceText->SetPrototypeText(std::string(kNormalizedCompliance));
  Add(top, mComplianceText, 1);
  frame->AddItem(top, 0);

  mTabs = new VelUI::VelUIPaneTabs(this, 0);
  for (const char* title : {"GENERAL", "OPTIMIZE", "TEXT", "COLOR", "IMAGES", "CERTIFIED"})
    mTabs->AppendTabPane(Text(title));
  // The other pages are built when they are first shown: the pane shows sooner.
  BuildTab(0);
  frame->AddItem(mTabs, 1, kSizeHintFill, kSizeHintFill);
  SetLayout(frame);
  if (VelUI::VelUIWindow* window = GetWindow())
    window->PopLocalizationSetup();

  // Listening starts before the values are loaded, so LoadPDFSettings can set off these handlers
  // itself. The order of its assignments takes this into account.
  for (StepKernel::IntegerProperty* property : {&mDownsampleResolution, &mMaxSize, &mSubsetThreshold})
    property->AddListener(this);
  // Listening to the tabs starts after all titles are appended and page 0 is built, so messages
  // sent during that set-up do not reach TabShown.
  mTabs->AddListener(this);
  mPreviewKindConnection = mPreviewKind.ConnectChangeSignal([this] { UpdatePreviewOptions(); });

  // Needs the flavour popup and the General page, whose preview controls it uses without a null
  // test. The rules it runs pass over the controls of the other five pages.
  LoadPDFSettings();
  // Not done here: turning an older step's "PdfOPI" into the link type OPI. Showing a step
  // changes none of its values; the step keeps both as stored.
  mShowing = false;
}

PDFOutputActivityPane::~PDFOutputActivityPane()
{
  // The connected function holds a pointer to this pane, so it must be cut off before the members
  // go away.
  mPreviewKindConnection.disconnect();
  StopListening();
}

Uni16String PDFOutputActivityPane::Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

// The box is given the field by reference, and handlers read the new state from the field when the
// hit arrives. After code writes the field itself, UpdateCheck has to be called. Each box is kept
// in mCheckBoxes so that LoadPDFSettings can refresh them all. Pass false for listened when no
// rule depends on the box.
HalixCheckBox* PDFOutputActivityPane::NewCheckBox(VelUI::VelUIPane* parent, int& value, const char* title,
                                                  const char* key, bool listened)
{
  auto* box = new HalixCheckBox(parent, value, Text(title), GetLink(FourCC(key)));
  mCheckBoxes.push_back(box);
  if (listened)
    box->AddListener(this);
  return box;
}

// The popup works on the model it is given, so a model of the activity changes without a save
// step. It is entered in mPopups for the refresh after a flavour switch.
HalixPopup* PDFOutputActivityPane::NewPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, const char* key)
{
  auto* popup = new HalixPopup(parent, model, GetLink(FourCC(key)));
  mPopups.push_back(popup);
  popup->AddListener(this);
  return popup;
}

VelUI::VelUIPaneButton* PDFOutputActivityPane::NewButton(VelUI::VelUIPane* parent, const char* title)
{
  auto* button = new VelUI::VelUIPaneButton(parent, 0, Text(title));
  button->AddListener(this);
  return button;
}

// Tabs -------------------------------------------------------------------------------------------

void PDFOutputActivityPane::BuildTab(int index)
{
  // An index out of range, such as a negative one when no tab is active, and a page already built
  // are both ignored. Building a page twice would create a second set of controls and overwrite
  // the pointers to the first.
  if (index < 0 || index >= kTabCount || mTabBuilt[static_cast<std::size_t>(index)])
    return;
  mTabBuilt[static_cast<std::size_t>(index)] = true;
  VelUI::VelUIPaneContaining* page = mTabs->GetTabPane(index);
  // The cases follow the order of the titles appended in the constructor, from GENERAL at 0 to
  // CERTIFIED at 5. Moving a title means moving its case.
  switch (index) {
  case 0: CreateGeneralTab(page); break;
  case 1: CreateOptimizeTab(page); break;
  case 2: CreateTextTab(page); break;
  case 3: CreateColorTab(page); break;
  case 4: CreateImagesTab(page); break;
  default: CreateCertifiedTab(page); break;
  }
}

void PDFOutputActivityPane::TabShown()
{
  const int index = mTabs->GetActiveTab();
  if (index < 0 || index >= kTabCount || mTabBuilt[static_cast<std::size_t>(index)])
    return;
  VelUI::VelUIWindow* window = GetWindow();
  // The set-up is pushed only when there is a window, because the pop below goes through that
  // window and the two have to balance.
  if (window != nullptr)
    PushLocalizationSetup(kTable);
  BuildTab(index);
  if (window != nullptr)
    window->PopLocalizationSetup();
  // The new controls follow the rules; building a page changes no value.
  const bool showing = mShowing;
  mShowing = true;
  // While the page was missing, the rules passed over its controls. One full run gives them the
  // state that belongs to the current settings.
  UpdatePDFUI();
  // The earlier value is put back, not plain false, so a call made while the pane is already
  // showing values does not lift the block too soon.
  mShowing = showing;
  // The page was sized before it had controls: lay them out now.
  mTabs->GetTabPane(index)->UpdateGeometry();
}

// This page has to exist before LoadPDFSettings or UpdatePreviewOptions runs, since both use its
// preview controls without a null test.
void PDFOutputActivityPane::CreateGeneralTab(VelUI::VelUIPaneContaining* page)
{
  PDFSettings& s = *mSettings;
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);

  auto* output = new PDFGroup(page, nullptr);
  VelUI::VelUIPane* in = output->mGroupBox;
  VelUI::VelUIBoxLayout* list = output->mGroupLayout;
  mNormalizedBox = NewCheckBox(in, s.NormalizedOutput, "GENERATE NORMALIZED PDF", "Norm");
  // The box is greyed from the start, and the value it displays comes with the record of the
  // chosen flavour.
  mNormalizedBox->Disable();
  Add(list, mNormalizedBox);
  mAllPageBoxesBox = NewCheckBox(in, s.AddAllPageBoxes, "ADD ALL PAGE BOXES", "PgBx", false);
  // Greyed for now; UpdatePDFUI enables it when NormalizedOutput is on.
  mAllPageBoxesBox->Disable();
  Add(list, mAllPageBoxesBox);
  auto* rowA = NewRow();
  mSeparatedBox = NewCheckBox(in, s.SeparatedOutput, "GENERATE SEPARATED PDF", "Sepa");
  Add(rowA, mSeparatedBox);
  mCompositeBox = NewCheckBox(in, s.CompositeOnPageOne, "ADD COMPOSITE ON PAGE 1", "Cmp1");
  Add(rowA, mCompositeBox);
  list->AddItem(rowA, 0);
  Add(list, NewCheckBox(in, s.AddNotes, "ADD NOTES", "Note"));
  auto* rowB = NewRow();
  Add(rowB, NewCheckBox(in, s.AddNonPrintingLayers, "ADD NON PRINTING LAYERS", "Lnpr"));
  mKeepLayersBox = NewCheckBox(in, s.IncludeLayers, "KEEP 1.5 LAYER PROPERTIES", "ILay");
  Add(rowB, mKeepLayersBox);
  list->AddItem(rowB, 0);
  Add(list, NewCheckBox(in, s.OutputFullyTransparentObjects, "OUTPUT FULLY TRANSPARENT OBJECTS", "TraO"));
  Add(box, output);

  auto* layout = new PDFGroup(page, "PAGE LAYOUT");
  in = layout->mGroupBox;
  list = layout->mGroupLayout;
  auto* rowC = NewRow();
  Add(rowC, new Halix::Label(in, Text("ORIENTATION"), GetLink(FourCC("Orie"))));
  Add(rowC, NewPopup(in, s.Orientation, "Orie"));
  list->AddItem(rowC, 0);
  Add(list, NewCheckBox(in, s.Mirror, "MIRROR", "Mirr"));
  auto* rowD = NewRow();
  Add(rowD, new Halix::Label(in, Text("DISTORTION"), GetLink(FourCC("DstV"))));
  Add(rowD, new VelUI::VelUIPaneImage(in, 0, "VerticalDistortion", "HXP"));
  // The entry edits a property of the pane. The record's VerticalDistortion changes only when
  // SavePDFSettings runs, and the same holds for the horizontal entry.
  auto* vertical = new Halix::DoubleEditEntry(in, mVerticalDistortion, GetLink(FourCC("DstV")), 3);
  vertical->AddListener(this);
  Add(rowD, vertical, 1);
  Add(rowD, new VelUI::VelUIPaneImage(in, 0, "HorizontalDistortion", "HXP"));
  auto* horizontal = new Halix::DoubleEditEntry(in, mHorizontalDistortion, GetLink(FourCC("DstH")), 3);
  horizontal->AddListener(this);
  Add(rowD, horizontal, 1);
  list->AddItem(rowD, 0);
  Add(box, layout);

  auto* preview = new PDFGroup(page, "PREVIEW");
  in = preview->mGroupBox;
  list = preview->mGroupLayout;
  Add(list, NewCheckBox(in, s.AddThumbnail, "ADD THUMBNAIL", "Thum"));
  auto* grid = new VelUI::VelUIGridLayout(2, 2, 0, 5);
  grid->SetColumnProportion(0, 0);
  mStandardPreviewBox = NewCheckBox(in, s.IncludeStandardPreview, "ADD STANDARD PREVIEW", "Rpri");
  Put(grid, 0, 0, mStandardPreviewBox);
  // The kind, the number and the unit share this container, so UpdatePreviewOptions can hide or
  // show all three with a single call.
  mPreviewBox = new VelUI::VelUIPaneContaining(in, 0);
  auto* kind = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  mPreviewKindPopup = NewPopup(mPreviewBox, mPreviewKind, "Ppri");
  Add(kind, mPreviewKindPopup);
  Add(kind, new VelUI::VelUIPaneStaticText(mPreviewBox, 0, VelSys::Uni16StringFromUTF8(" = "), VelUI::kTextAlignLeft));
  // One entry serves both kinds of preview: the number is a size in KB or a resolution in PPI
  // depending on mPreviewKind, and PreviewResolution stores it either way.
  mPreviewResolutionEntry = new Halix::IntegerEditEntry(mPreviewBox, mPreviewResolution, GetLink(FourCC("Pprr")));
  mPreviewResolutionEntry->SetPrototypeText(std::string("1234567"));
  mPreviewResolutionEntry->AddListener(this);
  Add(kind, mPreviewResolutionEntry);
  mPreviewUnit = new VelUI::VelUIPaneStaticText(mPreviewBox, 0, Text("PPI"), VelUI::kTextAlignLeft);
  Add(kind, mPreviewUnit);
  mPreviewBox->SetLayout(kind);
  Put(grid, 1, 0, mPreviewBox);
  mSeparatedPreviewBox = NewCheckBox(in, s.IncludeSeparatedPreview, "ADD SEPARATED PREVIEW", "Spri");
  Put(grid, 0, 1, mSeparatedPreviewBox);
  Put(grid, 1, 1, NewCheckBox(in, s.PreviewAntiAliasing, "USE ANTI-ALIASING", "SpAA"));
  list->AddItem(grid, 0);
  Add(box, preview);

  auto* rowE = NewRow();
  mMarksButton = NewButton(page, "MARKS");
  Add(rowE, mMarksButton);
  Add(rowE, NewCheckBox(page, s.AddRegistrationMarks, "AUTOMATIC", "RGma"));
  box->AddItem(rowE, 0);
  page->SetLayout(box);
}

void PDFOutputActivityPane::CreateOptimizeTab(VelUI::VelUIPaneContaining* page)
{
  PDFSettings& s = *mSettings;
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  Add(box, NewCheckBox(page, s.UsePictureCache, "USE PICTURE CACHING", "Picc"));
  Add(box, NewCheckBox(page, s.OutputGradientsAsImages, "OUTPUT GRADIENTS AS IMAGES", "GaIm"));
  Add(box, NewCheckBox(page, s.CompressPages, "COMPRESS PAGE DESCRIPTION", "CmPg"));
  Add(box, NewCheckBox(page, s.OptimizeWhiteObjects, "OPTIMIZE WHITE OBJECTS", "OWhi"));
  auto* rowF = NewRow();
  // This box and the registration popup below are enabled in opposite cases: the popup for the two
  // normalized flavours, this box for the others.
  mIncludeScreeningBox = NewCheckBox(page, s.IncludeScreening, "INCLUDE SCREENING", "IScr");
  Add(rowF, mIncludeScreeningBox, 1);
  box->AddItem(rowF, 0);
  auto* rowG = NewRow();
  rowG->AddItem(new VelUI::VelUIAreaLayout(25, 1), 0);
  Add(rowG, new Halix::Label(page, Text("SCREENING REGISTRATION"), GetLink(FourCC("ScrR"))));
  mScreenRegistrationPopup = NewPopup(page, s.ScreenRegistration, "ScrR");
  Add(rowG, mScreenRegistrationPopup);
  box->AddItem(rowG, 0);
  Add(box, NewCheckBox(page, mPDFActivity.mIgnoreScreeningErrors, "IGNORE SCREENING ERRORS", "NScE"));
  auto* rowH = NewRow();
  mGenerateJDFBox = NewCheckBox(page, s.GenerateJDF, "GENERATE JDF OUTPUT", "JdfG");
  Add(rowH, mGenerateJDFBox);
  rowH->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mJDFCopyBox = NewCheckBox(page, s.JDFCopyPDF, "COPY PDF", "JdfC");
  Add(rowH, mJDFCopyBox);
  rowH->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mJDFMarksBox = NewCheckBox(page, s.JDFCollectMarks, "COLLECT MARKS", "JdCM");
  Add(rowH, mJDFMarksBox);
  box->AddItem(rowH, 0);

  auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(2, 0);
  mTargetSizeBox = NewCheckBox(page, s.MaxSizeEnabled, "TARGET SIZE", "MaxE");
  Put(grid, 0, 0, mTargetSizeBox);
  // Typed numbers stay in mMaxSize until SavePDFSettings copies them to MaxSize, whereas the box
  // beside it changes MaxSizeEnabled at once.
  mMaxSizeEntry = new Halix::IntegerEditEntry(page, mMaxSize, GetLink(FourCC("MaxS")));
  mMaxSizeEntry->AddListener(this);
  Put(grid, 1, 0, mMaxSizeEntry);
  Put(grid, 2, 0, new VelUI::VelUIPaneStaticText(page, 0, Text("KB"), VelUI::kTextAlignLeft));
  Put(grid, 0, 1, new Halix::Label(page, Text("SPLIT LONG PATHS AT"), GetLink(FourCC("PtSz"))));
  auto* paths = new Halix::IntegerEditEntry(page, mMaxPathSize, GetLink(FourCC("PtSz")));
  paths->AddListener(this);
  Put(grid, 1, 1, paths);
  Put(grid, 2, 1, new VelUI::VelUIPaneStaticText(page, 0, Text("POINTS"), VelUI::kTextAlignLeft));
  box->AddItem(grid, 0);
  page->SetLayout(box);
}

void PDFOutputActivityPane::CreateTextTab(VelUI::VelUIPaneContaining* page)
{
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  auto* rowI = NewRow();
  mVectorizeTextBox = NewCheckBox(page, mSettings->VectorizeText, "VECTORIZE TEXT", "VcTx");
  Add(rowI, mVectorizeTextBox);
  box->AddItem(rowI, 0);
  box->AddItem(new VelUI::VelUIAreaLayout(20, 30), 0);
  auto* rowJ = NewRow();
  Add(rowJ, new Halix::PaneStaticText(page, Text("SUBSET EMBEDDED FONTS WHEN % OF CHARACTERS USED IS LESS THAN"),
                                      GetLink(FourCC("Fsst"))));
  // Vectorized text needs no font subset, so UpdateFontCheckboxes greys this entry while
  // VectorizeText is on.
  mSubsetEntry = new Halix::IntegerEditEntry(page, mSubsetThreshold, GetLink(FourCC("Fsst")));
  mSubsetEntry->AddListener(this);
  Add(rowJ, mSubsetEntry, 1);
  box->AddItem(rowJ, 0);
  page->SetLayout(box);
}

void PDFOutputActivityPane::CreateColorTab(VelUI::VelUIPaneContaining* page)
{
  PDFSettings& s = *mSettings;
  PDFOutputActivity& a = mPDFActivity;
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);

  auto* options = new PDFGroup(page, "COLOR OPTIONS");
  VelUI::VelUIPane* in = options->mGroupBox;
  VelUI::VelUIBoxLayout* list = options->mGroupLayout;
  mForceOpaqueBox = NewCheckBox(in, s.ForceOpaqueSeparationsToKnockout, "FORCE OPAQUE INKS TO KNOCKOUT", "NoOO");
  Add(list, mForceOpaqueBox);
  Add(list, NewCheckBox(in, a.mFailOnNonseparableBlendmodes, "FAIL ON NONSEPARABLE BLENDMODES", "FNBm"));
  auto* grid = new VelUI::VelUIGridLayout(3, 4, 0, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 0);
  // This box and "INCLUDE SEPARATIONS" rule each other out. The message handler clears one when
  // the other is ticked and relies on both being on this page.
  mSeparationDisablerBox = NewCheckBox(in, s.UseSeparationDisabler, "EXCLUDE OR REMAP SEPARATIONS", "NoSp");
  Put(grid, 0, 0, mSeparationDisablerBox);
  mSeparationsButton = NewButton(in, "OPTIONS");
  Put(grid, 1, 0, mSeparationsButton);
  mIncludeSeparationsBox = NewCheckBox(in, a.mEnableIncludeSeparations, "INCLUDE SEPARATIONS", "IncS");
  Put(grid, 0, 1, mIncludeSeparationsBox);
  // Opens the same window class as the button above, but passes false to it and sets no mappings
  // model.
  mIncludeButton = NewButton(in, "OPTIONS");
  Put(grid, 1, 1, mIncludeButton);
  mColorManagementBox = NewCheckBox(in, s.UseColormanagement, "COLOR MANAGEMENT", "Cmmt");
  Put(grid, 0, 2, mColorManagementBox);
  mColorManagementButton = NewButton(in, "OPTIONS");
  Put(grid, 1, 2, mColorManagementButton);
  mDotgainBox = NewCheckBox(in, s.EnableDotgain, "DOTGAIN", "Dotg");
  Put(grid, 0, 3, mDotgainBox);
  mDotGainPath = new HalixRemoteEditPath(in, a.mDotGainFile, GetLink(FourCC("DotF")), kSelectFile);
  mDotGainPath->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
  mDotGainPath->SetMessage(TableText("SELECT DOT GAIN FILE"));
  // The path takes columns 1 and 2 of row 3, which gives the file name the width that is left
  // beside the narrow first columns.
  grid->SetItemOnRange(1, 2, 3, 3, mDotGainPath, kSizeHintFill, kSizeHintStandard);
  list->AddItem(grid, 0);
  Add(list, NewCheckBox(in, s.AddCMYKSeparations, "ALWAYS GENERATE CMYK SEPARATIONS", "PckS"));
  Add(list, NewCheckBox(in, s.ProcessCMYKFlags, "PROCESS OUTPUT SEPARATIONS USING CMYK FLAGS", "cmyk"));
  Add(box, options);

  auto* flattener = new PDFGroup(page, "FLATTENER");
  in = flattener->mGroupBox;
  list = flattener->mGroupLayout;
  auto* rowK = NewRow();
  mEnableFlatteningBox = NewCheckBox(in, s.EnableFlattening, "ENABLE", "PFlE");
  Add(rowK, mEnableFlatteningBox);
  mFlatteningButton = NewButton(in, "OPTIONS");
  Add(rowK, mFlatteningButton);
  list->AddItem(rowK, 0);
  mFlattenOverprintsBox = NewCheckBox(in, s.FlattenOverprints, "FLATTEN OVERPRINTS", "PFlO");
  Add(list, mFlattenOverprintsBox);
  auto* rowL = NewRow();
  rowL->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mFlattenBlackBox = NewCheckBox(in, s.FlattenBlackOverprint, "ALSO FLATTEN BLACK OVERPRINTS", "PFbo");
  Add(rowL, mFlattenBlackBox);
  list->AddItem(rowL, 0);
  auto* rowM = NewRow();
  rowM->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mIgnorePlacedBox = NewCheckBox(in, s.IgnorePlacedOverprints, "IGNORE OVERPRINTS ON TOP OF PLACED ARTWORK", "IgPO");
  Add(rowM, mIgnorePlacedBox);
  list->AddItem(rowM, 0);
  Add(box, flattener);

  // Available only while flattening is off. UpdateFlattening clears and greys it otherwise.
  mVectorizeOpacityBox = NewCheckBox(page, s.VectorizeOpacity, "VECTORIZE OPACITY MASKS", "VcOp");
  Add(box, mVectorizeOpacityBox);
  HalixCheckBox* isolate =
    NewCheckBox(page, s.IsolateOneUpsFromBackground, "ISOLATE ONE UPS FROM BACKGROUND", "Iso1", false);
  isolate->SetTooltip(Text("ISOLATE ONE UP TOOLTIP"));
  Add(box, isolate);
  page->SetLayout(box);
}

void PDFOutputActivityPane::CreateImagesTab(VelUI::VelUIPaneContaining* page)
{
  PDFSettings& s = *mSettings;
  PDFOutputActivity& a = mPDFActivity;
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);

  auto* grid = new VelUI::VelUIGridLayout(4, 4, 5, 5);
  for (unsigned int column = 0; column < 4; ++column)
    grid->SetColumnProportion(column, 0);
  // The area in column 0 is 20 wide and indents the options below. The main switch spans columns 0
  // and 1, and the boxes that depend on it start in column 1.
  grid->SetItem(0, 1, new VelUI::VelUIAreaLayout(20, 1));
  mUseDownsamplingBox = NewCheckBox(page, s.UseDownsampling, "USE IMAGE DOWNSAMPLING AT", "Suse");
  grid->SetItemOnRange(0, 1, 0, 0, mUseDownsamplingBox, kSizeHintFill, kSizeHintStandard);
  mDownsampleEntry = new Halix::IntegerEditEntry(page, mDownsampleResolution, GetLink(FourCC("Sre2")));
  mDownsampleEntry->SetPrototypeText(std::string("1234567"));
  mDownsampleEntry->AddListener(this);
  Put(grid, 2, 0, mDownsampleEntry);
  Put(grid, 3, 0, new VelUI::VelUIPaneStaticText(page, 0, Text("PPI"), VelUI::kTextAlignLeft));
  mUseMinimumBox = NewCheckBox(page, s.DownsampleUseMinimum, "FOR IMAGES HAVING AT LEAST", "DSMi");
  Put(grid, 1, 1, mUseMinimumBox);
  mDownsampleFromEntry = new Halix::IntegerEditEntry(page, mDownsampleFromPPI, GetLink(FourCC("DSfP")));
  mDownsampleFromEntry->SetPrototypeText(std::string("1234567"));
  mDownsampleFromEntry->AddListener(this);
  Put(grid, 2, 1, mDownsampleFromEntry);
  Put(grid, 3, 1, new VelUI::VelUIPaneStaticText(page, 0, Text("PPI"), VelUI::kTextAlignLeft));
  mAveragingBox = NewCheckBox(page, s.UseAveraging, "USE AVERAGING WHEN DOWNSAMPLING", "Savg");
  Put(grid, 1, 2, mAveragingBox);
  mOneBitBox = NewCheckBox(page, s.DownsamplingFor1BitImages, "APPLY ON 1 BIT IMAGES", "1btd");
  Put(grid, 1, 3, mOneBitBox);
  box->AddItem(grid, 0);
  box->AddItem(new VelUI::VelUIAreaLayout(20, 30), 0);

  auto* rowN = NewRow();
  Add(rowN, new Halix::Label(page, Text("IMAGE COMPRESSION"), GetLink(FourCC("CmIm"))));
  mCompressionPopup = NewPopup(page, a.mImageCompression, "CmIm");
  Add(rowN, mCompressionPopup);
  box->AddItem(rowN, 0);
  Add(box, NewCheckBox(page, s.IncludeRGBPreviewOfImages, "INCLUDE RGB PREVIEW OF IMAGES", "ImAl"));
  Add(box, NewCheckBox(page, s.ImageClipping, "IMAGE CLIPPING", "IClp"));
  box->AddItem(new VelUI::VelUIAreaLayout(20, 20), 0);

  auto* rowO = NewRow();
  Add(rowO, new Halix::Label(page, Text("LINKS"), GetLink(FourCC("PLnk"))));
  mLinkTypePopup = NewPopup(page, a.mLinkType, "PLnk");
  Add(rowO, mLinkTypePopup);
  rowO->AddItem(new VelUI::VelUIAreaLayout(30, 1), 0);
  box->AddItem(rowO, 0);
  auto* rowP = NewRow();
  rowP->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  // Both link options below the popup are open only when a link type other than "None" is chosen;
  // UpdatePDFLinkType sees to that.
  mEmbedImagesBox = NewCheckBox(page, s.EmbedImages, "EMBED IMAGES", "PemI");
  Add(rowP, mEmbedImagesBox);
  box->AddItem(rowP, 0);
  auto* rowQ = NewRow();
  rowQ->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mCopyLinksBox = NewCheckBox(page, s.CopyLinksToOutput, "COPY LINKED FILES NEXT TO OUTPUT", "CpLn");
  Add(rowQ, mCopyLinksBox);
  box->AddItem(rowQ, 0);
  box->AddItem(new VelUI::VelUIAreaLayout(20, 20), 0);

  mFileFontButton = NewButton(page, "FILE AND FONT SETTINGS");
  box->AddItem(new VelUI::VelUIAlignLayout(mFileFontButton, VelUI::kAlignLeft, 0, kSizeHintStandard, kSizeHintStandard),
               0);
  page->SetLayout(box);
}

void PDFOutputActivityPane::CreateCertifiedTab(VelUI::VelUIPaneContaining* page)
{
  PDFSettings& s = *mSettings;
  PDFOutputActivity& a = mPDFActivity;
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mCertifiedBox = NewCheckBox(page, s.CertifiedEnabled, "CERTIFIED EXPORT ENABLED", "CerE");
  Add(box, mCertifiedBox);
  box->AddItem(new VelUI::VelUIAreaLayout(20, 30), 0);
  auto* rowR = NewRow();
  Add(rowR, new Halix::Label(page, Text("OUTPUT PROFILE"), GetLink(FourCC("CerP"))));
  mProfilePath = new HalixRemoteEditPath(page, a.mCertifiedOutputProfile, GetLink(FourCC("CerP")), kSelectFile);
  mProfilePath->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
  mProfilePath->SetMessage(TableText("SELECT OUTPUT PREFLIGHT PROFILE"));
  mProfilePath->AddListener(this);
  Add(rowR, mProfilePath, 1);
  box->AddItem(rowR, 0);
  mEmbeddedProfileBox = NewCheckBox(page, s.CertifiedUseEmbeddedProfile, "USE EMBEDDED PROFILE", "CerQ");
  Add(box, mEmbeddedProfileBox);
  mIncrementalSaveBox = NewCheckBox(page, s.CertifiedIncrementalSave, "INCREMENTAL SAVE", "CerI");
  Add(box, mIncrementalSaveBox);
  mInkCoverageBox = NewCheckBox(page, s.CertifyInkCoverage, "INCLUDE INK COVERAGE IN EDIT HISTORY", "CInk");
  Add(box, mInkCoverageBox);
  box->AddItem(new VelUI::VelUIAreaLayout(20, 30), 0);
  auto* rowS = NewRow();
  mSaveInfoBox = NewCheckBox(page, a.mSaveCertifyInfoInXML, "SAVE_CERTIFIED_PDF_INFORMATION_IN_XML", "SvXm");
  Add(rowS, mSaveInfoBox);
  // Depends on the box beside it and not on CERTIFIED EXPORT ENABLED, so it has its own rule in
  // UpdatePDFUI and in the message handler.
  mInfoTemplate = new Halix::TemplateButton(page, a.mCertifyInfoTemplate, GetLink(FourCC("SvXT")));
  Add(rowS, mInfoTemplate);
  box->AddItem(rowS, 0);
  page->SetLayout(box);
}

// Flavours ---------------------------------------------------------------------------------------

void PDFOutputActivityPane::LoadInitialFlavours()
{
  // The position in mFlavours is the flavour number, which SaveFlavour and RestoreFlavour rely on.
  // Records must be added in rising order without gaps.
  mFlavours.clear();
  mFlavours.reserve(kFlavourCount);
  for (int flavour = 0; flavour < kFlavourCount; ++flavour) {
    // A fresh record for each turn keeps the values of one flavour from passing into the next.
    PDFSettings record;
    record.ResetFlavourToFactoryDefaults(flavour);
    mFlavours.push_back(record);
  }
}

// Returns 0 when the record was kept and 1 when the number has no place in mFlavours, in which
// case nothing is written.
int PDFOutputActivityPane::SaveFlavour(int flavour)
{
  if (flavour < 0 || flavour >= static_cast<int>(mFlavours.size()))
    return 1;
  PDFSettings& record = mFlavours[static_cast<std::size_t>(flavour)];
  record = *mSettings;
  record.Flavour = flavour;
  // The link type belongs to the activity and not to the settings record, so the copy above does
  // not include it. Without this line, returning to the flavour would bring back an outdated link
  // type.
  record.mLinkType = mPDFActivity.mLinkType.GetValue();
  return 0;
}

// The counterpart of SaveFlavour, with the same return values. On 1 the current settings are
// untouched, and SwitchFlavour has to fill them in another way.
int PDFOutputActivityPane::RestoreFlavour(int flavour)
{
  if (flavour < 0 || flavour >= static_cast<int>(mFlavours.size()))
    return 1;
  const PDFSettings& record = mFlavours[static_cast<std::size_t>(flavour)];
  *mSettings = record;
  mSettings->Flavour = flavour;
  // A link type that no item carries comes back as it was kept.
  mPDFActivity.mLinkType.SelectChoiceValue(record.mLinkType);
  return 0;
}

void PDFOutputActivityPane::SwitchFlavour(int flavour)
{
  // Typed numbers are still only in the properties of the pane. They go into the record first, or
  // a resolution just changed from 300 to 200 would be kept as 300 for the flavour being left.
  SavePDFSettings();
  // Has to run while Flavour still holds the old number, because that number selects the record.
  // Picking the flavour already in use copies the settings out and back, and the values stay the
  // same.
  SaveFlavour(mSettings->Flavour);
  mSettings->Flavour = flavour;
  const bool restored = RestoreFlavour(flavour) == 0;
  // Reached for a flavour outside 0 to 9. The settings then come from the factory defaults, and
  // because restored is false, mShowing does not hold back the rules during the load.
  if (!restored)
    mSettings->ResetFlavourToFactoryDefaults(flavour);
  // A flavour's record comes back exactly as it was kept (the step's own values, as they were
  // shown, for the step's flavour): the rules force nothing until the next edit.
  const bool showing = mShowing;
  mShowing = restored;
  LoadPDFSettings();
  mShowing = showing;
  // The switch can replace many fields without a single control being edited, so the step is
  // marked as changed here.
  mActivity.SetActivityDirty(true);
}

// Carries the record into the properties and controls. It relies on the flavour popup and the
// General page being there and tests for the controls of later pages.
void PDFOutputActivityPane::LoadPDFSettings()
{
  const PDFSettings& s = *mSettings;
  mSubsetThreshold.SetValue(s.SubsetThreshhold);
  mPreviewResolution.SetValue(s.PreviewResolution);
  mMaxSize.SetValue(s.MaxSize);
  mMaxPathSize.SetValue(s.MaxPathSize);
  mDownsampleResolution.SetValue(s.DownsampleResolution);
  // Has to follow the resolution. A change of mDownsampleResolution makes UpdateDownsamplingFrom
  // write 1.5 times its value here when the minimum is in use: 300 would give 450, and a stored
  // 400 is put back by this line.
  mDownsampleFromPPI.SetValue(s.DownsampleFromPPI);
  mVerticalDistortion.SetValue(s.VerticalDistortion);
  mHorizontalDistortion.SetValue(s.HorizontalDistortion);

  // A stored switch other than 0 or 1 shows as an item of its own.
  mPreviewKind.SetSelection(s.IncludePreview);
  mPreviewKindPopup->Update();
  // Looks up the item by flavour number, which is its command ID. A negative result means the
  // popup does not offer the flavour, and its selection is left alone.
  const int item = mFlavourPopup->GetItem(static_cast<unsigned int>(s.Flavour));
  if (item >= 0)
    mFlavourPopup->SelectItem(item);
  if (mCompressionPopup != nullptr)
    mCompressionPopup->Update();
  // Runs before the refresh below because, when mShowing is off, the rules may still change
  // fields. The two loops then bring all boxes and registered popups in line with the final
  // values.
  UpdatePDFUI();
  for (HalixCheckBox* box : mCheckBoxes)
    box->UpdateCheck();
  for (HalixPopup* popup : mPopups)
    popup->Update();
}

// Copies back only what the pane holds in its own properties. Check boxes and the other popups
// have already changed their settings, so they are not listed.
void PDFOutputActivityPane::SavePDFSettings()
{
  PDFSettings& s = *mSettings;
  s.SubsetThreshhold = mSubsetThreshold.GetValue();
  s.PreviewResolution = mPreviewResolution.GetValue();
  s.MaxSize = mMaxSize.GetValue();
  s.MaxPathSize = mMaxPathSize.GetValue();
  s.DownsampleResolution = mDownsampleResolution.GetValue();
  s.DownsampleFromPPI = mDownsampleFromPPI.GetValue();
  s.VerticalDistortion = mVerticalDistortion.GetValue();
  s.HorizontalDistortion = mHorizontalDistortion.GetValue();
  // Only a change of kind is written, so a stored switch other than 0 or 1 stays as it was until
  // the operator picks a kind.
  if (!mPreviewKind.HasUnlistedValue() && mPreviewKind.GetValue() != s.IncludePreview)
    s.IncludePreview = mPreviewKind.GetValue();
}

void PDFOutputActivityPane::CommitChangesSelf() { SavePDFSettings(); }

// Rules ------------------------------------------------------------------------------------------

void PDFOutputActivityPane::Force(int& field, int value, HalixCheckBox* box)
{
  // Does nothing while values are only being shown, which keeps a stored combination intact even
  // if the rules would not allow it. The box may be null for a page not yet built: the field is
  // still written, and the box picks it up when it is created.
  if (mShowing || field == value)
    return;
  field = value;
  if (box != nullptr)
    box->UpdateCheck();
}

// Applies the rules of the settings record and derives the enabled state of five boxes and the
// compliance text from the outcome.
void PDFOutputActivityPane::VerifyCompatibility()
{
  PDFSettings& s = *mSettings;
  // While the step is being shown the flavour rules are only looked at: the version and the
  // text say what the step will give, and the stored values stay.
  PDFSettings shown(s);
  // Working on the copy makes it possible to take over the results one by one. Each passes through
  // Force, which respects mShowing and redraws only the box whose field really changed.
  shown.VerifyCompatibility();
  // Written even while showing: the version is not among the declared parameters, so this alters
  // no parameter of the step.
  s.mCompatibility = shown.mCompatibility;
  if (!mShowing) {
    Force(s.GenerateJDF, shown.GenerateJDF, mGenerateJDFBox);
    Force(s.IncludeLayers, shown.IncludeLayers, mKeepLayersBox);
    Force(s.FlattenBlackOverprint, shown.FlattenBlackOverprint, mFlattenBlackBox);
    Force(s.EnableFlattening, shown.EnableFlattening, mEnableFlatteningBox);
    Force(s.FlattenOverprints, shown.FlattenOverprints, mFlattenOverprintsBox);
  }

  const bool reader = shown.Flavour == PDFSettings::kReader;
  // Taken from the copy, so the boxes match the result of the rules even when the stored fields
  // were left unchanged.
  const bool flattening = shown.EnableFlattening != 0;
  EnableIfBuilt(mKeepLayersBox, !reader);
  // Forcing opaque inks to knock out keeps flattening on: its box stays disabled meanwhile.
  EnableIfBuilt(mEnableFlatteningBox, !reader && shown.ForceOpaqueSeparationsToKnockout == 0);
  EnableIfBuilt(mFlattenOverprintsBox, !reader && flattening);
  EnableIfBuilt(mFlattenBlackBox, !reader && flattening && shown.FlattenOverprints != 0);
  EnableIfBuilt(mGenerateJDFBox, shown.Flavour != PDFSettings::kJDF);

  std::string text;
  if (shown.NormalizedOutput != 0) {
    text = kNormalizedCompliance;
  } else {
    // Stands for every compatibility value other than kPDF14 and kPDF15.
    const char* version = "1.3";
    if (shown.mCompatibility == PDFSettings::kPDF14)
      version = "1.4";
    else if (shown.mCompatibility == PDFSettings::kPDF15)
      version = "1.5";
    text = FillCompliance(VelSys::UTF8FromUni16String(TableText("PDFo/wind/PDF COMPLIANT")),
                          shown.GenerateJDF != 0 ? "JDF - " : "", version);
  }
  mComplianceText->SetText(VelSys::Uni16StringFromUTF8(text));
}

void PDFOutputActivityPane::UpdateFontCheckboxes() { EnableIfBuilt(mSubsetEntry, mSettings->VectorizeText == 0); }

void PDFOutputActivityPane::UpdateDownsampling()
{
  const bool downsampling = mSettings->UseDownsampling != 0;
  EnableIfBuilt(mDownsampleEntry, downsampling);
  EnableIfBuilt(mAveragingBox, downsampling);
  EnableIfBuilt(mUseMinimumBox, downsampling);
  EnableIfBuilt(mOneBitBox, downsampling);
  // Needs both switches: the lower limit counts only when downsampling is on and the minimum is in
  // use.
  EnableIfBuilt(mDownsampleFromEntry, downsampling && mSettings->DownsampleUseMinimum != 0);
}

void PDFOutputActivityPane::UpdateDownsamplingFrom()
{
  // Proposes a limit of one and a half times the target resolution whenever that changes: 200
  // gives 300. The cast drops the fraction, so 75 gives 112. Without the minimum switch, the
  // number entered earlier is kept.
  if (mSettings->DownsampleUseMinimum != 0)
    mDownsampleFromPPI.SetValue(static_cast<int32_t>(1.5 * mDownsampleResolution.GetValue()));
}

void PDFOutputActivityPane::UpdateJDF()
{
  const bool jdf = mSettings->GenerateJDF != 0;
  EnableIfBuilt(mJDFCopyBox, jdf);
  EnableIfBuilt(mJDFMarksBox, jdf);
  // The compliance text carries the prefix "JDF - " while JDF is generated, so a change of the
  // switch has to refresh it.
  VerifyCompatibility();
}

void PDFOutputActivityPane::UpdateFlattening()
{
  PDFSettings& s = *mSettings;
  if (s.EnableFlattening != 0) {
    // The option is cleared as well as greyed, so it does not stay on unseen behind a disabled
    // box.
    Force(s.VectorizeOpacity, 0, mVectorizeOpacityBox);
    EnableIfBuilt(mVectorizeOpacityBox, false);
  } else {
    EnableIfBuilt(mVectorizeOpacityBox, true);
  }
  VerifyCompatibility();
  // Comes after VerifyCompatibility, which may force either of these two fields. Computed earlier,
  // the state could rest on outdated values.
  EnableIfBuilt(mIgnorePlacedBox, s.EnableFlattening != 0 && s.FlattenOverprints != 0);
}

// A lighter version of UpdateFlattening for a change of the overprint switch alone: it touches two
// boxes and forces no field.
void PDFOutputActivityPane::UpdateFlattenOverprints()
{
  const bool both = mSettings->EnableFlattening != 0 && mSettings->FlattenOverprints != 0;
  EnableIfBuilt(mFlattenBlackBox, both);
  EnableIfBuilt(mIgnorePlacedBox, both);
}

// Knocking out opaque inks requires flattening, including overprints and black overprints, so all
// three are switched on together. Turning the option off again does not restore their earlier
// values; it only frees the flattening box, except in the reader flavour.
void PDFOutputActivityPane::UpdateNoOpaqueOverprint()
{
  PDFSettings& s = *mSettings;
  if (s.ForceOpaqueSeparationsToKnockout != 0) {
    Force(s.EnableFlattening, 1, mEnableFlatteningBox);
    Force(s.FlattenOverprints, 1, mFlattenOverprintsBox);
    Force(s.FlattenBlackOverprint, 1, mFlattenBlackBox);
    // Called after the three fields are set, so that it clears VectorizeOpacity and opens the box
    // for placed artwork on the basis of the new values.
    UpdateFlattening();
    EnableIfBuilt(mEnableFlatteningBox, false);
  } else {
    EnableIfBuilt(mEnableFlatteningBox, s.Flavour != PDFSettings::kReader);
  }
}

void PDFOutputActivityPane::UpdatePreviewOptions()
{
  // Used without a null test, because the constructor builds the General page before it connects
  // the change signal or loads any value.
  mPreviewBox->SetVisible(mSettings->IncludeStandardPreview != 0);
  const int32_t kind = mPreviewKind.GetValue();
  // A stored kind other than 0 and 1 matches neither branch and leaves the unit text as it was.
  if (kind == 0)
    mPreviewUnit->SetText(TableText("PDFo/wind/KB"));
  else if (kind == 1)
    mPreviewUnit->SetText(TableText("PDFo/wind/PPI"));
}

// Without links the images have to be embedded and there is nothing to copy. "None" therefore
// forces EmbedImages to 1 and CopyLinksToOutput to 0 and greys both boxes. Choosing another type
// opens the boxes again but keeps the forced values.
void PDFOutputActivityPane::UpdatePDFLinkType()
{
  PDFSettings& s = *mSettings;
  const int32_t link = mPDFActivity.mLinkType.GetValue();
  const bool none = link == PDFSettings::kLinkNone;
  if (none) {
    Force(s.EmbedImages, 1, mEmbedImagesBox);
    Force(s.CopyLinksToOutput, 0, mCopyLinksBox);
  }
  // OPI links do not go with normalized output. A step that holds both keeps the item, so the
  // popup never shows another link type than the stored one.
  if (mLinkTypePopup != nullptr)
    mLinkTypePopup->SetItemEnabled(kOPIItem, s.NormalizedOutput == 0 || link == PDFSettings::kLinkOPI);
  EnableIfBuilt(mEmbedImagesBox, !none);
  EnableIfBuilt(mCopyLinksBox, !none);
}

void PDFOutputActivityPane::UpdateDotgain() { EnableIfBuilt(mDotGainPath, mSettings->EnableDotgain != 0); }

// Called after every hit as well as from UpdatePDFUI, so each options button follows its switch
// without a branch of its own in the handler.
void PDFOutputActivityPane::UpdateColorButtons()
{
  EnableIfBuilt(mSeparationsButton, mSettings->UseSeparationDisabler != 0);
  EnableIfBuilt(mIncludeButton, mPDFActivity.mEnableIncludeSeparations != 0);
  EnableIfBuilt(mColorManagementButton, mSettings->UseColormanagement != 0);
  EnableIfBuilt(mDotGainPath, mSettings->EnableDotgain != 0);
}

void PDFOutputActivityPane::UpdateCertifiedOptions()
{
  const bool certified = mSettings->CertifiedEnabled != 0;
  EnableIfBuilt(mProfilePath, certified);
  EnableIfBuilt(mEmbeddedProfileBox, certified);
  EnableIfBuilt(mIncrementalSaveBox, certified);
  EnableIfBuilt(mInkCoverageBox, certified);
}

void PDFOutputActivityPane::UpdateSeparated()
{
  PDFSettings& s = *mSettings;
  EnableIfBuilt(mCompositeBox, s.SeparatedOutput != 0);
  // Greying alone would leave CompositeOnPageOne at 1 in the step. While the step is only being
  // shown, Force leaves even such a stored 1 in place.
  if (s.SeparatedOutput == 0)
    Force(s.CompositeOnPageOne, 0, mCompositeBox);
}

// Runs all the rules, for a load or a newly built page. Calling it repeatedly does no harm to the
// result, but the order of some calls matters.
void PDFOutputActivityPane::UpdatePDFUI()
{
  const PDFSettings& s = *mSettings;
  UpdateFontCheckboxes();
  UpdateDownsampling();
  UpdateJDF();
  UpdateFlattening();
  UpdateFlattenOverprints();
  EnableIfBuilt(mMaxSizeEntry, s.MaxSizeEnabled != 0);
  UpdatePreviewOptions();
  // Follows UpdateFlattenOverprints on purpose. That method does not look at the flavour, so it
  // could open the black overprint box in the reader flavour, and this call closes it again.
  VerifyCompatibility();
  UpdatePDFLinkType();
  UpdateDotgain();
  UpdateColorButtons();
  UpdateCertifiedOptions();
  UpdateSeparated();
  EnableIfBuilt(mAllPageBoxesBox, s.NormalizedOutput != 0);
  // Goes by the flavour and not by NormalizedOutput, unlike the page boxes rule just above.
  const bool normalized = s.Flavour == PDFSettings::kNormalized || s.Flavour == PDFSettings::kNormalizedEmbedded;
  EnableIfBuilt(mIncludeScreeningBox, !normalized);
  EnableIfBuilt(mScreenRegistrationPopup, normalized);
  EnableIfBuilt(mInfoTemplate, mPDFActivity.mSaveCertifyInfoInXML != 0);
}

// Messages ---------------------------------------------------------------------------------------

bool PDFOutputActivityPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  // Each message is sorted by its kind first and its sender second. By the time it arrives the
  // fields already hold the new state, so the branches read them directly. A sender without a
  // branch of its own still reaches the base class at the end.
  PDFSettings& s = *mSettings;
  PDFOutputActivity& a = mPDFActivity;
  if (message == kHit) {
    if (sender == mFlatteningButton) {
      CreateFlattenOptionsWindow(a.mFlatten, a)->Open(this);
    } else if (sender == mFileFontButton) {
      EditOpenPagoraFileSettings(a.mOpenSettings, a);
    } else if (sender == mColorManagementButton) {
      EditOutputColorMgmtSettings(a.mColorManagement, a)->Open(this);
    } else if (sender == mMarksButton) {
      CreateRegistrationMarksWindow(GetEditParameters(), a.mRegmarks, a.mOpenSettings, a, false)->Open(this);
    } else if (sender == mSeparationsButton) {
      // The mappings model is set before the window opens. It points at a member of the activity,
      // so edits go straight to the step.
      auto* window = new Halix::PDFSeparationsWindow(a, true);
      window->SetSeparationMappingsModel(&a.mOutputSeparations);
      window->Open(this);
    } else if (sender == mIncludeButton) {
      (new Halix::PDFSeparationsWindow(a, false))->Open(this);
    } else if (sender == mNormalizedBox) {
      // Keeps the same tie between the two fields that ReadPropertiesFromXMLSelf sets up for lists
      // without a stored value.
      s.ForceDefaultScreening = s.NormalizedOutput;
      EnableIfBuilt(mAllPageBoxesBox, s.NormalizedOutput != 0);
      UpdatePDFLinkType();
    } else if (sender == mDotgainBox) {
      UpdateDotgain();
    } else if (sender == mVectorizeTextBox) {
      UpdateFontCheckboxes();
    } else if (sender == mGenerateJDFBox) {
      UpdateJDF();
    } else if (sender == mKeepLayersBox) {
      VerifyCompatibility();
    } else if (sender == mEnableFlatteningBox) {
      UpdateFlattening();
    } else if (sender == mCertifiedBox) {
      UpdateCertifiedOptions();
    } else if (sender == mTargetSizeBox) {
      EnableIfBuilt(mMaxSizeEntry, s.MaxSizeEnabled != 0);
    } else if (sender == mUseMinimumBox || sender == mUseDownsamplingBox) {
      UpdateDownsampling();
      UpdatePDFLinkType();
    } else if (sender == mStandardPreviewBox || sender == mSeparatedPreviewBox) {
      UpdatePreviewOptions();
    } else if (sender == mForceOpaqueBox) {
      UpdateNoOpaqueOverprint();
    } else if (sender == mFlattenOverprintsBox) {
      UpdateFlattenOverprints();
    } else if (sender == mIncludeSeparationsBox) {
      // Ticking one of the two separation modes clears the other. Unticking does not switch the
      // other on, so both can be off. The field is written without Force because this is a direct
      // answer to an edit, and the other box exists since both are on the Color page.
      if (a.mEnableIncludeSeparations != 0) {
        s.UseSeparationDisabler = 0;
        mSeparationDisablerBox->UpdateCheck();
      }
    } else if (sender == mSeparationDisablerBox) {
      if (s.UseSeparationDisabler != 0) {
        a.mEnableIncludeSeparations = 0;
        mIncludeSeparationsBox->UpdateCheck();
      }
    } else if (sender == mSeparatedBox) {
      UpdateSeparated();
    } else if (sender == mSaveInfoBox) {
      EnableIfBuilt(mInfoTemplate, a.mSaveCertifyInfoInXML != 0);
    }
    // Placed behind the chain so that it also follows the two branches that clear the opposite
    // separation switch, and the buttons match the final state of both.
    UpdateColorButtons();
  } else if (message == kValue && sender == mTabs) {
    TabShown();
  } else if (message == kUserValue) {
    if (sender == mFlavourPopup) {
      // Gives a position in the popup, negative when nothing is selected. The flavour number has
      // to be fetched from the command ID: position 1 is "NORMALIZED PDF" and yields kNormalized.
      const int item = mFlavourPopup->GetSelectedItem();
      if (item >= 0)
        SwitchFlavour(static_cast<int>(mFlavourPopup->GetCommandID(item)));
    } else if (sender == mLinkTypePopup || sender == mCompressionPopup) {
      UpdatePDFLinkType();
    }
  } else if (message == VelUI::kModelChangedMessage) {
    // The properties are told apart by address. Only the resolution changes another value; the
    // other two just refresh the state of their entry.
    if (sender == &mDownsampleResolution)
      UpdateDownsamplingFrom();
    else if (sender == &mMaxSize)
      EnableIfBuilt(mMaxSizeEntry, s.MaxSizeEnabled != 0);
    else if (sender == &mSubsetThreshold)
      UpdateFontCheckboxes();
  }
  // The base class receives every message, including those handled above, and its result is what
  // the caller gets.
  return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
}

} // namespace PagoraProcessor
