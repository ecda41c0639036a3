#pragma once
// The click of the panes that draw themselves (custom and lightweight panes).
#include "VelUI/Core/VelUIInputParameters.h"

namespace VelUI {

class VelUIPane;

// Follows one mouse-button action of `pane` (location in the pane's coordinates). Inside the
// pane's clip rectangle (edges included) while it and every ancestor are enabled and visible, a
// press sets `pressed` and a release while pressed clears it and answers true: a click. Any
// other action clears `pressed`.
bool TrackSelfDrawnClick(const VelUIPane& pane, bool& pressed, const MouseButtonActionParameters& action);

} // namespace VelUI
