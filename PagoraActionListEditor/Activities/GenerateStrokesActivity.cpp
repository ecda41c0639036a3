/*
 * Holds the settings of a stroke step together with the pane that edits them, and registers the
 * step. The constructor ties settings to four-character codes, and the pane passes the same codes
 * to GetLink for its labels and fields. The distance fields change the step's members directly,
 * while the miter limit goes through a copy that is written back on commit. The pane listens to
 * its own fields to keep the width and its two parts matched and to mark the step dirty when a
 * dash value changes. Both tests compare with remembered values, which must be refreshed after an
 * accepted change.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Values and descriptions are matched by position. The description array has one entry more, the
// nullptr that ends it.
const int32_t sCapsTable[] = {FourCC("butt"), FourCC("roun"), FourCC("squr")};
const char* const sCapsTableDescriptions[] = {"Butt", "Rounded", "Square", nullptr};

// The pane builds its own list of corner titles in this order, so an entry added or moved here
// must be added or moved there too. For example, psmi is at index 4 and so is PS_MITERED.
const int32_t sCornersTable[] = {FourCC("mitr"), FourCC("roun"), FourCC("bevl"), FourCC("squr"), FourCC("psmi")};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Bevel", "Square", "PS Mitered", nullptr};

// An unset dash or gap: stored steps carry it, so it is not 0.
constexpr int32_t kNoDash = -5;

} // namespace

class GenerateStrokesActivity : public ProcessorActivity {
public:
  // Each entry joins a code to the address of a member. The pane asks for its links by the same
  // codes, such as Wdth for mStrokeWidth, so a code changed here must be changed there as well.
  GenerateStrokesActivity() : ProcessorActivity(FourCC("Strk"), "Stroke", 0x80)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Wdth"), &mStrokeWidth, "StrokeWidth"));
    parameters.push_back(new ActivityParameter(4096, FourCC("LfIn"), &mLeftPart, "Left/Outside"));
    parameters.push_back(new ActivityParameter(4096, FourCC("RgOu"), &mRightPart, "Right/Inside"));
    parameters.push_back(new ActivityParameter(9, FourCC("Caps"), &mCaps, "Caps"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(3, FourCC("MiLi"), &mMiterLimit, "MiterLimit"));
    parameters.push_back(new ActivityParameter(14, FourCC("Dash"), &mDashed, "Dashed"));
    parameters.push_back(new ActivityParameter(4096, FourCC("DaOf"), &mDashOffset, "DashOffset"));
    // Dash and gap alternate, and the index is one less than the number in the code: Das3 belongs
    // to mDashes[2] and Gap3 to mGaps[2].
    parameters.push_back(new ActivityParameter(4096, FourCC("Das1"), &mDashes[0], "1stDash"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Gap1"), &mGaps[0], "1stGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Das2"), &mDashes[1], "2ndDash"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Gap2"), &mGaps[1], "2ndGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Das3"), &mDashes[2], "3rdDash"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Gap3"), &mGaps[2], "3rdGap"));
    parameters.push_back(new ActivityParameter(18, FourCC("SpNa"), &mSeparationName, "SeparationName"));
    parameters.push_back(new ActivityParameter(18, FourCC("SInk"), &mInkBook, "InkBook"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
    parameters.push_back(new ActivityParameter(14, FourCC("StCr"), &mStrokeCropBox, "StrokeCropBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("StTr"), &mStrokeTrimBox, "StrokeTrimBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("StBl"), &mStrokeBleedBox, "StrokeBleedBox"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // With all three at 0 the width equals the sum of its parts, the relation the pane applies
    // when a part is edited.
    mStrokeWidth = mLeftPart = mRightPart = 0;
    mCaps.SetSelection(FourCC("butt"));
    // SetSelection takes a value from the table, not a position.
    mCorners.SetSelection(FourCC("psmi"));
    mMiterLimit = 1.0f;
    mDashed = 0;
    mDashOffset = 0;
    // The offset above is a real 0, but the six dash and gap values are unset and so become -5.
    for (int i = 0; i < 3; ++i)
      mDashes[i] = mGaps[i] = kNoDash;
    mSeparationName.SetString(VelSys::Uni16StringFromUTF8("Strokes"));
    mInkBook.Reset();
    mApplyOnAll = 1;
    mStrokeCropBox = mStrokeTrimBox = mStrokeBleedBox = 0;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  // Nested so that it can reach the private members of the step, which its fields edit in place.
  class GenerateStrokesActivityPane;

  int32_t mStrokeWidth = 0;
  int32_t mLeftPart = 0;
  int32_t mRightPart = 0;
  int32_t mDashed = 0;
  int32_t mDashOffset = 0;
  // The same marker that SetupDefaultsSelf writes, so the pattern is unset even before the
  // defaults are applied.
  int32_t mDashes[3] = {kNoDash, kNoDash, kNoDash};
  int32_t mGaps[3] = {kNoDash, kNoDash, kNoDash};
  float mMiterLimit = 4.0f;
  StepKernel::StringDataEntry mSeparationName{VelSys::Uni16StringFromUTF8("Strokes")};
  StepKernel::FileProperty mInkBook;
  VelGen::PopupDataModel mCaps{0, sCapsTable, sCapsTableDescriptions};
  VelGen::PopupDataModel mCorners{0, sCornersTable, sCornersTableDescriptions};
  int32_t mApplyOnAll = 1;
  int32_t mStrokeCropBox = 0;
  int32_t mStrokeTrimBox = 0;
  int32_t mStrokeBleedBox = 0;
};

// Width and its two parts, caps, corners, separation, ink book, run mode, the boxes to stroke
// and the dash pattern. The miter limit is edited as a copy that the commit stores.
namespace {

// The pane's copy, a base so that it outlives the pane's fields: a focused field accepts its
// text when it is deleted.
struct StrokesPaneCopies {
  explicit StrokesPaneCopies(float miterLimit) : mMiterLimit(miterLimit) {}
  StepKernel::DoubleProperty mMiterLimit;
};

} // namespace

// The order of the bases matters. Bases are destroyed in reverse order, so StrokesPaneCopies,
// being first, still exists while the destructor of ActivityPane runs.
class GenerateStrokesActivity::GenerateStrokesActivityPane : private StrokesPaneCopies, public Halix::ActivityPane {
public:
  // Works in a fixed order: create and place the fields, attach the listeners, refresh the shown
  // texts, then remember the values. Remembering comes last so that the comparisons in
  // ListenToMessageSelf start from what the fields show.
  GenerateStrokesActivityPane(VelUI::VelUIPane* parent, GenerateStrokesActivity& activity,
                              const StepKernel::acteditpartyp* edit)
    : StrokesPaneCopies(activity.mMiterLimit), Halix::ActivityPane(parent, activity, edit), mStrokes(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The range is set before the edit entry for this copy is created further down.
    mMiterLimit.SetMinimumValue(0);
    // The titles are looked up under this setup, so calls to text() belong between this push and
    // the pop after SetLayout.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Four columns and 14 rows, numbered 0 to 13. The three dash rows use 11 to 13, so another row
    // needs a larger count here.
    auto* grid = new VelUI::VelUIGridLayout(4, 14, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto span = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(1, 3, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto label = [this, &text](const char* key, const char* parameter) {
      return new Halix::Label(this, text(key), GetLink(FourCC(parameter)));
    };
    // A null parameter gives a field without a link. The offset, dash and gap fields are made this
    // way, and ListenToMessageSelf reports their edits instead.
    auto distance = [this](int32_t& value, const char* parameter) {
      return new UnitDistanceEdit(this, value, parameter != nullptr ? GetLink(FourCC(parameter)) : nullptr, false);
    };

    place(0, 0, label("WIDTH", "Wdth"));
    mWidth = distance(activity.mStrokeWidth, "Wdth");
    place(1, 0, mWidth);
    place(2, 0, label("CAPS", "Caps"));
    place(3, 0, new HalixPopup(this, activity.mCaps, GetLink(FourCC("Caps"))));
    place(0, 1, label("LEFT_OUTSIDE", "LfIn"));
    mLeft = distance(activity.mLeftPart, "LfIn");
    place(1, 1, mLeft);
    place(2, 1, label("CORNERS", "Corn"));
    std::vector<Uni16String> corners;
    for (const char* key : {"MITERED", "ROUNDED", "BEVEL", "SQUARE", "PS_MITERED"})
      corners.push_back(text(key));
    place(3, 1, new HalixPopup(this, activity.mCorners, corners, GetLink(FourCC("Corn"))));
    place(0, 2, label("RIGHT_INSIDE", "RgOu"));
    mRight = distance(activity.mRightPart, "RgOu");
    place(1, 2, mRight);
    place(2, 2, label("MITER_LIMIT", "MiLi"));
    place(3, 2, new Halix::DoubleEditEntry(this, mMiterLimit, GetLink(FourCC("MiLi")), 3));
    place(0, 3, label("SEPARATION_NAME", "SpNa"));
    place(1, 3, new Halix::StringEditEntry(this, activity.mSeparationName, GetLink(FourCC("SpNa"))));
    place(0, 4, label("INKBOOK", "SInk"));
    auto* inkBook = new HalixRemoteEditPath(this, activity.mInkBook, GetLink(FourCC("SInk")), kSelectFile);
    inkBook->SetFilterOnExtension(".ink");
    inkBook->SetMessage(VelSys::Localization::GetString("SELECT INK BOOK", "PagoraProcessorUI", std::string()));
    inkBook->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    span(4, inkBook);
    place(0, 5, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))));
    span(5, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    place(0, 6, label("ADD_STROKE_TO", "StCr"));
    place(1, 6, new HalixCheckBox(this, activity.mStrokeCropBox, text("CROPBOX"), GetLink(FourCC("StCr"))));
    place(1, 7, new HalixCheckBox(this, activity.mStrokeTrimBox, text("TRIMBOX"), GetLink(FourCC("StTr"))));
    place(1, 8, new HalixCheckBox(this, activity.mStrokeBleedBox, text("BLEEDBOX"), GetLink(FourCC("StBl"))));
    place(0, 9, label("DASHED", "Dash"));
    mDashed = new HalixCheckBox(this, activity.mDashed, GetLink(FourCC("Dash")));
    place(1, 9, mDashed);
    place(0, 10, label("DASH_OFFSET", "DaOf"));
    mDashes.push_back(distance(activity.mDashOffset, nullptr));
    place(1, 10, mDashes.back());
    const char* const dashKeys[][2] = {{"DASH_1", "Das1"}, {"DASH_2", "Das2"}, {"DASH_3", "Das3"}};
    const char* const gapKeys[][2] = {{"GAP_1", "Gap1"}, {"GAP_2", "Gap2"}, {"GAP_3", "Gap3"}};
    // For i = 1 this fills row 12 with Das2 and Gap2, which become entries 3 and 4 of mDashes,
    // because the offset is entry 0.
    for (unsigned int i = 0; i < 3; ++i) {
      place(0, 11 + i, label(dashKeys[i][0], dashKeys[i][1]));
      mDashes.push_back(distance(activity.mDashes[i], nullptr));
      place(1, 11 + i, mDashes.back());
      place(2, 11 + i, label(gapKeys[i][0], gapKeys[i][1]));
      mDashes.push_back(distance(activity.mGaps[i], nullptr));
      place(3, 11 + i, mDashes.back());
    }
    SetLayout(grid);
    // Balances the push above. The pop goes through the window, so it is skipped when the pane has
    // none.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // The casts give the list a single element type, since the check box and the distance fields
    // are of different classes.
    for (VelUI::VelUIPane* source : {static_cast<VelUI::VelUIPane*>(mWidth), static_cast<VelUI::VelUIPane*>(mLeft),
                                     static_cast<VelUI::VelUIPane*>(mRight), static_cast<VelUI::VelUIPane*>(mDashed)})
      source->AddListener(this);
    for (UnitDistanceEdit* dash : mDashes)
      dash->AddListener(this);
    // Needed once here because ListenToMessageSelf sets the enabled state only on a later phit,
    // and a step opened with dashes off must start with these fields disabled.
    UpdateDashes();
    for (UnitDistanceEdit* edit : {mWidth, mLeft, mRight})
      edit->UpdateString();
    for (UnitDistanceEdit* dash : mDashes)
      dash->UpdateString();
    // Without these two lines the remembered values would still be zero. Accepting an untouched
    // dash field of a default step would then compare -5 with 0 and mark the step dirty.
    RememberWidths();
    mShownDashes = DashValues();
  }

  // Stops the messages while the pane's own members still exist. A focused field that accepts its
  // text during deletion would otherwise reach a listener that is already partly destroyed.
  ~GenerateStrokesActivityPane() override { StopListening(); }

  // Handles accepted values and presses of the dash box, then passes the message on to the base
  // class in every case.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    GenerateStrokesActivity& a = mStrokes;
    if (message == FourCC("vala")) {
      // Only a changed value: accepting a field left as it was (losing the focus) is no edit.
      if (sender == mWidth && a.mStrokeWidth != mShownWidth) {
        a.mLeftPart = a.mRightPart = a.mStrokeWidth / 2;
        mLeft->UpdateString();
        mRight->UpdateString();
      } else if ((sender == mLeft || sender == mRight) && (a.mLeftPart != mShownLeft || a.mRightPart != mShownRight)) {
        a.mStrokeWidth = a.mLeftPart + a.mRightPart;
        mWidth->UpdateString();
      }
      // Follows the matching above, so that the remembered set includes the values just derived
      // and not only the one typed.
      RememberWidths();
    }
    if (message == FourCC("vala") &&
        std::find(mDashes.begin(), mDashes.end(), static_cast<const VelSys::Broadcaster*>(sender)) != mDashes.end() &&
        DashValues() != mShownDashes) {
      // The dash fields have no link of their own; a new dash accepted is an edit of the step
      // (typing alone, or a text the field refused, is not).
      mShownDashes = DashValues();
      // With the new values already remembered, accepting the same field again unchanged does not
      // come here.
      a.SetActivityDirty(true);
    } else if (message == FourCC("phit") && sender == mDashed) {
      UpdateDashes();
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // The property works in double and the step stores float, hence the cast. Until this runs, an
  // edited miter limit exists only in the pane's copy.
  void CommitChangesSelf() override { mStrokes.mMiterLimit = static_cast<float>(mMiterLimit.GetValue()); }

private:
  // Enables or disables the offset and all six dash and gap fields together. Their values are left
  // alone, so switching dashes off and on again brings back the same pattern.
  void UpdateDashes()
  {
    for (UnitDistanceEdit* dash : mDashes)
      dash->SetEnabled(mStrokes.mDashed != 0);
  }

  void RememberWidths()
  {
    mShownWidth = mStrokes.mStrokeWidth;
    mShownLeft = mStrokes.mLeftPart;
    mShownRight = mStrokes.mRightPart;
  }

  // The offset, then dash and gap by pairs, as the dash fields show them.
  std::array<int32_t, 7> DashValues() const
  {
    const GenerateStrokesActivity& a = mStrokes;
    // The defaults give 0 followed by six times -5. Comparing whole arrays shows a change in any
    // of the seven values without knowing which field sent the message.
    return {a.mDashOffset, a.mDashes[0], a.mGaps[0], a.mDashes[1], a.mGaps[1], a.mDashes[2], a.mGaps[2]};
  }

  // A reference to the step being edited, so the step must live at least as long as the pane.
  GenerateStrokesActivity& mStrokes;
  // The pane keeps pointers to just those fields it listens to or updates later; the others are
  // placed in the grid and not remembered.
  UnitDistanceEdit* mWidth = nullptr;
  UnitDistanceEdit* mLeft = nullptr;
  UnitDistanceEdit* mRight = nullptr;
  HalixCheckBox* mDashed = nullptr;
  std::vector<UnitDistanceEdit*> mDashes;  // offset, then dash and gap by pairs
  // The width and parts as last matched, against which an accepted value is judged to be changed
  // or not.
  int32_t mShownWidth = 0;
  int32_t mShownLeft = 0;
  int32_t mShownRight = 0;
  std::array<int32_t, 7> mShownDashes{};
};

VelUI::VelUIPane* GenerateStrokesActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                             const StepKernel::acteditpartyp* edit)
{
  return new GenerateStrokesActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// The only thing in this source outside the namespace; it hands the step class to the registration
// template.
void StrokeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GenerateStrokesActivity>();
}
