#pragma once
// Identifiers of the rule-sheet editor's controls, handed to the host with each contextual
// menu so that it can offer its items for exactly that parameter.
#include "VelSys/Flags.h"
#include <functional>

namespace VelSys {
template <class T> struct TemplatePoint;
}
namespace VelUI {
class VelUIMenu;
class VelUIMenuItem;
} // namespace VelUI

namespace SnareUI {

using RuleSheetDialogParameterID = int;

inline constexpr RuleSheetDialogParameterID kTrappingModeID = 1;
inline constexpr RuleSheetDialogParameterID kTrapDistanceID = 2;
inline constexpr RuleSheetDialogParameterID kMinimumInkDifferenceID = 3;
inline constexpr RuleSheetDialogParameterID kReverseTrapDirectionID = 4;
inline constexpr RuleSheetDialogParameterID kImageTrapDirectionID = 5;
inline constexpr RuleSheetDialogParameterID kPullbackModeID = 6;
inline constexpr RuleSheetDialogParameterID kBlackDistanceID = 7;
inline constexpr RuleSheetDialogParameterID kSpotDistanceID = 8;
inline constexpr RuleSheetDialogParameterID kImageDistanceID = 9;
inline constexpr RuleSheetDialogParameterID kPullbackDistanceID = 10;
inline constexpr RuleSheetDialogParameterID kDontTrapImageToImageID = 11;
inline constexpr RuleSheetDialogParameterID kAlsoPullbackLightInksID = 12;
inline constexpr RuleSheetDialogParameterID kDontPullbackVariableID = 13;
inline constexpr RuleSheetDialogParameterID kTrapInksToInkSequenceID = 14;
inline constexpr RuleSheetDialogParameterID kNonCompetingModeID = 15;
inline constexpr RuleSheetDialogParameterID kTrapColorIntensityID = 16;
inline constexpr RuleSheetDialogParameterID kImageTrapColorID = 17;
inline constexpr RuleSheetDialogParameterID kTruncationID = 18;
inline constexpr RuleSheetDialogParameterID kEndCapsID = 19;
inline constexpr RuleSheetDialogParameterID kTrapCornersID = 20;
inline constexpr RuleSheetDialogParameterID kBlackTruncationID = 21;
inline constexpr RuleSheetDialogParameterID kColorPairHandlingID = 22;
inline constexpr RuleSheetDialogParameterID kIgnoreTrapLayersID = 23;
inline constexpr RuleSheetDialogParameterID kIgnoreBitmapsID = 24;
inline constexpr RuleSheetDialogParameterID kCloseSmallGapsID = 25;

// The host's two contextual-menu functions; either may be empty.
using ContextualMenuSetupFunction =
    std::function<void(VelUI::VelUIMenu*, RuleSheetDialogParameterID, const VelSys::TemplatePoint<int>&)>;
using ContextualMenuExecuteFunction = std::function<void(VelUI::VelUIMenuItem*)>;

namespace RuleSheetUI {
// Optional rows of the rule-sheet editor, held in a VelSys::Core::Flags.
enum class RuleSheetDialogBits : uint32_t { ShowIgnoreTrapLayers = 1, ShowIgnoreBitmaps = 2 };
using RuleSheetDialogFlags = VelSys::Core::Flags<RuleSheetDialogBits>;
} // namespace RuleSheetUI
} // namespace SnareUI
