#include "Activities/SnaremasterActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetTypes.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"

#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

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

constexpr int32_t kDefaultDistance = 94;

double Millimetres(int32_t units)
{
  return static_cast<double>(units) * 25.4 / static_cast<double>(VelDB::getppi());
}

int32_t Units(double millimetres)
{
  return VelSys::iround(millimetres * VelDB::getppi() / 25.4);
}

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
  auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
    parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
  };
  add(9, "Revs", &TrappingMode, "Trapping Mode");
  add(0x1000, "DCol", &TrapDistance, "TrapDistance");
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
  Truncation.SetSelection(1);
  Caps.SetSelection(0);
  Corners.SetSelection(0);
  SetReal(MiterLimit, 4.0);
  ColorPairHandling.SetSelection(0);
  SmallObjectSize = static_cast<int32_t>(VelDB::getppi() / 25.4);
  IgnoreTrapLayers = 0;
  IgnoreBitmaps = 0;
  CloseSmallGaps = 0;
  SmallGapSize = 5;
  HasBlackDistance = 0;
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
  OnAllObjects = 1;
}

void SnaremasterActivity::GetRuleSheet(RuleSheets::RuleSheet& sheet) const
{
  using Sheet = RuleSheets::RuleSheet;
  sheet.SetReverseTrapping(TrappingMode.GetValue() != 0);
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
  if (!TrapRules.GetValue().empty())
    sheet.DeserializeRules(TrapRules.GetValue());
}

void SnaremasterActivity::SetRuleSheet(const RuleSheets::RuleSheet& sheet)
{
  TrappingMode.SetSelection(sheet.GetReverseTrapping() ? 1 : 0);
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
  IgnoreTrapLayers = sheet.GetIgnoreTrapLayers();
  IgnoreBitmaps = sheet.GetIgnoreBitmaps();
  CloseSmallGaps = sheet.GetCloseSmallGaps();
  SmallGapSize = Units(sheet.GetSmallGapSize());
  HasBlackDistance = sheet.GetHasBlackDistance();
  BlackDistance = Units(sheet.GetBlackDistance());
  HasSpotDistance = sheet.GetHasSpotDistance();
  SpotDistance = Units(sheet.GetSpotDistance());
  HasImageDistance = sheet.GetHasImageDistance();
  ImageDistance = Units(sheet.GetImageDistance());
  HasPullbackDistance = sheet.GetHasPullbackDistance();
  PullbackDistance = Units(sheet.GetPullbackDistance());
  DontTrapImageToImage = sheet.GetDontTrapImageToImage();
  Select(PullbackMode, sheet.GetPullbackMode());
  AlsoPullbackLightInks = sheet.GetAlsoPullbackLightInks();
  DontPullbackVariable = sheet.GetDontPullbackVariable();
  HasBlackTruncation = sheet.GetHasBlackTruncation();
  Select(BlackTruncation, sheet.GetBlackTruncation());
  Select(OvershootMode, sheet.GetNonCompetingMode());
  Select(TrapInksToInkSequence, sheet.GetTrapInksToInkSequence());
  std::string rules;
  sheet.SerializeRules(rules);
  TrapRules.SetValue(rules);
}

} // namespace PagoraProcessor

void SnaremasterActivityInitialize()
{
  RuleSheets::Initialize();
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SnaremasterActivity>();
}
