/*
 * Stores the screening settings of a step and builds the pane that edits them. The activity owns
 * the values and registers the address of each under a four-character key; its angle list is at
 * once the list model on screen and the property saved as records. Widgets work directly on the
 * activity's members, except that the ruling and the angle cells edit copies: the ruling goes back
 * on commit, an angle as soon as it changes. Teardown order matters, because child widgets show
 * models that belong to the pane or cell around them, so the children have to go first.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/RowItemIds.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/ColorWithTextRenderer.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sModifyScreenSeparation;
// The two keys are the ones SeparationList writes and looks up in its records, so a key changed
// here has to change in both of its methods as well. The row with a zero key and a null name
// closes the table.
const VelGen::PreferenceEntry sScreenAngleDescriptions[] = {
  {-1, 18, &sModifyScreenSeparation, FourCC("Sepn"), "SeparationName"},
  {-1, 2, nullptr, FourCC("SAng"), "ScreeningAngle"},
  {0, 5, nullptr, 0, nullptr},
};

// "Circular 2" (13) stands before the lock shapes 7 to 12.
const int32_t sDotShapeTable[] = {0, 1, 2, 3, 4, 5, 6, 13, 7, 8, 9, 10, 11, 12, 99};
// Runs parallel to sDotShapeTable: index 7 pairs "Circular 2" with 13, index 8 pairs "Circular
// Lock" with 7, and index 14 pairs "Custom" with 99. The popup titles in
// CreatePostScriptScreeningGroup follow the same order, so a new shape needs its code, name and
// title at the same index in all three.
const char* const sDotShapeDescriptions[] = {
  " ",           "Circular",        "Elliptical",   "Diamond",   "Line",       "Helio",        "Helio 2", "Circular 2",
  "Circular Lock", "Elliptical Lock", "Diamond Lock", "Line Lock", "Helio Lock", "Helio 2 Lock", "Custom",  nullptr};

} // namespace

// One row of the angle list: a separation and its screen angle. The process colours are
// spelt one way and carry a swatch colour.
class ScreenAngleModel : public VelUI::VelUIStringModel {
public:
  // Reads a swatch of its own only for a process colour, which SetName gives.
  class ColorConvertor : public PanelKitLib::ColorConvertor {
  public:
    VelUI::VelUIRGBColor GetColor(const VelUI::VelUIModel& model) const override
    {
      const auto* row = dynamic_cast<const ScreenAngleModel*>(&model);
      if (row == nullptr)
        return VelUI::VelUIRGBColor();
      // Scales 0 to 255 down to 0 to 1, so magenta's 255, 0, 255 becomes 1, 0, 1. The divisor is a
      // double because integer division would turn each value below 255 into 0.
      return VelUI::VelUIRGBColor(static_cast<float>(row->mRed / 255.0), static_cast<float>(row->mGreen / 255.0),
                                  static_cast<float>(row->mBlue / 255.0));
    }
    // Goes by the flag and not by the colour values, since black is 0, 0, 0 and still has a
    // swatch. A model of another type has none.
    bool HasColor(const VelUI::VelUIModel& model) const override
    {
      const auto* row = dynamic_cast<const ScreenAngleModel*>(&model);
      return row != nullptr && row->mHasColor;
    }
  };

  ScreenAngleModel(const std::string& name, float angle, int red, int green, int blue, bool hasColor)
    : mHasColor(hasColor), mRed(red), mGreen(green), mBlue(blue), mAngle(angle)
  {
    // Runs after the initialisers, so the name has the last word on the swatch: "c" passed with 0,
    // 0, 0 and false becomes "Cyan" with 0, 255, 255 and the flag set.
    SetName(name);
  }

  // The short and lower-case forms of a process colour become its full name, which sets the
  // swatch; any other name clears the swatch flag and keeps the colour values. Always
  // announces a change.
  void SetName(const std::string& name)
  {
    // The first form is the spelling that is kept; the other three are accepted as input and
    // replaced by it.
    struct ProcessColor {
      std::string_view forms[4];
      int red, green, blue;
    };
    static constexpr ProcessColor kProcessColors[] = {
      {{"Cyan", "cyan", "c", "C"}, 0, 255, 255},
      {{"Magenta", "magenta", "m", "M"}, 255, 0, 255},
      {{"Yellow", "yellow", "y", "Y"}, 255, 255, 0},
      {{"Black", "black", "b", "B"}, 0, 0, 0},
    };
    mName = name;
    // Begins with the plain case, so renaming a "Cyan" row to a spot colour drops the swatch
    // unless a match below sets it again.
    mHasColor = false;
    for (const ProcessColor& color : kProcessColors) {
      // The match is exact and case sensitive: "m" becomes "Magenta", but "CYAN" stays as typed
      // without a swatch. Black answers to "b" and "B", not to "k".
      if (std::find(std::begin(color.forms), std::end(color.forms), name) != std::end(color.forms)) {
        mName = std::string(color.forms[0]);
        mHasColor = true;
        mRed = color.red;
        mGreen = color.green;
        mBlue = color.blue;
        break;
      }
    }
    // Sent once name, flag and colours agree, so a listener that reads the row on this message
    // sees its final state.
    NotifyModelChanged();
  }

  const std::string& GetName() const { return mName; }
  Uni16String GetString() const override { return VelSys::Uni16StringFromUTF8(mName); }
  // Text set through the string model takes the same path as a stored name, so entering "y" leaves
  // "Yellow" in the row.
  void SetString(const Uni16String& text) override { SetName(VelSys::UTF8FromUni16String(text)); }
  float GetAngle() const { return mAngle; }
  // Written by the angle cell without a change message.
  void SetAngle(float angle) { mAngle = angle; }
  bool HasColor() const { return mHasColor; }

private:
  // Kept as UTF-8, the form that is saved; GetString and SetString convert at the border to the
  // user interface.
  std::string mName;
  bool mHasColor;
  int mRed;
  int mGreen;
  int mBlue;
  float mAngle;
};

namespace {

// Deletes the pane's children before the models of its own that they show.
void DeleteChildren(VelUI::VelUIPane& pane)
{
  // A deleted pane leaves its parent, so the first child is always the next one.
  while (VelUI::VelUIPane* child = *VelUI::VelUISubPaneIterator(&pane, 0))
    delete child;
}

} // namespace

// The angle cell: an edit field over a copy of the shown row's angle, which it writes back into
// the row as the user changes it. The row sends nothing then, so the cell marks the step
// changed itself.
class ScreenAnglePane : public VelUI::VelUIPaneContaining {
public:
  ScreenAnglePane(VelUI::VelUIPane* parent, StepKernel::Activity& activity)
    : VelUI::VelUIPaneContaining(parent, 0), mActivity(activity)
  {
    // Zero is the lower bound, so negative angles fall outside the range. The upper bound is just
    // a very large number; nothing here wraps an angle at 360.
    mAngle.SetMaximumValue(1e9);
    mAngle.SetMinimumValue(0);
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 5);
    box->AddItem(new Halix::DoubleEditEntry(this, mAngle, nullptr, 2), 1, VelUI::kSizeHintFill,
                 VelUI::kSizeHintStandard);
    SetLayout(box);
    // Subscribed last, so setting the range and building the field send nothing to this cell.
    mAngle.AddListener(this);
  }

  ~ScreenAnglePane() override
  {
    // Messages stop first, so deleting the edit field cannot call back into a cell that is being
    // destroyed. The field then goes while mAngle still exists; left to the base class destructor
    // it would outlast mAngle, which it refers to.
    StopListening();
    DeleteChildren(*this);
  }

  // Ties the cell to another row, or to none for null. With no row the field keeps its last
  // number, but edits to it go nowhere, because the listener checks mRow.
  void SetRow(ScreenAngleModel* row)
  {
    // Has to come before mRow is replaced, while the old row can still be reached. When the same
    // row is set again, removing and adding leaves a single registration.
    if (mRow != nullptr)
      mRow->RemoveListener(this);
    mRow = row;
    if (mRow != nullptr) {
      mRow->AddListener(this); // to forget a row that is deleted while the cell stays
      // SetValue makes mAngle announce a change just as typing does. The flag marks that message
      // as the cell's own, so merely showing a row cannot write to it or mark the step changed.
      mShowing = true;
      mAngle.SetValue(mRow->GetAngle());
      mShowing = false;
    }
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The row is being deleted. Dropping the pointer keeps a later edit, or the RemoveListener
    // call in SetRow, from touching freed memory.
    if (sender == mRow && message == VelSys::FourCC("modd"))
      mRow = nullptr;
    if (sender == &mAngle && message == StepKernel::kModelChangedMessage && mRow != nullptr && !mShowing) {
      // Narrowed before the comparison because the row holds a float. A typed 0.1 is a different
      // number as a double than as a float, so comparing at double precision would see a change
      // where the row already holds the nearest float.
      const auto angle = static_cast<float>(mAngle.GetValue());
      if (angle != mRow->GetAngle()) {
        mRow->SetAngle(angle);
        mActivity.SetActivityDirty(true);
      }
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

private:
  StepKernel::Activity& mActivity;
  // Not owned. Null until the first SetRow and again once the row has announced its deletion.
  ScreenAngleModel* mRow = nullptr;
  StepKernel::DoubleProperty mAngle;
  bool mShowing = false;
};

// Gives the angle column its cells. CreatePane makes a cell without a row and UpdatePane assigns
// one, so the same cell can serve different rows in turn. The activity is kept just to be handed
// to the cells, which mark it changed.
class ScreenAngleRenderer : public VelUI::VelUIModelRenderer {
public:
  explicit ScreenAngleRenderer(StepKernel::Activity& activity) : mActivity(activity) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new ScreenAnglePane(parent, mActivity); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    // A model that is not a ScreenAngleModel arrives in SetRow as null, which detaches the cell
    // instead of leaving it on its former row.
    if (auto* cell = dynamic_cast<ScreenAnglePane*>(&pane))
      cell->SetRow(dynamic_cast<ScreenAngleModel*>(model));
  }

private:
  StepKernel::Activity& mActivity;
};

// The parameter list and the pane both work on the members below by address, so the members have
// to stay in place for as long as either is in use.
class ModifyScreenActivity : public ProcessorActivity {
public:
  // The screen angle of each listed separation. A record lacking its name or its angle is
  // left out when read.
  class SeparationList : public VelUI::VelUIDefaultListModel, public StepKernel::ListProperty {
  public:
    SeparationList() : StepKernel::ListProperty(sScreenAngleDescriptions) {}

    // The list model's, not the stored value's.
    using VelUI::VelUIDefaultListModel::GetItem;

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      PWSList list;
      for (int i = 0; i < GetNumberOfItems(); ++i) {
        // The cast is unchecked, so this list may hold nothing but ScreenAngleModel rows, which is
        // what ReadFromPWSDatum and the pane's add handler put in.
        const auto& row = static_cast<const ScreenAngleModel&>(*GetItem(i));
        PWSRecord record;
        record.SetKey(FourCC("Sepn"), PWSDatum(row.GetName()));
        // Widening a float to a double is exact, so narrowing it again on reading gives back the
        // same angle.
        record.SetKey(FourCC("SAng"), PWSDatum(static_cast<double>(row.GetAngle())));
        // Hands back the id that ReadFromPWSDatum noted for this row, so a record keeps its id
        // through loading and saving even when the user has moved the row.
        record.SetItemId(mItemIds.Get(row));
        list.AppendItem(record);
      }
      datum = list;
    }

    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      // Clearing and refilling count as one action on the list model. The pair must stay balanced,
      // which is why the lambda skips a bad record by returning from itself and not from this
      // method.
      BeginAction();
      Clear();
      ForEachStoredRecord(datum, [this](const PWSRecord& record) {
        const PWSDatum* name = record.GetKey(FourCC("Sepn"));
        const PWSDatum* angle = record.GetKey(FourCC("SAng"));
        if (!name || !angle)
          return;
        // The zeros and false are mere starting values, as the constructor derives the swatch from
        // the name. A stored "c" therefore loads as "Cyan" and is saved under that name next time.
        auto* row = new ScreenAngleModel(name->GetString(), static_cast<float>(angle->GetDouble()), 0, 0, 0, false);
        mItemIds.Set(*row, record.GetItemId());
        PushBackItem(row);
      });
      EndAction();
    }

  private:
    RowItemIds mItemIds;
  };

  ModifyScreenActivity()
    : ProcessorActivity(FourCC("MScr"), "ModifyScreen", 0x80), mDotShape(0, sDotShapeTable, sDotShapeDescriptions)
  {
    // Each parameter points at a member. The pane passes the same keys to GetLink, so a key
    // changed here has to change there too.
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ScNa"), &mScreenName, "ScreenName"));
    parameters.push_back(new ActivityParameter(9, FourCC("Psds"), &mDotShape, "DotShape"));
    parameters.push_back(new ActivityParameter(18, FourCC("Cust"), &mDotCode, "DotCode"));
    parameters.push_back(new ActivityParameter(3, FourCC("Freq"), &mRuling, "Ruling"));
    parameters.push_back(new ActivityParameter(18, FourCC("NScA"), &mAngles, "ScreeningAngles"));
    parameters.push_back(new ActivityParameter(14, FourCC("Uset"), &mUseScreeningSet, "UseScreeningSet"));
    parameters.push_back(new ActivityParameter(18, FourCC("Sset"), &mScreeningSet, "ScreeningSet"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Puts back the values of a fresh step. Ruling, screening set flag and apply-on repeat the
  // initialisers of the members, so change both places together.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mDotCode.SetString(Uni16String());
    mDotShape.SetSelection(0);
    mRuling = 0;
    mScreenName.SetString(Uni16String());
    mUseScreeningSet = 0;
    mScreeningSet.Reset();
    mAngles.Clear();
    mApplyOnAll = 1;
  }

private:
  // Nested so that it may reach the activity's private members, and defined further down, after
  // the activity is complete.
  class ModifyScreenActivityPane;

  SeparationList mAngles;
  StepKernel::StringDataEntry mScreenName;
  StepKernel::StringDataEntry mDotCode;
  float mRuling = 0;
  VelGen::PopupDataModel mDotShape;
  int32_t mUseScreeningSet = 0;
  StepKernel::FileProperty mScreeningSet;
  int32_t mApplyOnAll = 1;
};

// A named screen, a screening set from the server, or PostScript screening (dot shape, code,
// ruling and an angle per separation), and the apply-on choice. The ruling is edited in a copy
// that the commit writes back; everything else is written at once.
class ModifyScreenActivity::ModifyScreenActivityPane : public Halix::ActivityPane {
public:
  ModifyScreenActivityPane(VelUI::VelUIPane* parent, ModifyScreenActivity& activity,
                           const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mScreen(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Raised before CreatePostScriptScreeningGroup puts the stored ruling into the property, so
    // that a large ruling lies within the range by then.
    mRuling.SetMaximumValue(1e9);
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto table = [](const char* key) {
      return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
    };
    auto* grid = new VelUI::VelUIGridLayout(2, 5, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // The one row with a share of the spare height. It holds the PostScript group, whose angle
    // list in turn takes the extra space.
    grid->SetRowProportion(3, 1);
    grid->SetItem(0, 0, new Halix::Label(this, text("SCREEN"), GetLink(FourCC("ScNa"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 0, new Halix::StringEditEntry(this, activity.mScreenName, GetLink(FourCC("ScNa"))),
                  kSizeHintFill, kSizeHintStandard);
    // Linked to the screening set itself, as the path below it is.
    mUseSet = new HalixCheckBox(this, activity.mUseScreeningSet, text("USE_SCREENING_SET"), GetLink(FourCC("Sset")));
    mUseSet->AddListener(this);
    grid->SetItem(0, 1, mUseSet, kSizeHintFill, kSizeHintStandard);
    mSet = new HalixRemoteEditPath(this, activity.mScreeningSet, GetLink(FourCC("Sset")), kSelectFile);
    mSet->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    mSet->SetMessage(table("SELECT SCREENING SET"));
    // The numbers are first and last column, then first and last row: the path fills both columns
    // of row 2, the group below both columns of row 3.
    grid->SetItemOnRange(0, 1, 2, 2, mSet, kSizeHintFill, kSizeHintStandard);
    grid->SetItemOnRange(0, 1, 3, 3, CreatePostScriptScreeningGroup(this), kSizeHintFill, kSizeHintFill);
    grid->SetItem(0, 4, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 4, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    // The widget mAngles exists only since the group was created above. The rows it now shows
    // remain the activity's, hence the detaching in the destructor.
    mAngles->SetListModel(&activity.mAngles);
    SetLayout(grid);
    // No click has been reported yet, so the enabled states have to be set once from the stored
    // flag. Needs both mSet and mPostScript.
    UpdateScreeningSet();
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }

  ~ModifyScreenActivityPane() override
  {
    StopListening();
    // The list model belongs to the activity, so it is taken off the widget before the widget is
    // deleted. The children then go before mRuling, which the ruling field edits.
    mAngles->SetListModel(nullptr);
    DeleteChildren(*this);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Relies on the check box having written mUseScreeningSet before it reports the click. The
    // message still goes on to the base class, unlike the add message, which ends here.
    if (sender == mUseSet && message == FourCC("phit")) {
      UpdateScreeningSet();
    } else if (sender == mAngles && message == Halix::kDynamicListAddMessage) {
      const Uni16String name =
        VelSys::Localization::GetString("ROSP/wind/SEPARATION", "PagoraProcessorUI", std::string());
      mScreen.mAngles.PushBackItem(new ScreenAngleModel(VelSys::UTF8FromUni16String(name), 45, 0, 0, 0, false));
      return true;
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Only a ruling the user changed: the float it came from stays as stored otherwise.
  void CommitChangesSelf() override
  {
    // Both sides are values of the property itself, so opening the pane and committing without an
    // edit leaves the stored float alone.
    if (mRuling.GetValue() != mShownRuling)
      mScreen.mRuling = static_cast<float>(mRuling.GetValue());
    // Moves the reference along with each commit. After 133 is changed to 150 and committed, going
    // back to 133 differs from 150 and is written; against the first value it would pass for
    // unchanged.
    mShownRuling = mRuling.GetValue();
  }

private:
  VelUI::VelUIPaneLabelledGroup* CreatePostScriptScreeningGroup(VelUI::VelUIPane* parent)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    mPostScript = new VelUI::VelUIPaneLabelledGroup(parent, 0, text("POSTSCRIPT_SCREENING"));
    // The blank title stands for code 0, so the 15 titles line up with sDotShapeTable index by
    // index.
    std::vector<Uni16String> titles{VelSys::Uni16StringFromUTF8(" ")};
    for (const char* key : {"CIRCULAR", "ELLIPTICAL", "DIAMOND", "LINE", "HELIO", "HELIO2", "CIRCULAR2",
                            "CIRCULAR_LOCK", "ELLIPTICAL_LOCK", "DIAMOND_LOCK", "LINE_LOCK", "HELIO_LOCK",
                            "HELIO2_LOCK", "CUSTOM"})
      titles.push_back(text(key));
    mRuling.SetMinimumValue(0);
    mRuling.SetValue(mScreen.mRuling);
    // Read back from the property and not taken from the stored float, so anything SetValue does
    // to the number is not mistaken for an edit.
    mShownRuling = mRuling.GetValue();

    auto* rulingRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    rulingRow->AddItem(new Halix::DoubleEditEntry(mPostScript, mRuling, GetLink(FourCC("Freq")), 2), 1,
                       kSizeHintFill, kSizeHintStandard);
    rulingRow->AddItem(new VelUI::VelUIPaneStaticText(mPostScript, 0, text("LPI"), VelUI::kTextAlignLeft), 0,
                       kSizeHintFill, kSizeHintStandard);

    mAngles = new Halix::DynamicListPane(mPostScript, true, GetLink(FourCC("NScA")));
    mAngles->AddListener(this);
    Halix::PaneListView& view = *mAngles->GetListView();
    // Lets the user reorder rows by dragging; SaveToPWSDatum writes them in the resulting order.
    view.SetInnerDragAndDropEnabled(true);
    view.SetAcceptDrops(true);
    view.SetNumberOfColumns(2);
    view.SetShowHeader(true);
    view.SetColumnName(0, text("SEPARATION"));
    view.SetColumnName(1, text("ANGLE"));
    // The rows keep the user's order.
    view.SetColumnSelectable(0, false);
    view.SetColumnSelectable(1, false);
    // The swatch comes from the ColorConvertor. The text needs no convertor of its own, because
    // the row is itself a string model.
    view.SetRenderer(0, new PanelKitLib::ColorWithTextRenderer(new ScreenAngleModel::ColorConvertor,
                                                               new Halix::StringViewRenderer(nullptr, nullptr),
                                                               nullptr, nullptr));
    view.SetRenderer(1, new ScreenAngleRenderer(mScreen));
    view.SetViewportStandardSize(0, static_cast<unsigned int>(4 * view.GetRowHeight()));

    auto* grid = new VelUI::VelUIGridLayout(2, 3, 0, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetItem(0, 0, new Halix::Label(mPostScript, text("DOT_SHAPE"), GetLink(FourCC("Psds"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 0, new HalixPopup(mPostScript, mScreen.mDotShape, titles, GetLink(FourCC("Psds"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 1, new Halix::Label(mPostScript, text("DOT_CODE"), GetLink(FourCC("Cust"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 1, new Halix::StringEditEntry(mPostScript, mScreen.mDotCode, GetLink(FourCC("Cust"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 2, new Halix::Label(mPostScript, text("RULING"), GetLink(FourCC("Freq"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 2, rulingRow);

    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(grid, 0);
    box->AddItem(mAngles, 1, kSizeHintFill, kSizeHintFill);
    mPostScript->SetLayout(box);
    return mPostScript;
  }

  // Keeps exactly one of the two alternatives enabled. The disabled one keeps its values, so
  // switching back and forth loses nothing.
  void UpdateScreeningSet()
  {
    mSet->SetEnabled(mScreen.mUseScreeningSet != 0);
    mPostScript->SetEnabled(mScreen.mUseScreeningSet == 0);
  }

  ModifyScreenActivity& mScreen;
  StepKernel::DoubleProperty mRuling;
  // The value of mRuling when it was last loaded or committed, against which CommitChangesSelf
  // looks for an edit.
  double mShownRuling = 0;
  Halix::DynamicListPane* mAngles = nullptr;
  HalixCheckBox* mUseSet = nullptr;
  HalixRemoteEditPath* mSet = nullptr;
  VelUI::VelUIPaneLabelledGroup* mPostScript = nullptr;
};

// Stands below the pane because creating one needs its full definition. The pane keeps a reference
// to this activity, which therefore has to outlive it.
VelUI::VelUIPane* ModifyScreenActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                          const StepKernel::acteditpartyp* edit)
{
  return new ModifyScreenActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// The step becomes known when this function is called, not during static initialisation.
void modifyScreenActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyScreenActivity>();
}
