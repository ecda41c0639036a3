/*
 * Supplies the fallback refusal for validators that don't override it.
 */
#include "VelUI/Models/VelUIValidator.h"

namespace VelUI {

// The answer is the same whatever the text.
VelUITextRefusal VelUIValidator::ExplainRefusal(const Uni16String&) const { return {VelUITextRefusal::kOutOfRange, {}}; }

} // namespace VelUI
