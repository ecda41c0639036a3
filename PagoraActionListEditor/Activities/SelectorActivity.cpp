/*
 * Defines an activity whose settings describe which page objects to select or deselect, together
 * with the pane that edits them. The activity registers its settings as keyed parameters that
 * point at its own members, and two list adapters turn its rows of paints and layers into stored
 * records and back. The pane shows those members and writes most edits straight into them, while
 * opacity and the three texts wait in the pane's own models until a commit. After a popup or
 * button message the pane recomputes which controls are enabled from the activity's values, so
 * those values must be written first.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/MatchColorSeparationModel.h"
#include "Framework/MatchLayerModel.h"
#include "Framework/MatchPanes.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/RowItemIds.h"
#include "Framework/SelectorOptions.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <initializer_list>
#include <utility>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The four keys here are the ones MatchSeparationList writes and reads for each row. A key changed
// in one place has to change in the others, or the value under it falls back to its default on
// reading.
const VelGen::PreferenceEntry sMatchPropertyNames[] = {
  {-1, 7, nullptr, FourCC("pnam"), "SeparationName"},
  {-1, 14, nullptr, FourCC("OvPR"), "Overprint"},
  {-1, 2, nullptr, FourCC("RSta"), "StartOfRange"},
  {-1, 2, nullptr, FourCC("REnd"), "EndOfRange"},
  {0, 5, nullptr, 0, nullptr},
};

// Pairs with MatchLayerList in the same way: both keys appear again in its save and read methods.
const VelGen::PreferenceEntry sMatchLayerPropertyNames[] = {
  {-1, 7, nullptr, FourCC("pnam"), "LayerName"},
  {-1, 14, nullptr, FourCC("Matc"), "Matching"},
  {0, 5, nullptr, 0, nullptr},
};

// Runs parallel to the descriptions below, entry by entry: "SelA" at index 1 belongs to "First
// Select All" at index 1. Inserting or moving an entry in one array means doing the same in the
// other. The codes themselves are compared and set again by the pane's radio buttons.
const int32_t sPreSelectOptions[] = {static_cast<int32_t>(FourCC("None")), static_cast<int32_t>(FourCC("SelA")),
                                     static_cast<int32_t>(FourCC("DesA")), static_cast<int32_t>(FourCC("Invt"))};
// The closing null has no partner among the options; it only ends the texts.
const char* const sPreSelectDescriptions[] = {"Do Nothing", "First Select All", "First Deselect All",
                                              "Invert Selections", nullptr};

// The same three codes stand in kCompareOptions, from which the pane's popup takes the value it
// sets. A comparison added here needs an item there before a user can choose it.
const int32_t sSelectCompareOptions[] = {static_cast<int32_t>(FourCC("Equa")), static_cast<int32_t>(FourCC("More")),
                                         static_cast<int32_t>(FourCC("Less"))};
const char* const sSelectCompareDescriptions[] = {"Equals", "IsMoreThan", "IsLessThan", nullptr};

// The page box that a freshly defaulted activity starts with.
constexpr int32_t kTrimBox = 4;

// Each row of a list model, first to last, as its row class.
template <class Row, class Each>
void ForEachRow(const VelUI::VelUIDefaultListModel& rows, Each each)
{
  // The cast is unchecked, so the model may hold only rows of the class the caller names. The
  // count is read again on each pass and the rows are handed out as const, so the callback is
  // meant to look at them, not to change the list.
  for (int i = 0; i < rows.GetNumberOfItems(); ++i)
    each(static_cast<const Row&>(*rows.GetItem(i)));
}

// The paint rows with a range: a record lacking its range reads as 0 to 100.
class MatchSeparationList : public StepKernel::ListProperty {
public:
  // Keeps a reference to the rows and no copy, so the model has to outlive this property, and
  // edits made in the pane are seen by the next save without any transfer.
  explicit MatchSeparationList(VelUI::VelUIDefaultListModel& rows)
    : StepKernel::ListProperty(sMatchPropertyNames), mRows(rows)
  {
  }

  // Builds a fresh list from the rows in their present order and replaces the whole datum with it.
  // An empty model therefore saves as an empty list.
  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    PWSList list;
    ForEachRow<MatchColorSeparationModel>(mRows, [this, &list](const MatchColorSeparationModel& row) {
      PWSRecord record;
      record.SetKey(FourCC("pnam"), PWSDatum(row.GetString()));
      record.SetKey(FourCC("OvPR"), PWSDatum(row.GetOverprint()));
      record.SetKey(FourCC("RSta"), PWSDatum(row.GetStart()));
      record.SetKey(FourCC("REnd"), PWSDatum(row.GetEnd()));
      // Writes the item id that reading noted for this row, so a record keeps its identity when a
      // step is loaded and saved again.
      record.SetItemId(mItemIds.Get(row));
      list.AppendItem(record);
    });
    datum = list;
  }

  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    // Reading replaces the rows instead of adding to them; without this a second read into the
    // same activity would double the list.
    mRows.Clear();
    // The fallbacks apply key by key. A record that holds only the name "Cyan" and a start of 20
    // becomes a row from 20 to 100 without overprint.
    ForEachStoredRecord(datum, [this](const PWSRecord& record) {
      auto* row = new MatchColorSeparationModel(TextOf(record, "pnam"), RealOr(record, "RSta", 0.0),
                                                RealOr(record, "REnd", 100.0), FlagOr(record, "OvPR", false));
      // The id is noted against the row object itself, the same object that saving later asks
      // about. The row is then handed to the model, and nothing in this class deletes it.
      mItemIds.Set(*row, record.GetItemId());
      mRows.PushBackItem(row);
    });
  }

private:
  VelUI::VelUIDefaultListModel& mRows;
  RowItemIds mItemIds;
};

// The layer counterpart of the paint list: a row carries a name and a yes or no for matching, and
// no range.
class MatchLayerList : public StepKernel::ListProperty {
public:
  explicit MatchLayerList(VelUI::VelUIDefaultListModel& rows)
    : StepKernel::ListProperty(sMatchLayerPropertyNames), mRows(rows)
  {
  }

  // Works as the paint list does: the rows are written in order, each with its noted item id, and
  // the result replaces the datum.
  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    PWSList list;
    ForEachRow<MatchLayerModel>(mRows, [this, &list](const MatchLayerModel& row) {
      PWSRecord record;
      record.SetKey(FourCC("pnam"), PWSDatum(row.GetString()));
      record.SetKey(FourCC("Matc"), PWSDatum(row.IsMatching()));
      record.SetItemId(mItemIds.Get(row));
      list.AppendItem(record);
    });
    datum = list;
  }

  // A key the record lacks reads as an empty name or as not matching.
  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    // Old rows go first, so the model ends up holding just what the datum lists.
    mRows.Clear();
    ForEachStoredRecord(datum, [this](const PWSRecord& record) {
      auto* row = new MatchLayerModel(TextOf(record, "pnam"), FlagOr(record, "Matc", false));
      mItemIds.Set(*row, record.GetItemId());
      mRows.PushBackItem(row);
    });
  }

private:
  // Refers to the activity's own layer rows, which the layer pane edits as well.
  VelUI::VelUIDefaultListModel& mRows;
  RowItemIds mItemIds;
};

} // namespace

// Gets most of its criteria as members of SelectorOptions and adds what only storing and editing
// need: the list adapters, the texts, the first action and the check on the number of selections.
class SelectorActivity : public ProcessorActivity, public SelectorOptions {
public:
  // Both list adapters are bound to row models that are already constructed, because the models
  // are declared ahead of them. The two popup models take the option and description arrays from
  // the top of the file.
  SelectorActivity()
    : ProcessorActivity(FourCC("SelO"), "Selector", 0x100), mPaintList(mPaintRows), mLayerList(mLayerRows),
      mPreSelect(0, sPreSelectOptions, sPreSelectDescriptions),
      mCompare(0, sSelectCompareOptions, sSelectCompareDescriptions)
  {
    // Every parameter below is created with the address of a member of this object. The parameters
    // therefore work on the live values that the pane changes, and they are of use only as long as
    // the activity exists.
    StepKernel::ActivityParameterList& p = GetParameters();
    // The four helpers differ in the type number and the kind of member they accept. This one is
    // for members used as yes or no, which are held as int32_t with 0 for off.
    auto flag = [&p](const char* key, int32_t& member, const char* name) {
      p.push_back(new ActivityParameter(14, FourCC(key), &member, name));
    };
    // Takes the type number from the caller, because plain modes, the text size and the stroke
    // width are each registered with a different one.
    auto number = [&p](uint16_t type, const char* key, int32_t& member, const char* name) {
      p.push_back(new ActivityParameter(type, FourCC(key), &member, name));
    };
    // For choices that live in a popup model, where the model as a whole is registered and not a
    // bare integer.
    auto choice = [&p](const char* key, VelGen::PopupDataModel& member, const char* name) {
      p.push_back(new ActivityParameter(9, FourCC(key), &member, name));
    };
    // For values that are objects of their own, which includes both list adapters; this is how the
    // paint and layer rows get into the stored settings.
    auto property = [&p](const char* key, StepKernel::BasicActionPreference& member, const char* name) {
      p.push_back(new ActivityParameter(18, FourCC(key), &member, name));
    };
    // Holds 1 for selecting and 0 for deselecting the objects found. The pane shows it as a pair
    // of radio buttons, not as a check box.
    flag("selM", SelectAtAll, "DoSelect");
    flag("sInS", SelectInCurrentSelection, "SelectInCurrentSelection");
    flag("Link", SelectLinks, "SelectLink");
    flag("LnkN", SelectLinksByName, "SelectLinkByName");
    flag("Text", SelectText, "SelectText");
    flag("VTex", SelectVectorizedText, "SelectVectorizedText");
    number(0, "TexM", TextMode, "TextMode");
    number(0x4000, "TexU", TextSize, "TextUnit");
    flag("Font", SelectFonts, "SelectFont");
    property("FonL", mFontList, "FontList");
    flag("Scre", SelectScreens, "SelectScreen");
    property("ScNa", mScreenName, "ScreenName");
    flag("Stro", SelectStrokes, "SelectStroke");
    number(0, "StrM", StrokesMode, "StrokesMode");
    number(0x1000, "StrU", StrokeWidth, "StrokesUnit");
    flag("Trap", SelectTraps, "SelectTrap");
    flag("Barc", SelectBarcodes, "SelectBarcode");
    flag("Slic", SelectSlices, "SelectSlice");
    flag("Open", SelectOpenPaths, "SelectOpenPath");
    flag("OvPr", SelectOverprint, "SelectOverprint");
    flag("Flat", SelectFlatPaint, "SelectFlatPaint");
    flag("Regi", SelectRegistrationColor, "SelectRegistrationColor");
    flag("RegC", SelectRegistrationColorCandidates, "SelectRegistrationColorCandidate");
    flag("MatP", MatchPaint, "MatchPaint");
    // Registers the adapter, not the row model: the rows are reached through its save and read
    // methods.
    property("MatL", mPaintList, "MatchPaintList");
    flag("LinG", SelectLinearGradations, "SelectLinearGradation");
    flag("CirG", SelectCircularGradations, "SelectCircularGradation");
    flag("MulG", SelectMultistepGradations, "SelectMultistepGradation");
    flag("Patt", SelectPatterns, "SelectPattern");
    flag("Pict", SelectPictures, "SelectPicture");
    flag("MapP", SelectMappedPictures, "SelectMappedPicture");
    flag("Blen", SelectBlends, "SelectBlend");
    flag("Plac", SelectPlaced, "SelectPlaced");
    number(0, "PlPi", PlacedPicture, "SelectPlacedPicture");
    flag("Imag", SelectImages, "SelectImage");
    number(0, "ImaK", ImageColorSpace, "ImageColorSpace");
    flag("SeBM", SelectByBlendMode, "BlendMode");
    number(0, "SBmK", BlendModeKind, "BlendModeKind");
    flag("SOpa", SelectByOpacity, "SelectOpacity");
    number(0, "SOpM", OpacityMode, "OpacityMode");
    number(0, "SOpU", OpacityValue, "OpacityUnit");
    flag("SSMa", SelectSoftMasks, "SelectSoftMasks");
    // The names keep the spelling stored steps carry.
    flag("STOb", SelectTransparentObjects, "SelectTransparantObjects");
    flag("STGr", SelectTransparentGroups, "SelectTransparantGroups");
    choice("PreS", mPreSelect, "PreSelectAction");
    // This flag, the comparison "Comp" and the count "NumS" form one condition. The pane enables
    // the comparison and the count only while the flag is set.
    flag("Fail", mFailOn, "FailOn");
    flag("SLay", SelectLayers, "SelectLayers");
    property("SLaL", mLayerList, "LayerList");
    choice("Comp", mCompare, "CompareOption");
    property("NumS", mNumberOfSelections, "NumberOfSelections");
    flag("SPgB", UsePageBox, "UsePageBox");
    choice("SPgM", InOrOutside, "InOrOutSide");
    choice("SPBx", PageBox, "PageBox");
    flag("SCAD", SelectCADLines, "Select CADLines");
    choice("SCAT", CADLineType, "CADLine Type");
    flag("ObNa", SelectByName, "SelectName");
    choice("ObNM", NameMatchMode, "SelectName MatchMode");
    property("ONam", mObjectName, "SelectName Name");
    flag("Thin", SelectThinPartFixes, "SelectThinPartFixes");
    // A number of selections can't be negative, so the limit sits on the property itself and holds
    // for every user of it, not just for the entry in the pane.
    mNumberOfSelections.SetMinimumValue(0);
  }

  // The transparent objects and groups flags keep their value: older steps lack them.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Clears the criteria whose default is off or 0 in one pass. A member left out of this list
    // keeps whatever it held before, so a new criterion has to be added here or be given its own
    // default below.
    for (int32_t* criterion :
         {&SelectInCurrentSelection, &SelectLinks, &SelectLinksByName, &SelectText, &SelectVectorizedText, &TextMode,
          &SelectFonts, &SelectScreens, &SelectStrokes, &StrokesMode, &SelectTraps, &SelectBarcodes, &SelectSlices,
          &SelectOpenPaths, &SelectOverprint, &SelectFlatPaint, &SelectRegistrationColor,
          &SelectRegistrationColorCandidates, &MatchPaint, &SelectLinearGradations, &SelectCircularGradations,
          &SelectMultistepGradations, &SelectPatterns, &SelectPictures, &SelectMappedPictures, &SelectBlends,
          &SelectPlaced, &SelectImages, &SelectByBlendMode, &SelectByOpacity, &OpacityMode, &OpacityValue,
          &SelectSoftMasks, &mFailOn, &SelectLayers, &UsePageBox, &SelectCADLines, &SelectByName,
          &SelectThinPartFixes})
      *criterion = 0;
    SelectAtAll = 1;
    TextSize = 12;
    StrokeWidth = 1;
    // Neither of the popups for this value and the next one lists a 0, so clearing them would
    // leave the popups without a selection. With 1 they start on JPEG and CMYK.
    PlacedPicture = 1;
    ImageColorSpace = 1;
    // Blend mode "ALL" is stored as 99, since 0 already stands for NORMAL.
    BlendModeKind = 99;
    mFontList.SetValue(std::string());
    mScreenName.SetValue(std::string());
    mObjectName.SetValue(Uni16String());
    mPreSelect.SetSelection(FourCC("None"));
    mCompare.SetSelection(FourCC("Equa"));
    mNumberOfSelections.SetValue(0);
    // Emptying the row models is enough to default the two list parameters, because their adapters
    // hold no rows themselves.
    mPaintRows.Clear();
    mLayerRows.Clear();
    InOrOutside.SetSelection(FourCC("SIns"));
    PageBox.SetSelection(kTrimBox);
    CADLineType.SetSelection(kAllCADLines);
    NameMatchMode.SetSelection(0);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  // Being nested gives the pane access to the private rows, texts and popup models, which it edits
  // directly.
  class SelectorActivityPane;

  // The row models have to stay declared before the two adapters. Members are built in this order
  // and destroyed in reverse, so the adapters never hold a reference to a model that doesn't
  // exist.
  VelUI::VelUIDefaultListModel mPaintRows;
  VelUI::VelUIDefaultListModel mLayerRows;
  MatchSeparationList mPaintList;
  MatchLayerList mLayerList;
  StepKernel::Uni16StringProperty mObjectName;
  StepKernel::StringProperty mFontList;  // platform 8-bit text
  StepKernel::StringProperty mScreenName;  // UTF-8
  VelGen::PopupDataModel mPreSelect;
  VelGen::PopupDataModel mCompare;
  // Nonzero when the number of selections is to be checked with mCompare against
  // mNumberOfSelections.
  int32_t mFailOn = 0;
  StepKernel::IntegerProperty mNumberOfSelections;
};

namespace {

// A value popup's items: the label key and the stored value, in the pane's order.
struct PopupItem {
  // A key for the localized text lookup, not text to show as it is.
  const char* label;
  // Becomes the command id of the popup item, by which the pane finds the item for a stored value
  // and the value for a chosen item. Items may thus be reordered freely, but their values must
  // stay, since they are what the activity stores.
  int32_t value;
};

// The value 0, "ALL", asks for no size, so the pane disables the size edit while it is chosen. The
// stroke modes below treat 0 in the same way.
const PopupItem kTextModes[] = {{"ALL", 0},     {"LESS_THAN", 1}, {"MORE_THAN", 2},   {"SCALED<", 3},
                                {"SCALED>", 4}, {"EQUAL", 5},     {"NOT EQUAL TO", 6}};
const PopupItem kStrokesModes[] = {{"ALL", 0}, {"LESS_THAN", 1}, {"MORE_THAN", 2}};
const PopupItem kPlacedTypes[] = {{"JPEG", 1}, {"PAGORA", 2},      {"EPS", 3}, {"TIFF", 4}, {"TIFFIT", 5},
                                  {"INTERNAL_CT", 6}, {"PDF", 7}, {"DCS", 8}, {"PSD", 9}};
// Here "ALL" is 5 and not 0, unlike in the text and stroke modes.
const PopupItem kColorSpaces[] = {{"CMYK", 1}, {"RGB", 2}, {"GRAYSCALE", 3}, {"BW", 4}, {"ALL", 5}};
// Position and value differ in this table. NORMAL is the third item but stores 0, while the first
// item, "ALL", stores 99, so an item index must never be written to the activity in place of its
// value.
const PopupItem kBlendModes[] = {{"ALL", 99},        {"NON_SEPARABLE", 100}, {"NORMAL", 0},      {"MULTIPLY", 1},
                                 {"SCREEN", 2},      {"OVERLAY", 3},         {"SOFT_LIGTH", 4},  {"HARD_LIGHT", 5},
                                 {"COLOR_DODGE", 6}, {"COLOR_BURN", 7},      {"DARKEN", 8},      {"LIGHTEN", 9},
                                 {"DIFFERENCE", 10}, {"EXCLUSION", 11},      {"HUE", 12},        {"SATURATION", 13},
                                 {"COLOR", 14},      {"LUMINOSITY", 15}};
const PopupItem kOpacityModes[] = {{"AT_MOST", 0}, {"AT_LEAST", 1}, {"EXACTLY", 2}};
// The values must be codes that sSelectCompareOptions lists, because the chosen one is passed to
// the mCompare model as its selection.
const PopupItem kCompareOptions[] = {{"EQUALS", static_cast<int32_t>(FourCC("Equa"))},
                                     {"IS_MORE_THAN", static_cast<int32_t>(FourCC("More"))},
                                     {"IS_LESS_THAN", static_cast<int32_t>(FourCC("Less"))}};

// An opacity in percent, always with two decimals (50.00), read like the entry's own texts.
class OpacityConvertor : public Halix::DoublePropertyConvertor {
public:
  OpacityConvertor() : Halix::DoublePropertyConvertor(2) {}

protected:
  // The text is formatted into a buffer on the stack and turned into a string before the method
  // returns, so nothing refers to the buffer afterwards.
  Uni16String ShownText(const StepKernel::DoubleProperty&, double value) const override
  {
    char text[VelGen::kNumberTextSize];
    return VelSys::Uni16StringFromUTF8(VelGen::doutostr(value, text, 0, 2, false));
  }
};

// A stored 12800 is shown as 12800 / 256 = 50 percent, and the full 100 percent is stored as
// 25600. As a power of two the step is exact in a double, so the multiplication adds no rounding
// of its own.
constexpr double kOpacityStep = 0.00390625; // 1/256: the stored opacity counts 1/256 percent

} // namespace

// The pre-selection row, the criteria on three tabs and the options below them. Check boxes,
// model popups, unit edits, the count and both lists write the activity at once; the value
// popups and radio buttons through ListenToMessageSelf; the opacity and the three texts are
// edited in the pane's own models, which the commit writes back.
class SelectorActivity::SelectorActivityPane : public Halix::ActivityPane {
public:
  // The three texts and the opacity are copied into models that belong to the pane. Editing them
  // leaves the activity untouched until CommitChangesSelf runs.
  SelectorActivityPane(VelUI::VelUIPane* parent, SelectorActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mSelector(activity),
      mFontList(VelSys::Uni16StringFromUTF8(activity.mFontList.GetValue())),
      mScreenName(VelSys::Uni16StringFromUTF8(activity.mScreenName.GetValue())),
      mObjectName(activity.mObjectName.GetValue())
    {
    // The limits are set before the value, so the model already knows its range when the stored
    // opacity arrives.
    mOpacity.SetMinimumValue(0);
    mOpacity.SetMaximumValue(100);
    mOpacity.SetValue(activity.OpacityValue * kOpacityStep);
    // The values to compare with are read back from the models, not taken from the activity.
    // Whatever a model makes of a value on the way in then doesn't count as an edit by the user.
    mShownOpacity = mOpacity.GetValue();
    mShownFontList = mFontList.GetString();
    mShownScreenName = mScreenName.GetString();
    mShownObjectName = mObjectName.GetString();

    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The labels and titles are looked up while the panes are being built, so this setup has to be
    // in force until the last of them exists. The pop further down ends it.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* preSelect = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 10);
    preSelect->AddItem(new Halix::Label(this, Text("FIRST"), GetLink(FourCC("PreS"))), 0, kSizeHintFill,
                       kSizeHintStandard);
    mDoNothing = Radio(this, "DO NOTHING", "PreS");
    mInvert = Radio(this, "INVERT SELECTIONS", "PreS");
    mSelectAll = Radio(this, "SELECT ALL", "PreS");
    mDeselectAll = Radio(this, "DESELECT ALL", "PreS");
    for (Halix::PaneRadioButton* radio : {mDoNothing, mInvert, mSelectAll, mDeselectAll})
      preSelect->AddItem(radio, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(preSelect, 0);

    // The create methods also fill the pointers to the popups and entries. All three tabs and the
    // options group must exist before anything is selected below, as the message handler and
    // EnableOrDisableOptions use those pointers without testing them.
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    CreatePaintStylePane(tabs->AppendTabPane(Text("PAINT_STYLE")));
    CreateTransparencyPane(tabs->AppendTabPane(Text("TRANSPARENCY")));
    CreateObjectsPane(tabs->AppendTabPane(Text("OBJECTS")));
    // The tabs are the only item with a proportion of 1, so they take up the extra height while
    // the rows above and below keep theirs.
    box->AddItem(tabs, 1, kSizeHintFill, kSizeHintFill);
    box->AddItem(CreateOptionsGroup(), 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // A stored first action that none of the four stands for shows none selected.
    const int32_t preSelection = activity.mPreSelect.GetValue();
    if (!activity.mPreSelect.HasUnlistedValue()) {
      if (preSelection == static_cast<int32_t>(FourCC("SelA")))
        mSelectAll->Select();
      else if (preSelection == static_cast<int32_t>(FourCC("DesA")))
        mDeselectAll->Select();
      else if (preSelection == static_cast<int32_t>(FourCC("Invt")))
        mInvert->Select();
      else
        mDoNothing->Select();
    }
    (activity.SelectAtAll == 1 ? mSelect : mDeselect)->Select();
    // Value popups don't know the member they stand for, so their first selection is made here. A
    // popup added through ValuePopup needs an entry in this table and a matching case in
    // ListenToMessageSelf.
    for (const auto& [popup, value] : std::initializer_list<std::pair<HalixPopup*, int32_t>>{
           {mComparePopup, activity.mCompare.GetValue()},
           {mColorSpacePopup, activity.ImageColorSpace},
           {mPlacedTypePopup, activity.PlacedPicture},
           {mBlendModePopup, activity.BlendModeKind},
           {mTextModePopup, activity.TextMode},
           {mStrokesModePopup, activity.StrokesMode},
           {mOpacityModePopup, activity.OpacityMode}}) {
      // The lookup goes by stored value: a blend mode of 0 finds NORMAL, the third item. A value
      // that no item carries shows as no selection, and the member keeps it as long as the user
      // chooses nothing.
      const int item = popup->GetItem(static_cast<unsigned int>(value));
      popup->SelectItem(item >= 0 ? item : VelUI::VelUIPanePopup::kNoSelection);
    }
    // Comes last, when all controls exist and show their values.
    EnableOrDisableOptions();
  }

  ~SelectorActivityPane() override
  {
    // Listening ends before the children are deleted, so no message sent while they go can reach a
    // handler that uses pointers to them. The children are deleted here and not later, because the
    // models that some of them show are members of this class and are gone once its destructor has
    // finished.
    StopListening();
    DeleteChildren();
  }

  // Handles two kinds of message, a changed popup value and a hit button, and passes each message
  // on to the base class whether or not it was handled here.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("pvlu")) {
      // Turns the selected item into its stored value through the command id; with nothing
      // selected it gives 0.
      auto chosen = [](const HalixPopup* popup) {
        const int item = popup->GetSelectedItem();
        return item >= 0 ? static_cast<int32_t>(popup->GetCommandID(item)) : 0;
      };
      // Treated apart from the others because the comparison is kept in a popup model and not in a
      // plain integer.
      if (sender == mComparePopup) {
        mSelector.mCompare.SetSelection(chosen(mComparePopup));
      } else {
        // Finds the member that belongs to the sending popup. Popups built on a model of the
        // activity, such as the one for inside or outside, match no entry, and for them only the
        // enabling below is done.
        for (const auto& [popup, member] : std::initializer_list<std::pair<HalixPopup*, int32_t*>>{
               {mColorSpacePopup, &mSelector.ImageColorSpace},
               {mPlacedTypePopup, &mSelector.PlacedPicture},
               {mBlendModePopup, &mSelector.BlendModeKind},
               {mTextModePopup, &mSelector.TextMode},
               {mStrokesModePopup, &mSelector.StrokesMode},
               {mOpacityModePopup, &mSelector.OpacityMode}})
          if (sender == popup)
            *member = chosen(popup);
      }
      EnableOrDisableOptions();
    } else if (message == FourCC("phit")) {
      if (sender == mDoNothing || sender == mInvert || sender == mSelectAll || sender == mDeselectAll) {
        // Looks at the state of the buttons and not at which of them sent the message. "Invt" is
        // the remaining case once the other three are ruled out.
        const char* action = mDoNothing->IsSelected()   ? "None"
                             : mSelectAll->IsSelected() ? "SelA"
                             : mDeselectAll->IsSelected() ? "DesA"
                                                          : "Invt";
        mSelector.mPreSelect.SetSelection(FourCC(action));
      } else if (sender == mSelect || sender == mDeselect) {
        mSelector.SelectAtAll = mSelect->IsSelected() ? 1 : 0;
      } else if (sender == mMatching && mSelector.MatchPaint != 0 && mSelector.mPaintRows.GetNumberOfItems() == 0) {
        // Turning matching on with no rows starts the list with the four process colors over the
        // full range and without overprint. A list that already has a row is left alone. The test
        // reads MatchPaint, so it relies on the check box having written the member before its
        // message arrives.
        int index = 0;
        for (const char* name : {"Cyan", "Magenta", "Yellow", "Black"})
          mSelector.mPaintRows.InsertItem(
            index++, new MatchColorSeparationModel(VelSys::Uni16StringFromUTF8(name), 0.0, 100.0, false));
      }
      // Runs for every hit, as nearly any check box can enable or disable something else.
      EnableOrDisableOptions();
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // The pane's own models, each only when the user changed it: an unedited value stays exactly
  // as stored, even one that its conversion would not give back.
  void CommitChangesSelf() override
  {
    // Adding 0.5 before the cast rounds to the nearest step: 33.33 percent gives 8532.48, then
    // 8532.98, and is stored as 8532. That reads back as 33.328125 and shows as 33.33. This works
    // because the model's minimum is 0; a negative value would round the wrong way.
    if (mOpacity.GetValue() != mShownOpacity)
      mSelector.OpacityValue = static_cast<int32_t>(mOpacity.GetValue() * 256.0 + 0.5);
    if (mFontList.GetString() != mShownFontList)
      mSelector.mFontList.SetValue(VelSys::UTF8FromUni16String(mFontList.GetString()));
    if (mScreenName.GetString() != mShownScreenName)
      mSelector.mScreenName.SetValue(VelSys::UTF8FromUni16String(mScreenName.GetString()));
    if (mObjectName.GetString() != mShownObjectName)
      mSelector.mObjectName.SetValue(mObjectName.GetString());
    // What was just committed becomes the new point of comparison, so a further commit writes only
    // what has been edited since.
    mShownOpacity = mOpacity.GetValue();
    mShownFontList = mFontList.GetString();
    mShownScreenName = mScreenName.GetString();
    mShownObjectName = mObjectName.GetString();
  }

private:
  // The entries go before the pane's own models that they show.
  void DeleteChildren()
  {
    // A deleted pane leaves its parent, so the first child is always the next one.
    while (VelUI::VelUIPane* child = *VelUI::VelUISubPaneIterator(this, 0))
      delete child;
  }

  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

  // The box is given the member itself and needs no case in the handler to store its state. The
  // pane listens all the same, because the hit is what brings the enabling up to date.
  HalixCheckBox* Check(VelUI::VelUIPane* page, int32_t& member, const char* title, const char* key)
  {
    auto* box = new HalixCheckBox(page, member, Text(title), GetLink(FourCC(key)));
    box->AddListener(this);
    return box;
  }

  // Unlike a check box, a radio button gets no member. Its meaning exists only in
  // ListenToMessageSelf, which has to know each button by its pointer.
  Halix::PaneRadioButton* Radio(VelUI::VelUIPane* parent, const char* title, const char* key)
  {
    auto* radio = new Halix::PaneRadioButton(parent, Text(title), GetLink(FourCC(key)));
    radio->AddListener(this);
    return radio;
  }

  // The array is taken by reference, so its length is deduced and a table can grow without a count
  // to maintain. The popup comes back with its items but without a chosen one; the constructor
  // makes that choice later.
  template <std::size_t N>
  HalixPopup* ValuePopup(VelUI::VelUIPane* page, const PopupItem (&items)[N], const char* key)
  {
    auto* popup = new HalixPopup(page, GetLink(FourCC(key)));
    for (const PopupItem& item : items)
      popup->AddString(Text(item.label), static_cast<unsigned int>(item.value));
    popup->AddListener(this);
    return popup;
  }

  // Each pair holds a pane and its share of the spare width: 0 keeps the pane at its own size, and
  // a 1 lets it stretch.
  static VelUI::VelUIBoxLayout* Row(std::initializer_list<std::pair<VelUI::VelUIPane*, unsigned int>> items)
  {
    auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    for (const auto& [pane, proportion] : items)
      row->AddItem(pane, proportion, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    return row;
  }

  // The controls write into the activity through references taken here. Only those that the pane
  // has to reach again later are kept in members.
  void CreatePaintStylePane(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    SelectorActivity& a = mSelector;
    auto* grid = new VelUI::VelUIGridLayout(2, 9, 5, 5);
    grid->SetColumnProportion(0, 0);
    // The row with the list of paints is the one that grows with the tab.
    grid->SetRowProportion(3, 1);
    grid->SetItem(0, 0, new Halix::Label(page, Text("FLATS"), GetLink(FourCC("Flat"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 0, Check(page, a.SelectFlatPaint, "SELECT", "Flat"), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1,
                  Row({{Check(page, a.SelectRegistrationColor, "REGISTRATION COLOR", "Regi"), 0},
                       {Check(page, a.SelectRegistrationColorCandidates, "REGISTRATION COLOR CANDIDATE", "RegC"), 1}}));
    grid->SetItem(0, 2, new Halix::Label(page, Text("GRADATIONS"), nullptr), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 2,
                  Row({{Check(page, a.SelectLinearGradations, "LINEAR", "LinG"), 0},
                       {Check(page, a.SelectCircularGradations, "CIRCULAR", "CirG"), 0},
                       {Check(page, a.SelectMultistepGradations, "MULTISTEP", "MulG"), 0}}));
    // Kept in a member for two reasons: its hit may fill the empty paint list, and its enabled
    // state decides whether the list can be used.
    mMatching = Check(page, a.MatchPaint, "MATCHING", "MatP");
    grid->SetItem(0, 3, mMatching, kSizeHintFill, kSizeHintStandard);
    // Edits the activity's paint rows in place, the same model that MatchSeparationList saves.
    mMatchColor = new Halix::MatchColorPane(page, a.mPaintRows, GetLink(FourCC("MatL")), true);
    grid->SetItem(1, 3, mMatchColor, kSizeHintFill, kSizeHintFill);
    grid->SetItem(0, 4, new Halix::Label(page, Text("PICTURES"), nullptr), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 4,
                  Row({{Check(page, a.SelectPictures, "PLACED", "Pict"), 0},
                       {Check(page, a.SelectMappedPictures, "MAPPED", "MapP"), 0}}));
    grid->SetItem(1, 5, Check(page, a.SelectPatterns, "PATTERN", "Patt"), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 6, new Halix::Label(page, Text("IMAGES"), nullptr), kSizeHintFill, kSizeHintStandard);
    mPlacedTypePopup = ValuePopup(page, kPlacedTypes, "PlPi");
    grid->SetItem(1, 6, Row({{Check(page, a.SelectPlaced, "TYPE", "Plac"), 0}, {mPlacedTypePopup, 1}}));
    mColorSpacePopup = ValuePopup(page, kColorSpaces, "ImaK");
    grid->SetItem(1, 7, Row({{Check(page, a.SelectImages, "COLOR", "Imag"), 0}, {mColorSpacePopup, 1}}));
    page->SetLayout(grid);
  }

  // Besides the criteria for transparency, this tab also holds the one for overprint.
  void CreateTransparencyPane(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    SelectorActivity& a = mSelector;
    auto* grid = new VelUI::VelUIGridLayout(4, 7, 5, 5);
    // Column 2 is left out on purpose of the layout: it holds the opacity entry and keeps its
    // default proportion.
    for (unsigned int column : {0u, 1u, 3u})
      grid->SetColumnProportion(column, 0);
    grid->SetItem(0, 0, Check(page, a.SelectByBlendMode, "BLENDMODE", "SeBM"), kSizeHintFill, kSizeHintStandard);
    mBlendModePopup = ValuePopup(page, kBlendModes, "SBmK");
    grid->SetItem(1, 0, mBlendModePopup, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 1, Check(page, a.SelectByOpacity, "OPACITY", "SOpa"), kSizeHintFill, kSizeHintStandard);
    mOpacityModePopup = ValuePopup(page, kOpacityModes, "SOpM");
    grid->SetItem(1, 1, mOpacityModePopup, kSizeHintFill, kSizeHintStandard);
    // Shows the pane's own percent model and not OpacityValue, which counts in steps of 1/256
    // percent and is updated on commit.
    mOpacityEntry = new Halix::DoubleEditEntry(page, mOpacity, GetLink(FourCC("SOpU")), 2);
    mOpacityEntry->SetConvertor(new OpacityConvertor);
    mOpacityEntry->AddListener(this);
    grid->SetItem(2, 1, mOpacityEntry, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 2, Check(page, a.SelectSoftMasks, "OPACITY_MASKS", "SSMa"), kSizeHintFill, kSizeHintStandard);
    // The range is given as first and last column, then first and last row, so this title spans
    // columns 0 and 1 of row 3.
    grid->SetItemOnRange(0, 1, 3, 3, Check(page, a.SelectTransparentObjects, "OBJECTS_WITH_TRANSPARENCY", "STOb"),
                         kSizeHintFill, kSizeHintStandard);
    grid->SetItemOnRange(0, 1, 4, 4, Check(page, a.SelectTransparentGroups, "GROUPS_WITH_TRANSPARENCY", "STGr"),
                         kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 5, Check(page, a.SelectOverprint, "OVERPRINTS", "OvPr"), kSizeHintFill, kSizeHintStandard);
    page->SetLayout(grid);
  }

  // Column 0 holds the check boxes that switch a criterion on, and the columns beside it hold the
  // details for it, which EnableOrDisableOptions turns on and off with the box.
  void CreateObjectsPane(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    SelectorActivity& a = mSelector;
    auto* grid = new VelUI::VelUIGridLayout(3, 11, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    auto cell = [&grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    // For entries without a mode popup, which may use both detail columns.
    auto wide = [&grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(1, 2, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };

    cell(0, 0, Check(page, a.SelectText, "TEXT", "Text"));
    mTextModePopup = ValuePopup(page, kTextModes, "TexM");
    cell(1, 0, mTextModePopup);
    // Edits TextSize directly, so unlike the font and screen names beside it the size doesn't wait
    // for a commit.
    mTextSize = new TextUnitEdit(page, a.TextSize, GetLink(FourCC("TexU")));
    mTextSize->AddListener(this);
    grid->SetItem(2, 0, Row({{mTextSize, 1}, {Check(page, a.SelectVectorizedText, "VECTORIZED TEXT", "VTex"), 0}}));

    cell(0, 1, Check(page, a.SelectFonts, "FONT_NAME", "Font"));
    // This entry and those for the screen name and object name are tied to models of the pane.
    // They have to be deleted before those models, which the destructor sees to.
    mFontEntry = new Halix::StringEditEntry(page, mFontList, GetLink(FourCC("FonL")));
    mFontEntry->AddListener(this);
    wide(1, mFontEntry);
    cell(0, 2, Check(page, a.SelectScreens, "SCREEN_NAME", "Scre"));
    mScreenEntry = new Halix::StringEditEntry(page, mScreenName, GetLink(FourCC("ScNa")));
    mScreenEntry->AddListener(this);
    wide(2, mScreenEntry);

    cell(0, 3, Check(page, a.SelectByName, "OBJECT NAME", "ObNa"));
    // Built on the activity's own choice model, which makes an entry in the value popup tables
    // unnecessary. The same goes for the popups for the CAD line type, inside or outside, and the
    // page box.
    mNameModePopup = new HalixPopup(page, a.NameMatchMode, {Text("IS"), Text("CONTAINS")}, GetLink(FourCC("ObNM")));
    cell(1, 3, mNameModePopup);
    mNameEntry = new Halix::StringEditEntry(page, mObjectName, GetLink(FourCC("ONam")));
    mNameEntry->AddListener(this);
    cell(2, 3, mNameEntry);

    cell(0, 4, Check(page, a.SelectStrokes, "STROKES", "Stro"));
    mStrokesModePopup = ValuePopup(page, kStrokesModes, "StrM");
    cell(1, 4, mStrokesModePopup);
    mStrokeWidth = new UnitDistanceEdit(page, a.StrokeWidth, GetLink(FourCC("StrU")), false);
    cell(2, 4, mStrokeWidth);

    cell(0, 5, Check(page, a.SelectCADLines, "CAD LINES", "SCAD"));
    mCADTypePopup = new HalixPopup(page, a.CADLineType, GetLink(FourCC("SCAT")));
    // The cell spans two columns and would stretch the popup; the alignment layout keeps it at its
    // standard width on the left.
    grid->SetItemOnRange(1, 2, 5, 5,
                         new VelUI::VelUILeftAlignLayout(mCADTypePopup, 0, kSizeHintStandard, kSizeHintStandard));

    cell(0, 6, Check(page, a.SelectTraps, "TRAPS", "Trap"));
    cell(1, 6, Check(page, a.SelectBarcodes, "BARCODES", "Barc"));
    cell(2, 6, Check(page, a.SelectThinPartFixes, "THIN PART FIXES", "Thin"));
    cell(0, 7, Check(page, a.SelectSlices, "SLICES", "Slic"));
    cell(1, 7, Check(page, a.SelectOpenPaths, "OPEN_PATHS", "Open"));
    cell(0, 8, Check(page, a.SelectBlends, "BLENDS", "Blen"));
    cell(1, 8, Check(page, a.SelectLinks, "LINKS", "Link"));

    cell(0, 9, Check(page, a.UsePageBox, "OBJECTS", "SPgB"));
    mInsidePopup = new HalixPopup(page, a.InOrOutside, GetLink(FourCC("SPgM")));
    mInsidePopup->AddListener(this);
    cell(1, 9, mInsidePopup);
    mBoxPopup = new BoxPopupMenu(page, a.PageBox, GetLink(FourCC("SPBx")), 0);
    mBoxPopup->AddListener(this);
    cell(2, 9, mBoxPopup);

    cell(0, 10, Check(page, a.SelectLayers, "LAYERS", "SLay"));
    mMatchLayer = new Halix::MatchLayerPane(page, a.mLayerRows, GetLink(FourCC("SLaL")));
    // Fills its cell in both directions, since it shows a list and not a single line.
    grid->SetItemOnRange(1, 2, 10, 10, mMatchLayer, kSizeHintFill, kSizeHintFill);
    page->SetLayout(grid);
  }

  // Builds the group below the tabs: what to do with the objects found, and the condition on their
  // number. The caller adds the returned group to the layout.
  VelUI::VelUIPaneLabelledGroup* CreateOptionsGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Uni16String());
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* selectRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 10);
    mSelect = Radio(group, "SELECT", "selM");
    mDeselect = Radio(group, "DESELECT", "selM");
    selectRow->AddItem(mSelect, 0, kSizeHintFill, kSizeHintStandard);
    selectRow->AddItem(mDeselect, 0, kSizeHintFill, kSizeHintStandard);
    selectRow->AddItem(Check(group, mSelector.SelectInCurrentSelection, "WITHIN_SELECTIONS", "sInS"), 0,
                       kSizeHintFill, kSizeHintStandard);
    box->AddItem(selectRow, 1);
    auto* failRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    failRow->AddItem(Check(group, mSelector.mFailOn, "FAIL_IF_NUMBER_OF_SELECTIONS", "Fail"), 0, kSizeHintFill,
                     kSizeHintStandard);
    mComparePopup = ValuePopup(group, kCompareOptions, "Comp");
    failRow->AddItem(mComparePopup, 0, kSizeHintFill, kSizeHintStandard);
    // Works directly on the activity's count, whose minimum of 0 was set in the activity's
    // constructor.
    mCountEntry = new Halix::IntegerEditEntry(group, mSelector.mNumberOfSelections, GetLink(FourCC("NumS")));
    mCountEntry->SetPrototypeText(std::string("123456"));
    mCountEntry->AddListener(this);
    failRow->AddItem(mCountEntry, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(failRow, 1);
    group->SetLayout(box);
    return group;
  }

  // Derives every state from the activity and not from the message that led here, so it can be
  // called at any time after the controls exist and gives the same result when called twice. It
  // disables controls but never changes a stored value.
  void EnableOrDisableOptions()
  {
    const SelectorActivity& a = mSelector;
    mTextModePopup->SetEnabled(a.SelectText != 0);
    mStrokesModePopup->SetEnabled(a.SelectStrokes != 0);
    mCADTypePopup->SetEnabled(a.SelectCADLines != 0);
    // A size matters only when text is a criterion and the mode compares sizes. With text on and
    // the mode at 0, "ALL", the mode popup is enabled and this edit is not.
    mTextSize->SetEnabled(a.TextMode != 0 && a.SelectText != 0);
    mStrokeWidth->SetEnabled(a.StrokesMode != 0 && a.SelectStrokes != 0);
    mFontEntry->SetEnabled(a.SelectFonts != 0);
    mScreenEntry->SetEnabled(a.SelectScreens != 0);
    mNameModePopup->SetEnabled(a.SelectByName != 0);
    mNameEntry->SetEnabled(a.SelectByName != 0);
    mPlacedTypePopup->SetEnabled(a.SelectPlaced != 0);
    mColorSpacePopup->SetEnabled(a.SelectImages != 0);
    mBlendModePopup->SetEnabled(a.SelectByBlendMode != 0);
    mOpacityModePopup->SetEnabled(a.SelectByOpacity != 0);
    mOpacityEntry->SetEnabled(a.SelectByOpacity != 0);
    mComparePopup->SetEnabled(a.mFailOn != 0);
    mCountEntry->SetEnabled(a.mFailOn != 0);
    // Matching by color applies to flat paint and gradations, so one of these four criteria is
    // enough to offer it.
    mMatching->SetEnabled(a.SelectFlatPaint != 0 || a.SelectLinearGradations != 0 ||
                          a.SelectCircularGradations != 0 || a.SelectMultistepGradations != 0);
    // Has to follow the line above, as it asks for the state just set there. If matching is on and
    // the last of the four criteria is switched off, the list is disabled although MatchPaint
    // stays 1, and its rows are still there when a criterion comes back.
    mMatchColor->SetEnabled(a.MatchPaint != 0 && mMatching->IsEnabled());
    mMatchLayer->SetEnabled(a.SelectLayers != 0);
    mInsidePopup->SetEnabled(a.UsePageBox != 0);
    mBoxPopup->SetEnabled(a.UsePageBox != 0);
  }

  // The activity being edited; it must outlive the pane, which holds only this reference.
  SelectorActivity& mSelector;
  // Opacity in percent from 0 to 100, as shown. It and the three texts below are working copies.
  StepKernel::DoubleProperty mOpacity;
  StepKernel::StringDataEntry mFontList;
  StepKernel::StringDataEntry mScreenName;
  StepKernel::StringDataEntry mObjectName;
  // The working copies as they were when the pane opened or last committed. A difference from them
  // is what marks an edit.
  double mShownOpacity = 0;
  Uni16String mShownFontList;
  Uni16String mShownScreenName;
  Uni16String mShownObjectName;

  // The pointers from here on refer to child panes and don't own them: DeleteChildren removes the
  // children through the pane tree, so none of these may be deleted separately.
  Halix::PaneRadioButton* mDoNothing = nullptr;
  Halix::PaneRadioButton* mInvert = nullptr;
  Halix::PaneRadioButton* mSelectAll = nullptr;
  Halix::PaneRadioButton* mDeselectAll = nullptr;
  Halix::PaneRadioButton* mSelect = nullptr;
  Halix::PaneRadioButton* mDeselect = nullptr;
  HalixCheckBox* mMatching = nullptr;
  Halix::MatchColorPane* mMatchColor = nullptr;
  Halix::MatchLayerPane* mMatchLayer = nullptr;
  HalixPopup* mPlacedTypePopup = nullptr;
  HalixPopup* mColorSpacePopup = nullptr;
  HalixPopup* mBlendModePopup = nullptr;
  HalixPopup* mOpacityModePopup = nullptr;
  HalixPopup* mTextModePopup = nullptr;
  HalixPopup* mStrokesModePopup = nullptr;
  HalixPopup* mComparePopup = nullptr;
  HalixPopup* mNameModePopup = nullptr;
  HalixPopup* mCADTypePopup = nullptr;
  HalixPopup* mInsidePopup = nullptr;
  BoxPopupMenu* mBoxPopup = nullptr;
  Halix::DoubleEditEntry* mOpacityEntry = nullptr;
  Halix::StringEditEntry* mFontEntry = nullptr;
  Halix::StringEditEntry* mScreenEntry = nullptr;
  Halix::StringEditEntry* mNameEntry = nullptr;
  TextUnitEdit* mTextSize = nullptr;
  UnitDistanceEdit* mStrokeWidth = nullptr;
  Halix::IntegerEditEntry* mCountEntry = nullptr;
};

// Defined after the pane class because creating the object needs its complete type; the activity's
// declaration only names it.
VelUI::VelUIPane* SelectorActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new SelectorActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Lies outside the namespace and is the one function here with a global name. It registers the
// class as a type, without creating an activity of its own here.
void SelectorActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SelectorActivity>();
}
