/*
 * Holds and edits the settings of a step that places graphics on the stations of a CAD layout.
 * Flags, file, layer name, angle and page box are kept in the step itself, while station numbers
 * and document opening have settings blocks of their own; all are registered in one parameter
 * list. The pane spreads them over two tabs. Widgets on the first work on the step's members,
 * whereas the station numbers go through a StationNumberGroup, which sees messages before the pane
 * does and has to be committed.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StationNumberGroup.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RepeatSettings.h"
#include "Framework/StationNumberSettings.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/RemoteFileBrowserInterface.h"
#include "PanelKitLib/StringEditEntry.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// One layout picture and the range of stations it fills ("1-3"); neither is checked here.
const VelGen::PreferenceEntry sLayoutDescriptions[] = {
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("FTPc"), "Picture"},
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("NRan"), "Range"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

// The page box that SetupDefaultsSelf selects for centring the graphics.
constexpr int32_t kTrimBox = 4;

} // namespace

class NestedSRActivity : public ProcessorActivity {
public:
  // The graphics angle takes degrees as well as entry values, as the full step and repeat's.
  using AngleModel = RepeatSettings::AngleModel;

  // Builds the parameter list in a fixed sequence. The station-number parameters come from
  // mStationNumbers but are interleaved with the step's own, and those of the opening settings
  // follow at the end.
  NestedSRActivity() : ProcessorActivity(FourCC("SRNs"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    auto& parameters = GetParameters();
    // mStationNumbers creates the parameter for a key, so this class needs no access to the value
    // behind it. The lambda only appends the result at the current place in the list.
    auto group = [&](const char* key) { parameters.push_back(mStationNumbers.NewParameter(FourCC(key))); };
    parameters.push_back(new ActivityParameter(9, FourCC("Ncen"), &mBox, "CenterGraphicsOnBox"));
    group("Nsta");
    group("Ndir");
    group("Nsna");
    parameters.push_back(new ActivityParameter(18, FourCC("CadF"), &mCADFile, "CADFile"));
    parameters.push_back(new ActivityParameter(18, FourCC("NLis"), &mLayoutPictures, "LayoutPictures"));
    parameters.push_back(new ActivityParameter(14, FourCC("Nimp"), &mImportCADFile, "ImportCADFile"));
    parameters.push_back(new ActivityParameter(18, FourCC("NLay"), &mLayerName, "LayerName"));
    // Eight station-number keys in a row, appended in the order written here.
    for (const char* key : {"Nzig", "Nnu0", "Nnu1", "NnuT", "Nver", "Nhor", "Nori", "Nnum"})
      group(key);
    parameters.push_back(new ActivityParameter(14, FourCC("Nvso"), &mVerso, "Verso"));
    group("NStS");
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    parameters.push_back(new ActivityParameter(9, FourCC("Nang"), &mAngle, "GraphicsAngle"));
    parameters.push_back(new ActivityParameter(14, FourCC("NMat"), &mFilenamesMustMatch, "FilenamesMustMatch"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpLy"), &mKeepCADLayers, "Keep CAD Layers"));
    parameters.push_back(new ActivityParameter(14, FourCC("OlCD"), &mOnlyCADData, "Only CAD Data"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("RCCL"), &mReconstructCommonCuttingLines, "Reconstruct Common Cutting Lines"));
    parameters.push_back(new ActivityParameter(14, FourCC("StOl"), &mStationsOnly, "Stations Only"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("Strk"), &mAutostrokeCADLines, "Autostroke CAD lines in QRD files"));
    // Called last, so the opening settings append their parameters after the step's own.
    mOpenSettings.AddParameters(parameters);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // The defaults are complete in themselves: the members held here are set one by one, and the
    // two settings blocks reset their own values through SetupDefaults.
    mBox.SetSelection(kTrimBox);
    mCADFile.Reset();
    mLayoutPictures.Reinitialise();
    PWSRecord row;
    // The keys must be those of sLayoutDescriptions. The list starts with one row, an empty
    // picture text for the stations 1 to 3.
    row.SetKey(FourCC("FTPc"), PWSDatum(""));
    row.SetKey(FourCC("NRan"), PWSDatum("1-3"));
    mLayoutPictures.AppendItem(row);
    mVerso = 0;
    mImportCADFile = 0;
    mStationNumbers.SetupDefaults();
    mPlacePagoraInSingleSeparation = 0;
    mAngle.SetSelection(0);
    // The only flag among the step's own members that is on by default; its initialiser below says
    // the same, and the two should stay in step.
    mFilenamesMustMatch = 1;
    mLayerName.SetString(Uni16String());
    mAutostrokeCADLines = mReconstructCommonCuttingLines = mStationsOnly = mKeepCADLayers = mOnlyCADData = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  class NestedSRActivityPane;

  // The pane's StationNumberGroup is built on this object, so the step must outlive the pane.
  StationNumberSettings mStationNumbers;
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  AngleModel mAngle;
  StepKernel::FileProperty mCADFile;
  // The rows follow sLayoutDescriptions. That table is passed without a count, so its kEnd entry
  // has to remain the last one.
  StepKernel::ListProperty mLayoutPictures{sLayoutDescriptions};
  StepKernel::StringDataEntry mLayerName;
  int32_t mImportCADFile = 0;
  int32_t mVerso = 0;
  int32_t mPlacePagoraInSingleSeparation = 0;
  int32_t mFilenamesMustMatch = 1;
  int32_t mKeepCADLayers = 0;
  int32_t mOnlyCADData = 0;
  int32_t mReconstructCommonCuttingLines = 0;
  int32_t mStationsOnly = 0;
  int32_t mAutostrokeCADLines = 0;
  OpenPGFileSettings mOpenSettings;
};

// GENERAL (the CAD file and its import, angle and page box of the graphics, the options) and
// STATION_NUMBERS. Every text is the station-number step's. The layout pictures are kept as
// stored; no widget shows them.
class NestedSRActivity::NestedSRActivityPane : public Halix::ActivityPane {
public:
  // mGroup is ready before the body runs, which the tab builders need. The texts, including those
  // the group looks up while building, are fetched between push and pop of the localization setup;
  // a widget created after the pop would be looked up in another context.
  NestedSRActivityPane(VelUI::VelUIPane* parent, NestedSRActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mNested(activity), mGroup(*this, activity.mStationNumbers)
  {
    VelUI::VelUIWindow* window = GetWindow();
    // There may be no window yet; then neither push nor pop takes place, so the two stay balanced.
    if (window != nullptr)
      window->PushLocalizationSetup(FourCC("StNu"), "PagoraProcessorUI");
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    // Each builder gets the new tab page as parent for its widgets, while listening and links stay
    // with this pane.
    CreateGeneralGroup(tabs->AppendTabPane(Text("GENERAL")));
    CreateStationNumbersGroup(tabs->AppendTabPane(Text("STATION_NUMBERS")));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(tabs, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    SetLayout(box);
    if (window != nullptr)
      window->PopLocalizationSetup();
    // Comes after both tabs are built, because the group can only show values in widgets that
    // exist.
    mGroup.ShowValues();
  }

  ~NestedSRActivityPane() override
  {
    // Listening ends first, then the children are deleted here in the body. Members are destroyed
    // after the body, so the widgets built with mGroup are gone before mGroup itself.
    StopListening();
    DeleteChildren(*this);
  }

  void CreateGeneralGroup(VelUI::VelUIPane* page)
  {
    NestedSRActivity& a = mNested;
    // Two columns and thirteen rows, 0 to 12. Rows are assigned by number below, so an inserted
    // widget means renumbering those after it and raising the count.
    auto* grid = new VelUI::VelUIGridLayout(2, 13, 5, 5);
    grid->SetColumnProportion(0, 0);
    Put(grid, 0, 0, new Halix::Label(page, Text("CAD FILE"), Link("CadF")));
    auto* cad = new HalixRemoteEditPath(page, a.mCADFile, Link("CadF"), kSelectFile);
    cad->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    // The full key with its StNu prefix and the table name are given here, so this text does not
    // depend on the pushed setup.
    cad->SetMessage(VelSys::Localization::GetString("StNu/SELECT CAD FILE", "PagoraProcessorUI", std::string()));
    Put(grid, 1, 0, cad);
    Put(grid, 0, 1, new HalixCheckBox(page, a.mImportCADFile, Text("IMPORT_CAD_FILE"), Link("Nimp")));
    Put(grid, 1, 1, new HalixCheckBox(page, a.mVerso, Text("VERSO"), Link("Nvso")));
    Put(grid, 0, 2, new Halix::Label(page, Text("LAYER_NAME"), Link("NLay")));
    Put(grid, 1, 2, new Halix::StringEditEntry(page, a.mLayerName, Link("NLay")));
    // Check boxes that differ only in row, member, text and key. The entry with row 5, for
    // example, ties the flag mReconstructCommonCuttingLines to the link RCCL; flag and key must
    // name the same pair as in the step's constructor.
    const struct {
      unsigned int row;
      int32_t* flag;
      const char* text;
      const char* key;
    } cadOptions[] = {{3, &a.mKeepCADLayers, "KEEP CAD LAYERS", "KpLy"},
                      {4, &a.mOnlyCADData, "ONLY CAD DATA", "OlCD"},
                      {5, &a.mReconstructCommonCuttingLines, "RECONSTRUCT COMMON CUTTING LINES", "RCCL"},
                      {6, &a.mStationsOnly, "STATIONS ONLY", "StOl"},
                      {7, &a.mAutostrokeCADLines, "AUTOSTROKE CAD LINES IN QRD FILES", "Strk"}};
    for (const auto& o : cadOptions)
      Put(grid, 1, o.row, new HalixCheckBox(page, *o.flag, Text(o.text), Link(o.key)));
    Put(grid, 0, 8, new Halix::Label(page, Text("ANGLE"), Link("Nang")));
    Put(grid, 1, 8, new HalixPopup(page, a.mAngle, AngleTitles(""), Link("Nang")));
    Put(grid, 0, 9, new Halix::Label(page, Text("CENTER_GRAPHICS_ON"), Link("Ncen")));
    Put(grid, 1, 9, new BoxPopupMenu(page, a.mBox, Link("Ncen"), 0));
    // The first two numbers are the columns and the next two the rows: 0, 1, 10, 10 covers both
    // columns of row 10, which gives the long text the full width.
    grid->SetItemOnRange(0, 1, 10, 10,
                         new HalixCheckBox(page, a.mPlacePagoraInSingleSeparation, Text("PAGORA_IN_SINGLE_SEPARATION"),
                                           Link("PGsi")),
                         VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    grid->SetItemOnRange(0, 1, 11, 11,
                         new HalixCheckBox(page, a.mFilenamesMustMatch, Text("FILENAMES_IN_LAYOUT_MUST_MATCH"),
                                           Link("NMat")),
                         VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    // This button has no parameter link. It stores nothing itself and only opens the settings
    // window through ListenToMessageSelf.
    mFileSettings = new VelUI::VelUIPaneButton(page, 0, Text("FILE_AND_FONTS_SETTINGS"));
    mFileSettings->AddListener(this);
    grid->SetItemOnRange(0, 1, 12, 12,
                         new VelUI::VelUILeftAlignLayout(mFileSettings, 0, VelUI::kSizeHintStandard,
                                                         VelUI::kSizeHintStandard));
    page->SetLayout(grid);
  }

  void CreateStationNumbersGroup(VelUI::VelUIPane* page)
  {
    auto* grid = new VelUI::VelUIGridLayout(3, 7, 5, 5);
    // The outer columns take no share of the spare width, which leaves it to column 1.
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    auto span = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(0, 2, row, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    };
    span(0, mGroup.CreateFromSingleFileBox(page));
    span(1, CreateOffsetGroup(page));
    // The group fills rows 2 and 3 of this grid itself, so the order group below continues with
    // row 4.
    mGroup.PlaceTextAndNumberRows(page, grid, 2, 3);
    span(4, CreateOrderGroup(page));
    page->SetLayout(grid);
  }

  VelUI::VelUIPane* CreateOffsetGroup(VelUI::VelUIPane* parent) { return mGroup.CreateOffsetGroup(parent); }
  VelUI::VelUIPane* CreateOrderGroup(VelUI::VelUIPane* parent) { return mGroup.CreateOrderGroup(parent); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The group gets the first look. Only if it does not claim the message is it checked for a
    // click on the settings button; the base class receives the message in both cases.
    if (!mGroup.Listen(sender, message) && message == FourCC("phit") && sender == mFileSettings)
      EditOpenPagoraFileSettings(mNested.mOpenSettings, mNested);
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Only the station numbers need writing back here. The widgets of the general tab were given the
  // step's members directly.
  void CommitChangesSelf() override { mGroup.Commit(); }

private:
  // Depends on the localization setup pushed at the time of the call, so it belongs in code that
  // runs while the constructor has it in place.
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }
  // The key must be one that the step registered as a parameter, as the link is found by it.
  Halix::ParameterLinkModel* Link(const char* key) const { return GetLink(FourCC(key)); }

  NestedSRActivity& mNested;
  StationNumberGroup mGroup;
  VelUI::VelUIPaneButton* mFileSettings = nullptr;
};

VelUI::VelUIPane* NestedSRActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                      const StepKernel::acteditpartyp* edit)
{
  return new NestedSRActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void nestedSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::NestedSRActivity>();
}
