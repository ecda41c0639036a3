/*
 * Keeps the settings of a trapping step as plain parameters and lets the user edit them through a
 * rule-sheet editor. When a pane opens, GetRuleSheet turns the parameters into a sheet, converting
 * lengths to millimetres, and the editor works on that sheet. On commit, SetRuleSheet converts the
 * editor's sheet back, but only if an edit was noted. The trap rules travel as one serialized
 * text, which is restored unchanged when the rules themselves did not change. Flags holding odd
 * values are also preserved until the user changes them. The editor's context menus reach the
 * step's parameters through a table of identifiers and keys.
 */
#include "Activities/SnaremasterActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetTypes.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "Private/Source/ServerControl.h"
#include "SnareUI/ProcessingPane.h"
#include "SnareUI/RuleSheetPane.h"
#include "VelGenLib/Messages.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// In each pair of arrays below, the value and the description at the same index belong together,
// and a null ends the descriptions. The values are cast straight to and from the rule sheet's
// enumerations, so they have to agree with the numbers of those enumerations as well as with steps
// already stored.
const int32_t sTrappingModeValues[] = {0, 1};
const char* const sTrappingModeDescriptions[] = {"Normal Trapping", "Reverse Trapping", nullptr};
const int32_t sImageTrapDirectionValues[] = {0, 1, 2};
const char* const sImageTrapDirectionDescriptions[] = {"Automatic", "AlwaysToImage", "AlwaysToLinework", nullptr};
const int32_t sReverseTrapDirectionValues[] = {0, 1, 2};
const char* const sReverseTrapDirectionDescriptions[] = {"IntoLightest", "IntoDarkest", "IntoBoth", nullptr};
const int32_t sImageTrapTypeValues[] = {0, 1, 2};
const char* const sImageTrapTypeDescriptions[] = {"Original", "Extend", "Flat", nullptr};
const int32_t sTruncationValues[] = {0, 1};
const char* const sTruncationDescriptions[] = {"OnEdge", "OnCenter", nullptr};
const int32_t sCapsValues[] = {0, 1, 2};
const char* const sCapsDescriptions[] = {"Perpendicular", "Round", "Tangential", nullptr};
const int32_t sCornersValues[] = {0, 1, 2};
const char* const sCornersDescriptions[] = {"Rounded", "Mitered", "Beveled", nullptr};
const int32_t sColorPairHandlingValues[] = {0, 1, 2};
const char* const sColorPairHandlingDescriptions[] = {"Different", "Same", "Small", nullptr};
const int32_t sPullbackModeValues[] = {0, 1, 2};
const char* const sPullbackModeDescriptions[] = {"Allow", "RichBlackOnly", "DontAllow", nullptr};
const int32_t sNonCompetingModeValues[] = {0, 1, 2};
const char* const sNonCompetingModeDescriptions[] = {"Automatic", "Never on dark areas", "Never", nullptr};
const int32_t sTrapInksToInkSequenceValues[] = {0, 1, 2, 3};
const char* const sTrapInksToInkSequenceDescriptions[] = {"Use lightness", "Treat spot colors as opaque",
                                                          "Use separation order", "Use reverse separation order",
                                                          nullptr};

// A length in stored units, of which getppi() make one inch. If getppi() were 2540, 94 units would
// be 0.94 mm.
constexpr int32_t kDefaultDistance = 94;

// Converts stored units to the millimetres a rule sheet uses. Units does the reverse, and the two
// have to keep the same factor or distances would shift with each commit.
double Millimetres(int32_t units)
{
  return static_cast<double>(units) * 25.4 / static_cast<double>(VelDB::getppi());
}

// Rounds to the nearest unit instead of cutting off, so a length that went through Millimetres
// comes back as the same integer. With getppi() at 2540, 94 units become 0.94 mm, and a product of
// 93.9999 would still give 94. This matters because SetRuleSheet rewrites each distance, including
// those the user did not touch.
int32_t Units(double millimetres)
{
  return VelSys::iround(millimetres * VelDB::getppi() / 25.4);
}

// Casts the popup's stored value, not its description, to the sheet's enumeration. There is no
// range check, so the value tables above have to stay in step with the enumerations.
template <class Enumeration>
Enumeration ValueOf(const VelGen::PopupDataModel& popup)
{
  return static_cast<Enumeration>(popup.GetValue());
}

template <class Enumeration>
void Select(VelGen::PopupDataModel& popup, Enumeration value)
{
  popup.SetSelection(static_cast<int32_t>(value));
}

// A stored flag other than 0 and 1 is kept while the sheet's state is the one it reads as.
void SetFlag(int32_t& flag, bool on)
{
  // Writes only when the on/off meaning changes. A stored 977 stays 977 while on is true and
  // becomes 0 when on is false; a stored 0 becomes 1 when on is true.
  if ((flag != 0) != on)
    flag = on ? 1 : 0;
}

void SetReal(StepKernel::DoubleProperty& property, double value)
{
  property.SetValue(value);
}

} // namespace

SnaremasterActivity::SnaremasterActivity()
  : ProcessorActivity(FourCC("SnMr"), "VectorTrapping", 0x80),
    TrappingMode(0, sTrappingModeValues, sTrappingModeDescriptions),
    ImageTrapDirection(0, sImageTrapDirectionValues, sImageTrapDirectionDescriptions),
    ReverseTrapDirection(0, sReverseTrapDirectionValues, sReverseTrapDirectionDescriptions),
    ImageTrapType(0, sImageTrapTypeValues, sImageTrapTypeDescriptions),
    Truncation(0, sTruncationValues, sTruncationDescriptions), Caps(0, sCapsValues, sCapsDescriptions),
    Corners(0, sCornersValues, sCornersDescriptions),
    ColorPairHandling(0, sColorPairHandlingValues, sColorPairHandlingDescriptions),
    PullbackMode(0, sPullbackModeValues, sPullbackModeDescriptions),
    BlackTruncation(0, sTruncationValues, sTruncationDescriptions),
    OvershootMode(0, sNonCompetingModeValues, sNonCompetingModeDescriptions),
    TrapInksToInkSequence(0, sTrapInksToInkSequenceValues, sTrapInksToInkSequenceDescriptions)
{
  // The values of a new step come from SetupDefaultsSelf; these only keep a prototype defined.
  TrapDistance = SmallObjectSize = SmallGapSize = BlackDistance = SpotDistance = ImageDistance = PullbackDistance = 0;
  IgnoreTrapLayers = IgnoreBitmaps = CloseSmallGaps = HasBlackDistance = HasSpotDistance = HasImageDistance = 0;
  HasPullbackDistance = DontTrapImageToImage = AlsoPullbackLightInks = DontPullbackVariable = 0;
  HasBlackTruncation = OnAllObjects = 0;

  StepKernel::ActivityParameterList& parameters = GetParameters();
  // The lambda is generic in the member's type, so popup models, integers and properties are each
  // passed on as their own pointer type. The key is what ties a parameter to the editor's menus,
  // through InitTrapKeyMapping, and to the pane's links, so a key changed here has to be changed
  // there too.
  auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
    parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
  };
  add(9, "Revs", &TrappingMode, "Trapping Mode");
  add(0x1000, "DCol", &TrapDistance, "TrapDistance");
  // Entries of type 18 are passed as pointers to their common base, so the numeric properties and
  // the rule text are added in the same way.
  add(18, "TTrh", static_cast<StepKernel::BasicActionPreference*>(&MinimumInkDifference), "MinimumInkDifference");
  add(9, "ImDi", &ImageTrapDirection, "ImageTrapDirection");
  add(9, "RvDi", &ReverseTrapDirection, "ReverseTrapDirection");
  add(18, "Opac", static_cast<StepKernel::BasicActionPreference*>(&Opacity), "Opacity");
  add(9, "ImTy", &ImageTrapType, "ImageTrapType");
  add(9, "Trun", &Truncation, "Truncation");
  add(9, "Caps", &Caps, "Caps");
  add(9, "Corn", &Corners, "Corners");
  add(18, "MiLi", static_cast<StepKernel::BasicActionPreference*>(&MiterLimit), "MiterLimit");
  add(9, "PaHa", &ColorPairHandling, "ColorPairHandling");
  add(0x1000, "SmSi", &SmallObjectSize, "SmallObjectSize");
  add(14, "IgLy", &IgnoreTrapLayers, "IgnoreTrapLayers");
  add(14, "IgBm", &IgnoreBitmaps, "IgnoreBitmaps");
  add(14, "ClGa", &CloseSmallGaps, "CloseSmallGaps");
  add(0x1000, "GpSz", &SmallGapSize, "SmallGapSize");
  add(14, "HBla", &HasBlackDistance, "HasBlackDistance");
  add(0x1000, "BlaD", &BlackDistance, "BlackDistance");
  add(14, "HSpo", &HasSpotDistance, "HasSpotDistance");
  add(0x1000, "SpoD", &SpotDistance, "SpotDistance");
  add(14, "HIma", &HasImageDistance, "HasImageDistance");
  add(0x1000, "ImaD", &ImageDistance, "ImageDistance");
  add(14, "HPul", &HasPullbackDistance, "HasPullbackDistance");
  add(0x1000, "PulD", &PullbackDistance, "PullbackDistance");
  add(14, "NItI", &DontTrapImageToImage, "DontTrapImageToImage");
  add(9, "PulM", &PullbackMode, "PullbackMode");
  add(14, "PuLi", &AlsoPullbackLightInks, "AlsoPullbackLightInks");
  add(14, "NPuV", &DontPullbackVariable, "DontPullbackVariable");
  add(14, "HBlT", &HasBlackTruncation, "HasBlackTruncation");
  add(9, "BlaT", &BlackTruncation, "BlackTruncation");
  add(9, "NCoM", &OvershootMode, "OvershootMode");
  add(9, "ItIS", &TrapInksToInkSequence, "TrapInksToInkSequence");
  add(18, "Rule", static_cast<StepKernel::BasicActionPreference*>(&TrapRules), "TrapRules");
  add(14, "AAll", &OnAllObjects, "OnAllObjects");
}

SnaremasterActivity::~SnaremasterActivity() = default;

void SnaremasterActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  TrappingMode.SetSelection(0);
  TrapDistance = kDefaultDistance;
  SetReal(MinimumInkDifference, 0.1);
  ImageTrapDirection.SetSelection(0);
  ReverseTrapDirection.SetSelection(0);
  SetReal(Opacity, 1.0);
  ImageTrapType.SetSelection(0);
  // The default is "OnCenter", while the constructor starts the model at "OnEdge"; BlackTruncation
  // below follows the same pattern.
  Truncation.SetSelection(1);
  Caps.SetSelection(0);
  Corners.SetSelection(0);
  SetReal(MiterLimit, 4.0);
  ColorPairHandling.SetSelection(0);
  // One millimetre in stored units, cut off and not rounded. At 600 units per inch, 600 / 25.4 =
  // 23.62 gives 23.
  SmallObjectSize = static_cast<int32_t>(VelDB::getppi() / 25.4);
  IgnoreTrapLayers = 0;
  IgnoreBitmaps = 0;
  CloseSmallGaps = 0;
  // This is a count of stored units, so its length in millimetres depends on getppi().
  SmallGapSize = 5;
  HasBlackDistance = 0;
  // The black, spot, image and pullback distances get a value although their Has flags are off.
  // Switching one on therefore starts from the same distance as the general trap distance instead
  // of from zero.
  BlackDistance = kDefaultDistance;
  HasSpotDistance = 0;
  SpotDistance = kDefaultDistance;
  HasImageDistance = 0;
  ImageDistance = kDefaultDistance;
  HasPullbackDistance = 0;
  PullbackDistance = kDefaultDistance;
  DontTrapImageToImage = 0;
  PullbackMode.SetSelection(0);
  AlsoPullbackLightInks = 0;
  DontPullbackVariable = 1;
  HasBlackTruncation = 0;
  BlackTruncation.SetSelection(1);
  OvershootMode.SetSelection(0);
  TrapInksToInkSequence.SetSelection(0);
  TrapRules.SetValue(std::string());
  // Not part of the rule sheet: neither GetRuleSheet nor SetRuleSheet handles it, and the pane
  // edits it through its own control.
  OnAllObjects = 1;
}

// Copies the step's settings into the sheet and reads the stored rule text last. A false result
// therefore concerns the rules alone: by then the other settings are already in the sheet and can
// be used. The step itself is not changed. A setting added to the step needs a line here and its
// counterpart in SetRuleSheet, or it would be lost between opening the pane and committing.
bool SnaremasterActivity::GetRuleSheet(RuleSheets::RuleSheet& sheet) const
{
  using Sheet = RuleSheets::RuleSheet;
  sheet.SetTrappingMode(TrappingMode.GetValue());
  sheet.SetTrapDistance(Millimetres(TrapDistance));
  sheet.SetMinimumInkDifference(MinimumInkDifference.GetValue());
  sheet.SetImageTrapDirection(ValueOf<Sheet::ImageTrapDirection>(ImageTrapDirection));
  sheet.SetReverseTrapDirection(ValueOf<Sheet::ReverseTrapDirection>(ReverseTrapDirection));
  sheet.SetOpacity(Opacity.GetValue());
  sheet.SetImageTrapType(ValueOf<Sheet::ImageTrapType>(ImageTrapType));
  sheet.SetTruncation(ValueOf<RuleSheets::Truncation>(Truncation));
  sheet.SetCaps(ValueOf<RuleSheets::Caps>(Caps));
  sheet.SetCorners(ValueOf<RuleSheets::Corners>(Corners));
  sheet.SetMiterLimit(MiterLimit.GetValue());
  sheet.SetColorPairHandling(ValueOf<Sheet::ColorPairHandling>(ColorPairHandling));
  sheet.SetSmallObjectSize(Millimetres(SmallObjectSize));
  sheet.SetIgnoreTrapLayers(IgnoreTrapLayers != 0);
  sheet.SetIgnoreBitmaps(IgnoreBitmaps != 0);
  sheet.SetCloseSmallGaps(CloseSmallGaps != 0);
  sheet.SetSmallGapSize(Millimetres(SmallGapSize));
  sheet.SetHasBlackDistance(HasBlackDistance != 0);
  sheet.SetBlackDistance(Millimetres(BlackDistance));
  sheet.SetHasSpotDistance(HasSpotDistance != 0);
  sheet.SetSpotDistance(Millimetres(SpotDistance));
  sheet.SetHasImageDistance(HasImageDistance != 0);
  sheet.SetImageDistance(Millimetres(ImageDistance));
  sheet.SetHasPullbackDistance(HasPullbackDistance != 0);
  sheet.SetPullbackDistance(Millimetres(PullbackDistance));
  sheet.SetDontTrapImageToImage(DontTrapImageToImage != 0);
  sheet.SetPullbackMode(ValueOf<Sheet::PullbackMode>(PullbackMode));
  sheet.SetAlsoPullbackLightInks(AlsoPullbackLightInks != 0);
  sheet.SetDontPullbackVariable(DontPullbackVariable != 0);
  sheet.SetHasBlackTruncation(HasBlackTruncation != 0);
  sheet.SetBlackTruncation(ValueOf<RuleSheets::Truncation>(BlackTruncation));
  sheet.SetNonCompetingMode(ValueOf<Sheet::NonCompetingMode>(OvershootMode));
  sheet.SetTrapInksToInkSequence(ValueOf<Sheet::InkSequenceMode>(TrapInksToInkSequence));
  // An empty text counts as success and skips the parser, so the sheet keeps whatever rules it
  // had. Callers should pass a new sheet if no rules are to mean an empty list.
  return TrapRules.GetValue().empty() || sheet.DeserializeRules(TrapRules.GetValue());
}

// The reverse of GetRuleSheet: overwrites the step's settings with those of the sheet, millimetres
// becoming stored units. Flags go through SetFlag, so a value other than 0 or 1 survives while its
// meaning stays the same. The rule text is always replaced, even when the rules are equal, so a
// caller that wants to keep the stored text has to put it back afterwards, as CommitChangesSelf
// does.
void SnaremasterActivity::SetRuleSheet(const RuleSheets::RuleSheet& sheet)
{
  TrappingMode.SetSelection(sheet.GetTrappingMode());
  TrapDistance = Units(sheet.GetTrapDistance());
  MinimumInkDifference.SetValue(sheet.GetMinimumInkDifference());
  Select(ImageTrapDirection, sheet.GetImageTrapDirection());
  Select(ReverseTrapDirection, sheet.GetReverseTrapDirection());
  Opacity.SetValue(sheet.GetOpacity());
  Select(ImageTrapType, sheet.GetImageTrapType());
  Select(Truncation, sheet.GetTruncation());
  Select(Caps, sheet.GetCaps());
  Select(Corners, sheet.GetCorners());
  MiterLimit.SetValue(sheet.GetMiterLimit());
  Select(ColorPairHandling, sheet.GetColorPairHandling());
  SmallObjectSize = Units(sheet.GetSmallObjectSize());
  SetFlag(IgnoreTrapLayers, sheet.GetIgnoreTrapLayers());
  SetFlag(IgnoreBitmaps, sheet.GetIgnoreBitmaps());
  SetFlag(CloseSmallGaps, sheet.GetCloseSmallGaps());
  SmallGapSize = Units(sheet.GetSmallGapSize());
  SetFlag(HasBlackDistance, sheet.GetHasBlackDistance());
  BlackDistance = Units(sheet.GetBlackDistance());
  SetFlag(HasSpotDistance, sheet.GetHasSpotDistance());
  SpotDistance = Units(sheet.GetSpotDistance());
  SetFlag(HasImageDistance, sheet.GetHasImageDistance());
  ImageDistance = Units(sheet.GetImageDistance());
  SetFlag(HasPullbackDistance, sheet.GetHasPullbackDistance());
  PullbackDistance = Units(sheet.GetPullbackDistance());
  SetFlag(DontTrapImageToImage, sheet.GetDontTrapImageToImage());
  Select(PullbackMode, sheet.GetPullbackMode());
  SetFlag(AlsoPullbackLightInks, sheet.GetAlsoPullbackLightInks());
  SetFlag(DontPullbackVariable, sheet.GetDontPullbackVariable());
  SetFlag(HasBlackTruncation, sheet.GetHasBlackTruncation());
  Select(BlackTruncation, sheet.GetBlackTruncation());
  Select(OvershootMode, sheet.GetNonCompetingMode());
  Select(TrapInksToInkSequence, sheet.GetTrapInksToInkSequence());
  // The serialized form can differ from the text that was read, and rules that could not be read
  // would be missing from it.
  std::string rules;
  sheet.SerializeRules(rules);
  TrapRules.SetValue(rules);
}

namespace {

// The editor's parameter identifiers and the keys of the parameters they edit, so that the
// operator can make an editor setting a public parameter of the step. Filled on first use.
std::map<int, int> sTrapKeyMapping;

// The array is in the order of the editor's identifiers, which differs from the order in the
// constructor: identifier 4 is "RvDi" and 5 is "ImDi", while the constructor adds "ImDi" first.
// Inserting a key in the middle would shift each later identifier to the wrong parameter.
void InitTrapKeyMapping()
{
  const char* const keys[] = {"Revs", "DCol", "TTrh", "RvDi", "ImDi", "PulM", "BlaD", "SpoD", "ImaD",
                              "PulD", "NItI", "PuLi", "NPuV", "ItIS", "NCoM", "Opac", "ImTy", "Trun",
                              "Caps", "Corn", "BlaT", "PaHa", "IgLy", "IgBm", "ClGa"};
  // Identifiers start at 1 and array indexes at 0, so identifier 1 maps to keys[0], "Revs". The
  // bound has to equal the number of keys. The step's other ten parameters, such as "MiLi" and
  // "Rule", have no entry and so get no menu.
  for (int id = 1; id <= 25; ++id)
    sTrapKeyMapping[id] = static_cast<int>(FourCC(keys[id - 1]));
}

// Returns a copy, so that the rules of one moment can be compared later with those of a sheet that
// has been edited since.
std::vector<RuleSheets::Rule> RulesOf(const RuleSheets::RuleSheet& sheet)
{
  return std::vector<RuleSheets::Rule>(sheet.RulesBegin(), sheet.RulesEnd());
}

// Tells the operator that a step's stored rules could not be read, each time its pane is made,
// so before an edit of its rules replaces them: the Open alert of each list whose step shows at
// once says it, and a step chosen later says it when it shows.
void ReportUnreadableRules()
{
  VelGen::ShowInfoMessage(4, 1, VelSys::Localization::GetString("SnMr/wind/RULES NOT READABLE", "PagoraProcessorUI", ""));
}

} // namespace

// Makes the same test as the last line of GetRuleSheet, but on a temporary sheet that is thrown
// away, so nothing in the step changes. An empty text is not reported, since it simply means that
// there are no rules.
void SnaremasterActivity::SayStoredValuesNotRead() const
{
  // As the pane made over this step does: the Open alert names such a step wherever it stands.
  if (!TrapRules.GetValue().empty() && !RuleSheets::RuleSheet().DeserializeRules(TrapRules.GetValue()))
    ReportUnreadableRules();
}

// The rule-sheet editor over the step's sheet, the editor's ADD RULE and REMOVE RULE buttons
// below it, and the apply-on choice. The step's parameters change only on commit.
class SnaremasterActivityPane : public Halix::ActivityPane {
public:
  SnaremasterActivityPane(VelUI::VelUIPane* parent, SnaremasterActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mSnaremaster(activity), mStoredRules(activity.TrapRules.GetValue())
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The sheet has to be filled before the editor is made from it. A failure to read the rules is
    // reported but does not stop the pane, because the other settings are valid in the sheet.
    if (!activity.GetRuleSheet(mSheet))
      ReportUnreadableRules();
    // Taken after the read, so this is what the editor starts from, even when the stored text
    // could not be read. CommitChangesSelf compares against it to tell whether the rules were
    // changed.
    mInitialRules = RulesOf(mSheet);
    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);

    SnareUI::RuleSheetUI::RuleSheetFolderInfo folder;
    folder.folder = SnareUI::RuleSheetUI::RuleSheetDialog::GetDefaultUserPresetsFolder();
    // The server's rule-sheet folder takes precedence, with its own icon and location text; if it
    // does not exist, the user's default presets folder stays in place.
    const VelSys::FileSpec server = ServerControl::Instance()->GetRuleSheetFolder();
    if (server.DoesExist()) {
      folder.folder = server;
      folder.icon = VelUI::VelUIResourceManager::Instance()->GetImage("OrbelleEngineIcon", "SnareUI");
      folder.locationText = GetLocalizedStringAsUni16String("ORBELLE ENGINE");
    }
    // The editor calls back into this pane for its buttons and context menus. The button callback
    // may already run inside this constructor call, while mEditor is still null, so AddButton must
    // not use mEditor. The lambdas capture this pane, so they are valid only as long as it lives.
    mEditor = new SnareUI::RuleSheetUI::RuleSheetPane(
        this, mSheet, SnareUI::RuleSheetUI::RuleSheetDialogFlags(1),
        [this](const Uni16String& title) { return AddButton(title); }, folder,
        [this](VelUI::VelUIMenu* menu, SnareUI::RuleSheetDialogParameterID id, const VelSys::TemplatePoint<int>& point) {
          SetupTrapContextualMenu(menu, id, point);
        },
        [this](VelUI::VelUIMenuItem* item) { ExecuteTrapContextualMenu(item); }, boost::none, nullptr);
    mEditor->AddListener(this);
    ShowMixedFlags(activity);
    box->AddItem(mEditor, 1, kSizeHintFill, kSizeHintFill);

    // The row is built once, from the buttons the editor has asked for up to this point. Either
    // pointer may still be null, and is then skipped.
    auto* buttons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    for (VelUI::VelUIPaneButton* button : {mFirstButton, mSecondButton})
      if (button)
        buttons->AddItem(button, 0, kSizeHintStandard, kSizeHintStandard);
    box->AddItem(buttons, 0);

    auto* applyOn = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    applyOn->AddItem(new Halix::Label(this, GetLocalizedStringAsUni16String("APPLY_ON"), GetLink(FourCC("AAll"))), 0,
                     kSizeHintFill, kSizeHintStandard);
    applyOn->AddItem(new RunModePane(this, activity.OnAllObjects, GetLink(FourCC("AAll"))), 0, kSizeHintFill,
                     kSizeHintStandard);
    box->AddItem(applyOn, 0);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }

  ~SnaremasterActivityPane() override { StopListening(); }

  SnareUI::RuleSheetUI::RuleSheetPane* GetEditor() const { return mEditor; }

  // The sheet holds its switches as on or off; a flag the step stores as neither (977, written
  // by another version or by hand) reads as on and is written back as stored while the sheet
  // keeps it on. Its box shows it mixed until the operator clicks it; the click stores the state
  // the box then shows, also the one the sheet held already.
  void ShowMixedFlags(SnaremasterActivity& activity)
  {
    SnareUI::RuleSheetUI::ProcessingPane* processing = mEditor->GetProcessingPane();
    if (!processing)
      return;
    // The trap layers' box is ticked to use them: it shows the flag inverted.
    for (const MixedFlag& flag : {MixedFlag{processing->GetIgnoreTrapLayersBox(), &activity.IgnoreTrapLayers, true},
                                  MixedFlag{processing->GetIgnoreBitmapsBox(), &activity.IgnoreBitmaps, false},
                                  MixedFlag{processing->GetCloseSmallGapsBox(), &activity.CloseSmallGaps, false}})
      if (flag.box && *flag.value != 0 && *flag.value != 1) {
        // The state is set before this pane starts listening to the box, so the change made here
        // cannot be mistaken for a click.
        flag.box->SetSelectionState(VelUI::VelUIPaneCheckBox::kMixed);
        flag.box->AddListener(this);
        mMixedFlags.push_back(flag);
      }
  }

  // Creates a button for the editor and remembers the first two in the order they are requested,
  // which is their order in the row. A third would still be returned to the editor, but the layout
  // would not include it.
  VelUI::VelUIPaneButton* AddButton(const Uni16String& title)
  {
    auto* button = new VelUI::VelUIPaneButton(this, 0, title);
    if (!mFirstButton)
      mFirstButton = button;
    else if (!mSecondButton)
      mSecondButton = button;
    return button;
  }

  void SetupTrapContextualMenu(VelUI::VelUIMenu* menu, SnareUI::RuleSheetDialogParameterID id,
                               const VelSys::TemplatePoint<int>&)
  {
    if (sTrapKeyMapping.empty())
      InitTrapKeyMapping();
    auto found = sTrapKeyMapping.find(id);
    if (found == sTrapKeyMapping.end())
      return;
    // Kept because ExecuteTrapContextualMenu receives only the chosen menu item and has no other
    // way to know which setting the menu was opened for. It is stored only after the lookup
    // succeeded.
    mMenuParameter = id;
    Halix::ParameterLinkModel link{&mSnaremaster, static_cast<uint32_t>(found->second), 0};
    Halix::SetupPublicContextualMenu(menu, link);
  }

  // Builds the same link again that the menu was set up with. Before any menu has been opened
  // mMenuParameter is 0, which is not in the table since identifiers start at 1, so the call does
  // nothing.
  void ExecuteTrapContextualMenu(VelUI::VelUIMenuItem* item)
  {
    auto found = sTrapKeyMapping.find(mMenuParameter);
    if (found == sTrapKeyMapping.end())
      return;
    Halix::ParameterLinkModel link{&mSnaremaster, static_cast<uint32_t>(found->second), 0};
    Halix::ExecutePublicContextualMenu(item, link);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // A click on a mixed box writes the flag at once instead of waiting for commit. For the
    // inverted box, ticked gives true != true, so 0, and unticked gives 1; for the other two,
    // ticked gives 1. Commit cannot replace this step: if the sheet already held the flag as on,
    // SetFlag would see no change and leave a value such as 977 in place.
    for (const MixedFlag& flag : mMixedFlags)
      if (sender == static_cast<const VelSys::Broadcaster*>(flag.box) && message == FourCC("phit")) {
        *flag.value = flag.box->IsSelected() != flag.inverted ? 1 : 0;
        mEdited = true;
        mSnaremaster.SetActivityDirty(true);
      }
    if (sender == static_cast<const VelSys::Broadcaster*>(mEditor)) {
      // Both messages count as an edit: mEdited lets CommitChangesSelf write the sheet back, and
      // the dirty mark tells the step that it has changed.
      if (message == FourCC("Rsch") || message == FourCC("Tpch")) {
        mEdited = true;
        mSnaremaster.SetActivityDirty(true);
      } else if (message == FourCC("Tphu")) {
        // The editor's height changed: take the standard size, but never less than the room
        // the editor window's layout gave the pane.
        unsigned int width = 0;
        unsigned int height = 0;
        GetStandardSize(width, height);
        // Width and height are compared separately. With a standard size of 400 by 700 and present
        // bounds of 500 by 600, the pane becomes 500 by 700.
        const Rectangle& bounds = GetLocalBounds();
        SetSize(std::max(width, static_cast<unsigned int>(bounds.GetWidth())),
                std::max(height, static_cast<unsigned int>(bounds.GetHeight())));
      }
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void CommitChangesSelf() override
  {
    // Without an edit the stored step stays exactly as it was read.
    if (!mEdited)
      return;
    // The values are taken from the editor, which holds the user's changes, and not from the
    // pane's mSheet, which was filled when the pane was made.
    const RuleSheets::RuleSheet& sheet = mEditor->GetTicket();
    // This has to come before the rule text is put back below, because it overwrites TrapRules.
    // Comparing rules and not texts also means that readable rules keep their exact stored wording
    // when only other settings were edited.
    mSnaremaster.SetRuleSheet(sheet);
    // A rule text that could not be read showed as no rules; unless the operator changed the
    // rules, the stored text is kept rather than replaced by an empty list.
    if (RulesOf(sheet) == mInitialRules)
      mSnaremaster.TrapRules.SetValue(mStoredRules);
  }

private:
  struct MixedFlag {
    VelUI::VelUIPaneCheckBox* box;
    // Points into the step, so the step has to outlive the pane.
    int32_t* value;
    bool inverted;
  };

  SnaremasterActivity& mSnaremaster;
  std::vector<MixedFlag> mMixedFlags; // the boxes shown mixed; their flags
  // The rule text exactly as the step held it when the pane was made, copied in the initializer
  // list before anything can change it.
  std::string mStoredRules;
  std::vector<RuleSheets::Rule> mInitialRules;
  RuleSheets::RuleSheet mSheet;
  SnareUI::RuleSheetUI::RuleSheetPane* mEditor = nullptr;
  VelUI::VelUIPaneButton* mFirstButton = nullptr;
  VelUI::VelUIPaneButton* mSecondButton = nullptr;
  int mMenuParameter = 0;
  // Set by the message handler and not cleared on commit, so a later commit of the same pane
  // writes the sheet again.
  bool mEdited = false;
};

VelUI::VelUIPane* SnaremasterActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new SnaremasterActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// The step's class is passed as the template argument, so this call is where the registration code
// learns which class to use.
void SnaremasterActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SnaremasterActivity>();
}
