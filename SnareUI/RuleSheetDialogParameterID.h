#pragma once
// Identifiers of the rule-sheet editor's controls, handed to the host with each contextual
// menu so that it can offer its items for exactly that parameter.
#include <functional>

namespace VelSys {
template <class T> class TemplatePoint;
}
namespace VelUI {
class VelUIMenu;
class VelUIMenuItem;
} // namespace VelUI

namespace SnareUI {

using RuleSheetDialogParameterID = int;

inline constexpr RuleSheetDialogParameterID kTrapColorIntensityID = 16;
inline constexpr RuleSheetDialogParameterID kImageTrapColorID = 17;
inline constexpr RuleSheetDialogParameterID kTruncationID = 18;
inline constexpr RuleSheetDialogParameterID kEndCapsID = 19;
inline constexpr RuleSheetDialogParameterID kTrapCornersID = 20;
inline constexpr RuleSheetDialogParameterID kBlackTruncationID = 21;

// The host's two contextual-menu functions; either may be empty.
using ContextualMenuSetupFunction =
    std::function<void(VelUI::VelUIMenu*, RuleSheetDialogParameterID, const VelSys::TemplatePoint<int>&)>;
using ContextualMenuExecuteFunction = std::function<void(VelUI::VelUIMenuItem*)>;

} // namespace SnareUI
